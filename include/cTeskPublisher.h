#pragma once

// The public entry object of the Sorvand component (library "TeskPublisher",
// programmatic identifier "TeskPublisher.cTeskPublisher"). A host creates it,
// sets its properties, calls mInitialize, then mShow, and finally Kill.

#include "cTeskPublisherExport.h"
#include "iBrelSettings.h"

#include <QString>

#include <functional>
#include <memory>

// A component of the host that the system creates by programmatic identifier.
class TESKPUBLISHER_EXPORT iHostComponent {
public:
    virtual ~iHostComponent() = default;
};

// "TeskSplash.cTeskSplash"
class TESKPUBLISHER_EXPORT iTeskSplash : public iHostComponent {
public:
    virtual void setPGraphicFile(const QString& path) = 0;
    virtual void mShow() = 0;
};

// "VeldraBrowser.cVeldraBrowser": the host's resource browser, which the
// window's tool starts; it runs until the component is destroyed.

using cHostComponentFactory = std::function<std::unique_ptr<iHostComponent>()>;

// The host registers the components it offers under their identifiers.
TESKPUBLISHER_EXPORT void registerHostComponent(const QString& progId, cHostComponentFactory factory);
TESKPUBLISHER_EXPORT void unregisterHostComponent(const QString& progId);

class TESKPUBLISHER_EXPORT cTeskPublisher {
public:
    cTeskPublisher();
    ~cTeskPublisher();
    cTeskPublisher(const cTeskPublisher&) = delete;
    cTeskPublisher& operator=(const cTeskPublisher&) = delete;

    // Properties.
    // The host's settings object; a window opened with one runs in the
    // hosted mode (iBrelSettings.h).
    std::shared_ptr<iBrelSettings> pBrelSettings() const;
    void setPBrelSettings(std::shared_ptr<iBrelSettings> value);
    bool pRBMode() const;
    void setPRBMode(bool value);
    bool pSQLMode() const;
    void setPSQLMode(bool value);
    QString pConnectionString() const;
    void setPConnectionString(const QString& value);
    int pSubLanguage() const;
    void setPSubLanguage(int value); // also sets the process-wide sub-language
    QString pHelpFile() const;
    void setPHelpFile(const QString& value);
    QString pSetupFile() const;
    void setPSetupFile(const QString& value);
    QString pRootPath() const;
    void setPRootPath(const QString& value);
    int pUser() const;
    void setPUser(int value);
    QString pStatusText() const;
    void setPStatusText(const QString& value);
    long long phWnd() const;
    void setPhWnd(long long value);
    QString pBackGroundPicture() const;
    void setPBackGroundPicture(const QString& value);
    QString pAppTitle() const;
    void setPAppTitle(const QString& value);
    int pServiceID() const;
    void setPServiceID(int value);
    int pVersion() const;
    void setPVersion(int value);
    QString pTeskIniFile() const;
    void setPTeskIniFile(const QString& value);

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

    class cPrivate;
    std::unique_ptr<cPrivate> d;
};
