#include "ui/cIconTheme.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStringList>

void sorvand::useIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains("/usr/share/icons"))
        paths << "/usr/share/icons";
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName("breeze");
}

// The theme stays Breeze for the whole process (the lists and panes keep
// their light backgrounds), so its dark grey glyphs are drawn light here;
// coloured parts keep their colours.
QIcon sorvand::iconForDarkBars(const QString& name)
{
    const QIcon theme = QIcon::fromTheme(name);
    QIcon light;
    for (int size : {16, 22, 32, 44}) {
        QImage image = theme.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = QColor::fromRgba(line[x]);
                if (colour.alpha() > 0 && colour.hsvSaturation() < 60 && colour.value() < 128)
                    line[x] = qRgba(239, 240, 241, colour.alpha());
            }
        }
        light.addPixmap(QPixmap::fromImage(image));
    }
    return light;
}
