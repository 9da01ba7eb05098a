#include "support/cTestEnvironment.h"

#include "cDemoParish.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

using eEngine = cTestDatabase::eEngine;

class ServiceCommandTest : public ::testing::TestWithParam<eEngine> {
protected:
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

    QStringList run(int service, int* exitCode)
    {
        QStringList args{"service", "--ini", ini, "--edition", "47", "--service", QString::number(service), "--content"};
        if (server)
            args << "--sql" << server->serverConnectionString;
        QProcess process;
        process.start(SORVAND_BINARY, args);
        process.waitForFinished(120000);
        *exitCode = process.exitCode();
        error = QString::fromUtf8(process.readAllStandardError());
        return QString::fromUtf8(process.readAllStandardOutput()).split('\n');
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
                EXPECT_EQ(match.captured(1).toInt(), items) << qPrintable(line);
                ++items;
            }
            anyText = anyText || (line.startsWith("    ") && !line.startsWith("    score: "));
            anyScore = anyScore || line.startsWith("    score: ");
        }
        EXPECT_GE(items, 15) << "service " << service;
        EXPECT_TRUE(anyText) << "service " << service;
        EXPECT_TRUE(anyScore) << "service " << service;
        EXPECT_FALSE(error.contains("Error")) << qPrintable(error);
    }

    int exitCode = -1;
    run(999, &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(error.contains("detaljplan")) << qPrintable(error);
}

INSTANTIATE_TEST_SUITE_P(Engines, ServiceCommandTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL),
                         engineName);
