// GoToColumnTop answers in one operation what the line walk with GoTo next
// line and Information 5, 8 and 12 answers line by line: the same line, in
// every layout.

#include "cWordTestEnvironment.h"

namespace {

// Wrapping paragraphs in text columns, with a column break and a page break
// among them.
cWordDocument columnsDocument(cWordDocument doc, int textColumns)
{
    // Landscape with the given number of text columns and 36 between them, so each column is
    // narrow and every paragraph wraps over several lines.
    doc.PageSetup().setOrientation(wdOrientLandscape);
    doc.PageSetup().setTextColumns(textColumns, 36);
    cWordRange at = doc.Range(0, 0);
    for (int i = 0; i < 120; ++i) {
        at.InsertAfter(QString("Paragraph %1 with words enough to wrap in a narrow column of the page").arg(i));
        if (i + 1 < 120)
            at.InsertParagraphAfter();
        at.Collapse(wdCollapseEnd);
        // After paragraph 7 comes a column break and after paragraph 60 a page break. Both give
        // the walk column tops that do not come from text simply filling a column.
        if (i == 7 || i == 60) {
            cWordSelection sel = doc.ActiveWindow().Selection();
            sel.GoToBookmark("\\EndOfDoc");
            sel.InsertBreak(i == 7 ? wdColumnBreak : wdPageBreak);
            // The break goes in at the end of the document through the selection, so at is moved
            // past it and the later paragraphs follow the break.
            at = doc.Range(sel.Start(), sel.Start());
        }
    }
    return doc;
}

// The line walk, as the output's rules state it.
long walkToColumnTop(cWordSelection sel, double rightOf, int lastPage)
{
    // The guard bounds the walk at 5000 lines, so a layout that never yields a top cannot loop
    // forever.
    for (int guard = 0; guard < 5000; ++guard) {
        // A lastPage of 0 means no page limit. Otherwise, passing beyond that page ends the search
        // with -1.
        if (lastPage > 0 && sel.Information(wdActiveEndPageNumber) > lastPage)
            return -1;
        if (sel.Information(wdVerticalPositionRelativeToTextBoundary) <= 0
            && sel.Information(wdHorizontalPositionRelativeToPage) > rightOf && sel.Information(wdWithInTable) == 0)
            return sel.Start();
        const long before = sel.Start();
        sel.GoTo(wdGoToLine, wdGoToNext, 1);
        // When GoTo cannot move, the selection is on the last line and no top follows.
        if (sel.Start() == before)
            return -1;
    }
    return -1;
}

} // namespace

class cWordColumnTopTest : public cWordTest {};

TEST_F(cWordColumnTopTest, FindsTheLineTheLineWalkFinds)
{
    for (int textColumns : {2, 3}) {
        cWordDocument doc = columnsDocument(newDocument(), textColumns);
        const double halfPage = doc.PageSetup().PageWidth() / 2;
        cWordSelection sel = doc.ActiveWindow().Selection();
        const long end = doc.Content().End();
        struct cAsk {
            double rightOf;
            int lastPage;
        };
        int found = 0;
        // Three searches: any column top (right of -1), tops in the right half on any page, and
        // tops in the right half on page 1 only.
        for (const cAsk ask : {cAsk{-1, 0}, cAsk{halfPage, 0}, cAsk{halfPage, 1}}) {
            // from the second line of every column top the walk finds
            long from = 0;
            // Each step starts one line below the last top found, so neither search returns the
            // top it started from. The chain stops after 40 steps, when the walk finds nothing
            // (from becomes -1), or past the end.
            for (int step = 0; step < 40 && from >= 0 && from < end; ++step) {
                sel.SetRange(from, from);
                sel.GoTo(wdGoToLine, wdGoToNext, 1);
                const long start = sel.Start();
                const long expected = walkToColumnTop(sel, ask.rightOf, ask.lastPage);
                // Both searches start from the same line, because the walk has moved the
                // selection.
                sel.SetRange(start, start);
                const bool hit = sel.GoToColumnTop(ask.rightOf, ask.lastPage);
                SCOPED_TRACE(QString("columns %1, from %2, right of %3, last page %4")
                                 .arg(textColumns).arg(start).arg(ask.rightOf).arg(ask.lastPage).toStdString());
                EXPECT_EQ(hit, expected >= 0);
                if (hit) {
                    EXPECT_EQ(sel.Start(), expected);
                    EXPECT_EQ(sel.End(), expected) << "collapsed at the line found";
                    ++found;
                }
                from = expected;
            }
        }
        EXPECT_GE(found, 4) << textColumns << " columns";
        doc.Close();
    }
}

TEST_F(cWordColumnTopTest, TopLineItselfCountsAndTheLastLineEndsTheSearch)
{
    // "first", "second" and "third" start at offsets 0, 6 and 13.
    cWordDocument doc = newDocument({"first", "second", "third"});
    cWordSelection sel = doc.ActiveWindow().Selection();
    // Offset 2 lies on the first line, which is itself the top of its column.
    sel.SetRange(2, 2);
    EXPECT_TRUE(sel.GoToColumnTop()) << "the first line of the text tops its column";
    EXPECT_EQ(sel.Start(), 0);
    // From offset 7 no later line tops a column, so the search ends at the start of "third",
    // offset 13.
    sel.SetRange(7, 7);
    EXPECT_FALSE(sel.GoToColumnTop());
    EXPECT_EQ(sel.Start(), 13) << "left at the start of the last line";
    sel.SetRange(0, 0);
    EXPECT_FALSE(sel.GoToColumnTop(1e6)) << "nothing starts right of the page";
    sel.SetRange(7, 7);
    // The third argument lets only one line be looked at: the selection stays at 6, the start of
    // the line holding offset 7.
    EXPECT_FALSE(sel.GoToColumnTop(-1, 0, 1)) << "one line looked at";
    EXPECT_EQ(sel.Start(), 6);
}

// PageSplits answers for every page what the booklet's walk finds from the
// page's second line: the first top line right of the middle on that page.
TEST_F(cWordColumnTopTest, PageSplitsFindWhatTheWalkFindsOnEachPage)
{
    cWordDocument doc = columnsDocument(newDocument(), 2);
    const double halfPage = doc.PageSetup().PageWidth() / 2;
    cWordSelection sel = doc.ActiveWindow().Selection();
    // A non-empty selection 5..9 shows that PageSplits leaves the user's selection as it was.
    sel.SetRange(5, 9);
    const QList<cWordPageSplit> splits = doc.PageSplits(halfPage);
    EXPECT_EQ(sel.Start(), 5) << "the selection stays";
    EXPECT_EQ(sel.End(), 9);
    ASSERT_EQ(splits.size(), int(sel.Information(wdNumberOfPagesInDocument)));
    int withRight = 0;
    int withoutRight = 0;
    for (int page = 1; page <= splits.size(); ++page) {
        SCOPED_TRACE(QString("page %1").arg(page).toStdString());
        // The "\\Page" bookmark spans the whole current page, so its start is where the page
        // begins.
        sel.GoTo(wdGoToPage, wdGoToAbsolute, page);
        sel.GoToBookmark("\\Page");
        const long pageStart = sel.Start();
        EXPECT_EQ(splits[page - 1].start, pageStart);
        sel.SetRange(pageStart, pageStart);
        // Each walk starts from the page's second line and is limited to that page, so a top on a
        // later page counts as none.
        sel.GoTo(wdGoToLine, wdGoToNext, 1);
        EXPECT_EQ(splits[page - 1].rightStart, walkToColumnTop(sel, halfPage, page));
        EXPECT_FALSE(splits[page - 1].rightInTable);
        ++(splits[page - 1].rightStart >= 0 ? withRight : withoutRight);
    }
    EXPECT_GE(withRight, 2);
    EXPECT_GE(withoutRight, 1) << "the page before the page break ends in its left half";
    doc.Close();
}
