/*
 * Finds the template group of a service or template. mResolve reads the service's template from
 * tbMainPlan in the plan database, while mResolveRB starts from pLiturgyTemplateID as given. Both
 * trace it back to its system template and look that up in tbBrelLiturgyTemplateCategories for the
 * edition. mResolve stores the traced ID in pLiturgyTemplateID; mResolveRB leaves it unchanged.
 */
#include "templates/cLiturgyTemplateCategory.h"

#include "infra/cErrFrame.h"
#include "infra/cFieldValues.h"
#include "infra/mADO.h"
#include "infra/mVBFileDisk.h"
#include "service/cTListLiturgy.h"
#include "templates/cCatalogRead.h"

using cFieldValues::toNumber;
bool cLiturgyTemplateCategory::mResolve()
{
    cErrFrame frame("cLiturgyTemplateCategory.mResolve");
    bool result = false;
    const QString planFile = ReadIni(pTeskIniFile, "Files", "PlanFile");
    try {
        if (!FileExists(planFile) && !pSQLMode)
            return result;
        int templateID = 0;
        const QString value = getResData(sorvand::openDatabase(planFile, pSQLMode, pConnectionString),
                                         "SELECT Template_ID FROM tbMainPlan WHERE ID=" + QString::number(pServiceID), kResText)
                                  .text;
        // A Template_ID that does not read as a number leaves the members unchanged and returns
        // false.
        if (toNumber(value, &templateID)) {
            pLiturgyTemplateID = getOriginalLiturgyTemplateID(templateID);
            result = resolveCategory(pLiturgyTemplateID);
        }
    } catch (...) {
        frame.handle();
    }
    closeConnection(planFile);
    return result;
}

bool cLiturgyTemplateCategory::mResolveRB()
{
    cErrFrame frame("cLiturgyTemplateCategory.mResolveRB");
    bool result = false;
    try {
        result = resolveCategory(getOriginalLiturgyTemplateID(pLiturgyTemplateID));
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cLiturgyTemplateCategory::resolveCategory(int systemTemplate)
{
    const cResData data = cCatalogRead::rows(
        pRootPath, pSetupFile, pSQLMode, pConnectionString,
        "SELECT TemplateGroupID, TemplateGroupGUID FROM tbBrelLiturgyTemplateCategories WHERE LiturgyTemplateID="
            + QString::number(systemTemplate) + " AND Version=" + QString::number(pVersion));
    if (data.isEmpty())
        return false;
    // Only the first matching row counts. TemplateGroupID is read without a null check, while a
    // null GUID reads as empty.
    pTemplateGroupID = data.rows[0][0].toInt();
    pTemplateGroupGUID = cCatalogRead::text(data, 1, 0);
    return true;
}

int cLiturgyTemplateCategory::getOriginalLiturgyTemplateID(int id)
{
    cErrFrame frame("cLiturgyTemplateCategory.getOriginalLiturgyTemplateID");
    // If the lookup fails, the frame handles the failure and the given ID is returned unchanged.
    int result = id;
    try {
        result = sorvand::originalLiturgyTemplateID(pTeskIniFile, pSQLMode, pConnectionString, id);
    } catch (...) {
        frame.handle();
    }
    return result;
}
