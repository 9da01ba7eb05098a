#include "cWindowFixture.h"

#include "cTeskPublisher.h"
#include "document/cBackupFiles.h"
#include "document/cTeskPublisherDocument.h"
#include "engine/cEngine.h"
#include "entry/cLoadedWindows.h"
#include "infra/CProgramSettings.h"
#include "infra/mADO.h"
#include "resources/cStringTable.h"
#include "ui/cDocumentView.h"
#include "ui/cPopulatePictures.h"
#include "ui/cResourcesPane.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPdfDocument>
#include <QProgressBar>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTextBrowser>
#include <QWindow>

// The window as the host uses it, with the office: a booklet generated,
// shown, adjusted, saved and generated again, then another service and the
// end.

namespace {

class cNoSplash : public iTeskSplash {
public:
    void setPGraphicFile(const QString&) override {}
    void mShow() override {}
};

class cWindowX11Test : public cWindowTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "no X display (test.sh starts Xvfb and sets SORVAND_TEST_DISPLAY)";
        cWindowTest::SetUp();
        registerHostComponent("TeskSplash.cTeskSplash", [] { return std::make_unique<cNoSplash>(); });
    }
    void TearDown() override
    {
        if (QGuiApplication::platformName() != "xcb")
            return;
        cLoadedWindows::unloadAll();
        unregisterHostComponent("TeskSplash.cTeskSplash");
        cWindowTest::TearDown();
    }

    // What the screen shows in the widget's area.
    static QImage grab(QWidget* widget)
    {
        const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
        return widget->screen()
            ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
            .toImage();
    }

    // Waits out the office's drawing after a change.
    static void settle(int milliseconds)
    {
        waitFor([] { return false; }, milliseconds);
    }

    // The window as the screen shows it, the office's drawing included.
    void saveScreenshot(QWidget& window, const QString& name)
    {
        const QRect area = window.frameGeometry();
        const QImage shot =
            window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        EXPECT_FALSE(cTestEnvironment::keepScreenshot(shot, temp.path(), name).isEmpty()) << qPrintable(name);
    }

    static int documentsOfService(const cDemoSite& demo, int service)
    {
        cHostContext host;
        host.pTeskIniFile = demo.ini;
        host.pVersion = demo.edition;
        cEngine engine(host);
        std::vector<std::pair<int, QString>> documents;
        EXPECT_TRUE(engine.documentsOf(service, documents));
        return int(documents.size());
    }
};

} // namespace

TEST_F(cWindowX11Test, GeneratesShowsAdjustsSavesGeneratesAgainSwitchesServiceAndUnloads)
{
    const cDemoSite& demo = site(47, true);
    cTeskPublisher publisher;
    publisher.setPTeskIniFile(demo.ini);
    publisher.setPServiceID(1);
    publisher.setPVersion(47);
    publisher.setPUser(1);
    publisher.setPRootPath(demo.templateRoot);
    publisher.setPSetupFile("TeskPublisherSetup.mdb");
    ASSERT_TRUE(publisher.mInitialize());
    ASSERT_TRUE(publisher.mShow());
    auto* w = dynamic_cast<fPublisher*>(cLoadedWindows::all().front().get());
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(waitFor([&] { return w->windowHandle() != nullptr && w->windowHandle()->isExposed(); }));

    // Generate the booklet: the document is shown with the document tools on.
    ASSERT_TRUE(w->pressTemplate(demo.pageTemplate(1)));
    w->tabs()->setCurrentIndex(1);
    w->clickRow(1);
    settle(300);
    saveScreenshot(*w, "window-outline.png");
    w->tabs()->setCurrentIndex(2);
    settle(200);
    saveScreenshot(*w, "window-resources.png");
    w->tabs()->setCurrentIndex(0);
    const int before = documentsOfService(demo, 1);
    w->runCommand("ID_GENERATE_DOCUMENT");
    ASSERT_TRUE(prompt->shown.empty()) << qPrintable(prompt->shown.front().text);
    cTeskPublisherDocument* document = w->currentDocument();
    ASSERT_NE(document, nullptr);
    const int id = document->pDocument.pID;
    EXPECT_GT(id, 0);
    EXPECT_EQ(documentsOfService(demo, 1), before + 1);
    EXPECT_EQ(w->documentView().currentPage(), w->documentView().officeHost());
    for (const char* tool : cToolbar::documentTools())
        EXPECT_TRUE(w->toolbar().tool(tool)->isEnabled()) << tool;
    EXPECT_TRUE(w->statusText()->text().isEmpty());
    EXPECT_TRUE(w->progressBar()->isHidden());

    // What the screen shows there is a page with text, not an empty area.
    settle(2500);
    const QImage shown = grab(w->documentView().officeHost());
    QSet<QRgb> colours;
    int dark = 0;
    for (int y = 0; y < shown.height(); y += 2) {
        for (int x = 0; x < shown.width(); x += 2) {
            const QRgb pixel = shown.pixel(x, y);
            colours.insert(pixel);
            dark += qGray(pixel) < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(colours.size(), 16);
    EXPECT_GT(dark, 50);
    saveScreenshot(*w, "window-generated.png");

    // Grow, then save.
    const QDateTime saved = QFileInfo(document->pDocument.pFileFullPath).lastModified();
    w->runCommand("ID_GROW");
    EXPECT_TRUE(document->pIsDirty());
    settle(1100);
    w->runCommand("ID_SAVE");
    EXPECT_FALSE(document->pIsDirty());
    EXPECT_GT(QFileInfo(document->pDocument.pFileFullPath).lastModified(), saved);

    // The saves made versions: their list opens in the list pane, and goes.
    w->toolbar().tool("ID_FIND_LAST_VERSION")->trigger();
    EXPECT_FALSE(w->listPane()->isHidden());
    EXPECT_GE(w->list()->count(), 1);
    EXPECT_EQ(w->list()->count(), int(gBackupFiles().pFiles.size()));
    w->toolbar().tool("ID_FIND_LAST_VERSION")->trigger();
    EXPECT_TRUE(w->listPane()->isHidden());

    // An include option of a printed row, switched with the booklet shown,
    // regenerates that item in the document.
    int hymn = -1;
    for (int row = 0; row < w->openService().pTList.ListCount() && hymn < 0; ++row) {
        if (w->openService().pTList.ItemValues("ComponentID", row).toInt() == 200
            && !w->openService().pTList.ItemText(row).startsWith('['))
            hymn = row;
    }
    ASSERT_GE(hymn, 0);
    w->clickRow(hymn);
    ASSERT_TRUE(w->includeOption(2)->isChecked());
    w->setIncludeOption(2, false);
    EXPECT_TRUE(document->pIsDirty());
    EXPECT_TRUE(prompt->shown.empty()) << qPrintable(prompt->shown.front().text);
    w->runCommand("ID_SAVE");
    EXPECT_FALSE(document->pIsDirty());

    // The preview draws the imposed sheets beside the document.
    w->runCommand("ID_PREVIEW");
    EXPECT_TRUE(prompt->shown.empty()) << qPrintable(prompt->shown.front().text);
    ASSERT_FALSE(w->sheetPane()->isHidden());
    EXPECT_GT(w->sheets()->pageCount(), 0);
    settle(800);
    saveScreenshot(*w, "window-preview.png");

    // Generating again makes the same record again.
    w->runCommand("ID_GENERATE_DOCUMENT");
    ASSERT_NE(w->currentDocument(), nullptr);
    EXPECT_EQ(w->currentDocument()->pDocument.pID, id);
    EXPECT_EQ(documentsOfService(demo, 1), before + 1);
    EXPECT_TRUE(prompt->shown.empty());
    EXPECT_TRUE(w->sheetPane()->isHidden()) << "the sheets of the document before are gone";

    // Home shows the first template's page and turns the document tools off;
    // generating again shows the booklet again.
    w->runCommand("ID_HOME");
    EXPECT_EQ(w->documentView().currentPage(), static_cast<QWidget*>(w->documentView().htmlView()));
    EXPECT_FALSE(w->toolbar().tool("ID_GROW")->isEnabled());
    w->runCommand("ID_GENERATE_DOCUMENT");
    ASSERT_NE(w->currentDocument(), nullptr);
    EXPECT_EQ(w->currentDocument()->pDocument.pID, id);
    EXPECT_TRUE(w->toolbar().tool("ID_GROW")->isEnabled());
    EXPECT_FALSE(w->documentView().officeDead());
    EXPECT_EQ(w->documentView().currentPage(), w->documentView().officeHost());

    // New drops the booklet; the host opens it again by its ID (after
    // another document), with its filter template and page template chosen
    // again.
    w->runCommand("ID_NEW");
    EXPECT_EQ(w->currentDocument(), nullptr);
    EXPECT_FALSE(w->toolbar().tool("ID_SAVE")->isEnabled());

    // A document of the service that no page template made (the sermon)
    // opens with every template button released.
    cHostContext host;
    host.pTeskIniFile = demo.ini;
    const int sermon =
        getResData(host.open(cHostContext::eStore::Documents), "SELECT ID FROM tbDocuments WHERE Event_ID=1 ORDER BY ID",
                   kResText)
            .text.toInt();
    ASSERT_GT(sermon, 0);
    ASSERT_NE(sermon, id);
    w->mOpenExistingDocument(sermon);
    EXPECT_TRUE(prompt->shown.empty()) << qPrintable(prompt->shown.front().text);
    ASSERT_NE(w->currentDocument(), nullptr);
    EXPECT_EQ(w->currentDocument()->pDocument.pID, sermon);
    for (QToolButton* button : w->templateButtons())
        EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(w->documentView().currentPage(), w->documentView().officeHost());

    w->chooseFilterTemplate(1);
    ASSERT_TRUE(publisher.mShow(id));
    EXPECT_TRUE(prompt->shown.empty()) << qPrintable(prompt->shown.front().text);
    ASSERT_NE(w->currentDocument(), nullptr);
    EXPECT_EQ(w->currentDocument()->pDocument.pID, id);
    EXPECT_EQ(w->toolbar().box("ID_FILTER_TEMPLATES")->currentIndex(), 0);
    EXPECT_EQ(w->printFormat(), 1);
    ASSERT_EQ(w->templateButtons().size(), 4u);
    EXPECT_TRUE(w->templateButtons()[1]->isChecked());
    EXPECT_TRUE(w->toolbar().tool("ID_SAVE")->isEnabled());
    EXPECT_EQ(w->documentView().currentPage(), w->documentView().officeHost());

    // The week's work on it: the service's booklets are listed with it
    // preselected, and a double click brings it back; the feast's picture
    // replaces the title picture; a saved version is restored.
    w->toolbar().tool("ID_OPEN")->trigger();
    ASSERT_FALSE(w->listPane()->isHidden());
    ASSERT_EQ(w->list()->count(), documentsOfService(demo, 1));
    ASSERT_NE(w->list()->currentItem(), nullptr);
    EXPECT_EQ(w->list()->currentItem()->data(Qt::UserRole).toInt(), id);
    emit w->list()->itemDoubleClicked(w->list()->currentItem());
    ASSERT_TRUE(waitFor([&] { return w->listPane()->isHidden(); }));
    ASSERT_NE(w->currentDocument(), nullptr);
    EXPECT_EQ(w->currentDocument()->pDocument.pID, id);
    EXPECT_EQ(w->documentView().currentPage(), w->documentView().officeHost());

    cResourcesPane* resources = w->resourcesPane();
    ASSERT_NE(resources, nullptr);
    const auto feast = resources->tree()->findItems(sorvand::uiText(1032), Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_EQ(feast.size(), 1);
    resources->openEntry(feast.front());
    ASSERT_TRUE(waitFor([&] { return resources->gallery().pending() == 0; }));
    ASSERT_FALSE(resources->gallery().pictures().empty());
    const QString picture = resources->gallery().pictures().front().pFileName;
    emit resources->pictureRequested(cResourcesPane::kReplaceImage, picture);
    EXPECT_TRUE(w->currentDocument()->pIsDirty());
    ASSERT_TRUE(w->currentDocument()->wordDocument());
    EXPECT_EQ(w->currentDocument()->wordDocument()->Bookmarks().Item("Picture").InlineShapes().size(), 1);
    w->runCommand("ID_SAVE");
    EXPECT_FALSE(w->currentDocument()->pIsDirty());

    w->toolbar().tool("ID_FIND_LAST_VERSION")->trigger();
    ASSERT_FALSE(w->listPane()->isHidden());
    const int versions = w->list()->count();
    ASSERT_GE(versions, 1);
    prompt->answer = ePromptAnswer::Yes;
    emit w->list()->itemDoubleClicked(w->list()->item(0));
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].icon, ePromptIcon::Question);
    prompt->shown.clear();
    ASSERT_NE(w->currentDocument(), nullptr);
    EXPECT_EQ(w->currentDocument()->pDocument.pID, id);
    EXPECT_TRUE(w->templateButtons()[1]->isChecked()) << "the version's template is pressed again";
    EXPECT_EQ(int(gBackupFiles().pFiles.size()), versions + 1) << "the state before the restore is a version too";
    w->toolbar().tool("ID_FIND_LAST_VERSION")->trigger();
    EXPECT_TRUE(w->listPane()->isHidden());

    // Another service: the changed booklet is saved on Yes, and the window
    // starts over on the new service.
    w->currentDocument()->mSizeDocument("ID_SHRINK");
    ASSERT_TRUE(w->currentDocument()->pIsDirty());
    const QString file = w->currentDocument()->pDocument.pFileFullPath;
    const QDateTime generated = QFileInfo(file).lastModified();
    settle(1100);
    prompt->answer = ePromptAnswer::Yes;
    publisher.setPServiceID(5);
    ASSERT_TRUE(publisher.mInitialize());
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].icon, ePromptIcon::Question);
    EXPECT_GT(QFileInfo(file).lastModified(), generated);
    EXPECT_EQ(w->pServiceID, 5);
    EXPECT_EQ(w->currentDocument(), nullptr);
    EXPECT_FALSE(w->toolbar().tool("ID_SAVE")->isEnabled());

    // The end: the window goes and its settings are stored.
    publisher.Kill();
    EXPECT_FALSE(cLoadedWindows::any());
    EXPECT_EQ(CSettings().ReadSetting("RemoveOptionalItems", "?"), "1");
}
