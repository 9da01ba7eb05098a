#pragma once

#include "document/cTeskPublisherDocument.h"
#include "infra/cHostContext.h"
#include "infra/cOutcome.h"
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
    cHostContext pHost;
    // The request.
    int pServiceID = 0;
    QString pPageTemplateGUID;
    int pFilterTemplateID = 0; // 0: none chosen
    int pDocumentID = 0;       // 0: a new document
    bool pRemoveOptionalItems = false;
    bool pRemoveLineBreakesInHymns = true;
    // pTList and pService below are the caller's already, with the include
    // settings it chose (the window's outline): the run neither reads them
    // nor applies the page template's rules again.
    bool pOrderGiven = false;
    cDocumentPreview* pPreview = nullptr;
    iProgress* pProgress = nullptr;
    // Status texts of the stages, as the window's status bar shows them.
    std::function<void(const QString&)> pStatus;
    // The trace lines the run writes to the log, for a caller that shows them too.
    std::function<void(const QString&)> pTrace;

    // Runs the road.
    cOutcome mRun();

    // What the run made (valid after mRun).
    cTList pTList;
    cService pService;
    cTeskPublisherDocument pPublisherDocument;
    int pPrintFormat = 0;

private:
    cOutcome readPageTemplate(QString& templateFile, QString& firstName);
    cOutcome failAfterPreparing(cPrepareDocument& prepare, const QString& reason);
    void discard(cPrepareDocument& prepare);
    void status(const QString& text);
    void trace(const QString& text);
};
