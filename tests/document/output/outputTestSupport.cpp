/*
 * Helpers for output tests. Some build Word documents through the shared word processor, with each
 * line marked "Column k line j" or as flowing text. Another drives a cPrintWord over a source
 * file, and others read the resulting PDFs with the external pdfinfo and pdftotext tools. The
 * document writers save to a .doc file and close it, so each later step opens the file fresh. PDF
 * helpers parse tool output with regular expressions and fall back to fixed defaults when nothing
 * matches.
 */
#include "outputTestSupport.h"

#include "../word/cWordTestEnvironment.h"

#include "document/cPrintWord.h"
#include "infra/CErrHandler.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <set>

namespace {

// Waits up to 30 seconds. On timeout it kills the process, records a non-fatal failure and returns
// an empty string, so the callers' patterns find no match and use their fallbacks.
QString run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        ADD_FAILURE() << qPrintable(program) << " did not finish";
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Page size in points of page 1.
std::pair<double, double> pdfPageSize(const QString& pdf, int page)
{
    // Asks pdfinfo about the requested page only, through -f and -l; if no size line is found, the
    // fixed fallback of 842 by 595 is returned.
    const QString info = run("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), pdf});
    static const QRegularExpression size("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)");
    const auto match = size.match(info);
    if (!match.hasMatch())
        return {842, 595};
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

} // namespace

void cOutputTest::TearDown()
{
    // Closes every document still open in the shared word processor, so that no test's documents
    // carry over into the next test.
    if (sharedWord().isRunning()) {
        for (cWordDocument doc : sharedWord().Documents().items())
            doc.Close();
    }
    cGlobalsFixture::TearDown();
}

// Writes `columns` blocks of `lines` paragraphs each. Every block after the first starts after a
// column break, or after a page break for the block numbered pageBreakBefore. For example, with
// columns=3 and pageBreakBefore=3 there is a column break before block 2 and a page break before
// block 3.
QString cOutputTest::writeColumnsDocument(const QString& name, int textColumns, int columns, int lines,
                                          double topMargin, double bottomMargin, int pageBreakBefore)
{
    cWordDocument doc = sharedWord().Documents().Add();
    cWordPageSetup page = doc.PageSetup();
    page.setPageWidth(595.3);
    page.setPageHeight(841.9);
    // With more than one text column the page is set to landscape, otherwise to portrait.
    page.setOrientation(textColumns > 1 ? wdOrientLandscape : wdOrientPortrait);
    page.setTopMargin(topMargin);
    page.setBottomMargin(bottomMargin);
    if (textColumns > 1)
        page.setTextColumns(textColumns, 36);
    cWordRange at = doc.Range(0, 0);
    for (int k = 1; k <= columns; ++k) {
        if (k > 1) {
            cWordSelection sel = doc.ActiveWindow().Selection();
            // Moving to the end-of-document bookmark makes the break go after all the text so far;
            // the insert range then restarts at the selection after the break.
            sel.GoToBookmark("\\EndOfDoc");
            sel.InsertBreak(k == pageBreakBefore ? wdPageBreak : wdColumnBreak);
            at = doc.Range(sel.Start(), sel.Start());
        }
        for (int j = 1; j <= lines; ++j) {
            at.InsertAfter(QString("Column %1 line %2").arg(k).arg(j));
            // No paragraph mark follows the last line, so a block ends without an empty paragraph
            // before the next break.
            if (j < lines)
                at.InsertParagraphAfter();
            // Collapsing to the end makes the next InsertAfter append instead of growing the same
            // range.
            at.Collapse(wdCollapseEnd);
        }
    }
    const QString file = path(name);
    doc.SaveAs(file, wdFormatDocument);
    doc.Close();
    return file;
}

// Without any breaks the text flows through the columns by itself; the page is always landscape
// here.
QString cOutputTest::writeFlowingDocument(const QString& name, int textColumns, int lines)
{
    cWordDocument doc = sharedWord().Documents().Add();
    cWordPageSetup page = doc.PageSetup();
    page.setPageWidth(595.3);
    page.setPageHeight(841.9);
    page.setOrientation(wdOrientLandscape);
    page.setTextColumns(textColumns, 36);
    cWordRange at = doc.Range(0, 0);
    for (int i = 0; i < lines; ++i) {
        // long enough to wrap, so that columns also break inside paragraphs
        at.InsertAfter(QString("Flowing line %1 of the service, with words enough to wrap across the width of a column").arg(i));
        if (i + 1 < lines)
            at.InsertParagraphAfter();
        at.Collapse(wdCollapseEnd);
    }
    const QString file = path(name);
    doc.SaveAs(file, wdFormatDocument);
    doc.Close();
    return file;
}

void cOutputTest::runOutput(cPrintWord& output, const QString& source, int printFormat, const QString& pdf,
                            bool cleanUp)
{
    output.pFileName = source;
    output.pTypeOfOutput = printFormat;
    output.pPdfFile = pdf;
    output.pWordApplication = sharedWord();
    EXPECT_FALSE(output.mPrint("ID_PDF")) << "only a preview leaves the word processor open";
    // Cleanup is optional, so a test can inspect what the output left behind before it is cleaned
    // up.
    if (cleanUp)
        output.mCleanUp();
}

QString cOutputTest::documentText(const QString& document)
{
    cWordDocument doc = sharedWord().Documents().Open(document);
    const QString text = doc.Content().Text();
    doc.Close();
    return text;
}

QString cOutputTest::lastError() const
{
    return gErrHandler().ErrDescription();
}

QList<int> columnsIn(const QString& text)
{
    static const QRegularExpression marker("Column (\\d+) line");
    std::set<int> found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(1).toInt());
    return QList<int>(found.begin(), found.end());
}

QByteArray fileBytes(const QString& file)
{
    QFile in(file);
    // A file that cannot be opened gives an empty array.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Splits the page width into `parts` equal strips and extracts strip number `part`, counted from
// zero. For a width of 842 and parts=2 the strip is 421, so part 1 reads from x=421 with width
// 421. At -r 72 pixels equal points, and height+1 makes up for truncating the height.
QString pdfText(const QString& pdf, int page, int part, int parts)
{
    const auto [width, height] = pdfPageSize(pdf, page);
    const int strip = int(width / parts);
    return run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-r", "72", "-x",
                             QString::number(strip * part), "-y", "0", "-W", QString::number(strip), "-H",
                             QString::number(int(height) + 1), "-layout", pdf, "-"});
}

int pdfPageCount(const QString& pdf)
{
    static const QRegularExpression pages("Pages:\\s+(\\d+)");
    const auto match = pages.match(run("pdfinfo", {pdf}));
    // Returns 0 when pdfinfo prints no "Pages:" line.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Returns the smallest yMin over all words on page 1, that is how far the topmost word is from the
// page top, or 1e9 if there are no words.
double topMarginOfPdfText(const QString& pdf)
{
    const QString boxes = run("pdftotext", {"-f", "1", "-l", "1", "-bbox", pdf, "-"});
    static const QRegularExpression word("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\"");
    double top = 1e9;
    for (auto it = word.globalMatch(boxes); it.hasNext();)
        top = std::min(top, it.next().captured(1).toDouble());
    return top;
}
