#pragma once

#include <QIcon>
#include <QString>

namespace sorvand {

// The window's pictures come from the Breeze icon theme, also where no
// desktop names a theme (a bare X server, another desktop's theme).
void useIconTheme();
// The theme's picture with its grey glyph drawn light, for bars a host
// paints dark.
QIcon iconForDarkBars(const QString& name);

} // namespace sorvand
