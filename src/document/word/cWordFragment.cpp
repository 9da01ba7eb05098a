/*
 * Builds a piece of text as a list of paragraphs, each a style and a list of runs (text, line
 * break, slot, bookmark start or end), and turns it into an OpenDocument text file. add writes to
 * the last paragraph only; startBookmarkAt is the exception, inserting a run at a place taken
 * earlier, and setStyle restyles earlier paragraphs. Slot runs carry the index of their fill in
 * mFills and appear in the output as kSlotMark. toOdt writes content.xml with QXmlStreamWriter and
 * packs it, the mimetype and a manifest into a zip of stored entries built by hand, with CRC-32
 * checksums computed here.
 */
#include "document/word/cWordFragment.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <array>

const QString cWordFragment::kSlotMark = QString::fromUtf16(u"\u2060\u2063\u2062\u2060");

// The constructor adds one paragraph and nothing removes any, so last() in add, addParagraph and
// place always finds a paragraph.
cWordFragment::cWordFragment(const QString& firstStyle)
{
    cParagraph first;
    first.style = firstStyle;
    mParagraphs << first;
}

void cWordFragment::add(cRun::Kind kind, const QString& value)
{
    mParagraphs.last().runs << cRun{kind, value};
}

void cWordFragment::addText(const QString& text)
{
    // \r\n is tried before \r, so a two-character line end counts as one paragraph end, not two.
    static const QRegularExpression breaks("(\r\n|\r|\n|\v)");
    qsizetype from = 0;
    for (auto it = breaks.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        // Only non-empty text between breaks becomes a run: "a\n\nb" gives a run "a", two
        // paragraph ends and a run "b", leaving an empty paragraph between.
        if (match.capturedStart() > from)
            add(cRun::Text, text.mid(from, match.capturedStart() - from));
        if (match.captured() == "\v")
            addLineBreak();
        else
            addParagraph();
        from = match.capturedEnd();
    }
    if (from < text.size())
        add(cRun::Text, text.mid(from));
}

void cWordFragment::addParagraph()
{
    cParagraph next;
    // The new paragraph takes the current one's style, which may be empty (the style of the
    // paragraph the fragment goes into).
    next.style = mParagraphs.last().style;
    mParagraphs << next;
}

void cWordFragment::addLineBreak()
{
    add(cRun::LineBreak);
}

void cWordFragment::addSlot(Fill fill)
{
    // The run's value is the fill's index in mFills, taken before the append: the first slot gets
    // "0".
    add(cRun::Slot, QString::number(mFills.size()));
    mFills << std::move(fill);
}

cWordFragment::cPlace cWordFragment::place() const
{
    // A place is the last paragraph's index and its current run count, so a bookmark started there
    // goes before any run added after the place was taken.
    return {int(mParagraphs.size()) - 1, int(mParagraphs.last().runs.size())};
}

void cWordFragment::startBookmarkAt(cPlace place, const QString& name)
{
    // Inserting at place.run shifts later runs right, so the start lands before everything written
    // since the place was taken.
    mParagraphs[place.paragraph].runs.insert(place.run, cRun{cRun::BookmarkStart, name});
}

void cWordFragment::endBookmark(const QString& name)
{
    add(cRun::BookmarkEnd, name);
}

void cWordFragment::setStyle(int from, const QString& style)
{
    // A negative mark is clamped to 0; a mark past the last paragraph changes nothing.
    for (int i = std::max(0, from); i < mParagraphs.size(); ++i)
        mParagraphs[i].style = style;
}

namespace {

const char* const kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const char* const kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";

// Runs of spaces, tabs and a leading space need elements of their own: the
// format collapses white space otherwise.
void writeText(QXmlStreamWriter& xml, const QString& text)
{
    QString plain;
    auto flush = [&] {
        if (!plain.isEmpty())
            xml.writeCharacters(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == '\t') {
            flush();
            xml.writeEmptyElement(kText, "tab");
        } else if (c == ' ' && (i == 0 || text.at(i - 1) == ' ')) {
            qsizetype n = 0;
            while (i + n < text.size() && text.at(i + n) == ' ')
                ++n;
            flush();
            xml.writeEmptyElement(kText, "s");
            if (n > 1)
                xml.writeAttribute(kText, "c", QString::number(n));
            // Skips the rest of the space run; the loop's own increment then steps past its last
            // space.
            i += n - 1;
        } else if (c.unicode() < 0x20) {
            // other control characters have no place in the text
        } else {
            plain += c;
        }
    }
    flush();
}

const char* const kMimeType = "application/vnd.oasis.opendocument.text";

quint32 crc32Of(const QByteArray& data)
{
    // Table-driven CRC-32 as zip entry headers need it; the table is built once, on the first
    // call.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// A zip archive of stored (uncompressed) entries, in the given order.
QByteArray storedZip(const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    // Local headers and data go to zip in order while the matching central entries collect in
    // directory; the directory is appended after the last entry, followed by the end record that
    // points at it.
    QByteArray zip;
    QByteArray directory;
    auto put16 = [](QByteArray& to, quint16 v) { to.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](QByteArray& to, quint32 v) {
        put16(to, quint16(v & 0xFFFF));
        put16(to, quint16(v >> 16));
    };
    for (const auto& [name, data] : entries) {
        // Offsets and sizes are written as 32 bits and counts as 16, with no zip64 records, so the
        // archive must stay below 4 GiB and 65535 entries.
        const quint32 offset = quint32(zip.size());
        const quint32 crc = crc32Of(data);
        auto header = [&](QByteArray& to, bool central) {
            put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(to, 20); // made by
            put16(to, 20);     // needed
            put16(to, 0);      // flags
            put16(to, 0);      // stored
            put16(to, 0);      // time
            put16(to, 0x21);   // date: 1980-01-01
            put32(to, crc);
            // Compressed and uncompressed sizes are the same, since the entries are stored.
            put32(to, quint32(data.size()));
            put32(to, quint32(data.size()));
            put16(to, quint16(name.size()));
            put16(to, 0); // extra
            if (central) {
                put16(to, 0); // comment
                put16(to, 0); // disk
                put16(to, 0); // internal attributes
                put32(to, 0); // external attributes
                put32(to, offset);
            }
            to.append(name);
        };
        header(zip, false);
        zip.append(data);
        header(directory, true);
    }
    const quint32 directoryOffset = quint32(zip.size());
    zip.append(directory);
    // End of central directory record: both disk numbers 0, the entry count twice (this disk and
    // total), the directory's size and offset, and an empty comment.
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, quint16(entries.size()));
    put16(zip, quint16(entries.size()));
    put32(zip, quint32(directory.size()));
    put32(zip, directoryOffset);
    put16(zip, 0);
    return zip;
}

QByteArray manifest()
{
    // Lists the package root with its media type and content.xml; mimetype is not listed in the
    // manifest.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                      "manifest:version=\"1.3\">\n"
                      " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" "
                      "manifest:media-type=\"")
        + kMimeType
        + "\"/>\n"
          " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
          "</manifest:manifest>\n";
}

} // namespace

QByteArray cWordFragment::toOdt() const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    // The namespaces are declared before the root element opens, so the office and text prefixes
    // are bound on it.
    xml.writeNamespace(kOffice, "office");
    xml.writeNamespace(kText, "text");
    xml.writeStartElement(kOffice, "document-content");
    xml.writeAttribute(kOffice, "version", "1.3");
    xml.writeStartElement(kOffice, "body");
    xml.writeStartElement(kOffice, "text");
    for (const cParagraph& paragraph : mParagraphs) {
        xml.writeStartElement(kText, "p");
        // An empty style writes no attribute, so the paragraph keeps the style of the place it is
        // inserted into.
        if (!paragraph.style.isEmpty())
            xml.writeAttribute(kText, "style-name", paragraph.style);
        for (const cRun& run : paragraph.runs) {
            switch (run.kind) {
            case cRun::Text:
                writeText(xml, run.value);
                break;
            case cRun::LineBreak:
                xml.writeEmptyElement(kText, "line-break");
                break;
            case cRun::Slot:
                // Only the mark characters are written; InsertFragment finds the marks and matches
                // them to the fills by their order.
                xml.writeCharacters(kSlotMark);
                break;
            case cRun::BookmarkStart:
                xml.writeEmptyElement(kText, "bookmark-start");
                xml.writeAttribute(kText, "name", run.value);
                break;
            case cRun::BookmarkEnd:
                xml.writeEmptyElement(kText, "bookmark-end");
                xml.writeAttribute(kText, "name", run.value);
                break;
            }
        }
        // Closes text:p; writeEndDocument then closes text, body and document-content.
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    // mimetype goes first and stored, where OpenDocument readers look for the package type at the
    // start of the archive.
    return storedZip({{"mimetype", kMimeType}, {"content.xml", out}, {"META-INF/manifest.xml", manifest()}});
}
