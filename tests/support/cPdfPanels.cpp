/*
 * Reads what a PDF shows through poppler's command-line tools and holds an imposed print against
 * its source, panel by panel. readPdf takes word boxes from pdftotext, then readRunsAndPictures
 * takes font runs and pictures from pdftohtml, and each word gets the font of the smallest run
 * around its centre. panelsOf and panelOf cut pages into column strips by cPageColumns.
 * foldedSides tells which source panel each printed slot must hold, and compareImposed walks those
 * slots through comparePanels. clippedPictures separately checks that every picture stays inside
 * its column.
 */
#include "support/cPdfPanels.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

// How far two measures of the same thing may part: the tools round to
// hundredths of a point and place a glyph's box by its font's metrics.
constexpr double kTolerance = 1.0;

// Returns the tool's standard output. A tool that cannot start, runs past two minutes or exits
// non-zero gives an empty array, which the XML readers then see as no pages.
QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// A missing or non-numeric attribute reads as 0.
double number(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toDouble();
}

// Removes a subset tag of six characters and a plus ahead of the family name, so the same font
// subset differently in two PDFs compares equal. A plus at any other index leaves the name as it
// is.
QString withoutSubset(QString font)
{
    const qsizetype plus = font.indexOf('+');
    if (plus == 6)
        font.remove(0, 7);
    return font;
}

// One text element of pdftohtml's XML, with the family and size of the fontspec it names. readPdf
// hands these to the words whose centres fall inside it.
struct cTextRun {
    QRectF box;
    QString font;
    double size = 0;
};

// The runs of text with their fonts, and the pictures, of every page.
void readRunsAndPictures(const QString& pdf, QList<cPdfPage>& pages, QList<QList<cTextRun>>& runs)
{
    // pdftohtml appends .xml to the base name it is given, hence the file opened below. If the
    // tool fails, that file does not open and the pages keep no pictures and no runs.
    QTemporaryDir out;
    const QString xml = out.filePath("pages");
    runTool("pdftohtml", {"-xml", "-q", "-zoom", "1", "-noroundcoord", "-fontfullname", pdf, xml});
    QFile file(xml + ".xml");
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    // A text whose font id has not been seen yet gets an empty family and size 0 from the default
    // value.
    QHash<QString, std::pair<QString, double>> fonts;
    int page = -1;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        const QStringView name = reader.name();
        if (name == QLatin1String("page")) {
            // Page numbers in the XML start at 1. runs is padded so that runs[page] exists even
            // for a page with no text.
            page = a.value("number").toInt() - 1;
            while (runs.size() <= page)
                runs.append(QList<cTextRun>());
        } else if (name == QLatin1String("fontspec")) {
            fonts.insert(a.value("id").toString(), {withoutSubset(a.value("family").toString()), number(a, "size")});
        } else if (page >= 0 && page < pages.size()
                   && (name == QLatin1String("text") || name == QLatin1String("image"))) {
            // Only pages that pdftotext also reported take text and pictures, so both tools fill
            // the same page list.
            const QRectF box(number(a, "left"), number(a, "top"), number(a, "width"), number(a, "height"));
            if (name == QLatin1String("image")) {
                pages[page].pictures.append({box});
            } else {
                const auto font = fonts.value(a.value("font").toString());
                runs[page].append({box, font.first, font.second});
            }
        }
    }
}

// Words on one line share their vertical middle within a few points.
QList<cPdfWord> inReadingOrder(QList<cPdfWord> words)
{
    // After sorting by vertical centre, a word joins the current line when its centre lies within
    // half the smaller of its own height and the height of the line's first word. For example,
    // heights 10 and 12 with centres 100 and 104 differ by 4 < 5 and share a line, while centres
    // 100 and 106 start a new one. Comparing with the first word keeps a line from drifting down
    // word by word.
    std::sort(words.begin(), words.end(),
              [](const cPdfWord& a, const cPdfWord& b) { return a.box.center().y() < b.box.center().y(); });
    QList<QList<cPdfWord>> lines;
    for (const cPdfWord& word : words) {
        if (!lines.isEmpty()
            && std::abs(lines.last().first().box.center().y() - word.box.center().y())
                   < std::min(lines.last().first().box.height(), word.box.height()) / 2)
            lines.last().append(word);
        else
            lines.append({word});
    }
    QList<cPdfWord> ordered;
    for (QList<cPdfWord>& line : lines) {
        // Within a line, words run left to right by their left edge.
        std::sort(line.begin(), line.end(), [](const cPdfWord& a, const cPdfWord& b) { return a.box.left() < b.box.left(); });
        ordered += line;
    }
    return ordered;
}

// Builds panel k of a page. A word or picture counts for the column whose strip holds its centre,
// so an item overhanging its column still belongs to one panel. Pictures are ordered top to bottom
// so that comparePanels can pair them by index.
cPdfPanel panelOf(const cPdfPage& page, int pageNumber, int k, const cPageColumns& layout)
{
    cPdfPanel panel;
    panel.page = pageNumber;
    panel.column = layout.column(k, page.size);
    const QRectF strip = layout.strip(k, page.size);
    QList<cPdfWord> words;
    for (const cPdfWord& word : page.words)
        if (strip.contains(word.box.center()))
            words.append(word);
    panel.words = inReadingOrder(words);
    for (const cPdfPicture& picture : page.pictures)
        if (strip.contains(picture.box.center()))
            panel.pictures.append(picture);
    std::sort(panel.pictures.begin(), panel.pictures.end(),
              [](const cPdfPicture& a, const cPdfPicture& b) { return a.box.top() < b.box.top(); });
    return panel;
}

// Labels a panel by its page and its column's left edge rounded to whole points, e.g. "page 2 at x
// 306".
QString where(const cPdfPanel& panel)
{
    return QStringLiteral("page %1 at x %2").arg(panel.page).arg(panel.column.left(), 0, 'f', 0);
}

// Only the horizontal overlap with the column counts, because the band is far taller than any
// page. For example, a picture spanning x 30..130 in a column 36..276 shows 94 pt.
double visibleWidth(const cPdfPicture& picture, const cPdfPanel& panel)
{
    return picture.box.intersected(QRectF(panel.column.left(), -1e6, panel.column.width(), 2e6)).width();
}

// The differences of one imposed panel from its source panel.
void comparePanels(const cPdfPanel& source, const cPdfPanel& imposed, QStringList& differences)
{
    // Every message starts with where the panel stands in both PDFs.
    const QString label = "source " + where(source) + " printed at " + where(imposed) + ": ";
    QStringList sourceWords;
    QStringList imposedWords;
    for (const cPdfWord& word : source.words)
        sourceWords << word.text;
    for (const cPdfWord& word : imposed.words)
        imposedWords << word.text;
    if (sourceWords != imposedWords) {
        // at ends at the first index where the word lists part, or at the shorter list's length
        // when one list is a prefix of the other. Up to eight words from there are quoted for each
        // side.
        qsizetype at = 0;
        while (at < sourceWords.size() && at < imposedWords.size() && sourceWords[at] == imposedWords[at])
            ++at;
        differences << label + QStringLiteral("the words part at word %1: \"%2\" against \"%3\"")
                                   .arg(at)
                                   .arg(sourceWords.mid(at, 8).join(' '), imposedWords.mid(at, 8).join(' '));
        return;
    }
    // Pictures are paired by index in their top-to-bottom order, so the counts must agree before
    // widths or places are compared.
    if (source.pictures.size() != imposed.pictures.size()) {
        differences << label + QStringLiteral("%1 pictures against %2").arg(source.pictures.size()).arg(imposed.pictures.size());
        return;
    }
    for (qsizetype i = 0; i < source.pictures.size(); ++i) {
        const double shown = visibleWidth(source.pictures[i], source);
        const double printed = visibleWidth(imposed.pictures[i], imposed);
        if (std::abs(shown - printed) > kTolerance)
            differences << label + QStringLiteral("picture %1 shows %2 pt wide against %3 pt").arg(i + 1).arg(shown).arg(printed);
    }
    // With no words there is no origin, so picture places are not compared.
    if (source.words.isEmpty())
        return;
    // Places are measured from the column's left edge and the first word's top, so a panel moved
    // whole to another slot or sheet still passes. For example, a source word at (100, 250) with
    // origin (36, 200) sits at (64, 50), and the imposed word must sit within 1 pt of that from
    // its own origin.
    const QPointF from(source.column.left(), source.words.first().box.top());
    const QPointF to(imposed.column.left(), imposed.words.first().box.top());
    for (qsizetype i = 0; i < source.words.size(); ++i) {
        const cPdfWord& a = source.words[i];
        // The word texts matched above, so both lists have the same length and b exists for every
        // i.
        const cPdfWord& b = imposed.words[i];
        const QPointF offset = (b.box.topLeft() - to) - (a.box.topLeft() - from);
        if (std::abs(offset.x()) > kTolerance || std::abs(offset.y()) > kTolerance) {
            differences << label + QStringLiteral("\"%1\" (word %2) stands %3, %4 pt away from its place")
                                       .arg(a.text)
                                       .arg(i)
                                       .arg(offset.x(), 0, 'f', 1)
                                       .arg(offset.y(), 0, 'f', 1);
            return;
        }
        // Sizes must agree to a tenth of a point. Only the first misplaced word or word in the
        // wrong font is reported.
        if (a.font != b.font || std::abs(a.size - b.size) > 0.1) {
            differences << label + QStringLiteral("\"%1\" (word %2) is printed in %3 %4 instead of %5 %6")
                                       .arg(a.text)
                                       .arg(i)
                                       .arg(b.font)
                                       .arg(b.size)
                                       .arg(a.font)
                                       .arg(a.size);
            return;
        }
    }
    // Pictures use the same origin as the words, so a picture that shifted against the text is
    // caught.
    for (qsizetype i = 0; i < source.pictures.size(); ++i) {
        const QPointF offset = (imposed.pictures[i].box.topLeft() - to) - (source.pictures[i].box.topLeft() - from);
        if (std::abs(offset.x()) > kTolerance || std::abs(offset.y()) > kTolerance)
            differences << label + QStringLiteral("picture %1 stands %2, %3 pt away from its place")
                                       .arg(i + 1)
                                       .arg(offset.x(), 0, 'f', 1)
                                       .arg(offset.y(), 0, 'f', 1);
    }
}

} // namespace

// Each page element starts a page of its size, and each word element adds a word to the last page.
// readElementText reads on to the word's end tag.
QList<cPdfPage> readPdf(const QString& pdf)
{
    QList<cPdfPage> pages;
    QXmlStreamReader words(runTool("pdftotext", {"-bbox-layout", pdf, "-"}));
    while (!words.atEnd()) {
        if (words.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = words.attributes();
        if (words.name() == QLatin1String("page")) {
            pages.append({QSizeF(number(a, "width"), number(a, "height")), {}, {}});
        } else if (words.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QRectF box(QPointF(number(a, "xMin"), number(a, "yMin")), QPointF(number(a, "xMax"), number(a, "yMax")));
            pages.last().words.append({words.readElementText(), box, QString(), 0});
        }
    }
    QList<QList<cTextRun>> runs;
    readRunsAndPictures(pdf, pages, runs);
    // Only pages that both tools reported are matched. Of the runs whose box, widened by the
    // tolerance on every side, holds the word's centre, the one with the smallest area wins, so a
    // short run inside a wider one names the font. A word with no such run keeps an empty font and
    // size 0.
    for (qsizetype p = 0; p < pages.size() && p < runs.size(); ++p) {
        for (cPdfWord& word : pages[p].words) {
            const cTextRun* best = nullptr;
            for (const cTextRun& run : runs[p]) {
                if (run.box.adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance).contains(word.box.center())
                    && (!best || run.box.width() * run.box.height() < best->box.width() * best->box.height()))
                    best = &run;
            }
            if (best) {
                word.font = best->font;
                word.size = best->size;
            }
        }
    }
    return pages;
}

// Columns share the width left after both side margins and the gaps between them. For example, a
// 612 pt page with margins 36, gap 36 and 2 columns gives (612 − 72 − 36) / 2 = 252, and column 1
// starts at 36 + 288 = 324.
QRectF cPageColumns::column(int k, const QSizeF& page) const
{
    const double width = (page.width() - 2 * sideMargin - (columns - 1) * gap) / columns;
    return QRectF(sideMargin + k * (width + gap), 0, width, page.height());
}

// The first and last strips reach the page edges, and inner edges lie half-way into the gap, so
// the strips cover the whole width. With the numbers above, strip 0 spans 0..306 and strip 1 spans
// 306..612.
QRectF cPageColumns::strip(int k, const QSizeF& page) const
{
    const QRectF own = column(k, page);
    const double left = k == 0 ? 0 : own.left() - gap / 2;
    const double right = k == columns - 1 ? page.width() : own.right() + gap / 2;
    return QRectF(left, 0, right - left, page.height());
}

QString cPdfPanel::text() const
{
    QStringList all;
    for (const cPdfWord& word : words)
        all << word.text;
    return all.join(' ');
}

// Panels are numbered by page, then by column. Only empty panels at the end of the last page are
// dropped, so a blank column earlier keeps its number and its slot.
QList<cPdfPanel> panelsOf(const QList<cPdfPage>& pages, const cPageColumns& layout)
{
    QList<cPdfPanel> panels;
    for (qsizetype p = 0; p < pages.size(); ++p)
        for (int k = 0; k < layout.columns; ++k)
            panels.append(panelOf(pages[p], int(p + 1), k, layout));
    while (!panels.isEmpty() && panels.last().isEmpty() && panels.last().page == pages.size())
        panels.removeLast();
    return panels;
}

QList<QList<int>> foldedSides(int printFormat, int panels)
{
    // real turns a panel number beyond the count into 0, an empty slot.
    auto real = [panels](int n) { return n <= panels ? n : 0; };
    QList<QList<int>> sides;
    switch (printFormat) {
    case 1: {
        // Sheets lie inside each other: the outer sheet carries the last and
        // the first page on its front, the second and the second-last on its
        // back, and so on inwards.
        const int pages = (panels + 3) / 4 * 4;
        // pages is rounded up to a multiple of four. For example, 6 panels give 8 pages and sides
        // {0,1}, {2,0}, {6,3}, {4,5}.
        for (int sheet = 0; sheet < pages / 4; ++sheet) {
            sides.append({real(pages - 2 * sheet), real(2 * sheet + 1)});
            sides.append({real(2 * sheet + 2), real(pages - 2 * sheet - 1)});
        }
        break;
    }
    case 2:
        // Folded in three: outside the flap that folds in (5), the back (6)
        // and the title (1); inside 2, 3 and 4.
        sides = {{real(5), real(6), real(1)}, {real(2), real(3), real(4)}};
        break;
    case 3:
        // Cut in half: each side carries one panel twice.
        for (int n = 1; n <= std::max(panels, 1); ++n)
            sides.append({real(n), real(n)});
        break;
    // An unknown format gives no sides, so compareImposed then expects no printed sides.
    default:
        break;
    }
    return sides;
}

// An empty source ends the comparison at once. Source and imposed pages are both cut with the same
// layout.
QStringList compareImposed(const QString& sourcePdf, const QString& imposedPdf, int printFormat,
                           const cPageColumns& layout)
{
    QStringList differences;
    const QList<cPdfPage> source = readPdf(sourcePdf);
    const QList<cPdfPage> imposed = readPdf(imposedPdf);
    const QList<cPdfPanel> panels = panelsOf(source, layout);
    if (panels.isEmpty())
        return {QStringLiteral("the source shows nothing")};
    // Beyond six panels this is only reported, since the tri-fold rule places panels 1 to 6 and
    // the rest go unchecked.
    if (printFormat == 2 && panels.size() > 6)
        differences << QStringLiteral("%1 panels do not fit a tri-fold sheet").arg(panels.size());
    const QList<QList<int>> sides = foldedSides(printFormat, int(panels.size()));
    // When sides or slots no longer match the printed pages and columns, nothing can be paired, so
    // the comparison stops with what it has.
    if (imposed.size() != sides.size())
        return differences << QStringLiteral("%1 sheet sides printed, %2 expected").arg(imposed.size()).arg(sides.size());
    for (qsizetype s = 0; s < sides.size(); ++s) {
        if (sides[s].size() != layout.columns)
            return differences << QStringLiteral("a sheet side of %1 columns cannot show %2 panels")
                                      .arg(layout.columns)
                                      .arg(sides[s].size());
        for (int k = 0; k < layout.columns; ++k) {
            const cPdfPanel printed = panelOf(imposed[s], int(s + 1), k, layout);
            const int n = sides[s][k];
            // An empty slot must print nothing; otherwise its first 60 characters are quoted.
            if (n == 0) {
                if (!printed.isEmpty())
                    differences << "the empty slot at " + where(printed) + " shows \"" + printed.text().left(60) + "\"";
                continue;
            }
            // real keeps n within 1..panels.size(), so panels[n - 1] exists.
            comparePanels(panels[n - 1], printed, differences);
        }
    }
    return differences;
}

// Each picture goes to the first column whose strip holds its centre, or to the last column when
// none does. It must then lie inside that column's width and the page's height, both widened by
// the tolerance.
QStringList clippedPictures(const QString& pdf, const cPageColumns& layout)
{
    QStringList clipped;
    const QList<cPdfPage> pages = readPdf(pdf);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QRectF sheet(QPointF(0, 0), pages[p].size);
        for (const cPdfPicture& picture : pages[p].pictures) {
            int k = 0;
            while (k + 1 < layout.columns && !layout.strip(k, pages[p].size).contains(picture.box.center()))
                ++k;
            const QRectF column = layout.column(k, pages[p].size);
            const QRectF allowed =
                QRectF(column.left(), 0, column.width(), sheet.height()).adjusted(-kTolerance, -kTolerance, kTolerance, kTolerance);
            if (!allowed.contains(picture.box))
                clipped << QStringLiteral("page %1: a picture at x %2..%3, y %4..%5 leaves its column %6..%7")
                               .arg(p + 1)
                               .arg(picture.box.left(), 0, 'f', 1)
                               .arg(picture.box.right(), 0, 'f', 1)
                               .arg(picture.box.top(), 0, 'f', 1)
                               .arg(picture.box.bottom(), 0, 'f', 1)
                               .arg(column.left(), 0, 'f', 1)
                               .arg(column.right(), 0, 'f', 1);
        }
    }
    return clipped;
}
