/*
 * Tests the saved versions of a publisher document once for each database engine. Each save of a
 * changed document, and each forced save, adds a snapshot copy to the process-wide backup list.
 * Restoring a version swaps in its content and keeps the state just before the restore as a new
 * version. A separate test checks that the preview component opens files, shows blank and reports
 * when each navigation completes. The fixture builds a document for one fixed service, loads it
 * into the shared preview and counts calls of the reload callback.
 */
#include "cGenerationTest.h"

#include "document/cBackupFiles.h"
#include "document/cPrepareDocument.h"
#include "document/cTeskPublisherDocument.h"
#include "infra/COSInfo.h"
#include "infra/cSystemFormats.h"
#include "resources/cStringTable.h"
#include "service/cService.h"

#include <QFile>

namespace {

using eEngine = cTestDatabase::eEngine;

// A prepared document of service 1, loaded into the preview.
class SavedVersionsTest : public cGenerationTest {
protected:
    // If the base fixture skipped or failed, the host and preview this setup relies on cannot be
    // used, so it stops early.
    void SetUp() override
    {
        cGenerationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        service.pID = 1;
        // The fixed date and time go into the document name, which the tests expect as "Program
        // 01.12.2024 (11:00)".
        service.pDate = QDate(2024, 12, 1);
        service.pTime = QTime(11, 0);
        cPrepareDocument prepare;
        sorvand::setHostValues(prepare, host());
        prepare.pService = &service;
        prepare.pMSWordTemplate = pageTemplateFile(0);
        prepare.pPageTemplareGUID = "{PLAIN}";
        prepare.pDocFirstName = "Program";
        // A failed assertion here is a fatal failure in SetUp, so gtest does not run the test
        // body.
        ASSERT_TRUE(prepare.mCreateDocument());
        document.pDocument = prepare.pDocument;
        document.pWebBRowser = preview.get();
        sorvand::setHostValues(document, host());
        document.pFilterTemplateID = 3;
        // Each call means the list of restorable files was refreshed; the first test expects one
        // call per version taken.
        document.mReloadRestoreFiles = [this] { ++reloads; };
        ASSERT_TRUE(document.mLoadDocument());
    }

    // Inserts at position 0, so the newest text comes first: typing "a " and then "b " gives "b a
    // ...".
    void type(const QString& text)
    {
        cWordRange at = document.wordDocument()->Range(0, 0);
        at.InsertAfter(text);
    }
    // Returns the document text up to the first newline, or all of it if there is none.
    QString firstLine() const { return document.wordDocument()->Content().Text().section('\n', 0, 0); }

    cService service;
    cTeskPublisherDocument document;
    int reloads = 0;
};

TEST_P(SavedVersionsTest, EverySaveTakesAVersionOldestFirst)
{
    const QString file = document.pDocument.pFileFullPath;
    QList<QByteArray> saved;
    // After each save, the file's bytes are recorded so they can later be compared with the
    // matching snapshot.
    for (const char* text : {"one ", "two ", "three "}) {
        type(text);
        EXPECT_TRUE(document.pIsDirty());
        ASSERT_TRUE(document.mSaveDocument(false));
        EXPECT_FALSE(document.pIsDirty());
        saved << bytesOf(file);
    }
    // Without changes only a forced save takes a version.
    ASSERT_TRUE(document.mSaveDocument(false));
    // The plain save of an unchanged document left the count at three.
    ASSERT_EQ(gBackupFiles().pFiles.size(), 3u);
    ASSERT_TRUE(document.mSaveDocument(true));
    ASSERT_EQ(gBackupFiles().pFiles.size(), 4u);
    // Four reloads match the four versions; the save that took no version did not trigger one.
    EXPECT_EQ(reloads, 4);

    const std::vector<cBackupFile>& versions = gBackupFiles().pFiles;
    for (size_t i = 0; i < 3; ++i) {
        const cBackupFile& version = versions[i];
        // Snapshot i holds exactly the file as it was after save i, which shows the list runs
        // oldest first.
        EXPECT_EQ(bytesOf(version.pTmpFileName), saved[int(i)]);
        EXPECT_TRUE(version.pTmpFileName.startsWith(COSInfo::TempPath() + "Brel"));
        EXPECT_EQ(version.pDocID, document.pDocument.pID);
        EXPECT_EQ(version.pDocumentName, "Program 01.12.2024 (11:00)");
        EXPECT_EQ(version.pFileFullPath, file);
        EXPECT_EQ(version.pPageTemplateGUID, "{PLAIN}");
        EXPECT_EQ(version.pFilterTemplateID, 3);
        if (i > 0) {
            EXPECT_LE(versions[i - 1].pSavedTime, version.pSavedTime);
        }
    }
    const QStringList rows = gBackupFiles().mListRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], "Program 01.12.2024 (11:00) " + sorvand::uiText(1184) + " "
                           + cSystemFormats::generalDate(versions[0].pSavedTime));

    // Cleaning deletes every snapshot; so does the end of the process-wide objects.
    QStringList snapshots;
    for (const cBackupFile& version : versions)
        snapshots << version.pTmpFileName;
    // One snapshot is already gone, so mClean must still succeed and report true when a file is
    // missing.
    QFile::remove(snapshots[1]);
    EXPECT_TRUE(gBackupFiles().mClean());
    EXPECT_TRUE(gBackupFiles().pFiles.empty());
    for (const QString& snapshot : snapshots)
        EXPECT_FALSE(QFile::exists(snapshot));

    type("four ");
    ASSERT_TRUE(document.mSaveDocument(false));
    // The list was emptied by the clean, so its front is the version this save just took.
    const QString last = gBackupFiles().pFiles.front().pTmpFileName;
    ASSERT_TRUE(QFile::exists(last));
    globals.reset();
    EXPECT_FALSE(QFile::exists(last));
}

TEST_P(SavedVersionsTest, RestoringAVersionKeepsTheCurrentStateAsAVersion)
{
    type("first ");
    ASSERT_TRUE(document.mSaveDocument(false));
    type("second ");
    ASSERT_TRUE(document.mSaveDocument(false));
    ASSERT_EQ(gBackupFiles().pFiles.size(), 2u);
    // The copy gets a changed name and template GUID, so the test can check that restoring writes
    // them to the stored document record.
    cBackupFile chosen = gBackupFiles().pFiles.front();
    chosen.pDocumentName = "Program (restored)";
    chosen.pPageTemplateGUID = "{BOOKLET}";
    // This unsaved text is expected to end up in the version that the restore takes of the current
    // state.
    type("unsaved ");

    ASSERT_TRUE(document.mRestoreVersion(chosen));
    EXPECT_TRUE(firstLine().startsWith("first ")) << qPrintable(firstLine());
    EXPECT_FALSE(firstLine().contains("second"));
    // The restore added a third version holding the state before the restore, including the
    // unsaved text.
    ASSERT_EQ(gBackupFiles().pFiles.size(), 3u);
    EXPECT_TRUE(bytesOf(gBackupFiles().pFiles.back().pTmpFileName).size() > 0);

    cDocument stored;
    sorvand::setHostValues(stored, host());
    stored.pID = document.pDocument.pID;
    ASSERT_TRUE(stored.mRead());
    EXPECT_EQ(stored.pDocName, "Program (restored)");

    // The state before the restore can be restored in turn.
    const cBackupFile before = gBackupFiles().pFiles.back();
    ASSERT_TRUE(document.mRestoreVersion(before));
    // The state before the first restore had "unsaved " in front of both saved insertions, which
    // gives "unsaved second first ".
    EXPECT_TRUE(firstLine().startsWith("unsaved second first ")) << qPrintable(firstLine());
}

TEST_P(SavedVersionsTest, ThePreviewShowsFilesAndBlankAndReportsCompletion)
{
    int completions = 0;
    cDocumentPreview other([] { return sharedWord(); });
    auto count = [&completions] { ++completions; };
    other.onNavigateComplete = count;

    // Navigating to a missing file still reports completion exactly once, leaves no document, sets
    // an error text and shows the blank location.
    other.Navigate(temp.filePath("missing.doc"));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(other.Document());
    EXPECT_FALSE(other.LoadError().isEmpty());
    EXPECT_EQ(other.LocationURL(), cDocumentPreview::kBlank);

    const QString copy = temp.filePath("copy.doc");
    ASSERT_TRUE(QFile::copy(pageTemplateFile(1), copy));
    other.Navigate(copy);
    EXPECT_EQ(completions, 2);
    ASSERT_TRUE(other.Document());
    EXPECT_TRUE(other.Document()->Bookmarks().Exists("Start"));
    other.Document()->Range(0, 0).InsertAfter("Saved here");
    other.Save();
    other.ShowBlank();
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(other.Document());
    EXPECT_TRUE(bytesOf(copy).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    other.Navigate(copy);
    EXPECT_TRUE(other.Document()->Content().Text().startsWith("Saved here"));
    EXPECT_EQ(completions, 4);

    // The preview outlives publisher documents: a loaded one leaves no
    // call back into itself behind.
    {
        // Kept in its own scope so the document is destroyed before the preview is used again.
        cTeskPublisherDocument loaded;
        loaded.pWebBRowser = &other;
        loaded.pDocument.pFileFullPath = copy;
        ASSERT_TRUE(loaded.mLoadDocument());
        EXPECT_FALSE(other.onNavigateComplete);
    }
    other.ShowBlank();

    // A missing document file shows nothing and asks nothing.
    cTeskPublisherDocument missing;
    missing.pWebBRowser = &other;
    missing.pDocument.pFileFullPath = temp.filePath("gone.DOC");
    // The number of shown prompts is taken before and after loading, to check that a missing file
    // raises no prompt.
    const size_t shown = prompt->shown.size();
    EXPECT_FALSE(missing.mLoadDocument());
    EXPECT_EQ(prompt->shown.size(), shown);
}

// Runs every test once for SQLite and once for PostgreSQL; engineName names each instance.
INSTANTIATE_TEST_SUITE_P(Engines, SavedVersionsTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL), engineName);

} // namespace
