// Documents made from the demo page templates (title page, picture
// paragraph, boxed service information, liturgy items after "Start") and
// filled with numbered items: every panel of the source layout must stand,
// word for word and in its fonts, at the place of the imposed sheet where it
// is read once the sheet is printed double-sided and folded.

#include "outputTestSupport.h"

#include "../word/cWordTestEnvironment.h"

#include "cDemoPageTemplates.h"
#include "document/cPrintWord.h"
#include "support/cPdfPanels.h"
#include "templates/cPageTemplate.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

struct cDemoCase {
    const char* name;
    const char* templateFile;
    int printFormat;
    int partsPerPage;
    int pages;      // of the source layout
    int extraItems; // added once the last page has begun
};

const cDemoCase kDemoCases[] = {
    {"BookletOfEightPages", "Booklet.dot", cPageTemplate::kBooklet, 2, 8, 8},
    {"BookletOfThreePages", "Booklet.dot", cPageTemplate::kBooklet, 2, 3, 8},
    {"BookletOfSixteenPages", "Booklet.dot", cPageTemplate::kBooklet, 2, 16, 8},
    {"TriFold", "TriFold.dot", cPageTemplate::kTriFold, 3, 2, 12},
    {"HalfSheet", "HalfSheet.dot", cPageTemplate::kHalfSheet, 2, 1, 8},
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
    // The template filled after "Start" with hymns until the layout has
    // `pages` pages, and then with `extra` hymns more.
    QString writeFromTemplate(const QString& templateFile, int pages, int extra)
    {
        cWordDocument doc = sharedWord().Documents().Open(QDir(templatesFolder()).filePath(templateFile));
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
    const QString source = writeFromTemplate(c.templateFile, c.pages, c.extraItems);
    cWordDocument original = sharedWord().Documents().Open(source);
    original.ExportAsPDF(path("source.pdf"));
    original.Close();
    ASSERT_EQ(pdfPageCount(path("source.pdf")), c.pages);

    cPrintWord output;
    runOutput(output, source, c.printFormat, path("imposed.pdf"));
    ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
    const int columns = int(output.columns().size());
    EXPECT_GE(columns, c.pages * c.partsPerPage - 1);
    EXPECT_LE(columns, c.pages * c.partsPerPage);

    // Held against the source by the folding rule alone, from the two PDFs.
    const cPageColumns layout{c.partsPerPage, 36, 36};
    EXPECT_EQ(compareImposed(path("source.pdf"), path("imposed.pdf"), c.printFormat, layout), QStringList());
    EXPECT_EQ(clippedPictures(path("imposed.pdf"), layout), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Templates, cDemoLayoutCases, ::testing::ValuesIn(kDemoCases),
                         [](const ::testing::TestParamInfo<cDemoCase>& info) { return std::string(info.param.name); });
