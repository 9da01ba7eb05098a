/*
 * Keeps one process-wide map from lower-cased programmatic identifier to factory. Hosts add or
 * remove factories, and createHostComponent turns a missing factory, or one that makes nothing,
 * into a CannotCreateObject failure.
 */
#include "entry/cHostComponents.h"

#include "infra/cFailure.h"

#include <map>

namespace {

std::map<QString, cHostComponentFactory>& registry()
{
    static std::map<QString, cHostComponentFactory> factories;
    return factories;
}

} // namespace

void registerHostComponent(const QString& progId, cHostComponentFactory factory)
{
    // Every path lower-cases the key, so differently cased names share one entry, and registering
    // again replaces the earlier factory.
    registry()[progId.toLower()] = std::move(factory);
}

void unregisterHostComponent(const QString& progId)
{
    registry().erase(progId.toLower());
}

std::unique_ptr<iHostComponent> sorvand::createHostComponent(const QString& progId)
{
    const auto it = registry().find(progId.toLower());
    std::unique_ptr<iHostComponent> made = it != registry().end() && it->second ? it->second() : nullptr;
    if (!made)
        raiseFailure(errNo::CannotCreateObject, "ActiveX component can't create object: " + progId);
    return made;
}
