// sorvand print on a demo parish: the print format comes from the page
// template of the document's publisher row, the imposed PDF is written.

#include "outputTestSupport.h"
#include "support/cSorvandProgram.h"
#include "resources/cStringTable.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Runs statements on a SQLite file of the parish.
QString sqlite(const QString& file, const QString& statement)
{
    // The connection gets a fresh UUID as its name, so every call registers its own Qt SQL
    // connection and can remove exactly that one afterwards without touching any other connection
    // still open in the process.
    const QString name = QUuid::createUuid().toString();
    // Stays empty when the statement yields no row, as an INSERT does; the booklet lookup below
    // relies on this by asserting that the GUID is not empty.
    QString value;
    {
        // The database handle and the query live in an inner block so both are destroyed before
        // removeDatabase runs, since Qt warns when a connection is removed while handles to it
        // still exist.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(file);
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions that
        // return void and this helper returns a QString.
        EXPECT_TRUE(db.open()) << qPrintable(file);
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(statement)) << qPrintable(statement);
        // Only the first column of the first row is read; any further rows or columns are ignored.
        if (query.next())
            value = query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

} // namespace

// Adds nothing to cOutputTest, which supplies the temporary folder and the process-wide objects.
class cPrintCommandTest : public cOutputTest {};

TEST_F(cPrintCommandTest, ImposesADocumentInItsPageTemplatesFormat)
{
    const QString root = path("parish");
    // demo-data writes a whole parish under root; the last line it prints is taken as the path of
    // the parish's INI file.
    const cRun made = runSorvand({"demo-data", "--out", root});
    ASSERT_EQ(made.exitCode, 0) << qPrintable(made.err);
    const QString ini = made.out.trimmed().split('\n').last();

    // document 1 becomes a four-column booklet layout
    const QString file = QDir(root).filePath("Documents/00000001.DOC");
    // The old file is removed first because QFile::copy does not overwrite an existing target.
    ASSERT_TRUE(QFile::exists(file));
    QFile::remove(file);
    // Two text columns of four numbered columns make a two-page source, the layout that a
    // four-panel booklet expects.
    ASSERT_TRUE(QFile::copy(writeColumnsDocument("booklet.doc", 2, 4, 4), file));

    // No publisher row links document 1 to a page template yet, so the print command refuses with
    // exit code 1.
    const cRun unknown = runSorvand({"print", "--ini", ini, "--document", "1", "--pdf", path("none.pdf")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("is not in the catalog")) << qPrintable(unknown.err);

    const QString setup = QDir(root).filePath("Templates/Sorvand/TeskPublisherSetup.mdb");
    // The page template row whose PrintFormat is 1 supplies the GUID that the publisher row is
    // given below.
    const QString booklet = sqlite(setup, "SELECT GUID FROM tbBrelPageTemplates WHERE PrintFormat=1");
    ASSERT_FALSE(booklet.isEmpty());
    // Links document 1 to that template; the INSERT returns no row, so the helper's result is
    // ignored.
    sqlite(QDir(root).filePath("Data/TeskPublisherDocs.mdb"),
           "INSERT INTO tbTeskPublisherDocuments (DocumentID, Date, ServiceID, PageTemplateGUID) VALUES (1, '2024-12-01', 1, '"
               + booklet + "')");

    // No --print-format is given here, so the format has to come from the linked page template.
    const cRun printed = runSorvand({"print", "--ini", ini, "--document", "1", "--pdf", path("booklet.pdf")});
    ASSERT_EQ(printed.exitCode, 0) << qPrintable(printed.err);
    // On success the command prints only the path of the PDF it wrote.
    EXPECT_EQ(printed.out.trimmed(), path("booklet.pdf"));
    ASSERT_EQ(pdfPageCount(path("booklet.pdf")), 2);
    // One sheet carries both sides: side 1 shows columns 4|1 and side 2 shows 2|3, each half
    // checked as strip 0 (left) or strip 1 (right).
    EXPECT_EQ(columnsIn(pdfText(path("booklet.pdf"), 1, 0, 2)), QList<int>{4});
    EXPECT_EQ(columnsIn(pdfText(path("booklet.pdf"), 1, 1, 2)), QList<int>{1});
    EXPECT_EQ(columnsIn(pdfText(path("booklet.pdf"), 2, 0, 2)), QList<int>{2});
    EXPECT_EQ(columnsIn(pdfText(path("booklet.pdf"), 2, 1, 2)), QList<int>{3});

    // a given print format wins; the half-sheet's page limit is checked first
    const cRun tooLong = runSorvand({"print", "--ini", ini, "--document", "1", "--print-format", "3", "--pdf", path("half.pdf")});
    // The two-page document is over the half-sheet's page limit, so the run stops before writing
    // any output, as the missing half.pdf shows.
    EXPECT_EQ(tooLong.exitCode, 1);
    // In the demo parish's language: its INI file records edition 47.
    EXPECT_TRUE(tooLong.err.contains(LoadResString(sorvand::languageBaseForVersion(47) + 1155))) << qPrintable(tooLong.err);
    EXPECT_FALSE(QFile::exists(path("half.pdf")));

    // A document number with no entry at all fails with a message of its own, distinct from the
    // catalog refusal above.
    const cRun missing = runSorvand({"print", "--ini", ini, "--document", "99", "--pdf", path("none.pdf")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("There is no document 99")) << qPrintable(missing.err);
}
