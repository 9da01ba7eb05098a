/*
 * Drives the booklet generation in-process through the fixture's road helper and checks the
 * resulting Word document, its saved file, and its database records. The same checks cover
 * regenerating single items, failures that must leave no record, file or backup behind, and an
 * office process that dies or holds the file. Most tests run the generation, then inspect
 * preview->Document() and the generation's pTList. The tList connects each row to a cLiturgyItem
 * and to the GUID that names that item's bookmark. The bookmark helpers collect the names that
 * start with "Brel" and order them by their start position in the document. The EmptyLastPage
 * tests call cTeskPublisherDocument::removeEmptyLastPage directly on documents built in the shared
 * office.
 */
#include "cGenerationTest.h"

#include "document/cBackupFiles.h"
#include "document/cTeskPublisherDocument.h"
#include "infra/iProgress.h"
#include "infra/mADO.h"
#include "infra/mVBFileDisk.h"
#include "resources/cStringTable.h"
#include "service/cLiturgyItem.h"
#include "templates/cIncludeSetting.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <signal.h>

namespace {

using eEngine = cTestDatabase::eEngine;

// An item counts as printed only if it has an include setting and at least one of its title,
// content or score flags is set. An item with no setting prints nothing.
bool printsSomething(const cLiturgyItem& item)
{
    const auto& s = item.pIncludeSetting;
    return s && (s->pIncludeTitle || s->pIncludeContent || s->pIncludeScore);
}

QStringList itemBookmarks(const cWordDocument& doc)
{
    QStringList names;
    // Only bookmarks whose names start with "Brel" are kept.
    for (const QString& name : doc.Bookmarks().Names()) {
        if (name.startsWith("Brel"))
            names << name;
    }
    return names;
}

// The item bookmarks in document order.
QStringList bookmarksInOrder(const cWordDocument& doc)
{
    QStringList names = itemBookmarks(doc);
    // The comparator looks up both bookmarks for every comparison. The result is therefore ordered
    // by start position, not by name.
    std::sort(names.begin(), names.end(), [&doc](const QString& a, const QString& b) {
        return doc.Bookmarks().Item(a).Start() < doc.Bookmarks().Item(b).Start();
    });
    return names;
}

using GenerationTest = cGenerationTest;

TEST_P(GenerationTest, TheDemoBookletHasItsTextStylesBookmarksPicturesAndPages)
{
    // Page template 1 is used with road's first argument, 1.
    auto generation = road(1, pageTemplateGuid(1));
    ASSERT_TRUE(runs(generation->mRun()));
    cWordDocument doc = *preview->Document();
    const QString text = doc.Content().Text();

    // Every placeholder is filled.
    EXPECT_FALSE(text.contains("<<")) << qPrintable(text.left(600));
    // Spot checks of filled placeholders: the date and time, and the pastor line.
    EXPECT_TRUE(text.contains("01.12.2024 11:00")) << qPrintable(text.left(400));
    EXPECT_TRUE(text.contains("Pastor: Ingrid Haugen"));

    // One bookmark per printed item, named by its GUID, starting with its
    // title in the title style; the items follow the liturgy's order.
    const cTList& list = generation->pTList;
    QStringList expected;
    // The count starts at 1 for the picture of the day. Each score file that exists on disk adds
    // one more.
    int expectedPictures = 1; // the picture of the day
    for (int i = 0; i < list.ListCount(); ++i) {
        const auto item = list.ItemObject(i);
        ASSERT_TRUE(item);
        // Items that print nothing must have no bookmark. They are left out of the expected list
        // so the order comparison below still lines up.
        if (!printsSomething(*item))
            continue;
        const QString guid = list.ItemValues("GUID", i).toString();
        expected << guid;
        ASSERT_TRUE(doc.Bookmarks().Exists(guid)) << qPrintable(item->pTitle);
        const cWordRange span = doc.Bookmarks().Item(guid);
        const cIncludeSetting& s = *item->pIncludeSetting;
        if (s.pIncludeTitle) {
            EXPECT_TRUE(span.Text().startsWith(item->pTitle)) << qPrintable(span.Text().left(80));
            // The style is read from the first character of the bookmark, where the title begins.
            EXPECT_EQ(doc.Range(span.Start(), span.Start() + 1).Style(), s.pTitleMSWordStyle) << qPrintable(item->pTitle);
        }
        // Scores are counted only when the item includes them and its score files resolve. Only
        // files that exist count, and that number must equal the inline shapes inside the item's
        // bookmark.
        if (s.pIncludeScore && item->mResolveScoreFiles()) {
            int scores = 0;
            for (const QString& file : item->pScoreFiles)
                scores += FileExists(file) ? 1 : 0;
            expectedPictures += scores;
            EXPECT_EQ(span.InlineShapes().size(), scores) << qPrintable(item->pTitle);
        }
    }
    // The lower bounds guard against an empty or nearly empty booklet passing the equality checks.
    EXPECT_GT(expected.size(), 15);
    EXPECT_EQ(bookmarksInOrder(doc), expected);
    EXPECT_GT(expectedPictures, 1);
    EXPECT_EQ(doc.InlineShapes().Count(), expectedPictures);

    // The file on disk is the generated booklet, a Word 97 document.
    const int pages = doc.ComputeStatisticsPages();
    EXPECT_GE(pages, 3);
    const QString file = generation->pPublisherDocument.pDocument.pFileFullPath;
    // The file must start with the same eight-byte signature that the command tests check.
    EXPECT_TRUE(bytesOf(file).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    cWordDocument saved = sharedWord().Documents().Open(file);
    // Reopening the saved file must reproduce the page count, the bookmark order, the picture
    // count and each bookmark's text. This shows the in-memory document was saved in full.
    EXPECT_EQ(saved.ComputeStatisticsPages(), pages);
    EXPECT_EQ(bookmarksInOrder(saved), expected);
    EXPECT_EQ(saved.InlineShapes().Count(), expectedPictures);
    for (const QString& guid : expected)
        EXPECT_EQ(saved.Bookmarks().Item(guid).Text(), doc.Bookmarks().Item(guid).Text());
    saved.Close();
}

// Without the stylesheet the content is written as text in the setting's
// content style; with it, as the item's HTML file, in the same style.
TEST_P(GenerationTest, ContentIsInItsStyleWithAndWithoutTheStyleSheet)
{
    // The stylesheet case runs first. Removing MAINPRINT.CSS cannot be undone inside the loop, so
    // the second pass runs without it.
    for (bool styleSheet : {true, false}) {
        if (!styleSheet) {
            ASSERT_TRUE(QFile::remove(files("TemplatePath") + "MAINPRINT.CSS"));
        }
        auto generation = road(1, pageTemplateGuid(0));
        ASSERT_TRUE(runs(generation->mRun()));
        cWordDocument doc = *preview->Document();
        const cTList& list = generation->pTList;
        int checked = 0;
        for (int i = 0; i < list.ListCount(); ++i) {
            const auto item = list.ItemObject(i);
            const cIncludeSetting& s = *item->pIncludeSetting;
            // Only items with both title and content and no score are checked, so the character
            // after the title is content. Component 205 is excluded as well.
            if (!s.pIncludeTitle || !s.pIncludeContent || s.pIncludeScore || item->pComponentID == 205)
                continue;
            const cWordRange span = doc.Bookmarks().Item(list.ItemValues("GUID", i).toString());
            // The title is followed by one character before the content begins. For example, a
            // title of "Kyrie" at start 100 puts the content at 106.
            const long contentAt = span.Start() + item->pTitle.size() + 1;
            const QString style = doc.Range(contentAt, contentAt + 1).Style();
            EXPECT_EQ(style, s.pContentMSWordStyle) << qPrintable(item->pTitle);
            if (!styleSheet) {
                // Only the plain-text path is checked against the first 20 characters of
                // pItemContent. With the stylesheet, the content comes from the item's HTML file.
                EXPECT_TRUE(span.Text().contains(item->pItemContent.left(20))) << qPrintable(item->pTitle);
            }
            ++checked;
        }
        // At least four items must qualify, so the style check is not vacuous.
        EXPECT_GT(checked, 3);
    }
}

TEST_P(GenerationTest, TheRecordRowsDescribeTheNewDocument)
{
    auto generation = road(1, pageTemplateGuid(1));
    ASSERT_TRUE(runs(generation->mRun()));
    const cDocument& record = generation->pPublisherDocument.pDocument;
    ASSERT_GT(record.pID, 0);
    // The file name is the ID padded to eight digits. For example, ID 42 gives "00000042", and the
    // full path adds ".DOC" under DocumentPath.
    EXPECT_EQ(record.pFileName, QString("%1").arg(record.pID, 8, 10, QChar('0')));
    EXPECT_EQ(record.pFileFullPath, files("DocumentPath") + record.pFileName + ".DOC");

    cDocument stored;
    // A fresh cDocument is read back from the database with the host's values, so the checks
    // compare stored fields rather than the in-memory record.
    sorvand::setHostValues(stored, host());
    stored.pID = record.pID;
    ASSERT_TRUE(stored.mRead());
    // The name is the UI text 1150 followed by the service's date and time in parentheses.
    EXPECT_EQ(stored.pDocName, sorvand::uiText(1150) + "01.12.2024 (11:00)");
    EXPECT_EQ(stored.pDocClass, "DOC");
    EXPECT_EQ(stored.pDocType, 9);
    EXPECT_EQ(stored.pEventID, 1);
    EXPECT_EQ(stored.pOwner, 1);
    EXPECT_EQ(stored.pSermonType, sorvand::uiText(1151));
    EXPECT_EQ(stored.pBibRef, generation->pService.pBibleReference);
    EXPECT_GT(stored.pBibleBook, 0);
    const cConnectionRef publisher =
        host().open(cHostContext::eStore::PublisherDocs);
    // The publisher-documents table must record which page template produced the document.
    EXPECT_EQ(getResData(publisher,
                         "SELECT PageTemplateGUID FROM tbTeskPublisherDocuments WHERE DocumentID="
                             + QString::number(record.pID),
                         kResText)
                  .text,
              pageTemplateGuid(1));
}

TEST_P(GenerationTest, RegeneratingAnItemKeepsItsPlaceAndItsBookmark)
{
    auto generation = road(1, pageTemplateGuid(0));
    ASSERT_TRUE(runs(generation->mRun()));
    cWordDocument doc = *preview->Document();
    cTeskPublisherDocument& publisher = generation->pPublisherDocument;
    const cTList& list = generation->pTList;
    const QString before = doc.Content().Text();
    const QStringList order = bookmarksInOrder(doc);

    // Several items are tested in turn on the same document, so each one starts from the state the
    // previous one restored.
    for (const QString& title : {QString("Kyrie"), QString("Fader vår"), QString("Inngangssalme"), QString("Postludium")}) {
        int row = -1;
        for (int i = 0; i < list.ListCount() && row < 0; ++i)
            if (list.ItemObject(i)->pTitle.startsWith(title))
                row = i;
        ASSERT_GE(row, 0) << qPrintable(title);
        const QString guid = list.ItemValues("GUID", row).toString();
        const long start = doc.Bookmarks().Item(guid).Start();
        const QString span = doc.Bookmarks().Item(guid).Text();

        // Regenerating an unchanged item must give identical text, bookmark order and bookmark
        // start. It must also leave the selection at the item's start.
        publisher.mUpdateCurrentItem(row);
        EXPECT_EQ(firstDifference(doc.Content().Text(), before), "") << qPrintable(title);
        EXPECT_EQ(bookmarksInOrder(doc), order) << qPrintable(title);
        EXPECT_EQ(doc.Bookmarks().Item(guid).Start(), start);
        EXPECT_EQ(doc.ActiveWindow().Selection().Start(), start);

        // Switched off, the item leaves no trace; switched on again it
        // comes back at its place.
        cIncludeSetting& setting = *list.ItemObject(row)->pIncludeSetting;
        // The setting is copied first so the item can be switched back on after being turned off.
        const cIncludeSetting kept = setting;
        setting.pIncludeTitle = setting.pIncludeContent = setting.pIncludeScore = false;
        publisher.mUpdateCurrentItem(row);
        EXPECT_FALSE(doc.Bookmarks().Exists(guid));
        QString without = before;
        // The expected text is the original with the item's span and the paragraph break after it
        // removed. The assertion makes sure the span was found at all.
        const qsizetype at = before.indexOf(span + "\n");
        ASSERT_GE(at, 0);
        without.remove(at, span.size() + 1);
        EXPECT_EQ(firstDifference(doc.Content().Text(), without), "") << qPrintable(title);

        // Restoring the copied setting and regenerating must bring back the original text and
        // bookmark order.
        setting = kept;
        publisher.mUpdateCurrentItem(row);
        EXPECT_EQ(firstDifference(doc.Content().Text(), before), "") << qPrintable(title);
        EXPECT_EQ(bookmarksInOrder(doc), order) << qPrintable(title);
    }
}

// A failed generation of a new document leaves neither its record nor its
// file behind.
TEST_P(GenerationTest, ATemplateWithoutStartGeneratesNothingAndLeavesNothing)
{
    // A copy of the plain template without its bookmark "Start".
    const QString broken = templateRoot + "NoStart.dot";
    {
        // A copy of template 0 without its "Start" bookmark is saved as a template under a new
        // name. The setup database is then pointed at that copy for this page template GUID.
        cWordDocument doc = sharedWord().Documents().Open(pageTemplateFile(0));
        doc.Bookmarks().Delete("Start");
        doc.SaveAs(broken, wdFormatTemplate);
        doc.Close();
    }
    const QString guid = pageTemplateGuid(0);
    const cConnectionRef setup = sorvand::openDatabase(templateRoot + "TeskPublisherSetup.mdb", sqlMode(), conninfo());
    setup->execute({"UPDATE tbBrelPageTemplates SET MSWordTemplateFile=? WHERE GUID=?", {"NoStart.dot", guid}});

    const QString countRows = "SELECT COUNT(ID) FROM tbDocuments";
    // The row count taken before the run lets the test show that the failed run added no document
    // record.
    const QString rowsBefore = getResData(open("DocFile"), countRows, kResText).text;

    auto generation = road(1, guid);
    EXPECT_FALSE(generation->mRun());
    // The path was assigned before the failure, so it is not empty, yet the file must not exist.
    const QString file = generation->pPublisherDocument.pDocument.pFileFullPath;
    ASSERT_FALSE(file.isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(getResData(open("DocFile"), countRows, kResText).text, rowsBefore);
    // No backup copies may remain registered after the failure.
    EXPECT_TRUE(gBackupFiles().pFiles.empty());
}

// The files the next new documents would get are there already (another
// program's): they keep their bytes, and the failed generation leaves no record.
TEST_P(GenerationTest, ANewDocumentNeverTakesTheFileOfItsNumber)
{
    const QString countRows = "SELECT COUNT(ID) FROM tbDocuments";
    const QString rowsBefore = getResData(open("DocFile"), countRows, kResText).text;
    // The next three IDs after the current maximum are taken as the files new documents would get.
    // For example, a maximum of 7 occupies 00000008.DOC through 00000010.DOC.
    const int last = getResData(open("DocFile"), "SELECT MAX(ID) FROM tbDocuments", kResText).text.toInt();
    QStringList occupied;
    for (int id = last + 1; id <= last + 3; ++id) {
        occupied << files("DocumentPath") + QStringLiteral("%1.DOC").arg(id, 8, 10, QLatin1Char('0'));
        QFile file(occupied.back());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept as it is");
    }

    auto generation = road(1, pageTemplateGuid(0));
    const cOutcome run = generation->mRun();
    EXPECT_FALSE(run);
    // The run must refuse with an "exists already" reason and leave every occupied file's bytes
    // unchanged.
    EXPECT_TRUE(run.reason().contains("exists already")) << qPrintable(run.reason());
    for (const QString& file : occupied)
        EXPECT_EQ(bytesOf(file), "kept as it is") << qPrintable(file);
    EXPECT_EQ(getResData(open("DocFile"), countRows, kResText).text, rowsBefore);
}

TEST_P(GenerationTest, AnEmptyLiturgyGeneratesNothing)
{
    auto generation = road(1, pageTemplateGuid(0));
    ASSERT_TRUE(runs(generation->mRun()));
    const QString file = generation->pPublisherDocument.pDocument.pFileFullPath;
    const QByteArray saved = bytesOf(file);

    cTList empty;
    cTeskPublisherDocument& publisher = generation->pPublisherDocument;
    // The publisher is pointed at an empty list. Generating must then fail and leave the file
    // written by the successful run untouched.
    publisher.pTList = &empty;
    EXPECT_FALSE(publisher.mGenerateDocument());
    EXPECT_EQ(bytesOf(file), saved);
}

TEST_P(GenerationTest, MissingContentAndMissingOrBrokenScoresLeaveTheItemPrinted)
{
    // Find the scores of the entry hymn and spoil them: the first is no
    // picture, the others are gone.
    auto probe = road(1, pageTemplateGuid(0));
    // A first run finds the entry hymn's row and its score files. The same row index is reused in
    // the second generation.
    ASSERT_TRUE(runs(probe->mRun()));
    int row = -1;
    for (int i = 0; i < probe->pTList.ListCount() && row < 0; ++i)
        if (probe->pTList.ItemObject(i)->pTitle.startsWith("Inngangssalme"))
            row = i;
    ASSERT_GE(row, 0);
    cLiturgyItem& hymn = *probe->pTList.ItemObject(row);
    ASSERT_TRUE(hymn.mResolveScoreFiles());
    ASSERT_FALSE(hymn.pScoreFiles.isEmpty());
    const int picturesBefore = preview->Document()->InlineShapes().Count();
    // The first score file is overwritten with text that is not a picture, and every other score
    // file is deleted.
    QFile notes(hymn.pScoreFiles.front());
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly | QIODevice::Truncate));
    notes.write("these are no notes");
    notes.close();
    for (int i = 1; i < hymn.pScoreFiles.size(); ++i)
        ASSERT_TRUE(QFile::remove(hymn.pScoreFiles[i]));
    // All score files of the hymn are counted, including the overwritten one, because it must also
    // be refused. For example, 3 scores lower the picture count by 3.
    const int spoiled = int(hymn.pScoreFiles.size());
    // And the Kyrie's text is gone from the database.
    int kyrie = -1;
    for (int i = 0; i < probe->pTList.ListCount() && kyrie < 0; ++i)
        if (probe->pTList.ItemObject(i)->pTitle == "Kyrie")
            kyrie = i;
    ASSERT_GE(kyrie, 0);
    // Deleting the Kyrie's content row makes that item print its title with no text after it.
    open("LiturgyFile")->execute(resolveLanguageTables(
        "DELETE FROM tbContent WHERE ID=" + QString::number(probe->pTList.ItemObject(kyrie)->pContentID), sqlMode()));

    auto generation = road(1, pageTemplateGuid(0));
    ASSERT_TRUE(runs(generation->mRun()));
    cWordDocument doc = *preview->Document();
    EXPECT_EQ(doc.InlineShapes().Count(), picturesBefore - spoiled);
    const QString guid = generation->pTList.ItemValues("GUID", row).toString();
    ASSERT_TRUE(doc.Bookmarks().Exists(guid));
    const QString hymnSpan = doc.Bookmarks().Item(guid).Text();
    EXPECT_TRUE(hymnSpan.startsWith("Inngangssalme"));
    // Written on its own, part by part, the item reads the same: the
    // refused pictures left no line breaks behind in either way.
    generation->pPublisherDocument.mUpdateCurrentItem(row);
    EXPECT_EQ(doc.Bookmarks().Item(guid).Text(), hymnSpan);
    const QString kyrieSpan = doc.Bookmarks().Item(generation->pTList.ItemValues("GUID", kyrie).toString()).Text();
    // The Kyrie keeps its title line but none of its removed text.
    EXPECT_TRUE(kyrieSpan.startsWith("Kyrie\n"));
    EXPECT_FALSE(kyrieSpan.contains("miskunne"));
}

// Edition 1010 closes the booklet with its acknowledgement line.
class Edition1010Test : public cGenerationTest {
protected:
    void SetUp() override
    {
        // The edition is set before the base SetUp runs, so it is already in place during setup.
        edition = 1010;
        cGenerationTest::SetUp();
    }
};

TEST_P(Edition1010Test, TheBookletEndsWithTheAcknowledgement)
{
    auto generation = road(1, pageTemplateGuid(0));
    ASSERT_TRUE(runs(generation->mRun()));
    const QString text = preview->Document()->Content().Text();
    // The acknowledgement must stand between blank lines and be the last non-blank text of the
    // booklet.
    EXPECT_TRUE(text.contains("\n\n" + cTeskPublisherDocument::acknowledgementLine() + "\n\n")) << qPrintable(text.right(200));
    EXPECT_TRUE(text.trimmed().endsWith(cTeskPublisherDocument::acknowledgementLine()));
}

// This suite runs on SQLite only.
INSTANTIATE_TEST_SUITE_P(Engines, Edition1010Test, ::testing::Values(eEngine::SQLite), engineName);

// Kills the office when the generation reaches the item.
class cKillingProgress : public iProgress {
public:
    // The progress value at which the office process is killed.
    explicit cKillingProgress(int at) : mAt(at) {}
    void setRange(int, int) override {}
    void setValue(int value) override
    {
        // When the reported value equals mAt, the shared office process gets SIGKILL. Generation
        // then fails partway through.
        if (value == mAt)
            ::kill(pid_t(sharedWord().processId()), SIGKILL);
    }

private:
    int mAt;
};

TEST_P(GenerationTest, TheDocumentOnDiskStaysTheLastSavedOneWhenTheOfficeDies)
{
    auto first = road(1, pageTemplateGuid(1));
    ASSERT_TRUE(runs(first->mRun()));
    const int id = first->pPublisherDocument.pDocument.pID;
    const QString file = first->pPublisherDocument.pDocument.pFileFullPath;
    const QByteArray saved = bytesOf(file);
    const QString name = first->pPublisherDocument.pDocument.pDocName;

    // Generation into the existing document ID is interrupted at progress value 5. The file must
    // keep the bytes from the first successful run.
    cKillingProgress killer(5);
    auto broken = road(1, pageTemplateGuid(1), id);
    broken->pProgress = &killer;
    EXPECT_FALSE(broken->mRun());
    EXPECT_EQ(bytesOf(file), saved);

    // The next generation starts a new office and works.
    auto again = road(1, pageTemplateGuid(1), id);
    ASSERT_TRUE(runs(again->mRun()));
    EXPECT_EQ(again->pPublisherDocument.pDocument.pID, id);
    EXPECT_EQ(again->pPublisherDocument.pDocument.pDocName, name);
    EXPECT_EQ(again->pPublisherDocument.pDocument.pFileFullPath, file);
    // The preview is cleared so the document can be opened again from disk and its bookmarks
    // counted.
    preview->ShowBlank();
    cWordDocument reopened = sharedWord().Documents().Open(file);
    EXPECT_GT(itemBookmarks(reopened).size(), 15);
    reopened.Close();
}

TEST_P(GenerationTest, ADocumentFileHeldByAnotherOfficeStaysAsItWas)
{
    auto first = road(1, pageTemplateGuid(0));
    ASSERT_TRUE(runs(first->mRun()));
    const QString file = first->pPublisherDocument.pDocument.pFileFullPath;
    const int id = first->pPublisherDocument.pDocument.pID;
    preview->ShowBlank();
    const QByteArray saved = bytesOf(file);

    // A separate office instance holds the document file open. Generation into that ID must then
    // fail without changing the file.
    auto other = std::make_unique<cWordApplication>();
    cWordDocument held = other->Documents().Open(file);
    auto blocked = road(1, pageTemplateGuid(1), id);
    const cOutcome refused = blocked->mRun();
    EXPECT_FALSE(refused);
    // The reason must name the file, either by its full path or by its padded number.
    EXPECT_TRUE(refused.reason().contains("00000") || refused.reason().contains(file)) << qPrintable(refused.reason());
    EXPECT_EQ(bytesOf(file), saved);
    held.Close();
    // Once the other office releases the file, generation succeeds and the file's bytes change.
    other.reset();

    auto again = road(1, pageTemplateGuid(1), id);
    ASSERT_TRUE(runs(again->mRun()));
    EXPECT_NE(bytesOf(file), saved);
}

TEST_P(GenerationTest, ApostrophesAndNonAsciiLettersPassThrough)
{
    // The values contain apostrophes, double quotes, an en dash and non-ASCII letters. They are
    // written as bound parameters and must come back unchanged in both the document text and the
    // stored record.
    const QString location = QString::fromUtf8("St. Mary's – Ærøskøbing \"Øst\"");
    const QString type = QString::fromUtf8("Høymesse i O'Brien's kirke");
    open("PlanFile")->execute({"UPDATE tbMainPlan SET Location=?, ServType=? WHERE ID=1", {location, type}});
    auto generation = road(1, pageTemplateGuid(1));
    ASSERT_TRUE(runs(generation->mRun()));
    const QString text = preview->Document()->Content().Text();
    EXPECT_TRUE(text.contains(location));
    EXPECT_TRUE(text.contains(type));
    cDocument stored;
    sorvand::setHostValues(stored, host());
    stored.pID = generation->pPublisherDocument.pDocument.pID;
    ASSERT_TRUE(stored.mRead());
    EXPECT_EQ(stored.pLocation, location);
}

INSTANTIATE_TEST_SUITE_P(Engines, GenerationTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL), engineName);

// A last page holding only the final empty paragraph goes; one with text stays.
TEST(EmptyLastPage, OnlyAnEmptyLastPageIsRemoved)
{
    struct cCase {
        const char* name;
        QString lastText;
        int pagesAfter;
    } cases[] = {{"empty last page", "", 1}, {"text on the last page", "Amen", 2}};
    for (const cCase& c : cases) {
        cWordDocument doc = sharedWord().Documents().Add();
        cWordRange at = doc.Range(0, 0);
        // The text is inserted, the range is collapsed to its end, and a page break is added
        // there. Whatever follows lands on page 2.
        at.InsertAfter("Preludium");
        at.Collapse(wdCollapseEnd);
        at.InsertBreak(wdPageBreak);
        at.InsertAfter(c.lastText);
        ASSERT_EQ(doc.ComputeStatisticsPages(), 2) << c.name;
        EXPECT_EQ(cTeskPublisherDocument::removeEmptyLastPage(doc), c.pagesAfter == 1) << c.name;
        EXPECT_EQ(doc.ComputeStatisticsPages(), c.pagesAfter) << c.name;
        // Whether or not a page is removed, the first page's text must survive.
        EXPECT_TRUE(doc.Content().Text().startsWith("Preludium")) << c.name;
        doc.Close();
    }
}

// A table that runs onto the last page: that page starts inside the table
// and is not empty.
TEST(EmptyLastPage, ALastPageThatStartsInATableStays)
{
    QTemporaryDir folder;
    const QString html = folder.filePath("table.htm");
    QString rows;
    // Seventy rows are enough for the table to run past the first page, which the assertion on
    // pages confirms.
    for (int row = 1; row <= 70; ++row)
        rows += QStringLiteral("<tr><td>Row %1</td><td>Answer %1</td></tr>").arg(row);
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("<html><body><p>Preludium</p><table border=1>" + rows + "</table></body></html>").toUtf8());
    file.close();
    cWordDocument doc = sharedWord().Documents().Add();
    cWordRange at = doc.Range(0, 0);
    at.InsertFile(html);
    const int pages = doc.ComputeStatisticsPages();
    ASSERT_GE(pages, 2);
    // A last page that begins inside the table is not empty, so nothing is removed and the page
    // count stays the same.
    EXPECT_FALSE(cTeskPublisherDocument::removeEmptyLastPage(doc));
    EXPECT_EQ(doc.ComputeStatisticsPages(), pages);
    EXPECT_TRUE(doc.Content().Text().startsWith("Preludium"));
    doc.Close();
}

} // namespace

// A style the template lacks ends that item only, with the office's reason;
// the office would otherwise give its paragraphs the default style unseen.
TEST_P(GenerationTest, AnItemWhoseStyleTheTemplateLacksIsReportedAndSkipped)
{
    const QString guid = pageTemplateGuid(0);
    const cConnectionRef setup = sorvand::openDatabase(templateRoot + "TeskPublisherSetup.mdb", sqlMode(), conninfo());
    // One component whose include setting shows its title is picked. Its title style is then set
    // to a name the template does not have, for this page template only.
    const cResData kyrie = getResData(setup, "SELECT ComponentID FROM tbBrelIncludeSettings WHERE IncludeTitle<>0", kResText);
    ASSERT_FALSE(kyrie.text.isEmpty());
    setup->execute({"UPDATE tbBrelIncludeSettings SET TitleMSWordStyle='NoSuchStyle' WHERE ComponentID="
                        + kyrie.text + " AND PageTemplateGUID=?",
                    {guid}});

    auto generation = road(1, guid);
    // The run as a whole must still succeed, while the office's reason reaches the prompt.
    ASSERT_TRUE(runs(generation->mRun()));
    bool reported = false;
    for (const auto& shown : prompt->shown)
        reported = reported || shown.text.contains("NoSuchStyle");
    EXPECT_TRUE(reported);
    cWordDocument doc = *preview->Document();
    int printed = 0;
    int skipped = 0;
    for (int i = 0; i < generation->pTList.ListCount(); ++i) {
        const cLiturgyItem& item = *generation->pTList.ItemObject(i);
        const bool hasBookmark = doc.Bookmarks().Exists(generation->pTList.ItemValues("GUID", i).toString());
        // Rows of the spoiled component that include a title must have lost their bookmark. Every
        // other bookmarked row counts as printed.
        if (item.pComponentID == kyrie.text.toInt() && item.pIncludeSetting && item.pIncludeSetting->pIncludeTitle)
            skipped += hasBookmark ? 0 : 1;
        else if (hasBookmark)
            ++printed;
    }
    EXPECT_GE(skipped, 1);
    EXPECT_GT(printed, 10);
    // The missing style's name must not leak into the document text.
    EXPECT_FALSE(doc.Content().Text().contains("NoSuchStyle"));
}
