#pragma once

#include <QString>

#include <memory>
#include <vector>

// A person with a staff function.
class cMinister {
public:
    QString pFullName;
    int pServiceID = 0;
    QString pName;
    QString pFunction;
};

// A row of tbStaffFunctions.
class cMinisterFunction {
public:
    int pID = 0;
    QString pName;
};

// The staff directory of one church (all churches when it has none).
class cMinisters {
public:
    QString pLocality;
    QString pConnectionString;
    bool pSQLMode = false;
    int pVersion = 0;
    int pUser = 0;
    QString pTeskIniFile;
    std::vector<cMinister> pcolMinisters;

    // True when any person was found. Read each object once.
    bool mReadAll();
};
