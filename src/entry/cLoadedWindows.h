#pragma once

#include "entry/iPublisherWindow.h"

#include <functional>
#include <memory>
#include <vector>

// The component's loaded windows, in the order they were loaded.
namespace cLoadedWindows {

using cFactory = std::function<std::unique_ptr<iPublisherWindow>()>;

// How the main window is made; the window layer installs its own.
void setFactory(cFactory factory);
// Creates and loads (hidden) a new main window; fails when no factory is set.
iPublisherWindow& load();
const std::vector<std::unique_ptr<iPublisherWindow>>& all();
bool any();
// Unloads (destroys) one window, or every window from the last to the first.
void unload(iPublisherWindow* window);
void unloadAll();

} // namespace cLoadedWindows
