#pragma once

#include "cOptions.h"

#include <QString>

class cService;
class cTList;
class iProgress;

// Loads the service's stored liturgy order into the list and reads the
// service record as asked (pTypeOfRead), its items attached to the rows.
// False with the reason when the order cannot be loaded or the record read.
bool readServiceWithItems(const cHostValues& host, int typeOfRead, iProgress* progress, cTList& list,
                          cService& record, QString* error);
