// The instance itself: start-up, version, bad files, events, printing, and
// an office that dies in the middle of a call.

#include "cWordTestEnvironment.h"

#include "document/word/cWordVersion.h"
#include "infra/cFailure.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <thread>

#include <signal.h>

namespace {

// Runs fn and expects a cFailure with the word-processor error number, returning its description.
// When nothing is thrown, it records a test failure and returns an empty string, so the caller's
// contains() check fails as well.
QString failureOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const cFailure& failure) {
        EXPECT_EQ(failure.number(), errNo::WordProcessor);
        return failure.description();
    }
    ADD_FAILURE() << "no failure";
    return {};
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT only leaves this helper, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Options for an "office" that starts but never answers.
cWordApplication::cOptions frozenOffice(const QString& program)
{
    // The script replaces itself with a 60-second sleep: a process that starts but never answers.
    // The 1500 ms start timeout keeps the wait short.
    QFile script(program);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 60\n");
    script.close();
    // Execute permission is added after the script is closed, keeping the permissions it already
    // had.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    cWordApplication::cOptions options;
    options.program = program;
    options.startTimeoutMs = 1500;
    return options;
}

void waitForProcessEnd(qint64 pid)
{
    // Polls every 20 ms for up to 10 s and then returns either way. Callers check processAlive
    // themselves.
    const QDeadlineTimer deadline(10000);
    while (processAlive(pid) && !deadline.hasExpired())
        QThread::msleep(20);
}

} // namespace

TEST(cWordVersion, SevenAndLaterAreSupported)
{
    const struct {
        const char* version;
        bool supported;
    } cases[] = {{"7.0", true}, {"7.4.7.2", true}, {"24.2.1", true}, {"6.4.7", false},
                 {"6", false},  {"", false},       {"seven", false}, {"7.x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(sorvand::isWordProcessorVersionSupported(c.version), c.supported) << c.version;
    EXPECT_EQ(sorvand::wordProcessorVersionMessage(), "You need LibreOffice version 7.0 or higher to run this functionality.");
    EXPECT_TRUE(sorvand::wordProcessorMissingMessage().contains("LibreOffice"));
}

TEST_F(cWordTest, TheInstanceIsPrivateAndTellsItsVersion)
{
    cWordApplication& word = sharedWord();
    EXPECT_TRUE(word.isRunning());
    EXPECT_TRUE(sorvand::isWordProcessorVersionSupported(word.Version())) << qPrintable(word.Version());
    EXPECT_TRUE(word.logFile().contains("sorvand-office-"));
    EXPECT_FALSE(word.Visible());
    // With no document open the instance has no selection, and asking for it must throw.
    EXPECT_THROW(word.Selection(), cFailure) << "no document, no selection";
}

TEST_F(cWordTest, FilesThatCannotBeOpenedFailClearly)
{
    writeFile(path("junk.dot"), QByteArray(3000, '\x01') + QByteArray("\xff\xfe\x00garbage", 10));
    EXPECT_TRUE(failureOf([&] { sharedWord().Documents().Open(path("junk.dot")); })
                    .contains("not a word-processor document"));
    EXPECT_TRUE(failureOf([&] { sharedWord().Documents().Open(path("missing.dot")); }).contains("does not exist"));
    // Failed opens leave no document behind.
    EXPECT_EQ(sharedWord().Documents().Count(), 0);
}

TEST_F(cWordTest, AFileAnotherInstanceHoldsOpenIsRefused)
{
    // The shared instance keeps held.doc open after saving it; TearDown closes it later.
    newDocument({"held"}).SaveAs(path("held.doc"), wdFormatDocument);
    qint64 pid = 0;
    {
        cWordApplication other;
        pid = other.processId();
        const QString message = failureOf([&] { other.Documents().Open(path("held.doc")); });
        EXPECT_TRUE(message.contains("another program holds it open")) << qPrintable(message);
    }
    // Leaving the block destroyed the second instance. Its process is waited for and must end.
    waitForProcessEnd(pid);
    EXPECT_FALSE(processAlive(pid));
}

TEST_F(cWordTest, AMissingOfficeProgramIsAClearFailure)
{
    cWordApplication::cOptions options;
    options.program = path("no-office/soffice.bin");
    const QString message = failureOf([&] { cWordApplication word(options); });
    EXPECT_TRUE(message.contains("LibreOffice is not installed")) << qPrintable(message);
}

// An office that starts but never answers (frozen, or unable to write its
// profile) ends the start-up with a failure; nothing crashes on the way out.
TEST_F(cWordTest, AnOfficeThatNeverAnswersIsAClearFailure)
{
    const cWordApplication::cOptions options = frozenOffice(path("frozen-office"));
    const QString message = failureOf([&] { cWordApplication word(options); });
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(message.contains("LibreOffice")) << qPrintable(message);
}

// A window launches its office ahead and connects when the first document
// needs it; an office launched and never used ends with its owner, and one
// that never answers fails where it is first needed.
TEST_F(cWordTest, AnOfficeLaunchedAheadServesLaterOrEndsWithItsOwner)
{
    // cWordStart launches the office at once. application() connects to it later, and the process
    // ids show it is the same process.
    cWordStart ahead{cWordApplication::cOptions()};
    ASSERT_GT(ahead.processId(), 0);
    cWordApplication word = ahead.application();
    EXPECT_EQ(word.processId(), ahead.processId());
    cWordDocument doc = word.Documents().Add();
    doc.Content().InsertAfter("started ahead");
    EXPECT_TRUE(doc.Content().Text().contains("started ahead"));
    word.Quit();

    qint64 unused = 0;
    {
        cWordStart dropped{cWordApplication::cOptions()};
        unused = dropped.processId();
        ASSERT_EQ(::kill(pid_t(unused), 0), 0);
    }
    // The check runs right after the block with no wait, so the destructor must already have ended
    // the unused process.
    EXPECT_NE(::kill(pid_t(unused), 0), 0) << "the unused office still runs";

    cWordStart never(frozenOffice(path("frozen-ahead")));
    // A frozen office started ahead fails only when application() first needs it.
    const QString message = failureOf([&] { never.application(); });
    EXPECT_TRUE(message.contains("did not answer")) << qPrintable(message);
}

TEST_F(cWordTest, ShowingWithoutADisplayFailsInsteadOfHanging)
{
    // Both display variables are saved and set again before any assertion, so later tests see the
    // environment unchanged.
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    const QString message = failureOf([&] { sharedWord().setVisible(true); });
    qputenv("DISPLAY", display);
    qputenv("WAYLAND_DISPLAY", wayland);
    EXPECT_TRUE(message.contains("no display")) << qPrintable(message);
    EXPECT_FALSE(sharedWord().Visible());
}

TEST_F(cWordTest, BeforeCloseAndBeforeSaveCanCancel)
{
    cWordApplication& word = sharedWord();
    cWordDocument doc = newDocument({"keep me"});
    doc.SaveAs(path("events.doc"), wdFormatDocument);
    const qint64 savedSize = QFileInfo(path("events.doc")).size();

    QStringList seen;
    bool cancelClose = true;
    word.onDocumentBeforeClose([&](cWordDocument& closing, bool& cancel) {
        seen << "close " + QFileInfo(closing.FullName()).fileName();
        cancel = cancelClose;
    });
    // The save handler cancels every save and records saveAsUi, which prints as 0 here.
    word.onDocumentBeforeSave([&](cWordDocument&, bool& saveAsUi, bool& cancel) {
        seen << QString("save %1").arg(saveAsUi);
        cancel = true;
    });

    doc.Range(7, 7).InsertAfter(" and more text to make it longer");
    doc.Save();
    EXPECT_FALSE(doc.Saved()) << "a cancelled save writes nothing";
    EXPECT_EQ(QFileInfo(path("events.doc")).size(), savedSize);

    // The first close is cancelled and the document stays open. Only after cancelClose is cleared
    // does Close succeed.
    EXPECT_FALSE(doc.Close());
    EXPECT_EQ(word.Documents().Count(), 1);
    cancelClose = false;
    EXPECT_TRUE(doc.Close());
    EXPECT_EQ(word.Documents().Count(), 0);
    // One save and two close attempts, in call order.
    EXPECT_EQ(seen, QStringList({"save 0", "close events.doc", "close events.doc"}));

    // The handlers are removed because the shared instance outlives this test.
    word.onDocumentBeforeClose(nullptr);
    word.onDocumentBeforeSave(nullptr);
}

TEST_F(cWordTest, PrintingHandsAPdfToLpWithItsArguments)
{
    // A fake lp writes each argument on its own line to lp.args and copies the last argument, the
    // PDF, to lp.pdf.
    writeFile(path("lp"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\ncp \"$3\" \"$0.pdf\" 2>/dev/null\n"
                          "for a; do last=$a; done; cp \"$last\" \"$0.pdf\"\n");
    QFile(path("lp")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    cWordApplication& word = sharedWord();
    word.setPrintProgram(path("lp"));
    word.setActivePrinter("Parish_Office");
    cWordDocument doc = newDocument({"print me"});
    doc.SaveAs(path("bulletin.doc"), wdFormatDocument);
    doc.PrintOut();
    QFile args(path("lp.args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList given = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(given.size(), 5) << qPrintable(given.join(' '));
    // The printer is set with -d and the title with -t, which takes the document's file name. The
    // fifth argument is the PDF to print.
    EXPECT_EQ(given.mid(0, 4), QStringList({"-d", "Parish_Office", "-t", "bulletin.doc"}));
    EXPECT_TRUE(given[4].endsWith(".pdf"));
    QFile pdf(path("lp.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");

    // without a scheduler lp cannot print at all
    word.setPrintProgram("lp");
    word.setActivePrinter(QString());
    const QByteArray server = qgetenv("CUPS_SERVER");
    // Pointing CUPS_SERVER at a socket that does not exist makes the real lp unable to reach a
    // scheduler. The old value is restored, or unset if there was none, before the message is
    // checked.
    qputenv("CUPS_SERVER", (path("no-cups.sock")).toUtf8());
    const QString message = failureOf([&] { doc.PrintOut(); });
    if (server.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", server);
    EXPECT_TRUE(message.contains("CUPS print service (cupsd) is not running")) << qPrintable(message);
}

TEST_F(cWordTest, QuitEndsTheProcessOnceAndLaterCallsFail)
{
    int quits = 0;
    qint64 pid = 0;
    {
        cWordApplication word;
        pid = word.processId();
        word.onQuit([&] { ++quits; });
        cWordDocument doc = word.Documents().Add();
        doc.Range(0, 0).InsertAfter("unsaved work is dropped without a question");
        word.Quit();
        EXPECT_FALSE(word.isRunning());
        QCoreApplication::processEvents();
        // Once quit, any call on a document fails with a message that mentions the quit.
        EXPECT_TRUE(failureOf([&] { doc.Content().Text(); }).contains("quit"));
        // A second Quit and the destructor after it must not run the quit handler again; quits is
        // checked after the block.
        word.Quit();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(processAlive(pid));
}

TEST_F(cWordTest, AnOfficeKilledInTheMiddleOfWorkFailsTheOperationAndANewOneWorks)
{
    int quits = 0;
    qint64 pid = 0;
    QString message;
    {
        cWordApplication word;
        pid = word.processId();
        word.onQuit([&] { ++quits; });
        cWordDocument doc = word.Documents().Add();
        doc.SaveAs(path("killed.doc"), wdFormatDocument);
        // After 400 ms another thread kills the office process with SIGKILL while the loop below
        // keeps inserting text.
        std::thread killer([pid] {
            QThread::msleep(400);
            ::kill(pid_t(pid), SIGKILL);
        });
        // The loop only ends through the failure thrown once the process is dead. If none comes
        // within 30 s, failureOf reports that nothing failed.
        message = failureOf([&] {
            cWordRange at = doc.Range(0, 0);
            const QDeadlineTimer deadline(30000);
            while (!deadline.hasExpired()) {
                at.InsertAfter("a paragraph of the service booklet");
                at.InsertParagraphAfter();
                at.Collapse(wdCollapseEnd);
            }
        });
        killer.join();
        EXPECT_FALSE(word.isRunning());
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(message.contains("stopped unexpectedly")) << qPrintable(message);
    EXPECT_EQ(quits, 1);
    waitForProcessEnd(pid);
    EXPECT_FALSE(processAlive(pid));
    // The lock file the killed office left next to killed.doc must be gone.
    EXPECT_FALSE(QFile::exists(path(".~lock.killed.doc#"))) << "the dead office's lock is released";

    cWordApplication fresh;
    cWordDocument again = fresh.Documents().Open(path("killed.doc"));
    again.Range(0, 0).InsertAfter("works again");
    // The file was saved empty before the kill, so after reopening it holds only the new text.
    EXPECT_EQ(again.Content().Text(), "works again");
}
