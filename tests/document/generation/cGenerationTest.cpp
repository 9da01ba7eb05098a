/*
 * Fixture for booklet-generation tests. SetUp writes a demo parish, on PostgreSQL when that engine
 * is the parameter, and copies the demo page templates into its template root. It then makes a
 * preview on the shared word processor. sqlMode and conninfo follow only from whether server was
 * set, so the engine chosen in SetUp decides every helper's connection. The helpers read and edit
 * the parish INI, look up page-template GUIDs, run the sorvand command and build
 * cBookletGeneration objects from host(). TearDown releases the preview and server before the
 * locale and the base fixture.
 */
#include "cGenerationTest.h"

#include "cDemoPageTemplates.h"
#include "cDemoParish.h"
#include "infra/mADO.h"
#include "infra/mVBFileDisk.h"
#include "service/cServiceReader.h"
#include "service/cTListLiturgy.h"
#include "support/cSorvandProgram.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

QString demoTemplatesFolder()
{
    // Static, so the folder and the templates written into it live for the whole program and are
    // written once; a write failure throws.
    static std::unique_ptr<QTemporaryDir> templates;
    if (!templates) {
        templates = std::make_unique<QTemporaryDir>();
        QString error;
        if (!writeDemoPageTemplates(sharedWord(), templates->path(), &error))
            throw std::runtime_error(error.toStdString());
    }
    return templates->path();
}

void cGenerationTest::SetUp()
{
    cGlobalsFixture::SetUp();
    // Every test runs under the Norwegian Bokmål locale; TearDown sets it back to C.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    // On SQLite, server stays null, so sqlMode() is false and conninfo() is empty.
    if (GetParam() == cTestDatabase::eEngine::PostgreSQL) {
        server = cTestDatabase::create(cTestDatabase::eEngine::PostgreSQL, temp.path());
        if (!server) {
            if (cTestEnvironment::postgresRequired())
                FAIL() << "SORVAND_TEST_PG is not set";
            GTEST_SKIP() << "no PostgreSQL server (SORVAND_TEST_PG)";
        }
    }
    cDemoParish parish({temp.path() + "/parish", conninfo(), edition});
    QString error;
    ASSERT_TRUE(parish.write(&error)) << error.toStdString();
    ini = parish.iniFile();
    templateRoot = parish.templateRoot();
    // templateRoot is joined to the file name without a separator; QFile::copy fails if the target
    // already exists.
    for (const cDemoPageTemplate& page : demoPageTemplates())
        ASSERT_TRUE(QFile::copy(demoTemplatesFolder() + "/" + page.fileName, templateRoot + page.fileName));
    preview = std::make_unique<cDocumentPreview>([] { return sharedWord(); });
}

void cGenerationTest::TearDown()
{
    // The preview goes first, while the server and globals it may use still exist.
    preview.reset();
    server.reset();
    QLocale::setDefault(QLocale::c());
    cGlobalsFixture::TearDown();
}

QString cGenerationTest::files(const QString& key) const
{
    return ReadIni(ini, "Files", key);
}

void cGenerationTest::setFiles(const QString& key, const QString& value)
{
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // (?m) lets ^ match each line start, and [^\r\n]* stops before the line end, so line endings
    // survive; for example "DocumentPath=old" becomes "DocumentPath=" plus the new value.
    const QRegularExpression line("(?m)^" + QRegularExpression::escape(key) + "=[^\r\n]*");
    // Only an existing key can be set; a missing one fails instead of being added, and replace
    // changes every matching line.
    ASSERT_TRUE(text.contains(line)) << qPrintable(key);
    text.replace(line, key + "=" + value);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

cConnectionRef cGenerationTest::open(const QString& key)
{
    return sorvand::openDatabase(files(key), sqlMode(), conninfo());
}

QString cGenerationTest::pageTemplateGuid(int printFormat, int liturgyTemplate)
{
    const cConnectionRef setup = sorvand::openDatabase(templateRoot + "TeskPublisherSetup.mdb", sqlMode(), conninfo());
    // Two lookups: the liturgy template's group GUID, then the page template of that group and
    // print format with the lowest ID.
    const QString group =
        getResData(setup,
                   "SELECT TemplateGroupGUID FROM tbBrelLiturgyTemplateCategories WHERE LiturgyTemplateID="
                       + QString::number(liturgyTemplate),
                   kResText)
            .text;
    return getResData(setup,
                      {"SELECT p.GUID FROM tbBrelPageTemplates p INNER JOIN tbBrelFilterTemplates f "
                       "ON p.FilterTemplateGUID = f.GUID WHERE f.TemplateGroupGUID=? AND p.PrintFormat="
                           + QString::number(printFormat) + " ORDER BY p.ID",
                       {group}},
                      kResText)
        .text;
}

cGenerationTest::cCommandBooklet cGenerationTest::generateByCommand()
{
    cCommandBooklet made;
    made.args = QStringList{"generate", "--ini", ini, "--service", "1", "--page-template", pageTemplateGuid(1),
                            "--edition", "47", "--user", "1"};
    // On PostgreSQL, the command also gets the server connection string after --sql.
    if (sqlMode())
        made.args << "--sql" << conninfo();
    const cRun run = runSorvand(made.args);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    // The ID comes from an output line "Document: N"; with no such line, captured(1) is empty.
    made.id = QRegularExpression("^Document: (\\d+)$", QRegularExpression::MultilineOption).match(run.out).captured(1);
    EXPECT_FALSE(made.id.isEmpty()) << qPrintable(run.out);
    // The ID is zero-padded to eight digits and appended directly to DocumentPath, so ID 5 gives
    // "00000005.DOC".
    made.file = files("DocumentPath") + QStringLiteral("%1.DOC").arg(made.id.toInt(), 8, 10, QLatin1Char('0'));
    return made;
}

QString cGenerationTest::pageTemplateFile(int printFormat) const
{
    return templateRoot + cDemoParish::pageTemplateFile(printFormat);
}

std::unique_ptr<cBookletGeneration> cGenerationTest::road(int service, const QString& pageTemplate, int documentID)
{
    auto generation = std::make_unique<cBookletGeneration>();
    generation->pHost = host();
    generation->pServiceID = service;
    generation->pPageTemplateGUID = pageTemplate;
    generation->pDocumentID = documentID;
    // The preview stays owned by the fixture, so the generation must not outlive the test.
    generation->pPreview = preview.get();
    return generation;
}

QString firstDifference(const QString& a, const QString& b)
{
    if (a == b)
        return {};
    // at ends at the first differing index, or at the shorter length when one text is a prefix of
    // the other.
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    // The excerpts start up to 40 characters before the difference and run 80, with newlines shown
    // as '|'; "abc" and "abd" give at 2 with both texts whole.
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    return QStringLiteral("at %1: \"%2\" versus \"%3\"")
        .arg(at)
        .arg(a.mid(from, 80).replace('\n', '|'), b.mid(from, 80).replace('\n', '|'));
}

void cGenerationTest::readService(int id, cService& service, cTList& list)
{
    // It reads the main plan, staff and items, with no progress object.
    ASSERT_TRUE(runs(sorvand::readServiceWithItems(host(), id,
                                          cService::kReadMainPlan | cService::kReadStaff | cService::kReadItems,
                                          nullptr, list, service)));
}

cHostContext cGenerationTest::host() const
{
    cHostContext host;
    host.pTeskIniFile = ini;
    host.pSQLMode = sqlMode();
    host.pConnectionString = conninfo();
    host.pVersion = edition;
    // The user is always 1 and the version is the fixture's edition, matching the --user and
    // --edition given to the command.
    host.pUser = 1;
    return host;
}

::testing::AssertionResult runs(const cOutcome& outcome)
{
    if (outcome)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << outcome.reason().toStdString();
}

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    // An unreadable file and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
