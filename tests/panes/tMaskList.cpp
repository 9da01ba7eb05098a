/*
 * Tests cMaskListView together with cPrintMasks. A mask is saved, the list shows it, a double
 * click applies it to a liturgy line's include setting and notifies the window, a right click asks
 * the window for its menu, and deleting the mask empties the list.
 */
#include "support/cParish.h"

#include "service/cLiturgyItem.h"
#include "service/cTList.h"
#include "templates/cIncludeSetting.h"
#include "ui/cMaskListView.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>

namespace {

// Records the window calls in order, so the test can check which came first.
class cWindow : public iPrintMaskWindow {
public:
    void mUdatePrintVisibility() override { calls << "visibility"; }
    void mHidePanel() override { calls << "hide"; }
    void showPrintMaskMenu() override { calls << "menu"; }
    QStringList calls;
};

using MaskListViewTest = cParishTest;

} // namespace

TEST_P(MaskListViewTest, TheWidgetListsMasksAppliesThePickedOneAndOffersItsMenu)
{
    // The line's GUID "BrelA" matches the include setting's bookmark, which links the mask entry
    // to this item.
    cTList lines;
    const int row = lines.Add("Inngangssalme");
    lines.setItemValues("GUID", row, "BrelA");
    auto item = std::make_shared<cLiturgyItem>();
    item->pIncludeSetting = std::make_shared<cIncludeSetting>();
    item->pIncludeSetting->pTeskBookmark = "BrelA";
    item->pIncludeSetting->pIncludeTitle = true;
    lines.setItemObject(row, item);

    QListWidget widget;
    cMaskListView view(&widget);
    cWindow window;
    cPrintMasks masks;
    sorvand::setHostValues(masks, parish->host());
    masks.pTList = &lines;
    masks.pctList = &view;
    masks.pfParent = &window;
    masks.pPageTemplateGUID = "P-BOOK";
    masks.pLiturgyTemplateID = 12;
    masks.pMaskName = "Bare titler";
    ASSERT_TRUE(masks.mSaveMask());
    view.pMasks = &masks;

    // The title flag is cleared after saving, so applying the mask is visible when it turns back
    // to true.
    item->pIncludeSetting->pIncludeTitle = false;
    ASSERT_TRUE(masks.mReadAll());
    ASSERT_EQ(widget.count(), 1);
    EXPECT_EQ(widget.item(0)->text(), "Bare titler");
    EXPECT_EQ(view.selectedIndex(), 0);

    emit widget.itemDoubleClicked(widget.item(0));
    EXPECT_TRUE(item->pIncludeSetting->pIncludeTitle) << "the mask was applied";
    // The print visibility is updated before the panel is hidden.
    EXPECT_EQ(window.calls, (QStringList{"visibility", "hide"}));

    const QPointF at(5, 5);
    // The event goes to the viewport, since item views receive their mouse events there.
    QMouseEvent right(QEvent::MouseButtonRelease, at, widget.viewport()->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget.viewport(), &right);
    EXPECT_EQ(window.calls.last(), "menu");

    ASSERT_TRUE(masks.mDeletePrintMask());
    EXPECT_EQ(widget.count(), 0);
    // After the last mask is deleted, the list is empty and nothing is selected.
    EXPECT_EQ(view.selectedIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(Engines, MaskListViewTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);
