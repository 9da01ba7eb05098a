
/*
 * Runs a LibreOffice process for each session and drives it over a UNO bridge on a named pipe.
 * begin prepares the program path, a temporary profile (copied from a seed profile when one
 * exists), a unique pipe name and the local UNO context, then launches the office. finish polls
 * the pipe until the bridge and desktop are up, and relaunches after the office exits at first
 * start or a seeded profile fails. adopt attaches a close listener and a save interceptor to each
 * document, and both pass office-thread events to the main thread's handlers. cCallWatch gives the
 * outermost operation a deadline on one watchdog thread that kills a hung office, and the global
 * office set lets stopAllOffices kill every office, while quit closes documents, ends the office
 * and clears the session.
 */
#include "document/word/wordImpl.h"

#include "officeScript.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/script/provider/ScriptFrameworkErrorException.hpp>
#include <com/sun/star/script/provider/XScript.hpp>
#include <com/sun/star/script/provider/XScriptProvider.hpp>
#include <com/sun/star/script/provider/theMasterScriptProviderFactory.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDispatch.hpp>
#include <com/sun/star/frame/XDispatchProviderInterception.hpp>
#include <com/sun/star/frame/XDispatchProviderInterceptor.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseListener.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/implbase1.hxx>
#include <cppuhelper/implbase2.hxx>
#include <rtl/bootstrap.hxx>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <set>

#include <signal.h>
#include <sys/prctl.h>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using rtl::OUString;

namespace wordImpl {

namespace {

// Install folder: localContext reads fundamentalrc here, and begin uses soffice.bin from here when
// no program is given.
const QString kProgramDir = "/usr/lib/libreoffice/program";
constexpr int kExitProfileBuilt = 81; // first start on a fresh profile
// How long quit waits for an office to exit after terminate before killing it; then it waits up to
// 5000 ms more.
constexpr int kQuitTimeoutMs = 15000;

// A user profile that LibreOffice built once in this process. Its first
// start on an empty profile builds one and exits, which costs a second
// start; later instances begin with a copy of the built one instead.
struct cSeedProfile {
    // Serializes keepSeed and plantSeed, which sessions on different threads may call at the same
    // time.
    std::mutex guard;
    // Null until a built profile has been copied, so its presence means a seed exists;
    // QTemporaryDir deletes the copy when the static is destroyed at exit.
    std::unique_ptr<QTemporaryDir> folder;
    // The executable that built the seed; plantSeed refuses the seed to a session running any
    // other program, which then builds its own profile.
    QString program;
};

// A function-local static, so it is made on first use and its construction is thread-safe.
cSeedProfile& seedProfile()
{
    static cSeedProfile seed;
    return seed;
}

// Recursive copy that includes hidden entries and stops at the first failure with false, leaving
// what was copied so far; QFile::copy does not overwrite, so an existing name in the target also
// fails.
bool copyTree(const QString& from, const QString& to)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = to + "/" + entry.fileName();
        const bool copied = entry.isDir() ? copyTree(entry.filePath(), target)
                                          : QFile::copy(entry.filePath(), target);
        if (!copied)
            return false;
    }
    return true;
}

// Keeps the profile just built by the program as the seed of later instances.
void keepSeed(const QString& program, const QString& profile)
{
    cSeedProfile& seed = seedProfile();
    const std::lock_guard<std::mutex> lock(seed.guard);
    // Only the first profile built in the process is kept; later calls change nothing.
    if (seed.folder)
        return;
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/sorvand-office-seed-XXXXXX");
    // Stored under "/user" so that plantSeed reads the same subpath; when the copy fails, the
    // unique_ptr drops the folder and its partial content.
    if (folder->isValid() && copyTree(profile, folder->path() + "/user")) {
        seed.folder = std::move(folder);
        seed.program = program;
    }
}

// Starts the profile from the seed of the same program; false when there is none.
bool plantSeed(const QString& program, const QString& profile)
{
    cSeedProfile& seed = seedProfile();
    const std::lock_guard<std::mutex> lock(seed.guard);
    // No seed yet, or one from another program: the office will build the profile from an empty
    // folder.
    if (!seed.folder || seed.program != program)
        return false;
    if (copyTree(seed.folder->path() + "/user", profile))
        return true;
    // A half-copied profile is removed, so the office starts on an empty folder rather than a
    // partial one.
    QDir(profile).removeRecursively();
    return false;
}

// The client side of UNO, made once per process and kept to its end (its
// teardown at exit is not safe).
Reference<uno::XComponentContext> localContext()
{
    static std::mutex guard;
    // Held through a pointer that is never deleted, so no destructor runs for it at static
    // destruction.
    static Reference<uno::XComponentContext>* context = nullptr;
    // Makes concurrent first calls bootstrap only once.
    std::lock_guard lock(guard);
    if (!context) {
        const QString rc = kProgramDir + "/fundamentalrc";
        if (!QFileInfo::exists(rc))
            raiseWord("LibreOffice is not installed: " + rc + " is missing.");
        // Points the UNO runtime at the installation's bootstrap file before the context is made;
        // the "vnd.sun.star.pathname:" prefix marks a plain path.
        rtl::Bootstrap::set(OUString("URE_BOOTSTRAP"), toOU("vnd.sun.star.pathname:" + rc));
        try {
            context = new Reference<uno::XComponentContext>(cppu::defaultBootstrap_InitialComponentContext());
        } catch (const uno::Exception& e) {
            raiseWord("The LibreOffice runtime could not be started: " + unoMessage(e));
        }
    }
    return *context;
}

// Learns of the bridge's end, as when the office dies, and tells the session through noteDeath;
// the weak pointer keeps the bridge, which holds this listener, from keeping the session alive.
class cBridgeListener : public cppu::WeakImplHelper1<lang::XEventListener> {
public:
    explicit cBridgeListener(std::weak_ptr<cSession> session) : mSession(std::move(session)) {}
    void SAL_CALL disposing(const lang::EventObject&) override
    {
        if (auto s = mSession.lock())
            s->noteDeath();
    }

private:
    std::weak_ptr<cSession> mSession;
};

// Asks the before-close handler. A close the office starts on its own (the
// user closing a window) is held back and carried out on the main thread
// once the handler has agreed: answering from the office's thread would
// deadlock any call the handler makes.
class cCloseListener : public cppu::WeakImplHelper1<util::XCloseListener> {
public:
    explicit cCloseListener(std::weak_ptr<cSession> session) : mSession(std::move(session)) {}

    // Lets the close pass without asking when the session is gone, quit is running, no handler is
    // set, the document is unknown or is already marked closing. On the main thread the handler
    // decides and a cancel becomes a veto; from any other thread the close is always vetoed and
    // the posted lambda issues it again on the main thread.
    void SAL_CALL queryClosing(const lang::EventObject& event, sal_Bool) override
    {
        auto s = mSession.lock();
        if (!s || s->quitting || !s->beforeClose)
            return;
        auto doc = s->find(event.Source);
        if (!doc || doc->closing)
            return;
        if (onMainThread()) {
            bool cancel = false;
            cWordDocument handle(doc);
            // The handler is copied so that it may replace beforeClose while it runs.
            const auto handler = s->beforeClose;
            handler(handle, cancel);
            if (cancel)
                throw util::CloseVetoException(OUString("cancelled"), uno::Reference<uno::XInterface>());
            return;
        }
        // Weak, so a document forgotten before the posted call runs is skipped.
        std::weak_ptr<cDocState> weakDoc = doc;
        postToMainThread([weakDoc] {
            auto d = weakDoc.lock();
            if (!d)
                return;
            cWordDocument handle(d);
            try {
                handle.Close();
            } catch (const cFailure&) {
                // the office went away meanwhile; the quit event tells the owner
            }
        });
        throw util::CloseVetoException(OUString("held for the before-close event"), uno::Reference<uno::XInterface>());
    }

    // The document is dropped from the session on the main thread; on that thread postToMainThread
    // runs it at once, which is why quit walks a copy of the list.
    void SAL_CALL notifyClosing(const lang::EventObject& event) override
    {
        auto s = mSession.lock();
        if (!s)
            return;
        Reference<uno::XInterface> source = event.Source;
        std::weak_ptr<cSession> weak = s;
        postToMainThread([weak, source] {
            if (auto session = weak.lock()) {
                if (auto doc = session->find(source))
                    session->forget(doc.get());
            }
        });
    }

    // Nothing is held that would need releasing.
    void SAL_CALL disposing(const lang::EventObject&) override {}

private:
    std::weak_ptr<cSession> mSession;
};

// Puts the before-save handler in front of the office's own Save and
// Save As commands.
class cSaveInterceptor : public cppu::WeakImplHelper2<frame::XDispatchProviderInterceptor, frame::XDispatch> {
public:
    cSaveInterceptor(std::weak_ptr<cSession> session, std::weak_ptr<cDocState> doc)
        : mSession(std::move(session)), mDoc(std::move(doc)) {}

    // Takes over the plain and ".uno:" Save command and Save As; any other URL goes to the next
    // provider in the chain, or gets no dispatch when there is none.
    Reference<frame::XDispatch> SAL_CALL queryDispatch(const util::URL& url, const OUString& target,
                                                       sal_Int32 flags) override
    {
        if (url.Complete == "Save" || url.Complete == ".uno:Save" || url.Complete == ".uno:SaveAs")
            return this;
        return mSlave.is() ? mSlave->queryDispatch(url, target, flags) : Reference<frame::XDispatch>();
    }

    uno::Sequence<Reference<frame::XDispatch>> SAL_CALL
    queryDispatches(const uno::Sequence<frame::DispatchDescriptor>& requests) override
    {
        // Each request is resolved through queryDispatch, so batch lookups get the same takeover.
        uno::Sequence<Reference<frame::XDispatch>> result(requests.getLength());
        for (sal_Int32 i = 0; i < requests.getLength(); ++i)
            result[i] = queryDispatch(requests[i].FeatureURL, requests[i].FrameName, requests[i].SearchFlags);
        return result;
    }

    // The frame sets and reads the slave and master when it chains this interceptor in.
    Reference<frame::XDispatchProvider> SAL_CALL getSlaveDispatchProvider() override { return mSlave; }
    void SAL_CALL setSlaveDispatchProvider(const Reference<frame::XDispatchProvider>& slave) override { mSlave = slave; }
    Reference<frame::XDispatchProvider> SAL_CALL getMasterDispatchProvider() override { return mMaster; }
    void SAL_CALL setMasterDispatchProvider(const Reference<frame::XDispatchProvider>& master) override { mMaster = master; }

    // Queries the slave directly rather than the frame, so the forwarded command reaches the
    // office's own handler instead of coming back here; the lambda holds copies of the slave, URL
    // and arguments, since it may run after this call returns.
    void SAL_CALL dispatch(const util::URL& url, const uno::Sequence<beans::PropertyValue>& args) override
    {
        Reference<frame::XDispatchProvider> slave = mSlave;
        auto forward = [slave, url, args] {
            if (!slave.is())
                return;
            Reference<frame::XDispatch> target = slave->queryDispatch(url, OUString(), 0);
            if (target.is())
                target->dispatch(url, args);
        };
        // "Save" and ".uno:Save" both count as a plain save.
        const bool saveAs = url.Complete == ".uno:SaveAs";
        auto decideAndForward = [session = mSession, doc = mDoc, saveAs, forward] {
            auto s = session.lock();
            auto d = doc.lock();
            if (!s || !d)
                return;
            // Without a handler the command is forwarded unchanged.
            if (s->beforeSave) {
                bool saveAsUi = saveAs;
                bool cancel = false;
                cWordDocument handle(d);
                const auto handler = s->beforeSave;
                handler(handle, saveAsUi, cancel);
                if (cancel)
                    return;
            }
            try {
                forward();
            } catch (const uno::Exception&) {
                // a save the office refuses is the office's to report
            }
        };
        // Off the main thread this call returns before the handler runs or the save happens.
        if (onMainThread())
            decideAndForward();
        else
            postToMainThread(decideAndForward);
    }

    void SAL_CALL addStatusListener(const Reference<frame::XStatusListener>& listener, const util::URL& url) override
    {
        // Status listeners go to the office's own dispatch for the URL, so the enabled state of
        // Save still comes from the office.
        if (Reference<frame::XDispatch> d = slaveDispatch(url); d.is())
            d->addStatusListener(listener, url);
    }

    void SAL_CALL removeStatusListener(const Reference<frame::XStatusListener>& listener, const util::URL& url) override
    {
        if (Reference<frame::XDispatch> d = slaveDispatch(url); d.is())
            d->removeStatusListener(listener, url);
    }

private:
    Reference<frame::XDispatch> slaveDispatch(const util::URL& url)
    {
        return mSlave.is() ? mSlave->queryDispatch(url, OUString(), 0) : Reference<frame::XDispatch>();
    }

    // Weak, so the interceptor, which the frame holds, keeps neither the session nor the document
    // alive.
    std::weak_ptr<cSession> mSession;
    std::weak_ptr<cDocState> mDoc;
    // The next provider in the frame's chain; every command not taken over, and every forwarded
    // save, goes to it.
    Reference<frame::XDispatchProvider> mSlave;
    Reference<frame::XDispatchProvider> mMaster;
};

} // namespace

// True when either variable is set and non-empty.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

beans::PropertyValue property(const char* name, const uno::Any& value)
{
    beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

// Both string types hold UTF-16 code units, so the buffer is reinterpreted and copied with its
// length, without a terminator.
OUString toOU(const QString& text)
{
    return OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), sal_Int32(text.size()));
}

QString fromOU(const OUString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

OUString fileUrl(const QString& path)
{
    return toOU(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
}

// An empty or blank exception message is replaced, so reported errors never end in nothing.
QString unoMessage(const uno::Exception& e)
{
    const QString message = fromOU(e.Message).trimmed();
    return message.isEmpty() ? QString("an error without a description") : message;
}

void raiseWord(const QString& message)
{
    raiseFailure(errNo::WordProcessor, message);
}

// With no QCoreApplication every thread counts as the main one, so posted work then runs inline.
bool onMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Off the main thread the function is queued to the application object's thread and runs only when
// its event loop processes events.
void postToMainThread(std::function<void()> fn)
{
    if (onMainThread()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

namespace {

// Every office this process runs, so that an orderly stop can end them from
// any thread; after a stop no new one starts.
std::mutex gOfficesMutex;
// PIDs of running offices: launch adds, forgetProcess removes and stopAllOffices kills them.
std::set<qint64> gOffices;
// Set once by stopAllOffices; launch checks it under the same mutex, so no office can start after
// the stop and escape its kill.
bool gOfficesStopped = false;

} // namespace

// The one watchdog thread of the process: it sleeps until the earliest
// deadline of the operations in progress and kills an office whose
// operation has passed its deadline.
struct cCallWatch::cTicket {
    // The office to kill when the deadline passes.
    qint64 pid = 0;
    std::chrono::steady_clock::time_point deadline;
    // Set to true by the watchdog when it kills the office, which raiseDead reads to report a
    // timeout.
    std::atomic<bool>* hung = nullptr; // the session's, which outlives the ticket
    // Set by the watchdog so a ticket kills only once; the ticket stays in the set until its
    // cCallWatch removes it.
    bool fired = false;
};

namespace {

class cWatchdog {
public:
    // The thread is started lazily by the first add.
    static cWatchdog& instance()
    {
        static cWatchdog watchdog;
        return watchdog;
    }
    // The notify follows the unlock and makes watch recompute its sleep, since the new deadline
    // may be earlier than the one it is waiting for.
    void add(const std::shared_ptr<cCallWatch::cTicket>& ticket)
    {
        {
            std::lock_guard lock(mMutex);
            mTickets.insert(ticket);
            if (!mThread.joinable())
                mThread = std::thread([this] { watch(); });
        }
        mWake.notify_all();
    }
    // No wake-up is needed: watch recomputes at its next wake and simply no longer sees the
    // ticket.
    void remove(const std::shared_ptr<cCallWatch::cTicket>& ticket)
    {
        std::lock_guard lock(mMutex);
        mTickets.erase(ticket);
    }
    // Runs at static destruction: sets mEnding under the lock, wakes the thread and joins it.
    ~cWatchdog()
    {
        {
            std::lock_guard lock(mMutex);
            mEnding = true;
        }
        mWake.notify_all();
        if (mThread.joinable())
            mThread.join();
    }

private:
    // Holds the lock except while waiting. Each pass kills the office of each expired, unfired
    // ticket and sleeps until the earliest remaining deadline, or indefinitely when there is none.
    // With deadlines at now+5 s and now+120 s it sleeps 5 s, kills the first office, then sleeps
    // until the second.
    void watch()
    {
        std::unique_lock lock(mMutex);
        while (!mEnding) {
            auto next = std::chrono::steady_clock::time_point::max();
            const auto now = std::chrono::steady_clock::now();
            for (const auto& ticket : mTickets) {
                if (ticket->fired)
                    continue;
                if (ticket->deadline <= now) {
                    ticket->fired = true;
                    *ticket->hung = true;
                    ::kill(pid_t(ticket->pid), SIGKILL);
                } else {
                    next = std::min(next, ticket->deadline);
                }
            }
            if (next == std::chrono::steady_clock::time_point::max())
                mWake.wait(lock);
            else
                mWake.wait_until(lock, next);
        }
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::set<std::shared_ptr<cCallWatch::cTicket>> mTickets;
    std::thread mThread;
    bool mEnding = false;
};

// A positive SORVAND_OFFICE_TIMEOUT overrides everything; otherwise a case-sensitive prefix match
// gives 600 s, as "save as PDF" does, and anything else, such as "count words", gets 120 s.
int limitSecondsFor(const QString& what)
{
    bool set = false;
    const int given = qEnvironmentVariableIntValue("SORVAND_OFFICE_TIMEOUT", &set);
    if (set && given > 0)
        return given;
    static const QStringList slow{"open", "save", "export", "insert", "print", "load", "make a new document"};
    for (const QString& word : slow)
        if (what.startsWith(word))
            return 600;
    return 120;
}

} // namespace

// callDepth is raised for every watch and lowered in the destructor, so they stay paired. Only a
// depth-0 watch with a running office gets a ticket: an "open" that calls a nested read moves
// depth 0 to 1 with a ticket, the read moves it 1 to 2 without one.
cCallWatch::cCallWatch(cSession& session, const QString& what) : mSession(&session)
{
    // Only the outermost operation is timed; the ones inside it share its limit.
    if (session.callDepth++ > 0 || session.pid == 0)
        return;
    // Kept on the session so raiseDead can name the operation and its limit.
    session.timedOperation = what;
    session.timedLimitSeconds = limitSecondsFor(what);
    mTicket = std::make_shared<cTicket>();
    mTicket->pid = session.pid;
    mTicket->deadline = std::chrono::steady_clock::now() + std::chrono::seconds(session.timedLimitSeconds);
    mTicket->hung = &session.hung;
    cWatchdog::instance().add(mTicket);
}

// Removing the ticket stops the timing; if it has already fired, the office is dead and hung is
// set.
cCallWatch::~cCallWatch()
{
    --mSession->callDepth;
    if (mTicket)
        cWatchdog::instance().remove(mTicket);
}

// quit calls forgetProcess itself; this second call covers a quit that returned early and is
// otherwise a no-op since pid is then 0.
cSession::~cSession()
{
    quit();
    forgetProcess();
}

// A pid of 0 means no office is registered, so repeated calls do nothing.
void cSession::forgetProcess()
{
    if (pid == 0)
        return;
    std::lock_guard lock(gOfficesMutex);
    gOffices.erase(pid);
    pid = 0;
}

void cSession::start(const cWordApplication::cOptions& options)
{
    begin(options);
    finish();
}

void cSession::begin(const cWordApplication::cOptions& options)
{
    // The bridge writes to the office's pipe; when the office has died, that
    // write must fail as a call, not end our process with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    // Without a given program the default installation's binary is used.
    program = options.program.isEmpty() ? kProgramDir + "/soffice.bin" : options.program;
    const QFileInfo programInfo(program);
    if (!programInfo.exists() || !programInfo.isExecutable())
        raiseWord("LibreOffice is not installed: " + program
                  + " was not found (Debian package libreoffice-writer).");
    // An office is shown only when asked and a display exists; otherwise it runs headless.
    interactive = options.interactive && hasDisplay();

    // Every session file lives in this folder: profile, log, office temp files and the script.
    profile = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/sorvand-office-XXXXXX");
    if (!profile->isValid())
        raiseWord("No folder for the LibreOffice profile could be made in " + QDir::tempPath() + ".");
    logFile = profile->path() + "/office.log";
    // Process ID plus a UUID keeps pipe names apart between sessions and between processes.
    pipeName = QString("sorvand-%1-%2")
                   .arg(QCoreApplication::applicationPid())
                   .arg(QUuid::createUuid().toString(QUuid::Id128));
    // Bootstraps the local side before launching, so a missing installation is reported before any
    // process starts.
    localContext();

    startTimeoutMs = options.startTimeoutMs;
    // One deadline covers launch and every relaunch in finish.
    startDeadline = QDeadlineTimer(startTimeoutMs);
    // Records whether the profile began as a copy, which decides finish's first retry.
    seeded = plantSeed(program, profile->path() + "/user");
    launch();
}

// Polls connect every 50 ms. A seeded office that exits has its profile wiped and is relaunched
// once on an empty folder; an exit with kExitProfileBuilt keeps the seed and relaunches once more;
// any other exit, or the deadline, is reported. A fresh profile thus goes: exit 81, keepSeed,
// relaunch, connect.
void cSession::finish()
{
    if (desktop.is())
        return;
    bool restarted = false;
    while (!connect()) {
        // A zero wait lets QProcess notice an exit without blocking.
        if (process->state() == QProcess::NotRunning || process->waitForFinished(0)) {
            const int code = process->exitCode();
            if (seeded) {
                // The copied profile did not serve: build a fresh one.
                seeded = false;
                QDir(profile->path() + "/user").removeRecursively();
                launch();
                continue;
            }
            if (code == kExitProfileBuilt && !restarted) {
                restarted = true;
                keepSeed(program, profile->path() + "/user");
                launch();
                continue;
            }
            raiseWord(QString("LibreOffice ended during start-up (exit code %1); see %2.").arg(code).arg(logFile));
        }
        if (startDeadline.hasExpired()) {
            process->kill();
            // Reaps the killed office, for at most 5 s, before reporting.
            process->waitForFinished(5000);
            raiseWord(QString("LibreOffice did not answer within %1 s of its start; see %2.")
                          .arg(startTimeoutMs / 1000.0)
                          .arg(logFile));
        }
        QThread::msleep(50);
    }
}

void cSession::launch()
{
    // Drops the previous office's PID from the global set before replacing it.
    forgetProcess();
    process = std::make_unique<QProcess>();
    process->setProgram(program);
    // The profile path is given as a file URL; --accept makes the office listen on the session's
    // pipe with the urp protocol, and the other options suppress start-up dialogs, the default
    // document and lock checks.
    QStringList args = {"-env:UserInstallation=" + QUrl::fromLocalFile(profile->path() + "/user").toString(),
                     "--invisible", "--norestore", "--nologo", "--nodefault", "--nolockcheck",
                     "--accept=pipe,name=" + pipeName + ";urp;"};
    if (!interactive)
        args.prepend("--headless");
    process->setArguments(args);
    // The office's own temporary files live in its profile folder, which
    // goes with the session even when the office was killed. It reads file
    // names as UTF-8 only under a UTF-8 locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString officeTemp = profile->path() + "/tmp";
    QDir().mkpath(officeTemp);
    environment.insert("TMPDIR", officeTemp);
    // Same precedence as the C library: LC_ALL, then LC_CTYPE, then LANG; LANG=en_US.ISO-8859-1
    // alone gets LC_ALL=C.UTF-8, while "de_DE.utf8" is left.
    const QString locale = environment.value("LC_ALL", environment.value("LC_CTYPE", environment.value("LANG")));
    if (!locale.contains("UTF-8", Qt::CaseInsensitive) && !locale.contains("utf8", Qt::CaseInsensitive))
        environment.insert("LC_ALL", "C.UTF-8");
    process->setProcessEnvironment(environment);
    // Both streams are appended to one log in the profile folder, so relaunches add to it.
    process->setStandardOutputFile(logFile, QIODevice::Append);
    process->setStandardErrorFile(logFile, QIODevice::Append);
    // The office must never outlive the program that drives it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // The lock spans the check, the start and the registration, so stopAllOffices sees either no
    // office or its PID.
    std::lock_guard lock(gOfficesMutex);
    if (gOfficesStopped)
        raiseWord(QStringLiteral("LibreOffice is not started: the program is stopping."));
    process->start();
    // Waits up to 10 s for the process to start.
    if (!process->waitForStarted(10000))
        raiseWord("LibreOffice could not be started (" + program + "): " + process->errorString());
    pid = process->processId();
    gOffices.insert(pid);
}

// Returns false only while nothing listens on the pipe, which finish treats as not ready yet;
// failures after the connection exists are reported. desktop is set last, so desktop.is() means
// the whole connection is up, which finish and quit rely on.
bool cSession::connect()
{
    Reference<uno::XComponentContext> local = localContext();
    Reference<connection::XConnection> connection;
    try {
        connection = connection::Connector::create(local)->connect(toOU("pipe,name=" + pipeName));
    } catch (const connection::NoConnectException&) {
        return false;
    }
    try {
        Reference<bridge::XBridge> newBridge =
            bridge::BridgeFactory::create(local)->createBridge(OUString(), OUString("urp"), connection, nullptr);
        bridge = Reference<lang::XComponent>(newBridge, UNO_QUERY_THROW);
        // The listener is added before the remote calls, so a death during the rest of the setup
        // is still noted.
        bridge->addEventListener(new cBridgeListener(weak_from_this()));
        context.set(newBridge->getInstance(OUString("StarOffice.ComponentContext")), UNO_QUERY_THROW);
        desktop = frame::Desktop::create(context);
    } catch (const uno::Exception& e) {
        raiseWord("LibreOffice accepted the connection but did not answer: " + unoMessage(e));
    }
    return true;
}

// The first call writes the embedded script into the profile's user scripts and makes one script
// provider; later calls reuse it. The function name goes into the script URI: "foo" gives
// "vnd.sun.star.script:sorvand.py$foo?language=Python&location=user". The output parameters of
// invoke are not read.
uno::Any cSession::runScript(const char* function, const uno::Sequence<uno::Any>& args)
{
    if (!scriptProvider.is()) {
        // The office keeps its user profile in "user" inside the installation
        // folder it was given.
        const QString folder = profile->path() + "/user/user/Scripts/python";
        QFile file(folder + "/sorvand.py");
        if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(kOfficeScript) < 0)
            raiseWord("The office's script could not be written to " + folder + ".");
        file.close();
        scriptProvider = script::provider::theMasterScriptProviderFactory::get(context)->createScriptProvider(
            uno::Any(OUString()));
    }
    Reference<script::provider::XScript> script;
    try {
        script = Reference<script::provider::XScriptProvider>(scriptProvider, UNO_QUERY_THROW)
                     ->getScript(toOU(QString("vnd.sun.star.script:sorvand.py$%1?language=Python&location=user")
                                          .arg(function)));
    } catch (const script::provider::ScriptFrameworkErrorException& e) {
        raiseWord("LibreOffice cannot run Python scripts (Debian package libreoffice-script-provider-python): "
                  + unoMessage(e));
    }
    uno::Sequence<sal_Int16> outIndex;
    uno::Sequence<uno::Any> out;
    return script->invoke(args, outIndex, out);
}

// False before launch, after the office died, or once quit began.
bool cSession::running()
{
    return process && !gone && !quitting;
}

// The exchange lets only the first report through, whichever thread the bridge reports from; lock
// cleanup runs on the main thread, where the document list is used.
void cSession::noteDeath()
{
    if (gone.exchange(true))
        return;
    std::weak_ptr<cSession> weak = weak_from_this();
    postToMainThread([weak] {
        if (auto s = weak.lock())
            s->releaseLocks();
    });
    raiseQuitEvent();
}

// Raised once per session, by noteDeath or quit, whichever comes first.
void cSession::raiseQuitEvent()
{
    if (quitRaised.exchange(true))
        return;
    std::weak_ptr<cSession> weak = weak_from_this();
    postToMainThread([weak] {
        // The handler runs on copies: its owner may drop the application,
        // or change the handler, from inside it.
        auto s = weak.lock();
        if (!s || !s->quitHandler)
            return;
        const auto handler = s->quitHandler;
        handler();
    });
}

// Picks the message by cause: a watchdog kill first, then a deliberate quit, else an unexpected
// end.
void cSession::raiseDead(const QString& what)
{
    if (hung)
        raiseWord(QStringLiteral("LibreOffice did not answer within %1 s while trying to %2 and was ended. Try "
                                 "again; if it happens again, check the system's load and the document's content.")
                      .arg(timedLimitSeconds)
                      .arg(timedOperation));
    if (quitting)
        raiseWord("Cannot " + what + ": the word processor has been quit.");
    // Its log goes with its profile folder, so it is not named here.
    raiseWord("Cannot " + what + ": LibreOffice stopped unexpectedly (it was ended from outside, ran out of "
              "memory or crashed); a new word-processor instance is needed: try again.");
}

// A killed office leaves the lock files of its open documents behind; they
// were ours, so a new instance may open the files again.
void cSession::releaseLocks()
{
    // The office names a document's lock file ".~lock.<name>#" beside it: /home/a/report.odt has
    // /home/a/.~lock.report.odt#.
    for (const auto& doc : documents) {
        const QFileInfo info(doc->fullName);
        QFile::remove(info.absolutePath() + "/.~lock." + info.fileName() + "#");
    }
}

// Only the first call proceeds. With a live office each document is marked closing, so
// cCloseListener lets it pass, and unmodified, so closing asks nothing; the list is copied because
// closing can remove entries through notifyClosing. Then the desktop is terminated, the bridge
// disposed, the process reaped or killed, and the session state cleared.
void cSession::quit()
{
    if (!process || quitting.exchange(true))
        return;
    if (!gone) {
        try {
            const auto open = documents;
            for (const auto& doc : open) {
                doc->closing = true;
                Reference<util::XModifiable> modifiable(doc->model, UNO_QUERY);
                if (modifiable.is())
                    modifiable->setModified(false);
                Reference<util::XCloseable> closeable(doc->model, UNO_QUERY);
                if (closeable.is())
                    closeable->close(true);
            }
        } catch (const uno::Exception&) {
            // the office is ended below in any case
        }
        try {
            // an office that never came up has no desktop to end
            if (desktop.is())
                desktop->terminate();
        } catch (const uno::Exception&) {
            // a dying office breaks the call; the wait below tells
        }
    }
    try {
        // Errors while disposing the bridge are ignored; the process is handled below either way.
        if (bridge.is())
            bridge->dispose();
    } catch (const uno::Exception&) {
    }
    // An office that was never connected to cannot be asked to end.
    if (!desktop.is())
        process->kill();
    // Waits kQuitTimeoutMs for a normal exit, then kills and waits up to 5 s more.
    if (process->state() != QProcess::NotRunning && !process->waitForFinished(kQuitTimeoutMs)) {
        process->kill();
        process->waitForFinished(5000);
    }
    forgetProcess();
    // Set before releaseLocks so running reports false from here on.
    gone = true;
    releaseLocks();
    documents.clear();
    desktop.clear();
    context.clear();
    bridge.clear();
    raiseQuitEvent();
}

// Returns null, with nothing registered, when the component is not a text document with a model.
// Otherwise the load filter is read from the model's arguments, the close listener and save
// interceptor are attached and kept on the state, and the document becomes active.
std::shared_ptr<cDocState> cSession::adopt(const Reference<lang::XComponent>& component, const QString& path)
{
    auto doc = std::make_shared<cDocState>();
    doc->owner = weak_from_this();
    doc->component = component;
    doc->model.set(component, UNO_QUERY);
    doc->textDocument.set(component, UNO_QUERY);
    if (!doc->textDocument.is() || !doc->model.is())
        return nullptr;
    doc->text = doc->textDocument->getText();
    doc->fullName = path;
    for (const beans::PropertyValue& arg : doc->model->getArgs()) {
        if (arg.Name == "FilterName") {
            OUString filter;
            arg.Value >>= filter;
            doc->filterName = fromOU(filter);
        }
    }
    Reference<util::XCloseListener> closeListener = new cCloseListener(weak_from_this());
    Reference<util::XCloseBroadcaster> broadcaster(component, UNO_QUERY);
    if (broadcaster.is())
        broadcaster->addCloseListener(closeListener);
    doc->closeListener = closeListener;
    Reference<frame::XDispatchProviderInterceptor> interceptor = new cSaveInterceptor(weak_from_this(), doc);
    Reference<frame::XDispatchProviderInterception> interception(doc->frame(), UNO_QUERY);
    if (interception.is())
        interception->registerDispatchProviderInterceptor(interceptor);
    doc->saveInterceptor = interceptor;
    documents.push_back(doc);
    active = doc;
    return doc;
}

// active moves to the last document only when its weak pointer has expired, that is when nothing
// else still holds the removed document.
void cSession::forget(const cDocState* doc)
{
    std::erase_if(documents, [doc](const auto& d) { return d.get() == doc; });
    if (active.expired() && !documents.empty())
        active = documents.back();
}

// Both sides are queried for XInterface, since UNO gives one object the same XInterface from any
// of its interfaces; an event's Source may be another interface of the model.
std::shared_ptr<cDocState> cSession::find(const Reference<uno::XInterface>& model)
{
    const Reference<uno::XInterface> wanted(model, UNO_QUERY);
    for (const auto& doc : documents) {
        if (Reference<uno::XInterface>(doc->model, UNO_QUERY) == wanted)
            return doc;
    }
    return nullptr;
}

// Falls back to the most recently adopted document when the active one is gone.
std::shared_ptr<cDocState> cSession::activeDocument()
{
    auto doc = active.lock();
    if (!doc && !documents.empty())
        doc = documents.back();
    return doc;
}

} // namespace wordImpl

// Sets the stop flag, then kills each registered office; the set is not emptied, and each session
// removes its own PID later through forgetProcess.
void cWordApplication::stopAllOffices()
{
    std::lock_guard lock(wordImpl::gOfficesMutex);
    wordImpl::gOfficesStopped = true;
    for (qint64 pid : wordImpl::gOffices)
        ::kill(pid_t(pid), SIGKILL);
}
