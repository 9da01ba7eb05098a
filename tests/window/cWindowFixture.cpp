/*
 * Provides helpers for main-window tests. Demo parish sites are written once per edition into one
 * temporary folder shared by the whole program, and page templates are added to a site only when
 * first requested. Other helpers look up a page template in a site's setup database, start an
 * fPublisher window on a site, and run the event loop while waiting for a condition or for a
 * widget to appear. The site state lives in a function-local static keyed by edition, so later
 * tests reuse sites already written.
 */
#include "cWindowFixture.h"

#include "cDemoPageTemplates.h"
#include "cDemoParish.h"
#include "infra/mADO.h"
#include "resources/cStringTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <map>

namespace {

struct cSites {
    std::unique_ptr<QTemporaryDir> folder;
    // Sites already written, keyed by edition; withTemplates records which editions also have
    // their page templates.
    std::map<int, cDemoSite> written;
    std::map<int, bool> withTemplates;
};

cSites& sites()
{
    static cSites s;
    return s;
}

} // namespace

QString cDemoSite::pageTemplate(int printFormat, int filterPosition) const
{
    const cConnectionRef setup = sorvand::openDatabase(templateRoot + "TeskPublisherSetup.mdb", false, QString());
    const cResData filters = getResData(setup, "SELECT GUID FROM tbBrelFilterTemplates ORDER BY ID", kResRows);
    // filterPosition indexes filters.rows[0]; with no filters, or a position past its size, the
    // result is empty.
    if (filters.isEmpty() || filterPosition >= filters.rows[0].size())
        return QString();
    const QString filter = filters.rows[0][filterPosition].toString();
    return getResData(setup,
                      QStringLiteral("SELECT GUID FROM tbBrelPageTemplates WHERE PrintFormat=%1 AND FilterTemplateGUID='%2' "
                                     "ORDER BY ID")
                          .arg(printFormat)
                          .arg(filter),
                      kResText)
        .text;
}

const cDemoSite& cWindowTest::site(int edition, bool withTemplates)
{
    cSites& s = sites();
    // The folder is made on first use and kept for the rest of the program, so written sites stay
    // valid.
    if (!s.folder)
        s.folder = std::make_unique<QTemporaryDir>();
    auto found = s.written.find(edition);
    if (found == s.written.end()) {
        cDemoParish parish({s.folder->filePath(QStringLiteral("parish%1").arg(edition)), QString(), edition});
        QString error;
        // EXPECT is used because this function returns a value; a failed write is recorded, but
        // the site is still cached.
        EXPECT_TRUE(parish.write(&error)) << qPrintable(error);
        found = s.written.emplace(edition, cDemoSite{parish.iniFile(), parish.templateRoot(), edition}).first;
    }
    // Templates are written at most once per edition, even when the first request for that edition
    // came without them.
    if (withTemplates && !s.withTemplates[edition]) {
        QString error;
        EXPECT_TRUE(writeDemoPageTemplates(found->second.templateRoot, &error)) << qPrintable(error);
        s.withTemplates[edition] = true;
    }
    return found->second;
}

fPublisher& cWindowTest::start(int serviceID, int edition, std::shared_ptr<iBrelSettings> settings)
{
    const cDemoSite& demo = site(edition);
    // The language base is set before the window is created and its title text is read.
    gLanguageBase() = sorvand::languageBaseForVersion(edition);
    window = std::make_unique<fPublisher>();
    window->pAppTitle = sorvand::uiText(1001);
    window->pTeskIniFile = demo.ini;
    window->pRootPath = demo.templateRoot;
    window->pSetupFile = "TeskPublisherSetup.mdb";
    window->pVersion = edition;
    window->pUser = 1;
    window->pBrelSettings = std::move(settings);
    window->pServiceID = serviceID;
    window->resize(QSize(1100, 760));
    // started keeps the result of mInitialize, and the window is returned even if initialising
    // failed.
    started = window->mInitialize();
    return *window;
}

void cWindowTest::TearDown()
{
    // The window is destroyed before the base fixture tears down.
    window.reset();
    cGlobalsFixture::TearDown();
}

bool cWindowTest::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Each round handles events for up to 50 ms and then sleeps 5 ms, and the final call to done()
    // decides the result.
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return done();
}

void cWindowTest::whenShown(QObject* owner, std::function<QWidget*()> found, std::function<void(QWidget&)> act)
{
    // The timer is parented to owner, so it dies with owner if the widget never shows. Every 20 ms
    // it asks found() for the widget and acts once the widget is visible. It stops before calling
    // act, so a nested event loop inside act cannot fire it again.
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, found = std::move(found), act = std::move(act)] {
        QWidget* shown = found();
        if (shown == nullptr || !shown->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(*shown);
    });
    poll->start(20);
}
