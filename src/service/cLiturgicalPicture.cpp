/*
 * Looks up liturgical pictures in the edition's liturgy database and appends each one whose file
 * exists to pcolPictures. Each resolver opens the database named by the host ini file and edition,
 * runs one query, joins the stored file names to the ClipsPath or SymbolsPath folder, and gives
 * false when there is no connection or no row; an exception goes to the error frame and also gives
 * false. Editions 358 and 3580 keep feasts in tbFeasts with symbol files, the others dated
 * pictures in tbCalenderData.
 */
#include "service/cLiturgicalPicture.h"

#include "infra/cErrFrame.h"
#include "infra/cFieldValues.h"
#include "infra/mADO.h"
#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"

QString cLiturgicalPictures::setting(const QString& key) const
{
    return ReadIni(pTeskIniFile, "Files", key);
}

// The service date as the calendar stores it: a date on the server, ISO
// text in the database files.
QVariant cLiturgicalPictures::dateValue() const
{
    return pSQLMode ? QVariant(pDate) : QVariant(pDate.toString(Qt::ISODate));
}

namespace {

// What a calendar row tells of its feast's picture.
void readCalendarRow(const cRecordset& row, cLiturgicalPicture& picture)
{
    picture.pDayColor = row.value("Day_Color").toInt();
    picture.pFeastName = row.text("FullName");
    // A null Per_ID leaves pPeriod as it was, 0 for a new picture.
    if (!row.value("Per_ID").isNull())
        picture.pPeriod = row.value("Per_ID").toInt();
}

} // namespace

bool cLiturgicalPictures::mResolveCurrent()
{
    cErrFrame frame("cLiturgicalPictures.mResolveCurrent");
    bool result = false;
    try {
        const cConnectionRef connection =
            sorvand::openDatabase(resolveCurrentLiturgyFile(pTeskIniFile, pVersion), pSQLMode, pConnectionString);
        if (!connection)
            return result;
        cLiturgicalPicture picture;
        // These editions look up the feast alone, without the service date.
        if (pVersion == 358 || pVersion == 3580) {
            const cResData row = getResData(
                connection,
                "SELECT ID, FeastName, FeastColor, SymbolRef FROM tbFeasts WHERE ID=" + QString::number(pFeast), kResRecordset);
            if (!row.recordset || row.recordset->eof())
                return result;
            // Their feast picture is a symbol, so the folder is SymbolsPath, not ClipsPath.
            picture.pFileName = sorvand::toLocalPath(setting("SymbolsPath") + row.recordset->text("SymbolRef"));
            picture.pDayColor = row.recordset->value("FeastColor").toInt();
            picture.pFeastName = row.recordset->text("FeastName");
        } else {
            // The date is bound as a parameter in the form dateValue gives, a date on the server
            // or ISO text in the files, so only this feast's row on this exact date is found.
            const cResData row = getResData(
                connection,
                cSql(resolveLanguageTables("SELECT PictureRef, FullName, Per_ID, Day_Color FROM tbCalenderData "
                                           "WHERE FeastRef=" + QString::number(pFeast) + " AND " + sorvand::sqlName("Date") + "=?",
                                           pSQLMode),
                     {dateValue()}),
                kResRecordset);
            // A matching row without PictureRef means no picture and gives false.
            if (!row.recordset || row.recordset->eof() || row.recordset->text("PictureRef").isEmpty())
                return result;
            picture.pFileName = sorvand::toLocalPath(setting("ClipsPath") + row.recordset->text("PictureRef"));
            readCalendarRow(*row.recordset, picture);
        }
        if (!FileExists(picture.pFileName))
            return result;
        // The title is the service's year in both branches.
        picture.pTitle = QString::number(pDate.year());
        // Appended, so repeated calls collect pictures rather than replace them.
        pcolPictures.push_back(picture);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cLiturgicalPictures::mResolveToFeast()
{
    cErrFrame frame("cLiturgicalPictures.mResolveToFeast");
    bool result = false;
    try {
        const cConnectionRef connection =
            sorvand::openDatabase(resolveCurrentLiturgyFile(pTeskIniFile, pVersion), pSQLMode, pConnectionString);
        if (!connection)
            return result;
        const cResData rows = getResData(
            connection,
            resolveLanguageTables("SELECT PictureRef, FullName, Per_ID, Day_Color, " + sorvand::sqlName("Date")
                                      + " FROM tbCalenderData WHERE FeastRef=" + QString::number(pFeast)
                                      + " ORDER BY ID DESC",
                                  pSQLMode),
            kResRecordset);
        // Only an empty result gives false; rows whose files are all missing still give true with
        // nothing appended.
        if (!rows.recordset || rows.recordset->eof())
            return result;
        const QString clips = setting("ClipsPath");
        // The recordset's own cursor is moved, newest ID first, until it reaches the end.
        for (cRecordset& r = *rows.recordset; !r.eof(); r.moveNext()) {
            const QString reference = r.text("PictureRef");
            const QString file = sorvand::toLocalPath(clips + reference);
            if (reference.isEmpty() || !FileExists(file))
                continue;
            cLiturgicalPicture picture;
            picture.pFileName = file;
            // Each picture's title is the year of its own row's date, not of the service date.
            picture.pTitle = QString::number(cFieldValues::toDateTime(r.value("Date")).date().year());
            readCalendarRow(r, picture);
            pcolPictures.push_back(picture);
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cLiturgicalPictures::mResolveToPeriod()
{
    cErrFrame frame("cLiturgicalPictures.mResolveToPeriod");
    bool result = false;
    try {
        const cConnectionRef connection =
            sorvand::openDatabase(resolveCurrentLiturgyFile(pTeskIniFile, pVersion), pSQLMode, pConnectionString);
        if (!connection)
            return result;
        // Symbols belong to a period through tbSymbolsLink, whose GroupID is matched against
        // pPeriod; the result is sorted by title.
        const cResData rows = getResData(
            connection,
            "SELECT tbSymbols_Extra.Title, tbSymbols_Extra.FileName FROM tbSymbols_Extra INNER JOIN tbSymbolsLink "
            "ON tbSymbols_Extra.ID = tbSymbolsLink.SymbolID WHERE tbSymbolsLink.GroupID="
                + QString::number(pPeriod) + " ORDER BY tbSymbols_Extra.Title",
            kResRecordset);
        if (!rows.recordset || rows.recordset->eof())
            return result;
        const QString symbols = setting("SymbolsPath");
        for (cRecordset& r = *rows.recordset; !r.eof(); r.moveNext()) {
            const QString file = sorvand::toLocalPath(symbols + r.text("FileName"));
            if (!FileExists(file))
                continue;
            cLiturgicalPicture picture;
            picture.pFileName = file;
            picture.pTitle = r.text("Title");
            // No column gives the period, so the one searched for is stored.
            picture.pPeriod = pPeriod;
            pcolPictures.push_back(picture);
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}
