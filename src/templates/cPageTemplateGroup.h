#pragma once

#include <QString>

#include <vector>

// A broad kind of booklet; the group of a service follows from its liturgy template.
class cPageTemplateGroup {
public:
    QString pDescription;
    QString pTitle;
    int pVersion = 0;
    QString pGUID;
    int pID = 0;
};

// The template groups of one edition.
class cPageTemplateGroups {
public:
    QString pConnectionString;
    bool pSQLMode = false;
    std::vector<cPageTemplateGroup> pPageTemplateGroups;
    QString pSetupFile;
    QString pRootPath;
    int pVersion = 0;

    bool mReadAll();
};
