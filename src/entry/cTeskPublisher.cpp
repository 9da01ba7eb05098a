/*
 * Implements the entry object a host drives. Its private record stores the host's values: paths,
 * mode flags, user, version, service and settings object. mInitialize either loads a main window
 * and hands it those values, or updates the window already loaded for a different service. mShow
 * finds that window by the handle mInitialize saved and brings it forward, and Kill closes the
 * service file connection and unloads every window. The object holds a share of the process-wide
 * globals from construction to destruction.
 */
#include "cTeskPublisher.h"

#include "entry/cHostComponents.h"
#include "entry/cLoadedWindows.h"
#include "infra/CErrHandler.h"
#include "infra/CWinHelp.h"
#include "infra/cAppInfo.h"
#include "infra/cErrFrame.h"
#include "infra/cGlobals.h"
#include "infra/cPrompt.h"
#include "infra/cWinPosition.h"
#include "infra/mADO.h"
#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"
#include "resources/cStringTable.h"
#include "service/cServiceReader.h"

#include <QCoreApplication>

namespace {

// Searches the loaded windows one by one for the handle. It returns nullptr when none matches or
// when the search fails, and any failure is reported through the frame.
iPublisherWindow* getForm(long long hWnd)
{
    cErrFrame frame("cTeskPublisher.getForm");
    iPublisherWindow* result = nullptr;
    try {
        for (const auto& window : cLoadedWindows::all()) {
            if (window->hWnd() == hWnd) {
                result = window.get();
                break;
            }
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

void showInformation(int messageNumber)
{
    // The message number is looked up in the text table and shown under the application title with
    // an OK button.
    gPrompt().show(sorvand::uiText(messageNumber), gAppTitle(), ePromptIcon::Information, ePromptButtons::Ok);
}

} // namespace

// The entry object's state, behind the public header.
class cTeskPublisher::cPrivate {
public:
    // Acquired by the constructor and released by the destructor.
    std::shared_ptr<cGlobals> mGlobals;
    std::shared_ptr<iBrelSettings> mBrelSettings;
    // mInitialize copies this into the process-wide gRBMode, and IsValidService reads that global,
    // not this field, to choose the hosted check.
    bool mRBMode = false;
    bool mSQLMode = false;
    QString mConnectionString;
    int mSubLanguage = 0;
    QString mHelpFile;
    QString mSetupFile;
    QString mRootPath;
    int mUser = 0;
    QString mStatusText;
    // Handle of the window mInitialize loaded. mShow and later mInitialize calls find the window
    // by it, and mShow treats 0 or less as no window.
    long long mhWnd = 0;
    QString mBackGroundPicture;
    QString mAppTitle;
    // Compared with the window's pServiceID to decide between doing nothing and re-initializing.
    int mServiceID = 0;
    int mVersion = 0;
    QString mTeskIniFile;
};

cTeskPublisher::cTeskPublisher() : d(std::make_unique<cPrivate>())
{
    d->mGlobals = cGlobals::acquire();
}

cTeskPublisher::~cTeskPublisher()
{
    d->mBrelSettings.reset();
    d->mGlobals.reset();
}

std::shared_ptr<iBrelSettings> cTeskPublisher::pBrelSettings() const
{
    return d->mBrelSettings;
}

void cTeskPublisher::setPBrelSettings(std::shared_ptr<iBrelSettings> value)
{
    d->mBrelSettings = std::move(value);
}

bool cTeskPublisher::pRBMode() const
{
    return d->mRBMode;
}

void cTeskPublisher::setPRBMode(bool value)
{
    d->mRBMode = value;
}

bool cTeskPublisher::pSQLMode() const
{
    return d->mSQLMode;
}

void cTeskPublisher::setPSQLMode(bool value)
{
    d->mSQLMode = value;
}

QString cTeskPublisher::pConnectionString() const
{
    return d->mConnectionString;
}

void cTeskPublisher::setPConnectionString(const QString& value)
{
    d->mConnectionString = value;
}

int cTeskPublisher::pSubLanguage() const
{
    return d->mSubLanguage;
}

QString cTeskPublisher::pHelpFile() const
{
    return d->mHelpFile;
}

void cTeskPublisher::setPHelpFile(const QString& value)
{
    d->mHelpFile = value;
}

QString cTeskPublisher::pSetupFile() const
{
    return d->mSetupFile;
}

void cTeskPublisher::setPSetupFile(const QString& value)
{
    d->mSetupFile = value;
}

QString cTeskPublisher::pRootPath() const
{
    return d->mRootPath;
}

void cTeskPublisher::setPRootPath(const QString& value)
{
    d->mRootPath = value;
}

int cTeskPublisher::pUser() const
{
    return d->mUser;
}

void cTeskPublisher::setPUser(int value)
{
    d->mUser = value;
}

QString cTeskPublisher::pStatusText() const
{
    return d->mStatusText;
}

void cTeskPublisher::setPStatusText(const QString& value)
{
    d->mStatusText = value;
}

long long cTeskPublisher::phWnd() const
{
    return d->mhWnd;
}

void cTeskPublisher::setPhWnd(long long value)
{
    d->mhWnd = value;
}

QString cTeskPublisher::pBackGroundPicture() const
{
    return d->mBackGroundPicture;
}

void cTeskPublisher::setPBackGroundPicture(const QString& value)
{
    d->mBackGroundPicture = value;
}

QString cTeskPublisher::pAppTitle() const
{
    return d->mAppTitle;
}

void cTeskPublisher::setPAppTitle(const QString& value)
{
    d->mAppTitle = value;
}

int cTeskPublisher::pServiceID() const
{
    return d->mServiceID;
}

void cTeskPublisher::setPServiceID(int value)
{
    d->mServiceID = value;
}

int cTeskPublisher::pVersion() const
{
    return d->mVersion;
}

void cTeskPublisher::setPVersion(int value)
{
    d->mVersion = value;
}

QString cTeskPublisher::pTeskIniFile() const
{
    return d->mTeskIniFile;
}

void cTeskPublisher::setPTeskIniFile(const QString& value)
{
    d->mTeskIniFile = value;
}

void cTeskPublisher::setPSubLanguage(int value)
{
    d->mSubLanguage = value;
    // Also sets the process-wide sub-language. The other setters only store their value.
    gSubLanguage() = value;
}

QString cTeskPublisher::templateRoot() const
{
    // Recomputed on every call from root path, INI file, SQL mode, setup file and version.
    // mInitialize writes the result back into mRootPath.
    return sorvand::resolveTemplateRoot(d->mRootPath, d->mTeskIniFile, d->mSQLMode, d->mSetupFile, d->mVersion);
}

bool cTeskPublisher::mInitialize()
{
    cErrFrame frame("cTeskPublisher.mInitialize");
    bool result = false;
    try {
        // The cursor is not restored in this method; mShow restores it.
        showHourglass();
        {
            // The splash object lives only in this block and is released at the closing brace. A
            // registered component that is not a splash fails the same way as a missing one.
            std::unique_ptr<iHostComponent> component = sorvand::createHostComponent("TeskSplash.cTeskSplash");
            auto* splash = dynamic_cast<iTeskSplash*>(component.get());
            if (splash == nullptr)
                raiseFailure(errNo::CannotCreateObject, "ActiveX component can't create object: TeskSplash.cTeskSplash");
            splash->setPGraphicFile(cAppInfo::appPath() + "/logga50.gif");
            splash->mShow();
        }
        // These process-wide values are set before the validity check and the window load.
        // IsValidService depends on gRBMode being set here first.
        gLanguageBase() = sorvand::languageBaseForVersion(d->mVersion);
        gAppTitle() = sorvand::uiText(1001);
        d->mAppTitle = gAppTitle();
        gHelpFile() = d->mHelpFile;
        gHelp().HelpFile = d->mHelpFile;
        gRBMode() = d->mRBMode;

        // The first call loads and sets up a new window. Later calls reuse the window whose handle
        // was saved in mhWnd.
        if (!cLoadedWindows::any()) {
            // A service with no detail plan (hosted: no service data file) stops here with message
            // 1002 and false, and no window is loaded.
            if (!IsValidService()) {
                showInformation(1002);
                return result;
            }
            iPublisherWindow& window = cLoadedWindows::load();

            cWinPosition position;
            position.pForm = &window;
            // The key joins version and user as plain digits; for example, version 5 and user 12
            // give "512".
            position.pWinID = QString::number(d->mVersion) + QString::number(d->mUser);
            // A stored state of 2 is set on the window directly. When nothing was read or the
            // stored state differs, mApply does the placement.
            if (position.mRead() && position.pWindowState == 2)
                window.setWindowState(2);
            else
                position.mApply(2);
            // A stored width of 100 or less is ignored and the window keeps its own pane width.
            if (position.pLeftPaneWidth > 100)
                window.setLeftPaneWidth(position.pLeftPaneWidth);

            window.pAppTitle = d->mAppTitle;
            window.pTeskIniFile = d->mTeskIniFile;
            // The root is resolved once and stored back, so the background lookup below uses the
            // resolved folder. The file name is appended to it directly.
            window.pRootPath = templateRoot();
            d->mRootPath = window.pRootPath;
            // An explicit picture wins. Otherwise Background.jpg in the root is used only if it
            // exists, and failing both, the window keeps its own value.
            if (!d->mBackGroundPicture.isEmpty())
                window.pBackGroundPicture = d->mBackGroundPicture;
            else if (FileExists(d->mRootPath + "Background.jpg"))
                window.pBackGroundPicture = d->mRootPath + "Background.jpg";
            window.pSubLanguage = d->mSubLanguage;
            window.pSetupFile = d->mSetupFile;
            window.pVersion = d->mVersion;
            window.pUser = d->mUser;
            window.pSQLMode = d->mSQLMode;
            window.pConnectionString = d->mConnectionString;
            window.pApp = this;
            window.pBrelSettings = d->mBrelSettings;
            window.pCreateHostComponent = [](const QString& progId) { return sorvand::createHostComponent(progId); };
            window.pServiceID = d->mServiceID;

            // Called after every host value is set. Its result is not checked: this method returns
            // true once the window is loaded and its handle saved.
            window.mInitialize();
            d->mhWnd = window.hWnd();
            // Lets pending events run so the new window can be drawn. This is skipped when no Qt
            // application object exists.
            if (QCoreApplication::instance() != nullptr)
                QCoreApplication::processEvents();
            result = true;
        } else {
            // With a window already loaded, an invalid service gives message 1003 and false and
            // leaves the window unchanged.
            if (!IsValidService()) {
                showInformation(1003);
                return result;
            }
            iPublisherWindow* window = getForm(d->mhWnd);
            // A saved handle that matches no loaded window raises ObjectRequired. The frame
            // reports it and the result stays false.
            if (window == nullptr)
                raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: no window has the handle ")
                                                        + QString::number(d->mhWnd));
            // For the same service there is nothing to redo. For another service, only the
            // language and settings object are refreshed before mReInitialize, whose result is
            // returned; the other host values keep what the first load gave.
            if (window->pServiceID == d->mServiceID) {
                result = true;
            } else {
                window->pSubLanguage = d->mSubLanguage;
                window->pBrelSettings = d->mBrelSettings;
                result = window->mReInitialize(d->mServiceID);
            }
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cTeskPublisher::mShow(int lDocID)
{
    cErrFrame frame("cTeskPublisher.mShowMainFrame");
    bool result = false;
    try {
        // A handle of 0 or less means no window was loaded, so nothing is shown and false is
        // returned.
        iPublisherWindow* window = d->mhWnd > 0 ? getForm(d->mhWnd) : nullptr;
        if (window != nullptr) {
            // A window state of 1 is reset to 0 before the window is brought forward.
            if (window->windowState() == 1)
                window->setWindowState(0);
            window->bringToFront();
            // A document ID of 1 or more opens that document. An ID of 0 or less runs postProcess
            // instead.
            if (lDocID >= 1)
                window->mOpenExistingDocument(lDocID);
            else
                window->postProcess();
            window->showAndActivate();
            result = true;
        }
    } catch (...) {
        frame.handle();
    }
    // Runs even when no window was found or a failure was handled, ending the hourglass
    // mInitialize started.
    restoreCursor();
    return result;
}

void cTeskPublisher::Kill()
{
    try {
        // The service file path comes from the INI file's Files section, and its connection is
        // closed only if the file exists. A failure while closing skips unloading the windows.
        const QString serviceFile = ReadIni(d->mTeskIniFile, "Files", "ServiceFile");
        if (FileExists(serviceFile))
            closeConnection(serviceFile);
        cLoadedWindows::unloadAll();
    } catch (...) {
        // Kill reports nothing.
    }
}

bool cTeskPublisher::IsValidService()
{
    cErrFrame frame("cTeskPublisher.IsValidService");
    bool result = false;
    try {
        // Hosted mode: the service is valid when a settings object is set and its service data
        // file exists. The plan database is not consulted.
        if (gRBMode()) {
            result = d->mBrelSettings && FileExists(d->mBrelSettings->pServicedataFile());
            return result;
        }
        // Otherwise a context built only from the INI file, SQL mode and connection string decides
        // whether the service has a detail plan.
        cHostContext host;
        host.pTeskIniFile = d->mTeskIniFile;
        host.pSQLMode = d->mSQLMode;
        host.pConnectionString = d->mConnectionString;
        result = sorvand::serviceHasDetailPlan(host, d->mServiceID);
    } catch (...) {
        frame.handle();
    }
    return result;
}
