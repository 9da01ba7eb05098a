/*
 * Runs the sorvand program's doctor and other commands as a separate process and checks the report
 * on stdout, the messages on stderr and the exit codes. DoctorTest builds a small installation for
 * each engine: five databases and an INI file naming them. base() then assembles the doctor
 * arguments, adding --sql for PostgreSQL. The other tests build missing, unreadable or broken
 * installations and check that each fault is named and gives exit code 1, while a bad option value
 * gives 2.
 */
#include "cDemoPageTemplates.h"
#include "support/cSorvandProgram.h"
#include "support/cTestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

using eEngine = cTestDatabase::eEngine;

// A small installation: INI file, the five databases, a service with a detail plan.
class DoctorTest : public ::testing::TestWithParam<eEngine> {
protected:
    // Creates the five databases in the temporary folder, gives each one a table, stores service 1
    // with Event_ID 31, and writes the INI file pointing at them.
    void SetUp() override
    {
        for (const char* name : {"Service.mdb", "Plan.mdb", "Liturg.mdb", "Docs.mdb", "System.mdb"}) {
            auto made = cTestDatabase::create(GetParam(), dir.path(), name);
            // A null database means no PostgreSQL server is reachable: the test fails when the
            // environment demands PostgreSQL, and is skipped otherwise.
            if (!made) {
                if (cTestEnvironment::postgresRequired())
                    FAIL() << "SORVAND_TEST_PG is not set";
                GTEST_SKIP() << "no PostgreSQL server for the tests";
            }
            // a database with a table of its own: an empty one is a fault
            made->exec({"CREATE TABLE tbKept (ID INTEGER)"});
            databases.push_back(std::move(made));
        }
        // front() is Service.mdb, the first name in the loop. The tests pass --service 31 to find
        // this row through Event_ID, and --service 32 finds none.
        databases.front()->exec({"CREATE TABLE tbServices (ID INTEGER PRIMARY KEY, Event_ID INTEGER)",
                                 "INSERT INTO tbServices (ID, Event_ID) VALUES (1, 31)"});
        ini = dir.path() + "/Veldra.ini";
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QString d = dir.path() + "/";
        // DocumentPath is the temporary folder itself, so it exists. MusicPath names a Music
        // folder, ending in a backslash, that is never created, so it is reported missing.
        file.write(("[Files]\nServiceFile=" + d + "Service.mdb\nPlanFile=" + d + "Plan.mdb\nLiturgyFile=" + d
                    + "Liturg.mdb\nDocFile=" + d + "Docs.mdb\nSystemFile=" + d + "System.mdb\nDocumentPath=" + d
                    + "\nMusicPath=" + d + "Music\\\n")
                       .toUtf8());
    }

    // Builds the doctor command line for this installation and appends the caller's extra options.
    // For PostgreSQL, the first database's server connection string goes along as --sql.
    QStringList base(const QStringList& more = {}) const
    {
        QStringList args{"doctor", "--ini", ini};
        if (GetParam() == eEngine::PostgreSQL)
            args << "--sql" << databases.front()->serverConnectionString;
        return args + more;
    }

    // Members are destroyed in reverse order, so databases are closed before dir removes the
    // folder that holds their files.
    QTemporaryDir dir;
    QString ini;
    std::vector<std::unique_ptr<cTestDatabase>> databases;
};

} // namespace

TEST_P(DoctorTest, ReportsTheInstallation)
{
    // With --edition 47, the report opens with language base 1000 and its title. The run without
    // --edition below shows language base 8000 and another title.
    const cRun run = runSorvand(base({"--edition", "47", "--service", "31"}));
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), "Language base: 1000");
    EXPECT_EQ(lines.value(1), "Application title: Sorvand - fra Veldra");
    // In SQL mode the data live on the server; the files the INI names are only keys.
    const QString database = GetParam() == eEngine::SQLite ? " (found)" : " (missing)";
    EXPECT_TRUE(lines.contains("ServiceFile: " + dir.path() + "/Service.mdb" + database));
    EXPECT_TRUE(lines.contains("DocumentPath: " + dir.path() + "/ (found)"));
    EXPECT_TRUE(lines.contains("MusicPath: " + dir.path() + "/Music\\ (missing)"));
    EXPECT_TRUE(lines.contains("Liturgy database: " + dir.path() + "/Liturg.mdb" + database));
    EXPECT_TRUE(lines.contains("Detail plan: yes"));
    // The last report line is the LibreOffice version, accepted when it starts with "7." or with
    // "2".
    EXPECT_TRUE(lines.last().startsWith("LibreOffice: 7.") || lines.last().startsWith("LibreOffice: 2"))
        << qPrintable(lines.last());

    const cRun other = runSorvand(base({"--service", "32"}));
    EXPECT_TRUE(other.out.contains("\nDetail plan: no\n"));
    EXPECT_TRUE(other.out.startsWith("Language base: 8000\nApplication title: Sorvand by Veldra\n"));
}

TEST_P(DoctorTest, PointsTheRightWay)
{
    // The template root of the setup database every other command uses by default.
    QDir().mkpath(dir.path() + "/Templates/Sorvand");
    // An empty setup file at Templates/Sorvand is enough for the doctor to report that folder as
    // the template root.
    QFile(dir.path() + "/Templates/Sorvand/TeskPublisherSetup.mdb").open(QIODevice::WriteOnly);
    QFile file(ini);
    // Appending puts TemplatePath after the other keys, inside the [Files] section the INI file
    // opens with.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(("TemplatePath=" + dir.path() + "/Templates/\n").toUtf8());
    file.close();
    cRun run = runSorvand(base({"--edition", "47"}));
    EXPECT_TRUE(run.out.contains("\nTemplate root: " + dir.path() + "/Templates/Sorvand/\n")) << qPrintable(run.out);

    // The INI file names a liturgy database; the edition's rule gives none for sub-language 3.
    run = runSorvand(base({"--edition", "47", "--sub-language", "3"}));
    // The INI file names a liturgy database, yet the report line says none. The exit code and the
    // stderr message are checked for SQLite only.
    EXPECT_TRUE(run.out.contains("\nLiturgy database: none (edition 47 has no liturgy database for sub-language 3)\n"))
        << qPrintable(run.out);
    EXPECT_FALSE(run.err.contains("not named")) << qPrintable(run.err);
    if (GetParam() == eEngine::SQLite) {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("sorvand doctor: edition 47 has no liturgy database for sub-language 3"))
            << qPrintable(run.err);
    }
}

// engineName gives each instantiation a readable suffix per engine.
INSTANTIATE_TEST_SUITE_P(Engines, DoctorTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL), engineName);

TEST(Commands, AMissingIniFileIsNamed)
{
    QTemporaryDir dir;
    const QString ini = dir.path() + "/none.ini";
    const QStringList commands[] = {
        {"service", "--service", "1"},
        {"templates", "--service", "1"},
        {"generate", "--service", "1", "--page-template", "{P}"},
        {"print", "--document", "1"},
    };
    // Every command in the list must stop with exit code 1 and exactly one message, prefixed with
    // "sorvand" and the command's name, when the INI file is missing.
    for (const QStringList& command : commands) {
        const cRun run = runSorvand(command + QStringList{"--ini", ini});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(command.front());
        EXPECT_EQ(run.err, "sorvand " + command.front() + ": the INI file " + ini + " does not exist or cannot be read\n");
    }
}

// A parish's own templates are never replaced unless asked; what is not an
// INI file is named as such.
TEST(Commands, ExistingTemplatesAndOddIniFilesAreRefused)
{
    QTemporaryDir dir;
    // The same file name the first demo page template would be written under, so make-templates
    // meets an existing file.
    const QString own = QDir(dir.path()).filePath(demoPageTemplates().front().fileName);
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("the parish's own");
    file.close();
    const cRun refused = runSorvand({"make-templates", "--out", dir.path()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("--force")) << qPrintable(refused.err);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "the parish's own");

    // /dev/zero can be opened and read but yields only zero bytes, so it must be refused as no INI
    // file, with exit code 1.
    const cRun device = runSorvand({"doctor", "--ini", "/dev/zero"});
    EXPECT_EQ(device.exitCode, 1);
    EXPECT_TRUE(device.err.contains("is no INI file")) << qPrintable(device.err);
}

TEST(Doctor, BadInstallationsFailWithTheReason)
{
    QTemporaryDir dir;
    cRun run = runSorvand({"doctor", "--ini", dir.path() + "/none.ini"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("none.ini does not exist"));

    const QString ini = dir.path() + "/Veldra.ini";
    // A file of plain text under a database name must fail to open with the driver's format
    // message.
    QFile junk(dir.path() + "/Plan.mdb");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all");
    junk.close();
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is an empty database to SQLite: it opens, but holds nothing.
    QFile empty(dir.path() + "/System.mdb");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The INI names a missing ServiceFile, the junk PlanFile and the empty SystemFile, but no
    // DocFile. Each of these faults must appear on stderr in one run.
    file.write(("[Files]\nPlanFile=" + dir.path() + "/Plan.mdb\nServiceFile=" + dir.path() + "/Gone.mdb\nSystemFile="
                + dir.path() + "/System.mdb\n")
                   .toUtf8());
    file.close();
    // The program's reports go to the folder the test names, not beside the library.
    const QString report = qEnvironmentVariable("SORVAND_REPORT_FOLDER") + "/ERRORS.TXT";
    // Removing the report beforehand makes its existence afterwards prove that this run wrote it.
    QFile::remove(report);
    run = runSorvand({"doctor", "--ini", ini, "--service", "1"});
    EXPECT_TRUE(QFile::exists(report));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("ServiceFile " + dir.path() + "/Gone.mdb does not exist"));
    EXPECT_TRUE(run.err.contains("PlanFile " + dir.path() + "/Plan.mdb cannot be opened: Unrecognized database format"));
    EXPECT_TRUE(run.err.contains("DocFile is not named in the INI file"));
    EXPECT_TRUE(run.err.contains("SystemFile " + dir.path() + "/System.mdb cannot be opened: it holds no tables"))
        << qPrintable(run.err);
    // The report still comes out on stdout, showing no detail plan, while the faults make the exit
    // code 1.
    EXPECT_TRUE(run.out.contains("Detail plan: no"));

    // Port 1 on the local host has no server, so connecting fails. The password given in the
    // connection string must appear in neither stderr nor stdout.
    run = runSorvand({"doctor", "--ini", ini, "--sql", "host=127.0.0.1 port=1 dbname=x user=y password=Hidden-Pw-9"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("cannot connect to the database server"));
    EXPECT_FALSE(run.err.contains("Hidden-Pw-9"));
    EXPECT_FALSE(run.out.contains("Hidden-Pw-9"));

    // A non-numeric edition is a usage error: exit code 2, unlike the exit code 1 used for
    // installation faults.
    run = runSorvand({"doctor", "--ini", ini, "--edition", "x"});
    EXPECT_EQ(run.exitCode, 2);
}
