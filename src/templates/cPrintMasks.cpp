/*
 * Stores named print masks, which record what to print of each liturgy line, for one page template
 * and liturgy template. cMaskList is a plain list of mask names, each holding its mask ID.
 * cPrintMasks fills that list from tbPrintMasks, saves the current settings of the cTList lines as
 * a new mask, and applies a picked mask back onto the lines' include settings. It can also delete
 * the selected mask. Saving and deleting each write the mask row and its line rows in one
 * transaction.
 */
#include "templates/cPrintMasks.h"

#include "infra/cErrFrame.h"
#include "infra/cFieldValues.h"
#include "infra/cHostContext.h"
#include "infra/mADO.h"
#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"
#include "service/cLiturgyItem.h"
#include "service/cTList.h"
#include "templates/cIncludeSetting.h"

using cFieldValues::flagValue;

void cMaskList::clear()
{
    mTexts.clear();
    mData.clear();
    // Nothing is selected after clearing.
    mSelected = -1;
}

int cMaskList::addItem(const QString& text)
{
    mTexts.append(text);
    // mTexts and mData stay parallel; a new entry carries 0 until setItemData stores its mask ID.
    mData.append(0);
    return int(mTexts.size()) - 1;
}

void cMaskList::setItemData(int index, int data)
{
    // Indexes directly, so index must be an existing entry.
    mData[index] = data;
}

int cMaskList::itemData(int index) const
{
    // QList::value gives 0 for an index outside the list, such as -1.
    return mData.value(index);
}

void cMaskList::removeItem(int index)
{
    mTexts.removeAt(index);
    mData.removeAt(index);
    // Keeps the selection inside the list. With three entries and the last one selected, removing
    // it moves the selection to index 1. Removing the only entry leaves -1.
    if (mSelected >= count())
        mSelected = count() - 1;
}

namespace {

// The line's include setting; a line without one prints nothing.
cIncludeSetting settingOf(const cTList& list, int row)
{
    const auto item = list.ItemObject(row);
    // The setting is copied, so a saved mask never changes the line itself.
    return item && item->pIncludeSetting ? *item->pIncludeSetting : cIncludeSetting();
}

} // namespace

QString cPrintMasks::resolveDataFile()
{
    cErrFrame frame("cPrintMasks.resolveDataFile");
    QString result;
    try {
        // Returns an empty string when the store path cannot be resolved.
        result = sorvand::hostContextOf(*this).storeFile(cHostContext::eStore::PrintMasks);
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cPrintMasks::mSaveMask()
{
    cErrFrame frame("cPrintMasks.mSaveMask");
    bool result = false;
    try {
        const cConnectionRef connection = sorvand::openDatabase(resolveDataFile(), pSQLMode, pConnectionString);
        if (!connection)
            return result;
        // The mask and its lines are saved together or not at all.
        connection->inTransaction([&] {
            // The name and page template GUID are bound as parameters. The new mask ID links each
            // line row below.
            const qlonglong id = connection->insertReturningId(
                {"INSERT INTO tbPrintMasks (MaskName, PageTemplateGUID, LiturgyTemplateID) VALUES (?, ?, "
                     + QString::number(pLiturgyTemplateID) + ")",
                 {pMaskName, pPageTemplateGUID}});
            // A mask saved with no outline has a header row but no line rows.
            const int lines = pTList != nullptr ? pTList->ListCount() : 0;
            for (int row = 0; row < lines; ++row) {
                const cIncludeSetting setting = settingOf(*pTList, row);
                // Each line is saved under its bookmark, but loadPrintMask matches on the list's
                // GUID column. A line is therefore restored only where the two agree.
                connection->execute(
                    {"INSERT INTO tbPrintMaskIncludeSettings (PrintMaskID, ItemGUID, IncludeTitle, IncludeContent, "
                     "IncludeScore) VALUES (" + QString::number(id) + ", ?, "
                         + QString::number(flagValue(setting.pIncludeTitle)) + ", "
                         + QString::number(flagValue(setting.pIncludeContent)) + ", "
                         + QString::number(flagValue(setting.pIncludeScore)) + ")",
                     {setting.pTeskBookmark}});
            }
        });
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cPrintMasks::mReadAll()
{
    cErrFrame frame("cPrintMasks.mReadAll");
    bool result = false;
    try {
        if (pctList == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the mask list"));
        // The list is emptied even when the read fails, so stale masks never stay shown.
        pctList->clear();
        const cResData data = getResData(sorvand::openDatabase(resolveDataFile(), pSQLMode, pConnectionString),
                                         {"SELECT ID, MaskName FROM tbPrintMasks WHERE PageTemplateGUID=? AND "
                                          "LiturgyTemplateID=" + QString::number(pLiturgyTemplateID),
                                          {pPageTemplateGUID}},
                                         kResRows);
        if (!data.isEmpty()) {
            for (qsizetype row = 0; row < data.rows[0].size(); ++row) {
                // Each entry shows the mask name and holds the mask ID for loading and deleting.
                const int index = pctList->addItem(data.rows[1][row].toString());
                pctList->setItemData(index, data.rows[0][row].toInt());
            }
            // True only when at least one mask exists for this page and liturgy template.
            result = true;
        }
        if (pctList->count() > 0)
            pctList->setSelectedIndex(0);
    } catch (...) {
        frame.handle();
    }
    return result;
}

void cPrintMasks::itemPicked()
{
    // A load happens only when an entry is selected; the cursor is restored afterwards.
    if (pctList != nullptr && pctList->selectedIndex() >= 0) {
        showHourglass();
        loadPrintMask();
        restoreCursor();
    }
}

void cPrintMasks::mouseUp(int button)
{
    // Button 2 opens the mask menu, but only over a selected entry and with a window to show it.
    if (button == 2 && pctList != nullptr && pctList->selectedIndex() >= 0 && pfParent != nullptr)
        pfParent->showPrintMaskMenu();
}

bool cPrintMasks::loadPrintMask()
{
    cErrFrame frame("cPrintMasks.loadPrintMask");
    bool result = false;
    try {
        // Relies on the selection that itemPicked has already checked.
        const int id = pctList->itemData(pctList->selectedIndex());
        const cResData data = getResData(sorvand::openDatabase(resolveDataFile(), pSQLMode, pConnectionString),
                                         "SELECT ItemGUID, IncludeTitle, IncludeContent, IncludeScore FROM "
                                         "tbPrintMaskIncludeSettings WHERE PrintMaskID=" + QString::number(id),
                                         kResRows);
        if (!data.isEmpty() && pTList != nullptr) {
            for (int line = 0; line < pTList->ListCount(); ++line) {
                const QString guid = pTList->ItemValues("GUID", line).toString();
                const auto item = pTList->ItemObject(line);
                // A linear search per line; the first saved row with the line's GUID wins. Lines
                // with no saved row keep their current flags.
                for (qsizetype row = 0; row < data.rows[0].size(); ++row) {
                    if (data.rows[0][row].toString() != guid)
                        continue;
                    // Lines without an item or setting are left alone; no setting is created for
                    // them.
                    if (item && item->pIncludeSetting) {
                        item->pIncludeSetting->pIncludeTitle = cFieldValues::toFlag(data.rows[1][row]);
                        item->pIncludeSetting->pIncludeContent = cFieldValues::toFlag(data.rows[2][row]);
                        item->pIncludeSetting->pIncludeScore = cFieldValues::toFlag(data.rows[3][row]);
                    }
                    break;
                }
            }
            result = true;
        }
        // The window is refreshed and the panel closed even when the mask had no rows.
        if (pfParent != nullptr) {
            pfParent->mUdatePrintVisibility();
            pfParent->mHidePanel();
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cPrintMasks::mDeletePrintMask()
{
    cErrFrame frame("cPrintMasks.mDeletePrintMask");
    bool result = false;
    try {
        if (pctList == nullptr || pctList->selectedIndex() < 0)
            return result;
        const QString id = QString::number(pctList->itemData(pctList->selectedIndex()));
        const cConnectionRef connection = sorvand::openDatabase(resolveDataFile(), pSQLMode, pConnectionString);
        if (!connection)
            return result;
        // The mask and its line rows are removed together.
        connection->inTransaction([&] {
            connection->execute("DELETE FROM tbPrintMasks WHERE ID=" + id);
            connection->execute("DELETE FROM tbPrintMaskIncludeSettings WHERE PrintMaskID=" + id);
        });
        // The list entry goes only after the transaction. removeItem then moves the selection back
        // if it falls off the end.
        pctList->removeItem(pctList->selectedIndex());
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}
