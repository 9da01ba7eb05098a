// Layout questions on laid-out pages: pages, columns, line walking and
// breaks, the way the output code reads them.

#include "cWordTestEnvironment.h"

#include "infra/cFailure.h"

namespace {

// A landscape page in two columns, filled with numbered lines.
cWordDocument twoColumnDocument(cWordTest& test, cWordDocument doc, int paragraphs)
{
    // Landscape gives each column room for these short lines, so each paragraph lays out as one
    // line; the 80-line test counts on that.
    doc.PageSetup().setOrientation(wdOrientLandscape);
    doc.PageSetup().setTextColumns(2, 36);
    cWordRange at = doc.Range(0, 0);
    for (int i = 0; i < paragraphs; ++i) {
        at.InsertAfter(QString("Line %1 of the service").arg(i));
        if (i + 1 < paragraphs)
            at.InsertParagraphAfter();
        // Collapsing to the end keeps the range an insertion point at the document's end, so the
        // next line is appended after the new paragraph mark.
        at.Collapse(wdCollapseEnd);
    }
    return doc;
}

// One sample per laid-out line: its start position, its vertical offset from the text boundary (0
// or less on a column's top line), its horizontal offset from the page's left edge, and its page.
struct cLine {
    long start;
    double vertical;
    double horizontal;
    int page;
};

// Records every line from the document's start in reading order; the 1000-step cap ends the loop
// even if the selection keeps moving.
std::vector<cLine> walkLines(cWordSelection sel)
{
    std::vector<cLine> lines;
    sel.GoToBookmark("\\StartOfDoc");
    for (int guard = 0; guard < 1000; ++guard) {
        lines.push_back({sel.Start(), sel.Information(wdVerticalPositionRelativeToTextBoundary),
                         sel.Information(wdHorizontalPositionRelativeToPage),
                         int(sel.Information(wdActiveEndPageNumber))});
        sel.GoTo(wdGoToLine, wdGoToNext, 1);
        // On the last line GoTo leaves the start where it was, so an unchanged start ends the walk
        // before that line is recorded twice.
        if (sel.Start() == lines.back().start)
            break;
    }
    return lines;
}

} // namespace

class cWordLayoutTest : public cWordTest {};

TEST_F(cWordLayoutTest, LinesWalkColumnByColumnWithTopLinesAtZero)
{
    cWordDocument doc = twoColumnDocument(*this, newDocument(), 80);
    const double halfPage = doc.PageSetup().PageWidth() / 2;
    const std::vector<cLine> lines = walkLines(doc.ActiveWindow().Selection());
    ASSERT_EQ(lines.size(), 80u) << "one line per paragraph, in reading order";

    // Indexes of lines at the top of a column; with two columns per page there are two tops per
    // page.
    std::vector<size_t> columnTops;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].vertical <= 0)
            columnTops.push_back(i);
        if (i > 0) {
            EXPECT_GT(lines[i].start, lines[i - 1].start);
        }
    }
    // At least three tops are needed: left and right column of page 1 and the left column of page
    // 2.
    ASSERT_GE(columnTops.size(), 3u) << "two columns on page 1 and more on page 2";
    EXPECT_EQ(columnTops[0], 0u);
    // columnTops[1] is the first line of page 1's right column.
    const cLine& rightTop = lines[columnTops[1]];
    EXPECT_GT(rightTop.horizontal, halfPage) << "the second column starts right of the middle";
    EXPECT_EQ(rightTop.page, 1);
    EXPECT_LT(lines[1].horizontal, halfPage);
    EXPECT_GT(lines[1].vertical, 0);
    EXPECT_GT(lines[columnTops[1] + 1].vertical, 0);
    EXPECT_EQ(lines[columnTops[2]].page, 2);
    EXPECT_LT(lines[columnTops[2]].horizontal, halfPage);
    // Eighty one-line paragraphs fill exactly two landscape pages of two columns.
    EXPECT_EQ(doc.ActiveWindow().Selection().Information(wdNumberOfPagesInDocument), 2);
}

TEST_F(cWordLayoutTest, NextLineAfterTheLastLineStaysPut)
{
    cWordDocument doc = newDocument({"only line"});
    cWordSelection sel = doc.ActiveWindow().Selection();
    // Position 3 lies inside the document's single line.
    sel.SetRange(3, 3);
    sel.GoTo(wdGoToLine, wdGoToNext, 1);
    EXPECT_EQ(sel.Start(), 3);
    // Asking for two lines when none follows fails instead of staying put.
    EXPECT_THROW(sel.GoTo(wdGoToLine, wdGoToNext, 2), cFailure);
}

TEST_F(cWordLayoutTest, ColumnAndPageBreaksStartNewColumnsAndPages)
{
    cWordDocument doc = twoColumnDocument(*this, newDocument(), 3);
    const double halfPage = doc.PageSetup().PageWidth() / 2;
    cWordSelection sel = doc.ActiveWindow().Selection();
    const long second = doc.Content().Text().indexOf("Line 1");
    sel.SetRange(second, second);
    sel.InsertBreak(wdColumnBreak);
    sel.GoToBookmark("\\EndOfDoc");
    const long third = doc.Content().Text().indexOf("Line 1");
    sel.SetRange(third, third);
    EXPECT_LE(sel.Information(wdVerticalPositionRelativeToTextBoundary), 0);
    EXPECT_GT(sel.Information(wdHorizontalPositionRelativeToPage), halfPage);
    EXPECT_EQ(sel.Information(wdNumberOfPagesInDocument), 1);

    const long last = doc.Content().Text().indexOf("Line 2");
    sel.SetRange(last, last);
    sel.InsertBreak(wdPageBreak);
    EXPECT_EQ(sel.Information(wdNumberOfPagesInDocument), 2);
    EXPECT_EQ(sel.Information(wdActiveEndPageNumber), 2);
    EXPECT_EQ(sel.Information(wdWithInTable), 0);

    sel.GoTo(wdGoToPage, wdGoToAbsolute, 2);
    EXPECT_EQ(sel.Start(), doc.Content().Text().indexOf("Line 2"));
    // Page 9 does not exist, so GoTo lands on the last page, page 2.
    sel.GoTo(wdGoToPage, wdGoToAbsolute, 9);
    EXPECT_EQ(sel.Information(wdActiveEndPageNumber), 2) << "beyond the last page means the last page";

    // a line break stays inside its paragraph
    sel.SetRange(4, 4);
    // Position 4 is between "Line" and " 0"; the break shows as "\n" in the text.
    sel.InsertBreak(wdLineBreak);
    EXPECT_TRUE(doc.Content().Text().startsWith("Line\n 0")) << qPrintable(doc.Content().Text());
    // Characters 0 and 6 ('L' and '0') stay in one paragraph, so they share its style.
    EXPECT_EQ(doc.Range(0, 1).Style(), doc.Range(6, 7).Style());
}

TEST_F(cWordLayoutTest, MarginsAndPageWidthAreInPoints)
{
    cWordDocument doc = newDocument({"x"});
    cWordPageSetup page = doc.PageSetup();
    page.setPageWidth(595.3);
    page.setPageHeight(841.9);
    page.setTopMargin(31);
    page.setBottomMargin(30);
    EXPECT_NEAR(page.TopMargin(), 31, 0.05);
    EXPECT_NEAR(page.BottomMargin(), 30, 0.05);
    page.setOrientation(wdOrientLandscape);
    // Landscape swaps the sides: the width becomes the height set before.
    EXPECT_NEAR(page.PageWidth(), 841.9, 0.05);
    EXPECT_EQ(page.Orientation(), wdOrientLandscape);
    page.setTextColumns(3);
    EXPECT_EQ(page.TextColumns(), 3);
}

TEST_F(cWordLayoutTest, CopyAndPasteRepeatTheSelection)
{
    cWordDocument doc = newDocument({"alpha", "beta"});
    cWordSelection sel = doc.ActiveWindow().Selection();
    sel.SetRange(0, 5);
    // Copies "alpha", positions 0 to 5.
    sel.Copy();
    sel.GoToBookmark("\\EndOfDoc");
    sel.InsertBreak(wdColumnBreak);
    sel.Paste();
    EXPECT_EQ(doc.Content().Text(), "alpha\nbeta\nalpha");
    // "alpha\nbeta" is 10 characters, the column break is character 10, so the pasted "alpha" runs
    // from 11 to 16.
    EXPECT_EQ(sel.Start(), 16) << "the insertion point follows the pasted text";
    sel.SetRange(11, 11);
    // The clipboard still holds "alpha", so a second paste at 11 doubles it.
    sel.Paste();
    EXPECT_EQ(doc.Content().Text(), "alpha\nbeta\nalphaalpha");
}
