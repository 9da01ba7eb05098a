#pragma once

#include "document/cTeskPublisherDocument.h"
#include "service/cService.h"
#include "service/cTList.h"

#include <QString>

#include <functional>

class cDocumentPreview;
class cPrepareDocument;
class iProgress;

// The road of one generation without a window, in the window's order:
// the liturgy order and the service are read, the page template's include
// settings are applied to the order, the document file is prepared (a new
// document, or pDocumentID again), loaded into the preview, merged with the
// service's fields, generated and saved. The command line, the benchmark
// and the tests run it; the window runs the same steps itself.
class cBookletGeneration {
public:
    // Host values.
    QString pTeskIniFile;
    bool pSQLMode = false;
    QString pConnectionString;
    int pVersion = 0;
    int pUser = 0;
    QString pRootPath; // the template root; resolved from the INI file when empty
    QString pSetupFile = QStringLiteral("TeskPublisherSetup.mdb");
    // The request.
    int pServiceID = 0;
    QString pPageTemplateGUID;
    int pFilterTemplateID = 0; // 0: none chosen
    int pDocumentID = 0;       // 0: a new document
    bool pRemoveOptionalItems = false;
    bool pRemoveLineBreakesInHymns = true;
    cDocumentPreview* pPreview = nullptr;
    iProgress* pProgress = nullptr;
    // Status texts of the stages.
    std::function<void(const QString&)> pStatus;

    // Runs the road; false with the reason in pError.
    bool mRun();
    QString pError;

    // What the run made (valid after mRun).
    cTList pTList;
    cService pService;
    cTeskPublisherDocument pPublisherDocument;
    int pPrintFormat = 0;

private:
    bool fail(const QString& reason);
    bool failAfterPreparing(cPrepareDocument& prepare, const QString& reason);
    void discard(cPrepareDocument& prepare);
    bool readService();
    bool readPageTemplate(QString& templateFile, QString& firstName);
    void status(const QString& text);
};
