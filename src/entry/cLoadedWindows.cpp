/*
 * Owns the component's main windows through unique_ptrs in a function-local static list, kept in
 * load order. load builds each window with the replaceable factory, which by default makes an
 * fPublisher, and the unload calls destroy windows by taking them out of the list.
 */
#include "entry/cLoadedWindows.h"

#include "infra/cFailure.h"
#include "ui/fPublisher.h"

namespace cLoadedWindows {
namespace {

cFactory& factory()
{
    static cFactory made = [] { return std::unique_ptr<iPublisherWindow>(std::make_unique<fPublisher>()); };
    return made;
}

std::vector<std::unique_ptr<iPublisherWindow>>& windows()
{
    static std::vector<std::unique_ptr<iPublisherWindow>> loaded;
    return loaded;
}

} // namespace

void setFactory(cFactory value)
{
    factory() = std::move(value);
}

iPublisherWindow& load()
{
    if (!factory())
        raiseFailure(errNo::CannotCreateObject, QStringLiteral("The main window is not available."));
    // An empty factory and a factory that returns nullptr both fail, so the list never holds a
    // null window.
    std::unique_ptr<iPublisherWindow> window = factory()();
    if (!window)
        raiseFailure(errNo::CannotCreateObject, QStringLiteral("The main window could not be created."));
    windows().push_back(std::move(window));
    return *windows().back();
}

const std::vector<std::unique_ptr<iPublisherWindow>>& all()
{
    return windows();
}

bool any()
{
    return !windows().empty();
}

void unload(iPublisherWindow* window)
{
    auto& list = windows();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == window) {
            // The window is moved out before erase and destroyed only after the list no longer
            // holds it. A pointer that is not in the list is ignored.
            std::unique_ptr<iPublisherWindow> gone = std::move(*it);
            list.erase(it);
            return;
        }
    }
}

void unloadAll()
{
    // Destroys from the back, so the last window loaded goes first.
    while (!windows().empty()) {
        std::unique_ptr<iPublisherWindow> gone = std::move(windows().back());
        windows().pop_back();
    }
}

} // namespace cLoadedWindows
