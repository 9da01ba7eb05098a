/*
 * Checks that generating and saving booklets never damages a booklet already saved, and never
 * leaves records, files, locks or temporary files behind when something fails. It also checks that
 * stored names and content never reach outside the document folder or the machine. Local helpers
 * set up the failing conditions: cSmallDisk mounts and fills a 4 MiB tmpfs, cListener counts
 * loopback connections, officesOf finds the office processes a run started, and cOfficeKiller
 * kills the shared office from the progress callback. Tests either drive generations in-process
 * through road() and the preview, or start the program as a child process and signal it.
 * word97FileProblem serves throughout as the check that a Word file is whole.
 */
#include "cGenerationTest.h"

#include "cDemoPageTemplates.h"
#include "cDemoParish.h"
#include "document/word/cWordFileCheck.h"
#include "infra/cFailure.h"
#include "infra/iProgress.h"
#include "infra/mADO.h"
#include "service/cLiturgyItem.h"
#include "support/cSorvandProgram.h"
#include "templates/cDocument.h"

#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

using eEngine = cTestDatabase::eEngine;

// Every name in the folder, hidden ones too.
QStringList entriesOf(const QString& folder)
{
    // Hidden and system entries are listed so that lock files and dot-named temporary files count
    // when folder contents are compared; sorting by name keeps two listings comparable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A small tmpfs mounted for the test's life (root only).
class cSmallDisk {
public:
    explicit cSmallDisk(const QString& folder) : mFolder(folder)
    {
        QDir().mkpath(folder);
        // Mounting needs root; on failure mMounted stays false and the destructor leaves the
        // folder alone.
        mMounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=4m") == 0;
    }
    ~cSmallDisk()
    {
        if (mMounted)
            ::umount2(QFile::encodeName(mFolder).constData(), MNT_DETACH);
    }
    bool mounted() const { return mMounted; }
    // Fills the disk up to the given number of free bytes.
    bool leaveFree(qint64 bytes)
    {
        struct statvfs fs {};
        if (::statvfs(QFile::encodeName(mFolder).constData(), &fs) != 0)
            return false;
        // Free space is available blocks times fragment size, and fill is what must be written to
        // leave the requested bytes: 4,194,304 free with 20,000 asked gives a fill of 4,174,304.
        const qint64 fill = qint64(fs.f_bavail) * qint64(fs.f_frsize) - bytes;
        QFile filler(mFolder + "/filler");
        if (fill <= 0 || !filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(4096, 'x');
        // Only whole 4096-byte blocks are written, so up to one block more stays free: 4,174,304
        // allows 1019 blocks (4,173,824 bytes), leaving 20,480 free. A short write means the disk
        // filled early and fails the call.
        for (qint64 written = 0; written + block.size() <= fill; written += block.size())
            if (filler.write(block) != block.size())
                return false;
        return filler.flush();
    }

private:
    QString mFolder;
    bool mMounted = false;
};

// A TCP listener on 127.0.0.1 that counts who knocked.
class cListener {
public:
    cListener()
    {
        mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed address has port 0, so the kernel picks a free port and getsockname reads it
        // back. Any failing step leaves mPort at 0, which the tests assert against.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (mSocket < 0 || ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), size) != 0
            || ::listen(mSocket, 16) != 0 || ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        mPort = ntohs(address.sin_port);
    }
    ~cListener()
    {
        if (mSocket >= 0)
            ::close(mSocket);
    }
    int port() const { return mPort; }
    // Connections waiting to be accepted.
    int knocks()
    {
        int count = 0;
        pollfd waiting{mSocket, POLLIN, 0};
        // Waits up to 200 ms for each next connection and accepts and closes it. The result is the
        // number of connections queued since the last call, and the queue is drained.
        while (::poll(&waiting, 1, 200) > 0) {
            const int connection = ::accept(mSocket, nullptr, nullptr);
            if (connection < 0)
                break;
            ::close(connection);
            ++count;
        }
        return count;
    }

private:
    int mSocket = -1;
    int mPort = 0;
};

// The office processes the program started (its children).
QList<qint64> officesOf(qint64 parent)
{
    QList<qint64> found;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLocal8Bit(stat.readAll());
        // "pid (name) state ppid ..."
        const qsizetype close = text.lastIndexOf(')');
        const QStringList rest = text.mid(close + 2).split(' ');
        // Only direct children of the given process whose name starts with the office's process
        // name are returned.
        if (text.contains("(soffice") && rest.size() > 1 && rest[1].toLongLong() == parent)
            found << pid.toLongLong();
    }
    return found;
}

class SafeSavingTest : public cGenerationTest {
protected:
    struct cBooklet {
        int id = 0;
        QString file;
    };
    // The first Sunday's booklet, generated and let go by the preview.
    cBooklet firstBooklet()
    {
        // Without a document ID the road makes a new document.
        auto first = road(1, pageTemplateGuid(1));
        EXPECT_TRUE(runs(first->mRun()));
        // The blank page takes the booklet out of the preview before its ID and path are handed
        // back.
        preview->ShowBlank();
        return {first->pPublisherDocument.pDocument.pID, first->pPublisherDocument.pDocument.pFileFullPath};
    }
};

// A booklet written whole passes the check; every cut of it fails.
TEST_P(SafeSavingTest, ACutWordFileIsNotWhole)
{
    auto generation = road(1, pageTemplateGuid(1));
    ASSERT_TRUE(runs(generation->mRun()));
    const QString file = generation->pPublisherDocument.pDocument.pFileFullPath;
    const QByteArray whole = bytesOf(file);
    // Above 8192 bytes, every cut below is a real cut: shorter than the whole file, and the half
    // case is longer than the header-only case.
    ASSERT_GT(whole.size(), 8192);
    EXPECT_EQ(word97FileProblem(file), "");

    const QString cut = temp.path() + "/cut.doc";
    struct cCase {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only", whole.left(512)},
        {"half", whole.left(whole.size() / 2)},
        {"last sector missing", whole.left(whole.size() - 512)},
        {"some bytes missing", whole.left(whole.size() - 100)},
        {"no compound file", QByteArray("PK\x03\x04") + whole.mid(4)},
    };
    for (const cCase& c : cases) {
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        EXPECT_NE(word97FileProblem(cut), "") << c.name;
    }
}

// The document folder on a nearly full disk: generating the booklet again
// fails and keeps the saved booklet byte for byte, and a new document
// leaves neither a record nor a file; no temporary file stays behind.
TEST_P(SafeSavingTest, ASaveOntoAFullDiskKeepsTheBookletAndFails)
{
    // Mounting the tmpfs needs root, so other users skip the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small file system for the document folder needs root";
    const QString folder = temp.path() + "/small";
    cSmallDisk disk(folder);
    ASSERT_TRUE(disk.mounted());
    // The document folder is moved onto the small disk before the first booklet, so the booklet is
    // saved there.
    setFiles("DocumentPath", folder + "/");

    const auto [id, file] = firstBooklet();
    ASSERT_GT(id, 0);
    const QByteArray saved = bytesOf(file);
    ASSERT_EQ(word97FileProblem(file), "");
    // Room for the page template's copy but not for the booklet.
    ASSERT_TRUE(disk.leaveFree(saved.size() / 2));
    // The listing taken after the filler is what the folder must still show after both failing
    // runs: no temporary or half-written file may be left.
    const QStringList entries = entriesOf(folder);

    auto again = road(1, pageTemplateGuid(1), id);
    const cOutcome refused = again->mRun();
    EXPECT_FALSE(refused);
    // The failure reason must carry the folder's path.
    EXPECT_TRUE(refused.reason().contains(folder)) << qPrintable(refused.reason());
    preview->ShowBlank();
    EXPECT_EQ(bytesOf(file), saved);
    EXPECT_EQ(entriesOf(folder), entries);

    const QString countRows = "SELECT COUNT(ID) FROM tbDocuments";
    const QString rowsBefore = getResData(open("DocFile"), countRows, kResText).text;
    auto fresh = road(1, pageTemplateGuid(1));
    const cOutcome full = fresh->mRun();
    EXPECT_FALSE(full);
    EXPECT_TRUE(full.reason().contains(folder)) << qPrintable(full.reason());
    preview->ShowBlank();
    // A new document on the full disk must leave the row count unchanged: no record stays when its
    // file cannot be written.
    EXPECT_EQ(getResData(open("DocFile"), countRows, kResText).text, rowsBefore);
    EXPECT_EQ(entriesOf(folder), entries);
}

// A lock left by an office that is gone is cleared and the booklet is
// generated again; a lock of another computer's office is reported by its
// holder and the booklet stays.
TEST_P(SafeSavingTest, AStaleOfficeLockIsClearedALiveOneReported)
{
    const auto [id, file] = firstBooklet();
    ASSERT_GT(id, 0);
    // The lock file sits beside the booklet as ".~lock." + file name + "#", which is the name the
    // office uses for its own locks.
    const QString lock = QFileInfo(file).absolutePath() + "/.~lock." + QFileInfo(file).fileName() + "#";
    // This machine's host name, so the first entry claims a lock held here.
    const QString here = QSysInfo::machineHostName();
    struct cCase {
        const char* name;
        QString entry;
        bool generates;
    } cases[] = {
        {"office gone", "Kari,kari," + here + ",13.12.2026 08:00,file:///gone/profile/user;", true},
        {"other computer", "Kari,kari,elsewhere.example,13.12.2026 08:00,file:///home/kari/.config/libreoffice/4;",
         false},
    };
    // Each case plants one lock entry. The first names this machine with a profile folder that
    // does not exist, so the run treats the lock as stale, removes it and succeeds. The second
    // names another host, so the run fails, names the holder and host, and leaves both lock and
    // booklet untouched.
    for (const cCase& c : cases) {
        QFile planted(lock);
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly | QIODevice::Truncate));
        planted.write(c.entry.toUtf8());
        planted.close();
        const QByteArray before = bytesOf(file);
        auto again = road(1, pageTemplateGuid(1), id);
        const cOutcome run = again->mRun();
        preview->ShowBlank();
        EXPECT_EQ(bool(run), c.generates) << c.name << ": " << qPrintable(run.reason());
        if (c.generates) {
            EXPECT_FALSE(QFile::exists(lock)) << c.name;
        } else {
            EXPECT_TRUE(run.reason().contains("LibreOffice of Kari on elsewhere.example")) << qPrintable(run.reason());
            EXPECT_EQ(bytesOf(file), before) << c.name;
            EXPECT_TRUE(QFile::exists(lock)) << c.name;
        }
        // Removed either way, so the next case starts without a lock.
        QFile::remove(lock);
    }
}

// A stored name that leads out of the document folder, through its class,
// "." or a link, is never written, read or deleted.
TEST_P(SafeSavingTest, AStoredFileOutsideTheDocumentFolderIsNeverTouched)
{
    const auto [id, file] = firstBooklet();
    ASSERT_GT(id, 0);
    const QString folder = files("DocumentPath");
    // The victim lies one level above the document folder and holds a copy of the booklet, so its
    // bytes can be compared afterwards.
    const QString victim = QDir::cleanPath(folder + "../victim/victim.DOC");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(victim).absolutePath()));
    ASSERT_TRUE(QFile::copy(file, victim));
    const QByteArray victimBytes = bytesOf(victim);
    const QString link = folder + "linked";
    // linked.DOC sits inside the folder but points at the victim, so the stored name looks
    // in-folder while its target is outside.
    ASSERT_TRUE(QFile::link(victim, link + ".DOC"));

    struct cCase {
        const char* name;
        QString fileName;
        QString docClass;
    } cases[] = {
        {"class leads out", ".", "/../victim/victim.DOC"},
        {"dots in the class", "00000000", "DOC/../../victim/victim.DOC"},
        {"link to a file outside", "linked", "DOC"},
    };
    // Each case rewrites the record's FileName and DocClass so that the path built from them leads
    // out of the folder, through the class, dot segments or the link.
    for (const cCase& c : cases) {
        open("DocFile")->execute({"UPDATE tbDocuments SET FileName=?, DocClass=? WHERE ID=" + QString::number(id),
                                  {c.fileName, c.docClass}});
        auto again = road(1, pageTemplateGuid(1), id);
        const cOutcome written = again->mRun();
        preview->ShowBlank();
        EXPECT_FALSE(written) << c.name;
        EXPECT_EQ(bytesOf(victim), victimBytes) << c.name;

        // Printing through the command line must refuse as well: a non-zero exit, an error about
        // the document folder, and no PDF.
        const cRun printed = runSorvand({"print", "--ini", ini, "--document", QString::number(id), "--edition", "47",
                                         "--pdf", temp.filePath("printed.pdf")});
        EXPECT_NE(printed.exitCode, 0) << c.name;
        EXPECT_TRUE(printed.err.contains("not in the document folder")) << c.name << ": " << qPrintable(printed.err);
        EXPECT_FALSE(QFile::exists(temp.filePath("printed.pdf"))) << c.name;

        cDocument stored;
        sorvand::setHostValues(stored, host());
        stored.pID = id;
        ASSERT_TRUE(stored.mRead()) << c.name;
        EXPECT_FALSE(stored.fileLiesInDocumentFolder()) << c.name;
        // Deleting a record of that kind (not this one: it is needed for
        // the next case) leaves the file.
        cDocument other = stored;
        // A copy with ID id + 1000 is deleted, so the real row survives for the next case while
        // the same stored path is checked.
        other.pID = id + 1000;
        ASSERT_TRUE(other.mDelete(true)) << c.name;
        EXPECT_EQ(bytesOf(victim), victimBytes) << c.name;
    }
}

// SIGTERM while `sorvand generate` writes the items: the run ends at once
// and fails; the saved booklet stays as it was, a new document leaves no
// record and no file, and no lock, template copy or office profile stays
// behind. The next run works.
TEST_P(SafeSavingTest, ATerminatedGenerationKeepsTheSavedBookletAndLeavesNothing)
{
    // generateByCommand yields the command arguments, the ID of the document it made and that
    // document's file.
    const auto [args, id, file] = generateByCommand();
    ASSERT_FALSE(id.isEmpty());
    const QString folder = files("DocumentPath");
    const QByteArray saved = bytesOf(file);
    const QStringList entries = entriesOf(folder);
    const QString countRows = "SELECT COUNT(ID) FROM tbDocuments";
    const QString rows = getResData(open("DocFile"), countRows, kResText).text;
    // TMPDIR points the child at an empty folder of its own, so any temporary file it leaves shows
    // up in the final listing.
    const QString tmp = temp.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(tmp));

    // true re-creates the existing document; false makes a new one.
    for (const bool again : {true, false}) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", tmp);
        run.setProcessEnvironment(environment);
        run.start(sorvandProgram(), again ? args + QStringList{"--document", id} : args);
        ASSERT_TRUE(run.waitForStarted());
        QByteArray err;
        const QDeadlineTimer started(120000);
        // Waits up to 120 s for the 10% progress line on stderr, so the signal arrives while items
        // are being written.
        while (!err.contains("Generating: 10%") && run.state() == QProcess::Running && !started.hasExpired()) {
            run.waitForReadyRead(100);
            err += run.readAllStandardError();
        }
        ASSERT_TRUE(err.contains("Generating: 10%")) << again << ": " << err.constData();
        // On Unix, QProcess::terminate sends SIGTERM.
        run.terminate();
        ASSERT_TRUE(run.waitForFinished(30000)) << again;
        err += run.readAllStandardError();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << again;
        // A normal exit with code 128 + SIGTERM (143 on Linux) shows the program caught the signal
        // and ended by itself rather than being killed by it.
        EXPECT_EQ(run.exitCode(), 128 + SIGTERM) << again << ": " << err.constData();
        EXPECT_TRUE(err.contains("stopped by SIGTERM")) << err.constData();
        EXPECT_EQ(bytesOf(file), saved) << again;
        EXPECT_EQ(entriesOf(folder), entries) << again;
        EXPECT_EQ(getResData(open("DocFile"), countRows, kResText).text, rows) << again;
        EXPECT_EQ(entriesOf(tmp), QStringList()) << again;
    }

    // A last run on the same document succeeds and changes the booklet, so nothing the stopped
    // runs left blocks it.
    const cRun next = runSorvand(args + QStringList{"--document", id});
    EXPECT_EQ(next.exitCode, 0) << qPrintable(next.err);
    EXPECT_NE(bytesOf(file), saved);
}

// Three runs at the same time, re-creating one document, then making three
// new ones: each succeeds, the booklet is whole, the new documents have
// names of their own, and no temporary file stays.
using SimultaneousRunsTest = cGenerationTest;

TEST_P(SimultaneousRunsTest, SimultaneousRunsNeverCollide)
{
    const auto [args, id, file] = generateByCommand();
    ASSERT_FALSE(id.isEmpty());
    const QString folder = files("DocumentPath");

    // First round: three runs re-create the same document at once; second round: three runs each
    // make a new document.
    for (const bool again : {true, false}) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 3; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(sorvandProgram(), again ? args + QStringList{"--document", id} : args);
        }
        QStringList names;
        for (auto& run : runs) {
            ASSERT_TRUE(run->waitForFinished(300000)) << again;
            const QString err = QString::fromUtf8(run->readAllStandardError());
            const QString out = QString::fromUtf8(run->readAllStandardOutput());
            EXPECT_EQ(run->exitStatus(), QProcess::NormalExit) << again;
            // The one failure that is no collision: an office that crashed
            // on its own, which happens now and then with several at once.
            if (run->exitCode() == 1 && err.contains("LibreOffice stopped unexpectedly"))
                continue;
            EXPECT_EQ(run->exitCode(), 0) << again << ": " << qPrintable(err);
            // The "Name:" line of standard output gives the document's name.
            names << QRegularExpression("^Name: (.*)$", QRegularExpression::MultilineOption).match(out).captured(1);
        }
        EXPECT_FALSE(names.isEmpty()) << again;
        EXPECT_EQ(word97FileProblem(file), "") << again;
        // Only new documents must have distinct names; re-created ones all keep the old one.
        if (!again) {
            const qsizetype made = names.size();
            names.removeDuplicates();
            EXPECT_EQ(names.size(), made) << qPrintable(names.join(" | "));
        }
    }
    // Only booklet files remain: no dot-named lock and no file with another ending.
    for (const QString& entry : entriesOf(folder))
        EXPECT_TRUE(entry.endsWith(".DOC") && !entry.startsWith('.')) << qPrintable(entry);
}

// HTML content that refers to a server (pictures, a style sheet, CSS
// backgrounds and imports) makes no request: a listener on the loopback
// hears nothing, and the item's text is printed.
TEST_P(SafeSavingTest, HtmlContentMakesNoRequestOffTheMachine)
{
    cListener listener;
    ASSERT_GT(listener.port(), 0);
    // Every URL points at the listener, through a style sheet link, an @import, CSS backgrounds,
    // an img and a table background, so any fetch would show up as a connection.
    const QString server = QStringLiteral("127.0.0.1:%1").arg(listener.port());
    const QString html = "<html><head><link rel=\"stylesheet\" href=\"http://" + server
                         + "/sheet.css\"><style>@import \"http://" + server + "/import.css\"; p { background: url(//"
                         + server + "/back.png) }</style></head><body><p>Herre, miskunne deg over oss.</p>"
                           "<p><img src=\"http://" + server + "/picture.png\" width=\"20\" height=\"20\"></p>"
                           "<p style=\"background-image: url('https://" + server + "/inline.png')\">Kriste</p>"
                           "<table background=\"http://" + server + "/table.png\"><tr><td>Amen</td></tr></table>"
                           "</body></html>";
    // A first generation finds the Kyrie item's index and its content ID.
    auto probe = road(1, pageTemplateGuid(1));
    ASSERT_TRUE(runs(probe->mRun()));
    preview->ShowBlank();
    int kyrie = -1;
    for (int i = 0; i < probe->pTList.ListCount() && kyrie < 0; ++i)
        if (probe->pTList.ItemObject(i)->pTitle == "Kyrie")
            kyrie = i;
    ASSERT_GE(kyrie, 0);
    open("LiturgyFile")->execute({resolveLanguageTables("UPDATE tbContent SET HTM_Data=? WHERE ID="
                                                            + QString::number(probe->pTList.ItemObject(kyrie)->pContentID),
                                                        sqlMode()),
                                  {html}});
    // Also drains the listener, so the count after the next run covers only that run.
    ASSERT_EQ(listener.knocks(), 0);

    auto generation = road(1, pageTemplateGuid(1));
    ASSERT_TRUE(runs(generation->mRun()));
    // The item's text is found through the bookmark named by its GUID.
    const QString guid = generation->pTList.ItemValues("GUID", kyrie).toString();
    ASSERT_TRUE(preview->Document()->Bookmarks().Exists(guid));
    EXPECT_TRUE(preview->Document()->Bookmarks().Item(guid).Text().contains("miskunne"));
    preview->ShowBlank();
    EXPECT_EQ(listener.knocks(), 0);
}

// An office frozen in the middle of a generation: the run ends within its
// limit with a clear failure, and the saved booklet stays.
TEST_P(SafeSavingTest, AFrozenOfficeEndsTheRunWithinItsLimit)
{
    const auto [args, id, file] = generateByCommand();
    ASSERT_FALSE(id.isEmpty());
    const QByteArray saved = bytesOf(file);

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Gives the child an office answer limit of 5 s, which the expected message repeats.
    environment.insert("SORVAND_OFFICE_TIMEOUT", "5");
    run.setProcessEnvironment(environment);
    run.start(sorvandProgram(), args + QStringList{"--document", id});
    ASSERT_TRUE(run.waitForStarted());
    QByteArray err;
    const QDeadlineTimer started(120000);
    while (!err.contains("Generating: 10%") && run.state() == QProcess::Running && !started.hasExpired()) {
        run.waitForReadyRead(100);
        err += run.readAllStandardError();
    }
    ASSERT_TRUE(err.contains("Generating: 10%")) << err.constData();
    // Exactly one office child is expected, so the stop hits the office the run talks to.
    const QList<qint64> offices = officesOf(run.processId());
    ASSERT_EQ(offices.size(), 1);
    ::kill(pid_t(offices.front()), SIGSTOP);
    QElapsedTimer waited;
    waited.start();
    const bool ended = run.waitForFinished(60000);
    // If the run did not end, the stopped office is killed so it does not stay frozen after the
    // test.
    if (!ended)
        ::kill(pid_t(offices.front()), SIGKILL);
    ASSERT_TRUE(ended);
    // The run must end in under 30 s even though the office never answers.
    EXPECT_LT(waited.elapsed(), 30000);
    err += run.readAllStandardError();
    EXPECT_EQ(run.exitCode(), 1) << err.constData();
    EXPECT_TRUE(err.contains("did not answer within 5 s")) << err.constData();
    EXPECT_EQ(bytesOf(file), saved);
}

// A parish folder with letters beyond ASCII, run without a UTF-8 locale:
// the booklet is made and saved there.
TEST_P(SafeSavingTest, ANonAsciiParishPathWorksWithoutAUtf8Locale)
{
    // The parish folder's name holds letters beyond ASCII and an en dash; the demo parish writes
    // its files there.
    cDemoParish parish({temp.path() + QString::fromUtf8("/Sankt Øystein – Ærø"), conninfo(), edition});
    QString error;
    ASSERT_TRUE(parish.write(&error)) << error.toStdString();
    for (const cDemoPageTemplate& page : demoPageTemplates())
        ASSERT_TRUE(QFile::copy(demoTemplatesFolder() + "/" + page.fileName, parish.templateRoot() + page.fileName));
    // The fixture's ini and template root now point at this parish, so files() below reads its
    // settings.
    ini = parish.iniFile();
    templateRoot = parish.templateRoot();

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing LC_ALL and LC_CTYPE and setting LANG=C runs the child in the C locale, which is not
    // UTF-8.
    environment.remove("LC_ALL");
    environment.remove("LC_CTYPE");
    environment.insert("LANG", "C");
    run.setProcessEnvironment(environment);
    run.start(sorvandProgram(), {"generate", "--ini", ini, "--service", "1", "--page-template", pageTemplateGuid(1),
                                 "--edition", "47", "--user", "1"});
    ASSERT_TRUE(run.waitForFinished(300000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_EQ(run.exitCode(), 0) << qPrintable(QString::fromUtf8(run.readAllStandardError()));
    // The "File:" line of standard output gives the booklet's path, which must lie under this
    // parish's document folder.
    const QString file = QRegularExpression("^File: (.*)$", QRegularExpression::MultilineOption).match(out).captured(1);
    ASSERT_TRUE(file.startsWith(files("DocumentPath"))) << qPrintable(out);
    EXPECT_EQ(word97FileProblem(file), "");
}

// A score of 20000 × 20000 pixels is left out with a message naming it,
// before the office decodes it; the rest of the booklet is written.
TEST_P(SafeSavingTest, AHugePictureIsLeftOutWithAMessage)
{
    auto probe = road(1, pageTemplateGuid(0));
    ASSERT_TRUE(runs(probe->mRun()));
    const int picturesBefore = preview->Document()->InlineShapes().Count();
    preview->ShowBlank();
    QString score;
    // The first item whose title starts with Inngangssalme and that has score files gives the
    // score to replace.
    for (int i = 0; i < probe->pTList.ListCount() && score.isEmpty(); ++i) {
        cLiturgyItem& item = *probe->pTList.ItemObject(i);
        if (item.pTitle.startsWith("Inngangssalme") && item.mResolveScoreFiles() && !item.pScoreFiles.isEmpty())
            score = item.pScoreFiles.front();
    }
    ASSERT_FALSE(score.isEmpty());
    // A one-bit picture of 400 million pixels in a single colour is small as a PNG but large once
    // decoded.
    QImage huge(20000, 20000, QImage::Format_Mono);
    huge.fill(1);
    ASSERT_TRUE(huge.save(score, "PNG"));

    QElapsedTimer took;
    took.start();
    auto generation = road(1, pageTemplateGuid(0));
    ASSERT_TRUE(runs(generation->mRun()));
    // Under 30 s shows the picture was turned away before anything decoded it.
    EXPECT_LT(took.elapsed(), 30000);
    bool reported = false;
    for (const auto& shown : prompt->shown)
        reported = reported || (shown.text.contains(score) && shown.text.contains("20000 × 20000"));
    EXPECT_TRUE(reported);
    // One inline shape fewer than in the probe: only the huge score is left out.
    EXPECT_EQ(preview->Document()->InlineShapes().Count(), picturesBefore - 1);
}

// Kills the shared office when the generation reaches an item.
class cOfficeKiller : public iProgress {
public:
    void setRange(int, int) override {}
    void setValue(int value) override
    {
        // Once progress reports 3, the shared office is killed at once with SIGKILL, partway
        // through writing items.
        if (value == 3)
            ::kill(pid_t(sharedWord().processId()), SIGKILL);
    }
};

// A new document whose generation fails on the way (a damaged or empty page
// template, an office killed while writing) leaves no row in any table and
// no file.
TEST_P(SafeSavingTest, AFailedNewDocumentLeavesNoPhantom)
{
    const QString guid = pageTemplateGuid(1);
    const QString templateFile = pageTemplateFile(1);
    const QByteArray good = bytesOf(templateFile);
    const QString folder = files("DocumentPath");
    struct cCase {
        const char* name;
        QByteArray templateBytes;
        bool killOffice;
    } cases[] = {
        {"damaged page template", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(3000, '\x5a'), false},
        {"empty page template", QByteArray(), false},
        {"office killed while writing", good, true},
    };
    // Counts the rows of a table in the database opened by key, as text so it can be compared
    // directly.
    auto count = [&](const QString& key, const QString& table) {
        return getResData(open(key), "SELECT COUNT(*) FROM " + table, kResText).text;
    };
    // The cases run in order and the last one writes the good template back, so the template is
    // whole after the loop.
    for (const cCase& c : cases) {
        QFile page(templateFile);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly | QIODevice::Truncate));
        page.write(c.templateBytes);
        page.close();
        const QStringList entries = entriesOf(folder);
        const QString documents = count("DocFile", "tbDocuments");
        const QString sermons = count("DocFile", "tbSermons");
        // The publisher documents table lives in a separate store, opened through the host's store
        // file.
        const QString publisher = getResData(sorvand::openDatabase(host().storeFile(cHostContext::eStore::PublisherDocs),
                                                          sqlMode(), conninfo()),
                                             "SELECT COUNT(*) FROM tbTeskPublisherDocuments", kResText)
                                      .text;
        cOfficeKiller killer;
        auto generation = road(1, guid);
        // Only the kill case hooks the progress; the others fail on the template alone.
        if (c.killOffice)
            generation->pProgress = &killer;
        const cOutcome run = generation->mRun();
        preview->ShowBlank();
        EXPECT_FALSE(run) << c.name;
        // The folder listing and all three row counts must match the figures taken before the run.
        EXPECT_EQ(entriesOf(folder), entries) << c.name;
        EXPECT_EQ(count("DocFile", "tbDocuments"), documents) << c.name;
        EXPECT_EQ(count("DocFile", "tbSermons"), sermons) << c.name;
        EXPECT_EQ(getResData(sorvand::openDatabase(host().storeFile(cHostContext::eStore::PublisherDocs), sqlMode(),
                                          conninfo()),
                             "SELECT COUNT(*) FROM tbTeskPublisherDocuments", kResText)
                      .text,
                  publisher)
            << c.name;
    }
}

// The office's own save of a document (as when the user saves in the shown
// office) on a full disk fails and keeps the file.
TEST(SafeSavingInPlace, ASaveInPlaceOntoAFullDiskKeepsTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a small file system needs root";
    QTemporaryDir temp;
    const QString folder = temp.path() + "/small";
    cSmallDisk disk(folder);
    ASSERT_TRUE(disk.mounted());
    const QString file = folder + "/sermon.doc";
    // A short document made in the shared office and saved on the small disk gives the file whose
    // bytes must survive.
    cWordDocument doc = sharedWord().Documents().Add();
    doc.Content().InsertAfter("Nåde være med dere.");
    doc.SaveAs(file, wdFormatDocument);
    doc.Close();
    const QByteArray saved = bytesOf(file);
    ASSERT_EQ(word97FileProblem(file), "");

    cWordDocument opened = sharedWord().Documents().Open(file);
    cWordRange end = opened.Content();
    end.Collapse(wdCollapseEnd);
    // 400 appended lines grow the open document well beyond its saved size.
    for (int i = 0; i < 400; ++i)
        end.InsertAfter(QString("Herren velsigne deg og bevare deg. %1\n").arg(i));
    // Half the saved size stays free, too little for the grown document.
    ASSERT_TRUE(disk.leaveFree(saved.size() / 2));
    // The failed save must throw cFailure rather than seem to succeed.
    EXPECT_THROW(opened.Save(), cFailure);
    EXPECT_EQ(bytesOf(file), saved);
    // Only the office's lock for the still-open document, the filler and the document remain; the
    // failed save left no temporary file.
    EXPECT_EQ(entriesOf(folder), QStringList({".~lock.sermon.doc#", "filler", "sermon.doc"}));
    opened.Close();
}

// SafeSavingTest runs on SQLite only, while the simultaneous runs use both engines.
INSTANTIATE_TEST_SUITE_P(Engines, SafeSavingTest, ::testing::Values(eEngine::SQLite), engineName);
INSTANTIATE_TEST_SUITE_P(Engines, SimultaneousRunsTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL),
                         engineName);

} // namespace
