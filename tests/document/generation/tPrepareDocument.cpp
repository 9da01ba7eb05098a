/*
 * Checks cPrepareDocument, which makes the record and the file for a new service document, or
 * re-creates an existing one from a page template. SetUp fills a fixed service in memory,
 * prepare() builds a creator for user 4 with a chosen first name and edition, and stored() reads
 * the resulting row back. The tests cover names, file names and bytes, stored fields, the archive
 * branch and the document folder setting. They also cover a missing template and gRBMode, each
 * once per database engine.
 */
#include "cGenerationTest.h"

#include "document/cPrepareDocument.h"
#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"
#include "infra/mADO.h"
#include "infra/mVBFileDisk.h"
#include "resources/cStringTable.h"
#include "service/cService.h"
#include "service/cTList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace {

using eEngine = cTestDatabase::eEngine;

class PrepareTest : public cGenerationTest {
protected:
    void SetUp() override
    {
        cGenerationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The service is filled field by field rather than read from the database, so every
        // expected name and stored value below follows from these fields.
        service.pID = 1;
        service.pDate = QDate(2007, 2, 1);
        service.pTime = QTime(11, 0);
        service.pBibleReference = "Matt 21:8-9";
        service.pBibleTextID = 7;
        service.pFeastID = 3;
        service.pLocation = "Domkirken";
        service.pServiceType = "Høymesse";
    }

    cPrepareDocument prepare(const QString& firstName = "F", int version = 47)
    {
        cPrepareDocument made;
        made.pTeskIniFile = ini;
        made.pVersion = version;
        made.pUser = 4;
        made.pSQLMode = sqlMode();
        made.pConnectionString = conninfo();
        made.pService = &service;
        made.pMSWordTemplate = pageTemplateFile(0);
        made.pPageTemplareGUID = "{PAGE}";
        made.pDocFirstName = firstName;
        return made;
    }

    cDocument stored(int id)
    {
        cDocument record;
        sorvand::setHostValues(record, host());
        record.pID = id;
        // EXPECT, not ASSERT, so a failed read still returns the record and the field checks show
        // what differs.
        EXPECT_TRUE(record.mRead());
        return record;
    }

    cService service;
};

TEST_P(PrepareTest, NewDocumentsGetUniqueNamesRowsAndTemplateCopies)
{
    QStringList names;
    QList<int> ids;
    for (int i = 0; i < 3; ++i) {
        cPrepareDocument made = prepare();
        ASSERT_TRUE(made.mCreateDocument());
        names << made.pDocument.pDocName;
        ids << made.pDocument.pID;
        // The file name is the record ID padded to eight digits: ID 5 gives 00000005, stored
        // without extension and placed in the document folder as 00000005.DOC.
        const QString eightDigits = QString("%1").arg(made.pDocument.pID, 8, 10, QChar('0'));
        EXPECT_EQ(made.pDocumentFile, files("DocumentPath") + eightDigits + ".DOC");
        // For a new document the fresh copy is the document file itself, a byte-for-byte copy of
        // the template.
        EXPECT_EQ(made.pFreshCopy, made.pDocumentFile);
        EXPECT_EQ(bytesOf(made.pDocumentFile), bytesOf(pageTemplateFile(0)));

        const cDocument row = stored(made.pDocument.pID);
        EXPECT_EQ(row.pDocName, names.last());
        EXPECT_EQ(row.pFileName, eightDigits);
        EXPECT_EQ(row.pDocClass, "DOC");
        EXPECT_EQ(row.pDocType, 9);
        EXPECT_EQ(row.pEventID, 1);
        EXPECT_EQ(row.pOwner, 4);
        EXPECT_EQ(row.pFeastID, 3);
        EXPECT_EQ(row.pLocation, "Domkirken");
        EXPECT_EQ(row.pBibRef, "Matt 21:8-9");
        EXPECT_EQ(row.pBibTxtID, 7);
        EXPECT_EQ(row.pBibleBook, 40);
        EXPECT_EQ(row.pSermonType, sorvand::uiText(1151));
    }
    // The same service three times gives the same base name, so the second and third get " - 1"
    // and " - 2"; IDs grow in creation order.
    EXPECT_EQ(names, QStringList({"F 01.02.2007 (11:00)", "F 01.02.2007 (11:00) - 1", "F 01.02.2007 (11:00) - 2"}));
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_LT(ids[1], ids[2]);
}

TEST_P(PrepareTest, NamesFollowTheFirstNameAndTheEditionsClock)
{
    struct cCase {
        QString firstName;
        int version;
        QString expected;
    } cases[] = {
        {"", 47, sorvand::uiText(1150) + "01.02.2007 (11:00)"},
        {"Kveld", 1, "Kveld 01.02.2007 (11:00 " + QLocale().amText().toUpper() + ")"},
        {"Messe", 1007, "Messe 01.02.2007 (11:00 " + QLocale().amText().toUpper() + ")"},
        {"Gudstjeneste O'Neill", 46, "Gudstjeneste O'Neill 01.02.2007 (11:00)"},
    };
    // Editions 1 and 1007 expect the time with the locale's AM marker in upper case, while 46 and
    // 47 expect a plain 24-hour time. An empty first name takes a string-table text placed
    // straight before the date. A name with an apostrophe is stored as typed.
    for (const cCase& c : cases) {
        cPrepareDocument made = prepare(c.firstName, c.version);
        ASSERT_TRUE(made.mCreateDocument());
        EXPECT_EQ(made.pDocument.pDocName, c.expected);
    }
}

// The name carries hours and minutes in any locale (the C locale's short
// format has seconds), and no brackets for a service without a time.
TEST_P(PrepareTest, TheNamesTimeIsHoursAndMinutesOrNothing)
{
    struct cCase {
        const char* name;
        QLocale locale;
        QTime time;
        QString expected;
    } cases[] = {
        {"C locale", QLocale::c(), QTime(11, 0), "F " + QLocale::c().toString(QDate(2007, 2, 1), QLocale::ShortFormat) + " (11:00)"},
        {"no time", QLocale(QLocale::NorwegianBokmal, QLocale::Norway), QTime(), "F 01.02.2007"},
        {"midnight in the C locale", QLocale::c(), QTime(0, 0), "F " + QLocale::c().toString(QDate(2007, 2, 1), QLocale::ShortFormat)},
    };
    for (const cCase& c : cases) {
        // The default locale is switched for each case, so the date in the name follows it while
        // the time stays hours and minutes.
        QLocale::setDefault(c.locale);
        service.pTime = c.time;
        cPrepareDocument made = prepare();
        ASSERT_TRUE(made.mCreateDocument()) << c.name;
        EXPECT_EQ(made.pDocument.pDocName, c.expected) << c.name;
        // documentTimeText gives "11:00" for a set time and an empty text for an invalid time or
        // midnight, which is why both of those give names without brackets.
        EXPECT_EQ(sorvand::documentTimeText(c.time, 47), c.time.isValid() && c.time != QTime(0, 0) ? "11:00" : "") << c.name;
    }
}

TEST_P(PrepareTest, TheBibleBookComesFromTheReference)
{
    struct cCase {
        QString reference;
        int book;
    } cases[] = {
        {"Matt 21:8-9", 40},  {"Matt. 21:8-9", 40},    {"Isaiah 40:1", 23}, {"Lu 21:25", 42},
        {"x\tRom 13:11", 45}, {"Nowhere 1:1", 0},      {"", 0},             {"Rom", 45},
    };
    // The book number comes from the reference's start. "Matt" and "Matt." map alike, text before
    // a tab is skipped, and a bare book name without a chapter still maps. An unknown or empty
    // reference gives 0.
    for (const cCase& c : cases) {
        service.pBibleReference = c.reference;
        cPrepareDocument made = prepare();
        ASSERT_TRUE(made.mCreateDocument());
        EXPECT_EQ(made.pDocument.pBibleBook, c.book) << qPrintable(c.reference);
    }
}

TEST_P(PrepareTest, NewBookletsAreFiledUnderTheArchiveBranchOfKey204)
{
    cTList tree;
    // Three archive rows: one under key 100, and two under key 204 with branches 12 and 99.
    for (const auto& [key, branch] : {std::pair{100, 7}, std::pair{204, 12}, std::pair{204, 99}}) {
        const int row = tree.Add("branch");
        tree.setItemValues("Key", row, key);
        tree.setItemValues("Branch", row, branch);
    }
    // The archive must be written to _SHARED.BIN in the document folder before the creator runs.
    QFile archive(files("DocumentPath") + "_SHARED.BIN");
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    tree.Save(archive);
    archive.close();

    cPrepareDocument made = prepare();
    ASSERT_TRUE(made.mCreateDocument());
    // Branch 12 wins over 99, so the first row with key 204 is the one used, both in memory and in
    // the stored row.
    EXPECT_EQ(made.pDocument.pBranche, 12);
    EXPECT_EQ(stored(made.pDocument.pID).pBranche, 12);
}

TEST_P(PrepareTest, ReCreationKeepsTheNameAndLeavesTheSavedFileAlone)
{
    cPrepareDocument first = prepare();
    ASSERT_TRUE(first.mCreateDocument());
    // The document file is overwritten with known text, standing for a booklet the user saved.
    QFile file(first.pDocumentFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("the saved booklet");
    file.close();

    cPrepareDocument again = prepare();
    again.pMSWordTemplate = pageTemplateFile(1);
    again.pPageTemplareGUID = "{OTHER}";
    // Passing the ID and file of an existing document makes mReCreateDocument reuse them instead
    // of making a new record.
    again.pDocumentID = first.pDocument.pID;
    again.pDocumentFile = first.pDocumentFile;
    ASSERT_TRUE(again.mReCreateDocument());
    // The saved file keeps its text; the template goes into a separate fresh copy instead.
    EXPECT_EQ(bytesOf(first.pDocumentFile), QByteArray("the saved booklet"));
    // The fresh copy is a file of its own beside the document.
    EXPECT_EQ(QFileInfo(again.pFreshCopy).absolutePath(), QFileInfo(first.pDocumentFile).absolutePath());
    EXPECT_NE(QFileInfo(again.pFreshCopy).fileName(), QFileInfo(first.pDocumentFile).fileName());
    const QString firstCopy = again.pFreshCopy;
    EXPECT_EQ(bytesOf(again.pFreshCopy), bytesOf(pageTemplateFile(1)));
    // The name gets no " - 1", because the record being renamed is the one that already holds it.
    EXPECT_EQ(again.pDocument.pDocName, "F 01.02.2007 (11:00)");
    EXPECT_EQ(stored(first.pDocument.pID).pDocName, "F 01.02.2007 (11:00)");
    EXPECT_EQ(again.pDocument.pPageTemplateGUID, "{OTHER}");

    // A changed time gives a new name.
    service.pTime = QTime(18, 30);
    // A second re-creation makes a new fresh-copy path, and the 18:30 time renames both the object
    // and the stored row.
    ASSERT_TRUE(again.mReCreateDocument());
    EXPECT_NE(again.pFreshCopy, firstCopy);
    EXPECT_EQ(again.pDocument.pDocName, "F 01.02.2007 (18:30)");
    EXPECT_EQ(stored(first.pDocument.pID).pDocName, "F 01.02.2007 (18:30)");
}

// A document folder named without its last separator still holds the
// documents; a missing one is said by name before any record is made.
TEST_P(PrepareTest, TheDocumentFolderWithoutItsSeparatorOrMissing)
{
    const QString folder = files("DocumentPath");
    ASSERT_TRUE(folder.endsWith('/'));
    // Rewrites the ini's DocumentPath line in place; the pattern stops at the line end, so other
    // settings and line breaks stay as they were.
    auto setFolder = [&](const QString& value) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        text.replace(QRegularExpression("DocumentPath=[^\r\n]*"), "DocumentPath=" + value);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    };
    // chopped(1) drops the trailing "/", giving the folder without its last separator.
    setFolder(folder.chopped(1));
    cPrepareDocument inside = prepare();
    ASSERT_TRUE(inside.mCreateDocument());
    EXPECT_EQ(QFileInfo(inside.pDocumentFile).absolutePath() + "/", folder);

    // The row count is read before the missing-folder run, to prove that no record is made.
    const QString rowsBefore = getResData(open("DocFile"), "SELECT COUNT(ID) FROM tbDocuments", kResText).text;
    setFolder(folder + "gone/");
    cPrepareDocument missing = prepare();
    // The failing run must name the missing folder in the error and leave the row count as it was,
    // so the folder is checked before any row is written.
    EXPECT_FALSE(missing.mCreateDocument());
    EXPECT_TRUE(gErrHandler().ErrDescription().contains(folder + "gone/")) << qPrintable(gErrHandler().ErrDescription());
    EXPECT_EQ(getResData(open("DocFile"), "SELECT COUNT(ID) FROM tbDocuments", kResText).text, rowsBefore);
}

TEST_P(PrepareTest, AMissingTemplateGivesNoDocumentFile)
{
    cPrepareDocument made = prepare();
    // A template that does not exist: the record is still made (ID above 0) and the file name set,
    // but no file is written.
    made.pMSWordTemplate = templateRoot + "Missing.dot";
    EXPECT_FALSE(made.mCreateDocument());
    EXPECT_FALSE(made.pDocumentFile.isEmpty());
    EXPECT_FALSE(QFile::exists(made.pDocumentFile));
    EXPECT_GT(made.pDocument.pID, 0);
}

TEST_P(PrepareTest, RBModeFilesDocumentsInTheUsersFolderWithoutARecord)
{
    const cConnectionRef documents = open("DocFile");
    const QString rowsBefore = getResData(documents, "SELECT COUNT(ID) FROM tbDocuments", kResText).text;
    // gRBMode is a global switch; it is set only around the two creations and reset before the
    // checks.
    gRBMode() = true;
    // The slash in the service type becomes a hyphen in the file name.
    service.pServiceType = "Høymesse/Gudstjeneste";
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        cPrepareDocument made = prepare();
        ASSERT_TRUE(made.mCreateDocument());
        files << made.pDocumentFile;
        EXPECT_EQ(made.pDocument.pID, 0);
        EXPECT_EQ(bytesOf(made.pDocumentFile), bytesOf(pageTemplateFile(0)));
    }
    gRBMode() = false;
    const QString folder = getDocumentsFolder() + "/Sorvand/";
    // In this mode files are named by first name, service type and date in the program's folder
    // under the user's documents. A second file of the same name gets " (2)", the ID stays 0 and
    // no row is added.
    EXPECT_EQ(files[0], folder + "F - Høymesse-Gudstjeneste - 01.02.2007.DOC");
    EXPECT_EQ(files[1], folder + "F - Høymesse-Gudstjeneste - 01.02.2007 (2).DOC");
    // The files lie outside the test's temporary folder, so they are removed here.
    for (const QString& file : files)
        QFile::remove(file);
    EXPECT_EQ(getResData(documents, "SELECT COUNT(ID) FROM tbDocuments", kResText).text, rowsBefore);
}

INSTANTIATE_TEST_SUITE_P(Engines, PrepareTest, ::testing::Values(eEngine::SQLite, eEngine::PostgreSQL), engineName);

} // namespace
