#pragma once

#include "infra/cHostContext.h"
#include "infra/cOutcome.h"

class cService;
class cTList;
class iProgress;

namespace sorvand {

// Whether the service has a detail plan: a stored liturgy order in tbServices.
bool serviceHasDetailPlan(const cHostContext& host, int serviceID);
// Loads the service's stored liturgy order into the list and reads the
// service record as asked (typeOfRead), its items attached to the rows.
cOutcome readServiceWithItems(const cHostContext& host, int serviceID, int typeOfRead, iProgress* progress,
                              cTList& list, cService& record);
// Reads the service record as asked, for the order the list already holds.
cOutcome readServiceRecord(const cHostContext& host, int serviceID, int typeOfRead, iProgress* progress, cTList& list,
                           cService& record);

} // namespace sorvand
