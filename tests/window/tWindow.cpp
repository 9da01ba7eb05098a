/*
 * Tests the publisher window's controller on the offscreen platform, from start-up up to but not
 * including document generation. Each test calls start with a demo service, which sets started,
 * and reads every message the window shows from prompt->shown, so it can check both the result and
 * what the user would have been told. The helpers in the anonymous namespaces read marks,
 * component numbers and template buttons back from the window, and add booklet records straight to
 * the parish's stores. HostedWindowTest instead feeds the window a service data file and a
 * settings object, the way a host would.
 */
#include "cWindowFixture.h"

#include "chooseDocument.h"
#include "infra/CProgramSettings.h"
#include "infra/mADO.h"
#include "infra/cWinPosition.h"
#include "resources/cStringTable.h"
#include "service/cLiturgyItem.h"
#include "service/cTListLiturgy.h"
#include "support/cHostSettings.h"
#include "templates/cIncludeSetting.h"
#include "ui/cDocumentView.h"
#include "ui/cResourcesPane.h"
#include "ui/fDocOpen.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

// The window's controller on the offscreen platform: everything up to the
// generation, which needs the office (tWindowX11).

namespace {

using eMark = fPublisher::eMark;

// Reads the mark kept under kMarkRole in column 0 of the outline item at this row. An item with no
// mark data converts to 0 before the cast.
eMark markOf(const fPublisher& window, int row)
{
    return eMark(window.outlineItem(row)->data(0, fPublisher::kMarkRole).toInt());
}

// Reads the row's ComponentID from the open service's list rather than from the tree. The tests
// pair it with markOf on the same row number, relying on list rows and outline rows sharing an
// index.
int componentOf(const fPublisher& window, int row)
{
    return window.openService().pTList.ItemValues("ComponentID", row).toInt();
}

// Collects, in ascending order, the list rows for which wanted returns true. It returns an empty
// vector when none match, so callers assert non-emptiness before using front().
std::vector<int> rowsOf(const fPublisher& window, const std::function<bool(int)>& wanted)
{
    std::vector<int> rows;
    for (int row = 0; row < window.openService().pTList.ListCount(); ++row) {
        if (wanted(row))
            rows.push_back(row);
    }
    return rows;
}

// Returns the index of the pressed template button, or -1 when none is pressed. A second pressed
// button records a failure and the later index wins.
int checkedTemplate(const fPublisher& window)
{
    int checked = -1;
    const auto buttons = window.templateButtons();
    for (int i = 0; i < int(buttons.size()); ++i) {
        if (buttons[i]->isChecked()) {
            EXPECT_EQ(checked, -1) << "two template buttons are pressed";
            checked = i;
        }
    }
    return checked;
}

// Returns true only if every document tool's enabled state equals enabled. It stops at the first
// mismatch, so a mix of enabled and disabled tools gives false for either argument.
bool documentToolsEnabled(fPublisher& window, bool enabled)
{
    for (const char* id : cToolbar::documentTools()) {
        if (window.toolbar().tool(id)->isEnabled() != enabled)
            return false;
    }
    return true;
}

} // namespace

TEST_F(cWindowTest, StartsOnTheDemoServiceWithOnlyThePanelAndShowAllPressed)
{
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    // The text after << is built only when the expectation fails, so front() is read only when
    // shown has at least one entry.
    EXPECT_TRUE(prompt->shown.empty()) << qPrintable(prompt->shown.front().text);

    // The iterator visits nested items as well, so equality with ListCount means each list row,
    // child or not, has exactly one tree item.
    int rows = 0;
    for (QTreeWidgetItemIterator it(w.outline()); *it != nullptr; ++it)
        ++rows;
    EXPECT_GT(rows, 5);
    EXPECT_EQ(rows, w.openService().pTList.ListCount());
    // Before a template is pressed no row carries a mark.
    EXPECT_FALSE(w.outlineItem(0)->data(0, fPublisher::kMarkRole).isValid());

    // The demo offers two filter templates with the first selected, and four template buttons,
    // none of them pressed.
    EXPECT_EQ(w.toolbar().box("ID_FILTER_TEMPLATES")->count(), 2);
    EXPECT_EQ(w.toolbar().box("ID_FILTER_TEMPLATES")->currentIndex(), 0);
    EXPECT_EQ(w.templateButtons().size(), 4u);
    EXPECT_EQ(checkedTemplate(w), -1);
    EXPECT_TRUE(w.servicePanel()->text().contains(w.openService().pService.pServiceType));
    EXPECT_TRUE(w.windowTitle().startsWith(sorvand::uiText(1001)));
    // The resources tab offers the service's facts and staff: a click lists them.
    cResourcesPane* resources = w.resourcesPane();
    ASSERT_NE(resources, nullptr);
    EXPECT_TRUE(w.tabs()->widget(2)->isAncestorOf(resources));
    QTreeWidgetItem* heading = resources->tree()->topLevelItem(0);
    ASSERT_NE(heading, nullptr);
    ASSERT_GE(heading->childCount(), 2);
    EXPECT_EQ(heading->child(1)->text(0), sorvand::uiText(1031));
    // Opening the heading's second child fills the info list with one entry per staff member of
    // the open service.
    resources->openEntry(heading->child(1));
    EXPECT_EQ(resources->infoList()->count(), w.openService().pStaff.size());
    EXPECT_GT(resources->infoList()->count(), 0);
    // Inserting a picture without a shown document does nothing.
    emit resources->pictureRequested(cResourcesPane::kInsertAtCursor, "/nonexistent.png");
    EXPECT_TRUE(prompt->shown.empty());

    // Of all the toolbar's tools, only the panel and show-all tools start pressed.
    for (const cToolbar::cTool& tool : cToolbar::tools()) {
        const QString id = tool.id;
        EXPECT_EQ(w.toolbar().pressed(id), id == "ID_SHOW_PANEL" || id == "ID_SHOW_ALL") << qPrintable(id);
    }
    EXPECT_TRUE(documentToolsEnabled(w, false));
    for (const char* id : {"ID_GENERATE_DOCUMENT", "ID_OPEN", "ID_FILTER_TEMPLATES", "ID_EXIT", "ID_SHOW_PANEL"})
        EXPECT_TRUE(w.toolbar().tool(id)->isEnabled()) << id;

    // The box's entries carry codes that do not follow their order: entries 5 and 6 hold 7 and 6,
    // and entries 7 and 8 hold 9 and 8. So the selected entry 8 gives getZoom code 8.
    QComboBox* zoom = w.toolbar().box("ID_ZOOM");
    ASSERT_EQ(zoom->count(), 9);
    EXPECT_EQ(zoom->currentIndex(), 8);
    const int codes[] = {1, 2, 3, 4, 5, 7, 6, 9, 8};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(zoom->itemData(i).toInt(), codes[i]) << i;
    EXPECT_EQ(w.getZoom(true), 8);
}

TEST_F(cWindowTest, CaptionsBoxWidthsAndScoreControlsFollowTheEdition)
{
    // Captions come from LoadResString(languageBase + number). For example, edition 358's first
    // tab reads resource 2000 + 1022 = 3022. Editions 1011 and 1007 hide the score controls.
    const struct {
        int edition;
        int languageBase;
        int filterWidth;
        bool scoreControls;
    } cases[] = {
        {47, 1000, 200, true},  {358, 2000, 275, true}, {46, 4000, 200, true},
        {3580, 4000, 275, true}, {1011, 8000, 200, false}, {1007, 8000, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        fPublisher& w = start(1, c.edition);
        ASSERT_TRUE(started);
        auto text = [&](int number) { return LoadResString(c.languageBase + number); };
        for (int tab = 0; tab < 3; ++tab)
            EXPECT_EQ(w.tabs()->tabText(tab), text(1022 + tab));
        EXPECT_EQ(w.toolbar().tool("ID_GENERATE_DOCUMENT")->text(), text(1069));
        EXPECT_EQ(w.toolbar().tool("ID_FIND_LAST_VERSION")->text(), text(1097));
        EXPECT_EQ(w.toolbar().tool("ID_FIND_LAST_VERSION")->toolTip(), text(1097));
        EXPECT_EQ(w.includeOption(1)->text(), text(1010));
        EXPECT_EQ(w.filterButton(true)->text(), text(1014));
        EXPECT_EQ(w.optionalItemsOption()->text(), text(1190));
        EXPECT_EQ(w.toolbar().box("ID_ZOOM")->itemText(5), text(1006));
        EXPECT_EQ(w.toolbar().box("ID_FILTER_TEMPLATES")->width(), c.filterWidth);
        EXPECT_EQ(w.toolbar().box("ID_ZOOM")->width(), 100);
        EXPECT_EQ(!w.findScoresCommand()->isHidden(), c.scoreControls);
        EXPECT_EQ(!w.lineBreakOption()->isHidden(), c.scoreControls);
        // Destroys this edition's window before the next edition's start, so no case sees another
        // case's widgets.
        window.reset();
    }
}

TEST_F(cWindowTest, PressingATemplateKeepsOneButtonPressedAndMarksEveryRow)
{
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    // The first press goes by button index. The second goes by the GUID of the print-format-1 page
    // template in filter template 0, and that choice also sets printFormat.
    w.pressTemplate(1);
    EXPECT_EQ(checkedTemplate(w), 1);
    w.pressTemplate(site().pageTemplate(1));
    EXPECT_EQ(w.printFormat(), 1);
    const int booklet = checkedTemplate(w);
    ASSERT_GE(booklet, 0);
    // Pressing a template only marks rows; no document exists yet, so the document tools stay
    // disabled.
    EXPECT_TRUE(documentToolsEnabled(w, false));

    // The full programme prints the hymns' lyrics; the single sheet only their titles.
    const auto hymns = rowsOf(w, [&](int row) {
        return componentOf(w, row) == 200 && !w.openService().pTList.ItemText(row).startsWith('[');
    });
    ASSERT_FALSE(hymns.empty());
    for (int row : hymns) {
        const eMark mark = markOf(w, row);
        EXPECT_TRUE(mark == eMark::TitleContent || mark == eMark::All) << row;
    }
    // Choosing another filter template releases the pressed button, leaving none pressed.
    w.chooseFilterTemplate(1);
    EXPECT_EQ(checkedTemplate(w), -1);
    // Print format 0 of filter template 1 is the template under which hymns print only their
    // titles.
    ASSERT_TRUE(w.pressTemplate(site().pageTemplate(0, 1)));
    EXPECT_EQ(w.printFormat(), 0);
    for (int row : hymns)
        EXPECT_EQ(markOf(w, row), eMark::TitleOnly) << row;
    // Headings print their titles under every template.
    for (int row : rowsOf(w, [&](int r) { return componentOf(w, r) == 220 || componentOf(w, r) == 221; }))
        EXPECT_EQ(markOf(w, row), eMark::TitleOnly) << row;
}

TEST_F(cWindowTest, OptionalRowsPrintNothingWhileTheOptionIsOnAndTheFilterHidesThem)
{
    // The demo's baptism services carry an optional hymn in brackets.
    std::vector<int> optional;
    // Tries services 1 to 5, stopping at the first one whose list has a row starting with '['.
    // Each try destroys the previous window before starting the next.
    for (int service = 1; service <= 5 && optional.empty(); ++service) {
        window.reset();
        start(service);
        ASSERT_TRUE(started);
        optional = rowsOf(*window, [&](int row) { return window->openService().pTList.ItemText(row).startsWith('['); });
    }
    ASSERT_FALSE(optional.empty()) << "no demo service has an optional row";
    fPublisher& w = *window;
    ASSERT_TRUE(w.optionalItemsOption()->isChecked()) << "an absent setting counts as on";

    // With the optional-items option on, bracketed rows get no mark even under the full template.
    ASSERT_TRUE(w.pressTemplate(site().pageTemplate(1)));
    for (int row : optional)
        EXPECT_EQ(markOf(w, row), eMark::Nothing) << row;

    w.showPrintedRowsOnly(true);
    EXPECT_TRUE(w.filterButton(true)->isChecked());
    // While filtering, every row with a mark stays visible and every childless unmarked row is
    // hidden. Unmarked rows that have children are not checked.
    for (int row = 0; row < w.openService().pTList.ListCount(); ++row) {
        QTreeWidgetItem* item = w.outlineItem(row);
        if (markOf(w, row) != eMark::Nothing) {
            EXPECT_FALSE(item->isHidden()) << row;
        } else if (item->childCount() == 0) {
            EXPECT_TRUE(item->isHidden()) << row;
        }
    }
    w.showPrintedRowsOnly(false);
    for (int row : optional)
        EXPECT_FALSE(w.outlineItem(row)->isHidden()) << row;

    // With the option off, pressing the same template again gives each bracketed row a mark.
    w.optionalItemsOption()->setChecked(false);
    w.pressTemplate(site().pageTemplate(1));
    for (int row : optional)
        EXPECT_NE(markOf(w, row), eMark::Nothing) << row;
}

TEST_F(cWindowTest, ARowClickShowsItsSettingAndAToggleChangesRowAndMark)
{
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    w.pressTemplate(site().pageTemplate(1));
    const auto hymns = rowsOf(w, [&](int row) {
        return componentOf(w, row) == 200 && !w.openService().pTList.ItemText(row).startsWith('[');
    });
    const auto headings = rowsOf(w, [&](int row) { return componentOf(w, row) == 220; });
    ASSERT_FALSE(hymns.empty());
    ASSERT_FALSE(headings.empty());

    const int hymn = hymns.front();
    w.clickRow(hymn);
    // Holds the row's own setting object. Later toggles are read back through it, which shows
    // setIncludeOption changes the setting in place.
    const auto setting = w.openService().pTList.ItemObject(hymn)->pIncludeSetting;
    EXPECT_TRUE(w.includeOption(1)->isEnabled());
    EXPECT_TRUE(w.includeOption(2)->isEnabled());
    // Include options 1, 2 and 4 mirror the title, content and score switches of the clicked row.
    EXPECT_EQ(w.includeOption(1)->isChecked(), setting->pIncludeTitle);
    EXPECT_EQ(w.includeOption(2)->isChecked(), setting->pIncludeContent);
    EXPECT_EQ(w.includeOption(4)->isChecked(), setting->pIncludeScore);

    // A heading has a title only.
    w.clickRow(headings.front());
    EXPECT_TRUE(w.includeOption(1)->isEnabled());
    EXPECT_FALSE(w.includeOption(2)->isEnabled());
    EXPECT_FALSE(w.includeOption(4)->isEnabled());
    // Option 2 is disabled for a heading, and setting it leaves the heading's content switch off
    // and its mark unchanged.
    w.setIncludeOption(2, true);
    EXPECT_FALSE(w.openService().pTList.ItemObject(headings.front())->pIncludeSetting->pIncludeContent)
        << "an option the row cannot print stays off";
    EXPECT_EQ(markOf(w, headings.front()), eMark::TitleOnly);

    w.clickRow(hymn);
    // Whether the hymn has a score decides its mark once the title is off: ContentScore with a
    // score, ContentOnly without one.
    const bool score = setting->pIncludeScore;
    w.setIncludeOption(1, false);
    EXPECT_FALSE(setting->pIncludeTitle);
    EXPECT_EQ(markOf(w, hymn), score ? eMark::ContentScore : eMark::ContentOnly);
    w.setIncludeOption(2, false);
    // The mark reaches Nothing only when every switch, the score included, is off.
    if (score)
        w.setIncludeOption(4, false);
    EXPECT_EQ(markOf(w, hymn), eMark::Nothing);
    // A row marked Nothing is hidden by the printed-rows filter, even though its title can be
    // switched back on.
    w.showPrintedRowsOnly(true);
    EXPECT_TRUE(w.outlineItem(hymn)->isHidden());
    w.showPrintedRowsOnly(false);
    w.setIncludeOption(1, true);
    EXPECT_EQ(markOf(w, hymn), eMark::TitleOnly);
}

TEST_F(cWindowTest, AServiceThatCannotBeReadShowsMessage1005AndStopsStartUp)
{
    // No demo service has ID 999, so reading it fails and start leaves started false.
    start(999);
    EXPECT_FALSE(started);
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_TRUE(prompt->shown[0].text.startsWith(sorvand::uiText(1005)));
    EXPECT_EQ(prompt->shown[0].icon, ePromptIcon::Critical);
}

TEST_F(cWindowTest, ADocumentOfAnotherServiceOrNoneIsNotOpened)
{
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    cHostContext host;
    host.pTeskIniFile = site().ini;
    const cConnectionRef documents = host.open(cHostContext::eStore::Documents);
    // Takes the lowest document ID tied to event 2, which belongs to a service other than the open
    // service 1.
    const int otherService =
        getResData(documents, "SELECT ID FROM tbDocuments WHERE Event_ID=2 ORDER BY ID", kResText).text.toInt();
    ASSERT_GT(otherService, 0);
    const struct {
        int document;
        const char* reason;
    } cases[] = {{otherService, "another service"}, {999999, "no document"}};
    for (const auto& c : cases) {
        prompt->shown.clear();
        // Opening clears nothing first: each case expects no current document and a disabled save
        // tool afterwards.
        w.mOpenExistingDocument(c.document);
        EXPECT_EQ(w.currentDocument(), nullptr);
        ASSERT_EQ(prompt->shown.size(), 1u);
        EXPECT_TRUE(prompt->shown[0].text.contains(c.reason)) << qPrintable(prompt->shown[0].text);
        EXPECT_FALSE(w.toolbar().tool("ID_SAVE")->isEnabled());
    }
}

TEST_F(cWindowTest, GeneratingWithoutAPressedTemplateDoesNothing)
{
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    w.runCommand("ID_GENERATE_DOCUMENT");
    EXPECT_EQ(w.currentDocument(), nullptr);
    EXPECT_TRUE(prompt->shown.empty());
    EXPECT_TRUE(documentToolsEnabled(w, false));
}

TEST_F(cWindowTest, AGenerationThatFailsSaysWhyAndLeavesNoDocument)
{
    // This parish has no page-template files (they are made through the office).
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    ASSERT_TRUE(w.pressTemplate(site().pageTemplate(1)));
    w.runCommand("ID_GENERATE_DOCUMENT");
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].icon, ePromptIcon::Critical);
    EXPECT_TRUE(prompt->shown[0].text.contains("does not exist")) << qPrintable(prompt->shown[0].text);
    // Besides the message, the failure leaves no progress state behind: empty status text, a
    // hidden progress bar and busy() false.
    EXPECT_EQ(w.currentDocument(), nullptr);
    EXPECT_TRUE(documentToolsEnabled(w, false));
    EXPECT_TRUE(w.statusText()->text().isEmpty());
    EXPECT_TRUE(w.progressBar()->isHidden());
    EXPECT_FALSE(w.busy());
}

TEST_F(cWindowTest, SwitchingServiceReloadsOutlineCaptionAndTemplates)
{
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    // Presses a button before switching so the check after the switch shows that the pressed
    // button is released.
    w.pressTemplate(0);
    const QString first = w.servicePanel()->text();

    // Switching to service 5 reloads the outline (one tree item per list row), the service panel's
    // text and the template buttons, and leaves the documents list closed.
    ASSERT_TRUE(w.mReInitialize(5));
    EXPECT_EQ(w.pServiceID, 5);
    EXPECT_NE(w.servicePanel()->text(), first);
    int rows = 0;
    for (QTreeWidgetItemIterator it(w.outline()); *it != nullptr; ++it)
        ++rows;
    EXPECT_EQ(rows, w.openService().pTList.ListCount());
    EXPECT_EQ(checkedTemplate(w), -1);
    EXPECT_FALSE(w.templateButtons().empty());
    EXPECT_FALSE(w.toolbar().pressed("ID_OPEN"));
    EXPECT_TRUE(prompt->shown.empty());

    // A failed switch returns false and shows the same message 1005 as a failed start.
    EXPECT_FALSE(w.mReInitialize(999));
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_TRUE(prompt->shown[0].text.startsWith(sorvand::uiText(1005)));
}

TEST_F(cWindowTest, ZoomToolsSelectTheirBoxEntry)
{
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    const struct {
        const char* tool;
        int box;
        int code;
    } cases[] = {{"ID_SHOW_FIT_WIDTH", 5, 7}, {"ID_SHOW_ACTUAL_SIZE", 6, 6}, {"ID_SHOW_ALL", 8, 8}};
    for (const auto& c : cases) {
        w.toolbar().tool(c.tool)->trigger();
        EXPECT_EQ(w.toolbar().box("ID_ZOOM")->currentIndex(), c.box) << c.tool;
        EXPECT_EQ(w.getZoom(true), c.code) << c.tool;
        EXPECT_EQ(w.getZoom(false), c.code) << c.tool;
        int pressed = 0;
        // The three zoom tools act as a group: after each trigger, exactly one of them is pressed.
        for (const char* zoom : {"ID_SHOW_ACTUAL_SIZE", "ID_SHOW_FIT_WIDTH", "ID_SHOW_ALL"})
            pressed += w.toolbar().pressed(zoom) ? 1 : 0;
        EXPECT_EQ(pressed, 1) << c.tool;
    }
}

TEST_F(cWindowTest, TheLeftPaneHidesAndComesBackAtItsWidth)
{
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    // The window is shown and the loop runs until it is visible before the width is set.
    // processEvents then lets the splitter apply the new width.
    w.show();
    ASSERT_TRUE(waitFor([&] { return w.isVisible(); }));
    w.setLeftPaneWidth(330);
    QCoreApplication::processEvents();
    const int width = w.splitter()->sizes().value(0);
    // The width is allowed 2 pixels of slack from the requested 330.
    EXPECT_NEAR(width, 330, 2);

    // Hiding the panel unpresses its tool and hides the splitter's first widget. Showing it again
    // restores the width measured before hiding.
    w.toolbar().tool("ID_SHOW_PANEL")->trigger();
    EXPECT_FALSE(w.toolbar().pressed("ID_SHOW_PANEL"));
    EXPECT_TRUE(w.splitter()->widget(0)->isHidden());
    w.toolbar().tool("ID_SHOW_PANEL")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.splitter()->widget(0)->isHidden());
    EXPECT_NEAR(w.splitter()->sizes().value(0), width, 2);
}

TEST_F(cWindowTest, UnloadStoresTheOptionsAndThePlacementForTheNextStart)
{
    {
        fPublisher& w = start(1);
        ASSERT_TRUE(started);
        w.show();
        w.setLeftPaneWidth(310);
        QCoreApplication::processEvents();
        w.optionalItemsOption()->setChecked(false);
        w.showPrintedRowsOnly(true);
        // unload writes the options and the window placement, and the settings are read back below
        // through a fresh CSettings.
        w.unload();
    }
    const CSettings settings;
    // The "?" default tells an absent key apart from a stored value. "0" and "1" follow the
    // unchecked optional-items option and the printed-rows filter being on.
    EXPECT_EQ(settings.ReadSetting("RemoveOptionalItems", "?"), "0");
    EXPECT_EQ(settings.ReadSetting("ShowPrintOutline", "?"), "1");
    // The line-break option is not touched in this test, so "1" is the value unload stores for it
    // as it stood.
    EXPECT_EQ(settings.ReadSetting("BrelRemoveLineBreakesInSongs", "?"), "1");
    window.reset();
    fPublisher& next = start(1);
    ASSERT_TRUE(started);
    // The next start reads the stored "0" and opens with the optional-items option unchecked.
    EXPECT_FALSE(next.optionalItemsOption()->isChecked());
    cWinPosition position;
    position.pForm = &next;
    position.pWinID = "471";
    // Reads the placement unload stored under this window ID and compares its left pane width with
    // the 310 set before unloading.
    ASSERT_TRUE(position.mRead());
    EXPECT_NEAR(position.pLeftPaneWidth, 310, 2);
}

namespace {

// A booklet of this program for a service of the demo parish: its record,
// its publisher row and an empty file.
int addBooklet(const QString& ini, int serviceID, const QString& name)
{
    cHostContext host;
    host.pTeskIniFile = ini;
    const cConnectionRef documents = host.open(cHostContext::eStore::Documents);
    const cConnectionRef publisher = host.open(cHostContext::eStore::PublisherDocs);
    // The record is inserted with an empty FileName first, because the file name is derived from
    // the new ID and set by the update below.
    const int id = int(documents->insertReturningId(
        {"INSERT INTO tbDocuments (DocName, FileName, DocClass, DocType, Branche, Owner, DateCreated, Event_ID) VALUES "
         "(?, '', 'DOC', 40, 0, 1, ?, " + QString::number(serviceID) + ")",
         {name, QDateTime(QDate(2024, 12, 20), QTime(9, 0))}}));
    // The ID is zero-padded to 8 digits; for example, ID 42 gives "00000042", and the file is
    // "00000042.DOC".
    const QString file = QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0'));
    documents->execute({"UPDATE tbDocuments SET FileName=? WHERE ID=" + QString::number(id), {file}});
    publisher->execute({"INSERT INTO tbTeskPublisherDocuments (DocumentID, ServiceID, PageTemplateGUID) VALUES ("
                        + QString::number(id) + ", " + QString::number(serviceID) + ", 'P-BOOK')"});
    // The temporary QFile is closed when it is destroyed, leaving an empty file of the right name
    // in the document folder.
    QFile(host.documentFolder() + file + ".DOC").open(QIODevice::WriteOnly);
    return id;
}

} // namespace

TEST_F(cWindowTest, TheDocumentsListOpensWithTheServiceAndLosesRowsAsTheyAreDeleted)
{
    // Booklet tests add to different services (3 here, 5 and 4 below), which keeps their counts
    // apart if the parish's records outlive a test.
    const cDemoSite& demo = site();
    fPublisher& w = start(3);
    ASSERT_TRUE(started);
    // The demo's services have only the pastor's sermons: nothing to list.
    w.toolbar().tool("ID_OPEN")->trigger();
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].text, sorvand::uiText(1178));
    EXPECT_FALSE(w.toolbar().pressed("ID_OPEN"));
    EXPECT_TRUE(w.listPane()->isHidden());

    addBooklet(demo.ini, 3, "Program A");
    addBooklet(demo.ini, 3, "Program B");
    // postProcess finds the two new booklets, opens the list pressed, and shows each entry as its
    // name followed by " - ".
    w.postProcess();
    EXPECT_TRUE(w.toolbar().pressed("ID_OPEN"));
    EXPECT_FALSE(w.listPane()->isHidden());
    ASSERT_EQ(w.list()->count(), 2);
    EXPECT_TRUE(w.list()->item(0)->text().startsWith("Program A - "));

    prompt->shown.clear();
    // Answers Yes to any question the deletion asks, so that each deletion goes through.
    prompt->answer = ePromptAnswer::Yes;
    w.list()->setCurrentRow(1);
    w.deleteSelectedDocument();
    EXPECT_EQ(w.list()->count(), 1);
    EXPECT_FALSE(w.listPane()->isHidden());
    // No row is chosen again here; the count falling to zero and the list closing show that the
    // remaining row was deleted.
    w.deleteSelectedDocument();
    EXPECT_TRUE(w.listPane()->isHidden()) << "the last deletion closes the list";
    EXPECT_FALSE(w.toolbar().pressed("ID_OPEN"));
    std::vector<std::pair<int, QString>> left;
    cHostContext host;
    host.pTeskIniFile = demo.ini;
    host.pVersion = 47;
    // Asks the engine directly, so the check covers the stored records and not just the list.
    EXPECT_TRUE(cEngine(host).documentsOf(3, left));
    EXPECT_TRUE(left.empty());
}

// The documents list opens as high as the user last left it.
TEST_F(cWindowTest, TheDocumentsListOpensAsHighAsTheUserLeftIt)
{
    const cDemoSite& demo = site();
    addBooklet(demo.ini, 5, "Program C");
    fPublisher& w = start(5);
    ASSERT_TRUE(started);
    w.show();
    // The predicate is never true, so this just runs the event loop for 200 ms to let the shown
    // window settle.
    waitFor([] { return false; }, 200);
    // A twip is 1/1440 inch. At 96 dpi, for example, that is 0.0667 pixels per twip, so 2700 twips
    // give 180 pixels.
    const double pixelsPerTwip = w.logicalDpiY() / 1440.0;
    // The height is written before the list opens, because opening reads it.
    CSettings().WriteSetting("OpenDocHeight", "2700");
    w.toolbar().tool("ID_OPEN")->trigger();
    ASSERT_FALSE(w.listPane()->isHidden());
    waitFor([] { return false; }, 100);
    EXPECT_NEAR(w.listPane()->height(), 2700 * pixelsPerTwip, 2);

    auto* panes = qobject_cast<QSplitter*>(w.listPane()->parentWidget());
    ASSERT_NE(panes, nullptr);
    const int total = panes->sizes()[0] + panes->sizes()[1];
    // Gives the list 90 pixels and the other pane the rest, as a drag of the splitter would.
    panes->setSizes({90, total - 90});
    w.toolbar().tool("ID_OPEN")->trigger();
    EXPECT_TRUE(w.listPane()->isHidden());
    // Closing stores the height in twips. At 96 dpi, 90 pixels make 1350 twips; the 15-twip slack
    // is about one pixel.
    EXPECT_NEAR(CSettings().ReadSetting("OpenDocHeight", "").toInt(), 90 / pixelsPerTwip, 15);
    w.toolbar().tool("ID_OPEN")->trigger();
    waitFor([] { return false; }, 100);
    EXPECT_NEAR(w.listPane()->height(), 90, 2);
}

// The host lets the user pick a booklet before the window opens: OK or a
// double click gives the selected row's document, Cancel and the window
// frame's close give none, and a service without booklets says so and
// shows no dialog.
TEST_F(cWindowTest, TheHostsChoiceOfABookletGivesTheSelectedDocumentOrNone)
{
    const cDemoSite& demo = site();
    const int first = addBooklet(demo.ini, 4, "Program A");
    const int second = addBooklet(demo.ini, 4, "Program B");
    cHostContext host;
    host.pTeskIniFile = demo.ini;
    host.pVersion = 47;
    host.pUser = 1;
    // Finds the dialog's push button by its caption. When none matches, it records a failure and
    // returns null.
    auto button = [](fDocOpen& dialog, int text) {
        for (QPushButton* candidate : dialog.findChildren<QPushButton*>()) {
            if (candidate->text() == sorvand::uiText(text))
                return candidate;
        }
        ADD_FAILURE() << "no button " << text;
        return static_cast<QPushButton*>(nullptr);
    };
    struct cAnswer {
        const char* what;
        std::function<void(fDocOpen&)> answer;
        int chosen;
    };
    const cAnswer answers[] = {
        {"OK on the second row",
         [&](fDocOpen& dialog) {
             dialog.list()->setCurrentRow(1);
             button(dialog, 1180)->click();
         },
         second},
        {"a double click on the first row",
         [](fDocOpen& dialog) { emit dialog.list()->itemDoubleClicked(dialog.list()->item(0)); }, first},
        {"Cancel with a row selected",
         [&](fDocOpen& dialog) {
             dialog.list()->setCurrentRow(1);
             button(dialog, 1181)->click();
         },
         0},
        {"the window frame's close", [](fDocOpen& dialog) { dialog.close(); }, 0},
    };
    for (const cAnswer& answer : answers) {
        SCOPED_TRACE(answer.what);
        // owner lives only for this iteration, so the watcher that answers the dialog ends with
        // the iteration.
        QObject owner;
        QStringList shown;
        // Records the dialog's title and rows before acting, so every answer also checks what was
        // offered.
        answerNextDialog<fDocOpen>(&owner, [&](fDocOpen& dialog) {
            shown << dialog.windowTitle();
            for (int row = 0; row < dialog.list()->count(); ++row)
                shown << dialog.list()->item(row)->text();
            answer.answer(dialog);
        });
        // chooseDocument runs the dialog modally; the watcher answers it once it shows, and the
        // call returns the chosen document's ID, or 0.
        EXPECT_EQ(sorvand::chooseDocument(host, 4), answer.chosen);
        EXPECT_EQ(shown, QStringList({sorvand::uiText(1179), "Program A", "Program B"}));
    }
    EXPECT_TRUE(prompt->shown.empty());

    QObject owner;
    bool dialogShown = false;
    answerNextDialog<fDocOpen>(&owner, [&](fDocOpen& dialog) {
        dialogShown = true;
        dialog.reject();
    });
    // Service 2 has no booklets, so chooseDocument returns 0 after message 1178 and never opens
    // the dialog. The watcher ends with owner at the end of the test.
    EXPECT_EQ(sorvand::chooseDocument(host, 2), 0);
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].text, sorvand::uiText(1178));
    EXPECT_FALSE(dialogShown);
}

TEST_F(cWindowTest, APrintMaskIsSavedListedAppliedAndDeleted)
{
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    EXPECT_FALSE(w.loadMaskButton()->isEnabled()) << "no template pressed";
    // With no template pressed, saving a mask fails and the load button stays disabled.
    EXPECT_FALSE(w.saveMask("Ingen mal"));
    w.pressTemplate(site().pageTemplate(1));
    ASSERT_TRUE(w.loadMaskButton()->isEnabled());
    const auto hymns = rowsOf(w, [&](int row) { return componentOf(w, row) == 200; });
    ASSERT_FALSE(hymns.empty());
    const auto setting = w.openService().pTList.ItemObject(hymns.front())->pIncludeSetting;
    const bool title = setting->pIncludeTitle;
    // Saves the switches as they stand before toggling the hymn's title, so applying the mask can
    // be checked against title.
    ASSERT_TRUE(w.saveMask("Som før"));

    w.clickRow(hymns.front());
    w.setIncludeOption(1, !title);
    ASSERT_NE(setting->pIncludeTitle, title);

    w.loadMaskButton()->click();
    ASSERT_FALSE(w.listPane()->isHidden());
    ASSERT_EQ(w.list()->count(), 1);
    EXPECT_EQ(w.list()->item(0)->text(), "Som før");
    // A double click applies the mask. The row's mark follows its restored switches: it is Nothing
    // only when title, content and score are all off.
    emit w.list()->itemDoubleClicked(w.list()->item(0));
    EXPECT_EQ(setting->pIncludeTitle, title) << "the mask's switch is back";
    EXPECT_EQ(markOf(w, hymns.front()) != eMark::Nothing, title || setting->pIncludeContent || setting->pIncludeScore);
    // The list is waited for rather than checked at once, allowing it to close after the event
    // loop runs.
    ASSERT_TRUE(waitFor([&] { return w.listPane()->isHidden(); })) << "applying closes the list";
    EXPECT_FALSE(w.loadMaskButton()->isChecked());

    w.loadMaskButton()->click();
    ASSERT_EQ(w.list()->count(), 1);
    w.list()->setCurrentRow(0);
    w.deleteSelectedMask();
    EXPECT_TRUE(w.listPane()->isHidden()) << "the last mask deleted closes the list";
    EXPECT_FALSE(w.loadMaskButton()->isChecked());
    prompt->shown.clear();
    // With no masks left, the load button shows message 1104 instead of opening the list, and
    // stays unchecked.
    w.loadMaskButton()->click();
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].text, sorvand::uiText(1104));
    EXPECT_FALSE(w.loadMaskButton()->isChecked());
}

TEST_F(cWindowTest, PreviewLinksChooseAFilterTemplateThatExistsAndNeverNavigate)
{
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    QComboBox* box = w.toolbar().box("ID_FILTER_TEMPLATES");
    ASSERT_EQ(box->count(), 2);
    struct cCase {
        const char* link;
        bool cancelled;
        int chosen;
    };
    // A link whose fragment ends in _NN selects filter entry NN and cancels navigation. _05 is out
    // of range, so the box stays on entry 0 from the case before. Other links are let through and
    // change nothing.
    const cCase cases[] = {
        {"file:///t/page.htm#x_BrelEVENT_BrelSHowNext_01", true, 1},
        {"file:///t/page.htm#x_BrelEVENT_BrelSHowNext_00", true, 0},
        {"file:///t/page.htm#x_BrelEVENT_BrelSHowNext_05", true, 0}, // the box has two entries
        {"file:///t/other.htm", false, 0},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.link);
        bool cancel = false;
        w.onPreviewLink(QUrl(c.link), &cancel);
        // Events are processed before checking, so a selection made through the event loop is
        // seen.
        QCoreApplication::processEvents();
        EXPECT_EQ(cancel, c.cancelled);
        EXPECT_EQ(box->currentIndex(), c.chosen);
    }
}

namespace {

struct cBrowser : iHostComponent {
    // Counts live instances through the test's int: plus one on construction, minus one on
    // destruction. The int must outlive every instance, which the test ensures by resetting the
    // window while running is still in scope.
    explicit cBrowser(int& running) : mRunning(running) { ++mRunning; }
    ~cBrowser() override { --mRunning; }
    int& mRunning;
};

} // namespace

TEST_F(cWindowTest, TheResourceBrowserStartsOnceWhereTheHostHasOneAndEndsWithTheWindow)
{
    fPublisher& w = start(1);
    ASSERT_TRUE(started);
    // With no factory set, the command only shows a message naming the component's program ID.
    w.runCommand("ID_VELDRA_BROWSER");
    ASSERT_EQ(prompt->shown.size(), 1u) << "no host component: the user is told";
    EXPECT_TRUE(prompt->shown[0].text.contains(fPublisher::kResourceBrowser));

    int running = 0;
    QStringList asked;
    w.pCreateHostComponent = [&](const QString& progId) -> std::unique_ptr<iHostComponent> {
        asked << progId;
        return std::make_unique<cBrowser>(running);
    };
    // Two runs ask the factory once, so the component is started only once and no further message
    // appears.
    w.runCommand("ID_VELDRA_BROWSER");
    w.runCommand("ID_VELDRA_BROWSER");
    EXPECT_EQ(asked, QStringList{fPublisher::kResourceBrowser});
    EXPECT_EQ(running, 1);
    EXPECT_EQ(prompt->shown.size(), 1u);
    // Destroying the window destroys its component, and the count drops back to 0.
    window.reset();
    EXPECT_EQ(running, 0);
}

namespace {

// The hosted mode on the demo's service 1 (the main service): its order
// written as the host's service data file without its last item and with
// its first item retitled, and the settings of another day, feast and
// liturgy template (Christmas, service 5's).
class HostedWindowTest : public cWindowTest {
protected:
    void SetUp() override
    {
        cWindowTest::SetUp();
        cHostContext host;
        host.pTeskIniFile = site().ini;
        host.pRootPath = site().templateRoot;
        host.pVersion = 47;
        const cEngine engine(host);
        cOpenService main;
        // Services 1 and 5 are read from the database. Their feasts must differ so the checks can
        // tell which one the window used.
        ASSERT_TRUE(engine.openService(1, cService::kReadMainPlan, nullptr, main));
        cOpenService christmas;
        ASSERT_TRUE(engine.openService(5, cService::kReadMainPlan, nullptr, christmas));
        ASSERT_NE(main.pService.pFeastID, christmas.pService.pFeastID);

        order = main.pTList;
        // Removing the last item is safe only if it has no children, which the level-0 check
        // confirms.
        ASSERT_EQ(order.ItemLevel(order.ListCount() - 1), 0) << "the last item has no children";
        // The row count before removal, which the hosted window's list must be one short of.
        databaseRows = order.ListCount();
        order.RemoveItem(order.ListCount() - 1);
        // The retitled first item lets the outline checks tell the file's order from the
        // database's.
        order.setItemText(0, "Vertens inngang");
        writeOrder(sorvand::serviceDataOf(order));

        settings = std::make_shared<cHostSettings>();
        settings->file = file;
        settings->templateName = "Festgudstjeneste";
        settings->barsBackColor = 0x5E4B8B;
        settings->date = QDate(2026, 12, 24);
        settings->feastID = christmas.pService.pFeastID;
        settings->templateID = 2;
        christmasFeast = christmas.pService.pFeast;
    }

    // Truncates and rewrites the host's file. A failed open returns from this helper only; the
    // calling test carries on.
    void writeOrder(const QByteArray& data)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(data);
    }

    // Column 0 texts of every item in the iterator's pre-order walk, compared with orderTexts in
    // list order.
    QStringList outlineTexts() const
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(window->outline()); *it != nullptr; ++it)
            texts << (*it)->text(0);
        return texts;
    }

    QStringList orderTexts() const
    {
        QStringList texts;
        for (int row = 0; row < order.ListCount(); ++row)
            texts << order.ItemText(row);
        return texts;
    }

    // folder is declared before file because file's initializer uses it, and members are built in
    // declaration order. The folder and its file are removed when the fixture is destroyed.
    QTemporaryDir folder;
    QString file = folder.filePath("ServiceData.dat");
    cTList order;
    int databaseRows = 0;
    std::shared_ptr<cHostSettings> settings;
    QString christmasFeast;
};

} // namespace

TEST_F(HostedWindowTest, TheOutlineRecordAndTemplatesComeFromTheHost)
{
    fPublisher& w = start(1, 47, settings);
    ASSERT_TRUE(started);
    EXPECT_TRUE(prompt->shown.empty()) << qPrintable(prompt->shown.front().text);

    // The file's order, not the database's.
    EXPECT_EQ(outlineTexts(), orderTexts());
    EXPECT_EQ(w.openService().pTList.ListCount(), databaseRows - 1);
    // Each line has its item, read as usual, so a generation prints this order.
    const cOpenService& open = w.openService();
    ASSERT_EQ(open.pService.pcolLiturgyItems.size(), size_t(order.ListCount()));
    for (int row = 0; row < order.ListCount(); ++row) {
        // The outline row and the service's liturgy item list share the same object at each index,
        // so generation prints the file's order.
        EXPECT_EQ(open.pTList.ItemObject(row), open.pService.pcolLiturgyItems[row]) << row;
        EXPECT_EQ(componentOf(w, row), order.ItemValues("ComponentID", row).toInt()) << row;
        EXPECT_EQ(open.pTList.ItemValues("ContentID", row), order.ItemValues("ContentID", row)) << row;
        EXPECT_EQ(open.pTList.ItemValues("GUID", row), order.ItemValues("GUID", row)) << row;
    }
    EXPECT_FALSE(open.pStaff.isEmpty()) << "the staff are read as usual";

    // Date, feast and type from the settings.
    EXPECT_EQ(open.pService.pDate, settings->date);
    EXPECT_EQ(open.pService.pServiceType, "Festgudstjeneste");
    EXPECT_EQ(open.pService.pFeastID, settings->feastID);
    EXPECT_EQ(open.pService.pFeast, christmasFeast);
    const QString panel = w.servicePanel()->text();
    for (const QString& shown : {christmasFeast, QString("Festgudstjeneste"), QString("2026")})
        EXPECT_TRUE(panel.contains(shown)) << qPrintable(shown) << " in " << qPrintable(panel);
    EXPECT_TRUE(w.windowTitle().contains("Festgudstjeneste"));

    // The template group of the settings' liturgy template.
    EXPECT_EQ(w.templateOffer().pTemplateGroupTitle, "Julegudstjeneste");
    EXPECT_EQ(w.templateOffer().pLiturgyTemplateID, 2);
    EXPECT_FALSE(w.templateButtons().empty());

    // Switching service keeps the host's order and settings.
    ASSERT_TRUE(w.mReInitialize(3));
    EXPECT_EQ(outlineTexts(), orderTexts());
    EXPECT_EQ(w.openService().pService.pServiceType, "Festgudstjeneste");
    EXPECT_EQ(w.templateOffer().pTemplateGroupTitle, "Julegudstjeneste");
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_F(HostedWindowTest, TheBarsTakeTheHostsColourWithReadableText)
{
    const struct {
        unsigned int color;
        QColor text;
    } cases[] = {{0x5E4B8B, Qt::white}, {0xF2E6A0, Qt::black}};
    for (const auto& c : cases) {
        settings->barsBackColor = c.color;
        fPublisher& w = start(1, 47, settings);
        ASSERT_TRUE(started);
        // The setting is read as 0xRRGGBB with full alpha, so the dark case is red 0x5E, green
        // 0x4B and blue 0x8B.
        const QColor bar = QColor::fromRgb(QRgb(c.color));
        const std::pair<const char*, QWidget*> painted[] = {
            {"toolbar", w.toolbar().bar(1)},     {"service panel", w.servicePanel()},
            {"splitter", w.splitter()},          {"tabs", w.tabs()},
            {"scroll area", w.templateArea()},   {"option", w.includeOption(1)},
            {"optional items", w.optionalItemsOption()}, {"filter", w.filterButton(true)},
            {"status bar", w.statusText()->parentWidget()},
        };
        for (const auto& [name, widget] : painted) {
            ASSERT_NE(widget, nullptr) << name;
            EXPECT_EQ(widget->palette().color(QPalette::Window), bar) << name;
            EXPECT_EQ(widget->palette().color(QPalette::WindowText), c.text) << name;
        }
        // Only the toolbar and the splitter fill their backgrounds; the other widgets just carry
        // the palette.
        for (QWidget* filled : std::initializer_list<QWidget*>{w.toolbar().bar(1), w.splitter()})
            EXPECT_TRUE(filled->autoFillBackground());
        // The outline's rows and the preview side keep the desktop's colours.
        EXPECT_NE(w.outline()->palette().color(QPalette::Base), bar);
        EXPECT_NE(w.documentView().palette().color(QPalette::Window), bar);
        EXPECT_TRUE(w.documentView().parentWidget()->autoFillBackground());
        // The tools' glyphs read on the bar: light on a dark one, dark on a light one.
        const QImage glyph = w.toolbar().tool("ID_NEW")->icon().pixmap(22).toImage();
        // A pixel with alpha above 128 counts as ink, and as light when its HSV value is above
        // 160. A light majority must match a white text colour.
        int inked = 0, light = 0;
        for (int y = 0; y < glyph.height(); ++y) {
            for (int x = 0; x < glyph.width(); ++x) {
                const QColor pixel = glyph.pixelColor(x, y);
                if (pixel.alpha() > 128) {
                    ++inked;
                    light += pixel.value() > 160 ? 1 : 0;
                }
            }
        }
        ASSERT_GT(inked, 0);
        EXPECT_EQ(light > inked / 2, c.text == Qt::white) << light << " of " << inked << " pixels light";
    }

    // No colour, or no settings object: the desktop's colours.
    settings->barsBackColor = 0;
    for (std::shared_ptr<iBrelSettings> host : {std::shared_ptr<iBrelSettings>(settings), std::shared_ptr<iBrelSettings>()}) {
        fPublisher& w = start(1, 47, host);
        ASSERT_TRUE(started);
        EXPECT_EQ(w.splitter()->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
        EXPECT_FALSE(w.splitter()->autoFillBackground());
    }
}

TEST_F(HostedWindowTest, AMissingOrDamagedServiceDataFileShowsMessage1005AndStopsStartUp)
{
    const struct {
        const char* what;
        // A case with empty data removes the file without rewriting it; "cut short" keeps only the
        // first 40 bytes of a valid file.
        QByteArray data; // empty: no file at all
    } cases[] = {
        {"missing", {}},
        {"not a list", "this is no liturgy list"},
        {"cut short", sorvand::serviceDataOf(order).left(40)},
        {"foreign JSON", R"({"format": "another-list", "version": 1, "items": []})"},
    };
    for (const auto& c : cases) {
        QFile::remove(file);
        if (!c.data.isEmpty())
            writeOrder(c.data);
        prompt->shown.clear();
        start(1, 47, settings);
        // Each damaged file stops start-up with one critical message 1005 whose text names the
        // file's path.
        EXPECT_FALSE(started) << c.what;
        ASSERT_EQ(prompt->shown.size(), 1u) << c.what;
        EXPECT_TRUE(prompt->shown[0].text.startsWith(sorvand::uiText(1005))) << qPrintable(prompt->shown[0].text);
        EXPECT_TRUE(prompt->shown[0].text.contains(file)) << qPrintable(prompt->shown[0].text);
        EXPECT_EQ(prompt->shown[0].icon, ePromptIcon::Critical);
    }

    // A window that started hosted stops the switch the same way.
    writeOrder(sorvand::serviceDataOf(order));
    prompt->shown.clear();
    fPublisher& w = start(1, 47, settings);
    ASSERT_TRUE(started);
    // Damaging the file after a good start makes the switch to service 3 fail with message 1005,
    // so the file is read again on each switch.
    writeOrder("damaged");
    EXPECT_FALSE(w.mReInitialize(3));
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_TRUE(prompt->shown[0].text.startsWith(sorvand::uiText(1005)));
}
