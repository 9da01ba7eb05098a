/*
 * Tests cTListLiturgy, which loads a stored liturgy order into a cTList, on both database engines
 * and from the host's service data file. storedOrder builds the blob the way the host saves it:
 * the component goes in a ComponentID cell or, for older orders, in the item mark, along with
 * content, a GUID, and a colour and image that loading resets. The fixture seeds service 31 with
 * template 12 and sermon document 77. loader() points a cTListLiturgy at that service and a
 * caller-owned list; mLoad then fills the list, sets pID and, when ShowCaption is on, the caption.
 */
#include "support/cParish.h"

#include "infra/modLog.h"
#include "service/cTList.h"
#include "service/cTListLiturgy.h"

#include <QFile>

namespace {

using eStore = cHostSchema::eStore;

// One item of a stored order: its text, its component and content numbers, and an optional GUID.
struct cRow {
    QString text;
    int component;
    int content;
    QString guid;
};

// A stored order as the host saves it.
QByteArray storedOrder(const std::vector<cRow>& rows, bool olderColumns = false)
{
    cTList list;
    for (const cRow& row : rows) {
        const int i = list.Add(row.text);
        // Older orders keep the component in the item mark instead of a ComponentID cell, and the
        // loader accepts both forms.
        if (olderColumns) {
            list.setItemMark(i, row.component);
        } else {
            list.setItemValues("ComponentID", i, row.component);
        }
        list.setItemLngValue(i, row.content);
        if (!row.guid.isEmpty())
            list.setItemValues("GUID", i, row.guid);
        // The red back colour and image "2012" are set so the load test can show that loading
        // resets them to white and an empty image.
        list.setItemBackColor(i, 0xFFFF0000);
        list.setImage(i, "2012");
    }
    return list.Save();
}

class LiturgyOrderTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        if (!parish)
            return;
        parish->exec(eStore::Plan, {"INSERT INTO tbMainPlan (ID, ServType, Template_ID) VALUES (31, 'High Mass', 12)"});
        // Document 77 is tied to event 31 with DocType 5, and it is what the sermon item's content
        // becomes on load.
        parish->exec(eStore::Documents, {"INSERT INTO tbDocuments (ID, Event_ID, DocType, DocClass, FileName) VALUES (77, 31, 5, 'DOC', '00000077')"});
    }

    void storeService(const QByteArray& order)
    {
        parish->exec(eStore::Service, {"INSERT INTO tbServices (Event_ID, TListData) VALUES (31, ?)", {order}});
    }

    // The returned loader keeps a pointer to list, so the list must outlive it.
    cTListLiturgy loader(cTList& list)
    {
        cTListLiturgy made;
        made.pTeskIniFile = parish->ini;
        made.pSQLMode = parish->sqlMode;
        made.pConnectionString = parish->server;
        made.pVersion = parish->edition;
        made.pServiceID = 31;
        made.pTList = &list;
        return made;
    }

    std::vector<int> components(const cTList& list)
    {
        std::vector<int> result;
        for (int i = 0; i < list.ListCount(); ++i)
            result.push_back(list.ItemValues("ComponentID", i).toInt());
        return result;
    }
};

} // namespace

// The fourth item's 150-character text makes the blob end in a partial chunk, which is checked
// before storing, so the chunked read must also take the shorter last chunk. The load sets pID to
// template 12, sets the caption to the ServType and gives the sermon content 77. It keeps texts
// and GUIDs, and resets colour and image.
TEST_P(LiturgyOrderTest, ServiceOrderLoadsAndIsNormalised)
{
    const QByteArray order = storedOrder({{"Prelude", 207, 0, "BrelA1"},
                                          {"Hymn 150", 200, 100150, "BrelA2"},
                                          {"Sermon", 205, 0, "BrelA3"},
                                          {std::string(150, 'x').c_str(), 13, 7, "BrelA4"}});
    ASSERT_NE(order.size() % cTListLiturgy::kChunkSize, 0) << "the last chunk is a remainder";
    storeService(order);

    cTList list;
    list.ShowCaption = true;
    cTListLiturgy load = loader(list);
    ASSERT_TRUE(load.mLoad());
    EXPECT_EQ(load.pID, 12) << "the service's template";
    EXPECT_EQ(list.Caption, "High Mass");
    ASSERT_EQ(list.ListCount(), 4);
    EXPECT_EQ(components(list), (std::vector<int>{207, 200, 205, 13}));
    EXPECT_EQ(list.ItemText(3), QString(150, 'x'));
    EXPECT_EQ(list.ItemValues("ContentID", 1).toInt(), 100150);
    EXPECT_EQ(list.ItemValues("ContentID", 2).toInt(), 77) << "the sermon item refers to the sermon document";
    EXPECT_EQ(list.ItemValues("GUID", 3).toString(), "BrelA4");
    EXPECT_EQ(list.ItemBackColor(0), cTList::kWhite);
    EXPECT_EQ(list.Image(0), "");
    EXPECT_TRUE(prompt->shown.empty());
}

// With the older columns, the component is read back from the mark and the sermon still finds
// document 77. Without ShowCaption, the caption stays empty.
TEST_P(LiturgyOrderTest, OlderOrdersKeepTheComponentInTheMark)
{
    storeService(storedOrder({{"Kyrie", 13, 7, ""}, {"Sermon", 205, 0, ""}}, true));
    cTList list;
    cTListLiturgy load = loader(list);
    ASSERT_TRUE(load.mLoad());
    EXPECT_EQ(components(list), (std::vector<int>{13, 205}));
    EXPECT_EQ(list.ItemValues("ContentID", 0).toInt(), 7);
    EXPECT_EQ(list.ItemValues("ContentID", 1).toInt(), 77);
    EXPECT_EQ(list.Caption, "") << "a list without a caption display keeps its caption";
}

// With no row for service 31, the load fails, logs a "Requested record not found" line and keeps
// the list's existing item. An empty blob and a blob that is not an order fail the same way.
TEST_P(LiturgyOrderTest, MissingOrEmptyOrdersLeaveTheListAlone)
{
    QFile::remove(modLog::logFilePath());
    cTList list;
    list.Add("kept");
    cTListLiturgy load = loader(list);
    EXPECT_FALSE(load.mLoad());
    EXPECT_EQ(list.ListCount(), 1);
    QFile log(modLog::logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Requested record not found....\tcTListLiturgy\tgetBinaryToFile"));

    storeService(QByteArray());
    EXPECT_FALSE(load.mLoad());
    EXPECT_EQ(list.ListCount(), 1);

    // The empty row is deleted first so the next insert is the only row for event 31.
    parish->exec(eStore::Service, {"DELETE FROM tbServices"});
    storeService("{\"not\": \"a liturgy list\"}");
    EXPECT_FALSE(load.mLoad()) << "a foreign blob is refused";
    EXPECT_EQ(list.ListCount(), 1);
}

// Template 999 is read from the liturgy store's tbTemplates and 1000 from the plan store's
// tbUserTemplates, each giving its own text and its name as the caption.
// getOriginalLiturgyTemplateID returns 999 for itself, the TemplateOriginal 3 for user template
// 1000, and 1 for the unknown 1001.
TEST_P(LiturgyOrderTest, TemplatesComeFromTheLiturgyOrThePlanDatabase)
{
    parish->exec(eStore::Liturgy, {"INSERT INTO tbTemplates (ID, Name, TListData) VALUES (999, 'Standard', ?)",
                                   {storedOrder({{"From liturgy", 13, 1, "BrelL"}})}});
    parish->exec(eStore::Plan, {"INSERT INTO tbUserTemplates (ID, Name, TemplateOriginal, TListData) VALUES (1000, 'Mine', 3, ?)",
                                {storedOrder({{"From plan", 13, 1, "BrelP"}})}});
    for (const auto& [id, text] : std::vector<std::pair<int, QString>>{{999, "From liturgy"}, {1000, "From plan"}}) {
        cTList list;
        list.ShowCaption = true;
        cTListLiturgy load = loader(list);
        load.pLoadTemplate = true;
        load.pID = id;
        ASSERT_TRUE(load.mLoad()) << id;
        EXPECT_EQ(list.ItemText(0), text);
        EXPECT_EQ(list.Caption, id == 999 ? "Standard" : "Mine");
    }
    cTList list;
    cTListLiturgy load = loader(list);
    EXPECT_EQ(load.getOriginalLiturgyTemplateID(999), 999);
    EXPECT_EQ(load.getOriginalLiturgyTemplateID(1000), 3);
    EXPECT_EQ(load.getOriginalLiturgyTemplateID(1001), 1);
}

// In edition 1011, a template derived from 12 turns {13,14,220,16,15,17,30} into
// {13,14,15,188,16,189,17,30}. Heading 220 is dropped and 15 moves up. Content row 501 (LineID
// 188) is inserted before 16, and row 502 (LineID 189) before 17; both rows have HymnID 70, the
// preface's content. Each inserted item gets a fixed text and GUID, while a template derived from
// 30 keeps the stored order.
TEST_P(LiturgyOrderTest, EucharisticPrayerOfEdition1011)
{
    parish->exec(eStore::Liturgy, {"INSERT INTO tbContent (ID, LineID, HymnID, Text) VALUES (501, 188, 70, 'first')"});
    parish->exec(eStore::Liturgy, {"INSERT INTO tbContent (ID, LineID, HymnID, Text) VALUES (502, 189, 70, 'second')"});
    const std::vector<cRow> rows = {{"Preface", 13, 70, "Brel13"},   {"Sanctus", 14, 0, "Brel14"},
                                    {"Heading", 220, 0, "Brel220"},  {"Words", 16, 0, "Brel16"},
                                    {"Memorial", 15, 0, "Brel15"},   {"Amen", 17, 0, "Brel17"},
                                    {"Lord's prayer", 30, 0, "Brel30"}};
    parish->exec(eStore::Plan, {"INSERT INTO tbUserTemplates (ID, Name, TemplateOriginal, TListData) VALUES (1012, 'From 12', 12, ?)",
                                {storedOrder(rows)}});
    parish->exec(eStore::Plan, {"INSERT INTO tbUserTemplates (ID, Name, TemplateOriginal, TListData) VALUES (1030, 'From 30', 30, ?)",
                                {storedOrder(rows)}});

    cTList list;
    cTListLiturgy load = loader(list);
    load.pVersion = 1011;
    load.pLoadTemplate = true;
    load.pID = 1012;
    ASSERT_TRUE(load.mLoad());
    EXPECT_EQ(components(list), (std::vector<int>{13, 14, 15, 188, 16, 189, 17, 30}));
    const int first = 3;
    EXPECT_EQ(list.ItemText(first), "Eucharistic Prayer (first part)");
    EXPECT_EQ(list.ItemValues("ContentID", first).toInt(), 501);
    EXPECT_EQ(list.ItemValues("GUID", first).toString(), "BrelA9C079D285C042CA937CFEC9BD518523");
    EXPECT_EQ(list.ItemText(5), "Eucharistic Prayer (second part)");
    EXPECT_EQ(list.ItemValues("ContentID", 5).toInt(), 502);
    EXPECT_EQ(list.ItemValues("GUID", 5).toString(), "Brel85CF9E5FD26647C6B26133D26DE4D9C7");

    cTList unchanged;
    cTListLiturgy other = loader(unchanged);
    other.pVersion = 1011;
    other.pLoadTemplate = true;
    other.pID = 1030;
    ASSERT_TRUE(other.mLoad());
    EXPECT_EQ(components(unchanged), (std::vector<int>{13, 14, 220, 16, 15, 17, 30}));
}

INSTANTIATE_TEST_SUITE_P(Engines, LiturgyOrderTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);

// mLoadRBService reads a file that holds an order in the older columns and puts the components and
// contents into cells, as mLoad does.
TEST(LiturgyOrderRB, ServiceDataFileUsesTheOlderColumns)
{
    auto globals = cGlobals::acquire();
    QTemporaryDir dir;
    const QString file = dir.path() + "/service.dat";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(storedOrder({{"Hymn", 200, 100150, "BrelX"}, {"Kyrie", 13, 7, "BrelY"}}, true));
    out.close();
    cTList list;
    cTListLiturgy load;
    load.pTList = &list;
    ASSERT_TRUE(load.mLoadRBService(file));
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.ItemValues("ComponentID", 0).toInt(), 200);
    EXPECT_EQ(list.ItemValues("ContentID", 0).toInt(), 100150);
    EXPECT_EQ(list.ItemValues("ComponentID", 1).toInt(), 13);
}

// A loaded order written as the host's service data file reads back to the
// same items, also where the loaded order kept its component only in the cell.
TEST(LiturgyOrderRB, ALoadedOrderWrittenAsServiceDataReadsBackTheSame)
{
    auto globals = cGlobals::acquire();
    // As a load from the database leaves it: components and contents in the cells only.
    cTList loaded;
    const struct {
        const char* text;
        int parent;
        int component;
        int content;
    } items[] = {{"Hymn", -1, 200, 100150}, {"Ordets del", -1, 221, 0}, {"Gospel", 1, 204, 2}};
    for (const auto& item : items) {
        // Gospel is added as a child of row 1, so the round trip must also keep the item level.
        const int row = item.parent < 0 ? loaded.Add(item.text) : loaded.AddChild(item.parent, item.text);
        loaded.setItemValues("ComponentID", row, item.component);
        loaded.setItemValues("ContentID", row, item.content);
        loaded.setItemValues("GUID", row, QString("Brel%1").arg(row));
    }

    QTemporaryDir dir;
    QFile out(dir.path() + "/service.dat");
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // serviceDataOf writes the list in the host's data file format, and mLoadRBService reads it
    // back into a second list for a row-by-row comparison of text, level and the three cells.
    out.write(sorvand::serviceDataOf(loaded));
    out.close();
    cTList hosted;
    cTListLiturgy load;
    load.pTList = &hosted;
    ASSERT_TRUE(load.mLoadRBService(out.fileName()));
    ASSERT_EQ(hosted.ListCount(), loaded.ListCount());
    for (int row = 0; row < loaded.ListCount(); ++row) {
        EXPECT_EQ(hosted.ItemText(row), loaded.ItemText(row));
        EXPECT_EQ(hosted.ItemLevel(row), loaded.ItemLevel(row));
        for (const char* cell : {"ComponentID", "ContentID", "GUID"})
            EXPECT_EQ(hosted.ItemValues(cell, row).toString(), loaded.ItemValues(cell, row).toString()) << cell << row;
    }
    EXPECT_EQ(hosted.ItemValues("ComponentID", 1).toInt(), 221) << "a heading without a mark keeps its component";
}
