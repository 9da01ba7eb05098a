/*
 * Tests cDocument's read, write and delete of one document across the documents store, its sermon
 * row and its row in the publisher store, on SQLite and PostgreSQL. The fixture seeds document 8
 * and creates its empty file in the Documents folder. document() builds a record carrying only an
 * ID and the connection settings, and count() runs one statement on a store and returns its result
 * as text. Tests check the rows and files each call leaves and whether any error raised a prompt.
 */
#include "support/cParish.h"

#include "templates/cDocument.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using eStore = cHostSchema::eStore;

class DocumentTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        if (!parish)
            return;
        // DateModified is null so the read can be shown to keep the record's prior value; the name
        // holds an apostrophe and is bound, not spliced.
        parish->exec(eStore::Documents,
                     {"INSERT INTO tbDocuments (ID, DocName, FileName, DocClass, DocType, Branche, Owner, DateCreated, DateModified, LastPrinted, Event_ID) "
                      "VALUES (8, ?, '00000008', 'DOC', 40, 0, 3, ?, NULL, ?, 31)",
                      {"St. Mary's booklet", QDateTime(QDate(2026, 12, 1), QTime(9, 0)), QDateTime(QDate(2026, 12, 2), QTime(8, 0))}});
        // The full path the read must report: the Documents folder, FileName, and DocClass as
        // extension.
        file = parish->folder + "/Documents/00000008.DOC";
        // Opening for writing creates the empty file that the delete tests look for.
        QFile(file).open(QIODevice::WriteOnly);
    }

    // The default ID 8 is the seeded row.
    cDocument document(int id = 8)
    {
        cDocument made;
        made.pID = id;
        made.pTeskIniFile = parish->ini;
        made.pSQLMode = parish->sqlMode;
        made.pConnectionString = parish->server;
        return made;
    }

    QString count(eStore store, const QString& sql)
    {
        // Opens the store with the parish's mode and server and returns the result as text, so
        // counts compare as strings such as "1".
        return getResData(sorvand::openDatabase(parish->file(store), parish->sqlMode, parish->server), sql, kResText).text;
    }

    QString file;
};

} // namespace

TEST_P(DocumentTest, ReadWriteRoundTrip)
{
    cDocument doc = document();
    // Set before the read so the null DateModified column can be seen to leave it untouched.
    doc.pDateModified = QDateTime(QDate(2020, 1, 1), QTime(1, 1));
    ASSERT_TRUE(doc.mRead());
    EXPECT_EQ(doc.pDocName, "St. Mary's booklet");
    EXPECT_EQ(doc.pFileFullPath, file);
    EXPECT_EQ(doc.pDocType, 40);
    EXPECT_EQ(doc.pEventID, 31);
    EXPECT_EQ(doc.pDateCreated, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    EXPECT_EQ(doc.pDateModified, QDateTime(QDate(2020, 1, 1), QTime(1, 1))) << "a null column keeps the value";

    doc.pDocName = "O'Brien's \"Advent\"";
    doc.pLocation = "Sankt Ols kyrka";
    doc.pTheme = "Rejoice";
    doc.pFeastID = 4;
    doc.pDate = QDateTime(QDate(2026, 12, 20), QTime(11, 0));
    doc.pPageTemplateGUID = "P-BOOK";
    // A null LastPrinted; the read after the write still finds the stored value.
    doc.pLastPrinted = QDateTime();
    ASSERT_TRUE(doc.mWrite());

    cDocument again = document();
    ASSERT_TRUE(again.mRead());
    EXPECT_EQ(again.pDocName, "O'Brien's \"Advent\"");
    EXPECT_EQ(again.pLocation, "Sankt Ols kyrka");
    EXPECT_EQ(again.pFeastID, 4);
    EXPECT_EQ(again.pDate, QDateTime(QDate(2026, 12, 20), QTime(11, 0)));
    EXPECT_EQ(again.pLastPrinted, QDateTime(QDate(2026, 12, 2), QTime(8, 0))) << "a zero LastPrinted clears nothing";

    // A second write keeps the first publisher row's date; only the template changes.
    const QString firstDate = count(eStore::PublisherDocs, "SELECT " + sorvand::sqlName("Date") + " FROM tbTeskPublisherDocuments WHERE DocumentID=8");
    again.pPageTemplateGUID = "P-TRI";
    again.pEventID = 99;
    ASSERT_TRUE(again.mWrite());
    // Still one publisher row: the second write updated it instead of adding one.
    EXPECT_EQ(count(eStore::PublisherDocs, "SELECT COUNT(*) FROM tbTeskPublisherDocuments"), "1");
    EXPECT_EQ(count(eStore::PublisherDocs, "SELECT PageTemplateGUID FROM tbTeskPublisherDocuments WHERE DocumentID=8"), "P-TRI");
    // ServiceID stays 31 although pEventID is now 99.
    EXPECT_EQ(count(eStore::PublisherDocs, "SELECT ServiceID FROM tbTeskPublisherDocuments WHERE DocumentID=8"), "31");
    EXPECT_EQ(count(eStore::PublisherDocs, "SELECT " + sorvand::sqlName("Date") + " FROM tbTeskPublisherDocuments WHERE DocumentID=8"), firstDate);
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_P(DocumentTest, WriteWithoutADocumentRowStillWritesSermonAndPublisherRows)
{
    cDocument doc = document(77);
    doc.pPageTemplateGUID = "P-BOOK";
    doc.pEventID = 31;
    // ID 77 has no tbDocuments row; the write still succeeds and adds a sermon row and a publisher
    // row but no document row.
    ASSERT_TRUE(doc.mWrite());
    EXPECT_EQ(count(eStore::Documents, "SELECT COUNT(*) FROM tbDocuments WHERE ID=77"), "0");
    EXPECT_EQ(count(eStore::Documents, "SELECT COUNT(*) FROM tbSermons WHERE Doc_ID=77"), "1");
    EXPECT_EQ(count(eStore::PublisherDocs, "SELECT COUNT(*) FROM tbTeskPublisherDocuments WHERE DocumentID=77"), "1");
}

TEST_P(DocumentTest, ReadOfMissingOrIncompleteRows)
{
    cDocument missing = document(404);
    // A missing row returns false without a prompt.
    EXPECT_FALSE(missing.mRead());
    EXPECT_TRUE(prompt->shown.empty());

    // Branche is left out, so it is null.
    parish->exec(eStore::Documents, {"INSERT INTO tbDocuments (ID, DocName, FileName, DocClass, DocType, Owner, DateCreated, Event_ID) VALUES (9, 'x', 'x', 'DOC', 40, 3, '2026-01-01', 1)"});
    cDocument broken = document(9);
    broken.pDocName = "before";
    EXPECT_FALSE(broken.mRead()) << "Branche must not be null";
    // The failed read leaves the record as it was and raises one prompt.
    EXPECT_EQ(broken.pDocName, "before");
    EXPECT_EQ(prompt->shown.size(), 1u);
}

TEST_P(DocumentTest, DeleteRemovesRowsAndOnlyFilesInsideTheDocumentFolder)
{
    cDocument doc = document();
    ASSERT_TRUE(doc.mRead());
    ASSERT_TRUE(doc.mWrite());
    // Without an argument mDelete removes the three rows but not the file.
    ASSERT_TRUE(doc.mDelete());
    EXPECT_TRUE(QFile::exists(file)) << "without the argument the file stays";
    EXPECT_EQ(count(eStore::Documents, "SELECT COUNT(*) FROM tbDocuments WHERE ID=8"), "0");
    EXPECT_EQ(count(eStore::Documents, "SELECT COUNT(*) FROM tbSermons WHERE Doc_ID=8"), "0");
    EXPECT_EQ(count(eStore::PublisherDocs, "SELECT COUNT(*) FROM tbTeskPublisherDocuments"), "0");
    // With true the file goes too.
    ASSERT_TRUE(doc.mDelete(true));
    EXPECT_FALSE(QFile::exists(file));

    // A stored file name that climbs out of the document folder: the rows go, the file stays.
    const QString outside = parish->folder + "/precious.txt";
    QFile(outside).open(QIODevice::WriteOnly);
    // FileName '../precious' with DocClass 'txt' resolves to precious.txt in the parish folder,
    // outside the Documents folder.
    parish->exec(eStore::Documents, {"INSERT INTO tbDocuments (ID, DocName, FileName, DocClass, DocType, Branche, Owner, DateCreated, Event_ID) VALUES (10, 'x', '../precious', 'txt', 40, 0, 3, '2026-01-01', 1)"});
    cDocument hostile = document(10);
    ASSERT_TRUE(hostile.mRead());
    // The delete still succeeds and removes the row while the file is kept.
    EXPECT_TRUE(hostile.mDelete(true));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(count(eStore::Documents, "SELECT COUNT(*) FROM tbDocuments WHERE ID=10"), "0");
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_P(DocumentTest, DeleteWithoutAReadDeletesTheRowsAndNoFile)
{
    cDocument written = document();
    ASSERT_TRUE(written.mRead());
    ASSERT_TRUE(written.mWrite());

    // The window's delete command knows only the document's ID.
    cDocument doc = document();
    // A record never read has no file path, so only the rows are deleted.
    ASSERT_TRUE(doc.mDelete(true));
    EXPECT_EQ(count(eStore::Documents, "SELECT COUNT(*) FROM tbDocuments WHERE ID=8"), "0");
    EXPECT_EQ(count(eStore::Documents, "SELECT COUNT(*) FROM tbSermons WHERE Doc_ID=8"), "0");
    EXPECT_EQ(count(eStore::PublisherDocs, "SELECT COUNT(*) FROM tbTeskPublisherDocuments WHERE DocumentID=8"), "0");
    EXPECT_TRUE(QFile::exists(file)) << "a path the record never named is not guessed";
    EXPECT_TRUE(prompt->shown.empty());
}

// A publisher database another program holds locked: the write fails
// instead of leaving a document that no longer counts as this system's.
TEST_P(DocumentTest, AWriteWithoutItsPublisherRowFails)
{
    // The lock below is a SQLite file lock, so the test applies only outside SQL mode.
    if (parish->sqlMode)
        GTEST_SKIP() << "a file lock is the file mode's case";
    QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
    holder.setDatabaseName(parish->file(eStore::PublisherDocs));
    ASSERT_TRUE(holder.open());
    // An exclusive transaction on a second connection locks the publisher file against the
    // document's write.
    QSqlQuery(QStringLiteral("BEGIN EXCLUSIVE"), holder);
    cDocument doc = document();
    ASSERT_TRUE(doc.mRead());
    doc.pPageTemplateGUID = "P-BOOK";
    EXPECT_FALSE(doc.mWrite());
    QSqlQuery(QStringLiteral("ROLLBACK"), holder);
    holder.close();
    // The handle is dropped before removeDatabase, as Qt's removeDatabase expects no open handle
    // to the connection.
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase("holder");
    // Once the lock is released, the same write succeeds.
    EXPECT_TRUE(doc.mWrite());
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);

// Runs outside the fixture, on SQLite only, building its own parish in a temporary folder.
TEST(DocumentWithoutPublisherDatabase, DocumentAndSermonRowsAreStillWritten)
{
    auto globals = cGlobals::acquire();
    QTemporaryDir dir;
    auto parish = cParish::create(cTestDatabase::eEngine::SQLite, dir.path());
    // Removing the publisher file leaves the write nothing to open there; it still succeeds and
    // writes the sermon row.
    QFile::remove(parish->file(cHostSchema::eStore::PublisherDocs));
    cDocument doc;
    doc.pID = 5;
    doc.pTeskIniFile = parish->ini;
    ASSERT_TRUE(doc.mWrite());
    EXPECT_EQ(getResData(sorvand::openDatabase(parish->file(cHostSchema::eStore::Documents), false, QString()),
                         "SELECT COUNT(*) FROM tbSermons WHERE Doc_ID=5", kResText).text, "1");
}
