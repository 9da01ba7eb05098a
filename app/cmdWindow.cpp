/*
 * Implements the window command, which drives the publishing window the way a host would. After
 * checking the options, it may prepare hosted-mode settings and registers a splash component that
 * shows nothing. Inside a block it creates the publisher, sets its properties, and initializes and
 * shows it. It then works on the shown fPublisher in a fixed order: page template, mask, generate,
 * save, pane, skipping the remaining steps once one fails. A --screenshot run ends with a screen
 * grab instead of the event loop, and every run calls Kill before the splash is unregistered.
 */
#include "commands.h"

#include "cOptions.h"
#include "cTeskPublisher.h"
#include "chooseDocument.h"
#include "engine/cEngine.h"
#include "entry/cLoadedWindows.h"
#include "infra/cGlobals.h"
#include "resources/cStringTable.h"
#include "service/cTListLiturgy.h"
#include "ui/cMessageBoxPrompt.h"
#include "ui/cPopulatePictures.h"
#include "ui/cResourcesPane.h"
#include "ui/fPublisher.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

const char* kUsage = "sorvand window --ini FILE --service ID [--edition N] [--user N] [--sub-language N] "
                     "[--sql CONNINFO] [--root PATH] [--setup-file NAME] [--document ID | --choose-document] "
                     "[--page-template GUID [--save-mask NAME] [--generate]] [--save] "
                     "[--show documents|versions|masks|resources|preview] [--screenshot FILE] [--hosted]";

// The only values --show accepts; the error message for a bad value lists them.
const QStringList kPanes = {"documents", "versions", "masks", "resources", "preview"};

// The demo host has no splash picture of its own.
class cNoSplash : public iTeskSplash {
public:
    // Both methods do nothing, so no splash picture is ever shown.
    void setPGraphicFile(const QString&) override {}
    void mShow() override {}
};

// The demo host's settings object for its hosted mode.
class cDemoHostSettings : public iBrelSettings {
public:
    // The getters return the fields that hostedSettings fills, except the bar colour, which is a
    // fixed constant.
    QString pServicedataFile() const override { return mServicedataFile; }
    QString pTemplateName() const override { return mTemplateName; }
    unsigned int pBarsBackColor() const override { return kBarsBackColor; }
    QDate pDate() const override { return mDate; }
    int pFeastID() const override { return mFeastID; }
    int pTemplateID() const override { return mTemplateID; }

    // Advent violet: dark enough that the bars' text turns white.
    static constexpr unsigned int kBarsBackColor = 0x5E4B8B;
    QString mServicedataFile;
    QString mTemplateName;
    QDate mDate;
    int mFeastID = 0;
    int mTemplateID = 0;
};

// What a host in its hosted mode passes for the service: its stored order
// written as a service data file into the folder, its date, feast, type (as
// the template name) and liturgy template. Empty with the reason on failure.
std::shared_ptr<iBrelSettings> hostedSettings(const cHostContext& host, int serviceID, const QString& folder,
                                              QString* error)
{
    cEngine engine(host);
    cOpenService open;
    // Only the main plan is read; the list it fills is what serviceDataOf turns into the file's
    // bytes.
    if (const cOutcome read = engine.openService(serviceID, cService::kReadMainPlan, nullptr, open); !read) {
        *error = read.reason();
        return nullptr;
    }
    auto settings = std::make_shared<cDemoHostSettings>();
    settings->mServicedataFile = folder + "/ServiceData.dat";
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a negative write result or a failed commit leaves no partial file and reports the
    // reason from errorString.
    QSaveFile file(settings->mServicedataFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(sorvand::serviceDataOf(open.pTList)) < 0 || !file.commit()) {
        *error = "The service data file " + settings->mServicedataFile + " cannot be written: " + file.errorString();
        return nullptr;
    }
    // The service type is passed as the template name.
    settings->mTemplateName = open.pService.pServiceType;
    settings->mDate = open.pService.pDate;
    settings->mFeastID = open.pService.pFeastID;
    settings->mTemplateID = open.pService.pTemplateID;
    return settings;
}

// Unlike waitFor, this has no condition and always keeps processing events for the full time, in
// rounds of up to 20 ms of events followed by a 10 ms sleep.
void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

// Runs the event loop until done() or the timeout; returns done().
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is checked before each round and once more after the loop, so a condition met
    // right at the deadline still counts as success.
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return done();
}

bool waitUntilExposed(QWidget& window)
{
    // Waits up to 10 seconds for the window to be visible, to have a native window, and for that
    // window to be exposed.
    return waitFor(
        [&] { return window.isVisible() && window.windowHandle() != nullptr && window.windowHandle()->isExposed(); },
        10000);
}

// The window's area of the screen, so that the office's own window inside
// it is in the picture too.
bool screenshot(QWidget& window, const QString& file)
{
    // Falls back to the primary screen; with no screen at all there is nothing to grab.
    QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return false;
    // frameGeometry includes the window's decorations, and grabWindow with window 0 takes that
    // rectangle from the whole screen.
    const QRect area = window.frameGeometry();
    const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    // A null picture or a failed PNG save both yield false.
    return !picture.isNull() && picture.save(file, "PNG");
}

// Presses the page template, choosing the filter template that lists it.
bool pressTemplate(fPublisher& window, const QString& guid)
{
    // Each filter in the combo box is chosen in turn. The first filter whose templates include the
    // GUID stays chosen; if none does, the last filter remains chosen and false is returned.
    QComboBox* filters = window.toolbar().box("ID_FILTER_TEMPLATES");
    for (int position = 0; position < filters->count(); ++position) {
        window.chooseFilterTemplate(position);
        if (window.pressTemplate(guid))
            return true;
    }
    return false;
}

// Opens a pane as its tool, button or tab does; false when it has nothing
// to show (no booklets, no versions, no masks, no document).
bool showPane(fPublisher& window, const QString& pane)
{
    if (pane == "documents" || pane == "versions") {
        const char* tool = pane == "documents" ? "ID_OPEN" : "ID_FIND_LAST_VERSION";
        // The tool is triggered only when it is not yet pressed; success needs the tool pressed
        // and the list pane visible afterwards.
        if (!window.toolbar().pressed(tool))
            window.toolbar().tool(tool)->trigger();
        return window.toolbar().pressed(tool) && !window.listPane()->isHidden();
    }
    if (pane == "masks") {
        window.tabs()->setCurrentIndex(1);
        if (!window.loadMaskButton()->isChecked())
            window.loadMaskButton()->click();
        // Success needs the mask button checked and the list pane visible.
        return window.loadMaskButton()->isChecked() && !window.listPane()->isHidden();
    }
    if (pane == "preview") {
        window.runCommand("ID_PREVIEW");
        return !window.sheetPane()->isHidden();
    }
    // Any other name here is "resources", because runWindow accepts only kPanes. A missing
    // resources pane counts as nothing to show.
    cResourcesPane* resources = window.resourcesPane();
    if (resources == nullptr)
        return false;
    window.tabs()->setCurrentIndex(2);
    // Searches the whole tree for entries that begin with string-table text 1032 and opens the
    // first one.
    const auto feast =
        resources->tree()->findItems(sorvand::uiText(1032), Qt::MatchStartsWith | Qt::MatchRecursive);
    if (feast.isEmpty())
        return false;
    resources->tree()->setCurrentItem(feast.front());
    resources->openEntry(feast.front());
    // Waits up to 30 seconds for the gallery to have nothing pending, then requires at least one
    // picture.
    return waitFor([&] { return resources->gallery().pending() == 0; }, 30000)
           && !resources->gallery().pictures().empty();
}

} // namespace

// Shows the window as the host would: creates the entry object, sets its
// properties, calls mInitialize and mShow, and ends with Kill.
int runWindow(const QStringList& args)
{
    cOptions options(args, {"ini", "service", "edition", "user", "sub-language", "sql", "root", "setup-file",
                            "document", "page-template", "save-mask", "show", "screenshot"},
                     {"generate", "save", "choose-document", "hosted"});
    options.require({"ini", "service"});
    // Generating and saving a mask both need a page template to press first.
    if (options.has("generate") || options.has("save-mask"))
        options.require({"page-template"});
    cHostContext host = options.host();
    const auto service = options.number("service", 0);
    const auto stored = options.number("document", 0);
    const QString pane = options.value("show");
    // The optional numbers are dereferenced below only after this check confirms they parsed.
    if (!options.ok())
        return options.fail("window", kUsage);
    // These two are treated as a usage error, with exit code 2 like the others.
    if (options.has("document") && options.has("choose-document")) {
        std::fprintf(stderr, "sorvand window: --document and --choose-document exclude each other\nusage: %s\n", kUsage);
        return 2;
    }
    if (options.has("show") && !kPanes.contains(pane)) {
        std::fprintf(stderr, "sorvand window: --show takes one of %s\nusage: %s\n", qPrintable(kPanes.join(", ")),
                     kUsage);
        return 2;
    }
    if (cOptions::iniMissing("window", host.pTeskIniFile))
        return 1;
    // --screenshot makes the run unattended: no message-box prompt is installed and the event loop
    // is never entered.
    const bool unattended = options.has("screenshot");

    // The temporary folder lives until runWindow returns, so the service data file written into it
    // stays readable while the window runs, and it is removed along with the folder.
    QTemporaryDir hostFolder;
    std::shared_ptr<iBrelSettings> settings;
    // Without --hosted, settings stays null, and the publisher receives that null pointer.
    if (options.has("hosted")) {
        QString error;
        settings = hostedSettings(host, *service, hostFolder.path(), &error);
        if (!settings)
            return cOptions::failed("window", error, host);
    }

    // Registered before the publisher is created and unregistered only after the publisher's block
    // has ended.
    registerHostComponent("TeskSplash.cTeskSplash", [] { return std::make_unique<cNoSplash>(); });
    int exitCode = 0;
    {
        // The publisher lives in its own block, so it is destroyed before the splash component is
        // unregistered.
        cTeskPublisher publisher;
        publisher.setPBrelSettings(settings);
        // A run for a picture asks nothing: its messages go to standard error.
        if (!unattended)
            setPrompt(std::make_unique<cMessageBoxPrompt>());
        // host keeps the absolute path as well, because chooseDocument builds its engine from
        // host.
        host.pTeskIniFile = QFileInfo(host.pTeskIniFile).absoluteFilePath();
        publisher.setPTeskIniFile(host.pTeskIniFile);
        publisher.setPServiceID(*service);
        publisher.setPVersion(host.pVersion);
        publisher.setPUser(host.pUser);
        publisher.setPSubLanguage(host.pSubLanguage);
        publisher.setPSQLMode(host.pSQLMode);
        publisher.setPConnectionString(host.pConnectionString);
        publisher.setPRootPath(host.pRootPath);
        publisher.setPSetupFile(host.pSetupFile);
        // The booklet given or chosen before the window shows; none opens
        // the window on its documents list.
        const bool initialized = publisher.mInitialize();
        // The document picker runs only after a successful mInitialize. Cancel gives 0, which,
        // like an absent --document, opens the window on its documents list.
        const int document =
            initialized && options.has("choose-document") ? sorvand::chooseDocument(host, *service) : *stored;
        if (!initialized || !publisher.mShow(document)) {
            std::fprintf(stderr, "sorvand window: the window could not be opened for service %d\n", *service);
            exitCode = 1;
        } else {
            // The first loaded window is taken as the publishing window.
            auto* window = dynamic_cast<fPublisher*>(cLoadedWindows::all().front().get());
            waitUntilExposed(*window);
            if (options.has("page-template") && !pressTemplate(*window, options.value("page-template"))) {
                std::fprintf(stderr, "sorvand window: no page template %s is offered for service %d\n",
                             qPrintable(options.value("page-template")), *service);
                exitCode = 1;
            }
            // From here on, each step runs only while every earlier step has succeeded.
            if (exitCode == 0 && options.has("save-mask") && !window->saveMask(options.value("save-mask"))) {
                std::fprintf(stderr, "sorvand window: the print mask was not saved\n");
                exitCode = 1;
            }
            if (exitCode == 0 && options.has("generate")) {
                // done is set only by the generated signal. Since it is tested as soon as
                // runCommand returns, the signal must come during the command with true for
                // success to count.
                bool done = false;
                QObject::connect(window, &fPublisher::generated, window, [&done](bool ok) { done = ok; });
                window->runCommand("ID_GENERATE_DOCUMENT");
                if (!done) {
                    std::fprintf(stderr, "sorvand window: the booklet was not generated\n");
                    exitCode = 1;
                }
            }
            if (exitCode == 0 && options.has("save")) {
                // Saving needs an open booklet; otherwise the run fails with exit code 1 instead
                // of sending the save command.
                if (window->currentDocument() == nullptr) {
                    std::fprintf(stderr, "sorvand window: no booklet is open to be saved\n");
                    exitCode = 1;
                } else {
                    window->runCommand("ID_SAVE");
                }
            }
            if (exitCode == 0 && options.has("show") && !showPane(*window, pane)) {
                std::fprintf(stderr, "sorvand window: the %s pane has nothing to show\n", qPrintable(pane));
                exitCode = 1;
            }
            if (unattended) {
                // Let the office draw the shown document before the picture.
                settle(options.has("generate") || options.has("show") ? 2500 : 400);
                const QString file = QFileInfo(options.value("screenshot")).absoluteFilePath();
                if (!screenshot(*window, file)) {
                    std::fprintf(stderr, "sorvand window: the screenshot could not be written to %s\n",
                                 qPrintable(file));
                    exitCode = 1;
                } else {
                    std::printf("Screenshot: %s\n", qPrintable(file));
                }
            } else if (exitCode == 0) {
                // An interactive run enters the event loop only when every step succeeded, and
                // stays there until the application quits.
                QApplication::exec();
            }
        }
        // Kill runs on every path that created the publisher, including a window that failed to
        // open.
        publisher.Kill();
    }
    unregisterHostComponent("TeskSplash.cTeskSplash");
    return exitCode;
}
