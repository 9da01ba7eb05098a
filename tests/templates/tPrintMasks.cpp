/*
 * Tests, on SQLite and on PostgreSQL, that print masks save the include switches of each line in a
 * liturgy list and list only the masks of the current page template and liturgy template. They
 * also check that a mask writes its switches back onto the lines, and that deleting it removes its
 * rows. The fixture builds a two-line list and a cPrintMasks tied to that list, to the shown mask
 * list, to a window that records its calls and to the parish database settings. Each test saves
 * through one cPrintMasks object and reads through another, so only what reached the database
 * links them.
 */
#include "support/cParish.h"

#include "service/cLiturgyItem.h"
#include "service/cTList.h"
#include "templates/cIncludeSetting.h"
#include "templates/cPrintMasks.h"

namespace {

using eStore = cHostSchema::eStore;

// Each window callback appends a fixed word to calls, so a test can check which window actions ran
// and in what order.
class cRecordingWindow : public iPrintMaskWindow {
public:
    void mUdatePrintVisibility() override { calls << "visibility"; }
    void mHidePanel() override { calls << "hide"; }
    void showPrintMaskMenu() override { calls << "menu"; }
    QStringList calls;
};

class PrintMasksTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        // Lines are only added when the base fixture produced a parish, since masks() reads
        // parish.
        if (!parish)
            return;
        // BrelA starts with title and score on and content off, and BrelB with only content on;
        // the tests compare against these values.
        addLine("BrelA", true, false, true);
        addLine("BrelB", false, true, false);
    }

    void addLine(const QString& guid, bool title, bool content, bool score)
    {
        // Each line carries its GUID twice: in the list's GUID column and as the bookmark of its
        // include setting.
        const int row = list.Add(guid);
        list.setItemValues("GUID", row, guid);
        auto item = std::make_shared<cLiturgyItem>();
        item->pIncludeSetting = std::make_shared<cIncludeSetting>();
        item->pIncludeSetting->pTeskBookmark = guid;
        item->pIncludeSetting->pIncludeTitle = title;
        item->pIncludeSetting->pIncludeContent = content;
        item->pIncludeSetting->pIncludeScore = score;
        list.setItemObject(row, item);
    }

    // Returns a reference, so a test can change a line's switches in place before a mask is
    // applied.
    cIncludeSetting& setting(int row) { return *list.ItemObject(row)->pIncludeSetting; }

    // The defaults P-BOOK and 12 are the template pair the first test saves and reads; another
    // page template or liturgy ID gives a mask that must stay out of that listing.
    cPrintMasks masks(const QString& pageTemplate = "P-BOOK", int liturgyTemplate = 12)
    {
        cPrintMasks made;
        made.pTList = &list;
        made.pctList = &shown;
        made.pfParent = &window;
        made.pPageTemplateGUID = pageTemplate;
        made.pLiturgyTemplateID = liturgyTemplate;
        made.pTeskIniFile = parish->ini;
        made.pSQLMode = parish->sqlMode;
        made.pConnectionString = parish->server;
        return made;
    }

    cTList list;
    cMaskList shown;
    cRecordingWindow window;
};

} // namespace

// Three masks are saved, but only one shares the reader's template pair. With two lines per mask
// the include table holds six rows, so deleting one mask leaves four.
TEST_P(PrintMasksTest, SaveListApplyAndDelete)
{
    cPrintMasks saver = masks();
    // The apostrophe and double quotes check that the name is stored and read back exactly.
    saver.pMaskName = "Pastor's \"short\" version";
    ASSERT_TRUE(saver.mSaveMask());
    // These saves are not checked here; the count of four rows after the delete shows that they
    // stored their lines.
    masks("P-OTHER").mSaveMask();
    masks("P-BOOK", 13).mSaveMask();

    cPrintMasks reader = masks();
    ASSERT_TRUE(reader.mReadAll());
    ASSERT_EQ(shown.count(), 1) << "masks of other page or liturgy templates are not listed";
    EXPECT_EQ(shown.text(0), "Pastor's \"short\" version");
    EXPECT_EQ(shown.selectedIndex(), 0);

    // Change the switches, add a line the mask does not know, then apply the mask.
    setting(0).pIncludeTitle = false;
    setting(1).pIncludeContent = false;
    addLine("BrelNEW", true, true, true);
    // Applying restores BrelA to title on, content off and score on, and BrelB to content on;
    // BrelNEW is not in the mask, so it keeps all three on.
    reader.itemPicked();
    EXPECT_TRUE(setting(0).pIncludeTitle);
    EXPECT_FALSE(setting(0).pIncludeContent);
    EXPECT_TRUE(setting(0).pIncludeScore);
    EXPECT_TRUE(setting(1).pIncludeContent);
    EXPECT_TRUE(setting(2).pIncludeTitle && setting(2).pIncludeContent && setting(2).pIncludeScore)
        << "a line added after saving keeps its switches";
    // Applying a mask asks the window to update print visibility and then to hide the panel, in
    // that order.
    EXPECT_EQ(window.calls, (QStringList{"visibility", "hide"}));

    // Only the last window call is checked: after both mouse-ups, opening the mask menu was the
    // most recent action.
    reader.mouseUp(1);
    reader.mouseUp(2);
    EXPECT_EQ(window.calls.last(), "menu");

    // Deleting the selected mask empties the shown list and leaves nothing selected (-1); a fresh
    // read then finds no mask for this template pair and returns false.
    ASSERT_TRUE(reader.mDeletePrintMask());
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(shown.selectedIndex(), -1);
    EXPECT_FALSE(masks().mReadAll());
    cConnectionRef connection = sorvand::openDatabase(parish->file(eStore::PrintMasks), parish->sqlMode, parish->server);
    EXPECT_EQ(getResData(connection, "SELECT COUNT(*) FROM tbPrintMaskIncludeSettings", kResText).text, "4")
        << "the deleted mask's lines are gone; the other two masks keep theirs";
    // The whole save, apply and delete flow shows no prompt.
    EXPECT_TRUE(prompt->shown.empty());
}

// An empty list still stores the mask row itself, but no include-setting rows.
TEST_P(PrintMasksTest, EmptyLiturgyStoresTheMaskAlone)
{
    cTList empty;
    cPrintMasks saver = masks();
    saver.pTList = &empty;
    saver.pMaskName = "Empty";
    ASSERT_TRUE(saver.mSaveMask());
    cConnectionRef connection = sorvand::openDatabase(parish->file(eStore::PrintMasks), parish->sqlMode, parish->server);
    EXPECT_EQ(getResData(connection, "SELECT COUNT(*) FROM tbPrintMasks", kResText).text, "1");
    EXPECT_EQ(getResData(connection, "SELECT COUNT(*) FROM tbPrintMaskIncludeSettings", kResText).text, "0");

    // A fresh cPrintMasks has read nothing, so nothing is selected: picking, mouse-up and delete
    // do nothing, and delete returns false.
    cPrintMasks nothingSelected = masks();
    nothingSelected.itemPicked();
    nothingSelected.mouseUp(2);
    EXPECT_TRUE(window.calls.isEmpty()) << "with no entry selected nothing happens";
    EXPECT_FALSE(nothingSelected.mDeletePrintMask());
}

// Every test runs once per engine, and engineName names each instance.
INSTANTIATE_TEST_SUITE_P(Engines, PrintMasksTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);
