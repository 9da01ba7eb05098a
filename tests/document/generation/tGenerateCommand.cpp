/*
 * Runs the generate command of the sorvand program as a separate process and checks its exit code,
 * its output lines on standard output and standard error, and the files it writes. Each test
 * builds an argument list from the fixture's ini file and, in SQL mode, appends the --sql
 * connection string, then hands it to runSorvand and inspects the returned cRun. The PDF helpers
 * start the command-line tools pdftotext and pdfinfo and parse what they print. Every test runs
 * once for each database engine listed in the instantiation.
 */
#include "cGenerationTest.h"

#include "infra/mADO.h"
#include "support/cPdfPanels.h"
#include "support/cSorvandProgram.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

using eEngine = cTestDatabase::eEngine;

using GenerateCommandTest = cGenerationTest;

// A first run creates a new document, so its ID is read from the output. A second run with that ID
// must then reuse both the ID and the file.
TEST_P(GenerateCommandTest, GeneratesTheBookletOfTheFirstSundayAndItsPdf)
{
    const QString pdf = temp.filePath("booklet.pdf");
    // Only --sql is added per engine. The other options stay the same for both engines, so each
    // engine sees the same request.
    QStringList args{"generate", "--ini", ini, "--service", "1", "--page-template", pageTemplateGuid(1),
                     "--filter-template", "1", "--edition", "47", "--user", "1", "--pdf", pdf};
    if (sqlMode())
        args << "--sql" << conninfo();
    const cRun run = runSorvand(args);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    // The multiline option lets ^ and $ match at line breaks, so the "Document: N" line is found
    // anywhere in the output and N is captured.
    const QRegularExpressionMatch document = QRegularExpression("^Document: (\\d+)$", QRegularExpression::MultilineOption).match(run.out);
    ASSERT_TRUE(document.hasMatch()) << qPrintable(run.out);
    EXPECT_TRUE(run.out.contains(QRegularExpression("^Name: Gudstjenesteprogram ", QRegularExpression::MultilineOption)));
    // The expected path is the ID padded to eight digits under DocumentPath. For example, ID 12
    // gives "00000012.DOC".
    const QString file = files("DocumentPath") + QString("%1.DOC").arg(document.captured(1).toInt(), 8, 10, QChar('0'));
    EXPECT_TRUE(run.out.contains("File: " + file + "\n")) << qPrintable(run.out);
    // Progress goes to standard error, and the run must reach the full percentage.
    EXPECT_TRUE(run.err.contains("Generating: 100%"));
    // Without --verbose, these trace lines must stay out of standard error. The rerun below shows
    // them once --verbose is given.
    for (const char* trace : {"Entry 1: generateNewDocument", "Before .mLoadDocument", "After .mdoMerge"})
        EXPECT_FALSE(run.err.contains(trace)) << "trace lines stay in the log: " << trace;
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The saved document must begin with the same fixed eight-byte signature that the other
    // generation tests check.
    EXPECT_TRUE(out.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1"));
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");

    // Again into the same document: same ID, same file; the trace shown as asked.
    args << "--document" << document.captured(1) << "--verbose";
    // The args list is extended in place, so this run repeats every earlier option and adds the
    // existing document ID and --verbose.
    const cRun again = runSorvand(args);
    ASSERT_EQ(again.exitCode, 0) << qPrintable(again.err);
    // The leading and trailing newlines require the trace to stand on a line of its own.
    EXPECT_TRUE(again.err.contains("\nBefore .mLoadDocument\n")) << qPrintable(again.err);
    EXPECT_TRUE(again.out.contains("Document: " + document.captured(1) + "\n"));
    EXPECT_TRUE(again.out.contains("File: " + file + "\n"));
}

// Text of a part of a PDF page, in points from the page's top left.
QString pdfText(const QString& pdf, int page, int x, int width)
{
    // The -f and -l options limit extraction to the one page. The -x, -y, -W and -H options crop
    // to a band that starts at x, runs to x + width, and covers 2000 points from the top. The "-"
    // argument sends the text to standard output.
    QProcess process;
    process.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-x", QString::number(x),
                                "-y", "0", "-W", QString::number(width), "-H", "2000", pdf, "-"});
    // If the tool fails to start or to finish within 30 seconds, whatever output exists, possibly
    // none, is returned, and the text checks then fail.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns the page count that pdfinfo reports. It returns -1 when no "Pages:" line is found, for
// example when the tool could not run.
int pdfPages(const QString& pdf)
{
    QProcess process;
    process.start("pdfinfo", {pdf});
    process.waitForFinished(30000);
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

TEST_P(GenerateCommandTest, ImposesInThePageTemplatesFormat)
{
    // The --impose option is shared by both runs. Only the page template and the output path
    // differ.
    QStringList base{"generate", "--ini", ini, "--service", "1", "--filter-template", "1", "--edition", "47", "--user", "1", "--impose"};
    if (sqlMode())
        base << "--sql" << conninfo();

    // The booklet: the title page stands in the right half of the first sheet side.
    const QString booklet = temp.filePath("imposed.pdf");
    const cRun folded = runSorvand(base + QStringList{"--page-template", pageTemplateGuid(1), "--pdf", booklet});
    ASSERT_EQ(folded.exitCode, 0) << qPrintable(folded.err);
    EXPECT_TRUE(folded.out.contains("PDF: " + booklet + "\n"));
    // Sides are counted as PDF pages. An even count of at least two means whole sheets printed on
    // both sides.
    const int sides = pdfPages(booklet);
    EXPECT_GE(sides, 2);
    EXPECT_EQ(sides % 2, 0) << "a folded booklet prints on both sides of whole sheets";
    // The band from 421 to 842 points must hold the title text, and the band from 0 to 421 must
    // not. Together they pin the title page to the right half.
    EXPECT_TRUE(pdfText(booklet, 1, 421, 421).contains("Høymesse"));
    EXPECT_FALSE(pdfText(booklet, 1, 0, 421).contains("Høymesse"));

    // A tri-fold holds at most two pages: the long service is refused with its message.
    const QString trifold = temp.filePath("trifold.pdf");
    // Page template 2 is the tri-fold. The same long service cannot fit in it, so the run is
    // expected to refuse.
    const cRun refused = runSorvand(base + QStringList{"--page-template", pageTemplateGuid(2), "--pdf", trifold});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("Et tre-foldet dokument kan ikke være mer enn 2 sider")) << qPrintable(refused.err);
    // A refused imposition must not leave a PDF file at the requested path.
    EXPECT_FALSE(QFile::exists(trifold));
}

// The PDF shows the document as it was saved and is printed: every word of
// the plain booklet's first page where the saved file puts it.
TEST_P(GenerateCommandTest, ThePdfIsTheSavedDocument)
{
    // This run uses page template 0 and no filter template.
    const QString pdf = temp.filePath("plain.pdf");
    QStringList args{"generate", "--ini", ini, "--service", "1", "--page-template", pageTemplateGuid(0),
                     "--edition", "47", "--user", "1", "--pdf", pdf};
    if (sqlMode())
        args << "--sql" << conninfo();
    const cRun run = runSorvand(args);
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    // The document's path is taken from the program's own "File:" line, not rebuilt from the ID.
    const QRegularExpressionMatch file = QRegularExpression("^File: (.+)$", QRegularExpression::MultilineOption).match(run.out);
    ASSERT_TRUE(file.hasMatch()) << qPrintable(run.out);
    const QString printed = temp.filePath("saved.pdf");
    // The saved document is opened in the shared office and exported to PDF separately. This gives
    // a reference for how the saved file prints.
    cWordDocument saved = sharedWord().Documents().Open(file.captured(1));
    saved.ExportAsPDF(printed);
    saved.Close();

    const QList<cPdfPage> made = readPdf(pdf);
    const QList<cPdfPage> expected = readPdf(printed);
    // The page counts and the first page's word count must match before words are compared by
    // index. Otherwise the indexing below could run past the end of either list.
    ASSERT_EQ(made.size(), expected.size());
    ASSERT_EQ(made[0].words.size(), expected[0].words.size());
    for (qsizetype i = 0; i < made[0].words.size(); ++i) {
        const cPdfWord& a = made[0].words[i];
        const cPdfWord& b = expected[0].words[i];
        ASSERT_EQ(a.text, b.text) << i;
        // Positions may differ by at most half a point. The text itself must match exactly.
        EXPECT_NEAR(a.box.top(), b.box.top(), 0.5) << qPrintable(a.text);
        EXPECT_NEAR(a.box.left(), b.box.left(), 0.5) << qPrintable(a.text);
    }
}

TEST_P(GenerateCommandTest, ErrorsGiveExitCodes)
{
    // The options shared by all error cases come after each case's own arguments.
    QStringList base{"--ini", ini, "--edition", "47", "--user", "1"};
    if (sqlMode())
        base << "--sql" << conninfo();
    // Document 2 is pointed at a file name that climbs out of the document folder, and it is tied
    // to event 1. The last case relies on this.
    open("DocFile")->execute({"UPDATE tbDocuments SET FileName=?, Event_ID=1 WHERE ID=2", {"../../escape"}});
    // Each case pairs an argument list with the expected exit code and a fragment of the error
    // text. Only a missing option gives 2; every other listed case gives 1.
    struct cCase {
        const char* name;
        QStringList args;
        int exitCode;
        QString message;
    } cases[] = {
        {"missing page template option", QStringList{"generate", "--service", "1"} + base, 2, "--page-template"},
        {"unknown page template", QStringList{"generate", "--service", "1", "--page-template", "{NONE}"} + base, 1,
         "no page template"},
        {"unknown service", QStringList{"generate", "--service", "99", "--page-template", pageTemplateGuid(0)} + base, 1,
         "99"},
        {"document of another service",
         QStringList{"generate", "--service", "2", "--page-template", pageTemplateGuid(0), "--document", "1"} + base, 1,
         "another service"},
        {"a sermon, which is not a booklet of this program",
         QStringList{"generate", "--service", "1", "--page-template", pageTemplateGuid(0), "--document", "1"} + base, 1,
         "was not made by this program"},
        {"document file outside the document folder",
         QStringList{"generate", "--service", "1", "--page-template", pageTemplateGuid(0), "--document", "2"} + base, 1,
         "names no file"},
    };
    // The bytes of document 1's file are recorded first, so the check at the end shows that no
    // refused run wrote to it.
    const QString sermon = files("DocumentPath") + "00000001.DOC";
    const QByteArray sermonBytes = bytesOf(sermon);
    ASSERT_FALSE(sermonBytes.isEmpty());
    for (const cCase& c : cases) {
        const cRun run = runSorvand(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << qPrintable(run.err);
        // A refused run must not announce a document on standard output.
        EXPECT_FALSE(run.out.contains("Document:")) << c.name;
    }
    EXPECT_EQ(bytesOf(sermon), sermonBytes) << "the sermon stays as it was";
}

// A read that fails on the way (here: the staff table is gone) is reported
// and the run goes on, but it must not end as a success.
TEST_P(GenerateCommandTest, AReadThatFailsOnTheWayEndsTheRunAsFailed)
{
    // Dropping the table makes one read during generation fail while the rest can still proceed.
    open("PlanFile")->execute("DROP TABLE tbStaff");
    QStringList args{"generate", "--ini", ini, "--service", "1", "--page-template", pageTemplateGuid(0),
                     "--edition", "47", "--user", "1"};
    if (sqlMode())
        args << "--sql" << conninfo();
    const cRun run = runSorvand(args);
    // The run continues past the failed read but ends with exit code 1. The message must name both
    // the incomplete state and the missing table.
    EXPECT_EQ(run.exitCode, 1) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains("incomplete")) << qPrintable(run.err);
    EXPECT_TRUE(run.err.contains("tbStaff")) << qPrintable(run.err);
}

// engineName supplies the per-engine suffix in the test names.
INSTANTIATE_TEST_SUITE_P(Engines, GenerateCommandTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL), engineName);

} // namespace
