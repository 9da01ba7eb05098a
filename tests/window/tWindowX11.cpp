#include "cWindowFixture.h"

#include "cTeskPublisher.h"
#include "document/cBackupFiles.h"
#include "document/cTeskPublisherDocument.h"
#include "engine/cEngine.h"
#include "entry/cLoadedWindows.h"
#include "infra/CProgramSettings.h"
#include "infra/mADO.h"
#include "resources/cStringTable.h"
#include "service/cLiturgyItem.h"
#include "service/cTListLiturgy.h"
#include "support/cHostSettings.h"
#include "ui/cDocumentView.h"
#include "ui/cPopulatePictures.h"
#include "ui/cResourcesPane.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPdfDocument>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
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

    // Starts the entry object on the service as the host does and waits
    // until its window is on the screen.
    fPublisher* show(cTeskPublisher& publisher, const cDemoSite& demo, int service)
    {
        publisher.setPTeskIniFile(demo.ini);
        publisher.setPServiceID(service);
        publisher.setPVersion(demo.edition);
        publisher.setPUser(1);
        publisher.setPRootPath(demo.templateRoot);
        publisher.setPSetupFile("TeskPublisherSetup.mdb");
        if (!publisher.mInitialize() || !publisher.mShow())
            return nullptr;
        auto* w = dynamic_cast<fPublisher*>(cLoadedWindows::all().front().get());
        if (w == nullptr || !waitFor([&] { return w->windowHandle() != nullptr && w->windowHandle()->isExposed(); }))
            return nullptr;
        return w;
    }

    // Picks the entry of the next popup menu with the keyboard, once it shows.
    static void pickFromNextMenu(QObject* owner, const QString& entry)
    {
        whenShown(
            owner, [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
            [entry](QWidget& shown) {
                auto& menu = static_cast<QMenu&>(shown);
                for (QAction* action : menu.actions()) {
                    if (action->text() == entry)
                        menu.setActiveAction(action);
                }
                QKeyEvent enter(QEvent::KeyPress, menu.activeAction() != nullptr ? Qt::Key_Return : Qt::Key_Escape,
                                Qt::NoModifier);
                QCoreApplication::sendEvent(&menu, &enter);
            });
    }

    // The preview draws the imposed sheets beside the document.
    void previewSheets(fPublisher& w, const QString& screenshot)
    {
        w.runCommand("ID_PREVIEW");
        EXPECT_TRUE(prompt->shown.empty()) << qPrintable(prompt->shown.front().text);
        EXPECT_FALSE(w.sheetPane()->isHidden());
        EXPECT_GT(w.sheets()->pageCount(), 0);
        settle(1500);
        saveScreenshot(w, screenshot);
    }

    // The right button released over a row of the list.
    static void rightClick(QListWidget* list, int row)
    {
        list->setCurrentRow(row);
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &release);
    }

    static bool recordExists(const cDemoSite& demo, int id)
    {
        cHostContext host;
        host.pTeskIniFile = demo.ini;
        return getResData(host.open(cHostContext::eStore::Documents),
                          "SELECT COUNT(ID) FROM tbDocuments WHERE ID=" + QString::number(id), kResText)
                   .text.toInt()
               > 0;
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
    fPublisher* w = show(publisher, demo, 1);
    ASSERT_NE(w, nullptr);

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

    previewSheets(*w, "window-preview.png");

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

// The rest of a week on another Sunday: a print mask saved under the name
// its prompt asks for and applied from its list, the feast's pictures, the
// versions, two booklets in the documents list, the shown one printed to
// the test queue and previewed as sheets, and both deleted from the list's
// menu, the open one last.
TEST_F(cWindowX11Test, MasksPicturesVersionsPrintingAndDeletingBooklets)
{
    const cDemoSite& demo = site(47, true);
    cTeskPublisher publisher;
    fPublisher* w = show(publisher, demo, 3);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->listPane()->isHidden()) << "the service has no booklets yet";
    ASSERT_TRUE(w->pressTemplate(demo.pageTemplate(1)));
    w->tabs()->setCurrentIndex(1);

    // A mask keeps a hymn's score; switched off, the mask brings it back.
    const cTList& order = w->openService().pTList;
    auto settingOf = [&](int row) { return order.ItemObject(row)->pIncludeSetting; };
    int hymn = -1;
    for (int row = 0; row < order.ListCount() && hymn < 0; ++row) {
        if (order.ItemValues("ComponentID", row).toInt() == 200 && settingOf(row) && settingOf(row)->pIncludeScore)
            hymn = row;
    }
    ASSERT_GE(hymn, 0) << "no hymn prints its score";
    QString asked;
    answerNextDialog<QInputDialog>(w, [&](QInputDialog& dialog) {
        asked = dialog.windowTitle() + "|" + dialog.labelText();
        dialog.setTextValue("Med noter");
        dialog.accept();
    });
    w->saveMaskButton()->click();
    EXPECT_EQ(asked, sorvand::uiText(1102) + "|" + sorvand::uiText(1101));
    w->clickRow(hymn);
    w->setIncludeOption(4, false);
    ASSERT_FALSE(settingOf(hymn)->pIncludeScore);
    const QVariant markWithout = w->outlineItem(hymn)->data(0, fPublisher::kMarkRole);

    w->loadMaskButton()->click();
    ASSERT_FALSE(w->listPane()->isHidden());
    const auto masks = w->list()->findItems("Med noter", Qt::MatchExactly);
    ASSERT_EQ(masks.size(), 1);
    settle(300);
    saveScreenshot(*w, "window-masks.png");
    emit w->list()->itemDoubleClicked(masks.front());
    EXPECT_TRUE(settingOf(hymn)->pIncludeScore) << "the mask's switch is back";
    EXPECT_NE(w->outlineItem(hymn)->data(0, fPublisher::kMarkRole), markWithout) << "the mark shows the score again";
    ASSERT_TRUE(waitFor([&] { return w->listPane()->isHidden(); })) << "applying closes the list";
    EXPECT_FALSE(w->loadMaskButton()->isChecked());
    EXPECT_TRUE(prompt->shown.empty()) << qPrintable(prompt->shown.front().text);

    // The first booklet, the feast's pictures and its versions.
    w->runCommand("ID_GENERATE_DOCUMENT");
    ASSERT_NE(w->currentDocument(), nullptr);
    const int first = w->currentDocument()->pDocument.pID;
    const QString firstFile = w->currentDocument()->pDocument.pFileFullPath;
    ASSERT_TRUE(QFileInfo::exists(firstFile));

    cResourcesPane* resources = w->resourcesPane();
    ASSERT_NE(resources, nullptr);
    w->tabs()->setCurrentIndex(2);
    const auto feast = resources->tree()->findItems(sorvand::uiText(1032), Qt::MatchStartsWith | Qt::MatchRecursive);
    ASSERT_EQ(feast.size(), 1);
    resources->tree()->setCurrentItem(feast.front());
    resources->openEntry(feast.front());
    ASSERT_TRUE(waitFor([&] { return resources->gallery().pending() == 0; }));
    EXPECT_FALSE(resources->gallery().pictures().empty());
    EXPECT_EQ(resources->shownContent()->isVisible(), true);
    settle(1500);
    saveScreenshot(*w, "window-resources-feast.png");

    w->runCommand("ID_GROW");
    settle(1100);
    w->runCommand("ID_SAVE");
    w->toolbar().tool("ID_FIND_LAST_VERSION")->trigger();
    ASSERT_FALSE(w->listPane()->isHidden());
    EXPECT_GE(w->list()->count(), 1);
    settle(300);
    saveScreenshot(*w, "window-versions.png");
    w->toolbar().tool("ID_FIND_LAST_VERSION")->trigger();
    EXPECT_TRUE(w->listPane()->isHidden());

    // A second booklet: New lets the first go, and generating makes another.
    w->runCommand("ID_NEW");
    w->tabs()->setCurrentIndex(0);
    w->runCommand("ID_GENERATE_DOCUMENT");
    ASSERT_NE(w->currentDocument(), nullptr);
    const int second = w->currentDocument()->pDocument.pID;
    const QString secondFile = w->currentDocument()->pDocument.pFileFullPath;
    ASSERT_NE(second, first);

    // Both are listed, the open one preselected.
    w->toolbar().tool("ID_OPEN")->trigger();
    ASSERT_FALSE(w->listPane()->isHidden());
    ASSERT_EQ(w->list()->count(), 2);
    ASSERT_NE(w->list()->currentItem(), nullptr);
    EXPECT_EQ(w->list()->currentItem()->data(Qt::UserRole).toInt(), second);
    settle(1500);
    saveScreenshot(*w, "window-documents.png");

    // The booklet that is not open goes from the menu, after the question:
    // its row, record and file; the open one stays shown.
    int firstRow = -1;
    for (int row = 0; row < w->list()->count(); ++row) {
        if (w->list()->item(row)->data(Qt::UserRole).toInt() == first)
            firstRow = row;
    }
    ASSERT_GE(firstRow, 0);
    const QString firstText = w->list()->item(firstRow)->text();
    prompt->answer = ePromptAnswer::Yes;
    pickFromNextMenu(w, sorvand::uiText(1200));
    rightClick(w->list(), firstRow);
    ASSERT_TRUE(waitFor([&] { return w->list()->count() == 1; }));
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].text, sorvand::uiText(1201) + firstText + "'?");
    EXPECT_EQ(prompt->shown[0].buttons, ePromptButtons::YesNoDefaultNo);
    prompt->shown.clear();
    EXPECT_EQ(w->list()->item(0)->data(Qt::UserRole).toInt(), second);
    EXPECT_FALSE(recordExists(demo, first));
    EXPECT_FALSE(QFileInfo::exists(firstFile));
    ASSERT_NE(w->currentDocument(), nullptr);
    EXPECT_EQ(w->currentDocument()->pDocument.pID, second);
    EXPECT_EQ(w->documentView().currentPage(), w->documentView().officeHost());

    // The shown booklet printed to the test queue, and its sheets previewed
    // with the list closed.
    w->toolbar().tool("ID_OPEN")->trigger();
    ASSERT_TRUE(w->listPane()->isHidden());
    const QString printer = qEnvironmentVariable("SORVAND_TEST_PRINTER");
    const QString printed = qEnvironmentVariable("SORVAND_TEST_PRINT_OUT");
    const bool printing = !printer.isEmpty() && !printed.isEmpty();
    if (printing) {
        const QStringList earlier = QDir(printed).entryList({"*.pdf"}, QDir::Files);
        const QByteArray defaultPrinter = qgetenv("PRINTER");
        qputenv("PRINTER", printer.toLocal8Bit());
        w->runCommand("ID_PRINT");
        qputenv("PRINTER", defaultPrinter);
        EXPECT_TRUE(prompt->shown.empty()) << qPrintable(prompt->shown.front().text);
        EXPECT_TRUE(waitFor(
            [&] {
                for (const QString& name : QDir(printed).entryList({"*.pdf"}, QDir::Files)) {
                    if (!earlier.contains(name) && QFileInfo(QDir(printed).filePath(name)).size() > 0)
                        return true;
                }
                return false;
            },
            30000))
            << "no print job arrived in " << qPrintable(printed);
    }
    previewSheets(*w, "window-sheets.png");

    // The open booklet: saved and let go first, its versions cleaned, the
    // template's page back; then its record and file go, and the empty
    // list closes.
    w->toolbar().tool("ID_OPEN")->trigger();
    ASSERT_EQ(w->list()->count(), 1);
    w->runCommand("ID_GROW");
    ASSERT_TRUE(w->currentDocument()->pIsDirty());
    pickFromNextMenu(w, sorvand::uiText(1200));
    rightClick(w->list(), 0);
    ASSERT_TRUE(waitFor([&] { return w->list()->count() == 0; }));
    ASSERT_EQ(prompt->shown.size(), 1u) << "nothing but the question is asked";
    EXPECT_EQ(w->currentDocument(), nullptr);
    EXPECT_EQ(w->documentView().currentPage(), static_cast<QWidget*>(w->documentView().htmlView()));
    EXPECT_FALSE(w->toolbar().tool("ID_SAVE")->isEnabled());
    EXPECT_TRUE(gBackupFiles().pFiles.empty());
    EXPECT_FALSE(recordExists(demo, second));
    EXPECT_FALSE(QFileInfo::exists(secondFile));
    EXPECT_TRUE(w->listPane()->isHidden());
    EXPECT_FALSE(w->toolbar().pressed("ID_OPEN"));
    EXPECT_EQ(documentsOfService(demo, 3), 0);
    publisher.Kill();
    if (!printing)
        GTEST_SKIP() << "printing not checked: no CUPS test queue (./test.sh starts one)";
}

// A host in its hosted mode hands the window its own order, which may differ
// from what the database holds: the booklet prints the host's order.
TEST_F(cWindowX11Test, AHostedBookletPrintsTheHostsOrder)
{
    const cDemoSite& demo = site(47, true);
    cHostContext host;
    host.pTeskIniFile = demo.ini;
    host.pRootPath = demo.templateRoot;
    host.pVersion = demo.edition;
    cOpenService stored;
    ASSERT_TRUE(cEngine(host).openService(1, cService::kReadMainPlan, nullptr, stored));
    cTList order = stored.pTList;
    const int last = order.ListCount() - 1;
    ASSERT_EQ(order.ItemLevel(last), 0) << "the last item has no children";
    const QString dropped = order.ItemText(last);
    order.RemoveItem(last);
    const QString kept = order.ItemText(1);
    const QString file = temp.filePath("ServiceData.dat");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(sorvand::serviceDataOf(order));
    }
    auto settings = std::make_shared<cHostSettings>();
    settings->file = file;
    settings->templateName = stored.pService.pServiceType;
    settings->date = stored.pService.pDate;
    settings->feastID = stored.pService.pFeastID;
    settings->templateID = stored.pService.pTemplateID;

    cTeskPublisher publisher;
    publisher.setPBrelSettings(settings);
    fPublisher* w = show(publisher, demo, 1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->pressTemplate(demo.pageTemplate(1)));
    w->runCommand("ID_GENERATE_DOCUMENT");
    ASSERT_TRUE(prompt->shown.empty()) << qPrintable(prompt->shown.front().text);
    cTeskPublisherDocument* document = w->currentDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->wordDocument());
    const QString text = document->wordDocument()->Content().Text();
    EXPECT_TRUE(text.contains(kept)) << qPrintable(kept);
    EXPECT_FALSE(text.contains(dropped)) << qPrintable(dropped) << " was left out by the host";
}
