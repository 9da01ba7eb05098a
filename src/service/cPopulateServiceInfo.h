#pragma once

#include <QString>

class cService;
class cTList;

// Fills the information pane's list with the service facts or the staff of
// the service's church.
class cPopulateServiceInfo {
public:
    // Pictures of the entries.
    static constexpr int kStaffPicture = 2011;
    static constexpr int kFactPicture = 2012;

    QString pConnectionString;
    bool pSQLMode = false;
    cTList* pTList = nullptr;
    const cService* pService = nullptr;
    int pVersion = 0;
    int pUser = 0;
    QString pTeskIniFile;

    void mPopulateMinisters();
    void mPopulateServiceInfo();

    // The name of a liturgical colour code.
    static QString getDayColor(int code);
    // The service time as the edition shows it.
    static QString formatServiceTime(const class QTime& time, int version);
};
