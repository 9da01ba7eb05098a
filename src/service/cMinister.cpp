/*
 * Reads the staff directory from the plan database into pcolMinisters as name and function pairs,
 * sorted by function and then last name. When pLocality names a church with a numeric ID, only
 * that church's staff are read. If that church has no staff, every church's staff are read
 * instead.
 */
#include "service/cMinister.h"

#include "infra/cErrFrame.h"
#include "infra/mADO.h"

bool cMinisters::mReadAll()
{
    cErrFrame frame("cMinisters.mReadAll");
    bool result = false;
    try {
        // The plan database path comes from the [Files] section of the ini file, and the same path
        // is used to close the connection at the end.
        const QString planFile = ReadIni(pTeskIniFile, "Files", "PlanFile");
        const cConnectionRef connection = sorvand::openDatabase(planFile, pSQLMode, pConnectionString);
        QString filter;
        if (!pLocality.isEmpty()) {
            const QString church =
                getResData(connection, {"SELECT ID FROM tbChurches WHERE Name=?", {pLocality}}, kResText)
                    .text;
            // An unknown church name, or an ID that is not numeric, leaves the filter empty, so
            // every church is read.
            bool numeric = false;
            const int churchID = church.toInt(&numeric);
            if (numeric)
                filter = " WHERE tbLinks.Church_ID=" + QString::number(churchID);
        }
        const QString select =
            "SELECT tbStaff.FirstName || ' ' || tbStaff.LastName, tbStaffFunctions.Name"
            " FROM (tbStaff INNER JOIN tbLinks ON tbStaff.ID = tbLinks.Staff_ID)"
              " INNER JOIN tbStaffFunctions ON tbLinks.StaffFunction_ID = tbStaffFunctions.ID";
        const QString order = QStringLiteral(" ORDER BY tbStaffFunctions.Name,tbStaff.LastName");
        cResData rows = getResData(connection, select + filter + order, kResRows);
        // A church with no linked staff falls back to the unfiltered list rather than an empty
        // one.
        if (rows.isEmpty() && !filter.isEmpty())
            rows = getResData(connection, select + order, kResRows);
        if (!rows.isEmpty()) {
            // The result is column-major: rows[0] holds the full names and rows[1] the functions,
            // so column 0's size is the number of people and i indexes one person across both
            // columns.
            for (qsizetype i = 0; i < rows.rows[0].size(); ++i) {
                cMinister minister;
                minister.pFullName = rows.rows[0][i].toString();
                minister.pFunction = rows.rows[1][i].toString();
                pcolMinisters.push_back(minister);
            }
            // Only a read that returned at least one person reports success.
            result = true;
        }
        closeConnection(planFile);
    } catch (...) {
        frame.handle();
    }
    return result;
}
