/*
 * Fetches the content of one liturgy item from the host databases and prepares it for the office:
 * plain text into pItemContent, and cleaned HTML into a temporary .HTM file named in pHTMLFile, or
 * for a document its .DOC path. The component ID picks the source: 200 is a hymn in a hymnal's
 * lyrics table, Bible readings use the user's chosen translation columns, IDs above 10000 point to
 * tbUserText, and 205 is a document file. mIncludeParam and mResolveScoreFiles look up the item's
 * music, with scorePath choosing among language subfolders or a licence-stamped copy. Failures go
 * to each method's error frame.
 */
#include "service/cLiturgyItem.h"

#include "infra/COSInfo.h"
#include "infra/cErrFrame.h"
#include "infra/mADO.h"
#include "infra/mGarbageFiles.h"
#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"
#include "infra/modLog.h"
#include "service/cFixMusicFiles.h"
#include "service/cSafeHtml.h"

#include <QFile>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Placeholder that carries verse breaks through the replacement of single breaks; a text already
// holding it gets a verse break in its place.
const QString kVerseBreak = QStringLiteral("[VerseBreak]");

// Leading and trailing spaces only; line breaks stay.
QString trimSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Only the space character is trimmed: "  a\r\n " gives "a\r\n".
    while (start < end && text[start] == ' ')
        ++start;
    while (end > start && text[end - 1] == ' ')
        --end;
    return text.mid(start, end - start);
}

// Content as stored, without the control characters the office would act
// on (a form feed is a page break to it).
QString fieldText(const cRecordset& rows, int index)
{
    const QVariant value = rows.value(index);
    // A null field gives an empty string, not the text form of a null value.
    return value.isNull() ? QString() : withoutControlCharacters(value.toString());
}

} // namespace

bool cLiturgyItem::isBibleReading(int componentID)
{
    switch (componentID) {
    case 202: case 203: case 204: case 208: case 209:
    case 211: case 212: case 213: case 214: case 215: case 216: case 217:
        return true;
    default:
        return false;
    }
}

// Heading-only components: mCreateContent fetches nothing for them and mIncludeParam gives 1.
bool cLiturgyItem::isTitleOnly(int componentID)
{
    return componentID == 207 || componentID == 220 || componentID == 221;
}

QString cLiturgyItem::setting(const QString& key) const
{
    return ReadIni(pTeskIniFile, "Files", key);
}

bool cLiturgyItem::mCreateContent()
{
    cErrFrame frame("cLiturgyItem.mCreateContent");
    bool result = false;
    try {
        // Components 218 and 219 have no content source here; the call is logged and gives false.
        if (pComponentID == 218 || pComponentID == 219) {
            modLog::writeLog({"Missing in mCreateContent: " + QString::number(pComponentID), "cLiturgyItem",
                              "mCreateContent"});
            return result;
        }
        if (isTitleOnly(pComponentID) || pContentID <= 0)
            return result;
        // A document gives no text or HTML: its .DOC path itself becomes pHTMLFile.
        if (pComponentID == 205) {
            result = documentContent();
            return result;
        }

        cStatement statement;
        if (!statementFor(statement))
            return result;
        // The statement names the database as well, as Bible user texts come from ServiceFile
        // while the other statements read pDataFile.
        const cResData data = getResData(sorvand::openDatabase(statement.database, pSQLMode, pConnectionString),
                                         statement.sql, kResRecordset);
        if (!data.recordset || data.recordset->eof())
            return result;
        const cRecordset& rows = *data.recordset;
        const bool hymn = pComponentID == 200;

        // pTypeOfRead is a bit set: kReadText fills pItemContent and kReadHtml writes the HTML
        // file; with neither bit set, a found row still gives true.
        if (pTypeOfRead & kReadText) {
            pItemContent = trimSpaces(fieldText(rows, 0));
            if (hymn && pRemoveLineBreakesInHymns)
                pItemContent = removeLineBreakes(pItemContent);
        }
        if (!(pTypeOfRead & kReadHtml)) {
            result = true;
            return result;
        }

        // Single-column statements have no HTML column, so the text column is written as HTML.
        QString html = fieldText(rows, statement.singleColumn ? 0 : 1);
        if (statement.trimHtml)
            html = trimSpaces(html);
        if (hymn && pRemoveLineBreakesInHymns)
            html = removeLineBreakesHTM(html);
        // The office fetches what HTML refers to: nothing from the host's
        // databases may send it off the machine.
        html = withoutRemoteReferences(html);

        // getTmpFile reserves a unique name; the HTML goes to the same name with its last
        // extension-length characters replaced by HTM, and both files are handed to the
        // garbage-file list.
        const QString temporary = getTmpFile();
        if (temporary.isEmpty())
            return result; // said by getTmpFile
        AddGarbageFile(temporary);
        const QString extension = getFileExtension(getFileName(temporary));
        pHTMLFile = temporary.left(temporary.size() - extension.size()) + "HTM";
        QFile file(pHTMLFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            raiseFailure(errNo::PermissionDenied, "Cannot write " + pHTMLFile + ": " + file.errorString());
        const QByteArray bytes = html.toUtf8();
        // A short write or failed flush raises a failure that points at the free space of the
        // temporary folder.
        if (file.write(bytes) != bytes.size() || !file.flush())
            raiseFailure(errNo::PermissionDenied, "Cannot write " + pHTMLFile + ": " + file.errorString()
                                                      + "; check the free space of the temporary folder.");
        file.close();
        AddGarbageFile(pHTMLFile);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cLiturgyItem::statementFor(cStatement& statement)
{
    // Hymns read the lyrics table chosen for the hymnal file, by the number that resolveHymnValue
    // takes from the content ID.
    if (pComponentID == 200) {
        statement.database = pDataFile;
        statement.sql = "SELECT Lyrics, HTM_Data FROM " + resolveHymnTableName(pDataFile)
                        + " WHERE ID = " + QString::number(resolveHymnValue(pContentID));
        return true;
    }
    if (isBibleReading(pComponentID)) {
        resolveBibleTextFields();
        // Reading IDs from 10000 up are user texts offset by 10000: 10005 reads tbUserText row 5
        // in the service database.
        if (pContentID >= 10000) {
            statement.database = setting("ServiceFile");
            statement.sql = resolveLanguageTables(
                "SELECT Text FROM tbUserText WHERE ID = " + QString::number(pContentID - 10000), pSQLMode);
            statement.singleColumn = true;
            return true;
        }
        statement.database = pDataFile;
        const QString id = QString::number(pContentID);
        // tbContent has fixed columns; tbBibleText is read through the translation columns, such
        // as NIV and HTM_Data_2.
        statement.sql = bibleTableFor() == "tbContent"
                            ? "SELECT Text, HTM_Data FROM tbContent WHERE ID = " + id
                            : "SELECT " + mTextColumn + ", " + mHtmlColumn + " FROM tbBibleText WHERE ID = " + id;
        statement.sql = resolveLanguageTables(statement.sql, pSQLMode);
        return true;
    }
    statement.database = pDataFile;
    // Other items up to 10000 read tbContent; above it, tbUserText in the item's own data file, so
    // 10020 reads row 20, with its HTML trimmed like the text.
    if (pContentID <= 10000) {
        statement.sql = resolveLanguageTables(
            "SELECT Text, HTM_Data FROM tbContent WHERE ID = " + QString::number(pContentID), pSQLMode);
    } else {
        statement.sql = "SELECT Text FROM tbUserText WHERE ID = " + QString::number(pContentID - 10000);
        statement.singleColumn = true;
        statement.trimHtml = true;
    }
    return true;
}

// Readings 212 to 216 of edition 1 may be texts of the daily cycle, which live
// in tbContent.
QString cLiturgyItem::bibleTableFor()
{
    // Only edition 1 readings 212 to 216 consult tbDailyCycles. A numeric Text_Type decides in
    // place of the component: component 214 with Text_Type 216 reads tbContent, while with an
    // empty or non-numeric Text_Type it reads tbBibleText.
    const bool cycleReading = pVersion == 1 && pComponentID >= 212 && pComponentID <= 216;
    if (!cycleReading)
        return QStringLiteral("tbBibleText");
    const cResData type = getResData(sorvand::openDatabase(pDataFile, pSQLMode, pConnectionString),
                                     "SELECT Text_Type FROM tbDailyCycles WHERE BibTxtID=" + QString::number(pContentID),
                                     kResText);
    bool numeric = false;
    const int textType = type.text.toInt(&numeric);
    const int decisive = numeric ? textType : pComponentID;
    return decisive == 212 || decisive == 216 ? QStringLiteral("tbContent") : QStringLiteral("tbBibleText");
}

void cLiturgyItem::resolveBibleTextFields()
{
    cErrFrame frame("cLiturgyItem.resolveBibleTextFields");
    try {
        mTextColumn = QStringLiteral("Text");
        mHtmlColumn = QStringLiteral("HTM_Data");
        const QString systemFile = setting("SystemFile");
        // The user's own choice is matched by pUser, bound as its decimal text.
        QString choice = getResData(sorvand::openDatabase(systemFile, pSQLMode, pConnectionString),
                                    {"SELECT pValue FROM tbOptions WHERE pName='BibleText' AND pParam1 = ?",
                                     {QString::number(pUser)}},
                                    kResText)
                             .text;
        // Without a choice of the user's own, the installation's choice applies.
        if (choice.isEmpty())
            choice = ReadIni(getFolder(systemFile) + "VELSYS.SYS", "INSTALL", "BIBLE");
        // Only NIV changes the columns; any other choice keeps Text and HTM_Data.
        if (choice == "NIV") {
            mTextColumn = QStringLiteral("NIV");
            mHtmlColumn = QStringLiteral("HTM_Data_2");
        }
    } catch (...) {
        frame.handle();
    }
}

bool cLiturgyItem::documentContent()
{
    const QString docFile = setting("DocFile");
    const QString folder = setting("DocumentPath");
    const QString name = getResData(sorvand::openDatabase(docFile, pSQLMode, pConnectionString),
                                    "SELECT FileName FROM tbDocuments WHERE ID = " + QString::number(pContentID), kResText)
                             .text;
    closeConnection(docFile);
    // The stored name has no extension; the folder setting is joined directly, so it must end with
    // a separator.
    const QString path = folder + name + ".DOC";
    // An empty name is refused, so the folder with a bare .DOC is never taken.
    if (name.isEmpty() || !FileExists(path))
        return false;
    pHTMLFile = path;
    return true;
}

QString cLiturgyItem::getTmpFile()
{
    cErrFrame frame("cLiturgyItem.getTmpFile");
    QString result;
    try {
        // An empty name means no temporary file could be made; mCreateContent then gives false.
        result = COSInfo::TempFile("VEL");
        if (result.isEmpty())
            raiseFailure(errNo::PermissionDenied, "Cannot create a temporary file in " + COSInfo::TempPath()
                                                      + "; TMPDIR must name a writable folder with free space.");
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Gives 7 when the item has music files, 3 when it has text only, 1 for a heading, and 0 after a
// failure.
int cLiturgyItem::mIncludeParam()
{
    cErrFrame frame("cLiturgyItem.mIncludeParam");
    int result = 0;
    try {
        if (pComponentID == 200) {
            const cResData music = getResData(sorvand::openDatabase(pDataFile, pSQLMode, pConnectionString),
                                              "SELECT ID, FileName FROM tbHymnMusic WHERE Hymn_ID="
                                                  + QString::number(pContentID),
                                              kResRows);
            result = music.isEmpty() ? 3 : 7;
        } else if ((pComponentID >= 202 && pComponentID <= 205) || pComponentID == 208 || pComponentID == 209
                   || (pComponentID >= 211 && pComponentID <= 216)) {
            // These readings and documents give 3 without a query.
            result = 3;
        } else if (isTitleOnly(pComponentID)) {
            result = 1;
        } else if (pContentID < 1 || pContentID > 10000) {
            result = 3;
        } else {
            const cResData music = getResData(
                sorvand::openDatabase(pDataFile, pSQLMode, pConnectionString),
                resolveLanguageTables("SELECT FileName FROM tbLitMusic WHERE Content_ID=" + QString::number(pContentID)
                                          + " AND length(FileName) > 0",
                                      pSQLMode),
                kResRows);
            result = music.isEmpty() ? 3 : 7;
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

QString cLiturgyItem::musicFolderForHymn()
{
    // The two folders are compared case-insensitively; when equal, the shared MusicPath is used.
    // Otherwise a data file /d/x/SYNG.MDB, for example, gives /d/x/SYNG/.
    const QString liturgyFolder = getFolder(resolveCurrentLiturgyFile(pTeskIniFile, pVersion));
    if (getFolder(pDataFile).compare(liturgyFolder, Qt::CaseInsensitive) == 0)
        return setting("MusicPath");
    // A hymnal outside the liturgy database's folder keeps its scores in a
    // folder of its own name beside it.
    const QString name = getFileName(pDataFile);
    const qsizetype point = name.lastIndexOf('.');
    // A name without a point is used whole.
    return getFolder(pDataFile) + (point < 0 ? name : name.left(point)) + "/";
}

QString cLiturgyItem::scorePath(const QString& folder, const QString& name)
{
    // Candidates are the folder and its two language subfolders. Hymns in editions 358 and 3580
    // take the first that exists, else SUB_LANGUAGE_2 unchecked; other items there fall back to
    // the bare name.
    const QString first = folder + "SUB_LANGUAGE_1/" + name;
    const QString second = folder + "SUB_LANGUAGE_2/" + name;
    const bool nordic = pVersion == 358 || pVersion == 3580;
    if (pComponentID == 200) {
        if (nordic)
            return FileExists(folder + name) ? folder + name : FileExists(first) ? first : second;
    } else if (pVersion == 47) {
        // Edition 47 picks by a capital B in the name, without looking at the disk.
        return name.contains('B') ? first : second;
    } else if (nordic) {
        if (FileExists(folder + name))
            return folder + name;
        if (FileExists(first))
            return first;
        return FileExists(second) ? second : name;
    }
    // Every remaining case uses the plain folder path; only a file that exists is handed to
    // cFixMusicFiles, which may return a licence-stamped copy.
    if (!FileExists(folder + name))
        return folder + name;
    cFixMusicFiles fixer;
    fixer.pVersion = pVersion;
    fixer.pTeskIniFile = pTeskIniFile;
    return fixer.mGetMusicFile(folder + name);
}

bool cLiturgyItem::mResolveScoreFiles()
{
    cErrFrame frame("cLiturgyItem.mResolveScoreFiles");
    bool result = false;
    try {
        QString folder;
        cResData rows;
        if (pComponentID == 200) {
            if (pContentID <= 0) {
                result = true;
                return result;
            }
            rows = getResData(sorvand::openDatabase(pDataFile, pSQLMode, pConnectionString),
                              "SELECT FileName FROM tbHymnMusic WHERE Hymn_ID=" + QString::number(pContentID), kResRows);
            folder = musicFolderForHymn();
        } else {
            if (pContentID < 1 || pContentID > 10000) {
                result = true;
                return result;
            }
            rows = getResData(
                sorvand::openDatabase(pDataFile, pSQLMode, pConnectionString),
                resolveLanguageTables("SELECT FileName FROM tbLitMusic WHERE Content_ID=" + QString::number(pContentID)
                                          + " AND length(FileName) > 0",
                                      pSQLMode),
                kResRows);
            folder = setting("MusicPath");
        }
        // With no row found, pScoreFiles keeps its earlier value.
        if (!rows.isEmpty()) {
            QStringList files;
            for (const QVariant& name : rows.rows.front())
                files << scorePath(folder, name.toString());
            pScoreFiles = files;
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

// The content ID holds a hymnal prefix in the hundred-thousands and the hymn number below it.
// Example: 302345 gives base 300000 and rest 2345; outside edition 1007 a rest above 2000 keeps
// its last three digits, 345. IDs under 100000 give 0.
int cLiturgyItem::resolveHymnValue(int contentID)
{
    cErrFrame frame("cLiturgyItem.resolveHymnValue");
    int result = 0;
    try {
        if (contentID < 100000)
            return result;
        const int base = (contentID / 100000) * 100000;
        const int rest = contentID % base;
        result = (pVersion != 1007 && rest > 2000) ? rest % 1000 : rest;
    } catch (...) {
        frame.handle();
    }
    return result;
}

QString cLiturgyItem::resolveHymnTableName(const QString& dataFile)
{
    cErrFrame frame("cLiturgyItem.resolveHymnTableName");
    QString result;
    try {
        // File databases share one tbLyrics table; on the server the table follows the hymnal file
        // name.
        if (!pSQLMode) {
            result = QStringLiteral("tbLyrics");
            return result;
        }
        static const std::pair<const char*, const char*> tables[] = {
            {"BMHYMN.MDB", "tbLyrics1044"}, {"NNHYMN.MDB", "tbLyrics2068"},  {"SALMER97.MDB", "tbS97Lyrics"},
            {"ROP.MDB", "tbRDULyrics"},     {"SYNG.MDB", "tbSHLyrics"},       {"TIDER.MDB", "tbTATLyrics"},
            {"BARNE.MDB", "tbBSLyrics"},    {"VSANGER.MDB", "tbUserHymnalLyrics"},
        };
        // The upper-cased path is searched for each known file name in list order, the first match
        // winning; an unknown hymnal falls back to tbLyrics1044.
        const QString path = dataFile.toUpper();
        result = QStringLiteral("tbLyrics1044");
        for (const auto& [file, table] : tables) {
            if (path.contains(QLatin1String(file))) {
                result = QString::fromLatin1(table);
                break;
            }
        }
    } catch (...) {
        frame.handle();
    }
    return result.isEmpty() ? QStringLiteral("tbLyrics") : result;
}

QString cLiturgyItem::removeLineBreakes(const QString& text)
{
    cErrFrame frame("cLiturgyItem.removeLineBreakes");
    QString result = text;
    try {
        // Blank-line verse breaks stay and single breaks become spaces: "a\r\nb\r\n\r\nc" gives "a
        // b\r\n\r\nc\r\n", a final CRLF always being added.
        result.replace(kCrLf + kCrLf, kVerseBreak);
        result.replace(kCrLf, QStringLiteral(" "));
        result.replace(kVerseBreak, kCrLf + kCrLf);
        result += kCrLf;
    } catch (...) {
        frame.handle();
    }
    return result;
}

QString cLiturgyItem::removeLineBreakesHTM(const QString& text)
{
    cErrFrame frame("cLiturgyItem.removeLineBreakesHTM");
    QString result = text;
    try {
        // A <br>, CRLF, <br> run marks a verse; every other <br> becomes a space and no final
        // break is added.
        result.replace("<br>" + kCrLf + "<br>", kVerseBreak);
        result.replace(QStringLiteral("<br>"), QStringLiteral(" "));
        result.replace(kVerseBreak, "<br>" + kCrLf + "<br>");
    } catch (...) {
        frame.handle();
    }
    return result;
}
