/*
 * Builds a temporary parish for tests: a folder tree, an INI listing the data files, and either
 * one database file per store or, for PostgreSQL, a server database reached through a connection
 * string. create() sets the paths and INI values, writes the INI, then creates the schemas. exec()
 * and insert() open a fresh connection on the store's file for each call and rewrite language
 * table names for the current mode. cParishTest::SetUp builds one parish per test parameter in a
 * temporary folder, and skips or fails when no server is available.
 */
#include "support/cParish.h"

#include "infra/cFailure.h"
#include "infra/mADO.h"

#include <QDir>
#include <QFile>

namespace {

QString getFolderOf(const QString& path)
{
    // Everything before the last '/': "a/b/c.mdb" gives "a/b".
    return path.section('/', 0, -2);
}

} // namespace

cHostContext cParish::host() const
{
    cHostContext host;
    host.pTeskIniFile = ini;
    host.pSQLMode = sqlMode;
    host.pConnectionString = server;
    host.pVersion = edition;
    host.pRootPath = rootPath;
    host.pSetupFile = setupFile;
    return host;
}

std::unique_ptr<cParish> cParish::create(cTestDatabase::eEngine engine, const QString& folder, int edition)
{
    auto parish = std::make_unique<cParish>();
    parish->folder = folder;
    parish->edition = edition;
    parish->ini = folder + "/Veldra.ini";
    // Only PostgreSQL counts as SQL mode; every other engine gets one file per store.
    parish->sqlMode = engine == cTestDatabase::eEngine::PostgreSQL;
    QDir().mkpath(folder + "/Music");
    QDir().mkpath(folder + "/Documents");
    QDir().mkpath(folder + "/Resources/SongBooks");
    QDir().mkpath(folder + "/Templates/Sorvand");
    parish->rootPath = folder + "/Templates/Sorvand/";
    // The Setup store's path is rootPath plus setupFile, so both must be set before the map is
    // built.
    parish->setupFile = cHostContext::kDefaultSetupFile;

    const QMap<eStore, QString> files = {
        {eStore::Service, folder + "/Service.mdb"}, {eStore::Plan, folder + "/Plan.mdb"},
        {eStore::Liturgy, folder + "/Liturg.mdb"},  {eStore::Documents, folder + "/Docs.mdb"},
        {eStore::System, folder + "/System.mdb"},   {eStore::Hymnal, folder + "/BmHymn.mdb"},
        {eStore::Resources, folder + "/Resources/" + cHostContext::resourcesFileName(edition)},
        {eStore::Setup, parish->rootPath + parish->setupFile},
        {eStore::PrintMasks, folder + "/" + cHostContext::kPrintMasksFile},
        {eStore::PublisherDocs, folder + "/" + cHostContext::kPublisherDocsFile},
    };
    parish->mFiles = files;
    // The INI names six store files, a data file and three folders with trailing slashes. The
    // resources, setup, print-mask and publisher stores are not listed.
    parish->mIniValues = {
        {"ServiceFile", files[eStore::Service]}, {"PlanFile", files[eStore::Plan]},
        {"LiturgyFile", files[eStore::Liturgy]}, {"DocFile", files[eStore::Documents]},
        {"SystemFile", files[eStore::System]},   {"HymnFile", files[eStore::Hymnal]},
        {"DataFile", folder + "/Resources/Data.mdb"}, {"MusicPath", folder + "/Music/"},
        {"DocumentPath", folder + "/Documents/"}, {"TemplatePath", folder + "/Templates/"},
    };
    // The INI is written before any database exists, so it is already on disk when the server
    // turns out to be missing.
    parish->writeIni();

    if (parish->sqlMode) {
        parish->mServerDatabase = cTestDatabase::create(engine, folder, "server");
        // No server database means no server is available, and the null result makes
        // cParishTest::SetUp skip or fail.
        if (!parish->mServerDatabase)
            return nullptr;
        parish->server = parish->mServerDatabase->serverConnectionString;
        // In SQL mode, one connection opened through the Service path builds the server schema
        // once instead of once per store.
        cConnectionRef connection = sorvand::openDatabase(files[eStore::Service], true, parish->server);
        if (!connection)
            throw cFailure(errNo::Database, "cannot reach the test server");
        cHostSchema::createServerDatabase(*connection);
        return parish;
    }
    // Each store file is created in its own folder under its own name, opened, and given that
    // store's schema.
    for (auto it = files.begin(); it != files.end(); ++it) {
        cTestDatabase::create(engine, getFolderOf(it.value()), it.value().section('/', -1));
        cConnectionRef connection = sorvand::openDatabase(it.value(), false, QString());
        if (!connection)
            throw cFailure(errNo::Database, "cannot open " + it.value());
        cHostSchema::createFileDatabase(*connection, it.key());
    }
    return parish;
}

void cParish::writeIni()
{
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw cFailure(errNo::PermissionDenied, "cannot write " + ini);
    // CRLF line endings under a single [Files] section. QMap keeps the keys sorted, so the file
    // contents are stable.
    QByteArray text = "[Files]\r\n";
    for (auto it = mIniValues.begin(); it != mIniValues.end(); ++it)
        text += (it.key() + "=" + it.value() + "\r\n").toUtf8();
    file.write(text);
}

void cParish::setIni(const QString& key, const QString& value)
{
    // Each change rewrites the whole file.
    mIniValues[key] = value;
    writeIni();
}

void cParish::exec(eStore store, const cSql& sql)
{
    cConnectionRef connection = sorvand::openDatabase(file(store), sqlMode, server);
    if (!connection)
        throw cFailure(errNo::Database, "no connection for " + file(store));
    // The SQL text is rewritten for the current mode and the parameters pass through unchanged.
    connection->execute(cSql(resolveLanguageTables(sql.text, sqlMode), sql.params));
}

qlonglong cParish::insert(eStore store, const cSql& sql)
{
    cConnectionRef connection = sorvand::openDatabase(file(store), sqlMode, server);
    if (!connection)
        throw cFailure(errNo::Database, "no connection for " + file(store));
    // Returns the ID of the inserted row.
    return connection->insertReturningId(cSql(resolveLanguageTables(sql.text, sqlMode), sql.params));
}

void cParish::addDocument(int id, const QString& name, int serviceID, bool publisher)
{
    // The file name is the ID zero-padded to eight digits, so 5 gives "00000005". An empty ".DOC"
    // file with that name is created below.
    const QString fileName = QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0'));
    exec(eStore::Documents,
         {"INSERT INTO tbDocuments (ID, DocName, FileName, DocClass, DocType, Branche, Owner, DateCreated, Event_ID) "
          "VALUES (" + QString::number(id) + ", ?, ?, 'DOC', 40, 0, 1, ?, " + QString::number(serviceID) + ")",
          {name, fileName, QDateTime(QDate(2026, 12, 1), QTime(9, 0))}});
    if (publisher)
        exec(eStore::PublisherDocs,
             {"INSERT INTO tbTeskPublisherDocuments (DocumentID, ServiceID, PageTemplateGUID) VALUES ("
              + QString::number(id) + ", " + QString::number(serviceID) + ", 'P-BOOK')"});
    QDir().mkpath(folder + "/Documents");
    QFile(folder + "/Documents/" + fileName + ".DOC").open(QIODevice::WriteOnly);
}

void cParish::addSampleDocuments()
{
    // Three documents belong to service 31, two of them publisher documents, and one publisher
    // document belongs to service 32.
    addDocument(5, "Program høymesse", 31, true);
    addDocument(6, "Preken", 31, false);
    addDocument(7, "Program (kopi)", 31, true);
    addDocument(8, "Annen gudstjeneste", 32, true);
}

void cParishTest::SetUp()
{
    cGlobalsFixture::SetUp();
    // Each test gets its own temporary folder and the default edition.
    parish = cParish::create(GetParam(), temp.path());
    if (!parish) {
        // When postgresRequired is set, a missing server is a failure instead of a skip.
        if (cTestEnvironment::postgresRequired())
            FAIL() << "SORVAND_TEST_PG is not set";
        GTEST_SKIP() << "no PostgreSQL server for the tests";
    }
}
