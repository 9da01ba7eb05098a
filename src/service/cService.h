#pragma once

#include "infra/mADO.h"
#include "service/cMinister.h"

#include <QDate>
#include <QMap>
#include <QTime>

#include <memory>
#include <vector>

class cLiturgyItem;
class cTList;
class iProgress;
class cRecordset;

// The in-memory record of one service: its plan row, its staff and the items
// of its liturgy order.
class cService {
public:
    // Bits of pTypeOfRead.
    static constexpr int kReadShort = 1;
    static constexpr int kReadMainPlan = 2;
    static constexpr int kReadStaff = 8;
    static constexpr int kReadItems = 16;

    int pID = 0;
    QDate pDate;
    QTime pTime;
    QString pFeast;
    QString pTheme;
    QString pServiceType;
    QString pLocation;
    int pDayColor = 0;
    bool pCoffe = false;
    QString pDonation;
    QString pMusic;
    int pOwnerID = 0;
    int pDetailID = 0;
    QDateTime pLastChanged;
    int pSermonID = 0;
    int pAgendaID = 0;
    int pBuletinID = 0;
    int pBibleTextID = 0;
    QString pBibleReference;
    int pTemplateID = 0;
    int pFeastID = 0;
    bool pBaptizm = false;
    bool pCommunion = false;
    bool pFamilyService = false;
    int pThemeID = 0;

    cConnectionRef pConnection;
    int pTypeOfRead = 0;
    cTList* pTList = nullptr;
    QString pTeskIniFile;
    int pVersion = 0;
    int pUser = 0;
    bool pSQLMode = false;
    QString pConnectionString;
    bool pUseProgressBar = false;
    iProgress* pProgressBar = nullptr;

    // Staff functions keyed by the decimal text of their ID, in read order.
    std::vector<std::pair<QString, cMinisterFunction>> pcolMinisterFunctions;
    std::vector<cMinister> pcolMinisters;
    std::vector<std::shared_ptr<cLiturgyItem>> pcolLiturgyItems;

    bool mReadService();
    bool mWriteService();

    // The hymnal database that holds a hymn.
    QString resolveHymnBookFile(int contentID);
    // The printed caption of a list item.
    QString resolveCaption(const cLiturgyItem& item, const QString& listText);

private:
    void readFast(const cRecordset& row);
    void readMainPlan(const cRecordset& row);
    bool getMinisterFunctions();
    void readMinisters();
    bool readLiturgyItemsFromTList();
    QString setting(const QString& key) const;
};

// Gives every item of the list without a GUID a new one ("Brel" and at most
// 32 hexadecimal digits); true when the list has items.
bool initializeTList(cTList& list);

namespace sorvand {

// "Brel" followed by a new GUID without braces and hyphens.
QString newItemGuid();

} // namespace sorvand
