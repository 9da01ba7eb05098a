#pragma once

#include "infra/cHostContext.h"
#include "infra/cOutcome.h"
#include "service/cService.h"
#include "service/cTList.h"
#include "templates/cFilterTemplate.h"
#include "templates/cIncludeSetting.h"
#include "templates/cPageTemplate.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class cBookletGeneration;
class cDocument;
class cGlobals;
class iBrelSettings;
class iOutputStatusBar;
class iProgress;

// A service as a client shows it: its liturgy order with an item per line,
// its record, and the information pane's facts and staff lines.
struct cOpenService {
    cTList pTList;
    cService pService;
    QStringList pFacts;
    QStringList pStaff;
};

// What the catalog offers a service: the template group that fits its
// liturgy template and, per filter template, its page templates.
struct cTemplateOffer {
    struct cFilter {
        cFilterTemplate pFilter;
        std::vector<cPageTemplate> pPageTemplates;
    };
    int pLiturgyTemplateID = 0;
    QString pTemplateGroupGUID;
    QString pTemplateGroupTitle;
    std::vector<cFilter> pFilters;
};

// A print or an imposed PDF of a document.
struct cPrintRequest {
    int pDocumentID = 0;
    int pPrintFormat = -1;   // -1: the format of the document's page template
    QString pPdfFile;        // where the imposed result is written; empty for none
    bool pPrint = true;      // send it to CUPS
    QString pPrinter;        // the CUPS queue; empty for the default printer
    iOutputStatusBar* pStatusBar = nullptr;
    iProgress* pProgress = nullptr;
};

// A root of the thematic pictures with its groups (ID and title each).
struct cSymbolTopic {
    int pID = 0;
    QString pTitle;
    std::vector<std::pair<int, QString>> pGroups;
};

// What a check of the installation found: facts in the order they were
// checked (name and value), and the problems that stop the component.
struct cInstallationReport {
    QList<std::pair<QString, QString>> pFacts;
    QStringList pProblems;
};

// One client's session with the engine: the window and the command line
// both start here. It holds the host context and the process-wide objects
// for as long as it lives, and sets the edition's language. Each operation
// is a whole task; a failure comes back as the outcome's reason and never
// any other way.
//
// A session with the host's settings object runs in the hosted mode: a
// service's order comes from the host's service data file, its date, feast
// and type from the settings, and its template group from the settings'
// liturgy template.
class cEngine {
public:
    explicit cEngine(cHostContext host, std::shared_ptr<iBrelSettings> hosted = nullptr);
    ~cEngine();
    cEngine(const cEngine&) = delete;
    cEngine& operator=(const cEngine&) = delete;

    const cHostContext& host() const { return mHost; }

    // Checks the installation as the component will use it: the databases and
    // folders the INI file names, the liturgy database of the edition, the
    // template root, the service's detail plan (serviceID > 0) and the word
    // processor. Fails only when the INI file cannot be read.
    cOutcome checkInstallation(int serviceID, cInstallationReport& report) const;

    // Whether the service has a detail plan (a stored liturgy order).
    bool hasDetailPlan(int serviceID) const;

    // The service's order, record (as asked by typeOfRead), facts and staff.
    // Hosted: the order is the service data file's, and the record's date,
    // feast and type are the settings' over what the plan database holds.
    cOutcome openService(int serviceID, int typeOfRead, iProgress* progress, cOpenService& service) const;

    // The template group, filter templates and page templates for a service
    // (hosted: for the settings' liturgy template).
    cOutcome offerTemplates(int serviceID, cTemplateOffer& offer) const;
    // What each line of the service's order prints with the page template:
    // one setting per line, in line order.
    cOutcome printedLines(cOpenService& service, int liturgyTemplateID, const QString& pageTemplateGUID,
                          bool removeOptionalItems, std::vector<cIncludeSetting>& lines) const;

    // Generates (or re-creates, with pDocumentID) a booklet; the generation's
    // host values are this session's.
    cOutcome generate(cBookletGeneration& generation) const;
    // The generated document as PDF: the document as it is, or imposed in
    // its page template's print format.
    cOutcome exportPdf(cBookletGeneration& generation, const QString& pdfFile, bool impose) const;

    // The record of a document.
    cOutcome readDocument(int documentID, cDocument& document) const;
    // The booklets of a service made by this program (those with a publisher
    // row), by ID and name, in the order the database gives them; none when
    // the databases are missing.
    cOutcome documentsOf(int serviceID, std::vector<std::pair<int, QString>>& documents) const;
    // Deletes a document's rows and its file (only a file inside the
    // document folder).
    cOutcome deleteDocument(int documentID) const;
    // The thematic pictures' roots and groups in the edition's liturgy
    // database, in the order the database gives them.
    cOutcome symbolTopics(std::vector<cSymbolTopic>& topics) const;

    // Imposes a saved document and prints it or writes the PDF.
    cOutcome printDocument(const cPrintRequest& request) const;

private:
    QString lastError() const;
    cOutcome readHostedService(int serviceID, int typeOfRead, iProgress* progress, cOpenService& service) const;

    cHostContext mHost;
    std::shared_ptr<iBrelSettings> mHosted;
    std::shared_ptr<cGlobals> mGlobals;
};
