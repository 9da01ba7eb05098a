#include "ui/cIconTheme.h"

#include <QIcon>
#include <QStringList>

void sorvand::useIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains("/usr/share/icons"))
        paths << "/usr/share/icons";
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName("breeze");
}
