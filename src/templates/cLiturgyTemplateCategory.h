#pragma once

#include <QString>

// Which template group fits a service's liturgy template: the entry point of
// the catalog.
class cLiturgyTemplateCategory {
public:
    QString pConnectionString;
    bool pSQLMode = false;
    int pLiturgyTemplateID = 0;
    QString pSetupFile;
    QString pRootPath;
    int pVersion = 0;
    QString pTemplateGroupGUID;
    int pTemplateGroupID = 0;
    int pServiceID = 0;
    QString pTeskIniFile;

    // From the service's plan row.
    bool mResolve();
    // From the given pLiturgyTemplateID (the hosting mode without a plan).
    bool mResolveRB();

    // The system template behind a template: IDs below 1000 are the
    // system's; a user's copy names its original (1 when it cannot be read).
    int getOriginalLiturgyTemplateID(int id);

private:
    bool resolveCategory(int systemTemplate);
};
