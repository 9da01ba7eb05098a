/*
 * Fills a cTList with a stored liturgy order and adapts it for use. mLoad chooses where to read
 * from: a service's order in tbServices, a built-in template in tbTemplates for IDs below 1000, or
 * else a user template in tbUserTemplates. It copies the stored bytes to a temporary file and
 * loads them into the list; normalise then moves component and content from mark and long value
 * into cells. mLoadRBService does the same from a given file, while serviceDataOf copies the cells
 * back before saving. When pVersion is 1011, customizeOutput reorders items and adds some.
 */
#include "service/cTListLiturgy.h"

#include "cTeskPublisher.h"
#include "infra/COSInfo.h"
#include "infra/cErrFrame.h"
#include "infra/cFieldValues.h"
#include "infra/mADO.h"
#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"
#include "infra/modLog.h"
#include "service/cTList.h"

#include <QFile>

namespace {

// The GUID cells of the two items that customizeOutput adds.
const QString kFirstPartGuid = QStringLiteral("BrelA9C079D285C042CA937CFEC9BD518523");
const QString kSecondPartGuid = QStringLiteral("Brel85CF9E5FD26647C6B26133D26DE4D9C7");

} // namespace

using cFieldValues::toNumber;

// IDs below 1000 are returned as they are; a higher ID is looked up in tbUserTemplates for its
// TemplateOriginal.
int sorvand::originalLiturgyTemplateID(const QString& iniFile, bool sqlMode, const QString& serverConnectionString, int id)
{
    if (id < 1000)
        return id;
    const QString planFile = ReadIni(iniFile, "Files", "PlanFile");
    int result = 1;
    toNumber(getResData(sorvand::openDatabase(planFile, sqlMode, serverConnectionString),
                        "SELECT TemplateOriginal FROM tbUserTemplates WHERE ID=" + QString::number(id), kResText)
                 .text,
             &result);
    closeConnection(planFile);
    return result;
}

// Works on a copy, so the caller's list keeps its marks. Each item's ComponentID and ContentID
// cells go into mark and long value, with a missing cell giving 0, and then the copy is saved.
QByteArray sorvand::serviceDataOf(const cTList& order)
{
    cTList saved = order;
    for (int i = 0; i < saved.ListCount(); ++i) {
        saved.setItemMark(i, saved.ItemValues("ComponentID", i).toInt());
        saved.setItemLngValue(i, saved.ItemValues("ContentID", i).toInt());
    }
    return saved.Save();
}

cTListLiturgy::~cTListLiturgy()
{
    // mLoad only closes the plan database, so the service database read by getBinaryToFile is
    // closed here.
    closeConnection(ReadIni(pTeskIniFile, "Files", "ServiceFile"));
}

bool cTListLiturgy::mLoad()
{
    // Errors raised in the try go to the frame's handler, and the plan connection and temporary
    // file are released either way. result is true only when the order was both fetched and
    // loaded.
    cErrFrame frame("cTListLiturgy.mLoad");
    bool result = false;
    const QString planFile = ReadIni(pTeskIniFile, "Files", "PlanFile");
    const QString temporary = COSInfo::TempFile("VEL");
    try {
        // For a service, pID is first set to the service's Template_ID from tbMainPlan, and
        // customizeOutput later checks that ID.
        if (!pLoadTemplate) {
            toNumber(getResData(sorvand::openDatabase(planFile, pSQLMode, pConnectionString),
                                "SELECT Template_ID FROM tbMainPlan WHERE ID=" + QString::number(pServiceID), kResText)
                         .text,
                     &pID);
            closeConnection(planFile);
            mDatabase = ReadIni(pTeskIniFile, "Files", "ServiceFile");
            mStatement = "SELECT TListData FROM tbServices WHERE Event_ID=" + QString::number(pServiceID);
            mCaptionStatement = "SELECT ServType FROM tbMainPlan WHERE ID=" + QString::number(pServiceID);
        } else if (pID < 1000) {
            mDatabase = resolveCurrentLiturgyFile(pTeskIniFile, pVersion);
            mStatement = "SELECT TListData FROM tbTemplates WHERE ID=" + QString::number(pID);
            mCaptionStatement = "SELECT Name FROM tbTemplates WHERE ID=" + QString::number(pID);
        } else {
            mDatabase = planFile;
            mStatement = "SELECT TListData FROM tbUserTemplates WHERE ID=" + QString::number(pID);
            mCaptionStatement = "SELECT Name FROM tbUserTemplates WHERE ID=" + QString::number(pID);
        }
        if (pTList == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the liturgy list"));

        // A missing or empty stored value makes getBinaryToFile false, so the list is left as it
        // was and result stays false; the caption is still read.
        if (getBinaryToFile(temporary) && loadTListData(temporary)) {
            normalise(false);
            if (pVersion == 1011)
                customizeOutput();
            result = true;
        }
        if (pTList->ShowCaption && !mCaptionStatement.isEmpty()) {
            // The service's caption lives in the plan database, a template's beside its order.
            const QString captionDatabase = pLoadTemplate ? mDatabase : planFile;
            const QString caption =
                getResData(sorvand::openDatabase(captionDatabase, pSQLMode, pConnectionString), mCaptionStatement, kResText).text;
            // An empty caption keeps the list's current one.
            if (!caption.isEmpty())
                pTList->Caption = caption;
        }
    } catch (...) {
        frame.handle();
    }
    closeConnection(planFile);
    deleteFile(temporary);
    return result;
}

// Writes the TListData value to the file in kChunkSize pieces and answers whether the file ends up
// non-empty; a missing row is logged and answers false.
bool cTListLiturgy::getBinaryToFile(const QString& file)
{
    cErrFrame frame("cTListLiturgy.getBinaryToFile");
    bool result = false;
    try {
        const cResData row = getResData(sorvand::openDatabase(mDatabase, pSQLMode, pConnectionString), mStatement, kResRecordset);
        if (!row.recordset || row.recordset->eof()) {
            modLog::writeLog({"Requested record not found....", "cTListLiturgy", "getBinaryToFile"});
            return result;
        }
        const QByteArray stored = row.recordset->value("TListData").toByteArray();
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            raiseFailure(errNo::PermissionDenied, "Cannot write " + file + ": " + out.errorString());
        for (qsizetype at = 0; at < stored.size(); at += kChunkSize)
            out.write(stored.mid(at, kChunkSize));
        out.close();
        result = QFile(file).size() > 0;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cTListLiturgy::loadTListData(const QString& file)
{
    cErrFrame frame("cTListLiturgy.loadTListData");
    bool result = false;
    try {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            raiseFailure(errNo::FileNotFound, "Cannot read " + file + ": " + in.errorString());
        // Appends to the items the list already holds.
        pTList->LoadAndAdd(in);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Sets every item to white with no picture, then fills the cells. ComponentID comes from mark when
// fromOlderColumns is true or the cell is not above 0; ContentID always comes from long value. For
// example, mark 12 with no ComponentID cell gives ComponentID 12. For a stored order, an item with
// ComponentID 205 gets the service's sermon document ID as its ContentID.
void cTListLiturgy::normalise(bool fromOlderColumns)
{
    for (int i = 0; i < pTList->ListCount(); ++i) {
        pTList->setItemBackColor(i, cTList::kWhite);
        pTList->setImage(i, QString());
        if (fromOlderColumns || pTList->ItemValues("ComponentID", i).toInt() <= 0)
            pTList->setItemValues("ComponentID", i, pTList->ItemMark(i));
        pTList->setItemValues("ContentID", i, pTList->ItemLngValue(i));
        if (!fromOlderColumns && pTList->ItemValues("ComponentID", i).toInt() == 205)
            pTList->setItemValues("ContentID", i, getSermonDocID(pServiceID));
    }
}

// Reads the service's tbDocuments row with DocType 5 and class DOC; a raised error returns 0.
int cTListLiturgy::getSermonDocID(int serviceID)
{
    cErrFrame frame("cTListLiturgy.getSermonDocID");
    int result = 0;
    try {
        const QString docFile = ReadIni(pTeskIniFile, "Files", "DocFile");
        toNumber(getResData(sorvand::openDatabase(docFile, pSQLMode, pConnectionString),
                            "SELECT ID FROM tbDocuments WHERE Event_ID = " + QString::number(serviceID)
                                + " AND DocType = 5 AND DocClass = 'DOC'",
                            kResText)
                     .text,
                 &result);
        closeConnection(docFile);
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Falls back to the given ID when the lookup raises.
int cTListLiturgy::getOriginalLiturgyTemplateID(int id)
{
    cErrFrame frame("cTListLiturgy.getOriginalLiturgyTemplateID");
    int result = id;
    try {
        result = sorvand::originalLiturgyTemplateID(pTeskIniFile, pSQLMode, pConnectionString, id);
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cTListLiturgy::mLoadRBService(const QString& file)
{
    cErrFrame frame("cTListLiturgy.mLoadRBService");
    bool result = false;
    // The result does not depend on loadTListData, which handles its own errors: it is true once
    // these steps run without raising.
    try {
        if (pTList == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the liturgy list"));
        if (loadTListData(file)) {
            // true makes ComponentID always come from mark, and no sermon document is looked up.
            normalise(true);
            if (pVersion == 1011)
                customizeOutput();
            if (pTList->ShowCaption && pBrelSettings)
                pTList->Caption = pBrelSettings->pTemplateName();
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

void cTListLiturgy::customizeOutput()
{
    cErrFrame frame("cTListLiturgy.customizeOutput");
    try {
        // Acts only when the original template ID is 1 to 29 and the order holds items with
        // components 13 and 14.
        const int original = getOriginalLiturgyTemplateID(pID);
        if (original < 1 || original > 29)
            return;
        cTList& list = *pTList;
        // Items are tracked by bookmark because each move and insert shifts rows. When a component
        // appears twice, the last one wins, and mark220 is set only for a 220 item directly after
        // a 14 item.
        qint32 mark13 = 0, mark14 = 0, mark15 = 0, mark16 = 0, mark17 = 0, mark220 = 0;
        for (int i = 0; i < list.ListCount(); ++i) {
            switch (list.ItemValues("ComponentID", i).toInt()) {
            case 13: mark13 = list.ItemBM(i); break;
            case 14:
                mark14 = list.ItemBM(i);
                if (i + 1 < list.ListCount() && list.ItemValues("ComponentID", i + 1).toInt() == 220)
                    mark220 = list.ItemBM(i + 1);
                break;
            case 15: mark15 = list.ItemBM(i); break;
            case 16: mark16 = list.ItemBM(i); break;
            case 17: mark17 = list.ItemBM(i); break;
            default: break;
            }
        }
        if (mark13 == 0 || mark14 == 0)
            return;

        const QString hymn = QString::number(list.ItemValues("ContentID", list.IndexByBM(mark13)).toInt());
        const QString liturgy = resolveCurrentLiturgyFile(pTeskIniFile, pVersion);
        const cConnectionRef connection = sorvand::openDatabase(liturgy, pSQLMode, pConnectionString);
        int firstPart = 0;
        int secondPart = 0;
        toNumber(getResData(connection,
                            resolveLanguageTables("SELECT ID FROM tbContent WHERE LineID=188 AND HymnID=" + hymn, pSQLMode),
                            kResText).text,
                 &firstPart);
        toNumber(getResData(connection,
                            resolveLanguageTables("SELECT ID FROM tbContent WHERE LineID=189 AND HymnID=" + hymn, pSQLMode),
                            kResText).text,
                 &secondPart);

        // Adds a sibling after the marked item's subtree, sets its cells, and returns its bookmark
        // so later steps can find it after further moves.
        auto addAfter = [&list](qint32 mark, const QString& text, int component, int content, const QString& guid) {
            list.AddAfter(list.IndexByBM(mark), text);
            const int row = list.NewIndex();
            list.setItemValues("ComponentID", row, component);
            list.setItemValues("ContentID", row, content);
            list.setItemValues("GUID", row, guid);
            return list.ItemBM(row);
        };

        // Each step places its item right after the one before, giving 14, 15, first part, 16,
        // second part, 17. Traced: rows 14,17,15,16 become 14,15,17,16, then 14,15,F,17,16, then
        // 14,15,F,16,17, and finally 14,15,F,16,S,17.
        if (mark15 != 0)
            list.MoveItem(list.IndexByBM(mark15), list.IndexByBM(mark14), cTList::tlNext);
        // Without a component-15 item the first part follows the component-14 item.
        qint32 last = addAfter(mark15 != 0 ? mark15 : mark14, "Eucharistic Prayer (first part)", 188, firstPart,
                               kFirstPartGuid);
        if (mark16 != 0) {
            list.MoveItem(list.IndexByBM(mark16), list.IndexByBM(last), cTList::tlNext);
            last = addAfter(mark16, "Eucharistic Prayer (second part)", 189, secondPart, kSecondPartGuid);
        }
        if (mark17 != 0)
            list.MoveItem(list.IndexByBM(mark17), list.IndexByBM(last), cTList::tlNext);
        // The component-220 item that directly followed the 14 item is removed last, with any
        // children it has.
        if (mark220 != 0 && list.IsValidBM(mark220))
            list.RemoveItem(list.IndexByBM(mark220));
    } catch (...) {
        frame.handle();
    }
}
