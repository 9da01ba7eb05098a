/*
 * Exercises the resources pane against a demo parish that SetUp writes into the fixture's
 * temporary folder and opens through a real engine. SetUp writes the parish, builds the engine
 * from a host context and opens service 1. Only after that does it build the pane on that engine,
 * so each test starts from an empty tree. Each test first calls addTopicStructure, then opens
 * entries found by their leading text. Before it looks at pictures, it waits for the gallery's
 * picturesLoaded signal, because the gallery reports finished pictures by signal.
 */
#include "support/cTestEnvironment.h"

#include "cDemoParish.h"
#include "engine/cEngine.h"
#include "resources/cStringTable.h"
#include "ui/cPopulatePictures.h"
#include "ui/cResourcesPane.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

// The demo parish's first Sunday in Advent, opened as the window opens it.
class ResourcesPaneTest : public cGlobalsFixture {
protected:
    void SetUp() override
    {
        cGlobalsFixture::SetUp();
        // The parish is written under the fixture's temporary path with edition 47, the same
        // edition the host context names below. A failed write ends SetUp with the writer's error
        // message.
        cDemoParish demo({temp.path() + "/parish", QString(), 47});
        QString error;
        ASSERT_TRUE(demo.write(&error)) << qPrintable(error);
        cHostContext host;
        host.pTeskIniFile = demo.iniFile();
        host.pVersion = 47;
        host.pUser = 1;
        engine = std::make_unique<cEngine>(host);
        // The tests below read service.pStaff, pFacts and pService.pFeast from this open, so it
        // must succeed before the pane is built.
        ASSERT_TRUE(engine->openService(1, cService::kReadMainPlan | cService::kReadStaff | cService::kReadItems, nullptr,
                                        service));
        pane = std::make_unique<cResourcesPane>(*engine);
        pane->setStatusBar(&status, nullptr);
        pane->resize(320, 640);
    }

    // The entry whose text starts with the given text, anywhere in the tree.
    QTreeWidgetItem* entry(const QString& text) const
    {
        // MatchRecursive searches every level, and MatchStartsWith lets a prefix such as "Advent"
        // find a longer entry text. When several entries match, the first one found is used, and
        // nullptr is returned when none does.
        const auto found = pane->tree()->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Returns true at once when nothing is pending. Otherwise it runs the event loop for up to 10
    // seconds until picturesLoaded arrives.
    bool picturesShown()
    {
        QSignalSpy loaded(&pane->gallery(), &cPopulatePictures::picturesLoaded);
        return pane->gallery().pending() == 0 || loaded.wait(10000);
    }

    std::unique_ptr<cEngine> engine;
    cOpenService service;
    QStatusBar status;
    // Declared last, so it is destroyed first, before the engine and the status bar it refers to
    // are destroyed.
    std::unique_ptr<cResourcesPane> pane;
};

} // namespace

// The first heading must have exactly four children, in the order about service, ministers, feast
// pictures and thematic pictures. Each child carries its type in kResTypeRole and has a theme
// icon. The feast entry's text is message 1032 followed by the feast name. Thematic groups such as
// Advent sit deeper under their own parent and carry a group id.
TEST_F(ResourcesPaneTest, TheTreeOffersTheServiceItsStaffItsFeastAndTheThematicGroups)
{
    ASSERT_TRUE(pane->addTopicStructure(service));
    QTreeWidgetItem* heading = pane->tree()->topLevelItem(0);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(0), sorvand::uiText(1029));
    ASSERT_EQ(heading->childCount(), 4);
    const int types[] = {cResourcesPane::kAboutService, cResourcesPane::kMinisters, cResourcesPane::kFeastPictures,
                         cResourcesPane::kThematicPictures};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(heading->child(i)->data(0, cResourcesPane::kResTypeRole).toInt(), types[i]) << i;
        EXPECT_FALSE(heading->child(i)->icon(0).isNull()) << "entry " << i << " has a picture from the theme";
    }
    EXPECT_EQ(heading->child(2)->text(0), sorvand::uiText(1032) + service.pService.pFeast);
    QTreeWidgetItem* advent = entry("Advent");
    ASSERT_NE(advent, nullptr);
    EXPECT_TRUE(advent->data(0, cResourcesPane::kGroupIdRole).isValid());
    EXPECT_EQ(advent->parent()->text(0), "Kirkeåret");
}

// Opening a list entry shows infoList, with one row per staff member or per fact. Opening a
// picture entry shows the gallery instead: three pictures for the feast and four for Advent.
TEST_F(ResourcesPaneTest, EachEntryShowsItsListOrItsPictures)
{
    ASSERT_TRUE(pane->addTopicStructure(service));
    pane->openEntry(entry(sorvand::uiText(1031)));
    ASSERT_EQ(pane->shownContent(), pane->infoList());
    ASSERT_FALSE(service.pStaff.isEmpty());
    EXPECT_EQ(pane->infoList()->count(), service.pStaff.size());
    EXPECT_EQ(pane->infoList()->item(0)->text(), service.pStaff.first());

    pane->openEntry(entry(sorvand::uiText(1030)));
    EXPECT_EQ(pane->infoList()->count(), service.pFacts.size());

    pane->openEntry(entry(sorvand::uiText(1032)));
    ASSERT_TRUE(picturesShown());
    EXPECT_NE(pane->shownContent(), pane->infoList());
    EXPECT_EQ(pane->gallery().pictures().size(), 3u) << "the feast's pictures of three years";

    pane->openEntry(entry("Advent"));
    ASSERT_TRUE(picturesShown());
    ASSERT_EQ(pane->gallery().pictures().size(), 4u);
    // Panel 1 at the same y as panel 0 means the Advent pictures are laid out side by side rather
    // than stacked.
    EXPECT_EQ(pane->gallery().pPanels[1]->y(), pane->gallery().pPanels[0]->y()) << "four symbols are thumbnails";
    pane->show();
    // Only a non-empty returned path is checked, not the content of the kept image.
    EXPECT_FALSE(cTestEnvironment::keepScreenshot(pane->grab().toImage(), temp.path(), "resources-advent.png").isEmpty());
}

// The pane handles Copy itself, and the test checks it by comparing image sizes after clearing the
// clipboard. The other four commands are only forwarded as pictureRequested, with the command as
// the first argument and the file as the second, in the order they were sent.
TEST_F(ResourcesPaneTest, PictureCommandsCopyHereAndHandTheRestToTheWindow)
{
    ASSERT_TRUE(pane->addTopicStructure(service));
    pane->openEntry(entry("Advent"));
    ASSERT_TRUE(picturesShown());
    const QString file = pane->gallery().pictures().front().pFileName;

    QApplication::clipboard()->clear();
    pane->pictureCommand(cResourcesPane::kCopy, file);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QImage(file).size());

    QSignalSpy requested(pane.get(), &cResourcesPane::pictureRequested);
    for (int command : {cResourcesPane::kReplaceImage, cResourcesPane::kInsertAtCursor, cResourcesPane::kPreview,
                        cResourcesPane::kPrint})
        pane->pictureCommand(command, file);
    ASSERT_EQ(requested.count(), 4);
    EXPECT_EQ(requested[0][0].toInt(), int(cResourcesPane::kReplaceImage));
    EXPECT_EQ(requested[3][1].toString(), file);
}
