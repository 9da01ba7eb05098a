#pragma once

#include "infra/cHostContext.h"

namespace sorvand {

// Lets the user pick one of the service's booklets before the window opens
// (fDocOpen, modal): the chosen document's ID, or 0 on Cancel and when the
// service has none (the dialog then says so and is not shown).
int chooseDocument(const cHostContext& host, int serviceID);

} // namespace sorvand
