// The demo page templates load with their page layout, styles, bookmarks
// and placeholders.

#include "cWordTestEnvironment.h"

#include "cDemoPageTemplates.h"

#include <QFileInfo>

class cDemoPageTemplatesTest : public cWordTest {
protected:
    // Runs once for the whole suite. The templates go into a folder that lives until
    // TearDownTestSuite, and the outcome is kept in written.
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        QString error;
        written = writeDemoPageTemplates(sharedWord(), folder->path(), &error);
        // EXPECT rather than ASSERT, so the error text is reported here. Each test then asserts
        // written first and stops at once instead of opening files that were never written.
        EXPECT_TRUE(written) << qPrintable(error);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline bool written = false;
};

TEST_F(cDemoPageTemplatesTest, EachFormatHasItsPageLayout)
{
    ASSERT_TRUE(written);
    const struct {
        const char* file;
        WdOrientation orientation;
        int columns;
    } cases[] = {{"Plain.dot", wdOrientPortrait, 1},
                 {"Booklet.dot", wdOrientLandscape, 2},
                 {"TriFold.dot", wdOrientLandscape, 3},
                 {"HalfSheet.dot", wdOrientLandscape, 2}};
    // Four templates are listed, matching the four cases above, so no template goes unchecked.
    ASSERT_EQ(demoPageTemplates().size(), 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        cWordDocument doc = sharedWord().Documents().Open(QDir(folder->path()).filePath(c.file));
        EXPECT_EQ(doc.PageSetup().Orientation(), c.orientation);
        EXPECT_EQ(doc.PageSetup().TextColumns(), c.columns);
        // Portrait pages are expected to be 595.3 wide and landscape pages 841.9, each within 1.
        EXPECT_NEAR(doc.PageSetup().PageWidth(), c.orientation == wdOrientPortrait ? 595.3 : 841.9, 1);
        doc.Close();
    }
}

TEST_F(cDemoPageTemplatesTest, EachTemplateHasTheStylesBookmarksAndPlaceholders)
{
    ASSERT_TRUE(written);
    for (const cDemoPageTemplate& layout : demoPageTemplates()) {
        SCOPED_TRACE(qPrintable(layout.fileName));
        cWordDocument doc = sharedWord().Documents().Open(QDir(folder->path()).filePath(layout.fileName));
        for (const char* style : {"TeskSongTitle", "TeskSongContent", "TeskReadingTitle", "TeskReadingContent",
                                  "TeskLiturgyItemTitle", "TeskLiturgyItemContent", "TeskBranch", "TeskMainBranch"})
            EXPECT_TRUE(doc.Styles().Exists(style)) << style;
        EXPECT_TRUE(doc.Bookmarks().Exists("Start"));
        EXPECT_TRUE(doc.Bookmarks().Exists("Picture"));
        const QString text = doc.Content().Text();
        for (const char* placeholder : {"<<FeastName>>", "<<Time>>", "<<Location>>", "<<Date>>", "<<ServType>>",
                                        "<<Theme>>", "<<BibRef>>", "<<Donation>>", "<<Collection>>", "<<Music>>",
                                        "<<DayColor>>", "<<Readings>>", "<<PrayerOfTheDay>>", "<<Pastor>>"})
            EXPECT_TRUE(text.contains(placeholder)) << placeholder;
        // "Start" is the last, empty paragraph, after every placeholder
        cWordRange start = doc.Bookmarks().Item("Start");
        // Start begins at the document's end, so anything inserted there lands after every
        // placeholder.
        EXPECT_EQ(start.Start(), doc.Content().End());
        EXPECT_EQ(start.Style(), "TeskLiturgyItemContent");
        EXPECT_EQ(doc.Bookmarks().Item("Picture").Text(), "");
        doc.Close();
    }
}

TEST_F(cDemoPageTemplatesTest, TheBookletTitlePageFillsTheFirstColumn)
{
    ASSERT_TRUE(written);
    cWordDocument doc = sharedWord().Documents().Open(QDir(folder->path()).filePath("Booklet.dot"));
    cWordSelection sel = doc.ActiveWindow().Selection();
    sel.GoToBookmark("Start");
    // A vertical position of 0 or less relative to the text boundary marks the top of a column.
    // Together with a position right of the page's middle on page 1, this puts Start at the top of
    // the second column.
    EXPECT_LE(sel.Information(wdVerticalPositionRelativeToTextBoundary), 0);
    EXPECT_GT(sel.Information(wdHorizontalPositionRelativeToPage), doc.PageSetup().PageWidth() / 2);
    EXPECT_EQ(sel.Information(wdActiveEndPageNumber), 1);

    // text written at "Start" goes to the second column; the title page stays
    sel.Range().InsertAfter("Prelude");
    sel.GoToBookmark("Picture");
    EXPECT_LT(sel.Information(wdHorizontalPositionRelativeToPage), doc.PageSetup().PageWidth() / 2);
}
