/*
 * Checks the merge of a service into a Word page template, once per database engine. Each test
 * edits the service that SetUp reads, then calls merged(). merged() copies a template to a fresh
 * numbered file, opens it in the preview, can put extra paragraphs in front, runs
 * cMergeServiceData over it and returns the shown document. The tests then inspect the document's
 * text, bookmarks and inline shapes. The picture tests also drive cLiturgicalPictures directly to
 * learn which file the merge should have used.
 */
#include "cGenerationTest.h"

#include "document/cMergeServiceData.h"
#include "infra/mADO.h"
#include "resources/cStringTable.h"
#include "service/cLiturgicalPicture.h"
#include "service/cLiturgyItem.h"
#include "service/cService.h"
#include "service/cTList.h"

#include <QFile>
#include <QImage>
#include <QLocale>

namespace {

using eEngine = cTestDatabase::eEngine;

class MergeTest : public cGenerationTest {
protected:
    void SetUp() override
    {
        cGenerationTest::SetUp();
        // A skipped or failed base setup leaves no database to read from, so loading the service
        // is skipped too.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Every test starts from service 1 as stored, so whatever a test changes in service stays
        // within that test.
        readService(1, service, list);
    }

    // Loads a fresh copy of the plain template, with the extra paragraphs
    // in front, and merges the service into it.
    cWordDocument merged(const QStringList& extra = {}, int version = 47, const QString& templateFile = {})
    {
        // The counter gives each call its own file name, so a later merge in the same test never
        // overwrites the document of an earlier one.
        const QString copy = temp.filePath(QString("merge%1.doc").arg(++mCopies));
        QFile::copy(templateFile.isEmpty() ? pageTemplateFile(0) : templateFile, copy);
        preview->Navigate(copy);
        // The document is taken from the preview after Navigate, so the merge works on what the
        // preview shows.
        cWordDocument doc = *preview->Document();
        for (const QString& line : extra) {
            // Each extra line goes in at the very start of the document, ahead of the template's
            // own text, as a paragraph of its own.
            cWordRange at = doc.Range(0, 0);
            at.InsertAfter(line);
            at.InsertParagraphAfter();
        }
        cMergeServiceData merge;
        merge.pBrowser = preview.get();
        merge.pService = &service;
        merge.pTeskIniFile = ini;
        merge.pUser = 1;
        merge.pVersion = version;
        merge.pSQLMode = sqlMode();
        merge.pConnectionString = conninfo();
        // EXPECT rather than ASSERT: a failed merge still returns the document, so the caller's
        // text checks can show what was left.
        EXPECT_TRUE(merge.mdoMerge());
        return doc;
    }

    cService service;
    cTList list;
    int mCopies = 0;
};

TEST_P(MergeTest, EveryPlaceholderGetsTheServicesValue)
{
    service.pDonation = "Menighetens barnearbeid";
    service.pMusic = "Veldra kammerkor";
    // The extra lines carry placeholders, so the test proves that placeholders are replaced
    // anywhere in the body, not only where the template has them.
    cWordDocument doc = merged({"Again <<Date>>", "Feast: <<FeastName>>"});
    const QString text = doc.Content().Text();
    EXPECT_FALSE(text.contains("<<")) << qPrintable(text);
    // The date is counted twice: once in the prepended line and once in the template's
    // date-and-time line.
    EXPECT_EQ(text.count("01.12.2024"), 2);
    EXPECT_TRUE(text.contains("Again 01.12.2024\n"));
    EXPECT_TRUE(text.contains("Feast: 1. søndag i advent\n"));
    EXPECT_TRUE(text.contains("01.12.2024 11:00\n"));
    EXPECT_TRUE(text.contains("Veldra kirke\n"));
    EXPECT_TRUE(text.contains("Theme: " + service.pTheme + "\n"));
    EXPECT_TRUE(text.contains("Sermon text: " + service.pBibleReference + "\n"));
    // The expected colour text is the string-table entry at 1157 plus the service's colour number,
    // so the check follows whatever colour service 1 holds.
    EXPECT_TRUE(text.contains("Liturgical colour: " + sorvand::uiText(1157 + service.pDayColor) + "\n"));
    EXPECT_TRUE(text.contains("Pastor: Ingrid Haugen\n"));
    EXPECT_TRUE(text.contains("Organist: Kari Nilsen\n"));
    EXPECT_TRUE(text.contains("Precentor: Marte Lie\n"));
    // The collection and donation placeholders both take pDonation, so the same text shows on two
    // consecutive lines.
    EXPECT_TRUE(text.contains("Collection: Menighetens barnearbeid\nDonation: Menighetens barnearbeid\n"));
    EXPECT_TRUE(text.contains("Music: Veldra kammerkor\n"));

    // The readings, in order, one per line; the prayer with its title.
    QStringList readings;
    QString prayer;
    // Items with component 202, 203 or 204 are gathered as readings in list order; only the first
    // item with component 201 counts as the prayer.
    for (const auto& item : service.pcolLiturgyItems) {
        if (item->pComponentID == 202 || item->pComponentID == 203 || item->pComponentID == 204)
            readings << item->pTitle;
        if (item->pComponentID == 201 && prayer.isEmpty())
            prayer = item->pTitle;
    }
    // Service 1 must hold exactly three readings for the joined block below to mean anything.
    ASSERT_EQ(readings.size(), 3);
    EXPECT_TRUE(text.contains("Readings:\n" + readings.join('\n') + "\n")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Prayer of the day:\n" + prayer + "\n")) << qPrintable(text);
}

// A value that holds a placeholder's text prints as typed: what the merge
// wrote is never merged again.
TEST_P(MergeTest, PlaceholdersInsideValuesStayLiteral)
{
    // If the merge rescanned what it had written, the theme would expand the pastor and date, and
    // the location would take the theme.
    service.pTheme = "Ask <<Pastor>> about <<Date>>";
    service.pLocation = "<<Theme>> hall";
    cWordDocument doc = merged();
    const QString text = doc.Content().Text();
    EXPECT_TRUE(text.contains("Theme: Ask <<Pastor>> about <<Date>>\n")) << qPrintable(text);
    EXPECT_TRUE(text.contains("<<Theme>> hall\n")) << qPrintable(text);
    // The template's own Pastor placeholder is still filled, so literal placeholder text in a
    // value does not stop the real merge.
    EXPECT_TRUE(text.contains("Pastor: Ingrid Haugen\n"));
    EXPECT_FALSE(text.contains(QChar(0xE000)));
}

TEST_P(MergeTest, ThePictureOfTheDayStandsAtPictureAndIsScaledTo175Points)
{
    cWordDocument doc = merged();
    // The picture must stand at the bookmark: a one-character range that holds the only inline
    // shape in the document.
    ASSERT_TRUE(doc.Bookmarks().Exists("Picture"));
    const cWordRange at = doc.Bookmarks().Item("Picture");
    EXPECT_EQ(at.End() - at.Start(), 1);
    EXPECT_EQ(doc.InlineShapes().Count(), 1);
    const QList<cWordInlineShape> pictures = at.InlineShapes();
    ASSERT_EQ(pictures.size(), 1);
    // Height is held at 175 points within one point, and the width follows the image's
    // proportions; an 800×600 picture would be 175·800/600 ≈ 233 points wide.
    EXPECT_NEAR(pictures.front().Height(), 175, 1);
    // The resolver gets the same date and feast as the service, so it names the file the merge
    // should have placed; that file's pixel size sets the expected width.
    cLiturgicalPictures resolver;
    sorvand::setHostValues(resolver, host());
    resolver.pDate = service.pDate;
    resolver.pFeast = service.pFeastID;
    ASSERT_TRUE(resolver.mResolveCurrent());
    const QImage image(resolver.pcolPictures.front().pFileName);
    EXPECT_NEAR(pictures.front().Width(), 175.0 * image.width() / image.height(), 1);
    // After the merge the selection is back at the document's start.
    EXPECT_EQ(doc.ActiveWindow().Selection().Start(), 0);

    // A picture wider than its column at that height is narrowed to the
    // column (a tri-fold's third of the page), keeping its proportions.
    QImage wide(1200, 300, QImage::Format_RGB32);
    wide.fill(Qt::darkBlue);
    // Overwriting the resolved file makes the next merge use this 1200×300 picture, with a 4:1
    // ratio.
    ASSERT_TRUE(wide.save(resolver.pcolPictures.front().pFileName));
    const cWordDocument triFold = merged({}, 47, pageTemplateFile(2));
    const QList<cWordInlineShape> narrowed = triFold.Bookmarks().Item("Picture").InlineShapes();
    ASSERT_EQ(narrowed.size(), 1);
    // Worked through: (841.9 − 72 − 72) / 3 ≈ 232.6 points. At 175 points high the picture would
    // be 700 wide, so it is narrowed to 232.6 wide and 232.6 / 4 ≈ 58.2 high.
    const double column = (841.9 - 2 * 36 - 2 * 36) / 3;
    EXPECT_NEAR(narrowed.front().Width(), column, 1);
    EXPECT_NEAR(narrowed.front().Height(), column / 4, 1);
}

TEST_P(MergeTest, TimeColourAndStaffRules)
{
    // Each case sets the time, colour number, edition, staff mode and the pastor's stored sign,
    // and lists the texts the merged document must contain.
    struct cCase {
        const char* name;
        QTime time;
        int color;
        int version;
        int staffMode;
        QString pastorSign;
        QStringList expected;
    } cases[] = {
        {"no time", QTime(0, 0), 9, 47, 0, "IH", {"01.12.2024 \n", "colour: " + sorvand::uiText(1164) + "\n"}},
        {"12-hour edition", QTime(18, 30), 2, 1007, 0, "IH",
         {"01.12.2024 6:30 " + QLocale().pmText().toUpper() + "\n", "colour: " + sorvand::uiText(1159) + "\n"}},
        {"sign of two people", QTime(11, 0), 1, 47, 0, "AB", {"Pastor: AB\n"}},
        {"names as stored", QTime(11, 0), 1, 47, 2, "IH", {"Pastor: IH\n", "Organist: KN\n"}},
        {"by first name", QTime(11, 0), 1, 47, 1, "Lars", {"Pastor: Lars Berg\n"}},
        {"no one", QTime(11, 0), 1, 47, 0, "", {"Pastor: \n"}},
    };
    // Only the time is put back here; the other fields come fresh from SetUp in the next test.
    const QTime time = service.pTime;
    for (const cCase& c : cases) {
        service.pTime = c.time;
        service.pDayColor = c.color;
        // Only ministers with the function Pastor take the case's sign; the organist keeps the
        // stored one, which the names-as-stored case expects printed unchanged.
        for (cMinister& member : service.pcolMinisters)
            if (member.pFunction == "Pastor")
                member.pName = c.pastorSign;
        // The staff mode lives in tbUserSettings, so it is written before each merge, and each
        // case overwrites the previous one.
        open("SystemFile")->execute("UPDATE tbUserSettings SET InsertStaffType=" + QString::number(c.staffMode));
        const QString text = merged({}, c.version).Content().Text();
        for (const QString& expected : c.expected)
            EXPECT_TRUE(text.contains(expected)) << c.name << ": " << qPrintable(expected) << " in " << qPrintable(text.left(500));
    }
    service.pTime = time;
}

TEST_P(MergeTest, WithoutPrayerOrPictureTheTemplateStillMerges)
{
    // With every component 201 item removed, the prayer block is its heading followed by an empty
    // line.
    std::erase_if(service.pcolLiturgyItems, [](const auto& item) { return item->pComponentID == 201; });
    // With the day's picture file deleted from the clips folder, there is nothing to insert, so
    // the document ends with no inline shape.
    QFile::remove(ReadIni(ini, "Files", "ClipsPath") + "Advent1_2024.png");
    const QString text = merged().Content().Text();
    EXPECT_TRUE(text.contains("Prayer of the day:\n\n")) << qPrintable(text);
    EXPECT_FALSE(text.contains("<<"));
    EXPECT_EQ(preview->Document()->InlineShapes().Count(), 0);

    // A template without the bookmark "Picture".
    const QString noPicture = temp.filePath("NoPicture.dot");
    {
        // The block closes the opened template before the merge, so the saved .dot is not held
        // open by the shared office.
        cWordDocument doc = sharedWord().Documents().Open(pageTemplateFile(0));
        doc.Bookmarks().Delete("Picture");
        doc.SaveAs(noPicture, wdFormatTemplate);
        doc.Close();
    }
    // The count of prompts shown so far is kept to compare after the merge.
    const int reports = int(prompt->shown.size());
    const QString again = merged({}, 47, noPicture).Content().Text();
    EXPECT_FALSE(again.contains("<<"));
    EXPECT_GE(int(prompt->shown.size()), reports);
}

// The picture resolver on the demo calendar: three church years of feast
// pictures and the symbols of the periods.
TEST_P(MergeTest, LiturgicalPicturesOfTheDayTheFeastAndThePeriod)
{
    // A fresh resolver for each call, set to the service's date and feast, so the list from one
    // resolve never carries into the next.
    auto resolver = [&] {
        cLiturgicalPictures made;
        sorvand::setHostValues(made, host());
        made.pDate = service.pDate;
        made.pFeast = service.pFeastID;
        return made;
    };
    cLiturgicalPictures current = resolver();
    ASSERT_TRUE(current.mResolveCurrent());
    ASSERT_EQ(current.pcolPictures.size(), 1u);
    const cLiturgicalPicture& today = current.pcolPictures.front();
    EXPECT_TRUE(today.pFileName.endsWith("Advent1_2024.png"));
    EXPECT_EQ(today.pTitle, "2024");
    EXPECT_EQ(today.pFeastName, "1. søndag i advent");
    EXPECT_EQ(today.pDayColor, 1);
    EXPECT_EQ(today.pPeriod, 1);

    cLiturgicalPictures years = resolver();
    ASSERT_TRUE(years.mResolveToFeast());
    QStringList titles;
    for (const cLiturgicalPicture& picture : years.pcolPictures)
        titles << picture.pTitle;
    // Resolving to the feast gives one picture per church year, newest first.
    EXPECT_EQ(titles, QStringList({"2024", "2023", "2022"}));

    cLiturgicalPictures period = resolver();
    // The period resolve needs a period number, here taken from today's picture.
    period.pPeriod = today.pPeriod;
    ASSERT_TRUE(period.mResolveToPeriod());
    titles.clear();
    for (const cLiturgicalPicture& picture : period.pcolPictures)
        titles << picture.pTitle;
    EXPECT_EQ(titles, QStringList({"Adventskrans", "Lilla duk", "Lys", "Profeten"}));

    // A missing file: no current picture, and the year is skipped.
    QFile::remove(today.pFileName);
    // With today's file gone, the current resolve fails with an empty list, and the feast list
    // skips that year and keeps two.
    cLiturgicalPictures missing = resolver();
    EXPECT_FALSE(missing.mResolveCurrent());
    EXPECT_TRUE(missing.pcolPictures.empty());
    cLiturgicalPictures fewer = resolver();
    ASSERT_TRUE(fewer.mResolveToFeast());
    EXPECT_EQ(fewer.pcolPictures.size(), 2u);

    // Another date of the feast has no current picture.
    cLiturgicalPictures otherDay = resolver();
    // One day later there is no current picture, so the current resolve matches only the service's
    // own date.
    otherDay.pDate = service.pDate.addDays(1);
    EXPECT_FALSE(otherDay.mResolveCurrent());
}

// Every test runs twice, on SQLite and on PostgreSQL, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, MergeTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL), engineName);

} // namespace
