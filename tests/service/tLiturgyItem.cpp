/*
 * Tests how cLiturgyItem turns a component and content number into text, an HTML temporary file
 * and score picture paths, on both SQLite and PostgreSQL parishes. It also tests how
 * cFixMusicFiles stamps a score picture. The fixture seeds the hymnal, liturgy, service and
 * document stores with a few rows. item() builds an item that points at the parish settings and
 * chooses the hymnal file only for component 200. Callers run mCreateContent or mResolveScoreFiles
 * and then read pItemContent, pHTMLFile or pScoreFiles; each written HTML file is recorded in the
 * global garbage-file list.
 */
#include "support/cParish.h"

#include "infra/COSInfo.h"
#include "infra/mGarbageFiles.h"
#include "infra/modLog.h"
#include "service/cFixMusicFiles.h"
#include "service/cLiturgyItem.h"

#include <QDir>
#include <QFile>

namespace {

using eStore = cHostSchema::eStore;

// Creates any missing parent folders so a nested path can be written, then truncates the file and
// writes content.
void touch(const QString& path, const QByteArray& content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

// Returns an empty string when the file can't be opened, so a missing file compares equal to an
// empty expectation.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class LiturgyItemTest : public cParishTest {
protected:
    void SetUp() override
    {
        cParishTest::SetUp();
        // When the base SetUp leaves no parish, seeding is skipped.
        if (!parish)
            return;
        // Row 150 holds padded plain text with a blank line between verses, and HTML with mixed
        // <br> and <BR>. Both music rows use Hymn_ID 100150, the content number that resolves to
        // row 150.
        parish->exec(eStore::Hymnal, {"INSERT INTO tbLyrics (ID, Title, Lyrics, HTM_Data) VALUES (150, 'Hymn', ?, ?)",
                                      {"  line one\r\nline two\r\n\r\nline three  ",
                                       "line one<br>line two<br>\r\n<br>line three<BR>end"}});
        parish->exec(eStore::Hymnal, {"INSERT INTO tbLyrics (ID, Title, Lyrics, HTM_Data) VALUES (456, 'Other', 'four five six', '<p>456</p>')"});
        parish->exec(eStore::Hymnal, {"INSERT INTO tbHymnMusic (Hymn_ID, FileName) VALUES (100150, 'h150a.png')"});
        parish->exec(eStore::Hymnal, {"INSERT INTO tbHymnMusic (Hymn_ID, FileName) VALUES (100150, 'h150b.png')"});
        parish->exec(eStore::Liturgy, {"INSERT INTO tbContent (ID, Text, HTM_Data) VALUES (7, ?, ?)",
                                       {"  Lord, have mercy.\r\n ", "<p>Lord, have mercy.</p>"}});
        parish->exec(eStore::Liturgy, {"INSERT INTO tbLitMusic (Content_ID, FileName) VALUES (7, 'kyrieB.png')"});
        // Content 7 gets one score and one empty file name, and only the non-empty one appears
        // among the resolved scores. Content 8's file name has a lower-case b.
        parish->exec(eStore::Liturgy, {"INSERT INTO tbLitMusic (Content_ID, FileName) VALUES (7, '')"});
        parish->exec(eStore::Liturgy, {"INSERT INTO tbLitMusic (Content_ID, FileName) VALUES (8, 'agnusb.png')"});
        // Bible text 42 has a second version in the NIV and HTM_Data_2 columns, which is read when
        // a user option asks for it.
        parish->exec(eStore::Liturgy, {"INSERT INTO tbBibleText (ID, Text, HTM_Data, NIV, HTM_Data_2) VALUES (42, 'In the beginning', '<p>In the beginning</p>', 'NIV text', '<p>NIV</p>')"});
        parish->exec(eStore::Service, {"INSERT INTO tbUserText (ID, Title, Text) VALUES (3, 'Own', '  <p>My own prayer</p>  ')"});
        // Documents 9 and 10 both exist as rows, but only 9 gets a file on disk, so 10 is a
        // document whose file is missing.
        parish->exec(eStore::Documents, {"INSERT INTO tbDocuments (ID, FileName, DocClass, DocType) VALUES (9, '00000009', 'DOC', 5)"});
        parish->exec(eStore::Documents, {"INSERT INTO tbDocuments (ID, FileName, DocClass, DocType) VALUES (10, '00000010', 'DOC', 5)"});
        touch(parish->folder + "/Documents/00000009.DOC");
    }

    // typeOfRead defaults to 96, which in the hymn test yields both text and an HTML file, unlike
    // kReadText. Callers change pDataFile where they need a store other than the hymnal or the
    // liturgy.
    cLiturgyItem item(int component, int content, int typeOfRead = 96)
    {
        cLiturgyItem made;
        made.pComponentID = component;
        made.pContentID = content;
        made.pTypeOfRead = typeOfRead;
        made.pVersion = parish->edition;
        made.pTeskIniFile = parish->ini;
        made.pSQLMode = parish->sqlMode;
        made.pConnectionString = parish->server;
        made.pDataFile = component == 200 ? parish->file(eStore::Hymnal) : parish->file(eStore::Liturgy);
        return made;
    }
};

} // namespace

// Worked values: in edition 47, 100150 gives row 150, 1200345 gives 345, 123456 gives 456 and
// 99999 gives 0. For 102345, edition 47 gives 345 while edition 1007 gives 2345.
TEST(LiturgyItemRules, HymnNumbers)
{
    struct cCase {
        int version, contentID, row;
    };
    for (const cCase& c : {cCase{47, 123456, 456}, cCase{47, 100150, 150}, cCase{47, 99999, 0},
                           cCase{1007, 102345, 2345}, cCase{47, 102345, 345}, cCase{47, 1200345, 345}}) {
        cLiturgyItem item;
        item.pVersion = c.version;
        EXPECT_EQ(item.resolveHymnValue(c.contentID), c.row) << c.version << " " << c.contentID;
    }
}

// In plain text, a single line end inside a verse becomes a space, a blank line between verses
// stays, and a trailing CRLF is added. With three line ends in a row, one blank-line pair is kept
// and the third becomes a leading space before b. In the HTML, only the first <br>, which has text
// on both sides, becomes a space; the ones next to a line break and the upper-case <BR> stay.
TEST(LiturgyItemRules, VerseJoining)
{
    cLiturgyItem item;
    EXPECT_EQ(item.removeLineBreakes("line one\r\nline two\r\n\r\nline three"),
              "line one line two\r\n\r\nline three\r\n");
    EXPECT_EQ(item.removeLineBreakes("a\r\n\r\n\r\nb"), "a\r\n\r\n b\r\n");
    EXPECT_EQ(item.removeLineBreakesHTM("one<br>two<br>\r\n<br>three<BR>four"), "one two<br>\r\n<br>three<BR>four");
}

// Outside SQL mode every file name gives tbLyrics. In SQL mode, the table depends on the file name
// regardless of folder and letter case, and unknown or empty names fall back to tbLyrics1044.
TEST(LiturgyItemRules, HymnalTables)
{
    cLiturgyItem item;
    EXPECT_EQ(item.resolveHymnTableName("/srv/x/salmer97.mdb"), "tbLyrics");
    item.pSQLMode = true;
    struct cCase {
        QString path, table;
    };
    for (const cCase& c : {cCase{"/srv/x/salmer97.mdb", "tbS97Lyrics"}, cCase{"C:\\H\\BmHymn.mdb", "tbLyrics1044"},
                           cCase{"/h/NNHYMN.MDB", "tbLyrics2068"}, cCase{"/h/vsanger.mdb", "tbUserHymnalLyrics"},
                           cCase{"/h/other.mdb", "tbLyrics1044"}, cCase{"", "tbLyrics1044"}})
        EXPECT_EQ(item.resolveHymnTableName(c.path), c.table) << qPrintable(c.path);
}

// With pRemoveLineBreakesInHymns set, hymn 100150 yields trimmed, joined verses. It also writes an
// HTML file under the temp path, named with VEL and ending in .HTM, whose HTML is joined the same
// way removeLineBreakesHTM joins it.
TEST_P(LiturgyItemTest, ContentOfEveryKind)
{
    cLiturgyItem hymn = item(200, 100150);
    hymn.pRemoveLineBreakesInHymns = true;
    ASSERT_TRUE(hymn.mCreateContent());
    EXPECT_EQ(hymn.pItemContent, "line one line two\r\n\r\nline three\r\n");
    EXPECT_TRUE(hymn.pHTMLFile.endsWith(".HTM"));
    EXPECT_TRUE(hymn.pHTMLFile.startsWith(COSInfo::TempPath() + "VEL"));
    EXPECT_EQ(readText(hymn.pHTMLFile), "line one line two<br>\r\n<br>line three<BR>end");
    EXPECT_TRUE(gGarbageFiles().pFileNames.contains(hymn.pHTMLFile));

    // With kReadText and no joining flag, the stored text comes back with its outer blanks trimmed
    // but its line ends as stored, and no HTML file is written.
    cLiturgyItem joinedOff = item(200, 100150, cLiturgyItem::kReadText);
    ASSERT_TRUE(joinedOff.mCreateContent());
    EXPECT_EQ(joinedOff.pItemContent, "line one\r\nline two\r\n\r\nline three");
    EXPECT_TRUE(joinedOff.pHTMLFile.isEmpty());

    // Worked value: "  Lord, have mercy.\r\n " becomes "Lord, have mercy.\r\n", keeping one
    // closing CRLF.
    cLiturgyItem kyrie = item(13, 7);
    ASSERT_TRUE(kyrie.mCreateContent());
    EXPECT_EQ(kyrie.pItemContent, "Lord, have mercy.\r\n");
    EXPECT_EQ(readText(kyrie.pHTMLFile), "<p>Lord, have mercy.</p>");

    // Content 10003 of components 201 and 202 reads user text 3 from the service store. Component
    // 201 trims the text, while 202 writes it to HTML untouched.
    cLiturgyItem ownPrayer = item(201, 10003);
    ownPrayer.pDataFile = parish->file(eStore::Service);
    ASSERT_TRUE(ownPrayer.mCreateContent());
    EXPECT_EQ(ownPrayer.pItemContent, "<p>My own prayer</p>");
    EXPECT_EQ(readText(ownPrayer.pHTMLFile), "<p>My own prayer</p>");

    cLiturgyItem ownReading = item(202, 10003);
    ASSERT_TRUE(ownReading.mCreateContent());
    EXPECT_EQ(readText(ownReading.pHTMLFile), "  <p>My own prayer</p>  ") << "a reading's user text is not trimmed";

    cLiturgyItem reading = item(203, 42);
    ASSERT_TRUE(reading.mCreateContent());
    EXPECT_EQ(reading.pItemContent, "In the beginning");

    // An option row naming user 5 switches Bible text to the NIV columns for an item whose pUser
    // is 5.
    parish->exec(eStore::System, {"INSERT INTO tbOptions (pName, pValue, pParam1) VALUES ('BibleText', 'NIV', '5')"});
    cLiturgyItem niv = item(203, 42);
    niv.pUser = 5;
    ASSERT_TRUE(niv.mCreateContent());
    EXPECT_EQ(niv.pItemContent, "NIV text");
    EXPECT_EQ(readText(niv.pHTMLFile), "<p>NIV</p>");
}

// A form feed or other control character in stored content would make the
// office break the page; only tab and line ends stay.
TEST_P(LiturgyItemTest, ControlCharactersAreDroppedFromContent)
{
    parish->exec(eStore::Liturgy, {"INSERT INTO tbContent (ID, Text, HTM_Data) VALUES (11, ?, ?)",
                                   {QString("Holy,\fholy,\vholy\tLord\x01\r\nAmen"), QString("<p>Holy\f\x1b</p>")}});
    cLiturgyItem sanctus = item(13, 11);
    ASSERT_TRUE(sanctus.mCreateContent());
    // The \f, \v and \x01 characters vanish from the text, and \f and \x1b vanish from the HTML,
    // while \t and \r\n stay.
    EXPECT_EQ(sanctus.pItemContent, "Holy,holy,holy\tLord\r\nAmen");
    EXPECT_EQ(readText(sanctus.pHTMLFile), "<p>Holy</p>");
}

// Each pair yields no content: content 0 or a negative number, components 207 and 220, a missing
// liturgy row 99 and a missing hymn 100777. None of them writes a file, and mResolveScoreFiles
// still succeeds with an empty list.
TEST_P(LiturgyItemTest, ItemsWithoutContent)
{
    const int garbage = int(gGarbageFiles().pFileNames.size());
    for (const auto& [component, content] : std::vector<std::pair<int, int>>{{200, 0}, {13, -4}, {207, 9}, {220, 9},
                                                                             {13, 99}, {200, 100777}}) {
        cLiturgyItem none = item(component, content);
        EXPECT_FALSE(none.mCreateContent()) << component << "/" << content;
        EXPECT_TRUE(none.pHTMLFile.isEmpty());
        EXPECT_TRUE(none.mResolveScoreFiles());
        EXPECT_TRUE(none.pScoreFiles.isEmpty());
    }
    EXPECT_EQ(int(gGarbageFiles().pFileNames.size()), garbage) << "no file is written";

    // Removing the log first lets the count show that unsupported component 218 logs exactly one
    // line, with no prompt.
    QFile::remove(modLog::logFilePath());
    cLiturgyItem unsupported = item(218, 0);
    EXPECT_FALSE(unsupported.mCreateContent());
    const QString log = readText(modLog::logFilePath());
    EXPECT_EQ(log.count("Missing in mCreateContent: 218\tcLiturgyItem\tmCreateContent"), 1);
    EXPECT_TRUE(prompt->shown.empty());
}

// A document item's pHTMLFile becomes the stored document's own path, not a temporary copy. When
// that file is missing, mCreateContent fails and leaves pHTMLFile as it was.
TEST_P(LiturgyItemTest, DocumentItems)
{
    cLiturgyItem sermon = item(205, 9);
    ASSERT_TRUE(sermon.mCreateContent());
    EXPECT_EQ(sermon.pHTMLFile, parish->folder + "/Documents/00000009.DOC");

    cLiturgyItem missing = item(205, 10);
    missing.pHTMLFile = "unchanged";
    EXPECT_FALSE(missing.mCreateContent());
    EXPECT_EQ(missing.pHTMLFile, "unchanged");
}

// Worked values: hymn 100150 and liturgy content 7 give 7, while 100456, 9 and 10007 give 3. For
// the same content 7, component 204 gives 3, 217 gives 7 and 220 gives 1.
TEST_P(LiturgyItemTest, IncludeBitsAndScores)
{
    EXPECT_EQ(item(200, 100150).mIncludeParam(), 7);
    EXPECT_EQ(item(200, 100456).mIncludeParam(), 3);
    EXPECT_EQ(item(13, 7).mIncludeParam(), 7);
    EXPECT_EQ(item(13, 9).mIncludeParam(), 3);
    EXPECT_EQ(item(13, 10007).mIncludeParam(), 3);
    EXPECT_EQ(item(204, 7).mIncludeParam(), 3);
    EXPECT_EQ(item(217, 7).mIncludeParam(), 7);
    EXPECT_EQ(item(220, 7).mIncludeParam(), 1);

    // A hymnal beside the liturgy database keeps its scores in the music folder.
    const QString music = parish->folder + "/Music/";
    // Only h150a.png exists on disk, yet both hymn scores are listed, so the paths come from the
    // rows without checking for the files.
    touch(music + "h150a.png");
    cLiturgyItem hymn = item(200, 100150);
    ASSERT_TRUE(hymn.mResolveScoreFiles());
    EXPECT_EQ(hymn.pScoreFiles, (QStringList{music + "h150a.png", music + "h150b.png"}));

    // Edition 47: an upper-case B sends the score to the first sub-language folder.
    cLiturgyItem kyrie = item(13, 7);
    ASSERT_TRUE(kyrie.mResolveScoreFiles());
    EXPECT_EQ(kyrie.pScoreFiles, QStringList{music + "SUB_LANGUAGE_1/kyrieB.png"});
    cLiturgyItem agnus = item(13, 8);
    ASSERT_TRUE(agnus.mResolveScoreFiles());
    EXPECT_EQ(agnus.pScoreFiles, QStringList{music + "SUB_LANGUAGE_2/agnusb.png"});

    // Finnish editions look in the music folder, then in the sub-language folders.
    touch(music + "SUB_LANGUAGE_2/kyrieB.png");
    cLiturgyItem finnish = item(13, 7);
    finnish.pVersion = 358;
    ASSERT_TRUE(finnish.mResolveScoreFiles());
    EXPECT_EQ(finnish.pScoreFiles, QStringList{music + "SUB_LANGUAGE_2/kyrieB.png"});
}

// In file mode, the song book database is created inside the resources folder; in SQL mode it is
// opened through the server connection. Its hymn scores resolve into a folder named after the
// database file without its extension.
TEST_P(LiturgyItemTest, HymnalOutsideTheLiturgyFolderHasItsOwnScoreFolder)
{
    const QString other = parish->folder + "/Resources/SongBooks/Sangbok.mdb";
    if (!parish->sqlMode) {
        cTestDatabase::create(GetParam(), parish->folder + "/Resources/SongBooks", "Sangbok.mdb");
        cConnectionRef connection = sorvand::openDatabase(other, false, QString());
        cHostSchema::createFileDatabase(*connection, eStore::Hymnal);
    }
    cConnectionRef connection = sorvand::openDatabase(other, parish->sqlMode, parish->server);
    // resolveLanguageTables adapts the table name to the SQL mode before the insert runs.
    connection->execute(cSql(resolveLanguageTables("INSERT INTO tbHymnMusic (Hymn_ID, FileName) VALUES (1200345, 's345.png')",
                                                   parish->sqlMode)));
    cLiturgyItem hymn = item(200, 1200345);
    hymn.pDataFile = other;
    ASSERT_TRUE(hymn.mResolveScoreFiles());
    EXPECT_EQ(hymn.pScoreFiles, QStringList{parish->folder + "/Resources/SongBooks/Sangbok/s345.png"});
}

// Every LiturgyItemTest runs once per engine and is named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, LiturgyItemTest,
                         ::testing::Values(cTestDatabase::eEngine::SQLite, cTestDatabase::eEngine::PostgreSQL),
                         engineName);

// Writes an ini whose Files section points at a system database, plus a score picture with a blank
// in its name. settings() then writes the installation file into that system folder.
class FixMusicFilesTest : public cGlobalsFixture {
protected:
    void SetUp() override
    {
        cGlobalsFixture::SetUp();
        ini = temp.path() + "/host/Veldra.ini";
        touch(ini, ("[Files]\nSystemFile=" + temp.path() + "/system/System.mdb\n").toUtf8());
        score = temp.path() + "/music/hymn 12.png";
        touch(score, "picture");
    }

    void settings(const QByteArray& install)
    {
        touch(temp.path() + "/system/VELSYS.SYS", "[INSTALL]\n" + install);
    }

    // Returns the path the fixer chose: the original score path when nothing is stamped, or a copy
    // in the temp folder otherwise.
    QString stamped(int version)
    {
        cFixMusicFiles fixer;
        fixer.pVersion = version;
        fixer.pTeskIniFile = ini;
        return fixer.mGetMusicFile(score);
    }

    QString ini;
    QString score;
};

// Edition 47 returns the score unchanged here, and edition 1002 does too until UCVT.EXE sits
// beside the ini. The converter receives the CCLI number without blanks, a CCLI.TXT list of
// CRLF-ended paths, and the temp folder. A lower-case yes with a one-digit number leaves the score
// unstamped. YES with no number still runs the converter, passing a placeholder text instead of a
// number.
TEST_F(FixMusicFilesTest, StampsOnlyWhenTheInstallationAsks)
{
    settings("BurnCCLI=YES\nCCLI=12 34 56\n");
    EXPECT_EQ(stamped(47), score);
    EXPECT_EQ(stamped(1002), score) << "no converter installed";

    // The converter writes a stamped copy of every listed picture into the folder it is given.
    const QString converter = temp.path() + "/host/UCVT.EXE";
    // The script writes its first argument to licence.txt beside the list file, then copies each
    // listed path, with carriage returns stripped, into the folder given as the third argument.
    touch(converter, "#!/bin/sh\n"
                     "printf '%s\\n' \"$1\" > \"$(dirname \"$2\")/licence.txt\"\n"
                     "tr -d '\\r' < \"$2\" | while IFS= read -r f; do cp \"$f\" \"$3$(basename \"$f\")\"; done\n");
    // The script must have owner execute permission to be started as a program.
    QFile::setPermissions(converter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString out = stamped(1002);
    EXPECT_EQ(out, COSInfo::TempPath() + "hymn 12.png");
    EXPECT_EQ(readText(out), "picture");
    EXPECT_EQ(readText(temp.path() + "/host/licence.txt"), "123456\n");
    EXPECT_EQ(readText(temp.path() + "/host/CCLI.TXT"), score + "\r\n");
    EXPECT_TRUE(gGarbageFiles().pFileNames.contains(out));

    settings("BurnCCLI=yes\nCCLI=1\n");
    EXPECT_EQ(stamped(1002), score);
    settings("BurnCCLI=YES\n");
    stamped(1002);
    EXPECT_EQ(readText(temp.path() + "/host/licence.txt"), "Not valid CCLI#...\n");
}
