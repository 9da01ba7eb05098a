/*
 * Reads page templates and their print settings from the setup database. mReadAll first turns the
 * filter template ID into its GUID. It then loads every page template for that GUID and edition,
 * ordered by ID, and rebuilds pPageTemplates from them. Editions that carry a score scale read one
 * extra column, and musicScale turns the stored value into a percentage. printFormatOf looks up
 * one template's print format through a host context instead.
 */
#include "templates/cPageTemplate.h"

#include "infra/cErrFrame.h"
#include "infra/cHostContext.h"
#include "templates/cCatalogRead.h"

using namespace cCatalogRead;

bool cPageTemplates::hasMusicScale(int version)
{
    return version == 358 || version == 3580 || version == 46 || version == 47;
}

int cPageTemplates::musicScale(int version, const QVariant& stored)
{
    // For example, edition 46 with a stored 80 gives 80, a stored 0 or -5 gives 100, and edition
    // 1011 always gives 100.
    if (!hasMusicScale(version) || stored.isNull())
        return 100;
    const int percent = stored.toInt();
    return percent > 0 ? percent : 100;
}

bool cPageTemplates::mReadAll()
{
    cErrFrame frame("cPageTemplates.mReadAll");
    bool result = false;
    // The list is cleared before the try block, so a failed or empty read leaves it empty.
    pPageTemplates.clear();
    try {
        const QString database = pRootPath + pSetupFile;
        const QString filterGuid =
            getResData(sorvand::openDatabase(database, pSQLMode, pConnectionString),
                       "SELECT GUID FROM tbBrelFilterTemplates WHERE ID=" + QString::number(pFilterTemplateID), kResText)
                .text;
        const bool scale = hasMusicScale(pVersion);
        // The optional score column is added last, so it sits at index 11 when present.
        const QString columns = "SELECT ID, GUID, Title, Description, PreviewFile, MSWordTemplateFile, "
                                "FilterTemplateGUID, PreviewBMP, PrintFormat, DisplayPriority, HTMLDescriptionFile"
                                + QString(scale ? ", MusicScalePercentage" : "") + " FROM tbBrelPageTemplates";
        const cResData data = rows(pRootPath, pSetupFile, pSQLMode, pConnectionString,
                                   {columns + " WHERE FilterTemplateGUID=? AND Version=" + QString::number(pVersion)
                                        + " ORDER BY ID",
                                    {filterGuid}});
        if (data.isEmpty())
            return result;
        for (qsizetype row = 0; row < data.rows[0].size(); ++row) {
            cPageTemplate made;
            made.pID = required(data, 0, row, "ID").toInt();
            made.pDescription = required(data, 3, row, "Description").toString();
            made.pGUID = required(data, 1, row, "GUID").toString();
            numberUnlessNull(data, 7, row, made.pPreviewBMP);
            made.pTitle = required(data, 2, row, "Title").toString();
            made.pMSWordTemplateFile = text(data, 5, row);
            made.pFilterTemplateGUID = text(data, 6, row);
            numberUnlessNull(data, 8, row, made.pPrintFormat);
            numberUnlessNull(data, 9, row, made.pDisplayPriority);
            made.pHTMLDescriptionFile = text(data, 10, row);
            sorvand::setHostValues(made, sorvand::hostContextOf(*this));
            // Editions without the column pass a null QVariant, which musicScale turns into 100.
            made.pMusicScalePercentage = musicScale(pVersion, scale ? data.rows[11][row] : QVariant());
            pPageTemplates.push_back(made);
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

std::optional<int> cPageTemplates::printFormatOf(const cHostContext& host, const QString& guid)
{
    const cResData data = rows(host.templateRoot(), host.pSetupFile, host.pSQLMode, host.pConnectionString,
                               {"SELECT PrintFormat FROM tbBrelPageTemplates WHERE GUID=?", {guid}});
    // Only the first matching row is read. A row with a null PrintFormat keeps the kPlain default.
    if (data.isEmpty() || data.rows.isEmpty() || data.rows[0].isEmpty())
        return std::nullopt;
    int format = cPageTemplate::kPlain;
    numberUnlessNull(data, 0, 0, format);
    return format;
}
