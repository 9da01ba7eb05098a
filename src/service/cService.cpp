/*
 * Loads one service, the tbMainPlan row with ID pID, in stages chosen by the bits of pTypeOfRead:
 * a few short fields, the full plan row, its staff, and liturgy items built from the rows of
 * pTList. All stages share pConnection and the ini file. Each liturgy item gets the data file its
 * component and content ID point to, a caption and, on request, its content. The free functions
 * give every list row a GUID.
 */
#include "service/cService.h"

#include "infra/COSInfo.h"
#include "infra/cErrFrame.h"
#include "infra/cFieldValues.h"
#include "infra/cGlobals.h"
#include "infra/cPrompt.h"
#include "infra/iProgress.h"
#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"
#include "service/cLiturgyItem.h"
#include "service/cTList.h"

using cFieldValues::toDate;
using cFieldValues::toDateTime;
using cFieldValues::toFlag;
using cFieldValues::toTime;

// Reads the key from the [Files] section of the service's ini file.
QString cService::setting(const QString& key) const
{
    return ReadIni(pTeskIniFile, "Files", key);
}

bool cService::mReadService()
{
    cErrFrame frame("cService.mReadService");
    bool result = false;
    try {
        const QString id = QString::number(pID);
        // The bits are independent; when both short and full reads are set, the full read
        // overwrites the same four fields.
        if (pTypeOfRead & kReadShort) {
            const cResData row = getResData(pConnection, "SELECT " + sorvand::sqlName("Date") + ", " + sorvand::sqlName("Time")
                                                             + ", ServType, Location FROM tbMainPlan WHERE ID=" + id,
                                            kResRecordset);
            if (row.recordset && !row.recordset->eof())
                readFast(*row.recordset);
        }
        if (pTypeOfRead & kReadMainPlan) {
            const cResData row = getResData(pConnection, "SELECT * FROM tbMainPlan WHERE ID=" + id, kResRecordset);
            if (row.recordset && !row.recordset->eof())
                readMainPlan(*row.recordset);
        }
        // Staff are read only after the function list loads. An empty function list yields no
        // staff.
        if ((pTypeOfRead & kReadStaff) && getMinisterFunctions())
            readMinisters();
        if (pTypeOfRead & kReadItems)
            readLiturgyItemsFromTList();
        // GUIDs are given to the list rows even when items were not read.
        if (pTList != nullptr)
            initializeTList(*pTList);
        // Success does not depend on the plan row existing; a missing row just leaves the fields
        // unchanged.
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cService::mWriteService()
{
    gPrompt().show(QStringLiteral("Not implemented: cSrvice.mWriteService"), gAppTitle(), ePromptIcon::None,
                   ePromptButtons::Ok);
    return false;
}

void cService::readFast(const cRecordset& row)
{
    pDate = toDate(row.value("Date"));
    pTime = toTime(row.value("Time"));
    pServiceType = row.text("ServType");
    pLocation = row.text("Location");
}

void cService::readMainPlan(const cRecordset& row)
{
    // whenSet leaves the member's current value in place when the column is NULL. The text and
    // flag columns below are always assigned.
    auto whenSet = [&row](const char* column, auto apply) {
        const QVariant value = row.value(QString::fromLatin1(column));
        if (!value.isNull())
            apply(value);
    };
    pDate = toDate(row.value("Date"));
    pTime = toTime(row.value("Time"));
    pFeast = row.text("Feast");
    pTheme = row.text("Theme");
    pServiceType = row.text("ServType");
    pLocation = row.text("Location");
    whenSet("DayColor", [this](const QVariant& v) { pDayColor = v.toInt(); });
    whenSet("Coffe", [this](const QVariant& v) { pCoffe = toFlag(v); });
    pDonation = row.text("Donation");
    pMusic = row.text("Music");
    // A NULL owner becomes 0.
    pOwnerID = row.value("Owner_ID").toInt();
    whenSet("Detail_ID", [this](const QVariant& v) { pDetailID = v.toInt(); });
    whenSet("Last_Changed", [this](const QVariant& v) { pLastChanged = toDateTime(v); });
    whenSet("Sermon_ID", [this](const QVariant& v) { pSermonID = v.toInt(); });
    whenSet("Agenda_ID", [this](const QVariant& v) { pAgendaID = v.toInt(); });
    whenSet("Buletin_ID", [this](const QVariant& v) { pBuletinID = v.toInt(); });
    whenSet("BibTxt_ID", [this](const QVariant& v) { pBibleTextID = v.toInt(); });
    pBibleReference = row.text("BibRef");
    whenSet("Template_ID", [this](const QVariant& v) { pTemplateID = v.toInt(); });
    whenSet("Feast_ID", [this](const QVariant& v) { pFeastID = v.toInt(); });
    pBaptizm = toFlag(row.value("Baptizm"));
    pCommunion = toFlag(row.value("Communion"));
    pFamilyService = toFlag(row.value("FamilyService"));
    whenSet("Theme_ID", [this](const QVariant& v) { pThemeID = v.toInt(); });
}

bool cService::getMinisterFunctions()
{
    cErrFrame frame("cService.getMinisterFunctions");
    bool result = false;
    try {
        const cResData rows = getResData(pConnection, "SELECT ID, Name FROM tbStaffFunctions", kResRecordset);
        if (rows.recordset) {
            for (cRecordset& set = *rows.recordset; !set.eof(); set.moveNext()) {
                cMinisterFunction function;
                function.pID = set.value("ID").toInt();
                function.pName = set.text("Name");
                // Functions are keyed by their ID as text. Each call appends, so a second call
                // would list every function twice.
                pcolMinisterFunctions.emplace_back(QString::number(function.pID), function);
            }
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

void cService::readMinisters()
{
    cErrFrame frame("cService.readMinisters");
    try {
        // Only the first link row of the service is used. Each function's name is also the column
        // holding that person.
        const cResData row = getResData(pConnection, "SELECT * FROM tbStaffLink WHERE Serv_ID=" + QString::number(pID), kResRecordset);
        if (!row.recordset || row.recordset->eof())
            return;
        for (const auto& [key, function] : pcolMinisterFunctions) {
            cMinister minister;
            minister.pServiceID = pID;
            minister.pFunction = function.pName;
            // Every function gives one cMinister, even when its column is empty.
            minister.pName = row.recordset->text(function.pName);
            pcolMinisters.push_back(minister);
        }
    } catch (...) {
        frame.handle();
    }
}

bool cService::readLiturgyItemsFromTList()
{
    cErrFrame frame("cService.readLiturgyItemsFromTList");
    bool result = false;
    try {
        if (pTList == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the liturgy list"));
        const int count = pTList->ListCount();
        // Progress is shown only when pUseProgressBar is set. The range 0 to count-1 makes the
        // last setValue fill the bar, and std::max keeps an empty list at 0 to 0.
        iProgress* progress = pUseProgressBar ? pProgressBar : nullptr;
        if (progress != nullptr)
            progress->setRange(0, std::max(0, count - 1));
        const QString serviceFile = setting("ServiceFile");
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<cLiturgyItem>();
            item->pVersion = pVersion;
            item->pUser = pUser;
            item->pComponentID = pTList->ItemValues("ComponentID", i).toInt();
            item->pContentID = pTList->ItemValues("ContentID", i).toInt();
            item->pSQLMode = pSQLMode;
            item->pConnectionString = pConnectionString;
            // Component 200 resolves a hymn book from its content ID, and 206 uses the service
            // file. Any other component takes content ID 10000 or lower from the current liturgy
            // file, and 10001 or higher from the service file.
            if (item->pComponentID == 200)
                item->pDataFile = resolveHymnBookFile(item->pContentID);
            else if (item->pComponentID == 206)
                item->pDataFile = serviceFile;
            else
                item->pDataFile = item->pContentID < 10001 ? resolveCurrentLiturgyFile(pTeskIniFile, pVersion)
                                                           : serviceFile;
            // The caption is resolved with this service's ini file, so it does not need the item's
            // own settings set first.
            item->pTitle = resolveCaption(*item, pTList->ItemText(i));
            item->pTeskIniFile = pTeskIniFile;
            item->pTypeOfRead = pTypeOfRead;
            // Content is built only when HTML or text was asked for.
            if (pTypeOfRead & (cLiturgyItem::kReadHtml | cLiturgyItem::kReadText))
                item->mCreateContent();
            pcolLiturgyItems.push_back(item);
            // The list row and pcolLiturgyItems share the same item object.
            pTList->setItemObject(i, item);
            if (progress != nullptr)
                progress->setValue(i);
        }
        // The service file is closed once, after all items have used it.
        closeConnection(serviceFile);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

QString cService::resolveCaption(const cLiturgyItem& item, const QString& listText)
{
    cErrFrame frame("cService.resolveCaption");
    QString result = listText;
    try {
        // Components below 200, and 201, look up a print caption; every other component keeps the
        // list text. An empty caption also keeps the list text.
        if (item.pComponentID >= 200 && item.pComponentID != 201)
            return result;
        const QString liturgy = resolveCurrentLiturgyFile(pTeskIniFile, pVersion);
        const QString caption =
            getResData(sorvand::openDatabase(liturgy, pSQLMode, pConnectionString),
                       "SELECT PrintTitle FROM tbPrintCaptions WHERE ComponentID=" + QString::number(item.pComponentID),
                       kResText, true)
                .text;
        if (!caption.isEmpty())
            result = caption;
    } catch (...) {
        frame.handle();
    }
    return result;
}

QString cService::resolveHymnBookFile(int contentID)
{
    cErrFrame frame("cService.resolveHymnBookFile");
    QString result;
    try {
        // IDs up to 100000 use the default hymn file. Above that, the collection is the ID rounded
        // down to a multiple of 100000, so 250123 gives 200000.
        if (contentID <= 100000) {
            result = setting("HymnFile");
            return result;
        }
        const QString collection = QString::number((contentID / 100000) * 100000);
        const QString dataFolder = getFolder(setting("DataFile"));
        // The ini file name is compared case-insensitively and selects which resource database
        // name is used, with the version number appended.
        const bool rbInstallation = getFileName(pTeskIniFile).toUpper() == "VELDRA RB.INI";
        const QString resources = dataFolder + (rbInstallation ? "Veldra ResourcesRB " : "Veldra Resources ")
                                  + QString::number(pVersion) + ".mdb";
        // In SQL mode the database file is not expected on disk, so only file mode checks for it.
        if (!FileExists(resources) && !pSQLMode)
            return result;
        const cConnectionRef connection = sorvand::openDatabase(resources, pSQLMode, pConnectionString);
        const QString where = " FROM tbBarItems WHERE CollectionID=" + collection;
        const QString dataFile = getResData(connection, "SELECT DataFile" + where, kResText).text;
        // A collection with no entry gives an empty path.
        if (dataFile.isEmpty()) {
            closeConnection(resources);
            return result;
        }
        QString root = getResData(connection, "SELECT RootPath" + where, kResText).text;
        // Without a root path, user collections live in the SongBooks folder under the data
        // folder; others live next to the current liturgy file.
        if (root.isEmpty()) {
            const QVariant userItem = getResData(connection, "SELECT UserItem" + where, kResText).text;
            root = toFlag(userItem) ? dataFolder + "SongBooks/"
                                    : getFolder(resolveCurrentLiturgyFile(pTeskIniFile, pVersion));
        }
        const QString candidate = root + dataFile;
        // Outside SQL mode a missing book file falls back to the default hymn file.
        result = (!FileExists(candidate) && !pSQLMode) ? setting("HymnFile") : candidate;
        closeConnection(resources);
    } catch (...) {
        frame.handle();
    }
    return result;
}

QString sorvand::newItemGuid()
{
    QString guid = COSInfo::GUID();
    // Braces and dashes are removed so the prefixed ID is one unbroken string.
    guid.remove('{').remove('}').remove('-');
    return "Brel" + guid;
}

bool initializeTList(cTList& list)
{
    cErrFrame frame("cTeskPublisherDocument.initializeTList");
    bool result = false;
    try {
        for (int i = 0; i < list.ListCount(); ++i) {
            // Only empty GUIDs are filled, so rows that already have one keep it. The result is
            // true only for a list with at least one row.
            if (list.ItemValues("GUID", i).toString().isEmpty())
                list.setItemValues("GUID", i, sorvand::newItemGuid());
        }
        result = list.ListCount() > 0;
    } catch (...) {
        frame.handle();
    }
    return result;
}
