#include "commands.h"

#include "cOptions.h"
#include "cTeskPublisher.h"
#include "engine/cEngine.h"
#include "entry/cLoadedWindows.h"
#include "infra/cGlobals.h"
#include "service/cTListLiturgy.h"
#include "ui/cMessageBoxPrompt.h"
#include "ui/fPublisher.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <cstdio>

namespace {

const char* kUsage = "sorvand window --ini FILE --service ID [--edition N] [--user N] [--sub-language N] "
                     "[--sql CONNINFO] [--root PATH] [--setup-file NAME] [--page-template GUID [--generate]] "
                     "[--screenshot FILE] [--hosted]";

// The demo host has no splash picture of its own.
class cNoSplash : public iTeskSplash {
public:
    void setPGraphicFile(const QString&) override {}
    void mShow() override {}
};

// The demo host's settings object for its hosted mode.
class cDemoHostSettings : public iBrelSettings {
public:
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
    if (const cOutcome read = engine.openService(serviceID, cService::kReadMainPlan, nullptr, open); !read) {
        *error = read.reason();
        return nullptr;
    }
    auto settings = std::make_shared<cDemoHostSettings>();
    settings->mServicedataFile = folder + "/ServiceData.dat";
    QSaveFile file(settings->mServicedataFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(sorvand::serviceDataOf(open.pTList)) < 0 || !file.commit()) {
        *error = "The service data file " + settings->mServicedataFile + " cannot be written: " + file.errorString();
        return nullptr;
    }
    settings->mTemplateName = open.pService.pServiceType;
    settings->mDate = open.pService.pDate;
    settings->mFeastID = open.pService.pFeastID;
    settings->mTemplateID = open.pService.pTemplateID;
    return settings;
}

void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

bool waitUntilExposed(QWidget& window)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (window.isVisible() && window.windowHandle() != nullptr && window.windowHandle()->isExposed())
            return true;
        QThread::msleep(10);
    }
    return false;
}

// The window's area of the screen, so that the office's own window inside
// it is in the picture too.
bool screenshot(QWidget& window, const QString& file)
{
    QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return false;
    const QRect area = window.frameGeometry();
    const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    return !picture.isNull() && picture.save(file, "PNG");
}

// Presses the page template, choosing the filter template that lists it.
bool pressTemplate(fPublisher& window, const QString& guid)
{
    QComboBox* filters = window.toolbar().box("ID_FILTER_TEMPLATES");
    for (int position = 0; position < filters->count(); ++position) {
        window.chooseFilterTemplate(position);
        if (window.pressTemplate(guid))
            return true;
    }
    return false;
}

} // namespace

// Shows the window as the host would: creates the entry object, sets its
// properties, calls mInitialize and mShow, and ends with Kill.
int runWindow(const QStringList& args)
{
    cOptions options(args, {"ini", "service", "edition", "user", "sub-language", "sql", "root", "setup-file",
                            "page-template", "screenshot"},
                     {"generate", "hosted"});
    options.require({"ini", "service"});
    if (options.has("generate"))
        options.require({"page-template"});
    const cHostContext host = options.host();
    const auto service = options.number("service", 0);
    if (!options.ok())
        return options.fail("window", kUsage);
    if (cOptions::iniMissing("window", host.pTeskIniFile))
        return 1;
    const bool unattended = options.has("screenshot");

    QTemporaryDir hostFolder;
    std::shared_ptr<iBrelSettings> settings;
    if (options.has("hosted")) {
        QString error;
        settings = hostedSettings(host, *service, hostFolder.path(), &error);
        if (!settings)
            return cOptions::failed("window", error, host);
    }

    registerHostComponent("TeskSplash.cTeskSplash", [] { return std::make_unique<cNoSplash>(); });
    int exitCode = 0;
    {
        cTeskPublisher publisher;
        publisher.setPBrelSettings(settings);
        // A run for a picture asks nothing: its messages go to standard error.
        if (!unattended)
            setPrompt(std::make_unique<cMessageBoxPrompt>());
        publisher.setPTeskIniFile(QFileInfo(host.pTeskIniFile).absoluteFilePath());
        publisher.setPServiceID(*service);
        publisher.setPVersion(host.pVersion);
        publisher.setPUser(host.pUser);
        publisher.setPSubLanguage(host.pSubLanguage);
        publisher.setPSQLMode(host.pSQLMode);
        publisher.setPConnectionString(host.pConnectionString);
        publisher.setPRootPath(host.pRootPath);
        publisher.setPSetupFile(host.pSetupFile);
        if (!publisher.mInitialize() || !publisher.mShow()) {
            std::fprintf(stderr, "sorvand window: the window could not be opened for service %d\n", *service);
            exitCode = 1;
        } else {
            auto* window = dynamic_cast<fPublisher*>(cLoadedWindows::all().front().get());
            waitUntilExposed(*window);
            if (options.has("page-template") && !pressTemplate(*window, options.value("page-template"))) {
                std::fprintf(stderr, "sorvand window: no page template %s is offered for service %d\n",
                             qPrintable(options.value("page-template")), *service);
                exitCode = 1;
            }
            if (exitCode == 0 && options.has("generate")) {
                bool done = false;
                QObject::connect(window, &fPublisher::generated, window, [&done](bool ok) { done = ok; });
                window->runCommand("ID_GENERATE_DOCUMENT");
                if (!done) {
                    std::fprintf(stderr, "sorvand window: the booklet was not generated\n");
                    exitCode = 1;
                }
            }
            if (unattended) {
                // Let the office draw the shown document before the picture.
                settle(options.has("generate") ? 2500 : 400);
                const QString file = QFileInfo(options.value("screenshot")).absoluteFilePath();
                if (!screenshot(*window, file)) {
                    std::fprintf(stderr, "sorvand window: the screenshot could not be written to %s\n",
                                 qPrintable(file));
                    exitCode = 1;
                } else {
                    std::printf("Screenshot: %s\n", qPrintable(file));
                }
            } else if (exitCode == 0) {
                QApplication::exec();
            }
        }
        publisher.Kill();
    }
    unregisterHostComponent("TeskSplash.cTeskSplash");
    return exitCode;
}
