/*
 * Reads, applies and stores the main window's placement in the per-user settings store, under a
 * section named by pWinID; mRead fills the fields, mApply hands them to the window, and mWrite
 * saves the window's current state. Each method reports failures through its error frame and
 * returns false.
 */
#include "infra/cWinPosition.h"

#include "infra/CProgramSettings.h"
#include "infra/cErrFrame.h"
#include "infra/cFailure.h"

#include <cmath>

namespace {

CProgramSettings placementSettings(const QString& section)
{
    CProgramSettings settings;
    settings.MainBranch = QStringLiteral("SOFTWARE");
    settings.RegBase = QStringLiteral("Brennik Data AS");
    settings.Program = QStringLiteral("Veldra Publisher");
    settings.RootKey = CProgramSettings::eRoot::CurrentUser;
    settings.section = section;
    return settings;
}

// A missing or non-numeric entry yields the default.
int readNumber(const CProgramSettings& settings, const QString& name, int defaultValue)
{
    bool ok = false;
    const int value = settings.ReadEntry(name, QString::number(defaultValue)).toInt(&ok);
    return ok ? value : defaultValue;
}

} // namespace

QString cWinPosition::section() const
{
    return "Settings\\WindowPosition" + pWinID;
}

bool cWinPosition::mRead()
{
    cErrFrame frame("cWinPosition.mRead");
    bool result = false;
    try {
        // Without a window mRead returns false quietly, while mApply and mWrite raise a failure
        // that their frame reports.
        if (pForm == nullptr)
            return result;
        const CProgramSettings settings = placementSettings(section());
        const QSize screen = pForm->screenSize();
        // A stored width of at least 1 marks a saved placement; without one the size defaults to
        // 85% of the screen, so 1920 by 1080 gives 1632 by 918.
        const bool stored = readNumber(settings, "Width", 0) >= 1;
        Top = readNumber(settings, "Top", 0);
        Width = readNumber(settings, "Width", int(std::lround(screen.width() * 0.85)));
        Height = readNumber(settings, "Height", int(std::lround(screen.height() * 0.85)));
        Left = readNumber(settings, "Left", 0);
        pLeftPaneWidth = readNumber(settings, "PaneWidth", 100);
        pWindowState = readNumber(settings, "WindowState", 0);
        result = stored;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cWinPosition::mApply(int mode)
{
    cErrFrame frame("cWinPosition.mApply");
    bool result = false;
    try {
        if (pForm == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required"));
        // Mode 1 leaves the window where it is and only sizes it.
        if (mode == 1)
            pForm->resize(QSize(Width, Height));
        else
            pForm->setGeometry(QRect(Left, Top, Width, Height));
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cWinPosition::mWrite()
{
    cErrFrame frame("cWinPosition.mWrite");
    bool result = false;
    try {
        if (pForm == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required"));
        const CProgramSettings settings = placementSettings(section());
        const int state = pForm->windowState();
        // Maximized saves only the state and pane width, keeping the last normal rectangle;
        // minimized writes nothing yet still returns true.
        if (state == 2) {
            settings.WriteEntry("WindowState", "2");
            settings.WriteEntry("PaneWidth", QString::number(pLeftPaneWidth));
        } else if (state == 0) {
            // This normal rectangle is what mApply's setGeometry later restores.
            const QRect rect = pForm->geometry();
            settings.WriteEntry("Left", QString::number(rect.left()));
            settings.WriteEntry("Top", QString::number(rect.top()));
            settings.WriteEntry("Width", QString::number(rect.width()));
            settings.WriteEntry("Height", QString::number(rect.height()));
            settings.WriteEntry("PaneWidth", QString::number(pLeftPaneWidth));
            settings.WriteEntry("WindowState", "0");
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}
