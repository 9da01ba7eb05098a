/*
 * Runs the service and templates commands of the sorvand program against a demo parish, which
 * cDemoParish writes either as SQLite files or into a PostgreSQL database. SetUp writes the parish
 * and records its INI file. runCommand then adds --sql when a server is in use, keeps stderr in
 * error and returns stdout split into lines. The tests parse those lines: item lines of every demo
 * service, page templates and printed-line flags, the edition taken from the INI file, and a line
 * added to a stored order directly in the database.
 */
#include "support/cSorvandProgram.h"
#include "support/cTestEnvironment.h"

#include "cDemoParish.h"
#include "service/cTList.h"

#include <QRegularExpression>

namespace {

using eEngine = cTestDatabase::eEngine;

class ServiceCommandTest : public ::testing::TestWithParam<eEngine> {
protected:
    // The globals are acquired before the parish is written and kept in a field for the fixture's
    // lifetime. For PostgreSQL, a server database is created first and its connection string is
    // handed to the parish options.
    void SetUp() override
    {
        globals = cGlobals::acquire();
        cDemoOptions options;
        options.outDir = dir.path() + "/parish";
        if (GetParam() == eEngine::PostgreSQL) {
            server = cTestDatabase::create(GetParam(), dir.path(), "server");
            if (!server) {
                if (cTestEnvironment::postgresRequired())
                    FAIL() << "SORVAND_TEST_PG is not set";
                GTEST_SKIP() << "no PostgreSQL server for the tests";
            }
            options.serverConnectionString = server->serverConnectionString;
        }
        cDemoParish parish(options);
        QString error;
        ASSERT_TRUE(parish.write(&error)) << qPrintable(error);
        ini = parish.iniFile();
    }

    // Lists the content of one service under edition 47.
    QStringList run(int service, int* exitCode)
    {
        return runCommand({"service", "--ini", ini, "--edition", "47", "--service", QString::number(service), "--content"},
                          exitCode);
    }

    // Appends --sql only when a server exists, so the same arguments serve both engines. stdout
    // ends with a newline, so the returned list has a trailing empty element.
    QStringList runCommand(QStringList args, int* exitCode)
    {
        if (server)
            args << "--sql" << server->serverConnectionString;
        const cRun run = runSorvand(args);
        *exitCode = run.exitCode;
        error = run.err;
        return run.out.split('\n');
    }

    std::shared_ptr<cGlobals> globals;
    QTemporaryDir dir;
    std::unique_ptr<cTestDatabase> server;
    QString ini;
    QString error;
};

} // namespace

TEST_P(ServiceCommandTest, EveryDemoServicePrintsItsItems)
{
    // An item line has seven tab-separated fields: a row index, two numbers (the second may be
    // negative), a GUID of "Brel" plus 1 to 32 hex digits, two free texts, and a digit from 1 to
    // 7.
    static const QRegularExpression itemLine("^(\\d+)\\t(\\d+)\\t(-?\\d+)\\t(Brel[0-9A-F]{1,32})\\t([^\\t]*)\\t([^\\t]*)\\t([1-7])$");
    for (int service = 1; service <= cDemoParish::kServiceCount; ++service) {
        int exitCode = -1;
        const QStringList lines = run(service, &exitCode);
        ASSERT_EQ(exitCode, 0) << qPrintable(error);
        EXPECT_EQ(lines.value(0), "Service: " + QString::number(service));
        EXPECT_EQ(lines.filter(QRegularExpression("^Dato: \\S+")).size(), 1) << "the information pane's date";
        int items = 0;
        bool anyText = false;
        bool anyScore = false;
        for (const QString& line : lines) {
            const auto match = itemLine.match(line);
            if (match.hasMatch()) {
                // The first field must count 0, 1, 2, … across the matched item lines, in output
                // order.
                EXPECT_EQ(match.captured(1).toInt(), items) << qPrintable(line);
                ++items;
            }
            // Content text is indented by four spaces. Score lines share that indent, so they are
            // told apart by their "score: " prefix.
            anyText = anyText || (line.startsWith("    ") && !line.startsWith("    score: "));
            anyScore = anyScore || line.startsWith("    score: ");
        }
        EXPECT_GE(items, 15) << "service " << service;
        EXPECT_TRUE(anyText) << "service " << service;
        EXPECT_TRUE(anyScore) << "service " << service;
        EXPECT_FALSE(error.contains("Error")) << qPrintable(error);
    }

    int exitCode = -1;
    // Service 999 does not exist, so the command must exit with code 1 and name the missing detail
    // plan in its message.
    run(999, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(error.contains("detaljplan")) << qPrintable(error);
}

TEST_P(ServiceCommandTest, EveryDemoServiceListsItsTemplatesAndPrintedLines)
{
    // A page template line is indented and holds an index, a braced GUID, a name, a print format
    // from 0 to 3 and a number.
    static const QRegularExpression pageLine("^    (\\d+)\\t(\\{[0-9A-F-]+\\})\\t([^\\t]+)\\t([0-3])\\t(\\d+)$");
    static const QRegularExpression printedLine("^\\d+\\tBrel[0-9A-F]+\\t\\d+\\ttitle=(yes|no)\\tcontent=(yes|no)\\tscore=(yes|no)\\t");
    for (int service = 1; service <= cDemoParish::kServiceCount; ++service) {
        int exitCode = -1;
        const QString number = QString::number(service);
        const QStringList lines = runCommand({"templates", "--ini", ini, "--edition", "47", "--service", number}, &exitCode);
        ASSERT_EQ(exitCode, 0) << qPrintable(error);
        EXPECT_TRUE(lines.value(1).startsWith("Template group: {")) << qPrintable(lines.join('\n'));
        QString booklet;
        for (const QString& line : lines) {
            const auto match = pageLine.match(line);
            // Format 1 is taken as the booklet. If several lines have it, the last one wins.
            if (match.hasMatch() && match.captured(4) == "1")
                booklet = match.captured(2);
        }
        ASSERT_FALSE(booklet.isEmpty()) << "a booklet template is offered for service " << service;

        // Passing a page template switches the output to printed lines, each with title, content
        // and score flags.
        const QStringList printed = runCommand({"templates", "--ini", ini, "--edition", "47", "--service", number,
                                                "--page-template", booklet},
                                               &exitCode);
        ASSERT_EQ(exitCode, 0) << qPrintable(error);
        EXPECT_GE(printed.filter(printedLine).size(), 15) << "service " << service;
        EXPECT_FALSE(printed.filter(printedLine).filter("\tTeskSongTitle\t").isEmpty());
    }
}

TEST_P(ServiceCommandTest, TheEditionComesFromTheIniFileAndErrorsNameIt)
{
    int exitCode = -1;
    const QStringList doctor = runCommand({"doctor", "--ini", ini}, &exitCode);
    EXPECT_TRUE(doctor.contains("Edition: 47 (from the INI file)")) << qPrintable(doctor.join('\n'));

    // No --edition is given here or in the next run, so edition 47 must come from the INI file for
    // the hymnal tables and the template group to be found.
    const QStringList service = runCommand({"service", "--ini", ini, "--service", "1", "--content"}, &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(error);
    EXPECT_FALSE(error.contains("no such table")) << qPrintable(error);
    EXPECT_FALSE(service.filter(QRegularExpression("^    score: ")).isEmpty()) << "the edition's hymnal and scores";

    const QStringList templates = runCommand({"templates", "--ini", ini, "--service", "1"}, &exitCode);
    EXPECT_EQ(exitCode, 0) << qPrintable(error);
    EXPECT_TRUE(templates.value(1).startsWith("Template group: {")) << qPrintable(templates.join('\n'));

    // Edition 45 has no template group for the liturgy template of service 1, so the command exits
    // with code 1 and the message names both.
    runCommand({"templates", "--ini", ini, "--service", "1", "--edition", "45"}, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(error.contains("No template group of edition 45 fits the liturgy template of service 1"))
        << qPrintable(error);
}

TEST_P(ServiceCommandTest, ALineAddedAfterTheTemplatesSettingsPrintsAsTheTemplateSays)
{
    // An optional hymn added to the stored order of service 1, under a GUID
    // no include setting names.
    const QString serviceFile = ReadIni(ini, "Files", "ServiceFile");
    const QString conninfo = server ? server->serverConnectionString : QString();
    {
        // The service database is opened directly, the way the program opens it, for the engine in
        // use.
        const cConnectionRef services = sorvand::openDatabase(serviceFile, server != nullptr, conninfo);
        ASSERT_TRUE(services);
        const cResData stored = getResData(services, "SELECT TListData FROM tbServices WHERE Event_ID=1", 3);
        ASSERT_FALSE(stored.isEmpty());
        cTList order;
        // LoadAndAdd fills the list from the stored blob. Add returns the new row's index, which
        // the setItemValues calls below then address.
        order.LoadAndAdd(stored.rows[0][0].toByteArray());
        const int hymn = order.Add("[Valgfri] Ekstra salme");
        // Component 200, the hymn component. The content ID is copied from row 1 of the stored
        // order.
        order.setItemValues("ComponentID", hymn, 200);
        order.setItemValues("ContentID", hymn, order.ItemValues("ContentID", 1));
        order.setItemValues("GUID", hymn, "BrelADDED0001");
        // Writes the changed order back, serialised by Save(), into the same row it was read from.
        services->execute({"UPDATE tbServices SET TListData=? WHERE Event_ID=1", {order.Save()}});
    }
    // Drops the connection kept for the file, so the test holds nothing open while the separate
    // program uses the database.
    closeConnection(serviceFile);

    // The single-sheet page template prints the titles of hymns only.
    const QString singleSheet = "{992517F4-7A61-51C1-ACA0-F269D059B474}";
    // The bracketed "[Valgfri]" text makes the hymn optional. Without --remove-optional its title
    // is printed (title=yes); with the option, neither title nor content is printed. In both runs
    // the line is still listed once.
    for (const bool removeOptional : {false, true}) {
        QStringList args{"templates", "--ini", ini, "--service", "1", "--page-template", singleSheet};
        if (removeOptional)
            args << "--remove-optional";
        int exitCode = -1;
        const QStringList lines = runCommand(args, &exitCode);
        ASSERT_EQ(exitCode, 0) << qPrintable(error);
        const QStringList added = lines.filter("\tBrelADDED0001\t");
        ASSERT_EQ(added.size(), 1) << qPrintable(lines.join('\n'));
        EXPECT_TRUE(added[0].contains(removeOptional ? "\t200\ttitle=no\tcontent=no\t" : "\t200\ttitle=yes\tcontent=no\t"))
            << qPrintable(added[0]);
    }
}

// engineName gives each instantiation a readable suffix per engine.
INSTANTIATE_TEST_SUITE_P(Engines, ServiceCommandTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL),
                         engineName);
