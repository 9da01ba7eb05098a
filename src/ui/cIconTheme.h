#pragma once

namespace sorvand {

// The window's pictures come from the Breeze icon theme, also where no
// desktop names a theme (a bare X server, another desktop's theme).
void useIconTheme();

} // namespace sorvand
