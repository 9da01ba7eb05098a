/*
 * Tests cTList, a flat list of rows in display order where each row carries a nesting level, a
 * parent, named cell values, a mark, a long value, a back colour, an image, a bookmark and an
 * optional attached object. The fixture builds a six-row tree. The tests cover parents and
 * NewIndex, insertion and removal, moves for each relationship with bookmarks kept, refusal of bad
 * rows and moves, and the JSON saved form. That last group checks round trips, loads that append,
 * loading from a file's current position, and rejection of truncated or malformed blobs with the
 * list left as it was. snapshot() flattens every visible property into strings so that "unchanged"
 * is a single comparison.
 */
#include "service/cTList.h"

#include "infra/cFailure.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Everything the list holds, row by row, bookmarks included.
QStringList snapshot(const cTList& list, bool withBookmarks = true)
{
    QStringList rows;
    for (int row = 0; row < list.ListCount(); ++row) {
        QStringList cells;
        // Only these six keys are read. A cell is listed only when it is valid, with its type
        // name, so a round trip that turns an int into a double shows up.
        for (const char* key : {"ComponentID", "ContentID", "GUID", "Status", "Ratio", "Big"}) {
            const QVariant value = list.ItemValues(key, row);
            if (value.isValid())
                cells << QString("%1=%2:%3").arg(key, value.typeName(), value.toString());
        }
        // Row format: level as '>' marks, then text, cells, mark, long value, back colour in hex,
        // image and bookmark. The bookmark is written as 0 when withBookmarks is false, for lists
        // whose bookmarks are newly assigned.
        rows << QString("%1|%2|%3|%4|%5|%6|%7|%8")
                    .arg(QString(list.ItemLevel(row), '>'), list.ItemText(row), cells.join(','))
                    .arg(list.ItemMark(row))
                    .arg(list.ItemLngValue(row))
                    .arg(list.ItemBackColor(row), 0, 16)
                    .arg(list.Image(row))
                    .arg(withBookmarks ? list.ItemBM(row) : 0);
    }
    return rows;
}

int add(cTList& list, const QString& text, int component, int content, const QString& guid)
{
    // Add returns the new row's index, which the fixture uses as the parent for AddChild.
    const int row = list.Add(text);
    list.setItemValues("ComponentID", row, component);
    list.setItemValues("ContentID", row, content);
    list.setItemValues("GUID", row, guid);
    return row;
}

// Prelude, a branch heading with two children (one nested deeper), a hymn.
class TListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        add(list, "Prelude", 207, 0, "BrelA1");
        const int branch = add(list, "Baptism", 220, 0, "BrelB2");
        // Rows end up as 0 Prelude, 1 Baptism, 2 Creed, 3 Amen, 4 Prayer for the child, 5 Hymn 1.
        // AddChild takes the parent's row. Creed is given only a ComponentID, which the empty-cell
        // test relies on.
        const int creed = list.AddChild(branch, "Creed");
        list.setItemValues("ComponentID", creed, 1);
        const int amen = list.AddChild(creed, "Amen");
        list.setItemMark(amen, 3);
        list.AddChild(branch, "Prayer for the child");
        const int hymn = add(list, "Hymn 1", 200, 100001, "BrelC3");
        list.setItemLngValue(hymn, 100001);
    }

    // Level and text only, for checks on order and nesting.
    QStringList texts() const
    {
        QStringList result;
        for (int row = 0; row < list.ListCount(); ++row)
            result << QString(list.ItemLevel(row), '>') + list.ItemText(row);
        return result;
    }

    cTList list;
};

TEST_F(TListTest, rowsRunInDisplayOrderWithParents)
{
    EXPECT_EQ(texts(), QStringList({"Prelude", "Baptism", ">Creed", ">>Amen", ">Prayer for the child", "Hymn 1"}));
    EXPECT_EQ(list.ItemParent(0), -1);
    EXPECT_EQ(list.ItemParent(3), 2);
    EXPECT_EQ(list.ItemParent(4), 1);
    // NewIndex is the row of the item added last, Hymn 1 at row 5.
    EXPECT_EQ(list.NewIndex(), 5);
}

TEST_F(TListTest, emptyCellsReadAsEmptyOrZero)
{
    EXPECT_FALSE(list.ItemValues("Status", 0).isValid());
    // An empty numeric cell reads as 0 and an empty text cell as an empty string. Clearing a cell
    // with an invalid QVariant makes it invalid again.
    EXPECT_EQ(list.ItemValues("ContentID", 2).toInt(), 0);
    EXPECT_EQ(list.ItemValues("GUID", 2).toString(), QString());
    list.setItemValues("GUID", 0, QVariant());
    EXPECT_FALSE(list.ItemValues("GUID", 0).isValid());
}

TEST_F(TListTest, addAfterGoesBehindTheBranchAtItsLevel)
{
    // AddAfter(1) skips over Baptism's whole branch and inserts at Baptism's own level 0, giving
    // row 5. NewIndex reports that row.
    const int row = list.AddAfter(1, "Sermon");
    EXPECT_EQ(row, 5);
    EXPECT_EQ(list.NewIndex(), 5);
    EXPECT_EQ(texts(), QStringList({"Prelude", "Baptism", ">Creed", ">>Amen", ">Prayer for the child", "Sermon",
                                    "Hymn 1"}));
}

TEST_F(TListTest, removeItemTakesItsChildren)
{
    // Bookmarks are taken before the removal. Removing row 1 also removes rows 2 to 4, Hymn's
    // bookmark then points at row 1, and NewIndex follows Hymn from 5 to 1.
    const qint32 amen = list.ItemBM(3);
    const qint32 hymn = list.ItemBM(5);
    list.RemoveItem(1);
    EXPECT_EQ(texts(), QStringList({"Prelude", "Hymn 1"}));
    EXPECT_FALSE(list.IsValidBM(amen));
    EXPECT_EQ(list.IndexByBM(amen), -1);
    EXPECT_EQ(list.IndexByBM(hymn), 1);
    EXPECT_EQ(list.NewIndex(), 1);
}

TEST_F(TListTest, newIndexForgetsARemovedItem)
{
    // Removing the most recently added item leaves NewIndex at -1.
    list.RemoveItem(5);
    EXPECT_EQ(list.NewIndex(), -1);
}

struct cMoveCase {
    const char* name;
    int row;
    int target;
    int relationship;
    QStringList expected;
};

class TListMoveTest : public TListTest, public ::testing::WithParamInterface<cMoveCase> {};

// Every bookmark is recorded before the move. Afterwards each one must still be valid and lead to
// the same text.
TEST_P(TListMoveTest, movesTheItemWithItsChildrenAndKeepsEveryBookmark)
{
    const cMoveCase& c = GetParam();
    QMap<qint32, QString> byBookmark;
    for (int row = 0; row < list.ListCount(); ++row)
        byBookmark.insert(list.ItemBM(row), list.ItemText(row));

    list.MoveItem(c.row, c.target, c.relationship);

    EXPECT_EQ(texts(), c.expected);
    for (auto it = byBookmark.begin(); it != byBookmark.end(); ++it) {
        ASSERT_TRUE(list.IsValidBM(it.key())) << it.value().toStdString();
        EXPECT_EQ(list.ItemText(list.IndexByBM(it.key())), it.value());
    }
}

// A moved row takes its subtree and its new level along. In NestedItemOutToTheTop, Creed goes from
// level 1 to 0 and Amen from 2 to 1. In Child, Hymn 1 lands at level 3, under Amen.
INSTANTIATE_TEST_SUITE_P(
    Relationships, TListMoveTest,
    ::testing::Values(
        cMoveCase{"NextOfALaterItem", 0, 5, cTList::tlNext,
                  {"Baptism", ">Creed", ">>Amen", ">Prayer for the child", "Hymn 1", "Prelude"}},
        cMoveCase{"NextOfAnEarlierItem", 5, 0, cTList::tlNext,
                  {"Prelude", "Hymn 1", "Baptism", ">Creed", ">>Amen", ">Prayer for the child"}},
        cMoveCase{"NextOfAChildTakesItsLevel", 5, 2, cTList::tlNext,
                  {"Prelude", "Baptism", ">Creed", ">>Amen", ">Hymn 1", ">Prayer for the child"}},
        cMoveCase{"BranchNextOfAnItemBelowIt", 1, 5, cTList::tlNext,
                  {"Prelude", "Hymn 1", "Baptism", ">Creed", ">>Amen", ">Prayer for the child"}},
        cMoveCase{"NestedItemOutToTheTop", 2, 5, cTList::tlNext,
                  {"Prelude", "Baptism", ">Prayer for the child", "Hymn 1", "Creed", ">Amen"}},
        cMoveCase{"Previous", 5, 1, cTList::tlPrevious,
                  {"Prelude", "Hymn 1", "Baptism", ">Creed", ">>Amen", ">Prayer for the child"}},
        cMoveCase{"FirstSibling", 4, 2, cTList::tlFirst,
                  {"Prelude", "Baptism", ">Prayer for the child", ">Creed", ">>Amen", "Hymn 1"}},
        cMoveCase{"LastSibling", 0, 1, cTList::tlLast,
                  {"Baptism", ">Creed", ">>Amen", ">Prayer for the child", "Hymn 1", "Prelude"}},
        cMoveCase{"Child", 5, 3, cTList::tlChild,
                  {"Prelude", "Baptism", ">Creed", ">>Amen", ">>>Hymn 1", ">Prayer for the child"}},
        cMoveCase{"OntoItselfChangesNothing", 1, 1, cTList::tlNext,
                  {"Prelude", "Baptism", ">Creed", ">>Amen", ">Prayer for the child", "Hymn 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TListTest, refusedMovesLeaveTheListAsItWas)
{
    // The snapshot includes bookmarks, so a refused move may not even renumber them.
    const QStringList before = snapshot(list);
    // Row 3 lies inside Baptism's branch. Relationship 7 is not a known value, and target 6 is one
    // past the last row.
    EXPECT_THROW(list.MoveItem(1, 3, cTList::tlNext), cFailure) << "into its own branch";
    EXPECT_THROW(list.MoveItem(1, 1, cTList::tlChild), cFailure) << "under itself";
    EXPECT_THROW(list.MoveItem(0, 5, 7), cFailure) << "unknown relationship";
    EXPECT_THROW(list.MoveItem(0, 6, cTList::tlNext), cFailure) << "target out of range";
    EXPECT_THROW(list.MoveItem(-1, 2, cTList::tlNext), cFailure) << "row out of range";
    EXPECT_EQ(snapshot(list), before);
}

TEST_F(TListTest, rowsOutOfRangeRaise)
{
    EXPECT_THROW(list.ItemText(6), cFailure);
    EXPECT_THROW(list.setItemValues("GUID", -1, "x"), cFailure);
    EXPECT_THROW(list.AddAfter(6, "x"), cFailure);
    EXPECT_THROW(list.RemoveItem(6), cFailure);
    // The failed AddAfter must not have added a row.
    EXPECT_EQ(list.ListCount(), 6);
}

TEST_F(TListTest, attachedObjectsFollowTheirItems)
{
    auto object = std::shared_ptr<cLiturgyItem>(reinterpret_cast<cLiturgyItem*>(new int(7)),
                                                [](cLiturgyItem* p) { delete reinterpret_cast<int*>(p); });
    // The object moves with its row. A use count of 2 means the list holds exactly one reference
    // besides the test's own.
    list.setItemObject(5, object);
    list.MoveItem(5, 0, cTList::tlPrevious);
    EXPECT_EQ(list.ItemObject(0), object);
    EXPECT_EQ(list.ItemObject(1), nullptr);
    EXPECT_EQ(object.use_count(), 2);
}

// --- saved form -----------------------------------------------------------

TEST_F(TListTest, saveAndLoadGiveBackItemsOrderNestingAndValues)
{
    // Values at the edges: a bool, a double, a 64-bit integer, a string with a quote, non-ASCII
    // letters, a backslash and a newline, a colour with the high bit set, and the minimum and
    // maximum 32-bit integers. The two moves make the nesting differ from the order of insertion.
    list.setItemValues("Status", 0, true);
    list.setItemValues("Ratio", 0, 0.75);
    list.setItemValues("Big", 0, qlonglong(1) << 40);
    list.setItemValues("GUID", 2, QString::fromUtf8("Brel\"æøå\\\n"));
    list.setItemBackColor(1, cTList::kWhite);
    list.setItemBackColor(2, 0x80FF0000);
    list.setImage(4, "2011");
    list.setItemMark(5, -2147483647 - 1);
    list.setItemLngValue(3, 2147483647);
    list.MoveItem(5, 2, cTList::tlPrevious);
    list.MoveItem(0, 3, cTList::tlChild);

    cTList loaded;
    loaded.LoadAndAdd(list.Save());

    // Bookmarks are left out because the loaded list assigns its own.
    EXPECT_EQ(snapshot(loaded, false), snapshot(list, false));
    // Cell types survive the round trip: an int stays Int, and 2^40 stays LongLong wherever
    // Prelude ended up.
    EXPECT_EQ(loaded.ItemValues("ComponentID", 0).typeId(), QMetaType::Int);
    EXPECT_EQ(loaded.ItemValues("Big", 4).typeId(), QMetaType::LongLong);
    // Saving the loaded list gives the same bytes again, so the output is deterministic.
    EXPECT_EQ(loaded.Save(), list.Save());
}

TEST_F(TListTest, loadAndAddAppendsWithFreshBookmarks)
{
    const QByteArray saved = list.Save();
    const qint32 firstPrelude = list.ItemBM(0);
    // Loading a list's own save appends a copy. The result is 12 rows with the second half equal
    // to the first, existing bookmarks unchanged, 12 distinct bookmarks in all, and NewIndex at
    // 11, the last loaded row.
    list.LoadAndAdd(saved);

    ASSERT_EQ(list.ListCount(), 12);
    EXPECT_EQ(snapshot(list, false).mid(6), snapshot(list, false).mid(0, 6));
    EXPECT_EQ(list.IndexByBM(firstPrelude), 0);
    QSet<qint32> bookmarks;
    for (int row = 0; row < list.ListCount(); ++row)
        bookmarks.insert(list.ItemBM(row));
    EXPECT_EQ(bookmarks.size(), 12);
    EXPECT_EQ(list.NewIndex(), 11);
}

TEST_F(TListTest, loadReadsFromTheFilesCurrentPosition)
{
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    file.write("HEADER");
    list.Save(file);
    // "HEADER" is six bytes, so seeking to 6 starts exactly at the saved list; a loader that
    // rewound to 0 would fail.
    file.seek(6);

    cTList loaded;
    loaded.LoadAndAdd(file);
    EXPECT_EQ(snapshot(loaded, false), snapshot(list, false));
}

TEST_F(TListTest, anEmptyListSavesAndLoads)
{
    cTList empty;
    cTList loaded;
    loaded.LoadAndAdd(empty.Save());
    EXPECT_EQ(loaded.ListCount(), 0);
}

TEST_F(TListTest, everyCutOfASavedListIsRefusedAndChangesNothing)
{
    const QByteArray saved = list.Save();
    cTList target;
    target.Add("kept");
    const QStringList before = snapshot(target);
    // Every prefix from 0 bytes up to one byte short must throw and leave the target's row and
    // bookmark untouched. This shows the whole blob is checked before anything is added.
    for (qsizetype length = 0; length < saved.size(); ++length) {
        EXPECT_THROW(target.LoadAndAdd(saved.left(length)), cFailure) << length;
        ASSERT_EQ(snapshot(target), before) << length;
    }
}

struct cBlobCase {
    const char* name;
    QByteArray blob;
    const char* says;
};

class TListRefusedBlobTest : public ::testing::TestWithParam<cBlobCase> {};

TEST_P(TListRefusedBlobTest, isRefusedWithAClearErrorAndChangesNothing)
{
    cTList list;
    list.Add("kept");
    list.setItemValues("GUID", 0, "BrelA");
    const QStringList before = snapshot(list);
    const int newIndex = list.NewIndex();
    try {
        list.LoadAndAdd(GetParam().blob);
        FAIL() << "accepted";
    } catch (const cFailure& failure) {
        // Each refusal carries kInvalidListData, and its description contains the case's fragment.
        // NewIndex must not change either.
        EXPECT_EQ(failure.number(), cTList::kInvalidListData);
        EXPECT_TRUE(failure.description().contains(GetParam().says)) << failure.description().toStdString();
    }
    EXPECT_EQ(snapshot(list), before);
    EXPECT_EQ(list.NewIndex(), newIndex);
}

QByteArray withItems(const char* items)
{
    // Wraps the items in a valid version-1 header so that each case isolates a single fault inside
    // the items.
    return QByteArray(R"({"format":"sorvand-liturgy-list","version":1,"items":)") + items + "}";
}

// The "says" fragments give the JSON path of the fault, such as items[0].children[1].text for a
// bad grandchild found after good ones. 2147483648 is one past the 32-bit maximum.
INSTANTIATE_TEST_SUITE_P(
    Blobs, TListRefusedBlobTest,
    ::testing::Values(
        cBlobCase{"Empty", "", "empty"},
        cBlobCase{"Binary", QByteArray("\x4c\x00\x00\x00\x01\x14\x02\x00\xff", 9), "not a saved liturgy list"},
        cBlobCase{"ForeignJson", R"({"items":[]})", "not a saved liturgy list"},
        cBlobCase{"OtherFormat", R"({"format":"tree","version":1,"items":[]})", "not a saved liturgy list"},
        cBlobCase{"JsonArray", R"([{"text":"a"}])", "not a saved liturgy list"},
        cBlobCase{"NewerVersion", R"({"format":"sorvand-liturgy-list","version":2,"items":[]})",
                  "format version 2"},
        cBlobCase{"NoVersion", R"({"format":"sorvand-liturgy-list","items":[]})", "version"},
        cBlobCase{"ItemsMissing", R"({"format":"sorvand-liturgy-list","version":1})", "items"},
        cBlobCase{"ItemNotObject", withItems(R"([{"text":"a"},3])"), "items[1]"},
        cBlobCase{"TextMissing", withItems(R"([{"text":"a"},{"cells":{}}])"), "items[1].text"},
        cBlobCase{"CellIsObject", withItems(R"([{"text":"a","cells":{"GUID":{"x":1}}}])"), "cells.GUID"},
        cBlobCase{"MarkNotWhole", withItems(R"([{"text":"a","mark":1.5}])"), "mark"},
        cBlobCase{"LongValueTooLarge", withItems(R"([{"text":"a","longValue":2147483648}])"), "longValue"},
        cBlobCase{"BadColour", withItems(R"([{"text":"a","backColor":"white"}])"), "backColor"},
        cBlobCase{"BadChildLate", withItems(R"([{"text":"a","children":[{"text":"b"},{"text":7}]}])"),
                  "items[0].children[1].text"},
        cBlobCase{"TrailingGarbage", withItems("[]") + "xyz", "cut short"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
