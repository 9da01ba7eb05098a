/*
 * Creates or re-creates the document file and its record for a service. mCreateDocument reserves a
 * new record ID in the document database, fills the record from the service, writes it, and copies
 * the page template to a new file named after the ID. mReCreateDocument copies the template to a
 * reserved file beside the existing document and refreshes the record's name, template and
 * modification time. In RB mode no record is written: new documents get a readable name in a
 * folder under the user's documents. claimDocumentName makes names unique under a table lock.
 * Results go out through pDocument, pDocumentFile and pFreshCopy; failures end in error frames and
 * a false result.
 */
#include "document/cPrepareDocument.h"

#include "infra/cErrFrame.h"
#include "infra/cGlobals.h"
#include "infra/cHostContext.h"
#include "infra/cPrompt.h"
#include "infra/cSystemFormats.h"
#include "infra/mADO.h"
#include "infra/mGarbageFiles.h"
#include "infra/mMain.h"
#include "infra/mSafeFiles.h"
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

// The listed version codes show times on a twelve-hour clock; all others use the system's short
// time.
bool usesTwelveHourClock(int version)
{
    return version == 1 || version == 1002 || version == 1003 || version == 1005 || version == 1007;
}

// A name the host typed becomes part of a file name: no folders, no way out.
QString fileNamePart(QString text)
{
    // Replaces separators, the drive colon, wildcards, quotes, angle brackets, the pipe and
    // control characters with "-". Example: "../Evening: Mass" becomes "..-Evening- Mass".
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    text.replace(unsafe, QStringLiteral("-"));
    // Leading dots are removed, so "..-Evening- Mass" becomes "-Evening- Mass".
    while (text.startsWith('.'))
        text.remove(0, 1);
    return text;
}

// Surrounding blanks are allowed. Empty text is not numeric, so an empty query result moves on to
// the next query.
bool isNumeric(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

QString sorvand::documentTimeText(const QTime& time, int version)
{
    // An invalid time and exactly midnight both count as no time.
    if (!time.isValid() || time == QTime(0, 0))
        return QString();
    // For example 18:30 becomes "6:30 PM" in an English locale.
    if (usesTwelveHourClock(version))
        return QLocale().toString(time, QStringLiteral("h:mm AP"));
    return cSystemFormats::shortTime(time);
}

// The same rule for new and re-created documents, so that a document made
// without a filter template keeps its name when it is generated again.
QString cPrepareDocument::documentName() const
{
    const QString date = cSystemFormats::shortDate(pService->pDate);
    const QString time = sorvand::documentTimeText(pService->pTime, pVersion);
    // a service without a time gets no empty brackets
    const QString when = time.isEmpty() ? date : date + " (" + time + ")";
    // The first name, a space and the date. Without a first name, UI text 1150 stands directly
    // before the date, with no space added here.
    if (!pDocFirstName.isEmpty())
        return pDocFirstName + " " + when;
    return sorvand::uiText(1150) + when;
}

// Carries only the host values; the callers fill the other fields.
cDocument cPrepareDocument::newRecord() const
{
    cDocument document;
    sorvand::setHostValues(document, sorvand::hostContextOf(*this));
    return document;
}

// Order: folder check, ID reserved, name claimed for that ID, record written, then the file. The
// result is true only after the template copy. pDocument receives the record in every case, even
// after a failure.
bool cPrepareDocument::mCreateDocument()
{
    cErrFrame frame("cPrepareDocument.mCreateDocument");
    bool result = false;
    cDocument document = newRecord();
    document.pPageTemplateGUID = pPageTemplareGUID;
    try {
        if (pService == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the service"));
        // In RB mode the record is only filled by mCreateRBDocument, never written.
        if (gRBMode()) {
            result = mCreateRBDocument(document);
            pDocument = document;
            return result;
        }
        const QString documentPath = sorvand::hostContextOf(*this).documentFolder();
        // Checked before a record is made, so that a wrong folder leaves nothing behind.
        if (documentPath.isEmpty() || !QFileInfo(sorvand::toLocalPath(documentPath)).isDir())
            raiseFailure(errNo::PathNotFound, "The document folder \"" + documentPath
                                                  + "\" (DocumentPath in the INI file) does not exist; create it or "
                                                    "correct the INI file.");
        // When no ID can be reserved, the result is false without an error.
        if (!resolveNewFileName(document)) {
            pDocument = document;
            return result;
        }
        // The archive branch under key 204; 0 when there is no archive tree.
        document.pBranche = resolveBranche(204);
        document.pDocName = claimDocumentName(document.pID, documentName());
        document.pBibleBook = resolveBibleBook(pService->pBibleReference);
        document.pBibRef = pService->pBibleReference;
        document.pBibTxtID = pService->pBibleTextID;
        document.pDate = QDateTime(pService->pDate, QTime(0, 0));
        document.pDateCreated = QDateTime::currentDateTime();
        document.pDateModified = document.pDateCreated;
        document.pDocClass = QStringLiteral("DOC");
        document.pDocType = 9;
        document.pEventID = pService->pID;
        document.pFeastID = pService->pFeastID;
        document.pLocation = pService->pLocation;
        document.pOwner = pUser;
        document.pSermonType = sorvand::uiText(1151);
        if (document.mWrite()) {
            // The file name is the zero-padded ID plus ".DOC", for example 00000042.DOC.
            pDocumentFile = documentPath + document.pFileName + "." + document.pDocClass;
            pFreshCopy = pDocumentFile;
            // A new document never takes the place of a file that is there
            // already (another program's, or a link to a file elsewhere). The
            // record does not name the file until then, so that nothing that
            // cleans up after this failure touches that file.
            const QFileInfo taken(sorvand::toLocalPath(pDocumentFile));
            // isSymLink catches a link whose target is missing, for which exists is false.
            if (taken.exists() || taken.isSymLink())
                raiseFailure(errNo::PermissionDenied, "The document file " + pDocumentFile
                                                          + " exists already and is not replaced; move it out of the "
                                                            "document folder and generate again.");
            // From here the record names the file.
            document.pFileFullPath = pDocumentFile;
            if (!sorvand::CopyToNewFile(pMSWordTemplate, pDocumentFile))
                raiseFailure(errNo::PermissionDenied, "The page template " + pMSWordTemplate
                                                          + " could not be copied to the new document file "
                                                          + pDocumentFile
                                                          + "; check that the document folder is writable and has "
                                                            "free space.");
            result = true;
        }
    } catch (...) {
        frame.handle();
    }
    pDocument = document;
    return result;
}

bool cPrepareDocument::mReCreateDocument()
{
    cErrFrame frame("cPrepareDocument.mReCreateDocument");
    bool result = false;
    try {
        if (pService == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the service"));
        // A name of its own beside the document: runs on the same document
        // at the same time never share one.
        const QString freshCopy = reserveFileBeside(pDocumentFile);
        // Registered with AddGarbageFile before the copy, so a failed copy leaves a registered
        // file.
        AddGarbageFile(freshCopy);
        if (!CopyFile(pMSWordTemplate, freshCopy))
            raiseFailure(errNo::PermissionDenied, "The page template " + pMSWordTemplate + " could not be copied to "
                                                      + freshCopy + "; check the free space of the document folder.");
        pFreshCopy = freshCopy;
        cDocument document = newRecord();
        document.pID = pDocumentID;
        // RB mode reads no record: the name is the file's base name, and the result is true.
        if (gRBMode()) {
            document.pPageTemplateGUID = pPageTemplareGUID;
            document.pFileFullPath = pDocumentFile;
            document.pDocName = QFileInfo(pDocumentFile).completeBaseName();
            pDocument = document;
            result = true;
            return result;
        }
        // The record is read by ID. The name is claimed again only when the computed name differs,
        // so an unchanged name keeps its suffix, such as " - 1". A failed read gives false, and
        // pDocument keeps only the ID and the host values.
        const QString name = documentName();
        const bool read = document.mRead();
        if (read) {
            if (document.pDocName != name)
                document.pDocName = claimDocumentName(document.pID, name);
            document.pPageTemplateGUID = pPageTemplareGUID;
            document.pDateModified = QDateTime::currentDateTime();
            result = document.mWrite();
        }
        pDocument = document;
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Inserts a placeholder row to get the ID from the database. Its name stays until
// claimDocumentName stores the real one.
bool cPrepareDocument::resolveNewFileName(cDocument& document)
{
    cErrFrame frame("cPrepareDocument.resolveNewFileName");
    bool result = false;
    try {
        const QString docFile = ReadIni(pTeskIniFile, "Files", "DocFile");
        const cConnectionRef connection = sorvand::openDatabase(docFile, pSQLMode, pConnectionString);
        if (!connection)
            return result;
        const qlonglong id =
            connection->insertReturningId({"INSERT INTO tbDocuments (DocName) VALUES (?)", {"Dummy Document"}});
        document.pID = int(id);
        // Eight digits zero-padded: 42 gives "00000042". A longer ID keeps all its digits.
        document.pFileName = QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0'));
        // Only a positive ID counts as reserved.
        result = id > 0;
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Returns the name stored for the document. A database that cannot be opened raises, and the plain
// name comes back unstored.
QString cPrepareDocument::claimDocumentName(int documentID, const QString& name)
{
    cErrFrame frame("cPrepareDocument.claimDocumentName");
    QString candidate = name;
    try {
        const QString docFile = ReadIni(pTeskIniFile, "Files", "DocFile");
        const cConnectionRef connection = sorvand::openDatabase(docFile, pSQLMode, pConnectionString);
        if (!connection)
            raiseFailure(errNo::Database, "The document database " + docFile + " cannot be opened.");
        const QString id = QString::number(documentID);
        connection->inLockedTransaction(QStringLiteral("tbDocuments"), [&] {
            // Reset inside the locked work, so each run of it starts from the plain name.
            candidate = name;
            // Tries the name, then "name - 1", "name - 2" and so on, until no other row carries
            // it. Example: "Vespers" held by ID 7 and "Vespers - 1" by ID 9 gives document 12
            // "Vespers - 2".
            for (int n = 1; connection->query({"SELECT ID FROM tbDocuments WHERE DocName=? AND ID<>" + id, {candidate}})
                                .next();
                 ++n)
                candidate = name + " - " + QString::number(n);
            connection->execute({"UPDATE tbDocuments SET DocName=? WHERE ID=" + id, {candidate}});
        });
    } catch (...) {
        frame.handle();
    }
    return candidate;
}

// Takes the book name from a Bible reference, then looks up its number. Gives 0 when the reference
// is empty, the database cannot be opened or no query answers with a number.
int cPrepareDocument::resolveBibleBook(const QString& reference)
{
    cErrFrame frame("cPrepareDocument.resolveBibleBook");
    int result = 0;
    try {
        if (reference.isEmpty())
            return result;
        QString book;
        const int tab = reference.indexOf('\t');
        if (tab >= 0) {
            // The search for a blank starts two characters after the tab: in "x\tJoh 3" the book
            // is "Joh".
            const int blank = reference.indexOf(' ', tab + 3);
            book = blank < 0 ? reference.mid(tab + 1) : reference.mid(tab + 1, blank - tab - 1);
        } else {
            // From the third character on, so that "1 Kor" keeps its number.
            const int blank = reference.indexOf(' ', 2);
            // "1 Kor 13,1" gives "1 Kor"; without any blank the whole reference is the book.
            book = blank < 0 ? reference : reference.left(blank);
        }
        // "Joh." becomes "Joh", so abbreviations match.
        if (book.endsWith('.'))
            book.chop(1);

        const QString liturgyFile = resolveCurrentLiturgyFile(pTeskIniFile, pVersion);
        const cConnectionRef connection = sorvand::openDatabase(liturgyFile, pSQLMode, pConnectionString);
        if (!connection)
            return result;
        QList<cSql> queries{
            {"SELECT DISTINCT BookNumber FROM tbBibleBooks WHERE ShortName=?", {book}},
            {"SELECT DISTINCT BookNumber FROM tbBibleBooks WHERE FullName LIKE ?", {book + "%"}},
            {"SELECT DISTINCT BookNumber FROM tbBibleBooks WHERE ShortName LIKE ?", {book + "%"}},
        };
        // Versions 49 and 490 also try two more short-name columns.
        if (pVersion == 49 || pVersion == 490) {
            queries << cSql("SELECT DISTINCT BookNumber FROM tbBibleBooks WHERE ShortNameB LIKE ?", {book + "%"});
            queries << cSql("SELECT DISTINCT BookNumber FROM tbBibleBooks WHERE ShortNameC LIKE ?", {book + "%"});
        }
        // The queries run in order, and the first numeric answer wins.
        for (const cSql& query : queries) {
            const QString value =
                getResData(connection, cSql(resolveLanguageTables(query.text, pSQLMode), query.params), kResText).text;
            if (isNumeric(value)) {
                result = value.toInt();
                break;
            }
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Reads _SHARED.BIN in the document folder as a tree list. Returns the Branch of the first entry
// whose Key equals key, or 0 when the file is absent or no entry matches. An unreadable file
// raises, and the result is 0.
int cPrepareDocument::resolveBranche(int key)
{
    cErrFrame frame("cPrepareDocument.resolveBranche");
    int result = 0;
    try {
        const QString archive = sorvand::hostContextOf(*this).documentFolder() + "_SHARED.BIN";
        if (!FileExists(archive))
            return result;
        QFile file(sorvand::toLocalPath(archive));
        if (!file.open(QIODevice::ReadOnly))
            raiseFailure(errNo::PermissionDenied, "The archive tree " + archive + " cannot be read.");
        cTList tree;
        tree.LoadAndAdd(file);
        for (int i = 0; i < tree.ListCount(); ++i) {
            if (tree.ItemValues("Key", i).toInt() == key) {
                result = tree.ItemValues("Branch", i).toInt();
                break;
            }
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cPrepareDocument::mCreateRBDocument(cDocument& document)
{
    cErrFrame frame("cPrepareDocument.mCreateRBDocument");
    bool result = false;
    try {
        const QString folder = getDocumentsFolder() + "/Sorvand/";
        // A folder that cannot be made is reported to the user, and the result is false.
        if (!QDir(folder).exists())
            QDir().mkpath(folder);
        if (!QDir(folder).exists()) {
            gPrompt().show("Error creating document folder '" + folder + "'", gAppTitle(), ePromptIcon::Critical,
                           ePromptButtons::Ok);
            return result;
        }
        // First name, service type and date, made usable as a file name.
        const QString baseName = fileNamePart(pDocFirstName + " - " + pService->pServiceType + " - "
                                              + cSystemFormats::shortDate(pService->pDate));
        QString name = baseName;
        QString file = folder + name + ".DOC";
        // A name in use gets " (2)", then " (3)" and so on, until the file is free.
        for (int k = 2; FileExists(file); ++k) {
            name = baseName + " (" + QString::number(k) + ")";
            file = folder + name + ".DOC";
        }
        pDocumentFile = file;
        pFreshCopy = file;
        document.pFileFullPath = file;
        document.pDocName = name;
        // The result is the outcome of the template copy; no record is written.
        result = CopyFile(pMSWordTemplate, file);
    } catch (...) {
        frame.handle();
    }
    return result;
}
