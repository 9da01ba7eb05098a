#include "support/cParish.h"

#include "engine/cEngine.h"

#include <QFile>

namespace {

using eStore = cHostSchema::eStore;

// Three documents of service 31: two booklets of this program (with their
// publisher rows) and the pastor's sermon (without one); one of service 32.
class EngineDocumentsTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        if (!parish)
            return;
        const struct {
            int id;
            const char* name;
            int service;
            bool publisher;
        } documents[] = {{5, "Program høymesse", 31, true},
                         {6, "Preken", 31, false},
                         {7, "Program (kopi)", 31, true},
                         {8, "Annen gudstjeneste", 32, true}};
        for (const auto& d : documents) {
            const QString file = QStringLiteral("%1").arg(d.id, 8, 10, QLatin1Char('0'));
            parish->exec(eStore::Documents,
                         {"INSERT INTO tbDocuments (ID, DocName, FileName, DocClass, DocType, Branche, Owner, DateCreated, "
                          "Event_ID) VALUES (" + QString::number(d.id) + ", ?, ?, 'DOC', 40, 0, 1, ?, "
                              + QString::number(d.service) + ")",
                          {QString::fromUtf8(d.name), file, QDateTime(QDate(2026, 12, 1), QTime(9, 0))}});
            if (d.publisher)
                parish->exec(eStore::PublisherDocs,
                             {"INSERT INTO tbTeskPublisherDocuments (DocumentID, ServiceID, PageTemplateGUID) VALUES ("
                                  + QString::number(d.id) + ", " + QString::number(d.service) + ", 'P-BOOK')"});
            QFile(parish->folder + "/Documents/" + file + ".DOC").open(QIODevice::WriteOnly);
        }
    }
};

} // namespace

TEST_P(EngineDocumentsTest, OnlyThisProgramsBookletsAreListedAndDeletedWithTheirFiles)
{
    cEngine engine(parish->host());
    std::vector<std::pair<int, QString>> listed;
    ASSERT_TRUE(engine.documentsOf(31, listed)) << "listing";
    EXPECT_EQ(listed, (std::vector<std::pair<int, QString>>{{5, "Program høymesse"}, {7, "Program (kopi)"}}));

    ASSERT_TRUE(engine.deleteDocument(5));
    EXPECT_FALSE(QFile::exists(parish->folder + "/Documents/00000005.DOC"));
    ASSERT_TRUE(engine.documentsOf(31, listed));
    EXPECT_EQ(listed, (std::vector<std::pair<int, QString>>{{7, "Program (kopi)"}}));
    EXPECT_TRUE(QFile::exists(parish->folder + "/Documents/00000006.DOC")) << "the sermon stays";

    const cOutcome missing = engine.deleteDocument(404);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.reason().contains("404"));
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineDocumentsTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);
