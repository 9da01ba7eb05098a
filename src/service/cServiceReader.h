#pragma once

#include "infra/cHostContext.h"
#include "infra/cOutcome.h"

class cService;
class cTList;
class iProgress;

// Loads the service's stored liturgy order into the list and reads the
// service record as asked (typeOfRead), its items attached to the rows.
cOutcome readServiceWithItems(const cHostContext& host, int serviceID, int typeOfRead, iProgress* progress,
                              cTList& list, cService& record);
