// Text, ranges, the selection, bookmarks, find and replace, styles,
// pictures and files, against the shared LibreOffice instance.

#include "cWordTestEnvironment.h"

#include "infra/cFailure.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

TEST_F(cWordTest, PositionsCountCharactersParagraphEndsAndPictures)
{
    cWordDocument doc = newDocument({"Hello", "World"});
    EXPECT_EQ(doc.Content().Start(), 0);
    // The paragraph end between "Hello" and "World" counts as one character, so the content runs 0
    // to 11.
    EXPECT_EQ(doc.Content().End(), 11);
    EXPECT_EQ(doc.Range(6, 11).Text(), "World");
    EXPECT_EQ(doc.Range(4, 7).Text(), "o\nW");

    // a picture stands as one character
    doc.InlineShapes().AddPicture(writePng("dot.png", 20, 10), doc.Range(5, 5));
    EXPECT_EQ(doc.Content().End(), 12);
    EXPECT_EQ(doc.Range(7, 12).Text(), "World");
    // The picture is character 5, so only the range 5..6 holds it.
    EXPECT_EQ(doc.Range(5, 6).InlineShapes().size(), 1);
    EXPECT_EQ(doc.Range(6, 7).InlineShapes().size(), 0);
}

TEST_F(cWordTest, RangeInsertionsGrowTheRangeAndFollowEdits)
{
    cWordDocument doc = newDocument({"AB"});
    cWordRange range = doc.Range(1, 1);
    // Inserting into the collapsed range 1..1 grows it to cover the new text, 1..3.
    range.InsertAfter("xy");
    EXPECT_EQ(range.Start(), 1);
    EXPECT_EQ(range.End(), 3);
    EXPECT_EQ(range.Text(), "xy");
    // The paragraph mark joins the range too, ending it at 4.
    range.InsertParagraphAfter();
    EXPECT_EQ(range.End(), 4);
    range.Collapse(wdCollapseEnd);
    range.InsertAfter("z");
    EXPECT_EQ(doc.Content().Text(), "Axy\nzB");

    // "B" is at 5 in "Axy\nzB"; inserting "123" at 0 shifts the range to 8..9.
    cWordRange later = doc.Range(5, 6);
    doc.Range(0, 0).InsertBefore("123");
    EXPECT_EQ(later.Text(), "B");
    EXPECT_EQ(later.Start(), 8);

    range = doc.Range(0, 3);
    // InsertBefore extends the range's start over the new text.
    range.InsertBefore("<");
    EXPECT_EQ(range.Text(), "<123");
}

TEST_F(cWordTest, RangeMoveDeleteAndText)
{
    cWordDocument doc = newDocument({"abcdef"});
    cWordRange range = doc.Range(1, 2);
    // Move collapses the range 1..2 to its end, 2, then moves 2 characters, to 4.
    EXPECT_EQ(range.Move(wdCharacter, 2), 2);
    EXPECT_EQ(range.Start(), 4);
    EXPECT_EQ(range.End(), 4);
    // Only 2 characters are left before the end at 6, so the move stops there and returns 2.
    EXPECT_EQ(range.Move(wdCharacter, 10), 2);
    EXPECT_EQ(range.Start(), 6);
    // A negative count deletes backwards from the collapsed range at 6, removing "ef".
    EXPECT_EQ(range.Delete(wdCharacter, -2), 2);
    EXPECT_EQ(doc.Content().Text(), "abcd");
    range = doc.Range(1, 3);
    // setText replaces "bc" and the range then covers the new text.
    range.setText("XYZ");
    EXPECT_EQ(doc.Content().Text(), "aXYZd");
    EXPECT_EQ(range.Text(), "XYZ");
    // Delete on a non-collapsed range removes it and returns 1, not its length.
    EXPECT_EQ(doc.Range(0, 1).Delete(), 1);
    EXPECT_EQ(doc.Content().Text(), "XYZd");
}

TEST_F(cWordTest, SelectionMovesCollapsesAndTypes)
{
    cWordDocument doc = newDocument({"one", "two"});
    cWordSelection sel = doc.ActiveWindow().Selection();
    // "one\ntwo": positions 1..5 cover "ne", the paragraph end and "t".
    sel.SetRange(1, 5);
    EXPECT_EQ(sel.Text(), "ne\nt");
    // Move collapses the selection to its end, 5, then moves to 6.
    EXPECT_EQ(sel.Move(wdCharacter, 1), 1);
    EXPECT_EQ(sel.Start(), 6);
    EXPECT_EQ(sel.End(), 6);
    EXPECT_EQ(sel.MoveStart(wdCharacter, -2), -2);
    EXPECT_EQ(sel.Text(), "tw");
    sel.Collapse(wdCollapseEnd);
    // Typing at 6 inserts before "o" and leaves the insertion point after the typed text, at 7.
    sel.TypeText("!");
    EXPECT_EQ(doc.Content().Text(), "one\ntw!o");
    EXPECT_EQ(sel.Start(), 7);
    sel.setStart(0);
    sel.setEnd(3);
    EXPECT_EQ(sel.Text(), "one");
    // Deleting the selected "one" returns 1, one unit, and leaves the paragraph end.
    EXPECT_EQ(sel.Delete(), 1);
    EXPECT_EQ(doc.Content().Text(), "\ntw!o");
    // Moving by paragraph is refused with a failure.
    EXPECT_THROW(sel.Move(wdParagraph, 1), cFailure);
}

TEST_F(cWordTest, BookmarksCoverRangesAndAreFoundSelectedAndDeleted)
{
    cWordDocument doc = newDocument({"Title", "Body text", "End"});
    cWordBookmarks marks = doc.Bookmarks();
    // "Title\nBody text\nEnd": 6..15 covers "Body text"; "Start" is collapsed at 6.
    marks.Add("Body", doc.Range(6, 15));
    marks.Add("Start", doc.Range(6, 6));
    EXPECT_TRUE(marks.Exists("Body"));
    EXPECT_FALSE(marks.Exists("Missing"));
    EXPECT_EQ(marks.Item("Body").Text(), "Body text");

    cWordSelection sel = doc.ActiveWindow().Selection();
    sel.GoToBookmark("Body");
    EXPECT_EQ(sel.Start(), 6);
    EXPECT_EQ(sel.End(), 15);
    sel.GoToBookmark("Start");
    EXPECT_EQ(sel.Start(), 6);
    EXPECT_EQ(sel.End(), 6);

    // adding under an existing name moves the bookmark
    marks.Add("Body", doc.Range(0, 5));
    EXPECT_EQ(marks.Item("Body").Text(), "Title");
    // Moving "Body" does not add a name: there are still two bookmarks.
    EXPECT_EQ(marks.Names().size(), 2);

    // text typed inside the span stays covered
    doc.Range(16, 16).InsertAfter("The ");
    // "The " is typed at 16, before "End", so 16..23 covers "The End".
    marks.Add("Tail", doc.Range(16, 23));
    EXPECT_EQ(marks.Item("Tail").Text(), "The End");

    marks.Delete("Body");
    EXPECT_FALSE(marks.Exists("Body"));
    // Deleting a bookmark leaves the text it covered.
    EXPECT_EQ(doc.Content().Text(), "Title\nBody text\nThe End");
}

TEST_F(cWordTest, MissingBookmarksFailClearly)
{
    cWordDocument doc = newDocument({"text"});
    cWordSelection sel = doc.ActiveWindow().Selection();
    sel.SetRange(1, 2);
    try {
        sel.GoToBookmark("Start");
        FAIL() << "no failure";
    } catch (const cFailure& failure) {
        EXPECT_EQ(failure.number(), errNo::WordProcessor);
        // The failure names the missing bookmark in quotes.
        EXPECT_TRUE(failure.description().contains("\"Start\"")) << qPrintable(failure.description());
    }
    EXPECT_EQ(sel.Start(), 1) << "a failed GoTo leaves the selection alone";
    EXPECT_THROW(doc.Bookmarks().Item("Start"), cFailure);
    EXPECT_THROW(doc.Bookmarks().Delete("Start"), cFailure);
}

TEST_F(cWordTest, BuiltInBookmarksReachStartEndAndPage)
{
    cWordDocument doc = newDocument({"first", "second"});
    // The page break goes at 6, the start of "second", and appears as its own "\n".
    doc.Range(6, 6).InsertBreak(wdPageBreak);
    ASSERT_EQ(doc.Content().Text(), "first\n\nsecond");
    cWordSelection sel = doc.ActiveWindow().Selection();
    sel.GoToBookmark("\\EndOfDoc");
    // The document's end is after "second", 13 characters in.
    EXPECT_EQ(sel.Start(), 13);
    // From the end, \Page selects page 2, which holds only "second" and starts at 7.
    sel.GoToBookmark("\\Page");
    EXPECT_EQ(sel.Text(), "second");
    EXPECT_EQ(sel.Start(), 7);
    sel.GoToBookmark("\\StartOfDoc");
    EXPECT_EQ(sel.Start(), 0);
    sel.GoToBookmark("\\Page");
    EXPECT_EQ(sel.Start(), 0);
    // Page 1 takes in "first", its paragraph end and the page break.
    EXPECT_EQ(sel.End(), 7) << "a page ends where the next one starts";
    EXPECT_EQ(sel.Text(), "first\n\n");
}

TEST_F(cWordTest, FindSelectsAndReplaceAllReplacesEveryOccurrence)
{
    cWordDocument doc = newDocument({"<<Date>> and <<Theme>>", "again <<Date>>"});
    cWordSelection sel = doc.ActiveWindow().Selection();
    sel.GoToBookmark("\\StartOfDoc");
    cWordFind find = sel.Find();
    find.Text = "<<Theme>>";
    ASSERT_TRUE(find.Execute());
    // "<<Date>> and " is 13 characters, so the first match starts at 13.
    EXPECT_EQ(sel.Start(), 13);
    EXPECT_EQ(sel.Text(), "<<Theme>>");

    find.Text = "<<Date>>";
    find.ReplacementText = "24.12.2024";
    EXPECT_TRUE(find.Execute(wdReplaceAll));
    EXPECT_EQ(doc.Content().Text(), "24.12.2024 and <<Theme>>\nagain 24.12.2024");
    // The first replace left no "<<Date>>", so the second finds nothing and returns false.
    EXPECT_FALSE(find.Execute(wdReplaceAll)) << "nothing left to replace";

    // searching on from the end wraps only when asked to
    sel.GoToBookmark("\\EndOfDoc");
    find.Text = "<<Theme>>";
    find.Wrap = wdFindStop;
    // From the end with wdFindStop the search does not wrap back to "<<Theme>>" at 13.
    EXPECT_FALSE(find.Execute());
    find.Wrap = wdFindContinue;
    find.ReplacementText = "Advent";
    // With wdFindContinue it wraps, and wdReplaceOne leaves the selection on the replacement.
    EXPECT_TRUE(find.Execute(wdReplaceOne));
    EXPECT_EQ(sel.Text(), "Advent");
}

TEST_F(cWordTest, StylesAreMadeAppliedAndRead)
{
    cWordDocument doc = newDocument({"Title", "Verse one"});
    cWordStyle title = doc.Styles().Add("TeskSongTitle");
    title.setFontSize(15);
    title.setBold(true);
    title.setSpaceBefore(12);
    title.setAlignment(wdAlignParagraphCenter);
    title.setBoxed(true);
    EXPECT_DOUBLE_EQ(title.FontSize(), 15);
    EXPECT_TRUE(title.Bold());
    EXPECT_TRUE(title.Boxed());
    // Spacing is compared within 0.1 point, not exactly.
    EXPECT_NEAR(title.SpaceBefore(), 12, 0.1);
    EXPECT_EQ(title.Alignment(), wdAlignParagraphCenter);

    cWordRange first = doc.Range(0, 5);
    first.setStyle("TeskSongTitle");
    EXPECT_EQ(first.Style(), "TeskSongTitle");
    EXPECT_DOUBLE_EQ(first.FontSize(), 15);
    EXPECT_NE(doc.Range(6, 7).Style(), "TeskSongTitle");
    // Unknown style names fail, whether applied or looked up.
    EXPECT_THROW(doc.Range(6, 7).setStyle("NoSuchStyle"), cFailure);
    EXPECT_THROW(doc.Styles().Item("NoSuchStyle"), cFailure);

    cWordSelection sel = doc.ActiveWindow().Selection();
    // 7 is inside "Verse one", the second paragraph.
    sel.SetRange(7, 7);
    sel.setStyle("TeskSongTitle");
    // Spacing set directly on the selection changes only its own paragraph, not the style.
    sel.setSpaceBefore(0);
    EXPECT_EQ(sel.Style(), "TeskSongTitle");
    EXPECT_NEAR(sel.SpaceBefore(), 0, 0.01);
    EXPECT_NEAR(first.SpaceBefore(), 12, 0.1) << "direct spacing stays on its paragraph";
}

TEST_F(cWordTest, FontStepsChangeTheSelectedTextOnly)
{
    cWordDocument doc = newDocument({"small", "big"});
    const double before = doc.Range(0, 1).FontSize();
    cWordSelection sel = doc.ActiveWindow().Selection();
    // 6..9 is "big"; growing it leaves "small" at its old size.
    sel.SetRange(6, 9);
    sel.FontGrow();
    EXPECT_GT(doc.Range(6, 7).FontSize(), before);
    EXPECT_DOUBLE_EQ(doc.Range(0, 1).FontSize(), before);
    sel.SetRange(0, 5);
    sel.FontShrink();
    EXPECT_LT(doc.Range(0, 1).FontSize(), before);
}

TEST_F(cWordTest, PicturesScaleResizeAndKeepTheirProportions)
{
    cWordDocument doc = newDocument({"ab"});
    cWordRange at = doc.Range(1, 1);
    cWordInlineShape picture = doc.InlineShapes().AddPicture(writePng("p.png", 200, 100), at);
    EXPECT_EQ(at.Start(), 1) << "the range stays before the picture";
    EXPECT_EQ(at.End(), 1);
    // 200 by 100 pixels at 96 per inch are 150 by 75 points (200 / 96 * 72 = 150).
    EXPECT_NEAR(picture.Width(), 150, 1) << "96 pixels to the inch";
    EXPECT_NEAR(picture.Height(), 75, 1);
    EXPECT_TRUE(picture.LockAspectRatio());

    picture.setScaleWidth(50);
    picture.setScaleHeight(50);
    EXPECT_NEAR(picture.ScaleWidth(), 50, 0.5);
    // Half of 75 points is 37.5.
    EXPECT_NEAR(picture.Height(), 37.5, 0.5);

    picture.setHeight(175);
    // The locked 2:1 ratio turns a height of 175 into a width of 350.
    EXPECT_NEAR(picture.Width(), 350, 1) << "the width follows while the ratio is locked";
    picture.setLockAspectRatio(false);
    picture.setWidth(100);
    // Unlocked, a new width leaves the height at 175.
    EXPECT_NEAR(picture.Height(), 175, 0.5);
    EXPECT_EQ(doc.InlineShapes().Count(), 1);

    // a picture put in place of a range replaces what it covers
    doc.InlineShapes().AddPicture(writePng("q.png", 10, 10), doc.Range(1, 2));
    EXPECT_EQ(doc.InlineShapes().Count(), 1);
    EXPECT_EQ(doc.Content().End(), 3);
}

TEST_F(cWordTest, PictureFilesThatAreNoPicturesFail)
{
    cWordDocument doc = newDocument({"ab"});
    // A text file with a picture's file extension; the content decides, not the name.
    QFile text(path("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is not a picture at all\n");
    text.close();
    try {
        doc.InlineShapes().AddPicture(path("notes.png"), doc.Range(0, 0));
        FAIL() << "no failure";
    } catch (const cFailure& failure) {
        EXPECT_TRUE(failure.description().contains("not a picture")) << qPrintable(failure.description());
    }
    EXPECT_THROW(doc.InlineShapes().AddPicture(path("missing.png"), doc.Range(0, 0)), cFailure);
    // Neither failed insertion leaves a picture or changes the text.
    EXPECT_EQ(doc.InlineShapes().Count(), 0);
    EXPECT_EQ(doc.Content().Text(), "ab");
}

TEST_F(cWordTest, HtmlFilesAreInsertedAsParagraphsAndTheRangeCoversThem)
{
    cWordDocument doc = newDocument({"before", "after"});
    QFile html(path("item.html"));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<html><body><p>Our Father</p><p>who art in heaven<br>hallowed</p></body></html>");
    html.close();
    // 7 is the start of "after", so the file goes in between the two paragraphs.
    cWordRange range = doc.Range(7, 7);
    range.InsertFile(path("item.html"));
    // The range grows over the inserted paragraphs; the <br> becomes a new line.
    EXPECT_TRUE(range.Text().startsWith("Our Father\nwho art in heaven\nhallowed")) << qPrintable(range.Text());
    EXPECT_TRUE(doc.Content().Text().startsWith("before\nOur Father")) << qPrintable(doc.Content().Text());
    EXPECT_TRUE(doc.Content().Text().endsWith("after"));
    EXPECT_THROW(range.InsertFile(path("missing.html")), cFailure);
}

TEST_F(cWordTest, SavedDocumentsKeepTextStylesAndBookmarksAsWord97)
{
    cWordDocument doc = newDocument({"Title", "Body"});
    doc.Styles().Add("TeskReadingTitle").setBold(true);
    doc.Range(0, 5).setStyle("TeskReadingTitle");
    doc.Bookmarks().Add("Start", doc.Range(6, 6));
    // The edits above mark a new document as unsaved.
    EXPECT_FALSE(doc.Saved());

    cWordDocument again = roundTrip(doc, "kept.doc");
    EXPECT_TRUE(again.Saved());
    EXPECT_EQ(again.FullName(), path("kept.doc"));
    EXPECT_EQ(again.Content().Text(), "Title\nBody");
    EXPECT_EQ(again.Range(0, 1).Style(), "TeskReadingTitle");
    EXPECT_TRUE(again.Styles().Item("TeskReadingTitle").Bold());
    EXPECT_EQ(again.Bookmarks().Item("Start").Start(), 6);

    // 10 is the end of "Body" (6 + 4), so the reopened file must read "Body text".
    again.Range(10, 10).InsertAfter(" text");
    EXPECT_FALSE(again.Saved());
    again.Save();
    EXPECT_TRUE(again.Saved());
    again.Close();
    // Reopening from disk proves Save wrote the change before Close.
    EXPECT_EQ(sharedWord().Documents().Open(path("kept.doc")).Content().Text(), "Title\nBody text");
}

TEST_F(cWordTest, PdfExportWritesAllPages)
{
    cWordDocument doc = newDocument({"page 1"});
    // Each pass puts a page break and the next page's text at the document's end, giving 4 pages.
    for (int page = 2; page <= 4; ++page) {
        cWordRange end = doc.Content();
        end.Collapse(wdCollapseEnd);
        end.InsertBreak(wdPageBreak);
        end.InsertAfter(QString("page %1").arg(page));
    }
    EXPECT_EQ(doc.ComputeStatisticsPages(), 4);
    doc.ExportAsPDF(path("out.pdf"));
    QProcess info;
    // pdfinfo reports the page count of the written file; the test waits up to 30 seconds for it.
    info.start("pdfinfo", {path("out.pdf")});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+4\\b")));
}

TEST_F(cWordTest, ZoomAndViewSettingsAreKept)
{
    cWordDocument doc = newDocument({"zoom"});
    cWordZoom zoom = doc.ActiveWindow().View().Zoom();
    zoom.setPageColumns(2);
    zoom.setPageRows(2);
    zoom.setPercentage(75);
    EXPECT_EQ(zoom.PageColumns(), 2);
    EXPECT_EQ(zoom.PageRows(), 2);
    EXPECT_EQ(zoom.Percentage(), 75);
    // A fit is none until set, even after columns, rows and percentage are set.
    EXPECT_EQ(zoom.PageFit(), wdPageFitNone);
    zoom.setPageFit(wdPageFitBestFit);
    EXPECT_EQ(zoom.PageFit(), wdPageFitBestFit);
    EXPECT_EQ(doc.ActiveWindow().View().Type(), wdPrintView);
    doc.ActiveWindow().setWindowState(wdWindowStateMinimize);
    EXPECT_EQ(doc.ActiveWindow().WindowState(), wdWindowStateMinimize);
}

TEST_F(cWordTest, APictureAloneInItsParagraphCountsOnce)
{
    // "A\n\nB": position 2 is the empty middle paragraph.
    cWordDocument doc = newDocument({"A", "", "B"});
    doc.InlineShapes().AddPicture(writePng("alone.png", 30, 20), doc.Range(2, 2));
    EXPECT_EQ(doc.InlineShapes().Count(), 1);
    EXPECT_EQ(doc.Range(2, 3).InlineShapes().size(), 1);
    EXPECT_EQ(doc.Content().InlineShapes().size(), 1);
    // The picture becomes character 2 of the empty paragraph, so "B" moves from 3 to 4.
    EXPECT_EQ(doc.Range(4, 5).Text(), "B");
    doc.Bookmarks().Add("after", doc.Range(4, 5));
    EXPECT_EQ(doc.Bookmarks().Item("after").Start(), 4);
}

TEST_F(cWordTest, DuplicatesMoveTheirEdgesAndSpanBetweenRanges)
{
    cWordDocument doc = newDocument({"abcdef", "gh"});
    cWordRange range = doc.Range(2, 4);
    // The duplicate moves on its own; the original keeps its 2..4.
    cWordRange copy = range.Duplicate();
    EXPECT_EQ(copy.Text(), "cd");
    EXPECT_EQ(copy.MoveStart(wdCharacter, -1), -1);
    EXPECT_EQ(copy.MoveEnd(wdCharacter, 2), 2);
    EXPECT_EQ(copy.Text(), "bcdef");
    EXPECT_EQ(range.Text(), "cd"); // the original stays
    EXPECT_EQ(copy.MoveEnd(wdCharacter, 1), 1);
    // Moving the end over position 6 takes in the paragraph end.
    EXPECT_EQ(copy.Text(), "bcdef\n");
    // A start moved beyond the end takes the end along, and the other way.
    cWordRange tail = doc.Range(6, 7);
    // 6..7 moved 3 forward puts the start at 9, past the end, so the end goes with it.
    EXPECT_EQ(tail.MoveStart(wdCharacter, 3), 3);
    EXPECT_EQ(tail.Start(), 9);
    EXPECT_EQ(tail.End(), 9);
    // Moving the end 5 back to 4, before the start, pulls the start along.
    EXPECT_EQ(tail.MoveEnd(wdCharacter, -5), -5);
    EXPECT_EQ(tail.Start(), 4);
    EXPECT_EQ(tail.End(), 4);
    // 9 is the document's end, so the end cannot move and 0 comes back.
    EXPECT_EQ(doc.Range(9, 9).MoveEnd(wdCharacter, 5), 0);

    cWordRange span = doc.Range(0, 0);
    // The new range takes the first range's start and the second range's end.
    span.SetRange(doc.Range(1, 2), doc.Range(7, 8));
    EXPECT_EQ(span.Start(), 1);
    EXPECT_EQ(span.End(), 8);
    EXPECT_EQ(span.Text(), "bcdef\ng");
}

TEST_F(cWordTest, TrimParagraphEndRemovesOnlyACoveredParagraphEnd)
{
    cWordDocument doc = newDocument({"one", "two", "three"});
    cWordRange paragraphEnd = doc.Range(0, 4);
    // 0..4 is "one\n"; removing its paragraph end joins "one" and "two".
    EXPECT_TRUE(paragraphEnd.TrimParagraphEnd());
    EXPECT_EQ(doc.Content().Text(), "onetwo\nthree");
    cWordRange word = doc.Range(0, 3);
    EXPECT_FALSE(word.TrimParagraphEnd()) << "no paragraph end at the range's end";
    cWordRange collapsed = doc.Range(7, 7);
    EXPECT_FALSE(collapsed.TrimParagraphEnd()) << "a collapsed range covers nothing";
    EXPECT_EQ(doc.Content().Text(), "onetwo\nthree");
}

// Imported content: the host's verse break (a blank line) parts a paragraph,
// and a table's own paragraph end stays where the file ends with the table.
TEST_F(cWordTest, VersesBecomeParagraphsAndATableKeepsItsParagraph)
{
    cWordDocument doc = newDocument({"before", "after"});
    QFile html(path("hymn.html"));
    ASSERT_TRUE(html.open(QIODevice::WriteOnly));
    html.write("<html><body><p>1. Line a<br>\r\nline b<br>\r\n<br>2. Line c</p>"
               "<table border=1><tr><td>Cell</td></tr></table></body></html>");
    html.close();
    cWordRange range = doc.Range(7, 7);
    range.InsertFile(path("hymn.html"));
    // After the insert the range does not end on a paragraph end it could trim.
    EXPECT_FALSE(range.TrimParagraphEnd());
    // The one blank line between "line b" and "2." splits the paragraph, so 1 is returned.
    EXPECT_EQ(range.BreakParagraphsAtBlankLines(), 1);
    const QString text = doc.Content().Text();
    EXPECT_TRUE(text.contains("1. Line a\nline b\n2. Line c")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Cell")) << qPrintable(text);
    EXPECT_TRUE(text.endsWith("after"));
    // With no blank line left a second call splits nothing.
    EXPECT_EQ(range.BreakParagraphsAtBlankLines(), 0);
}
