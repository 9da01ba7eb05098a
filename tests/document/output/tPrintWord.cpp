// The output on small made-up documents of known shape: every column holds
// numbered lines "Column k line j", so the columns found and the imposed PDF
// (page by page, part by part) show which column went where.

#include "outputTestSupport.h"

#include "../word/cWordTestEnvironment.h"

#include "document/cPrintWord.h"
#include "infra/CErrHandler.h"
#include "resources/cStringTable.h"
#include "templates/cPageTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

class cPrintWordTest : public cOutputTest {};

// ------------------------------------------------------------ column scan

struct cScanCase {
    const char* name;
    int printFormat;
    int textColumns;
    int columns;       // columns written, each after a column break
    int pages;         // pages of the source layout
    int found;         // columns the scan must find
    int lines = 4;     // lines of each column
};

const cScanCase kScanCases[] = {
    {"BookletOfFive", cPageTemplate::kBooklet, 2, 5, 3, 5},
    {"BookletOfEight", cPageTemplate::kBooklet, 2, 8, 4, 8},
    {"TriFoldOfSix", cPageTemplate::kTriFold, 3, 6, 2, 6},
    {"TriFoldOfFour", cPageTemplate::kTriFold, 3, 4, 2, 4},
    {"TriFoldOfOne", cPageTemplate::kTriFold, 3, 1, 1, 1},
    {"HalfSheetOfOne", cPageTemplate::kHalfSheet, 2, 1, 1, 1},
    {"HalfSheetOfTwo", cPageTemplate::kHalfSheet, 2, 2, 1, 2},
    // a column of one line does not swallow the next one
    {"TriFoldOfOneLineColumns", cPageTemplate::kTriFold, 3, 6, 2, 6, 1},
    {"BookletOfOneLineColumns", cPageTemplate::kBooklet, 2, 4, 2, 4, 1},
};

class cColumnScanCases : public cOutputTest, public ::testing::WithParamInterface<cScanCase> {};

TEST_P(cColumnScanCases, FindsEveryColumnOfTheLayout)
{
    const cScanCase& c = GetParam();
    const QString source = writeColumnsDocument("source.doc", c.textColumns, c.columns, c.lines);
    cPrintWord output;
    runOutput(output, source, c.printFormat, path("out.pdf"));
    ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
    EXPECT_EQ(output.pageCount(), c.pages);
    ASSERT_EQ(int(output.columns().size()), c.found);
    // in reading order: page by page, left to right
    for (int i = 0; i < c.found; ++i) {
        const cPrintColumn& column = output.columns()[size_t(i)];
        EXPECT_EQ(column.pColumnID, i + 1);
        EXPECT_EQ(column.pPage, i / c.textColumns + 1) << "column " << i + 1;
        EXPECT_EQ(column.pPageColumn, i % c.textColumns) << "column " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, cColumnScanCases, ::testing::ValuesIn(kScanCases),
                         [](const ::testing::TestParamInfo<cScanCase>& info) { return std::string(info.param.name); });

// Columns that flow from one into the next (no breaks, paragraphs wrapping
// across column ends): the imposed tri-fold loses no character at any
// column boundary and shows none twice.
TEST_F(cPrintWordTest, FlowingTextSplitsWhereTheLayoutBreaks)
{
    const QString source = writeFlowingDocument("flow.doc", 3, 80);
    cPrintWord output;
    runOutput(output, source, cPageTemplate::kTriFold, path("out.pdf"));
    ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
    ASSERT_GE(output.columns().size(), 4u);
    ASSERT_LE(output.columns().size(), 6u);

    // panels in reading order: page 1 holds 5, 6, 1 and page 2 holds 2, 3, 4
    const QString pdf = path("out.pdf");
    const QString read = pdfText(pdf, 1, 2, 3) + pdfText(pdf, 2, 0, 3) + pdfText(pdf, 2, 1, 3)
                         + pdfText(pdf, 2, 2, 3) + pdfText(pdf, 1, 0, 3) + pdfText(pdf, 1, 1, 3);
    const auto squeezed = [](QString text) { return text.remove(QRegularExpression("\\s+")); };
    EXPECT_EQ(squeezed(read), squeezed(documentText(source)));
}

// ------------------------------------------------------- imposed PDF layout

struct cImposeCase {
    const char* name;
    int printFormat;
    int textColumns;
    int columns;
    // per output page, the column in each part (left to right), 0 = empty
    QList<QList<int>> pages;
};

const cImposeCase kImposeCases[] = {
    {"BookletOfFour", cPageTemplate::kBooklet, 2, 4, {{4, 1}, {2, 3}}},
    {"BookletOfFive", cPageTemplate::kBooklet, 2, 5, {{0, 1}, {2, 0}, {0, 3}, {4, 5}}},
    {"BookletOfEight", cPageTemplate::kBooklet, 2, 8, {{8, 1}, {2, 7}, {6, 3}, {4, 5}}},
    {"TriFoldOfSix", cPageTemplate::kTriFold, 3, 6, {{5, 6, 1}, {2, 3, 4}}},
    {"TriFoldOfFour", cPageTemplate::kTriFold, 3, 4, {{0, 0, 1}, {2, 3, 4}}},
    {"HalfSheetOfOne", cPageTemplate::kHalfSheet, 2, 1, {{1, 1}}},
    {"HalfSheetOfTwo", cPageTemplate::kHalfSheet, 2, 2, {{1, 1}, {2, 2}}},
};

class cImposeCases : public cOutputTest, public ::testing::WithParamInterface<cImposeCase> {};

TEST_P(cImposeCases, EverySheetSideCarriesItsColumns)
{
    const cImposeCase& c = GetParam();
    const QString source = writeColumnsDocument("source.doc", c.textColumns, c.columns, 4);
    const QByteArray before = fileBytes(source);
    cPrintWord output;
    runOutput(output, source, c.printFormat, path("out.pdf"));
    ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
    EXPECT_EQ(pdfPageCount(path("out.pdf")), c.pages.size());
    for (int page = 1; page <= c.pages.size(); ++page) {
        const QList<int>& parts = c.pages[page - 1];
        for (int part = 0; part < parts.size(); ++part) {
            const QList<int> expected = parts[part] == 0 ? QList<int>{} : QList<int>{parts[part]};
            EXPECT_EQ(columnsIn(pdfText(path("out.pdf"), page, part, int(parts.size()))), expected)
                << "page " << page << ", part " << part + 1;
        }
    }
    // each column arrives whole: its four lines, in order
    const QString all = pdfText(path("out.pdf"), 1, 0, 1);
    EXPECT_LT(all.indexOf("Column 1 line 1"), all.indexOf("Column 1 line 4"));
    EXPECT_EQ(fileBytes(source), before) << "the user's document is never touched";
}

INSTANTIATE_TEST_SUITE_P(Formats, cImposeCases, ::testing::ValuesIn(kImposeCases),
                         [](const ::testing::TestParamInfo<cImposeCase>& info) { return std::string(info.param.name); });

TEST_F(cPrintWordTest, PlainIsPrintedUnchangedWithItsMargins)
{
    const QString source = writeColumnsDocument("plain.doc", 1, 1, 3, 31, 56.7);
    cPrintWord output;
    runOutput(output, source, cPageTemplate::kPlain, path("plain.pdf"));
    ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
    EXPECT_TRUE(output.columns().empty());
    EXPECT_EQ(pdfPageCount(path("plain.pdf")), 1);
    EXPECT_EQ(columnsIn(pdfText(path("plain.pdf"), 1)), QList<int>{1});
    EXPECT_NEAR(topMarginOfPdfText(path("plain.pdf")), 31, 3) << "the plain format keeps its margins";
}

// The panels are the source's own columns: the folded formats keep the
// page's margins (the text starts as high as in the document's own PDF).
TEST_F(cPrintWordTest, FoldedFormatsKeepTheMargins)
{
    for (double top : {31.0, 50.0}) {
        const QString source = writeColumnsDocument("margins.doc", 2, 2, 2, top, 36);
        cWordDocument original = sharedWord().Documents().Open(source);
        original.ExportAsPDF(path("margins.pdf"));
        original.Close();
        cPrintWord output;
        runOutput(output, source, cPageTemplate::kHalfSheet, path("half.pdf"));
        ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
        EXPECT_NEAR(topMarginOfPdfText(path("half.pdf")), topMarginOfPdfText(path("margins.pdf")), 0.1) << top;
    }
}

// -------------------------------------------------------------- bad input

TEST_F(cPrintWordTest, UnknownPrintFormatIsRefusedWithItsMessage)
{
    const QString source = writeColumnsDocument("source.doc", 2, 2, 2);
    cPrintWord output;
    runOutput(output, source, 7, path("out.pdf"));
    EXPECT_FALSE(output.pOutputDone);
    EXPECT_FALSE(QFileInfo::exists(path("out.pdf")));
    ASSERT_FALSE(prompt->shown.empty());
    EXPECT_EQ(prompt->shown.front().text, "Missing source in getColumns..... ");
    EXPECT_EQ(prompt->shown.front().icon, ePromptIcon::Critical);
}

TEST_F(cPrintWordTest, OneColumnPortraitIsNoBooklet)
{
    const QString source = writeColumnsDocument("portrait.doc", 1, 1, 40);
    for (int format : {cPageTemplate::kBooklet, cPageTemplate::kTriFold, cPageTemplate::kHalfSheet}) {
        cPrintWord output;
        runOutput(output, source, format, path("out.pdf"));
        EXPECT_FALSE(output.pOutputDone) << format;
        EXPECT_FALSE(QFileInfo::exists(path("out.pdf")));
        EXPECT_TRUE(lastError().contains("one column per page")) << qPrintable(lastError());
    }
}

TEST_F(cPrintWordTest, MissingDocumentEndsBeforeTheWordProcessorStarts)
{
    cPrintWord output;
    runOutput(output, path("missing.doc"), cPageTemplate::kBooklet, path("out.pdf"));
    EXPECT_FALSE(output.pOutputDone);
    EXPECT_TRUE(output.pTmpPrintFile.isEmpty());
    EXPECT_EQ(output.officeProcessId(), 0);
}

// A page whose right half stays empty in the middle of a booklet keeps an
// empty panel there; the next page's text is not drawn into it.
TEST_F(cPrintWordTest, BookletPageWithAnEmptyRightHalfKeepsItsPlace)
{
    const QString source = writeColumnsDocument("gap.doc", 2, 5, 4, 36, 36, /*pageBreakBefore=*/2);
    cPrintWord output;
    runOutput(output, source, cPageTemplate::kBooklet, path("out.pdf"));
    ASSERT_TRUE(output.pOutputDone) << qPrintable(lastError());
    ASSERT_EQ(output.columns().size(), 6u);
    // panels 1 .. 6 show the document's columns 1, (none), 2, 3, 4, 5
    const QList<QList<int>> sides = {{0, 1}, {0, 0}, {5, 2}, {3, 4}};
    ASSERT_EQ(pdfPageCount(path("out.pdf")), sides.size());
    for (int page = 1; page <= sides.size(); ++page) {
        for (int part = 0; part < 2; ++part) {
            const int column = sides[page - 1][part];
            EXPECT_EQ(columnsIn(pdfText(path("out.pdf"), page, part, 2)), column ? QList<int>{column} : QList<int>{})
                << "page " << page << ", part " << part + 1;
        }
    }
}
