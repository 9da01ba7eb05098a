// Whole runs in a private word processor, as the publisher document starts
// them: status texts and progress, printing through CUPS, the preview
// without a display, an office that dies in the middle, and no office left
// behind.

#include "outputTestSupport.h"

#include "../word/cWordTestEnvironment.h"

#include "document/cPrintWord.h"
#include "infra/iProgress.h"
#include "resources/cStringTable.h"
#include "templates/cPageTemplate.h"

#include <QDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>

#include <signal.h>

namespace {

// Records only panel 1: other panels read back empty and ignore writes. text is the current value
// and starts as "Ready", so a test can check that the run restores it; texts keeps every value
// written.
class cRecordingStatusBar : public iOutputStatusBar {
public:
    QString panelText(int panel) const override { return panel == 1 ? text : QString(); }
    void setPanelText(int panel, const QString& value) override
    {
        if (panel == 1) {
            text = value;
            texts << value;
        }
    }
    QString text = "Ready";
    QStringList texts;
};

// Keeps the maximum of each setRange call (the minimum is dropped) and every value set; onValue
// lets a test act in the middle of a run, at each point where the run reports progress.
class cRecordingProgress : public iProgress {
public:
    void setRange(int minimum, int maximum) override { maxima << maximum; }
    void setValue(int value) override
    {
        values << value;
        if (onValue)
            onValue(value);
    }
    QList<int> maxima;
    QList<int> values;
    std::function<void(int)> onValue;
};

class cPrintRunTest : public cOutputTest {
protected:
    // A private run (no shared instance) of a four-column booklet.
    void prepare(cPrintWord& output, const QString& pdf = {})
    {
        // Two text columns of four numbered columns give two source pages, which matches the
        // progress maximum of 2 expected below.
        output.pFileName = writeColumnsDocument("booklet.doc", 2, 4, 4);
        output.pTypeOfOutput = cPageTemplate::kBooklet;
        output.pPdfFile = pdf;
        output.pStatusBar = &status;
        output.pProgressBar = &progress;
    }

    cRecordingStatusBar status;
    cRecordingProgress progress;
};

} // namespace

TEST_F(cPrintRunTest, StatusTextsAndProgressFollowTheRunAndNoOfficeStays)
{
    cPrintWord output;
    prepare(output, path("out.pdf"));
    qint64 pid = 0;
    // The office process id is read while the run is still going, and the highest seen is kept so
    // a later zero does not overwrite it.
    progress.onValue = [&](int) { pid = std::max(pid, output.officeProcessId()); };
    // mPrint returns false here just as in the failing runs below, so success is read from
    // pOutputDone instead.
    EXPECT_FALSE(output.mPrint("ID_PDF"));
    ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
    // The two run texts are looked up by id, and the earlier text "Ready" comes last.
    EXPECT_EQ(status.texts, (QStringList{sorvand::uiText(1173), sorvand::uiText(1174), "Ready"}));
    EXPECT_EQ(status.text, "Ready") << "the earlier text comes back";
    EXPECT_TRUE(progress.maxima.contains(2)) << "the pages of the source";
    EXPECT_TRUE(progress.maxima.contains(4)) << "the panels of the output";
    for (int panel : {1, 2, 3, 4})
        EXPECT_TRUE(progress.values.contains(panel)) << panel;
    EXPECT_EQ(pdfPageCount(path("out.pdf")), 2);

    ASSERT_GT(pid, 0);
    // mPrint leaves its private instance running; only mCleanUp ends it.
    EXPECT_TRUE(processAlive(pid)) << "the instance lives until the caller cleans up";
    EXPECT_TRUE(output.mCleanUp());
    EXPECT_FALSE(processAlive(pid));
    // The temporary copy outlives mCleanUp and carries a recognisable name prefix.
    EXPECT_TRUE(QFileInfo::exists(output.pTmpPrintFile)) << "the copy is deleted with the other temporary files";
    EXPECT_TRUE(QFileInfo(output.pTmpPrintFile).fileName().startsWith("Sorvand document "));
}

TEST_F(cPrintRunTest, TwoRunsNeverShareTheirCopy)
{
    cPrintWord first;
    cPrintWord second;
    prepare(first);
    prepare(second);
    // Both runs share one instance, yet each must make its own temporary copy.
    first.pWordApplication = sharedWord();
    second.pWordApplication = sharedWord();
    first.mPrint("ID_PDF");
    second.mPrint("ID_PDF");
    EXPECT_TRUE(first.pOutputDone && second.pOutputDone) << qPrintable(lastError());
    EXPECT_NE(first.pTmpPrintFile, second.pTmpPrintFile);
}

TEST_F(cPrintRunTest, PrintsThroughCups)
{
    const QString printer = qEnvironmentVariable("SORVAND_TEST_PRINTER");
    const QString folder = qEnvironmentVariable("SORVAND_TEST_PRINT_OUT");
    // Without a test queue named in the environment the test is skipped rather than failed.
    if (printer.isEmpty() || folder.isEmpty())
        GTEST_SKIP() << "no CUPS test queue (./test.sh starts one)";
    // Files already in the folder are noted first, so only a newly arrived PDF counts as this
    // job's output.
    const QStringList earlier = QDir(folder).entryList({"*.pdf"}, QDir::Files);
    cPrintWord output;
    prepare(output);
    output.pPrinter = printer;
    EXPECT_FALSE(output.mPrint("ID_PRINT"));
    ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
    EXPECT_TRUE(status.texts.contains(sorvand::uiText(1175)));
    output.mCleanUp();

    QString printed;
    QElapsedTimer waited;
    waited.start();
    // Polls every 200 ms for up to 30 seconds in all; the page-count wait below shares the same
    // timer, so both waits together take at most 30 seconds.
    while (printed.isEmpty() && waited.elapsed() < 30000) {
        for (const QString& name : QDir(folder).entryList({"*.pdf"}, QDir::Files)) {
            if (!earlier.contains(name) && name.startsWith("Sorvand_document"))
                printed = QDir(folder).filePath(name);
        }
        QThread::msleep(200);
    }
    ASSERT_FALSE(printed.isEmpty()) << "no printed file arrived in " << qPrintable(folder);
    // The file shows up while the queue is still writing it.
    int pages = pdfPageCount(printed);
    while (pages < 1 && waited.elapsed() < 30000) {
        QThread::msleep(200);
        pages = pdfPageCount(printed);
    }
    // the queue's PDF carries its fonts without a text map, so only its
    // pages can be counted: one sheet, both sides
    EXPECT_EQ(pages, 2);
}

// The booklet asks the queue to turn the sheet over its short edge when the
// queue can; nothing else asks for a way of printing both sides.
TEST_F(cPrintRunTest, BookletsAreTurnedOverTheShortEdgeWhereTheQueueCan)
{
    struct cDuplexCase {
        int printFormat;
        // One option line as lpoptions -l prints it; short-edge is expected only when a booklet
        // meets a queue that lists DuplexTumble.
        const char* queueOptions; // what lpoptions -l tells of the queue
        bool shortEdge;
    };
    const cDuplexCase cases[] = {
        {cPageTemplate::kBooklet, "Duplex/2-Sided Printing: *None DuplexNoTumble DuplexTumble", true},
        {cPageTemplate::kBooklet, "PageSize/Media Size: *A4 Letter", false},
        {cPageTemplate::kTriFold, "Duplex/2-Sided Printing: *None DuplexNoTumble DuplexTumble", false},
    };
    // lp and lpoptions stand in for CUPS, found first on the path
    const QString bin = path("bin");
    QDir().mkpath(bin);
    const QByteArray oldPath = qgetenv("PATH");
    // Prepending bin makes the fake lp and lpoptions shadow any real ones; the old PATH is put
    // back after the cases.
    qputenv("PATH", (bin + ":" + QString::fromLocal8Bit(oldPath)).toLocal8Bit());
    auto script = [&](const QString& name, const QString& body) {
        QFile file(bin + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("#!/bin/sh\n" + body).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // The fake lp writes each argument on its own line to lp.args beside the script, named from
    // $0, so the test can read back what the run passed.
    script("lp", "printf '%s\\n' \"$@\" > \"$0.args\"\n");
    for (const cDuplexCase& c : cases) {
        SCOPED_TRACE(c.queueOptions);
        // lpoptions is rewritten for each case so that it reports that case's queue options.
        script("lpoptions", QString("echo '%1'\n").arg(c.queueOptions));
        cPrintWord output;
        // The tri-fold source gets three text columns, and the booklet sources get two.
        output.pFileName = writeColumnsDocument("printed.doc", c.printFormat == cPageTemplate::kTriFold ? 3 : 2, 4, 4);
        output.pTypeOfOutput = c.printFormat;
        output.pWordApplication = sharedWord();
        output.mPrint("ID_PRINT");
        output.mCleanUp();
        ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
        QFile args(bin + "/lp.args");
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        const QStringList given = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(given.contains("sides=two-sided-short-edge"), c.shortEdge) << qPrintable(given.join(' '));
        // The imposed PDF must be lp's last argument, whatever options come before it.
        EXPECT_EQ(given.last(), output.imposedPdf());
    }
    qputenv("PATH", oldPath);
}

TEST_F(cPrintRunTest, RefusedJobSaysSoAndStillWritesThePdf)
{
    cPrintWord output;
    prepare(output, path("out.pdf"));
    // A queue name that does not exist makes the print step fail after the imposition has already
    // produced the PDF.
    output.pPrinter = "NoSuchSorvandQueue";
    EXPECT_FALSE(output.mPrint("ID_PRINT"));
    EXPECT_FALSE(output.pOutputDone);
    EXPECT_TRUE(lastError().startsWith("Printing failed")) << qPrintable(lastError());
    EXPECT_EQ(pdfPageCount(path("out.pdf")), 2);
    // The status bar is restored even when the run fails.
    EXPECT_EQ(status.text, "Ready");
}

TEST_F(cPrintRunTest, PreviewWithoutADisplayFailsClearly)
{
    // Runs only where no X11 or Wayland display is set, since the preview must fail there.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display exists";
    cPrintWord output;
    prepare(output, path("out.pdf"));
    EXPECT_FALSE(output.mPrint("ID_PREVIEW"));
    EXPECT_FALSE(output.pOutputDone);
    EXPECT_TRUE(lastError().contains("no display")) << qPrintable(lastError());
    EXPECT_EQ(pdfPageCount(path("out.pdf")), 2) << "the imposed PDF is written all the same";
    output.mCleanUp();
}

TEST_F(cPrintRunTest, OfficeDyingMidRunLeavesTheDocumentUntouched)
{
    cPrintWord output;
    prepare(output, path("out.pdf"));
    const QByteArray before = fileBytes(output.pFileName);
    bool killed = false;
    progress.onValue = [&](int) {
        // as the office is about to export the copy
        if (!killed && status.text == sorvand::uiText(1173) && output.officeProcessId() > 0) {
            ::kill(pid_t(output.officeProcessId()), SIGKILL);
            killed = true;
            // The pause lets the killed process actually go away before the run continues and
            // meets the dead office.
            QThread::msleep(300);
        }
    };
    EXPECT_FALSE(output.mPrint("ID_PDF"));
    ASSERT_TRUE(killed);
    EXPECT_FALSE(output.pOutputDone);
    EXPECT_TRUE(lastError().contains("LibreOffice stopped unexpectedly")) << qPrintable(lastError());
    // No imposed output is left behind, and the source document stays byte for byte as it was,
    // because the run works on its copy.
    EXPECT_FALSE(QFileInfo::exists(path("out.pdf")));
    EXPECT_EQ(fileBytes(output.pFileName), before);
    EXPECT_EQ(status.text, "Ready");
    EXPECT_TRUE(output.mCleanUp());
}

// The output can never be saved from the word processor; closing it quits
// the instance, and the caller hears of that.
TEST_F(cPrintRunTest, SavingIsRefusedAndClosingQuitsTheInstance)
{
    cPrintWord output;
    prepare(output);
    bool quitting = false;
    // The quit handler is set before the run, so any quit raised afterwards is caught.
    output.eWordIsQuitting = [&] { quitting = true; };
    EXPECT_FALSE(output.mPrint("ID_PDF"));
    ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
    ASSERT_TRUE(output.wordApplication());
    const qint64 pid = output.officeProcessId();

    cWordDocument shown = output.wordApplication()->ActiveDocument();
    const QByteArray copy = fileBytes(output.pTmpPrintFile);
    shown.Range(0, 0).InsertAfter("changed ");
    // Saving the shown copy only marks it as saved and leaves the file on disk unchanged.
    shown.Save();
    EXPECT_TRUE(shown.Saved()) << "marked saved";
    EXPECT_EQ(fileBytes(output.pTmpPrintFile), copy) << "and not written";

    EXPECT_TRUE(shown.Close());
    QElapsedTimer waited;
    waited.start();
    while (!quitting && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_TRUE(quitting);
    // After the quit the object no longer holds an application, and the office process has ended.
    EXPECT_FALSE(output.wordApplication());
    EXPECT_FALSE(processAlive(pid));
}

TEST_F(cPrintRunTest, CleaningUpRaisesNoQuitEvent)
{
    cPrintWord output;
    prepare(output);
    bool quitting = false;
    output.eWordIsQuitting = [&] { quitting = true; };
    output.mPrint("ID_PDF");
    ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
    output.mCleanUp();
    // Events are pumped for 500 ms so that a quit event, had one been raised by the cleanup, would
    // have been delivered.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
    EXPECT_FALSE(quitting);
}

// The caller may drop the object as soon as it hears that the word
// processor quit, from inside the event.
TEST_F(cPrintRunTest, CallerMayDropTheObjectWhenItHearsOfTheQuit)
{
    auto output = std::make_unique<cPrintWord>();
    prepare(*output);
    // The handler destroys the object from inside its own event, which the run must survive.
    output->eWordIsQuitting = [&] { output.reset(); };
    output->mPrint("ID_PDF");
    ASSERT_TRUE(output->pOutputDone) << qPrintable(lastError());
    const qint64 pid = output->officeProcessId();
    EXPECT_TRUE(output->wordApplication()->ActiveDocument().Close());
    QElapsedTimer waited;
    waited.start();
    // The loop ends once the handler has reset the pointer, or after 20 seconds.
    while (output && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(output, nullptr);
    EXPECT_FALSE(processAlive(pid));
}
