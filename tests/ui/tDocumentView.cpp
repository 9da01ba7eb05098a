/*
 * Tests the document view against a live office. They cover drawing the booklet on screen, HTML
 * pages with vetoed links, missing files, zoom codes, growing, shrinking and fitting text, picture
 * replacement, and versions taken on save. They also cover the office being killed and restarted,
 * keyboard focus, and the office window following the widget's size. Each test loads its own copy
 * of the demo booklet through the fixture's show(). Some tests query the X server directly through
 * Xlib, because the office draws into native windows that Qt does not manage.
 */
#include "cViewFixture.h"

#include "cDemoPageTemplates.h"
#include "document/cBackupFiles.h"
#include "document/word/cWordApplication.h"
#include "infra/cFailure.h"
#include "resources/cStringTable.h"
#include "support/cTestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTextBrowser>

#include <gmock/gmock.h>

#include <X11/Xlib.h>
#include <signal.h>

namespace {

// If the file cannot be opened, the result is empty.
QByteArray contentOf(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Dark blue with a yellow top-left quarter; the file suffix picks the format. Returns the path so
// it can be used inline.
QString writePicture(const QString& file, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QPainter(&image).fillRect(0, 0, width / 2, height / 2, Qt::yellow);
    image.save(file);
    return file;
}

} // namespace

TEST_F(cViewTest, ShowsTheBookletInTheWidget)
{
    const QString file = bookletCopy();
    auto doc = show(file);
    ASSERT_TRUE(doc->wordDocument().has_value());
    EXPECT_EQ(view().LocationURL(), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(view().currentPage(), view().officeHost());
    // Let the office paint.
    waitFor([] { return false; }, 1500);

    const QPoint origin = view().mapToGlobal(QPoint(0, 0));
    // Grabs the screen area under the view through the root window (0), so pixels drawn by the
    // office are captured and not just Qt's widgets.
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), view().width(),
                                                                      view().height());
    const QImage image = shot.toImage();
    ASSERT_FALSE(image.isNull());
    int white = 0;
    int dark = 0;
    QSet<QRgb> colours;
    // Samples every second pixel in each direction; for a 900 by 700 view, samples is 350 × 450 =
    // 157500, so white needs more than 15750.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            colours.insert(p);
            if (qGray(p) > 245)
                ++white;
            else if (qGray(p) < 80)
                ++dark;
        }
    }
    const int samples = (image.height() / 2) * (image.width() / 2);
    cTestEnvironment::keepScreenshot(image, QFileInfo(path("view.png")).absolutePath(), "view.png");
    // A painted page needs more than 20 colours, over a tenth of samples near white (gray above
    // 245) and more than 50 dark samples (gray below 80).
    EXPECT_GT(colours.size(), 20) << "a blank area has one or two colours";
    EXPECT_GT(white, samples / 10) << "the page is white";
    EXPECT_GT(dark, 50) << "the page has text";
}

TEST_F(cViewTest, HtmlPagesBlankAndLinkRequests)
{
    const QString page = path("home.htm");
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html><body><p>Welcome</p><a href=\"other.htm\">next</a></body></html>");
    f.close();
    QFile::copy(page, path("other.htm"));

    QSignalSpy complete(&view(), &cDocumentView::navigateComplete);
    view().Navigate(page);
    // The count is checked right after Navigate without waiting, so for an HTML page
    // navigateComplete must be emitted before Navigate returns.
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(view().currentPage(), view().htmlView());
    EXPECT_THAT(view().htmlView()->toPlainText().toStdString(), testing::HasSubstr("Welcome"));

    bool refuse = true;
    QStringList asked;
    // The handler records each requested URL and cancels while refuse is true, so the two clicks
    // below show both outcomes.
    auto connection = QObject::connect(&view(), &cDocumentView::beforeNavigate, [&](const QUrl& url, bool* cancel) {
        asked << url.toString();
        *cancel = refuse;
    });
    const QUrl link = QUrl::fromLocalFile(path("other.htm"));
    // Emitting anchorClicked directly stands in for a click on the link.
    emit view().htmlView()->anchorClicked(link);
    EXPECT_EQ(view().LocationURL(), QFileInfo(page).absoluteFilePath()) << "a refused link keeps the page";
    refuse = false;
    emit view().htmlView()->anchorClicked(link);
    EXPECT_EQ(view().LocationURL(), QFileInfo(path("other.htm")).absoluteFilePath());
    EXPECT_EQ(asked.size(), 2);
    QObject::disconnect(connection);

    // The mixed-case about:blank still leads to kBlank, hides the HTML view and empties it.
    view().Navigate("About:Blank");
    EXPECT_EQ(view().LocationURL(), cDocumentPreview::kBlank);
    EXPECT_NE(view().currentPage(), view().htmlView());
    EXPECT_TRUE(view().htmlView()->toPlainText().isEmpty());
}

TEST_F(cViewTest, MissingFileShowsNothingAndAsksNothing)
{
    // A missing file gives no document, no prompt and a blank location.
    auto doc = show(path("missing.doc"));
    EXPECT_FALSE(doc->wordDocument().has_value());
    EXPECT_TRUE(prompt->shown.empty());
    EXPECT_EQ(view().LocationURL(), cDocumentPreview::kBlank);
}

TEST_F(cViewTest, ZoomCodesSetTheViewSettings)
{
    auto doc = show(bookletCopy());
    ASSERT_TRUE(doc->wordDocument());
    struct cCase {
        int code;
        int columns;
        int percentage; // 0: page width, -1: whole pages
    };
    // Code 6 gives 100 %, codes 7 and 9 both give page width in one column, and code 8 gives two
    // whole pages.
    const cCase cases[] = {{1, 1, 150}, {2, 1, 100}, {3, 1, 75}, {4, 2, 50}, {5, 5, 20},
                           {6, 1, 100}, {7, 1, 0},   {8, 2, -1}, {9, 1, 0}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.code);
        // Starting each case from code 3 keeps a case from passing on the zoom left by the one
        // before it.
        doc->mDoZoom(3); // a known start: 75%
        EXPECT_TRUE(doc->mDoZoom(c.code));
        cWordZoom zoom = doc->wordDocument()->ActiveWindow().View().Zoom();
        EXPECT_EQ(zoom.PageColumns(), c.columns);
        if (c.percentage > 0) {
            EXPECT_EQ(zoom.PageFit(), wdPageFitNone);
            EXPECT_EQ(zoom.Percentage(), c.percentage);
        } else if (c.percentage == 0) {
            EXPECT_EQ(zoom.PageFit(), wdPageFitBestFit);
        } else {
            EXPECT_EQ(zoom.PageFit(), wdPageFitFullPage) << "show pages shows the pages whole";
        }
    }
    // Codes 0 and 10 fall outside 1 to 9 and leave the 150 % zoom set by code 1.
    for (int unknown : {0, 10}) {
        doc->mDoZoom(1);
        doc->mDoZoom(unknown);
        EXPECT_EQ(doc->wordDocument()->ActiveWindow().View().Zoom().Percentage(), 150);
    }
}

TEST_F(cViewTest, GrowAndShrinkChangeTheBodyAndKeepTheTitlePage)
{
    auto doc = show(bookletCopy());
    ASSERT_TRUE(doc->wordDocument());
    cWordDocument word = *doc->wordDocument();
    // The body starts at the end of the Start bookmark. The body sample lies 3 characters in, but
    // no later than end - 1, and the last sample lies halfway between body and end.
    const long bodyStart = word.Bookmarks().Item("Start").End();
    const long end = word.Content().End();
    auto sizeAt = [&](long at) { return word.Range(at, at + 1).FontSize(); };
    const long title = 0;
    const long body = std::min(bodyStart + 3, end - 1);
    const long last = (body + end) / 2;
    const double titleSize = sizeAt(title);
    const double bodySize = sizeAt(body);
    const double lastSize = sizeAt(last);
    // The caret is put at 5 to check that resizing the text restores the selection.
    word.ActiveWindow().Selection().SetRange(5, 5);

    doc->mSizeDocument("ID_GROW");
    EXPECT_GT(sizeAt(body), bodySize);
    EXPECT_GT(sizeAt(last), lastSize);
    EXPECT_EQ(sizeAt(title), titleSize) << "the title page before \"Start\" stays";
    EXPECT_EQ(word.ActiveWindow().Selection().Start(), 5) << "the selection is put back";
    EXPECT_EQ(word.ActiveWindow().Selection().End(), 5);

    // Two shrinks after one grow bring the body below its original size.
    doc->mSizeDocument("ID_SHRINK");
    doc->mSizeDocument("ID_SHRINK");
    EXPECT_LT(sizeAt(body), bodySize);
    EXPECT_EQ(sizeAt(title), titleSize);
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_F(cViewTest, FitToPagesStopsAtOnePageLessOrSaysItCannot)
{
    struct cCase {
        int pages;
        bool fits;
    };
    // A three-page document fits onto two pages, while a one-page document cannot lose a page and
    // shows text 1156.
    for (const cCase& c : {cCase{3, true}, cCase{1, false}}) {
        SCOPED_TRACE(c.pages);
        prompt->shown.clear();
        // A document of known length from the booklet template.
        const QString file = path(QString("fit%1.doc").arg(c.pages));
        {
            // The template copy is removed first because QFile::copy does not overwrite; made is
            // destroyed at the end of this block, before the saved file is shown.
            QFile::remove(path("template.dot"));
            QFile::copy(bookletTemplate(), path("template.dot"));
            auto made = show(path("template.dot"));
            ASSERT_TRUE(made->wordDocument());
            cWordDocument word = *made->wordDocument();
            fillWithHymns(word, c.pages, 1);
            word.SaveAs(file, wdFormatDocument);
        }
        auto doc = show(file);
        ASSERT_TRUE(doc->wordDocument());
        cWordSelection selection = doc->wordDocument()->ActiveWindow().Selection();
        const int before = int(selection.Information(wdNumberOfPagesInDocument));
        ASSERT_EQ(before, c.pages);
        // The caret goes to the start before fitting the text.
        selection.SetRange(0, 0);
        doc->mSizeDocument("ID_FIT_TO_PAGES");
        const int after = int(selection.Information(wdNumberOfPagesInDocument));
        if (c.fits) {
            EXPECT_EQ(after, before - 1);
            EXPECT_TRUE(prompt->shown.empty());
        } else {
            EXPECT_EQ(after, before);
            ASSERT_EQ(prompt->shown.size(), 1u);
            EXPECT_EQ(prompt->shown[0].text, sorvand::uiText(1156));
        }
    }
}

TEST_F(cViewTest, ReplacingThePictureKeepsItsHeight)
{
    auto doc = show(bookletCopy());
    ASSERT_TRUE(doc->wordDocument());
    cWordDocument word = *doc->wordDocument();
    EXPECT_TRUE(doc->mgetReplaceImageMenuStatus());

    // With 0 as the second argument the picture goes into the Picture bookmark; this 240 by 80
    // picture sets the height that replacements keep.
    ASSERT_TRUE(doc->mInsertImage(writePicture(path("wide.png"), 240, 80), 0));
    const QList<cWordInlineShape> first = word.Bookmarks().Item("Picture").InlineShapes();
    ASSERT_EQ(first.size(), 1);
    const double height = first[0].Height();

    // Replacing it with a 300 by 300 square keeps the height, and the width equals the height
    // because the proportions are kept.
    ASSERT_TRUE(doc->mInsertImage(writePicture(path("square.png"), 300, 300), 0));
    const QList<cWordInlineShape> second = word.Bookmarks().Item("Picture").InlineShapes();
    ASSERT_EQ(second.size(), 1) << "the old picture is replaced";
    EXPECT_NEAR(second[0].Height(), height, 0.5);
    EXPECT_NEAR(second[0].Width(), height, 0.5) << "the proportions are kept";

    const int pictures = word.InlineShapes().Count();
    // With 1 at the end of the document, the picture is added at the selection, and the Picture
    // bookmark still holds one picture.
    word.ActiveWindow().Selection().SetRange(word.Content().End() - 1, word.Content().End() - 1);
    EXPECT_TRUE(doc->mInsertImage(path("square.png"), 1));
    EXPECT_EQ(word.InlineShapes().Count(), pictures + 1);
    EXPECT_EQ(word.Bookmarks().Item("Picture").InlineShapes().size(), 1);
}

TEST_F(cViewTest, SavingTakesAVersionWhenForcedOrDirty)
{
    const QString file = bookletCopy();
    auto doc = show(file);
    ASSERT_TRUE(doc->wordDocument());
    // The global version list is cleared before and after the test, so no versions are left for
    // other tests.
    std::vector<cBackupFile>& versions = gBackupFiles().pFiles;
    versions.clear();

    // Unforced saves of a clean document take no version and a forced save takes one. After an
    // edit the document is dirty, and an unforced save takes a version that matches the saved file
    // byte for byte.
    EXPECT_FALSE(doc->pIsDirty());
    EXPECT_TRUE(doc->mSaveDocument(false));
    EXPECT_TRUE(doc->mSaveDocument(false));
    EXPECT_EQ(versions.size(), 0u) << "nothing changed, nothing forced";
    EXPECT_TRUE(doc->mSaveDocument(true));
    EXPECT_EQ(versions.size(), 1u);

    cWordSelection selection = doc->wordDocument()->ActiveWindow().Selection();
    selection.SetRange(3, 3);
    selection.TypeText("Edited in the view");
    EXPECT_TRUE(doc->pIsDirty());
    EXPECT_TRUE(doc->mSaveDocument(false));
    EXPECT_EQ(versions.size(), 2u);
    EXPECT_FALSE(doc->pIsDirty());
    EXPECT_EQ(contentOf(versions.back().pTmpFileName), contentOf(file)) << "the version is the saved file";
    versions.clear();
}

TEST_F(cViewTest, TheOfficeDyingLeavesTheProgramAndTheFile)
{
    const QString file = bookletCopy();
    auto doc = show(file);
    ASSERT_TRUE(doc->wordDocument());
    // The forced save fixes the file state that killing the office must not change.
    doc->mSaveDocument(true);
    const QByteArray saved = contentOf(file);
    cWordSelection selection = doc->wordDocument()->ActiveWindow().Selection();
    selection.SetRange(3, 3);
    selection.TypeText("Not saved");

    QSignalSpy died(&view(), &cDocumentView::officeDied);
    // SIGKILL ends the office process at once; the wait then lasts until the view notices the
    // death.
    ASSERT_EQ(::kill(pid_t(view().application()->processId()), SIGKILL), 0);
    ASSERT_TRUE(waitFor([&] { return view().officeDead(); }));
    EXPECT_EQ(died.count(), 1);
    // After the death the document is no longer dirty, saving fails, and the file keeps its last
    // saved bytes.
    EXPECT_FALSE(doc->pIsDirty());
    EXPECT_FALSE(doc->mSaveDocument(true)) << "a save without an office fails";
    EXPECT_EQ(contentOf(file), saved) << "the file keeps its last saved state";
    // Resizing back and forth exercises the view's resize handling while no office is running.
    view().resize(view().width() - 10, view().height());
    view().resize(view().width() + 10, view().height());

    // Restarting reopens the file that was shown before the kill.
    ASSERT_TRUE(view().restartOffice()) << qPrintable(view().lastError());
    EXPECT_FALSE(view().officeDead());
    EXPECT_EQ(view().LocationURL(), QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(view().preview().Document().has_value());
}

namespace {

// The window that has the X server's keyboard focus.
Window xFocus()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Window focus = 0;
    int revert = 0;
    // XGetInputFocus also reports a revert mode, which this helper ignores.
    XGetInputFocus(x11->display(), &focus, &revert);
    return focus;
}

} // namespace

TEST_F(cViewTest, KeyboardFocusGoesToTheDocumentAndBack)
{
    auto doc = show(bookletCopy());
    ASSERT_TRUE(doc->wordDocument());
    QWidget* top = view().window();
    auto* edit = new QLineEdit(top);
    edit->setGeometry(0, 0, 100, 20);
    edit->show();
    // ours is the X window id of the top-level window holding the view.
    const Window ours = Window(top->winId());

    view().focusDocument();
    // Xlib reports None (0) or PointerRoot (1) as special focus values, so a real foreign window
    // must be above 1 and not ours.
    EXPECT_TRUE(waitFor([&] { return xFocus() != ours && xFocus() > 1; }, 3000)) << "the office's window has the keys";
    view().focusWidget(edit);
    EXPECT_TRUE(waitFor([&] { return xFocus() == ours; }, 3000)) << "our window has the keys again";
    EXPECT_TRUE(edit->hasFocus());
    delete edit;
}

TEST_F(cViewTest, TheOfficeWindowFollowsTheWidgetsSize)
{
    auto doc = show(bookletCopy());
    ASSERT_TRUE(doc->wordDocument());
    Display* display = qApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    // Reports the size of the first child of the office host's X window as the X server sees it,
    // or an empty QSize if there is no child.
    auto officeSize = [&] {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        QSize size;
        if (XQueryTree(display, Window(view().officeHost()->winId()), &root, &parent, &children, &count) && count > 0) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[0], &attributes))
                size = QSize(attributes.width, attributes.height);
        }
        // XQueryTree allocates children, which is released with XFree.
        if (children)
            XFree(children);
        return size;
    };
    const QSize before = view().size();
    // The office child first has to match the host's size, then follow a shrink of 200 by 100,
    // then the restored size.
    EXPECT_TRUE(waitFor([&] { return officeSize() == view().officeHost()->size(); }, 3000));
    view().resize(before.width() - 200, before.height() - 100);
    EXPECT_TRUE(waitFor([&] { return officeSize() == QSize(before.width() - 200, before.height() - 100); }, 3000))
        << officeSize().width() << "x" << officeSize().height();
    view().resize(before);
    EXPECT_TRUE(waitFor([&] { return officeSize() == before; }, 3000));
}
