#pragma once

#include "infra/cWinPosition.h"

#include <QString>

#include <functional>
#include <memory>

class cTeskPublisher;
class iBrelSettings;
class iHostComponent;

// What the entry object needs of the component's main window. The entry
// object sets the host values in the order it documents, then calls
// mInitialize.
class iPublisherWindow : public iPlacedWindow {
public:
    QString pAppTitle;
    QString pTeskIniFile;
    QString pRootPath;
    QString pBackGroundPicture;
    int pSubLanguage = 0;
    QString pSetupFile;
    int pVersion = 0;
    int pUser = 0;
    bool pSQLMode = false;
    QString pConnectionString;
    cTeskPublisher* pApp = nullptr;
    // The host's settings object (the entry object's pBrelSettings, handed
    // over with pApp because the window cannot call up into the entry
    // object); with one the window runs in the hosted mode.
    std::shared_ptr<iBrelSettings> pBrelSettings;
    // Creates a component the host registered under a programmatic
    // identifier; nullptr when none is registered.
    std::function<std::unique_ptr<iHostComponent>(const QString& progId)> pCreateHostComponent;
    int pServiceID = 0;

    virtual long long hWnd() const = 0;
    virtual bool mInitialize() = 0;
    virtual bool mReInitialize(int serviceID) = 0;
    virtual void mOpenExistingDocument(int documentID) = 0;
    virtual void postProcess() = 0;
    virtual void setLeftPaneWidth(int width) = 0;
    // The platform's set-foreground-window.
    virtual void bringToFront() = 0;
    // Shows the window (not modal), enabled, and activates it.
    virtual void showAndActivate() = 0;
};
