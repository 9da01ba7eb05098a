#include "support/cParish.h"

#include "engine/cEngine.h"

#include <QFile>

namespace {

// The sample documents: two booklets of this program and the pastor's
// sermon of service 31, one booklet of service 32.
class EngineDocumentsTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        if (!parish)
            return;
        parish->addSampleDocuments();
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
