/*
 * Loads every template group of one edition from the setup database into pPageTemplateGroups. The
 * list is emptied first, so a failed or empty read leaves no groups. The result is true only when
 * at least one row was read and every row was converted.
 */
#include "templates/cPageTemplateGroup.h"

#include "infra/cErrFrame.h"
#include "templates/cCatalogRead.h"

using namespace cCatalogRead;

bool cPageTemplateGroups::mReadAll()
{
    cErrFrame frame("cPageTemplateGroups.mReadAll");
    bool result = false;
    pPageTemplateGroups.clear();
    try {
        const cResData data = rows(pRootPath, pSetupFile, pSQLMode, pConnectionString,
                                   "SELECT ID, GUID, Title, Description FROM tbBrelTemplateGroups WHERE Version="
                                       + QString::number(pVersion));
        if (data.isEmpty())
            return result;
        for (qsizetype row = 0; row < data.rows[0].size(); ++row) {
            cPageTemplateGroup made;
            made.pID = required(data, 0, row, "ID").toInt();
            made.pGUID = required(data, 1, row, "GUID").toString();
            made.pTitle = required(data, 2, row, "Title").toString();
            made.pDescription = required(data, 3, row, "Description").toString();
            // Each group takes the edition it was read for; the query does not return that column.
            made.pVersion = pVersion;
            pPageTemplateGroups.push_back(made);
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}
