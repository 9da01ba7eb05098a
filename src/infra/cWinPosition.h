#pragma once

#include <QRect>
#include <QSize>
#include <QString>

// What the placement of the main window needs of it.
class iPlacedWindow {
public:
    virtual ~iPlacedWindow() = default;
    // 0 normal, 1 minimized, 2 maximized
    virtual int windowState() const = 0;
    virtual void setWindowState(int state) = 0;
    virtual QRect geometry() const = 0;
    virtual void setGeometry(const QRect& rect) = 0;
    virtual void resize(const QSize& size) = 0;
    virtual QSize screenSize() const = 0;
};

// The main window's stored placement per edition and user
// ("Settings\WindowPosition" + pWinID in the per-user store).
class cWinPosition {
public:
    iPlacedWindow* pForm = nullptr;
    QString pWinID;
    int pLeftPaneWidth = 0;
    int pWindowState = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    // True when a placement was stored before; the fields hold values or defaults.
    bool mRead();
    // Mode 1 sizes the window; any other mode moves and sizes it.
    bool mApply(int mode);
    bool mWrite();

private:
    QString section() const;
};
