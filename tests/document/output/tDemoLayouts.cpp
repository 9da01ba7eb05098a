// Documents made from the demo page templates (title page, picture
// paragraph, boxed service information, liturgy items after "Start") and
// filled with numbered items: every panel of the source layout must stand,
// word for word and in its fonts, at the place of the imposed sheet where it
// is read once the sheet is printed double-sided and folded. A table that
// runs across pages imposes as any other content.

#include "outputTestSupport.h"

#include "../word/cWordTestEnvironment.h"

#include "cDemoPageTemplates.h"
#include "document/cPrintWord.h"
#include "support/cPdfPanels.h"
#include "templates/cPageTemplate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct cDemoCase {
    const char* name;
    const char* templateFile;
    int printFormat;
    int partsPerPage;
    int pages;      // of the source layout
    int extraItems; // added once the last page has begun
    int tableRows = 0; // a table of that many rows first
};

const cDemoCase kDemoCases[] = {
    {"BookletOfEightPages", "Booklet.dot", cPageTemplate::kBooklet, 2, 8, 8},
    {"BookletOfThreePages", "Booklet.dot", cPageTemplate::kBooklet, 2, 3, 8},
    {"BookletOfSixteenPages", "Booklet.dot", cPageTemplate::kBooklet, 2, 16, 8},
    {"TriFold", "TriFold.dot", cPageTemplate::kTriFold, 3, 2, 12},
    {"HalfSheet", "HalfSheet.dot", cPageTemplate::kHalfSheet, 2, 1, 8},
    // a table that runs across column and page ends
    {"BookletWithATableAcrossPages", "Booklet.dot", cPageTemplate::kBooklet, 2, 4, 2, 90},
};

// The demo page templates, written once for the program's cases.
QString templatesFolder()
{
    static QTemporaryDir folder;
    static const bool written = [] {
        QString error;
        const bool done = writeDemoPageTemplates(sharedWord(), folder.path(), &error);
        EXPECT_TRUE(done) << qPrintable(error);
        return done;
    }();
    return written ? folder.path() : QString();
}

class cDemoLayoutCases : public cOutputTest, public ::testing::WithParamInterface<cDemoCase> {
protected:
    // The template filled after "Start" with a table of `tableRows` rows
    // and hymns until the layout has `pages` pages, and then with `extra`
    // hymns more.
    QString writeFromTemplate(const QString& templateFile, int pages, int extra, int tableRows)
    {
        cWordDocument doc = sharedWord().Documents().Open(QDir(templatesFolder()).filePath(templateFile));
        if (tableRows > 0) {
            QString rows;
            for (int row = 1; row <= tableRows; ++row)
                rows += QStringLiteral("<tr><td>Row %1</td><td>Response %1 of the people</td></tr>").arg(row);
            const QString html = path("table.html");
            QFile file(html);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(("<html><body><table border=1>" + rows + "</table></body></html>").toUtf8());
            file.close();
            cWordRange at = doc.Bookmarks().Item("Start");
            at.Collapse(wdCollapseEnd);
            at.InsertFile(html);
        }
        fillWithHymns(doc, pages, extra);
        const QString file = path("source.doc");
        doc.SaveAs(file, wdFormatDocument);
        doc.Close();
        return file;
    }
};

} // namespace

TEST_P(cDemoLayoutCases, EveryPanelIsReadInSequenceWhenFolded)
{
    const cDemoCase& c = GetParam();
    const QString source = writeFromTemplate(c.templateFile, c.pages, c.extraItems, c.tableRows);
    cWordDocument original = sharedWord().Documents().Open(source);
    original.ExportAsPDF(path("source.pdf"));
    original.Close();
    ASSERT_EQ(pdfPageCount(path("source.pdf")), c.pages);
    if (c.tableRows > 0) {
        auto pageOf = [&](const QString& text) {
            for (int page = 1; page <= c.pages; ++page)
                if (pdfText(path("source.pdf"), page).contains(text))
                    return page;
            return 0;
        };
        EXPECT_LT(pageOf("Response 1 of"), pageOf(QStringLiteral("Response %1 of").arg(c.tableRows)))
            << "the table runs across a page end";
    }

    cPrintWord output;
    runOutput(output, source, c.printFormat, path("imposed.pdf"));
    ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
    const int columns = int(output.columns().size());
    EXPECT_GE(columns, c.pages * c.partsPerPage - 1);
    EXPECT_LE(columns, c.pages * c.partsPerPage);

    // Held against the source by the folding rule alone, from the two PDFs.
    const cPageColumns layout{c.partsPerPage, 36, 36};
    const QStringList differences = compareImposed(path("source.pdf"), path("imposed.pdf"), c.printFormat, layout);
    EXPECT_TRUE(differences.isEmpty()) << qPrintable(differences.join('\n'));
    const QStringList clipped = clippedPictures(path("imposed.pdf"), layout);
    EXPECT_TRUE(clipped.isEmpty()) << qPrintable(clipped.join('\n'));
}

INSTANTIATE_TEST_SUITE_P(Templates, cDemoLayoutCases, ::testing::ValuesIn(kDemoCases),
                         [](const ::testing::TestParamInfo<cDemoCase>& info) { return std::string(info.param.name); });
