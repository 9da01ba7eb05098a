// The print order on column lists of known length, without a word
// processor: which column lands on which output position.

#include "document/cPrintOrder.h"
#include "document/cPrintWord.h"
#include "templates/cPageTemplate.h"

#include <gtest/gtest.h>

namespace {

// Column i lies on page (i+1)/2 with pPageColumn (i+1)%2, so columns 1 and 2 lie on page 1 with
// page columns 0 and 1, and columns 3 and 4 lie on page 2; pPrintOrder keeps its default until
// resolve sets it.
std::vector<cPrintColumn> columnsOf(int count)
{
    std::vector<cPrintColumn> columns;
    for (int i = 1; i <= count; ++i) {
        cPrintColumn column;
        column.pColumnID = i;
        column.pPage = (i + 1) / 2;
        column.pPageColumn = (i + 1) % 2;
        columns.push_back(column);
    }
    return columns;
}

struct cOrderCase {
    const char* name;
    int printFormat;
    int columns;
    int panels;
    // The cases below show the rounding: five booklet columns need eight panels, and a seventh
    // tri-fold column finds none of the six panels free.
    QList<int> order; // column at each output position, 0 = empty
};

const cOrderCase kOrderCases[] = {
    {"BookletOfFour", cPageTemplate::kBooklet, 4, 4, {4, 1, 2, 3}},
    {"BookletOfFiveLeavesThreeEmpty", cPageTemplate::kBooklet, 5, 8, {0, 1, 2, 0, 0, 3, 4, 5}},
    {"BookletOfEight", cPageTemplate::kBooklet, 8, 8, {8, 1, 2, 7, 6, 3, 4, 5}},
    {"BookletOfOne", cPageTemplate::kBooklet, 1, 4, {0, 1, 0, 0}},
    {"BookletOfSixteen", cPageTemplate::kBooklet, 16, 16,
     {16, 1, 2, 15, 14, 3, 4, 13, 12, 5, 6, 11, 10, 7, 8, 9}},
    {"BookletOfNone", cPageTemplate::kBooklet, 0, 0, {}},
    {"TriFoldOfSix", cPageTemplate::kTriFold, 6, 6, {5, 6, 1, 2, 3, 4}},
    {"TriFoldOfFourLeavesTheOutsideFlapsEmpty", cPageTemplate::kTriFold, 4, 6, {0, 0, 1, 2, 3, 4}},
    {"TriFoldOfOne", cPageTemplate::kTriFold, 1, 6, {0, 0, 1, 0, 0, 0}},
    {"TriFoldOfSevenDropsTheSeventh", cPageTemplate::kTriFold, 7, 6, {5, 6, 1, 2, 3, 4}},
    {"HalfSheetOfOne", cPageTemplate::kHalfSheet, 1, 2, {0, 0}},
    {"HalfSheetOfTwo", cPageTemplate::kHalfSheet, 2, 4, {0, 0, 0, 0}},
    {"PlainHasNoPositions", cPageTemplate::kPlain, 3, 0, {}},
};

class cPrintOrderCases : public ::testing::TestWithParam<cOrderCase> {};

} // namespace

TEST_P(cPrintOrderCases, PlacesEveryColumn)
{
    const cOrderCase& c = GetParam();
    // resolve writes each column's pPrintOrder and returns the panel count through its
    // out-parameter; outputOrder then lists the column number at each position.
    std::vector<cPrintColumn> columns = columnsOf(c.columns);
    int panels = 0;
    ASSERT_TRUE(cPrintOrder::resolve(c.printFormat, columns, panels));
    EXPECT_EQ(panels, c.panels);
    EXPECT_EQ(cPrintOrder::outputOrder(columns, panels), c.order);
    for (const cPrintColumn& column : columns)
        EXPECT_EQ(column.pPrintOrder == 0, !c.order.contains(column.pColumnID)) << "column " << column.pColumnID;
}

INSTANTIATE_TEST_SUITE_P(Formats, cPrintOrderCases, ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<cOrderCase>& info) { return std::string(info.param.name); });

TEST(cPrintOrder, BookletPositionsOfEightAsWorkedOut)
{
    // The output position of each column, counted from 1: column 1 goes to position 2, column 2 to
    // position 3, and column 8 to position 1, which inverts the booklet order {8, 1, 2, 7, 6, 3,
    // 4, 5}.
    EXPECT_EQ(cPrintOrder::bookletPositions(8), (QList<int>{2, 3, 6, 7, 8, 5, 4, 1}));
    EXPECT_EQ(cPrintOrder::bookletPositions(4), (QList<int>{2, 3, 4, 1}));
    EXPECT_TRUE(cPrintOrder::bookletPositions(0).isEmpty());
}

// Saddle stitching: every sheet side carries two pages that add up to
// N + 1, the outer pages of a side alternate, and every position is used once.
TEST(cPrintOrder, EveryBookletFoldsInSequence)
{
    // Only multiples of four, so every sheet is filled and no position is left empty.
    for (int n = 4; n <= 64; n += 4) {
        std::vector<cPrintColumn> columns = columnsOf(n);
        int panels = 0;
        ASSERT_TRUE(cPrintOrder::resolve(cPageTemplate::kBooklet, columns, panels));
        const QList<int> order = cPrintOrder::outputOrder(columns, panels);
        QList<int> sorted = order;
        // Sorted, the order must read 1..n, which proves that each column appears once and that no
        // position holds a 0.
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(sorted[i], i + 1) << "N = " << n;
        for (int side = 0; side < n / 2; ++side) {
            const int left = order[2 * side];
            const int right = order[2 * side + 1];
            // For n = 8, side 1 is 8|1 and side 2 is 2|7, and both add up to 9.
            EXPECT_EQ(left + right, n + 1) << "N = " << n << ", side " << side + 1;
            // front sides carry the higher page on the left, back sides on the right
            EXPECT_EQ(left > right, side % 2 == 0) << "N = " << n << ", side " << side + 1;
        }
    }
}

TEST(cPrintOrder, UnknownFormatsAreRefused)
{
    for (int format : {-1, 4, 99}) {
        std::vector<cPrintColumn> columns = columnsOf(3);
        int panels = 7;
        // Refusal also leaves the out-parameter alone, which the preset value of 7 detects.
        EXPECT_FALSE(cPrintOrder::resolve(format, columns, panels)) << format;
        EXPECT_EQ(panels, 7);
    }
}

TEST(cPrintOrder, PageLimitsOfTheFoldedFormats)
{
    struct cLimit {
        int format;
        int pages;
        int message;
    };
    // A message of 0 means the page count is accepted: tri-fold takes 2 pages but not 3,
    // half-sheet takes 1 but not 2, and booklet and plain still take 40.
    const cLimit cases[] = {
        {cPageTemplate::kTriFold, 2, 0},   {cPageTemplate::kTriFold, 3, 1154},
        {cPageTemplate::kHalfSheet, 1, 0}, {cPageTemplate::kHalfSheet, 2, 1155},
        {cPageTemplate::kBooklet, 40, 0},  {cPageTemplate::kPlain, 40, 0},
    };
    for (const cLimit& c : cases)
        EXPECT_EQ(cPrintWord::pageLimitMessage(c.format, c.pages), c.message) << c.format << " / " << c.pages;
}
