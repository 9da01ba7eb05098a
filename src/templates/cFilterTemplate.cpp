/*
 * Reads filter templates from tbBrelFilterTemplates in the setup database. mRead loads one
 * template by ID into its own members; mReadAll loads all templates of one group and edition into
 * a list of new objects that inherit the host values. Both use kColumns, so field indexes 0 to 4
 * follow its column order.
 */
#include "templates/cFilterTemplate.h"

#include "infra/cErrFrame.h"
#include "infra/cHostContext.h"
#include "templates/cCatalogRead.h"

using namespace cCatalogRead;

namespace {

const QString kColumns = QStringLiteral("SELECT ID, GUID, Title, Description, TemplateGroupGUID FROM tbBrelFilterTemplates");

} // namespace

bool cFilterTemplate::mRead()
{
    cErrFrame frame("cFilterTemplate.mRead");
    bool result = false;
    try {
        const cResData data = rows(pRootPath, pSetupFile, pSQLMode, pConnectionString,
                                   kColumns + " WHERE ID=" + QString::number(pID));
        // No row means pID is unknown; the members keep their old values and false is returned.
        if (data.isEmpty())
            return result;
        pDescription = required(data, 3, 0, "Description").toString();
        pGUID = required(data, 1, 0, "GUID").toString();
        pTitle = required(data, 2, 0, "Title").toString();
        pTemplateGroupGUID = text(data, 4, 0);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cFilterTemplates::mReadAll()
{
    cErrFrame frame("cFilterTemplates.mReadAll");
    bool result = false;
    pFilterTemplates.clear();
    try {
        const cResData data = rows(pRootPath, pSetupFile, pSQLMode, pConnectionString,
                                   {kColumns + " WHERE TemplateGroupGUID=? AND Version=" + QString::number(pVersion),
                                    {pTemplateGroupGUID}});
        if (data.isEmpty())
            return result;
        // The row count comes from the first field. A null ID, GUID, Title or Description ends the
        // loop, leaving the templates read so far in the list and returning false.
        for (qsizetype row = 0; row < data.rows[0].size(); ++row) {
            cFilterTemplate made;
            made.pID = required(data, 0, row, "ID").toInt();
            made.pDescription = required(data, 3, row, "Description").toString();
            made.pGUID = required(data, 1, row, "GUID").toString();
            made.pTitle = required(data, 2, row, "Title").toString();
            made.pTemplateGroupGUID = text(data, 4, row);
            sorvand::setHostValues(made, sorvand::hostContextOf(*this));
            pFilterTemplates.push_back(made);
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}
