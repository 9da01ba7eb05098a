/*
 * Builds the main window's actions, combo boxes and two tool bars from one static table of tool
 * definitions, and reports every use as a command signal that carries the tool's ID. mInitialize
 * must run once, after pToolBar and pVersion are set: it first creates each tool from tools(),
 * then places the tools on the bars in the order barTools gives. Buttons and two-state tools
 * become QActions in mTools; boxes become QComboBoxes in mBoxes, and their tool-bar holder actions
 * are then added to mTools as well. That way the lookup, pressed and enable methods work by ID for
 * every tool.
 */
#include "ui/cToolbar.h"

#include "infra/cErrFrame.h"
#include "infra/cFailure.h"
#include "resources/cStringTable.h"
#include "ui/cIconTheme.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QIcon>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

namespace {

using eKind = cToolbar::eKind;

// Every action carries text 1054 as its "category" property.
constexpr int kCategory = 1054; // "Standard"
constexpr int kFilterBoxWidth = 200;
constexpr int kWideFilterBoxWidth = 275;
constexpr int kZoomBoxWidth = 100;

// These are the three view tools of the exclusive zoom group: pressing one releases the other two.
bool zoomTool(const QString& id)
{
    return id == "ID_SHOW_ACTUAL_SIZE" || id == "ID_SHOW_FIT_WIDTH" || id == "ID_SHOW_ALL";
}

} // namespace

const std::vector<cToolbar::cTool>& cToolbar::tools()
{
    // Built on the first call and kept for the life of the program. The IDs here are the keys
    // mInitialize stores tools under, and barTools and documentTools may name only these.
    static const std::vector<cTool> defined = {
        {"ID_NEW", 1052, 1053, eKind::Button, "document-new", QKeySequence::New},
        {"ID_OPEN", 1055, 1056, eKind::TwoState, "document-open", QKeySequence::Open},
        {"ID_SAVE", 1057, 1058, eKind::Button, "document-save", QKeySequence::Save},
        {"ID_PRINT", 1059, 1060, eKind::Button, "document-print", QKeySequence::Print},
        {"ID_PREVIEW", 1061, 1062, eKind::Button, "document-print-preview", {}},
        {"ID_SHOW_PANEL", 1063, 1064, eKind::TwoState, "view-split-left-right", {}},
        {"ID_FILTER_TEMPLATES", 1067, 1068, eKind::Box, nullptr, {}},
        {"ID_GENERATE_DOCUMENT", 1069, 1070, eKind::Button, "document-export", {}},
        {"ID_SHRINK", 1071, 1072, eKind::Button, "format-font-size-less", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"ID_GROW", 1073, 1074, eKind::Button, "format-font-size-more", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"ID_FIT_TO_PAGES", 1075, 1076, eKind::Button, "page-zoom", {}},
        {"ID_SHOW_ACTUAL_SIZE", 1077, 1078, eKind::TwoState, "zoom-original", {}},
        {"ID_SHOW_FIT_WIDTH", 1079, 1080, eKind::TwoState, "zoom-fit-width", {}},
        {"ID_SHOW_ALL", 1081, 1082, eKind::TwoState, "view-pages-overview", {}},
        {"ID_HELP", 1083, 1084, eKind::Button, "help-contents", QKeySequence::HelpContents},
        {"ID_EXIT", 1085, 1086, eKind::Button, "application-exit", QKeySequence::Quit},
        {"ID_VELDRA_BROWSER", 1087, 1088, eKind::Button, "folder-pictures", {}},
        {"ID_HOME", 1089, 1090, eKind::Button, "go-home", {}},
        {"ID_OPEN_IN_MSWORD", 1091, 1092, eKind::TwoState, "document-edit", {}},
        {"ID_ZOOM", 1095, 1096, eKind::Box, nullptr, {}},
        {"ID_FIND_LAST_VERSION", 1097, 1097, eKind::TwoState, "view-history", {}},
    };
    return defined;
}

const std::vector<const char*>& cToolbar::barTools(int bar)
{
    static const std::vector<const char*> first = {
        "ID_NEW",       "ID_OPEN",           "ID_SAVE",           "",         "ID_PRINT",          "ID_PREVIEW", "",
        "ID_SHOW_PANEL", "",                 "ID_SHOW_ACTUAL_SIZE", "ID_SHOW_FIT_WIDTH", "ID_SHOW_ALL", "",
        "ID_VELDRA_BROWSER", "ID_HELP",      "",                  "ID_EXIT"};
    static const std::vector<const char*> second = {
        "ID_FILTER_TEMPLATES", "ID_GENERATE_DOCUMENT", "ID_HOME",           "",       "ID_SHRINK",
        "ID_GROW",             "ID_FIT_TO_PAGES",      "ID_OPEN_IN_MSWORD", "ID_FIND_LAST_VERSION", "ID_ZOOM"};
    // Any number other than 1 gets the second bar's list.
    return bar == 1 ? first : second;
}

const std::vector<const char*>& cToolbar::documentTools()
{
    // The window enables or disables these as one set. ID_ZOOM is a box, reached through the
    // holder action stored under its ID.
    static const std::vector<const char*> tools = {"ID_NEW",    "ID_SAVE",         "ID_PRINT",          "ID_PREVIEW",
                                                   "ID_SHRINK", "ID_GROW",         "ID_FIT_TO_PAGES",   "ID_OPEN_IN_MSWORD",
                                                   "ID_ZOOM",   "ID_HOME",         "ID_FIND_LAST_VERSION"};
    return tools;
}

bool cToolbar::mInitialize()
{
    cErrFrame frame("cToolbar.mInitialize");
    bool result = false;
    try {
        // Without the main window nothing can be placed: raiseFailure throws, the frame handles
        // the exception and the result stays false.
        if (pToolBar == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the window for the toolbar"));
        sorvand::useIconTheme();
        mZoomGroup = new QActionGroup(this);
        mZoomGroup->setExclusive(true);
        for (const cTool& definition : tools()) {
            const QString id = QString::fromLatin1(definition.id);
            if (definition.kind == eKind::Box) {
                auto* box = new QComboBox(pToolBar);
                box->setObjectName(id);
                box->setToolTip(sorvand::uiText(definition.tooltip));
                box->setAccessibleName(sorvand::uiText(definition.caption));
                // The zoom box is 100 pixels wide. The filter box is 275 pixels for editions 358
                // and 3580 and 200 pixels for any other edition.
                const int width = id == "ID_ZOOM" ? kZoomBoxWidth
                                  : (pVersion == 358 || pVersion == 3580) ? kWideFilterBoxWidth
                                                                           : kFilterBoxWidth;
                box->setFixedWidth(width);
                // activated is emitted only for a choice the user makes, not for index changes
                // made in code, so filling or setting a box sends no command.
                connect(box, &QComboBox::activated, this, [this, id] { emit command(id); });
                // Boxes are not put in mTools here; placing them on a bar does that.
                mBoxes[id] = box;
                continue;
            }
            auto* action = new QAction(QIcon::fromTheme(definition.icon), sorvand::uiText(definition.caption), this);
            action->setObjectName(id);
            action->setToolTip(sorvand::uiText(definition.tooltip));
            action->setStatusTip(sorvand::uiText(definition.tooltip));
            action->setProperty("category", sorvand::uiText(kCategory));
            // A tool with a shortcut shows it in its tooltip in the platform's wording, such as
            // the tooltip text followed by " (Ctrl+S)" for Save.
            if (!definition.shortcut.isEmpty()) {
                action->setShortcut(definition.shortcut);
                action->setToolTip(sorvand::uiText(definition.tooltip) + " ("
                                   + definition.shortcut.toString(QKeySequence::NativeText) + ")");
            }
            // Only two-state tools can hold a pressed state; setPressed leaves the others alone.
            action->setCheckable(definition.kind == eKind::TwoState);
            if (zoomTool(id))
                mZoomGroup->addAction(action);
            connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
            mTools[id] = action;
        }
        // at throws if an ID is missing from the table, and the catch then turns that into a false
        // result.
        mTools.at("ID_SHOW_PANEL")->setChecked(true);
        mTools.at("ID_SHOW_ACTUAL_SIZE")->setChecked(true);
        mTools.at("ID_SHOW_ALL")->setChecked(true);

        // Bar 1 is built, then bar 2. Each keeps its number in its object name, bar1 or bar2, and
        // its title comes from text 1050 or 1051.
        for (int number : {1, 2}) {
            auto* toolBar = new QToolBar(sorvand::uiText(number == 1 ? 1050 : 1051), pToolBar);
            toolBar->setObjectName(QStringLiteral("bar%1").arg(number));
            toolBar->setMovable(false);
            toolBar->setIconSize(QSize(22, 22));
            toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
            for (const char* name : barTools(number)) {
                const QString id = QString::fromLatin1(name);
                if (id.isEmpty()) {
                    toolBar->addSeparator();
                } else if (auto found = mBoxes.find(id); found != mBoxes.end()) {
                    // addWidget returns the action that holds the box on the bar. Storing it under
                    // the box's ID lets tool() and setEnabled reach boxes as well.
                    QAction* holder = toolBar->addWidget(found->second);
                    holder->setObjectName(id);
                    mTools[id] = holder;
                } else {
                    // Any other ID must already be an action in mTools; at throws otherwise.
                    toolBar->addAction(mTools.at(id));
                }
            }
            if (number == 2) {
                // The main road of the window: its command reads as text too.
                if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(mTools.at("ID_GENERATE_DOCUMENT"))))
                    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                // The break ends the row before bar 2 is added, so the second bar sits on its own
                // line below the first.
                pToolBar->addToolBarBreak();
            }
            pToolBar->addToolBar(Qt::TopToolBarArea, toolBar);
            // mBars holds the bars in number order, which bar() relies on.
            mBars.push_back(toolBar);
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

QAction* cToolbar::tool(const QString& id) const
{
    // Returns null for an unknown ID instead of throwing, so the methods below can be given any
    // string.
    const auto found = mTools.find(id);
    return found == mTools.end() ? nullptr : found->second;
}

QComboBox* cToolbar::box(const QString& id) const
{
    const auto found = mBoxes.find(id);
    return found == mBoxes.end() ? nullptr : found->second;
}

QToolBar* cToolbar::bar(int number) const
{
    // Numbers start at 1. Anything outside 1 to the number of bars built gives null, as does any
    // call before mInitialize.
    return number >= 1 && number <= int(mBars.size()) ? mBars[number - 1] : nullptr;
}

bool cToolbar::pressed(const QString& id) const
{
    const QAction* action = tool(id);
    // An unknown ID counts as not pressed.
    return action != nullptr && action->isChecked();
}

void cToolbar::setPressed(const QString& id, bool value)
{
    // Only checkable tools change. setChecked emits toggled, not triggered, so no command signal
    // follows.
    if (QAction* action = tool(id); action != nullptr && action->isCheckable())
        action->setChecked(value);
}

void cToolbar::setEnabled(const QString& id, bool value)
{
    if (QAction* action = tool(id))
        action->setEnabled(value);
}

void cToolbar::useIconsForDarkBars()
{
    // Boxes have no icon. Every other defined tool must already be in mTools, so this works only
    // after mInitialize has succeeded.
    for (const cTool& definition : tools()) {
        if (definition.kind != eKind::Box)
            mTools.at(QString::fromLatin1(definition.id))->setIcon(sorvand::iconForDarkBars(definition.icon));
    }
}
