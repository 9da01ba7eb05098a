#pragma once

#include "cTeskPublisher.h"

#include <memory>

namespace sorvand {

// Creates a host component by its programmatic identifier; fails (429) when
// the host registered none under that name.
std::unique_ptr<iHostComponent> createHostComponent(const QString& progId);

} // namespace sorvand
