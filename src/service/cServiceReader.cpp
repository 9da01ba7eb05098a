#include "service/cServiceReader.h"

#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"
#include "service/cService.h"
#include "service/cTList.h"
#include "service/cTListLiturgy.h"

cOutcome readServiceWithItems(const cHostContext& host, int serviceID, int typeOfRead, iProgress* progress,
                              cTList& list, cService& record)
{
    cTListLiturgy loader;
    setHostValues(loader, host);
    loader.pServiceID = serviceID;
    loader.pTList = &list;
    if (!loader.mLoad())
        return cOutcome::failed(QStringLiteral("The liturgy order of service %1 cannot be loaded.").arg(serviceID));
    setHostValues(record, host);
    record.pID = serviceID;
    record.pConnection = host.open(cHostContext::eStore::Plan);
    record.pTList = &list;
    record.pUseProgressBar = progress != nullptr;
    record.pProgressBar = progress;
    record.pTypeOfRead = typeOfRead;
    if (!record.pConnection || !record.mReadService())
        return cOutcome::failed(QStringLiteral("Service %1 cannot be read: %2")
                                    .arg(serviceID)
                                    .arg(gErrHandler().ErrDescription()));
    return cOutcome::done();
}
