// What the printed booklet shows of the host's content: tables, every
// paragraph in the item's content style, scores whole within their column,
// headings kept with what they head. Read from the PDF of the saved
// document, as it is printed.

#include "cGenerationTest.h"

#include "document/cTeskPublisherDocument.h"
#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"
#include "infra/mADO.h"
#include "service/cLiturgyItem.h"
#include "support/cPdfPanels.h"
#include "templates/cIncludeSetting.h"
#include "templates/cPageTemplate.h"

namespace {

using eEngine = cTestDatabase::eEngine;

const QString kContentFont = QStringLiteral("LiberationSerif");
const QString kContentBold = QStringLiteral("LiberationSerif-Bold");

// The text columns of the demo page templates.
cPageColumns columnsOf(int printFormat)
{
    switch (printFormat) {
    case cPageTemplate::kPlain:
        return {1, 56.7, 36};
    case cPageTemplate::kTriFold:
        return {3, 36, 36};
    default:
        return {2, 36, 36};
    }
}

bool isReading(int component)
{
    return (component >= 202 && component <= 204) || (component >= 212 && component <= 217);
}

// Headings at a column's foot, parted from their content: nothing stands
// below the heading in its column and the next column opens with a picture
// or text (a title printed alone, as the organ's prelude, is followed by
// the next heading, which is no parting).
QStringList headingsAtColumnFeet(const QList<cPdfPage>& pages, const cPageColumns& layout)
{
    const auto isHeading = [](const cPdfWord& word) { return word.font.contains("Bold") && word.size >= 10.5; };
    QStringList parted;
    const QList<cPdfPanel> panels = panelsOf(pages, layout);
    for (qsizetype i = 0; i + 1 < panels.size(); ++i) {
        const cPdfPanel& next = panels[i + 1];
        if (panels[i].words.isEmpty() || next.isEmpty())
            continue;
        const bool opensWithPicture =
            !next.pictures.isEmpty()
            && (next.words.isEmpty() || next.pictures.first().box.top() < next.words.first().box.top());
        const cPdfWord& last = panels[i].words.last();
        const bool pictureBelow = std::any_of(panels[i].pictures.begin(), panels[i].pictures.end(),
                                              [&](const cPdfPicture& p) { return p.box.top() >= last.box.bottom(); });
        if (isHeading(last) && !pictureBelow && (opensWithPicture || !isHeading(next.words.first())))
            parted << QStringLiteral("column %1 ends with \"%2\"").arg(i + 1).arg(panels[i].text().right(40));
    }
    return parted;
}

class FidelityTest : public cGenerationTest {
protected:
    // Every Bible text of the parish reads the HTML.
    void setReadings(const QString& html)
    {
        open("LiturgyFile")->execute(
            {resolveLanguageTables("UPDATE tbBibleText SET HTM_Data=?, HTM_Data_2=?", sqlMode()), {html, html}});
    }

    // The saved document as it prints, made by the office from the file.
    QString pdfOfSaved(const cBookletGeneration& generation, const QString& name)
    {
        preview->ShowBlank();
        const QString pdf = temp.filePath(name);
        cWordDocument saved = sharedWord().Documents().Open(generation.pPublisherDocument.pDocument.pFileFullPath);
        saved.ExportAsPDF(pdf);
        saved.Close();
        return pdf;
    }

    // The words of the PDF with their fonts.
    static QList<cPdfWord> wordsOf(const QString& pdf)
    {
        QList<cPdfWord> all;
        for (const cPdfPage& page : readPdf(pdf))
            all += page.words;
        return all;
    }

    // The number of readings that print their content.
    static int readingsWithContent(const cTList& list)
    {
        int count = 0;
        for (int i = 0; i < list.ListCount(); ++i) {
            const auto item = list.ItemObject(i);
            if (isReading(item->pComponentID) && item->pIncludeSetting && item->pIncludeSetting->pIncludeContent)
                ++count;
        }
        return count;
    }
};

// The words a reading is made of, and how each must print: in the content
// style (10 pt Liberation Serif), the HTML's own bold kept.
struct cExpectedWord {
    const char* text;
    const QString& font;
};

const cExpectedWord kReadingWords[] = {
    {"Innledningsord", kContentFont}, {"Fremhevet", kContentBold}, {"Fortsettelse", kContentFont},
    {"Leser", kContentFont},          {"Menighet", kContentFont},
};

void expectReadingsPrinted(const QList<cPdfWord>& words, int readings, const char* when)
{
    for (const cExpectedWord& expected : kReadingWords) {
        int found = 0;
        for (const cPdfWord& word : words) {
            if (word.text != QLatin1String(expected.text))
                continue;
            ++found;
            EXPECT_EQ(word.font, expected.font) << when << ": " << expected.text;
            EXPECT_NEAR(word.size, 10, 0.5) << when << ": " << expected.text;
        }
        EXPECT_EQ(found, readings) << when << ": " << expected.text;
    }
}

TEST_P(FidelityTest, HtmlTablesAndParagraphsPrintInTheContentStyle)
{
    const QString table = "<table border=1><tr><td>Leser</td><td>Menighet</td></tr></table>";
    const QString first = "<p>Innledningsord med <b>Fremhevet</b> tekst.</p>";
    const QString second = "<p>Fortsettelse i et nytt avsnitt.</p>";
    const struct {
        const char* name;
        QString html;
    } cases[] = {
        {"table at the end", first + second + table},
        {"table between paragraphs", first + table + second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setReadings(c.html);
        auto generation = road(1, pageTemplateGuid(0));
        ASSERT_TRUE(runs(generation->mRun()));
        const int readings = readingsWithContent(generation->pTList);
        ASSERT_GT(readings, 1);
        expectReadingsPrinted(wordsOf(pdfOfSaved(*generation, "full.pdf")), readings, "full generation");

        // Written again item by item, the readings print the same.
        cTeskPublisherDocument& publisher = generation->pPublisherDocument;
        ASSERT_TRUE(publisher.mLoadDocument());
        for (int i = 0; i < generation->pTList.ListCount(); ++i)
            if (isReading(generation->pTList.ItemObject(i)->pComponentID))
                publisher.mUpdateCurrentItem(i);
        ASSERT_TRUE(publisher.mSaveDocument(true));
        expectReadingsPrinted(wordsOf(pdfOfSaved(*generation, "single.pdf")), readings, "single items");
    }
}

// A table longer than a page runs across page ends and even onto the last
// page, in every format.
TEST_P(FidelityTest, TablesOfAnyLengthGenerate)
{
    QString rows;
    for (int row = 1; row <= 80; ++row)
        rows += QStringLiteral("<tr><td>Rad%1</td><td>Svar %1</td></tr>").arg(row);
    setReadings("<p>Innledningsord.</p><table border=1>" + rows + "</table>");
    for (int format : {cPageTemplate::kPlain, cPageTemplate::kTriFold}) {
        auto generation = road(1, pageTemplateGuid(format));
        ASSERT_TRUE(runs(generation->mRun())) << format;
        const QList<cPdfWord> words = wordsOf(pdfOfSaved(*generation, "long.pdf"));
        int last = 0;
        for (const cPdfWord& word : words)
            last += word.text == "Rad80" ? 1 : 0;
        EXPECT_EQ(last, readingsWithContent(generation->pTList)) << format;
    }
}

// Every score shows whole, at the template's scale or narrowed to its
// column with its proportions; no heading stands at the foot of a column.
TEST_P(FidelityTest, ScoresFitTheirColumnsAndHeadingsKeepWithTheirContent)
{
    for (int format : {cPageTemplate::kPlain, cPageTemplate::kBooklet, cPageTemplate::kTriFold,
                       cPageTemplate::kHalfSheet}) {
        SCOPED_TRACE(format);
        auto generation = road(1, pageTemplateGuid(format));
        ASSERT_TRUE(runs(generation->mRun()));
        const QString pdf = pdfOfSaved(*generation, "booklet.pdf");
        const cPageColumns layout = columnsOf(format);
        EXPECT_EQ(clippedPictures(pdf, layout), QStringList());

        const QList<cPdfPage> pages = readPdf(pdf);
        int scores = 0;
        for (const cPdfPage& page : pages) {
            for (const cPdfPicture& picture : page.pictures) {
                const double ratio = picture.box.width() / picture.box.height();
                if (ratio < 2)
                    continue; // the picture of the day
                ++scores;
                EXPECT_NEAR(ratio, 1200.0 / 420.0, 0.05);
                const double scaled = 120 / 25.4 * 72 * (format == cPageTemplate::kPlain ? 1.0 : 0.7);
                EXPECT_NEAR(picture.box.width(), std::min(scaled, layout.column(0, page.size).width()), 1.5);
            }
        }
        EXPECT_GT(scores, 2);

        EXPECT_EQ(headingsAtColumnFeet(pages, layout), QStringList());
    }
}

// The demo's booklets imposed for printing show every panel of the saved
// document where folding puts it, in its fonts, with its scores whole; the
// readings carry paragraphs and a table.
TEST_P(FidelityTest, ImposedDemoBookletsShowEveryPanelOfTheDocument)
{
    const QString paragraphs = "<p>Innledningsord med <b>Fremhevet</b> tekst.</p>"
                               "<p>Fortsettelse i et nytt avsnitt.</p>";
    const QString table = "<table border=1><tr><td>Leser</td><td>Menighet</td></tr></table>";
    const cConnectionRef setup = sorvand::openDatabase(templateRoot + "TeskPublisherSetup.mdb", sqlMode(), conninfo());
    // A half-sheet holds one page: the readings alone; a tri-fold holds
    // two, with the hymns' scores without their verses.
    const QString halfSheet = pageTemplateGuid(cPageTemplate::kHalfSheet);
    setup->execute({"UPDATE tbBrelIncludeSettings SET IncludeTitle=0, IncludeContent=0, IncludeScore=0 "
                    "WHERE ComponentID NOT IN (202, 203, 204, 212, 213, 214, 215, 216, 217) AND PageTemplateGUID=?",
                    {halfSheet}});
    const QString triFold = pageTemplateGuid(cPageTemplate::kTriFold);
    setup->execute({"UPDATE tbBrelIncludeSettings SET IncludeContent=0 WHERE ComponentID=200 AND PageTemplateGUID=?",
                    {triFold}});
    // Tables stand anywhere, also across a column end.
    const struct {
        const char* name;
        int printFormat;
        QString pageTemplate;
        QString readings;
    } cases[] = {
        {"booklet", cPageTemplate::kBooklet, pageTemplateGuid(cPageTemplate::kBooklet), paragraphs + table},
        {"tri-fold", cPageTemplate::kTriFold, triFold, paragraphs},
        {"half-sheet", cPageTemplate::kHalfSheet, halfSheet, paragraphs + table},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setReadings(c.readings);
        auto generation = road(1, c.pageTemplate);
        ASSERT_TRUE(runs(generation->mRun()));
        cTeskPublisherDocument& booklet = generation->pPublisherDocument;
        const QString imposed = temp.filePath(QString(c.name) + "-imposed.pdf");
        booklet.pOutputPdfFile = imposed;
        booklet.pOutputWordApplication = sharedWord();
        ASSERT_TRUE(booklet.mPrintDocument(QString(), c.printFormat)) << qPrintable(gErrHandler().ErrDescription());
        const QString source = pdfOfSaved(*generation, QString(c.name) + ".pdf");
        const cPageColumns layout = columnsOf(c.printFormat);
        EXPECT_EQ(headingsAtColumnFeet(readPdf(source), layout), QStringList());
        EXPECT_EQ(compareImposed(source, imposed, c.printFormat, layout), QStringList());
        EXPECT_EQ(clippedPictures(imposed, layout), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, FidelityTest, ::testing::Values(eEngine::SQLite), engineName);

} // namespace
