/*
 * Shared test helpers: user-folder redirection, PostgreSQL test settings from the environment, a
 * recording prompt, and a fixture holding the process-wide objects. cTestDatabase makes either a
 * SQLite file or a fresh, uniquely named PostgreSQL database. Every statement runs through a
 * short-lived Qt SQL connection of its own.
 */
#include "support/cTestEnvironment.h"

#include "infra/cFailure.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace cTestEnvironment {

QString keepScreenshot(const QImage& picture, const QString& folder, const QString& name)
{
    const QString path = folder + "/" + name;
    // A failed save returns empty and makes no copy. An older copy of the same name is removed
    // first, because QFile::copy does not overwrite.
    if (!picture.save(path))
        return QString();
    if (const QString kept = qEnvironmentVariable("SORVAND_SCREENSHOTS"); !kept.isEmpty()) {
        QDir().mkpath(kept);
        QFile::remove(kept + "/" + name);
        QFile::copy(path, kept + "/" + name);
    }
    return path;
}

void redirectUserFolders(const QString& root)
{
    for (const char* sub : {"config", "data", "home", "home/Documents", "reports"})
        QDir().mkpath(root + "/" + sub);
    // ERRORS.TXT and trace.log, which would go beside the library in the build tree.
    qputenv("SORVAND_REPORT_FOLDER", (root + "/reports").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (root + "/home/Documents").toUtf8());
}

QString postgresConninfo()
{
    return QString::fromUtf8(qgetenv("SORVAND_TEST_PG"));
}

bool postgresRequired()
{
    return qgetenv("SORVAND_REQUIRE_PG") == "1";
}

} // namespace cTestEnvironment

ePromptAnswer cRecordingPrompt::show(const QString& text, const QString& title, ePromptIcon icon,
                                     ePromptButtons buttons)
{
    shown.push_back({text, title, icon, buttons});
    return answer;
}

void cGlobalsFixture::SetUp()
{
    // The fixture holds a share of the globals for the test. prompt keeps a raw pointer to the
    // installed recording prompt so tests can read what it recorded and set its answer.
    globals = cGlobals::acquire();
    auto recording = std::make_unique<cRecordingPrompt>();
    prompt = recording.get();
    setPrompt(std::move(recording));
}

void cGlobalsFixture::TearDown()
{
    prompt = nullptr;
    globals.reset();
}

namespace {

// Runs statements on a connection of its own, closed again at once.
void runOn(const QString& driver, const QString& conninfoOrFile, const QStringList& statements)
{
    // A unique connection name keeps this connection apart from any other in Qt's registry. The
    // inner block ends db before removeDatabase, which wants no live handles of that name.
    const QString name = "sorvand-test-" + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        if (driver == "QSQLITE") {
            db.setDatabaseName(conninfoOrFile);
        } else {
            // conninfo "host=.. port=.. dbname=.. user=.."
            for (const QString& pair : conninfoOrFile.split(' ', Qt::SkipEmptyParts)) {
                // Each space-separated pair is split at its first '='. Keys other than the five
                // below are ignored.
                const QString key = pair.section('=', 0, 0);
                const QString value = pair.section('=', 1);
                if (key == "host")
                    db.setHostName(value);
                else if (key == "port")
                    db.setPort(value.toInt());
                else if (key == "dbname")
                    db.setDatabaseName(value);
                else if (key == "user")
                    db.setUserName(value);
                else if (key == "password")
                    db.setPassword(value);
            }
        }
        // A failure to open, or a failing statement, throws cFailure with the driver's text,
        // prefixed by the statement so the failing one is known.
        if (!db.open())
            throw cFailure(errNo::Database, db.lastError().text());
        for (const QString& statement : statements) {
            QSqlQuery q(db);
            if (!q.exec(statement))
                throw cFailure(errNo::Database, statement + ": " + q.lastError().text());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Replaces any dbname pair with the given database, e.g. "host=h dbname=postgres" with sorvand_x
// gives "host=h dbname=sorvand_x".
QString withDatabase(const QString& conninfo, const QString& database)
{
    QStringList parts;
    for (const QString& pair : conninfo.split(' ', Qt::SkipEmptyParts)) {
        if (!pair.startsWith("dbname="))
            parts << pair;
    }
    parts << "dbname=" + database;
    return parts.join(' ');
}

} // namespace

std::unique_ptr<cTestDatabase> cTestDatabase::create(eEngine engine, const QString& folder,
                                                     const QString& fileName)
{
    auto made = std::make_unique<cTestDatabase>();
    made->engine = engine;
    made->file = folder + "/" + fileName;
    if (engine == eEngine::SQLite) {
        // Creating and dropping a table makes SQLite write a database into the file before the
        // connection string names it.
        runOn("QSQLITE", made->file, {"CREATE TABLE sorvand_created (x INTEGER)", "DROP TABLE sorvand_created"});
        made->connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + made->file + ";";
        return made;
    }
    const QString server = cTestEnvironment::postgresConninfo();
    // With no configured server the result is nullptr.
    if (server.isEmpty())
        return nullptr;
    // A random 12-character suffix gives each test its own database on the shared server.
    made->serverDatabase = "sorvand_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    runOn("QPSQL", server, {"CREATE DATABASE " + made->serverDatabase});
    made->serverConnectionString = withDatabase(server, made->serverDatabase);
    made->connectionString = made->serverConnectionString;
    return made;
}

cTestDatabase::~cTestDatabase()
{
    // Only a PostgreSQL database that was actually created is dropped, with other sessions forced
    // off. Errors are swallowed because a destructor must not throw.
    if (engine == eEngine::PostgreSQL && !serverDatabase.isEmpty()) {
        try {
            runOn("QPSQL", cTestEnvironment::postgresConninfo(),
                  {"DROP DATABASE IF EXISTS " + serverDatabase + " WITH (FORCE)"});
        } catch (...) {
        }
    }
}

void cTestDatabase::exec(const QStringList& statements)
{
    if (engine == eEngine::SQLite)
        runOn("QSQLITE", file, statements);
    else
        runOn("QPSQL", serverConnectionString, statements);
}

std::string engineName(const ::testing::TestParamInfo<cTestDatabase::eEngine>& info)
{
    // Names the instances of a parameterised test by their engine.
    return info.param == cTestDatabase::eEngine::SQLite ? "SQLite" : "PostgreSQL";
}
