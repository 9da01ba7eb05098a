/*
 * Tests for cEngine against sample parish databases, each run once on SQLite and once on
 * PostgreSQL. One fixture adds the sample documents and checks that listing and deleting service
 * 31's documents takes in only booklets. The other writes service 31's plan rows, staff, a feast
 * and template groups, saves a two-item order to a file and fills shared host settings; an engine
 * given those settings takes the order, day, template name, feast and user template from them,
 * while one without them reads only the plan database. Read failures of the order file come back
 * as a reason naming the file.
 */
#include "support/cHostSettings.h"
#include "support/cParish.h"

#include "engine/cEngine.h"
#include "service/cLiturgyItem.h"
#include "service/cTListLiturgy.h"

#include <QFile>

namespace {

// The sample documents: two booklets of this program and the pastor's
// sermon of service 31, one booklet of service 32.
class EngineDocumentsTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        // The base fixture may leave no parish; then there is nothing to add documents to.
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
    // Documents 5 and 7 are listed; document 6, the sermon, is not.
    EXPECT_EQ(listed, (std::vector<std::pair<int, QString>>{{5, "Program høymesse"}, {7, "Program (kopi)"}}));

    ASSERT_TRUE(engine.deleteDocument(5));
    // A document's file is named after its id padded to eight digits: 5 gives 00000005.DOC.
    EXPECT_FALSE(QFile::exists(parish->folder + "/Documents/00000005.DOC"));
    ASSERT_TRUE(engine.documentsOf(31, listed));
    EXPECT_EQ(listed, (std::vector<std::pair<int, QString>>{{7, "Program (kopi)"}}));
    EXPECT_TRUE(QFile::exists(parish->folder + "/Documents/00000006.DOC")) << "the sermon stays";

    // An unknown id fails with a reason that names the id.
    const cOutcome missing = engine.deleteDocument(404);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.reason().contains("404"));
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineDocumentsTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);

namespace {

using eStore = cParish::eStore;

// Service 31 in the plan database (a plain high mass of user template 1005,
// made from standard template 12, with its staff) but no stored order: a
// host in its hosted mode passes the order and the day itself.
class HostedEngineTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        if (!parish)
            return;
        // Template_ID 1 in the plan row leads to group "G-ONE"; date and time are bound values.
        parish->exec(eStore::Plan, {"INSERT INTO tbMainPlan (ID, " + sorvand::sqlName("Date") + ", " + sorvand::sqlName("Time")
                                        + ", ServType, Location, Feast, Feast_ID, Template_ID, Owner_ID)"
                                          " VALUES (31, ?, ?, 'High Mass', 'St. Mary', 'Advent', 1, 1, 4)",
                                    {QDate(2026, 11, 29), QTime(11, 0)}});
        parish->exec(eStore::Plan, {"INSERT INTO tbStaffFunctions (ID, Name) VALUES (1, 'Priest')"});
        // The staff-link table gets a column per staff function, so the link row can name "AB" as
        // Priest.
        parish->exec(eStore::Plan, cHostSchema::addStaffFunctionColumn("Priest", parish->sqlMode));
        parish->exec(eStore::Plan, {"INSERT INTO tbStaffLink (Serv_ID, Priest) VALUES (31, 'AB')"});
        parish->exec(eStore::Plan, {"INSERT INTO tbUserTemplates (ID, Name, TemplateOriginal) VALUES (1005, 'Mine', 12)"});
        // Feast 4 gives the host's feastID a name to resolve to.
        parish->exec(eStore::Liturgy, {"INSERT INTO tbFeasts (ID, FeastName, FeastColor, SymbolRef) VALUES (4, 'Christmas Day', 0, '')"});
        // Templates 1 and 12 get different group GUIDs, so the offered group shows which template
        // was used.
        for (const auto& [liturgyTemplate, group] : {std::pair{1, "G-ONE"}, std::pair{12, "G-TWELVE"}})
            parish->exec(eStore::Setup, {"INSERT INTO tbBrelLiturgyTemplateCategories (LiturgyTemplateID, TemplateGroupID, "
                                         "TemplateGroupGUID, Version) VALUES (" + QString::number(liturgyTemplate)
                                         + ", 1, '" + group + "', 47)"});

        // The host keeps the component in the mark and the content in the long value.
        cTList order;
        const struct {
            const char* text;
            int component;
            int content;
        } items[] = {{"Processional hymn", 200, 5}, {"Christmas gospel", 204, 2}};
        // The mark holds the component and the long value holds the content; the engine reads them
        // back as ComponentID and ContentID.
        for (const auto& item : items) {
            const int row = order.Add(item.text);
            order.setItemMark(row, item.component);
            order.setItemLngValue(row, item.content);
        }
        QFile file(parish->folder + "/ServiceData.dat");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        order.Save(file);

        // These settings put the engine in its hosted mode.
        settings->file = file.fileName();
        settings->templateName = "Christmas Mass";
        settings->date = QDate(2026, 12, 25);
        settings->feastID = 4;
        settings->templateID = 1005;
    }

    std::shared_ptr<cHostSettings> settings = std::make_shared<cHostSettings>();
};

} // namespace

TEST_P(HostedEngineTest, TheOrderDayAndTemplateGroupComeFromTheHost)
{
    const cEngine engine(parish->host(), settings);
    cOpenService open;
    ASSERT_TRUE(engine.openService(31, cService::kReadMainPlan | cService::kReadStaff | cService::kReadItems, nullptr,
                                   open));
    ASSERT_EQ(open.pTList.ListCount(), 2);
    // Row 1 is the second item, the gospel with component 204 and content 2.
    EXPECT_EQ(open.pTList.ItemValues("ComponentID", 1).toInt(), 204);
    EXPECT_EQ(open.pTList.ItemValues("ContentID", 1).toInt(), 2);
    ASSERT_EQ(open.pService.pcolLiturgyItems.size(), 2u);
    EXPECT_EQ(open.pService.pcolLiturgyItems[1]->pComponentID, 204);
    EXPECT_EQ(open.pService.pcolLiturgyItems[1]->pTitle, "Christmas gospel");

    const cService& record = open.pService;
    EXPECT_EQ(record.pDate, QDate(2026, 12, 25));
    EXPECT_EQ(record.pServiceType, "Christmas Mass");
    EXPECT_EQ(record.pFeastID, 4);
    EXPECT_EQ(record.pFeast, "Christmas Day");
    EXPECT_EQ(record.pTime, QTime(11, 0)) << "the rest of the plan row is read as usual";
    EXPECT_EQ(record.pLocation, "St. Mary");
    ASSERT_EQ(record.pcolMinisters.size(), 1u);
    EXPECT_EQ(record.pcolMinisters[0].pName, "AB");

    cTemplateOffer offer;
    ASSERT_TRUE(engine.offerTemplates(31, offer));
    // User template 1005 was made from template 12, whose group is "G-TWELVE".
    EXPECT_EQ(offer.pTemplateGroupGUID, "G-TWELVE") << "the settings' user template, made from template 12";
    EXPECT_EQ(offer.pLiturgyTemplateID, 12) << "include settings are kept per system template";

    // The plan database alone has no order for the service.
    const cEngine database(parish->host());
    cOpenService stored;
    EXPECT_FALSE(database.openService(31, cService::kReadMainPlan, nullptr, stored));
    ASSERT_TRUE(database.offerTemplates(31, offer));
    EXPECT_EQ(offer.pTemplateGroupGUID, "G-ONE");
}

TEST_P(HostedEngineTest, AServiceDataFileThatCannotBeReadSaysWhy)
{
    const struct {
        const char* what;
        QByteArray data; // empty: no file
        const char* reason;
    } cases[] = {{"missing", {}, "does not exist"}, {"damaged", "{\"format\":", "cannot be read"}};
    for (const auto& c : cases) {
        QFile::remove(settings->file);
        if (!c.data.isEmpty()) {
            QFile file(settings->file);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.data);
        }
        const cEngine engine(parish->host(), settings);
        cOpenService open;
        const cOutcome read = engine.openService(31, cService::kReadItems, nullptr, open);
        EXPECT_FALSE(read) << c.what;
        EXPECT_TRUE(read.reason().contains(c.reason)) << qPrintable(read.reason());
        EXPECT_TRUE(read.reason().contains(settings->file)) << qPrintable(read.reason());
        // The engine shows no prompt of its own; the reason goes back to the caller.
        EXPECT_TRUE(prompt->shown.empty()) << "the reason is the caller's to show";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, HostedEngineTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);
