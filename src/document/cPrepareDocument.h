#pragma once

#include "templates/cDocument.h"

#include <QString>
#include <QTime>

class cService;

// Makes the working document file of one generation: a copy of the page
// template's word-processor template named by a reserved tbDocuments row
// ("00000042.DOC" in the document folder), and the document record filled
// from the service. In RB mode the file goes to "Sorvand" in the user's
// documents folder and no record is stored.
//
// Re-creation never overwrites the existing document file: the fresh copy
// of the template goes to pFreshCopy beside it, and the first save of the
// generated document replaces the file. So the file on disk stays the last
// saved one when a generation does not finish.
class cPrepareDocument {
public:
    QString pConnectionString;
    bool pSQLMode = false;
    QString pTeskIniFile;
    int pVersion = 0;
    int pUser = 0;
    cService* pService = nullptr;
    QString pMSWordTemplate;
    QString pPageTemplareGUID;
    QString pDocFirstName;
    int pDocumentID = 0;
    QString pDocumentFile;
    // The file to load and generate into: pDocumentFile for a new document,
    // a fresh template copy beside it on re-creation.
    QString pFreshCopy;
    cDocument pDocument;

    bool mCreateDocument();
    bool mReCreateDocument();

private:
    bool resolveNewFileName(cDocument& document);
    // Chooses the first name no other document has ("NAME", "NAME - 1", ...)
    // and stores it in the document's row in one locked transaction, so
    // that runs at the same time never choose the same name.
    QString claimDocumentName(int documentID, const QString& name);
    int resolveBibleBook(const QString& reference);
    int resolveBranche(int key);
    bool mCreateRBDocument(cDocument& document);

    QString documentName() const;
    cDocument newRecord() const;
};

namespace sorvand {

// The document name's time: "Medium Time" (with AM/PM) for the editions
// with a 12-hour clock, the system's short time format for the others;
// empty for a service without a time (none, or midnight).
QString documentTimeText(const QTime& time, int version);

} // namespace sorvand
