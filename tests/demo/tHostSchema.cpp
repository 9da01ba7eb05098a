/*
 * Tests of the host schema: its table list, its server-mode names, and one database created from
 * it on each engine. The first two tests check the definitions alone: every table name is unique
 * and leads with an ID column, and server mode holds each language-resolved name but never the
 * bare one. The parameterised test builds a real database on SQLite or PostgreSQL. It inserts and
 * reads rows to show consecutive IDs, flags that default to zero, and text compared without case.
 * It skips when no PostgreSQL server is found, unless one is required.
 */
#include "cHostSchema.h"

#include "infra/cGlobals.h"
#include "infra/mADO.h"
#include "support/cTestEnvironment.h"

#include <QSet>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

using namespace cHostSchema;
using eEngine = cTestDatabase::eEngine;

TEST(HostSchemaTest, tableNamesAreUniqueAndEveryTableHasAnID)
{
    QSet<QString> names;
    // Each name is checked before it is inserted, so a second table with the same name fails the
    // first expectation.
    for (const cTable& table : tables()) {
        EXPECT_FALSE(names.contains(table.name)) << table.name;
        names.insert(table.name);
        // ASSERT ends the test here, because front() on an empty column list would be undefined.
        ASSERT_FALSE(table.columns.empty());
        EXPECT_STREQ(table.columns.front().name, "ID") << table.name;
    }
    for (const char* name : {"tbServices", "tbMainPlan", "tbContent", "tbLyrics", "tbDocuments", "tbPrintMasks",
                             "tbTeskPublisherDocuments", "tbBrelPageTemplates", "tbBarItems", "tbSymbols_Extra"})
        EXPECT_NE(table(name), nullptr) << name;
}

// Every table name the language rule makes in server mode must exist there.
TEST(HostSchemaTest, serverNamesCoverTheLanguageRuleAndTheHymnals)
{
    // The globals are held for the whole test, so the sub-language set below reaches
    // resolveLanguageTables.
    auto globals = cGlobals::acquire();
    QSet<QString> server;
    for (const cTable& each : tables())
        for (const QString& name : serverNames(each))
            server.insert(name);
    // For each sub-language 0, 1 and 2, the resolved variant must exist on the server and the bare
    // name must not.
    for (int subLanguage : {0, 1, 2}) {
        gSubLanguage() = subLanguage;
        for (const char* name : {"tbLitMusic", "tbBibleText", "tbLyrics", "tbContent", "tbBibleBooks",
                                 "tbCalenderData", "tbFeasts"}) {
            const QString resolved = resolveLanguageTables(QString::fromLatin1(name), true);
            EXPECT_TRUE(server.contains(resolved)) << resolved.toStdString();
            EXPECT_FALSE(server.contains(QString::fromLatin1(name))) << name;
        }
    }
    // Sub-language is set back to 0 before the hymnal checks and for anything that runs after this
    // test.
    gSubLanguage() = 0;
    for (const char* hymnal : {"tbLyrics1044", "tbLyrics2068", "tbS97Lyrics", "tbRDULyrics", "tbSHLyrics",
                                  "tbTATLyrics", "tbBSLyrics", "tbUserHymnalLyrics"})
        EXPECT_TRUE(server.contains(QString::fromLatin1(hymnal))) << hymnal;
}

class HostSchemaEngineTest : public cGlobalsFixture, public ::testing::WithParamInterface<eEngine> {};

// One definition creates a working database; keyword columns are reachable
// through sqlName; short text compares without regard to case, in both engines.
TEST_P(HostSchemaEngineTest, createdTablesTakeRowsAndCompareTextWithoutCase)
{
    // create returns null when no PostgreSQL server is configured; SQLite needs only the temporary
    // folder.
    auto database = cTestDatabase::create(GetParam(), temp.path(), "Plan.mdb");
    if (!database) {
        if (cTestEnvironment::postgresRequired())
            FAIL() << "SORVAND_TEST_PG is not set";
        GTEST_SKIP() << "no PostgreSQL server (SORVAND_TEST_PG)";
    }
    cConnection connection(database->connectionString);
    // Server mode creates the whole server database, while file mode creates only the Plan store,
    // which holds tbMainPlan and tbStaffLink.
    if (database->sqlMode())
        createServerDatabase(connection);
    else
        createFileDatabase(connection, eStore::Plan);

    const qlonglong first = connection.insertReturningId(
        cSql("INSERT INTO tbMainPlan (" + sorvand::sqlName("Date") + ", " + sorvand::sqlName("Time") + ", Location, Baptizm) "
             "VALUES ('2024-12-01', '11:00:00', ?, -1)", {"Veldra kirke"}));
    const qlonglong second = connection.insertReturningId(cSql("INSERT INTO tbMainPlan (Location) VALUES (?)",
                                                               {"Fjellvik kapell"}));
    EXPECT_EQ(second, first + 1);

    // The lower-case location was stored, and the upper-case parameter must still find it;
    // Communion was never given, so it must read 0.
    QSqlQuery q = connection.query(cSql("SELECT ID, Baptizm, Communion FROM tbMainPlan WHERE Location=? AND "
                                        + sorvand::sqlName("Date") + "='2024-12-01'", {"VELDRA KIRKE"}));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), first);
    EXPECT_EQ(q.value(1).toInt(), -1);
    EXPECT_EQ(q.value(2).toInt(), 0) << "flags are never null";

    // The Organist column exists only after this statement; the LIKE with "kn" must match the
    // stored "KN".
    runStatements(connection, {addStaffFunctionColumn("Organist", database->sqlMode())});
    connection.execute(cSql("INSERT INTO tbStaffLink (Serv_ID, Organist) VALUES (1, ?)", {"KN"}));
    q = connection.query(cSql("SELECT * FROM tbStaffLink WHERE Organist LIKE ?", {"kn"}));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(q.record().indexOf("Organist")).toString(), "KN");
}

INSTANTIATE_TEST_SUITE_P(Engines, HostSchemaEngineTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL),
                         engineName);

} // namespace
