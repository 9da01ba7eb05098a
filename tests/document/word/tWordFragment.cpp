// A prepared fragment lands as the same calls one by one would have left
// the text: paragraphs in their styles, white space kept, bookmarks over
// their spans, and the slots filled in order behind everything before them.

#include "cWordTestEnvironment.h"

#include "document/word/cWordFragment.h"
#include "infra/cFailure.h"

TEST_F(cWordTest, FragmentsKeepParagraphsStylesSpacesBookmarksAndSlots)
{
    // "before" takes offsets 0 to 5 and its paragraph mark 6, so the empty paragraph, and the
    // Start bookmark, sit at 7.
    cWordDocument doc = newDocument({"before", "", "after"});
    doc.Styles().Add("TeskSongTitle").setBold(true);
    doc.Styles().Add("TeskSongContent").setFontSize(9);
    doc.Bookmarks().Add("Start", doc.Range(7, 7));

    cWordFragment fragment(doc.Range(7, 7).Style());
    fragment.startBookmark("BrelFirst");
    // The paragraph number is taken before its text is added. setStyle then styles that whole
    // paragraph, even after later text and slots.
    int mark = fragment.currentParagraph();
    fragment.addText("Hymn  1\tÆ & <ø>");
    fragment.setStyle(mark, "TeskSongTitle");
    fragment.addParagraph();
    mark = fragment.currentParagraph();
    // A slot is a place the fragment leaves open. Its function fills it once the fragment has been
    // inserted, in the order the slots were added.
    fragment.addSlot([](cWordRange& at) { at.InsertAfter("filled one"); });
    fragment.addLineBreak();
    // The "\r\n" reads back as a single "\n", as the expected text shows.
    fragment.addText(" verse\r\nsecond");
    fragment.setStyle(mark, "TeskSongContent");
    fragment.addParagraph();
    fragment.endBookmark("BrelFirst");
    fragment.addParagraph();
    fragment.addSlot([](cWordRange& at) { at.InsertAfter("filled two"); });

    cWordRange at = doc.Bookmarks().Item("Start");
    at.InsertFragment(fragment);
    // a line break reads as a paragraph end does
    const QString expected = "Hymn  1\tÆ & <ø>\nfilled one\n verse\nsecond\n\nfilled two";
    EXPECT_EQ(doc.Content().Text(), "before\n" + expected + "\nafter");
    EXPECT_EQ(at.Text(), expected) << "the range covers the fragment";

    EXPECT_EQ(doc.Range(7, 8).Style(), "TeskSongTitle");
    // "Hymn  1\tÆ & <ø>\n" is 16 characters long, so the second paragraph starts at 7 + 16 = 23.
    const long verse = 7 + QString("Hymn  1\tÆ & <ø>\n").size();
    EXPECT_EQ(doc.Range(verse, verse + 1).Style(), "TeskSongContent");
    const long second = doc.Content().Text().indexOf("second");
    EXPECT_EQ(doc.Range(second, second + 1).Style(), "TeskSongContent");
    // second + 7 is just past "second" and its paragraph mark, on the following empty paragraph.
    EXPECT_EQ(doc.Range(second + 7, second + 7).Style(), "TeskSongContent") << "an empty paragraph inherits";

    ASSERT_TRUE(doc.Bookmarks().Exists("BrelFirst"));
    EXPECT_EQ(doc.Bookmarks().Item("BrelFirst").Text(), "Hymn  1\tÆ & <ø>\nfilled one\n verse\nsecond\n");
    const QStringList names = doc.Bookmarks().Names();
    // Only Start and BrelFirst remain; the slots leave no bookmarks behind.
    EXPECT_EQ(names.size(), 2) << qPrintable(names.join(", ")) << ": no slot is left behind";
    EXPECT_EQ(doc.Bookmarks().Item("Start").Start(), 7) << "a bookmark at the insertion point stays before it";
}

TEST_F(cWordTest, FragmentSlotAtTheStartOfABookmarkFillsInsideIt)
{
    cWordDocument doc = newDocument({"x", ""});
    cWordFragment fragment;
    fragment.startBookmark("BrelItem");
    fragment.addSlot([](cWordRange& at) { at.InsertAfter("inside"); });
    fragment.addParagraph();
    fragment.endBookmark("BrelItem");
    // "x" and its paragraph mark take offsets 0 and 1, so offset 2 is the empty second paragraph.
    cWordRange at = doc.Range(2, 2);
    at.InsertFragment(fragment);
    EXPECT_EQ(doc.Bookmarks().Item("BrelItem").Text(), "inside\n");
    EXPECT_EQ(doc.Content().Text(), "x\ninside\n");
}
