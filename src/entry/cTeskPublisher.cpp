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

#include <QCoreApplication>

namespace {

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
    gPrompt().show(uiText(messageNumber), gAppTitle(), ePromptIcon::Information, ePromptButtons::Ok);
}

} // namespace

cTeskPublisher::cTeskPublisher()
    : mGlobals(cGlobals::acquire())
{
}

cTeskPublisher::~cTeskPublisher()
{
    mBrelSettings.reset();
    mGlobals.reset();
}

void cTeskPublisher::setPSubLanguage(int value)
{
    mSubLanguage = value;
    gSubLanguage() = value;
}

QString cTeskPublisher::templateRoot() const
{
    return resolveTemplateRoot(mRootPath, mTeskIniFile, mSQLMode, mSetupFile, mVersion);
}

bool cTeskPublisher::mInitialize()
{
    cErrFrame frame("cTeskPublisher.mInitialize");
    bool result = false;
    try {
        showHourglass();
        {
            std::unique_ptr<iHostComponent> component = createHostComponent("TeskSplash.cTeskSplash");
            auto* splash = dynamic_cast<iTeskSplash*>(component.get());
            if (splash == nullptr)
                raiseFailure(errNo::CannotCreateObject, "ActiveX component can't create object: TeskSplash.cTeskSplash");
            splash->setPGraphicFile(cAppInfo::appPath() + "/logga50.gif");
            splash->mShow();
        }
        gLanguageBase() = languageBaseForVersion(mVersion);
        gAppTitle() = uiText(1001);
        mAppTitle = gAppTitle();
        gHelpFile() = mHelpFile;
        gHelp().HelpFile = mHelpFile;
        gRBMode() = mRBMode;

        if (!cLoadedWindows::any()) {
            if (!IsValidService()) {
                showInformation(1002);
                return result;
            }
            iPublisherWindow& window = cLoadedWindows::load();

            cWinPosition position;
            position.pForm = &window;
            position.pWinID = QString::number(mVersion) + QString::number(mUser);
            if (position.mRead() && position.pWindowState == 2)
                window.setWindowState(2);
            else
                position.mApply(2);
            if (position.pLeftPaneWidth > 100)
                window.setLeftPaneWidth(position.pLeftPaneWidth);

            window.pAppTitle = mAppTitle;
            window.pTeskIniFile = mTeskIniFile;
            window.pRootPath = templateRoot();
            mRootPath = window.pRootPath;
            if (!mBackGroundPicture.isEmpty())
                window.pBackGroundPicture = mBackGroundPicture;
            else if (FileExists(mRootPath + "Background.jpg"))
                window.pBackGroundPicture = mRootPath + "Background.jpg";
            window.pSubLanguage = mSubLanguage;
            window.pSetupFile = mSetupFile;
            window.pVersion = mVersion;
            window.pUser = mUser;
            window.pSQLMode = mSQLMode;
            window.pConnectionString = mConnectionString;
            window.pApp = this;
            window.pServiceID = mServiceID;

            window.mInitialize();
            mhWnd = window.hWnd();
            if (QCoreApplication::instance() != nullptr)
                QCoreApplication::processEvents();
            result = true;
        } else {
            if (!IsValidService()) {
                showInformation(1003);
                return result;
            }
            iPublisherWindow* window = getForm(mhWnd);
            if (window == nullptr)
                raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: no window has the handle ")
                                                        + QString::number(mhWnd));
            if (window->pServiceID == mServiceID) {
                result = true;
            } else {
                window->pSubLanguage = mSubLanguage;
                result = window->mReInitialize(mServiceID);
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
        iPublisherWindow* window = mhWnd > 0 ? getForm(mhWnd) : nullptr;
        if (window != nullptr) {
            if (window->windowState() == 1)
                window->setWindowState(0);
            window->bringToFront();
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
    restoreCursor();
    return result;
}

void cTeskPublisher::Kill()
{
    try {
        const QString serviceFile = ReadIni(mTeskIniFile, "Files", "ServiceFile");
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
        if (gRBMode()) {
            result = mBrelSettings && FileExists(mBrelSettings->pServicedataFile());
            return result;
        }
        const QString serviceFile = ReadIni(mTeskIniFile, "Files", "ServiceFile");
        if (!FileExists(serviceFile) && !mSQLMode)
            return result;
        const QString connectionString = mGetConString(serviceFile, mSQLMode, mConnectionString, QString());
        const cConnectionRef connection = getConnection(serviceFile, connectionString);
        const cResData count = getResData(
            connection, "SELECT COUNT(ID) FROM tbServices WHERE Event_ID=" + QString::number(mServiceID), 1);
        closeConnection(serviceFile);
        bool numeric = false;
        const int value = count.text.toInt(&numeric);
        result = numeric && value > 0;
    } catch (...) {
        frame.handle();
    }
    return result;
}
