#include "support/cTestEnvironment.h"

#include "cTeskPublisher.h"
#include "entry/cLoadedWindows.h"
#include "infra/CErrHandler.h"
#include "infra/cAppInfo.h"
#include "infra/mMain.h"

#include <QDir>
#include <QFile>

namespace {

// Records what the entry object does with its window.
class cRecordingWindow : public iPublisherWindow {
public:
    explicit cRecordingWindow(std::vector<QString>* journal) : mJournal(journal)
    {
        static long long next = 100;
        mHandle = ++next;
    }

    int windowState() const override { return state; }
    void setWindowState(int value) override
    {
        state = value;
        mJournal->push_back("state " + QString::number(value));
    }
    QRect geometry() const override { return rect; }
    void setGeometry(const QRect& value) override { rect = value; }
    void resize(const QSize& size) override { rect.setSize(size); }
    QSize screenSize() const override { return {1000, 800}; }
    long long hWnd() const override { return mHandle; }
    bool mInitialize() override
    {
        mJournal->push_back("mInitialize " + QString::number(pServiceID));
        return true;
    }
    bool mReInitialize(int serviceID) override
    {
        mJournal->push_back("mReInitialize " + QString::number(serviceID));
        pServiceID = serviceID;
        return true;
    }
    void mOpenExistingDocument(int documentID) override
    {
        mJournal->push_back("mOpenExistingDocument " + QString::number(documentID));
    }
    void postProcess() override { mJournal->push_back("postProcess"); }
    void setLeftPaneWidth(int width) override { mJournal->push_back("pane " + QString::number(width)); }
    void bringToFront() override { mJournal->push_back("front"); }
    void showAndActivate() override { mJournal->push_back("show"); }

    int state = 0;
    QRect rect;

private:
    std::vector<QString>* mJournal;
    long long mHandle;
};

class cRecordingSplash : public iTeskSplash {
public:
    explicit cRecordingSplash(std::vector<QString>* journal) : mJournal(journal) {}
    void setPGraphicFile(const QString& path) override { mJournal->push_back("splash " + path); }
    void mShow() override { mJournal->push_back("splash shown"); }

private:
    std::vector<QString>* mJournal;
};

class cFileSettings : public iBrelSettings {
public:
    explicit cFileSettings(QString file) : mFile(std::move(file)) {}
    QString pServicedataFile() const override { return mFile; }
    QString pTemplateName() const override { return "RB"; }

private:
    QString mFile;
};

using eEngine = cTestDatabase::eEngine;

class TeskPublisherTest : public ::testing::TestWithParam<eEngine> {
protected:
    void SetUp() override
    {
        publisher = std::make_unique<cTeskPublisher>();
        auto recording = std::make_unique<cRecordingPrompt>();
        prompt = recording.get();
        setPrompt(std::move(recording));
        registerHostComponent("TeskSplash.cTeskSplash",
                              [this] { return std::make_unique<cRecordingSplash>(&journal); });
        cLoadedWindows::setFactory([this] { return std::make_unique<cRecordingWindow>(&journal); });

        db = cTestDatabase::create(GetParam(), temp.path(), "Service.mdb");
        if (!db) {
            if (cTestEnvironment::postgresRequired())
                FAIL() << "SORVAND_TEST_PG is not set";
            GTEST_SKIP() << "no PostgreSQL server for the tests";
        }
        db->exec({"CREATE TABLE tbServices (ID INTEGER PRIMARY KEY, Event_ID INTEGER)",
                  "INSERT INTO tbServices (ID, Event_ID) VALUES (1, 7)"});
        iniFile = temp.path() + "/host.ini";
        QFile ini(iniFile);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[Files]\nServiceFile=" + db->file + "\nTemplatePath=" + temp.path() + "/tpl/\n").toUtf8());
        ini.close();

        publisher->setPTeskIniFile(iniFile);
        publisher->setPSQLMode(db->sqlMode());
        publisher->setPConnectionString(db->serverConnectionString);
        publisher->setPVersion(47);
        publisher->setPUser(12);
        publisher->setPServiceID(7);
    }

    void TearDown() override
    {
        cLoadedWindows::unloadAll();
        cLoadedWindows::setFactory(nullptr);
        unregisterHostComponent("TeskSplash.cTeskSplash");
        publisher.reset();
    }

    cRecordingWindow& window() { return static_cast<cRecordingWindow&>(*cLoadedWindows::all().front()); }

    std::vector<QString> journal;
    cRecordingPrompt* prompt = nullptr;
    QTemporaryDir temp;
    std::unique_ptr<cTestDatabase> db;
    std::unique_ptr<cTeskPublisher> publisher;
    QString iniFile;
};

} // namespace

TEST_P(TeskPublisherTest, InitializeOpensTheWindowWithTheHostValues)
{
    const auto settings = std::make_shared<cFileSettings>(temp.path() + "/service.dat");
    publisher->setPBrelSettings(settings);
    publisher->setPSubLanguage(1);
    EXPECT_EQ(gSubLanguage(), 1) << "setting the sub-language sets the process-wide one at once";
    ASSERT_TRUE(publisher->mInitialize());
    EXPECT_EQ(gLanguageBase(), 1000);
    EXPECT_EQ(publisher->pAppTitle(), "Sorvand - fra Veldra");
    EXPECT_EQ(gErrHandler().pCurStackPointer(), 0);

    ASSERT_EQ(cLoadedWindows::all().size(), 1u);
    cRecordingWindow& w = window();
    EXPECT_EQ(publisher->phWnd(), w.hWnd());
    EXPECT_EQ(w.pAppTitle, "Sorvand - fra Veldra");
    EXPECT_EQ(w.pTeskIniFile, iniFile);
    EXPECT_EQ(w.pSubLanguage, 1);
    EXPECT_EQ(w.pVersion, 47);
    EXPECT_EQ(w.pUser, 12);
    EXPECT_EQ(w.pSQLMode, db->sqlMode());
    EXPECT_EQ(w.pApp, publisher.get());
    EXPECT_EQ(w.pBrelSettings, settings) << "the window reaches the host's settings object itself";
    EXPECT_EQ(w.pServiceID, 7);
    EXPECT_EQ(w.rect, QRect(0, 0, 850, 680)) << "first start: 85 % of the screen";
    EXPECT_EQ(journal.front(), "splash " + cAppInfo::appPath() + "/logga50.gif");
    EXPECT_EQ(journal.back(), "mInitialize 7");
    EXPECT_TRUE(prompt->busy) << "the busy pointer stays on until mShow";

    // The same service again: nothing is re-initialised.
    journal.clear();
    EXPECT_TRUE(publisher->mInitialize());
    EXPECT_EQ(journal, (std::vector<QString>{"splash " + cAppInfo::appPath() + "/logga50.gif", "splash shown"}));

    // Another service re-targets the open window, with the host's settings of now.
    db->exec({"INSERT INTO tbServices (ID, Event_ID) VALUES (2, 8)"});
    publisher->setPServiceID(8);
    publisher->setPBrelSettings(nullptr);
    EXPECT_TRUE(publisher->mInitialize());
    EXPECT_EQ(journal.back(), "mReInitialize 8");
    EXPECT_EQ(w.pBrelSettings, nullptr);
    EXPECT_EQ(cLoadedWindows::all().size(), 1u);
}

TEST_P(TeskPublisherTest, ServiceWithoutDetailPlanIsRefused)
{
    publisher->setPServiceID(99);
    EXPECT_FALSE(publisher->IsValidService());
    EXPECT_FALSE(publisher->mInitialize());
    EXPECT_FALSE(cLoadedWindows::any());
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].text, "En detaljplan må opprettes for denne gudstjenesten før et dokument kan opprettes.");
    EXPECT_EQ(prompt->shown[0].icon, ePromptIcon::Information);
}

TEST_P(TeskPublisherTest, ShowOpensTheDocumentOrPostProcesses)
{
    ASSERT_TRUE(publisher->mInitialize());
    window().state = 1;
    journal.clear();
    EXPECT_TRUE(publisher->mShow());
    EXPECT_EQ(journal, (std::vector<QString>{"state 0", "front", "postProcess", "show"}));
    EXPECT_FALSE(prompt->busy);

    journal.clear();
    EXPECT_TRUE(publisher->mShow(5));
    EXPECT_EQ(journal, (std::vector<QString>{"front", "mOpenExistingDocument 5", "show"}));

    publisher->setPhWnd(0);
    prompt->busy = true;
    EXPECT_FALSE(publisher->mShow());
    EXPECT_FALSE(prompt->busy);
}

TEST_P(TeskPublisherTest, KillClosesTheServiceConnectionAndUnloadsWindows)
{
    ASSERT_TRUE(publisher->mInitialize());
    getConnection(db->file, db->connectionString);
    publisher->Kill();
    EXPECT_FALSE(cLoadedWindows::any());
    EXPECT_TRUE(!gHasConnections() || gConnections().list.empty() || db->sqlMode());
}

TEST_P(TeskPublisherTest, MissingSplashFailsBeforeAnythingElse)
{
    unregisterHostComponent("TeskSplash.cTeskSplash");
    EXPECT_FALSE(publisher->mInitialize());
    EXPECT_FALSE(cLoadedWindows::any());
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_EQ(prompt->shown[0].icon, ePromptIcon::Critical);
    EXPECT_EQ(gErrHandler().ErrProcedure(), "cTeskPublisher.mInitialize");
}

TEST_P(TeskPublisherTest, RetargetWithAHandleThatMatchesNoWindowFails)
{
    ASSERT_TRUE(publisher->mInitialize());
    cTeskPublisher second;
    second.setPTeskIniFile(iniFile);
    second.setPSQLMode(db->sqlMode());
    second.setPConnectionString(db->serverConnectionString);
    second.setPServiceID(7);
    second.setPhWnd(424242);
    prompt->shown.clear();
    EXPECT_FALSE(second.mInitialize());
    EXPECT_EQ(prompt->shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, TeskPublisherTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL),
                         engineName);

class EntryRulesTest : public cGlobalsFixture {};

TEST_F(EntryRulesTest, LiturgyFileByEditionAndSubLanguage)
{
    const QString ini = temp.path() + "/host.ini";
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Files]\nLiturgyFile=C:\\Data\\Liturg.mdb\n");
    file.close();
    struct cCase {
        int edition, subLanguage;
        QString file;
    };
    const cCase cases[] = {
        {47, 0, "C:\\Data\\Liturg.mdb"},  {47, 1, "C:\\Data\\BmLiturg.mdb"}, {47, 2, "C:\\Data\\NnLiturg.mdb"},
        {47, 3, ""},                      {358, 1, "C:\\Data\\FILiturg.mdb"}, {358, 2, "C:\\Data\\SFLiturg.mdb"},
        {3580, 1, "C:\\Data\\SFLiturg.mdb"}, {3580, 2, "C:\\Data\\FILiturg.mdb"}, {1011, 2, "C:\\Data\\Liturg.mdb"},
        {1011, 7, "C:\\Data\\Liturg.mdb"},
    };
    for (const cCase& c : cases) {
        gSubLanguage() = c.subLanguage;
        EXPECT_EQ(resolveCurrentLiturgyFile(ini, c.edition), c.file) << c.edition << "/" << c.subLanguage;
    }
}

TEST_F(EntryRulesTest, TemplateRoot)
{
    const QString ini = temp.path() + "/host.ini";
    const QString own = cAppInfo::appPath() + "/Templates/47/";
    auto writeIni = [&](const QByteArray& text) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    writeIni("[Files]\n");
    EXPECT_EQ(sorvand::resolveTemplateRoot("/given/", ini, false, "Setup.mdb", 47), "/given/");
    EXPECT_EQ(sorvand::resolveTemplateRoot("", ini, true, "Setup.mdb", 47), "Sorvand/");
    EXPECT_EQ(sorvand::resolveTemplateRoot("", ini, false, "Setup.mdb", 47), own);

    writeIni(("[Files]\nTemplatePath=" + temp.path() + "/\n").toUtf8());
    EXPECT_EQ(sorvand::resolveTemplateRoot("", ini, false, "Setup.mdb", 47), own) << "setup file missing";
    QDir().mkpath(temp.path() + "/Sorvand");
    QFile setup(temp.path() + "/Sorvand/Setup.mdb");
    ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
    setup.close();
    EXPECT_EQ(sorvand::resolveTemplateRoot("", ini, false, "Setup.mdb", 47), temp.path() + "/Sorvand/");
}

TEST_F(EntryRulesTest, ServiceDataFileDecidesInRBMode)
{
    cTeskPublisher publisher;
    gRBMode() = true;
    publisher.setPBrelSettings(std::make_shared<cFileSettings>(temp.path() + "/service.dat"));
    EXPECT_FALSE(publisher.IsValidService());
    QFile data(temp.path() + "/service.dat");
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.close();
    EXPECT_TRUE(publisher.IsValidService());
    gRBMode() = false;
}
