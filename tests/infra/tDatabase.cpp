#include "support/cTestEnvironment.h"

#include "infra/CErrHandler.h"
#include "infra/modLog.h"

#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

using eEngine = cTestDatabase::eEngine;

class DatabaseTest : public cGlobalsFixture, public ::testing::WithParamInterface<eEngine> {
protected:
    void SetUp() override
    {
        cGlobalsFixture::SetUp();
        db = cTestDatabase::create(GetParam(), temp.path(), "Service.mdb");
        if (!db) {
            if (cTestEnvironment::postgresRequired())
                FAIL() << "SORVAND_TEST_PG is not set";
            GTEST_SKIP() << "no PostgreSQL server for the tests";
        }
        db->exec({"CREATE TABLE tbServices (ID INTEGER PRIMARY KEY, Event_ID INTEGER, Name VARCHAR(100))",
                  "INSERT INTO tbServices (ID, Event_ID, Name) VALUES (1, 10, 'Morning')",
                  "INSERT INTO tbServices (ID, Event_ID, Name) VALUES (2, 10, NULL)",
                  "INSERT INTO tbServices (ID, Event_ID, Name) VALUES (3, 11, 'Evening')"});
        QFile::remove(modLog::logFilePath());
    }

    cConnectionRef connect(const QString& file)
    {
        return getConnection(file, mGetConString(file, db->sqlMode(), db->serverConnectionString, ""));
    }

    std::unique_ptr<cTestDatabase> db;
};

} // namespace

TEST(ConnectionString, FileAndServerForms)
{
    EXPECT_EQ(mGetConString("/srv/Plan.mdb", false, "", ""),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/srv/Plan.mdb;");
    EXPECT_EQ(mGetConString("/srv/Plan.mdb", false, "", "Shape;"),
              "Shape;Data Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/srv/Plan.mdb;");
    EXPECT_EQ(mGetConString("/srv/Plan.mdb", true, "host=db dbname=parish", ""), "host=db dbname=parish");
    EXPECT_EQ(mGetConString("x", true, "Provider=A;provider=B", "Shape;"), "Data Provider=A;provider=BShape;");
}

TEST(ConnectionString, PasswordsAreMasked)
{
    EXPECT_EQ(sorvand::maskConnectionString("host=db password=s3cret user=u"), "host=db password=***** user=u");
    EXPECT_EQ(sorvand::maskConnectionString("host=db password = 'a b\\'c' user=u"), "host=db password = ***** user=u");
    EXPECT_EQ(sorvand::maskConnectionString("Provider=X;Pwd=abc;User ID=u"), "Provider=X;Pwd=*****;User ID=u");
    // No part of a password in any form: after a ";", under a misspelled
    // key, split by a space, or in a connection URI.
    const struct {
        QString in, out;
    } cases[] = {
        {"host=db password=AB;CD user=u", "host=db password=***** user=u"},
        {"host=db passwrd=Typo-1 port=5", "host=db passwrd=***** port=5"},
        {"host=db password=Sec ret99 user=u", "host=db password=***** ***** user=u"},
        {"postgresql://sexton:S3cret@db.local:5432/veldra", "postgresql://sexton:*****@db.local:5432/veldra"},
        {"postgres://db.local/veldra?password=S3cret&sslmode=require",
         "postgres://db.local/veldra?password=*****&sslmode=require"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorvand::maskConnectionString(c.in), c.out) << qPrintable(c.in);
}

TEST(LanguageTables, ServerModeSuffixes)
{
    auto globals = cGlobals::acquire();
    struct cCase {
        int subLanguage;
        bool sqlMode;
        QString in, out;
    };
    const cCase cases[] = {
        {2, true, "SELECT * FROM tbLyrics WHERE ID=1", "SELECT * FROM tbLyrics2068 WHERE ID=1"},
        {0, true, "SELECT a FROM tbContent INNER JOIN tbLitMusic ON tbContent.ID=tbLitMusic.ID",
         "SELECT a FROM tbContent1044 INNER JOIN tbLitMusic1044 ON tbContent1044.ID=tbLitMusic1044.ID"},
        {1, true, "SELECT * FROM tbBibleText, tbBibleBooks, tbCalenderData, tbFeasts",
         "SELECT * FROM tbBibleText1044, tbBibleBooks1044, tbCalenderData1044, tbFeasts1044"},
        {3, true, "SELECT * FROM tbLyrics", "SELECT * FROM tbLyrics"},
        {2, false, "SELECT * FROM tbLyrics", "SELECT * FROM tbLyrics"},
        {2, true, "SELECT * FROM tblyrics", "SELECT * FROM tblyrics"},
    };
    for (const cCase& c : cases) {
        gSubLanguage() = c.subLanguage;
        EXPECT_EQ(resolveLanguageTables(c.in, c.sqlMode), c.out);
    }
}

TEST(SqlNames, KeywordColumnsAreQuoted)
{
    EXPECT_EQ(sorvand::sqlName("Group"), "\"Group\"");
    EXPECT_EQ(sorvand::sqlName("GroupID"), "GroupID");
}

TEST_P(DatabaseTest, ReturnTypes)
{
    cConnectionRef con = connect(db->file);
    ASSERT_TRUE(con);
    EXPECT_EQ(getResData(con, "SELECT COUNT(ID) FROM tbServices WHERE Event_ID=10", kResText).text, "2");
    const cResData none = getResData(con, "SELECT Name FROM tbServices WHERE ID=99", kResText);
    EXPECT_EQ(none.kind, cResData::eKind::Text);
    EXPECT_EQ(none.text, "");
    EXPECT_EQ(getResData(con, "SELECT Name FROM tbServices WHERE ID=2", kResText).text, "");

    const cResData rows = getResData(con, "SELECT ID, Name FROM tbServices ORDER BY ID", kResRows);
    ASSERT_EQ(rows.kind, cResData::eKind::Rows);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0], (QVariantList{1, 2, 3}));
    EXPECT_EQ(rows.rows[1][2].toString(), "Evening");
    EXPECT_TRUE(getResData(con, "SELECT ID FROM tbServices WHERE ID=99", kResRows).isEmpty());

    const cResData set = getResData(con, "SELECT ID, Name FROM tbServices WHERE Event_ID=10 ORDER BY ID", kResRecordset);
    ASSERT_TRUE(set.recordset);
    EXPECT_EQ(set.recordset->recordCount(), 2);
    EXPECT_EQ(set.recordset->value("id").toInt(), 1);
    EXPECT_EQ(set.recordset->text("NAME"), "Morning");
    set.recordset->moveNext();
    EXPECT_EQ(set.recordset->text("Name"), "");
    set.recordset->moveNext();
    EXPECT_TRUE(set.recordset->eof());

    const cResData done = getResData(con, {"INSERT INTO tbServices (ID, Event_ID, Name) VALUES (4, 12, ?)",
                                           {"O'Brien's \"Day\"; DROP TABLE tbServices"}}, kResExecute);
    EXPECT_EQ(done.kind, cResData::eKind::Done);
    EXPECT_EQ(getResData(con, {"SELECT Name FROM tbServices WHERE Name=?", {"O'Brien's \"Day\"; DROP TABLE tbServices"}}, kResText).text,
              "O'Brien's \"Day\"; DROP TABLE tbServices");
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_P(DatabaseTest, NewIdsComeFromTheEngine)
{
    db->exec({db->sqlMode() ? "CREATE TABLE tbNumbered (ID SERIAL PRIMARY KEY, Title VARCHAR(50))"
                            : "CREATE TABLE tbNumbered (ID INTEGER PRIMARY KEY AUTOINCREMENT, Title VARCHAR(50))"});
    cConnectionRef con = connect(db->file);
    const qlonglong first = con->insertReturningId({"INSERT INTO tbNumbered (Title) VALUES (?)", {"a"}});
    const qlonglong second = con->insertReturningId({"INSERT INTO tbNumbered (Title) VALUES (?)", {"b"}});
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
}

TEST_P(DatabaseTest, CacheReturnsTheSameConnectionPerFileIgnoringCase)
{
    cConnectionRef a = connect(db->file);
    cConnectionRef b = connect(db->file.toUpper());
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(gConnections().list.size(), 1u);
}

TEST_P(DatabaseTest, CloseConnectionClosesEveryMatchingConnection)
{
    EXPECT_FALSE(closeConnection(db->file)) << "nothing open yet";
    EXPECT_FALSE(closeConnection(""));

    auto other = cTestDatabase::create(GetParam(), temp.path(), "OtherService.mdb");
    ASSERT_TRUE(other);
    cConnectionRef a = connect(db->file);
    cConnectionRef b = getConnection(other->file, mGetConString(other->file, other->sqlMode(),
                                                                  other->serverConnectionString, ""));
    ASSERT_TRUE(a && b);
    ASSERT_NE(a, b);
    EXPECT_TRUE(closeConnection("Service.mdb"));
    EXPECT_TRUE(gConnections().list.empty());
    EXPECT_FALSE(a->isOpen());
    EXPECT_FALSE(b->isOpen());
    EXPECT_TRUE(prompt->shown.empty());

    // A reader still holding the closed connection fails like any other read.
    EXPECT_TRUE(getResData(a, "SELECT COUNT(ID) FROM tbServices", kResRows).isEmpty());
    EXPECT_EQ(prompt->shown.size(), 1u);
}

TEST_P(DatabaseTest, FailedReadsShowTheErrorAndLogUnlessSilent)
{
    cConnectionRef con = connect(db->file);
    const cResData silent = getResData(con, "SELECT Caption FROM tbPrintCaptions", kResText, true);
    EXPECT_TRUE(silent.isEmpty());
    EXPECT_TRUE(prompt->shown.empty());
    EXPECT_FALSE(QFile::exists(modLog::logFilePath()));

    const cResData loud = getResData(con, "SELECT Caption FROM tbPrintCaptions", kResText);
    EXPECT_TRUE(loud.isEmpty());
    ASSERT_EQ(prompt->shown.size(), 1u);
    EXPECT_TRUE(prompt->shown[0].text.contains("tbprintcaptions", Qt::CaseInsensitive));
    EXPECT_EQ(prompt->shown[0].buttons, ePromptButtons::Ok);
    EXPECT_TRUE(readText(modLog::logFilePath()).contains("\tmADO\tgetResData\r\n"));
    EXPECT_TRUE(getResData(nullptr, "SELECT 1", kResText).isEmpty());
}

// A statement on the server is bounded by the server itself; a bound the
// connection string gives stands.
TEST_P(DatabaseTest, ServerStatementsAreBounded)
{
    if (!db->sqlMode())
        GTEST_SKIP() << "the server's case";
    EXPECT_EQ(getResData(connect(db->file), "SHOW statement_timeout", kResText).text, "2min");
    const QString file = temp.filePath("Other.mdb");
    const cConnectionRef own = getConnection(
        file, mGetConString(file, true, db->serverConnectionString + " options='-c statement_timeout=1500'", ""));
    EXPECT_EQ(getResData(own, "SHOW statement_timeout", kResText).text, "1500ms");
    EXPECT_EQ(getResData(own, "SELECT 1 FROM pg_sleep(3)", kResText, true).text, "");
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL), engineName);

class ConnectionFailureTest : public cGlobalsFixture {
protected:
    void expectReportedWithoutSecret(const QString& file, const QString& connectionString, const QString& secret)
    {
        QFile::remove(modLog::logFilePath());
        EXPECT_FALSE(getConnection(file, connectionString));
        ASSERT_EQ(prompt->shown.size(), 1u);
        EXPECT_EQ(prompt->shown[0].icon, ePromptIcon::Critical);
        const QString log = readText(modLog::logFilePath());
        EXPECT_TRUE(log.contains("\tFile: " + file + "\tConnection String: ")) << qPrintable(log);
        EXPECT_TRUE(log.contains("\tmAdo\tgetConnection\r\n"));
        EXPECT_EQ(gErrHandler().ErrProcedure(), "mADO.getConnection");
        if (!secret.isEmpty()) {
            EXPECT_FALSE(log.contains(secret));
            EXPECT_FALSE(prompt->shown[0].text.contains(secret));
            EXPECT_FALSE(readText(gErrHandler().Destination()).contains(secret));
        }
        EXPECT_TRUE(gConnections().list.empty());
    }
};

TEST_F(ConnectionFailureTest, MissingFileAndFileThatIsNotADatabase)
{
    const QString missing = temp.path() + "/Missing.mdb";
    expectReportedWithoutSecret(missing, mGetConString(missing, false, "", ""), "");
    EXPECT_FALSE(QFile::exists(missing)) << "a failed open must not create the file";

    prompt->shown.clear();
    const QString text = temp.path() + "/Plan.mdb";
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    expectReportedWithoutSecret(text, mGetConString(text, false, "", ""), "");
    EXPECT_TRUE(prompt->shown[0].text.contains("Unrecognized database format"));
}

// A database file another program holds locked is said to be locked, not
// to be of an unknown format.
TEST_F(ConnectionFailureTest, ALockedDatabaseFileIsSaidToBeLocked)
{
    const QString file = temp.filePath("Locked.mdb");
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
        holder.setDatabaseName(file);
        ASSERT_TRUE(holder.open());
        QSqlQuery(QStringLiteral("CREATE TABLE tbKept (ID INTEGER)"), holder);
        QSqlQuery(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), holder);
        QSqlQuery(QStringLiteral("BEGIN EXCLUSIVE"), holder);
        QSqlQuery(QStringLiteral("INSERT INTO tbKept VALUES (1)"), holder);
        const cConnectionRef refused = getConnection(file, mGetConString(file, false, "", ""));
        EXPECT_FALSE(refused && refused->isOpen());
        EXPECT_TRUE(gErrHandler().ErrDescription().contains("locked by another program"))
            << qPrintable(gErrHandler().ErrDescription());
        QSqlQuery(QStringLiteral("ROLLBACK"), holder);
        holder.close();
    }
    QSqlDatabase::removeDatabase("holder");
}

// A database the INI file does not name (an empty or unreadable INI file)
// is said to be unnamed, not to be a missing file ''.
TEST_F(ConnectionFailureTest, AnUnnamedDatabaseFileIsSaidToBeUnnamed)
{
    EXPECT_FALSE(getConnection("", mGetConString("", false, "", "")));
    EXPECT_TRUE(gErrHandler().ErrDescription().contains("No database file is named"))
        << qPrintable(gErrHandler().ErrDescription());
}

TEST_F(ConnectionFailureTest, ServerThatRefusesAndWrongPassword)
{
    // Nothing listens on port 1 of the loopback: the connection is refused at once.
    const int closedPort = 1;
    expectReportedWithoutSecret("Service.mdb",
                                "host=127.0.0.1 port=" + QString::number(closedPort)
                                    + " dbname=parish user=sexton password=Refused-Secret-1",
                                "Refused-Secret-1");

    // The URI form, a password holding ";", a misspelled key and a value
    // split by a space reach the same report, without the secret.
    const QString closed = "127.0.0.1:" + QString::number(closedPort);
    for (const auto& [connection, secret] : QList<std::pair<QString, QString>>{
             {"postgresql://sexton:Uri-Secret-3@" + closed + "/parish", "Uri-Secret-3"},
             {"host=127.0.0.1 port=1 user=sexton password=AB;Semi-Secret-4", "Semi-Secret-4"},
             {"host=127.0.0.1 port=1 user=sexton passwrd=Typo-Secret-5", "Typo-Secret-5"},
             {"host=127.0.0.1 port=1 user=sexton password=Sec Split-Secret-6", "Split-Secret-6"}}) {
        prompt->shown.clear();
        expectReportedWithoutSecret("Service.mdb", connection, secret);
    }

    const QString server = cTestEnvironment::postgresConninfo();
    if (server.isEmpty()) {
        if (cTestEnvironment::postgresRequired())
            FAIL() << "SORVAND_TEST_PG is not set";
        GTEST_SKIP() << "no PostgreSQL server for the tests";
    }
    QStringList parts;
    for (const QString& part : server.split(' ', Qt::SkipEmptyParts)) {
        if (!part.startsWith("password="))
            parts << part;
    }
    prompt->shown.clear();
    expectReportedWithoutSecret("Service.mdb", parts.join(' ') + " password=Wrong-Secret-2", "Wrong-Secret-2");

    // The same server reached through the URI form of its conninfo.
    QMap<QString, QString> values;
    for (const QString& part : server.split(' ', Qt::SkipEmptyParts))
        values.insert(part.section('=', 0, 0), part.section('=', 1));
    const QString uri = "postgresql://" + values["user"] + ":" + QUrl::toPercentEncoding(values["password"]) + "@"
                        + values["host"] + ":" + values["port"] + "/" + values["dbname"];
    const cConnectionRef connection = getConnection("Plan.mdb", uri);
    ASSERT_TRUE(connection) << qPrintable(gErrHandler().ErrDescription());
    EXPECT_EQ(getResData(connection, "SELECT 1 + 1", kResText).text, "2");
    closeConnection("Plan.mdb");
}
