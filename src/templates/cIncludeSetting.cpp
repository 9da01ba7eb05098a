/*
 * Loads the include settings of one page template, liturgy template and edition from
 * tbBrelIncludeSettings. It also picks the setting that governs a liturgy line. mReadAll appends
 * each row as a shared setting keyed by its ID; match and overruleIncludeSetting scan that list in
 * order, first by the line's bookmark GUID and then by component.
 */
#include "templates/cIncludeSetting.h"

#include "infra/cErrFrame.h"
#include "infra/cFieldValues.h"
#include "templates/cCatalogRead.h"

using namespace cCatalogRead;

bool cIncludeSettings::mReadAll()
{
    cErrFrame frame("cIncludeSettings.mReadAll");
    bool result = false;
    try {
        const cResData data = rows(
            pRootPath, pSetupFile, pSQLMode, pConnectionString,
            {"SELECT ID, GUID, LiturgyTemplateID, ComponentID, TeskBookMark, IncludeTitle, TitleMSWordStyle, "
             "IncludeContent, ContentMSWordStyle, IncludeScore FROM tbBrelIncludeSettings WHERE PageTemplateGUID=? "
             "AND LiturgyTemplateID = " + QString::number(pLiturgyTemplateID) + " AND Version=" + QString::number(pVersion),
             {pPageTemplateGUID}});
        if (data.isEmpty())
            return result;
        for (qsizetype row = 0; row < data.rows[0].size(); ++row) {
            auto setting = std::make_shared<cIncludeSetting>();
            setting->pID = required(data, 0, row, "ID").toInt();
            setting->pGUID = text(data, 1, row);
            setting->pLiturgyTemplateID = required(data, 2, row, "LiturgyTemplateID").toInt();
            setting->pComponentID = required(data, 3, row, "ComponentID").toInt();
            setting->pTeskBookmark = text(data, 4, row);
            setting->pIncludeTitle = cFieldValues::toFlag(required(data, 5, row, "IncludeTitle"));
            setting->pTitleMSWordStyle = text(data, 6, row);
            setting->pIncludeContent = cFieldValues::toFlag(required(data, 7, row, "IncludeContent"));
            setting->pContentMSWordStyle = text(data, 8, row);
            setting->pIncludeScore = cFieldValues::toFlag(required(data, 9, row, "IncludeScore"));
            setting->pSQLMode = pSQLMode;
            setting->pConnectionString = pConnectionString;
            const QString key = QString::number(setting->pID);
            // Keys are checked against the list as it stands, and mReadAll does not clear it
            // first. Reading twice into one object therefore raises KeyAlreadyInCollection on the
            // first row. A duplicate ID within one read fails the same way, keeping the rows added
            // before it.
            for (const auto& existing : pIncludeSettings) {
                if (existing.first == key)
                    raiseFailure(errNo::KeyAlreadyInCollection, "This key is already associated with an element of this collection: " + key);
            }
            pIncludeSettings.emplace_back(key, setting);
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

std::shared_ptr<cIncludeSetting> cIncludeSettings::overruleIncludeSetting(int component) const
{
    // A linear scan in which the first setting with the component wins.
    for (const auto& [key, setting] : pIncludeSettings) {
        if (setting->pComponentID == component)
            return setting;
    }
    return nullptr;
}

std::shared_ptr<cIncludeSetting> cIncludeSettings::match(const QString& lineGuid, int lineComponent) const
{
    for (const auto& [key, setting] : pIncludeSettings) {
        // For example, a setting bookmarked with the line's GUID but made for component 4, on a
        // line that now has component 7, gives way to the first component-7 setting. If there is
        // none, it still applies.
        if (setting->pTeskBookmark == lineGuid) {
            if (setting->pComponentID == lineComponent)
                return setting;
            const auto byComponent = overruleIncludeSetting(lineComponent);
            return byComponent ? byComponent : setting;
        }
    }
    // A line added after the settings were made prints as its component does.
    return overruleIncludeSetting(lineComponent);
}
