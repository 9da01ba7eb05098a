/*
 * Reads one service for command-line use in two stages. First, a cTListLiturgy loader fills the
 * caller's list with the service's stored liturgy order. Then the cService record is pointed at
 * that same list and at a database opened from the INI file's PlanFile entry, and it reads itself.
 * The record keeps the list's address, so the list must outlive the record.
 */
#include "cServiceReader.h"

#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"
#include "infra/mADO.h"
#include "service/cService.h"
#include "service/cTList.h"
#include "service/cTListLiturgy.h"

bool readServiceWithItems(const cHostValues& host, int typeOfRead, iProgress* progress, cTList& list,
                          cService& record, QString* error)
{
    cTListLiturgy loader;
    loader.pTeskIniFile = host.ini;
    loader.pSQLMode = host.sqlMode;
    loader.pConnectionString = host.conninfo;
    loader.pVersion = host.edition;
    loader.pServiceID = host.service;
    loader.pTList = &list;
    // The order is loaded first because the record's read attaches items to the rows of this list.
    if (!loader.mLoad()) {
        *error = QString("the liturgy order of service %1 cannot be loaded").arg(host.service);
        return false;
    }
    record.pID = host.service;
    record.pConnection = openDatabase(ReadIni(host.ini, "Files", "PlanFile"), host.sqlMode, host.conninfo);
    record.pTList = &list;
    record.pTeskIniFile = host.ini;
    record.pVersion = host.edition;
    record.pUser = host.user;
    record.pSQLMode = host.sqlMode;
    record.pConnectionString = host.conninfo;
    // The progress bar is used only when one is passed; nullptr turns it off.
    record.pUseProgressBar = progress != nullptr;
    record.pProgressBar = progress;
    record.pTypeOfRead = typeOfRead;
    // A database that did not open and a read that failed both report the global error handler's
    // description.
    if (!record.pConnection || !record.mReadService()) {
        *error = gErrHandler().ErrDescription();
        return false;
    }
    return true;
}
