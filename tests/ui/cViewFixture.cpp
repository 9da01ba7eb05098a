/*
 * Builds one shared window holding a cDocumentView, plus a demo booklet generated into it, for all
 * view tests in the program. The state sits in a function-local static, and SetUpTestSuite returns
 * early once the view exists or an attempt has failed. The booklet is therefore generated at most
 * once, and the failure reason is kept and reported by every later test. Each test gets a fresh
 * writable copy of the booklet through bookletCopy() and loads it into the view with show(). A
 * global test environment destroys the window, the globals and the folder at program end, in that
 * order.
 */
#include "cViewFixture.h"

#include "cDemoPageTemplates.h"
#include "cDemoParish.h"
#include "document/cBookletGeneration.h"
#include "infra/mADO.h"
#include "resources/cStringTable.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

// Everything the view tests share; a non-empty failure means suite setup went wrong, and SetUp
// then fails each test with it.
struct cSuite {
    std::shared_ptr<cGlobals> globals;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QWidget> window;
    cDocumentView* view = nullptr;
    QString booklet;
    QString bookletTemplate;
    QString failure;
};

cSuite& suite()
{
    // The function-local static is built on first use and outlives each test suite, so several
    // suites can share one view.
    static cSuite s;
    return s;
}

// Ends the window and its office while the application object still lives.
class cSuiteEnvironment : public ::testing::Environment {
public:
    // The view pointer is cleared first because the window owns the view as its Qt parent. The
    // window is destroyed before the globals, and the folder is removed last.
    void TearDown() override
    {
        cSuite& s = suite();
        s.view = nullptr;
        s.window.reset();
        s.globals.reset();
        s.folder.reset();
    }
};

// Registered during static initialisation, so gtest calls TearDown after all tests; gtest takes
// ownership of the environment.
[[maybe_unused]] ::testing::Environment* const kSuiteEnvironment =
    ::testing::AddGlobalTestEnvironment(new cSuiteEnvironment);

// Takes the GUID of the page template with PrintFormat 1, ordered by ID, from the setup database
// under root.
QString bookletTemplateGuid(const QString& root)
{
    const cConnectionRef setup = sorvand::openDatabase(root + "TeskPublisherSetup.mdb", false, QString());
    return getResData(setup, "SELECT GUID FROM tbBrelPageTemplates WHERE PrintFormat=1 ORDER BY ID", kResText).text;
}

} // namespace

bool cViewTest::hasDisplay()
{
    // Only the X11 platform plugin counts as a display; any other plugin makes SetUp skip the
    // tests.
    return QGuiApplication::platformName() == "xcb";
}

void cViewTest::SetUpTestSuite()
{
    cSuite& s = suite();
    // Returns early without a display, when another suite already built the view, or when an
    // earlier attempt failed, so setup is tried at most once.
    if (!hasDisplay() || s.view != nullptr || !s.failure.isEmpty())
        return;
    s.globals = cGlobals::acquire();
    // Edition 47 matches the demo parish and the generation version set below.
    gLanguageBase() = sorvand::languageBaseForVersion(47);
    s.folder = std::make_unique<QTemporaryDir>();
    s.window = std::make_unique<QWidget>();
    s.window->resize(900, 700);
    // The window owns the view as its Qt parent, and s.view is only a pointer to it.
    s.view = new cDocumentView(s.window.get());
    s.view->setGeometry(0, 0, 900, 700);
    s.window->show();
    waitFor([&] { return s.window->isVisible(); });

    cDemoParish parish({s.folder->path() + "/parish", QString(), 47});
    QString error;
    // Any failure is kept in s.failure instead of asserting, so that every test reports the same
    // reason.
    if (!parish.write(&error) || !writeDemoPageTemplates(parish.templateRoot(), &error)) {
        s.failure = "demo parish: " + error;
        return;
    }
    s.bookletTemplate = parish.templateRoot() + cDemoParish::pageTemplateFile(1);
    cBookletGeneration generation;
    generation.pHost.pTeskIniFile = parish.iniFile();
    generation.pHost.pVersion = 47;
    generation.pHost.pUser = 1;
    generation.pServiceID = 1;
    generation.pPageTemplateGUID = bookletTemplateGuid(parish.templateRoot());
    generation.pPreview = &s.view->preview();
    // The generation writes into the view's preview; if it fails, its reason is stored and no
    // booklet path is set.
    if (const cOutcome run = generation.mRun(); !run) {
        s.failure = "generation: " + run.reason();
        return;
    }
    // The view is returned to blank, and the generated document is copied into the suite folder so
    // that tests copy from a fixed file.
    s.view->Navigate(cDocumentPreview::kBlank);
    s.booklet = s.folder->filePath("demo-booklet.doc");
    QFile::copy(generation.pPublisherDocument.pDocument.pFileFullPath, s.booklet);
}

void cViewTest::SetUp()
{
    if (!hasDisplay())
        GTEST_SKIP() << "no X display (test.sh starts Xvfb and sets SORVAND_TEST_DISPLAY)";
    cGlobalsFixture::SetUp();
    ASSERT_TRUE(suite().failure.isEmpty()) << qPrintable(suite().failure);
    // An earlier test may have killed the office, so it is restarted here and each test starts
    // with a live one.
    if (view().officeDead()) {
        ASSERT_TRUE(view().restartOffice()) << qPrintable(view().lastError());
    }
}

void cViewTest::TearDown()
{
    // The view goes back to the blank page so the next test starts from the same state.
    if (hasDisplay())
        view().Navigate(cDocumentPreview::kBlank);
    cGlobalsFixture::TearDown();
}

cDocumentView& cViewTest::view()
{
    return *suite().view;
}

QString cViewTest::booklet()
{
    return suite().booklet;
}

QString cViewTest::bookletTemplate()
{
    return suite().bookletTemplate;
}

QString cViewTest::bookletCopy(const QString& name)
{
    // The old file is removed first because QFile::copy does not overwrite. Owner read and write
    // are then set so the copy is writable whatever the permissions of the source.
    const QString copy = path(name);
    QFile::remove(copy);
    QFile::copy(booklet(), copy);
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

std::unique_ptr<cTeskPublisherDocument> cViewTest::show(const QString& file)
{
    // Builds a document with ID 1, the name Booklet and version 47, bound to the view's preview,
    // and loads it; callers check wordDocument() to see whether loading worked.
    auto doc = std::make_unique<cTeskPublisherDocument>();
    doc->pDocument.pFileFullPath = file;
    doc->pDocument.pID = 1;
    doc->pDocument.pDocName = "Booklet";
    doc->pWebBRowser = &view().preview();
    doc->pVersion = 47;
    doc->mLoadDocument();
    return doc;
}

bool cViewTest::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Each round handles events for up to 50 ms and then sleeps 10 ms. The final call to done()
    // lets a condition met right at the deadline still count.
    while (!done() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return done();
}
