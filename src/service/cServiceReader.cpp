/*
 * Reads one service for callers that hold a host context. readServiceWithItems first fills the
 * list with the stored liturgy order through cTListLiturgy, then passes the same list to
 * readServiceRecord. readServiceRecord points the cService at the plan store, the list and the
 * progress sink, then runs mReadService. Failures return as a cOutcome naming the service; a
 * failed record read also carries the error handler's description. serviceHasDetailPlan counts the
 * service's rows in tbServices.
 */
#include "service/cServiceReader.h"

#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"
#include "infra/mVBFileDisk.h"
#include "service/cService.h"
#include "service/cTList.h"
#include "service/cTListLiturgy.h"

cOutcome sorvand::readServiceWithItems(const cHostContext& host, int serviceID, int typeOfRead, iProgress* progress,
                              cTList& list, cService& record)
{
    cTListLiturgy loader;
    sorvand::setHostValues(loader, host);
    loader.pServiceID = serviceID;
    loader.pTList = &list;
    // A failed load returns here, so the record is only read once the order is in the list.
    if (!loader.mLoad())
        return cOutcome::failed(QStringLiteral("The liturgy order of service %1 cannot be loaded.").arg(serviceID));
    return readServiceRecord(host, serviceID, typeOfRead, progress, list, record);
}

cOutcome sorvand::readServiceRecord(const cHostContext& host, int serviceID, int typeOfRead, iProgress* progress,
                                    cTList& list, cService& record)
{
    sorvand::setHostValues(record, host);
    record.pID = serviceID;
    record.pConnection = host.open(cHostContext::eStore::Plan);
    record.pTList = &list;
    // The progress flag follows whether a sink was passed, so a null progress also turns the bar
    // off.
    record.pUseProgressBar = progress != nullptr;
    record.pProgressBar = progress;
    record.pTypeOfRead = typeOfRead;
    if (!record.pConnection || !record.mReadService())
        return cOutcome::failed(QStringLiteral("Service %1 cannot be read: %2")
                                    .arg(serviceID)
                                    .arg(gErrHandler().ErrDescription()));
    return cOutcome::done();
}

bool sorvand::serviceHasDetailPlan(const cHostContext& host, int serviceID)
{
    const QString serviceFile = host.storeFile(cHostContext::eStore::Service);
    // In SQL mode the store need not be a local file, so a missing file only answers false outside
    // SQL mode.
    if (!FileExists(serviceFile) && !host.pSQLMode)
        return false;
    const cResData count = getResData(host.open(cHostContext::eStore::Service),
                                      "SELECT COUNT(ID) FROM tbServices WHERE Event_ID=" + QString::number(serviceID), kResText);
    closeConnection(serviceFile);
    // A count that is not a number, such as empty text, answers false, as does a count of 0.
    bool numeric = false;
    const int value = count.text.toInt(&numeric);
    return numeric && value > 0;
}
