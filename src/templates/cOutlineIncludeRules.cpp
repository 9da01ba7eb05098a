/*
 * Applies a page template's include settings to each line of the liturgy list, and offers a score
 * search that switches lines from text to score. loadIncludeSettings gives every row a fresh
 * setting and clears its "Status" value. It then gives each row its own copy of the matched
 * setting, trims the score and optional items, and sets "Status". testIncludeSettings fills
 * default word-processor styles for rows whose "Status" is still false, and findScores later flips
 * matching rows to print a score. Rows are reached through the shared cTList, and every setting
 * hangs on the row's cLiturgyItem, which itemOf creates when missing.
 */
#include "templates/cOutlineIncludeRules.h"

#include "infra/cErrFrame.h"
#include "infra/cHostContext.h"
#include "infra/mADO.h"
#include "infra/mMain.h"
#include "service/cLiturgyItem.h"
#include "service/cTList.h"
#include "templates/cIncludeSetting.h"

namespace {

int componentOf(const cTList& list, int row)
{
    return list.ItemValues("ComponentID", row).toInt();
}

int contentOf(const cTList& list, int row)
{
    return list.ItemValues("ContentID", row).toInt();
}

} // namespace

// Only these four edition numbers have a score search. Any other version makes findScores return
// false without touching the list.
bool cOutlineIncludeRules::offersFindScores(int version)
{
    return version == 46 || version == 47 || version == 358 || version == 3580;
}

std::shared_ptr<cLiturgyItem> cOutlineIncludeRules::itemOf(int row)
{
    // The row's item object is shared with the list, so changes made through it are seen by every
    // other reader of that row.
    auto item = pTList->ItemObject(row);
    if (!item) {
        // A row read without its content still carries its setting on an item.
        item = std::make_shared<cLiturgyItem>();
        // The new item takes its component and content IDs from the row's columns, so later checks
        // on the item agree with the list.
        item->pComponentID = componentOf(*pTList, row);
        item->pContentID = contentOf(*pTList, row);
        pTList->setItemObject(row, item);
    }
    return item;
}

std::shared_ptr<cIncludeSetting> cOutlineIncludeRules::settingOf(int row)
{
    // Goes through itemOf, so a row without an item gets both an item and an empty setting here.
    auto item = itemOf(row);
    if (!item->pIncludeSetting)
        item->pIncludeSetting = std::make_shared<cIncludeSetting>();
    return item->pIncludeSetting;
}

bool cOutlineIncludeRules::hasMusicFile(const cLiturgyItem& item, int contentID)
{
    // User texts (above 10000) live in the service database, which has no music.
    if (contentID < 1 || contentID > 10000)
        return false;
    // Looks for tbLitMusic rows with a non-empty file name in the database named by the item's
    // pDataFile. Any returned row counts as a music file.
    const cResData rows = getResData(
        sorvand::openDatabase(item.pDataFile, pSQLMode, pConnectionString),
        resolveLanguageTables("SELECT FileName FROM tbLitMusic WHERE Content_ID=" + QString::number(contentID)
                                  + " AND length(FileName) > 0",
                              pSQLMode),
        kResRows);
    return !rows.isEmpty();
}

void cOutlineIncludeRules::keepScoreIfAllowed(int row, cIncludeSetting& setting)
{
    // Component 200 keeps whatever score flag it came with; no music lookup is made for it.
    const int component = componentOf(*pTList, row);
    if (component == 200)
        return;
    // A song (209) keeps a score it has a music file for; readings and
    // headings never print one.
    const bool noScores = (component >= 202 && component <= 208) || (component >= 211 && component <= 216)
                          || component == 220 || component == 221;
    // For example, component 205 loses its score at once. Component 209 with content 12000 also
    // loses it, because hasMusicFile rejects IDs above 10000.
    if (noScores || !hasMusicFile(*itemOf(row), contentOf(*pTList, row)))
        setting.pIncludeScore = false;
}

bool cOutlineIncludeRules::loadIncludeSettings(const QString& pageTemplateGUID)
{
    cErrFrame frame("fPublisher.loadIncludeSettings");
    bool result = false;
    try {
        if (pTList == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the outline"));
        // Read once, so every row in this pass sees the same value.
        const bool removeOptional = pRemoveOptionalItems;
        cIncludeSettings settings;
        settings.pPageTemplateGUID = pageTemplateGUID;
        settings.pLiturgyTemplateID = pLiturgyTemplateID;
        sorvand::setHostValues(settings, sorvand::hostContextOf(*this));
        // found is false when the page template has no settings for this liturgy template. In that
        // case every row is left with a blank setting and "Status" false.
        const bool found = settings.mReadAll();

        for (int row = 0; row < pTList->ListCount(); ++row) {
            // Resetting first means no setting from an earlier page template survives on any row.
            itemOf(row)->pIncludeSetting = std::make_shared<cIncludeSetting>();
            // "Status" false marks a row for testIncludeSettings to fill with defaults.
            pTList->setItemValues("Status", row, false);
            if (!found)
                continue;
            // A line no setting covers prints nothing: under a template with
            // settings the template decides what is shown, not the defaults.
            const auto matched = settings.match(pTList->ItemValues("GUID", row).toString(), componentOf(*pTList, row));
            // Each line gets its own copy: the switches are per line, even
            // where several lines match one setting by their component.
            auto own = matched ? std::make_shared<cIncludeSetting>(*matched) : std::make_shared<cIncludeSetting>();
            // The music lookup runs only for rows whose matched setting asks for a score.
            if (own->pIncludeScore)
                keepScoreIfAllowed(row, *own);
            // Once found is true, every row reaches this line. That leaves testIncludeSettings
            // with nothing to change, so its defaults apply only when the template had no
            // settings.
            pTList->setItemValues("Status", row, true);
            // A removed optional item leaves nothing behind, not even a lone score.
            if (removeOptional && pTList->ItemText(row).startsWith('[')) {
                own->pIncludeTitle = false;
                own->pIncludeContent = false;
                own->pIncludeScore = false;
            }
            itemOf(row)->pIncludeSetting = own;
        }
        // The 1011 adjustment runs after the matching, so it changes the settings just assigned.
        if (pVersion == 1011)
            customizeIncludeSettings();
        testIncludeSettings();
        // The result reports whether settings were found, not whether defaults were applied.
        result = found;
    } catch (...) {
        frame.handle();
    }
    return result;
}

void cOutlineIncludeRules::testIncludeSettings()
{
    cErrFrame frame("fPublisher.testIncludeSettings");
    try {
        for (int row = 0; row < pTList->ListCount(); ++row) {
            // Rows already settled by loadIncludeSettings, or by an earlier call here, are
            // skipped. Each row is therefore filled at most once until its "Status" is cleared
            // again.
            if (pTList->ItemValues("Status", row).toBool())
                continue;
            cIncludeSetting& setting = *settingOf(row);
            auto set = [&setting](const char* content, const char* title) {
                setting.pContentMSWordStyle = QString::fromLatin1(content);
                setting.pTitleMSWordStyle = QString::fromLatin1(title);
                setting.pIncludeContent = true;
                setting.pIncludeTitle = true;
            };
            // Component 220 and 221 rows get only a title style and keep their content flag as it
            // was. Every other branch turns on both title and content.
            switch (componentOf(*pTList, row)) {
            case 200: case 207: case 208: case 209: case 211:
                set("TeskSongContent", "TeskSongTitle");
                break;
            case 220:
                setting.pTitleMSWordStyle = QStringLiteral("TeskBranch");
                setting.pIncludeTitle = true;
                break;
            case 221:
                setting.pTitleMSWordStyle = QStringLiteral("TeskMainBranch");
                setting.pIncludeTitle = true;
                break;
            case 202: case 203: case 204: case 212: case 213: case 214: case 215: case 216: case 217:
                set("TeskReadingContent", "TeskReadingTitle");
                break;
            default:
                set("TeskLiturgyItemContent", "TeskLiturgyItemTitle");
                break;
            }
            // The bookmark is set to the row's GUID only on this path. cPrintMasks saves the
            // bookmark and later matches it against the GUID column.
            setting.pTeskBookmark = pTList->ItemValues("GUID", row).toString();
            // Marked settled, so a second call leaves the row as it is.
            pTList->setItemValues("Status", row, true);
        }
    } catch (...) {
        frame.handle();
    }
}

void cOutlineIncludeRules::customizeIncludeSettings()
{
    cErrFrame frame("fPublisher.customizeIncludeSettings");
    try {
        static const int templates[] = {1, 3, 4, 6, 8, 10, 14, 23, 29};
        // Only these liturgy template IDs are adjusted; any other ID returns with the list
        // unchanged.
        if (std::find(std::begin(templates), std::end(templates), pLiturgyTemplateID) == std::end(templates))
            return;
        for (int row = 0; row < pTList->ListCount(); ++row) {
            // Only the first row with component 13 is looked at; every path below returns after
            // it.
            if (componentOf(*pTList, row) != 13)
                continue;
            const int content = contentOf(*pTList, row);
            // With content 3887 or 3888, the first component-13 row stays as it is and no later
            // row is tried.
            if (content >= 3887 && content < 3889)
                return;
            // The row becomes a component-220 line with no content, and the list, the setting and
            // the item are all updated to match. Because the settings have already been matched,
            // this row is styled here, not by testIncludeSettings.
            pTList->setItemValues("ComponentID", row, 220);
            pTList->setItemValues("ContentID", row, 0);
            cIncludeSetting& setting = *settingOf(row);
            setting.pTitleMSWordStyle = QStringLiteral("TeskBranch");
            setting.pComponentID = 220;
            setting.pIncludeContent = false;
            setting.pIncludeScore = false;
            // settingOf above has already created the item, so it is present here.
            auto item = pTList->ItemObject(row);
            item->pComponentID = 220;
            item->pContentID = 0;
            return;
        }
    } catch (...) {
        frame.handle();
    }
}

bool cOutlineIncludeRules::findScores()
{
    cErrFrame frame("fPublisher.findScores");
    bool result = false;
    try {
        if (!offersFindScores(pVersion))
            return result;
        auto scoreInsteadOfText = [this](int row) {
            cIncludeSetting& setting = *settingOf(row);
            setting.pIncludeScore = true;
            setting.pIncludeContent = false;
        };
        // Edition 47 replaces the row's content ID with a linked music item. The other editions
        // keep the content and only count its music rows.
        if (pVersion == 47) {
            const cResData links = getResData(sorvand::openDatabase(pRootPath + pSetupFile, pSQLMode, pConnectionString),
                                              "SELECT ContentID, MusicItemID from tbBrelMusicLinks", kResRows);
            if (!links.isEmpty()) {
                for (int row = 0; row < pTList->ListCount(); ++row) {
                    // The result is column-major: rows[0] holds the ContentID values and rows[1]
                    // the MusicItemID values, both indexed by link.
                    for (qsizetype link = 0; link < links.rows[0].size(); ++link) {
                        if (contentOf(*pTList, row) != links.rows[0][link].toInt())
                            continue;
                        const int musicItem = links.rows[1][link].toInt();
                        pTList->setItemValues("ContentID", row, musicItem);
                        itemOf(row)->pContentID = musicItem;
                        scoreInsteadOfText(row);
                        // Only the first link that matches a row is used.
                        break;
                    }
                }
            }
        } else {
            const cConnectionRef liturgy =
                sorvand::openDatabase(resolveCurrentLiturgyFile(pTeskIniFile, pVersion), pSQLMode, pConnectionString);
            for (int row = 0; row < pTList->ListCount(); ++row) {
                // Rows with component 200 or above are never switched to a score in these
                // editions.
                if (componentOf(*pTList, row) >= 200)
                    continue;
                const QString count = getResData(liturgy,
                                                 resolveLanguageTables("SELECT Count(ID) FROM tbLitMusic WHERE Content_ID="
                                                                           + QString::number(contentOf(*pTList, row)),
                                                                       pSQLMode),
                                                 kResText)
                                          .text;
                // A count above zero turns the row's score on and its content off. Rows with no
                // music keep their setting.
                if (count.toInt() > 0)
                    scoreInsteadOfText(row);
            }
        }
        // The window is asked to redraw its marks only once the whole list has been updated.
        if (mUdatePrintVisibility)
            mUdatePrintVisibility();
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}
