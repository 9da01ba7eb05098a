#pragma once

// The public entry object of the Sorvand component (library "TeskPublisher",
// programmatic identifier "TeskPublisher.cTeskPublisher"). A host creates it,
// sets its properties, calls mInitialize, then mShow, and finally Kill.

#include <QString>

#include <functional>
#include <memory>

class cGlobals;

// The host's settings object (RB mode).
class iBrelSettings {
public:
    virtual ~iBrelSettings() = default;
    virtual QString pServicedataFile() const = 0;
    virtual QString pTemplateName() const = 0;
};

// A component of the host that the system creates by programmatic identifier.
class iHostComponent {
public:
    virtual ~iHostComponent() = default;
};

// "TeskSplash.cTeskSplash"
class iTeskSplash : public iHostComponent {
public:
    virtual void setPGraphicFile(const QString& path) = 0;
    virtual void mShow() = 0;
};

using cHostComponentFactory = std::function<std::unique_ptr<iHostComponent>()>;

// The host registers the components it offers under their identifiers.
void registerHostComponent(const QString& progId, cHostComponentFactory factory);
void unregisterHostComponent(const QString& progId);

class cTeskPublisher {
public:
    cTeskPublisher();
    ~cTeskPublisher();
    cTeskPublisher(const cTeskPublisher&) = delete;
    cTeskPublisher& operator=(const cTeskPublisher&) = delete;

    // Properties.
    std::shared_ptr<iBrelSettings> pBrelSettings() const { return mBrelSettings; }
    void setPBrelSettings(std::shared_ptr<iBrelSettings> value) { mBrelSettings = std::move(value); }
    bool pRBMode() const { return mRBMode; }
    void setPRBMode(bool value) { mRBMode = value; }
    bool pSQLMode() const { return mSQLMode; }
    void setPSQLMode(bool value) { mSQLMode = value; }
    QString pConnectionString() const { return mConnectionString; }
    void setPConnectionString(const QString& value) { mConnectionString = value; }
    int pSubLanguage() const { return mSubLanguage; }
    void setPSubLanguage(int value); // also sets the process-wide sub-language
    QString pHelpFile() const { return mHelpFile; }
    void setPHelpFile(const QString& value) { mHelpFile = value; }
    QString pSetupFile() const { return mSetupFile; }
    void setPSetupFile(const QString& value) { mSetupFile = value; }
    QString pRootPath() const { return mRootPath; }
    void setPRootPath(const QString& value) { mRootPath = value; }
    int pUser() const { return mUser; }
    void setPUser(int value) { mUser = value; }
    QString pStatusText() const { return mStatusText; }
    void setPStatusText(const QString& value) { mStatusText = value; }
    long long phWnd() const { return mhWnd; }
    void setPhWnd(long long value) { mhWnd = value; }
    QString pBackGroundPicture() const { return mBackGroundPicture; }
    void setPBackGroundPicture(const QString& value) { mBackGroundPicture = value; }
    QString pAppTitle() const { return mAppTitle; }
    void setPAppTitle(const QString& value) { mAppTitle = value; }
    int pServiceID() const { return mServiceID; }
    void setPServiceID(int value) { mServiceID = value; }
    int pVersion() const { return mVersion; }
    void setPVersion(int value) { mVersion = value; }
    QString pTeskIniFile() const { return mTeskIniFile; }
    void setPTeskIniFile(const QString& value) { mTeskIniFile = value; }

    // True when the main window is open (or re-targeted) for pServiceID.
    bool mInitialize();
    // Brings the window forward and opens document lDocID (0: none).
    bool mShow(int lDocID = 0);
    // Closes everything the component opened.
    void Kill();

    // Whether the service has a detail plan.
    bool IsValidService();

private:
    QString templateRoot() const;

    std::shared_ptr<cGlobals> mGlobals;
    std::shared_ptr<iBrelSettings> mBrelSettings;
    bool mRBMode = false;
    bool mSQLMode = false;
    QString mConnectionString;
    int mSubLanguage = 0;
    QString mHelpFile;
    QString mSetupFile;
    QString mRootPath;
    int mUser = 0;
    QString mStatusText;
    long long mhWnd = 0;
    QString mBackGroundPicture;
    QString mAppTitle;
    int mServiceID = 0;
    int mVersion = 0;
    QString mTeskIniFile;
};
