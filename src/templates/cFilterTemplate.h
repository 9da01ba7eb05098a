#pragma once

#include <QString>

#include <vector>

// A subdivision of a template group, offered as a button.
class cFilterTemplate {
public:
    QString pConnectionString;
    bool pSQLMode = false;
    QString pTemplateGroupGUID;
    int pID = 0;
    QString pSetupFile;
    QString pTitle;
    int pVersion = 0;
    QString pRootPath;
    QString pDescription;
    QString pGUID;

    // Reads the filter template pID; true when found.
    bool mRead();
};

// The filter templates of one template group, for one edition.
class cFilterTemplates {
public:
    QString pConnectionString;
    bool pSQLMode = false;
    QString pSetupFile;
    QString pTemplateGroupGUID;
    std::vector<cFilterTemplate> pFilterTemplates;
    int pVersion = 0;
    QString pRootPath;

    bool mReadAll();
};
