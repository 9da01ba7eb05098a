#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <map>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QMainWindow;
class QToolBar;

// The main window's tools: each defined once with its ID, caption, tooltip,
// kind, icon and shortcut, then placed on the two bars. The tool ID is the
// command name the window dispatches on and the only way to reach a tool.
class cToolbar : public QObject {
    Q_OBJECT
public:
    enum class eKind { Button, TwoState, Box };

    struct cTool {
        const char* id;
        int caption;
        int tooltip;
        eKind kind;
        const char* icon; // a standard freedesktop icon name; none for boxes
        QKeySequence shortcut;
    };

    // The tools in the order they are defined.
    static const std::vector<cTool>& tools();
    // The bars' contents left to right; "" is a separator.
    static const std::vector<const char*>& barTools(int bar);
    // The document tools, enabled and disabled together.
    static const std::vector<const char*>& documentTools();

    // The edition code: it sets the filter-template box's width.
    int pVersion = 0;
    // The window that carries the bars.
    QMainWindow* pToolBar = nullptr;

    // Builds the tools and the two bars; false when they cannot be made.
    bool mInitialize();

    QAction* tool(const QString& id) const;
    QComboBox* box(const QString& id) const;
    QToolBar* bar(int number) const;
    bool pressed(const QString& id) const;
    // Sets a two-state tool without running its command.
    void setPressed(const QString& id, bool value);
    void setEnabled(const QString& id, bool value);
    // Light pictures on the tools, for bars painted in a dark colour.
    void useIconsForDarkBars();

signals:
    // A tool used by the user: buttons and two-state tools when clicked,
    // boxes when an entry is chosen.
    void command(const QString& id);

private:
    std::map<QString, QAction*> mTools;
    std::map<QString, QComboBox*> mBoxes;
    std::vector<QToolBar*> mBars;
    QActionGroup* mZoomGroup = nullptr;
};
