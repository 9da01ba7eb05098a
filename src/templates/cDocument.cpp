/*
 * Reads, writes and deletes one booklet's record in the document database named by the ini file's
 * DocFile entry, and in the publisher store. mRead fills the members from tbDocuments and, when a
 * row exists, from tbSermons, then builds pFileFullPath from them. mWrite updates the tbDocuments
 * row only if it already exists, then updates or inserts the sermon row and the publisher row, in
 * that order. mDelete removes all three rows and, when asked, the file, but only after
 * fileLiesInDocumentFolder agrees. mRead, mWrite and mDelete catch failures in their error frame
 * and return false.
 */
#include "templates/cDocument.h"

#include "infra/cErrFrame.h"
#include "infra/cFieldValues.h"
#include "infra/cHostContext.h"
#include "infra/mADO.h"
#include "infra/mSafeFiles.h"
#include "infra/mVBFileDisk.h"
#include "infra/modLog.h"

#include <QDir>
#include <QFileInfo>

namespace {

// An invalid date becomes a null of type QDateTime, so the bound parameter writes NULL to the
// column; for example, a pDateModified that was never set clears DateModified.
QVariant dateValue(const QDateTime& value)
{
    return value.isValid() ? QVariant(value) : QVariant(QMetaType(QMetaType::QDateTime));
}

// Like cCatalogRead::required, but for a recordset column. A null raises InvalidUseOfNull naming
// the column, instead of reading as 0.
int requiredNumber(const cRecordset& row, const char* column)
{
    const QVariant value = row.value(QString::fromLatin1(column));
    if (value.isNull())
        raiseFailure(errNo::InvalidUseOfNull, QStringLiteral("Invalid use of Null: ") + QString::fromLatin1(column));
    return value.toInt();
}

// A stored file name or class is a bare part of a name: no folder, no way out.
bool isBarePart(const QString& name)
{
    // For example, "Easter" passes, while "a/b", "a\b" and "..x" all fail.
    return !name.contains('/') && !name.contains('\\') && !name.contains("..");
}

} // namespace

// An empty path means mRead never set it. Both stored parts must be bare, and the composed path
// must also resolve inside the folder.
bool cDocument::fileLiesInDocumentFolder() const
{
    return !pFileFullPath.isEmpty() && isBarePart(pFileName) && isBarePart(pDocClass)
           && liesInsideFolder(pFileFullPath, documentFolder());
}

QString cDocument::documentFolder() const
{
    return sorvand::hostContextOf(*this).documentFolder();
}

bool cDocument::mRead()
{
    cErrFrame frame("cDocument.mRead");
    bool result = false;
    const QString docFile = ReadIni(pTeskIniFile, "Files", "DocFile");
    try {
        // In file mode a missing database means there is nothing to read. In SQL mode the
        // connection string reaches the server instead, so the file check is skipped.
        if (!FileExists(docFile) && !pSQLMode)
            return result;
        const cConnectionRef connection = sorvand::openDatabase(docFile, pSQLMode, pConnectionString);
        const cResData document = getResData(connection, "SELECT * FROM tbDocuments WHERE ID=" + QString::number(pID), kResRecordset);
        // A missing or empty cursor means no document has pID. The connection is closed before
        // returning false, and the members stay as they were.
        if (!document.recordset || document.recordset->eof()) {
            closeConnection(docFile);
            return result;
        }
        const cRecordset& row = *document.recordset;
        // The required numbers and DateCreated are checked before any member is assigned, so a
        // null among them fails the read and leaves the object's tbDocuments fields unchanged.
        const int docType = requiredNumber(row, "DocType");
        const int branche = requiredNumber(row, "Branche");
        const int owner = requiredNumber(row, "Owner");
        const int eventID = requiredNumber(row, "Event_ID");
        if (row.value("DateCreated").isNull())
            raiseFailure(errNo::InvalidUseOfNull, QStringLiteral("Invalid use of Null: DateCreated"));
        pDocName = row.text("DocName");
        pFileName = row.text("FileName");
        pDocClass = row.text("DocClass");
        pKey1 = row.text("Key1");
        pKey2 = row.text("Key2");
        pComment = row.text("Comment");
        pDocType = docType;
        pBranche = branche;
        pOwner = owner;
        pEventID = eventID;
        pDateCreated = cFieldValues::toDateTime(row.value("DateCreated"));
        // A null optional date keeps the member's previous value rather than clearing it.
        if (!row.value("DateModified").isNull())
            pDateModified = cFieldValues::toDateTime(row.value("DateModified"));
        if (!row.value("LastPrinted").isNull())
            pLastPrinted = cFieldValues::toDateTime(row.value("LastPrinted"));
        // Folder, name and class are joined without adding a separator: name "Easter" with class
        // "doc" gives the folder string followed by "Easter.doc".
        pFileFullPath = documentFolder() + pFileName + "." + pDocClass;

        // The sermon row is optional; without one, the sermon members keep their values. When the
        // row is present, Feast_ID is required, and a null there fails after the document members
        // have already been set.
        const cResData sermon = getResData(connection, "SELECT * FROM tbSermons WHERE Doc_ID=" + QString::number(pID), kResRecordset);
        if (sermon.recordset && !sermon.recordset->eof()) {
            const cRecordset& s = *sermon.recordset;
            pFeastID = requiredNumber(s, "Feast_ID");
            pLocation = s.text("Location");
            pSermonType = s.text("SermonType");
            pBibRef = s.text("BibRef");
            pTheme = s.text("Theme");
            pAbout = s.text("About");
            if (!s.value("BibleBook").isNull())
                pBibleBook = s.value("BibleBook").toInt();
            if (!s.value("BibTxtID").isNull())
                pBibTxtID = s.value("BibTxtID").toInt();
            if (!s.value("Date").isNull())
                pDate = cFieldValues::toDateTime(s.value("Date"));
        }
        closeConnection(docFile);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cDocument::mWrite()
{
    cErrFrame frame("cDocument.mWrite");
    bool result = false;
    try {
        const QString docFile = ReadIni(pTeskIniFile, "Files", "DocFile");
        // An empty connection makes the write return false before anything is touched.
        const cConnectionRef connection = sorvand::openDatabase(docFile, pSQLMode, pConnectionString);
        if (!connection)
            return result;
        const QString id = QString::number(pID);
        // Read and write under one lock: a SQLite transaction that reads
        // first and then writes fails at once when another run writes.
        connection->inLockedTransaction(QStringLiteral("tbDocuments"), [&] {
            // Only an existing document row is updated; no row is inserted when pID is unknown.
            // The sermon and publisher rows below are still written in that case.
            if (connection->query("SELECT ID FROM tbDocuments WHERE ID=" + id).next()) {
                // Numeric columns are spliced in as literals, while text and dates are bound as
                // "?" parameters. The values list must follow the placeholders in the order they
                // appear.
                QString sql = "UPDATE tbDocuments SET DocName=?, FileName=?, DocType=" + QString::number(pDocType)
                              + ", DocClass=?, Branche=" + QString::number(pBranche) + ", Key1=?, Key2=?, Comment=?, Owner="
                              + QString::number(pOwner) + ", DateCreated=?, DateModified=?, Event_ID="
                              + QString::number(pEventID);
                QVariantList values{pDocName, pFileName, pDocClass, pKey1, pKey2, pComment,
                                    dateValue(pDateCreated), dateValue(pDateModified)};
                // LastPrinted and External_ID are set only when they have a value, so an invalid
                // date or an empty ID leaves the stored column as it is. Each appended "?" is
                // paired with its value at the same moment, which keeps placeholders and values
                // aligned.
                if (pLastPrinted.isValid()) {
                    sql += ", LastPrinted=?";
                    values << pLastPrinted;
                }
                if (!pExternalID.isEmpty()) {
                    sql += ", External_ID=?";
                    values << pExternalID;
                }
                connection->execute({sql + " WHERE ID=" + id, values});
            }
            // This is the VALUES tail of the insert. For example, Feast_ID 5, BibleBook 1 and
            // BibTxtID 3 give "5, ?, ?, 1, ?, 3, ?, ?, ?", and its six placeholders take
            // sermonValues in column order.
            const QString numbers = QString::number(pFeastID) + ", ?, ?, " + QString::number(pBibleBook) + ", ?, "
                                    + QString::number(pBibTxtID) + ", ?, ?, ?";
            const QVariantList sermonValues{pLocation, pSermonType, pBibRef, pTheme, pAbout, dateValue(pDate)};
            if (connection->query("SELECT Doc_ID FROM tbSermons WHERE Doc_ID=" + id).next()) {
                connection->execute({"UPDATE tbSermons SET Feast_ID=" + QString::number(pFeastID)
                                         + ", Location=?, SermonType=?, BibleBook=" + QString::number(pBibleBook)
                                         + ", BibRef=?, BibTxtID=" + QString::number(pBibTxtID)
                                         + ", Theme=?, About=?, " + sorvand::sqlName("Date") + "=? WHERE Doc_ID=" + id,
                                     sermonValues});
            } else {
                connection->execute({"INSERT INTO tbSermons (Doc_ID, Feast_ID, Location, SermonType, BibleBook, BibRef, "
                                     "BibTxtID, Theme, About, " + sorvand::sqlName("Date") + ") VALUES (" + id + ", " + numbers + ")",
                                     sermonValues});
            }
        });
        // The document connection is closed before the publisher store is opened on its own
        // connection.
        closeConnection(docFile);
        // Without its publisher row the document would no longer count as
        // this system's own: that is a failed write, not a quiet one.
        result = saveTeskPublisherRecord(getFolder(docFile), pID);
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cDocument::saveTeskPublisherRecord(const QString& folder, int id)
{
    cErrFrame frame("cDocument.saveTeskPublisherRecord");
    const QString publisherFile = folder + cHostContext::kPublisherDocsFile;
    bool result = false;
    try {
        // In file mode a missing publisher store is not a failure: the method returns true and
        // writes no row.
        if (!FileExists(publisherFile) && !pSQLMode)
            return true;
        const cConnectionRef connection = sorvand::openDatabase(publisherFile, pSQLMode, pConnectionString);
        if (!connection)
            return result;
        const QString key = QString::number(id);
        // Updates or inserts by DocumentID under a lock on the table. An existing row gets only
        // its page template changed, so its Date and ServiceID stay as first written.
        connection->inLockedTransaction(QStringLiteral("tbTeskPublisherDocuments"), [&] {
            if (connection->query("SELECT DocumentID FROM tbTeskPublisherDocuments WHERE DocumentID=" + key).next()) {
                connection->execute({"UPDATE tbTeskPublisherDocuments SET PageTemplateGUID=? WHERE DocumentID=" + key,
                                     {pPageTemplateGUID}});
            } else {
                // A new row is stamped with the current time and takes pEventID as its service.
                connection->execute({"INSERT INTO tbTeskPublisherDocuments (DocumentID, " + sorvand::sqlName("Date")
                                         + ", ServiceID, PageTemplateGUID) VALUES (" + key + ", ?, "
                                         + QString::number(pEventID) + ", ?)",
                                     {QDateTime::currentDateTime(), pPageTemplateGUID}});
            }
        });
        result = true;
    } catch (...) {
        frame.handle();
    }
    // This line is reached after both a completed transaction and a caught failure, so the store
    // is closed in both cases.
    closeConnection(publisherFile);
    return result;
}

bool cDocument::mDelete(bool deleteTheFile)
{
    cErrFrame frame("cDocument.mDelete");
    bool result = false;
    try {
        const QString id = QString::number(pID);
        const QString docFile = ReadIni(pTeskIniFile, "Files", "DocFile");
        const cConnectionRef documents = sorvand::openDatabase(docFile, pSQLMode, pConnectionString);
        // Rows are removed by ID without first checking that they exist.
        getResData(documents, "DELETE FROM tbDocuments WHERE ID=" + id, kResExecute);
        getResData(documents, "DELETE FROM tbSermons WHERE Doc_ID=" + id, kResExecute);
        closeConnection(docFile);
        // The store path here comes from the host context. In file mode its row is removed only
        // when that file exists.
        const QString publisherFile = sorvand::hostContextOf(*this).storeFile(cHostContext::eStore::PublisherDocs);
        if (FileExists(publisherFile) || pSQLMode) {
            getResData(sorvand::openDatabase(publisherFile, pSQLMode, pConnectionString),
                       "DELETE FROM tbTeskPublisherDocuments WHERE DocumentID=" + id, kResExecute);
            closeConnection(publisherFile);
        }
        // The file goes only when the record named it (after mRead) and it
        // lies in the document folder; a stored name that leads elsewhere
        // must not delete someone else's file.
        if (deleteTheFile && !pFileFullPath.isEmpty()) {
            if (fileLiesInDocumentFolder())
                deleteFile(pFileFullPath);
            else
                modLog::writeLog({"The document file " + pFileFullPath
                                      + " lies outside the document folder and is not deleted.",
                                  "cDocument", "mDelete"});
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

// Returns nullopt when, in file mode, the store is missing, or when no row has pID. A row whose
// GUID is empty yields an empty string, not nullopt.
std::optional<QString> cDocument::publisherPageTemplate() const
{
    const QString publisherFile = sorvand::hostContextOf(*this).storeFile(cHostContext::eStore::PublisherDocs);
    if (!FileExists(publisherFile) && !pSQLMode)
        return std::nullopt;
    std::optional<QString> result;
    {
        const cResData row = getResData(sorvand::openDatabase(publisherFile, pSQLMode, pConnectionString),
                                        "SELECT PageTemplateGUID FROM tbTeskPublisherDocuments WHERE DocumentID="
                                            + QString::number(pID),
                                        kResRecordset);
        if (row.recordset && !row.recordset->eof())
            result = row.recordset->text("PageTemplateGUID");
    }
    closeConnection(publisherFile);
    return result;
}
