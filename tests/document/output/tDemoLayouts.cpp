// Documents made from the demo page templates (title page, picture
// paragraph, boxed service information, liturgy items after "Start") and
// filled with numbered items: every panel of the source layout must stand,
// word for word, at the place of the imposed sheet where it is read once
// the sheet is printed double-sided and folded.

#include "outputTestSupport.h"

#include "../word/cWordTestEnvironment.h"

#include "cDemoPageTemplates.h"
#include "document/cPrintOrder.h"
#include "document/cPrintWord.h"
#include "templates/cPageTemplate.h"

#include <QDir>
#include <QRegularExpression>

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
    {"TriFold", "TriFold.dot", cPageTemplate::kTriFold, 3, 2, 12},
    {"HalfSheet", "HalfSheet.dot", cPageTemplate::kHalfSheet, 2, 1, 8},
};

QString squeezed(QString text)
{
    return text.remove(QRegularExpression("\\s+"));
}

// The output position (1-based) of each source column, independent of the
// word processor: the folding rule of each format.
QList<int> positionsOf(int printFormat, int columns)
{
    std::vector<cPrintColumn> list;
    for (int i = 1; i <= columns; ++i) {
        cPrintColumn column;
        column.pColumnID = i;
        list.push_back(column);
    }
    int panels = 0;
    cPrintOrder::resolve(printFormat, list, panels);
    QList<int> positions;
    for (const cPrintColumn& column : list)
        positions << column.pPrintOrder;
    return positions;
}

class cDemoLayoutCases : public cOutputTest, public ::testing::WithParamInterface<cDemoCase> {
protected:
    // The template filled after "Start" with hymns until the layout has
    // `pages` pages, and then with `extra` hymns more.
    QString writeFromTemplate(const QString& templateFile, int pages, int extra)
    {
        QString error;
        EXPECT_TRUE(writeDemoPageTemplates(sharedWord(), path("templates"), &error)) << qPrintable(error);
        cWordDocument doc = sharedWord().Documents().Open(QDir(path("templates")).filePath(templateFile));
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

    const QString imposed = path("imposed.pdf");
    const int expectedPages = c.printFormat == cPageTemplate::kBooklet ? output.panelCount() / 2 : 2;
    EXPECT_EQ(pdfPageCount(imposed), expectedPages);
    const QList<int> positions = positionsOf(c.printFormat, columns);
    for (int i = 1; i <= columns; ++i) {
        SCOPED_TRACE(QString("source column %1").arg(i).toStdString());
        const QString panel = squeezed(pdfText(path("source.pdf"), (i - 1) / c.partsPerPage + 1,
                                               (i - 1) % c.partsPerPage, c.partsPerPage));
        ASSERT_FALSE(panel.isEmpty());
        QList<int> places;
        if (c.printFormat == cPageTemplate::kHalfSheet)
            places = {2 * i - 1, 2 * i}; // both halves of sheet side i
        else
            places = {positions[i - 1]};
        for (int place : places) {
            const QString there = squeezed(pdfText(imposed, (place - 1) / c.partsPerPage + 1,
                                                   (place - 1) % c.partsPerPage, c.partsPerPage));
            EXPECT_EQ(there, panel) << "output position " << place;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, cDemoLayoutCases, ::testing::ValuesIn(kDemoCases),
                         [](const ::testing::TestParamInfo<cDemoCase>& info) { return std::string(info.param.name); });
