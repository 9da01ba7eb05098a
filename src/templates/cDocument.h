#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The record of one produced booklet: its row in tbDocuments, its row in
// tbSermons and its row in tbTeskPublisherDocuments ("TeskPublisherDocs.mdb"
// beside the document database).
class cDocument {
public:
    QString pConnectionString;
    bool pSQLMode = false;
    QString pPageTemplateGUID;
    QString pFileFullPath;
    QString pTeskIniFile;
    QDateTime pDate;
    QString pAbout;
    QString pTheme;
    int pBibTxtID = 0;
    QString pBibRef;
    int pBibleBook = 0;
    QString pSermonType;
    QString pLocation;
    int pCycleID = 0;
    int pFeastID = 0;
    int pID = 0;
    QString pExternalID;
    int pEventID = 0;
    QDateTime pLastPrinted; // invalid: never printed
    QDateTime pDateModified;
    QDateTime pDateCreated;
    int pOwner = 0;
    QString pComment;
    QString pKey2;
    QString pKey1;
    int pBranche = 0;
    QString pDocClass;
    int pDocType = 0;
    QString pDocName;
    QString pFileName;

    bool mRead();
    bool mWrite();
    // Deletes the rows. With deleteFile true the document file goes too, when
    // its path is known and lies inside the document folder.
    bool mDelete(bool deleteFile = false);
    // The page template of this system's row for the document; none when
    // the document has no such row (it was not made by this system).
    std::optional<QString> publisherPageTemplate() const;
    // Whether the stored file (name and class) leads to a file inside the
    // document folder once links and ".." are resolved. Every read, write
    // and delete of a stored document's file asks this first.
    bool fileLiesInDocumentFolder() const;

private:
    bool saveTeskPublisherRecord(const QString& folder, int id);
    QString documentFolder() const;
};
