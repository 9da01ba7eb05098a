/*
 * Runs booklet generation without a window. It parses and checks the options, sets the
 * process-wide language globals, and configures a cBookletGeneration with console progress and a
 * preview object. On success it prints the document's ID, name and file. With --pdf it then prints
 * the saved document to PDF through the preview's office application, reusing the same progress.
 * Usage errors return 2 and failures return 1.
 */
#include "commands.h"

#include "cConsoleProgress.h"
#include "cOptions.h"
#include "document/cBookletGeneration.h"
#include "document/cDocumentPreview.h"
#include "document/cTeskPublisherDocument.h"
#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"
#include "resources/cStringTable.h"
#include "templates/cPageTemplate.h"

#include <QFileInfo>

#include <cstdio>

namespace {

const char* kUsage = "sorvand generate --ini FILE --service ID --page-template GUID [--filter-template ID] "
                     "[--document ID] [--edition N] [--user N] [--sub-language N] [--sql CONNINFO] "
                     "[--remove-optional] [--keep-line-breaks] [--pdf FILE [--impose]]";

} // namespace

// Generates the booklet of a service without a window: prepares the document
// (a new one, or --document again), loads it into a hidden LibreOffice,
// merges the service's fields, writes the liturgy items and saves it.
int runGenerate(const QStringList& args)
{
    cOptions options(args,
                     {"ini", "service", "page-template", "filter-template", "document", "edition", "user",
                      "sub-language", "sql", "pdf"},
                     {"remove-optional", "keep-line-breaks", "impose"});
    options.require({"ini", "service", "page-template"});
    // --impose is meaningful only with --pdf, so it makes --pdf required.
    if (options.has("impose"))
        options.require({"pdf"});
    const cHostValues host = options.hostValues();
    const auto filterTemplate = options.number("filter-template", 0);
    const auto documentId = options.number("document", 0);
    // The optional numbers are dereferenced below, which is only valid once ok() confirms that
    // none failed to parse.
    if (!options.ok())
        return options.fail("generate", kUsage);

    // The language base and sub-language are set before any text is looked up, including the
    // application title fetched just after.
    auto globals = cGlobals::acquire();
    gLanguageBase() = languageBaseForVersion(host.edition);
    gSubLanguage() = host.subLanguage;
    gAppTitle() = uiText(1001);

    cConsoleProgress progress("Generating");
    cDocumentPreview preview;
    cBookletGeneration generation;
    generation.pTeskIniFile = host.ini;
    generation.pSQLMode = host.sqlMode;
    generation.pConnectionString = host.conninfo;
    generation.pVersion = host.edition;
    generation.pUser = host.user;
    generation.pServiceID = host.service;
    generation.pPageTemplateGUID = options.value("page-template");
    generation.pFilterTemplateID = *filterTemplate;
    generation.pDocumentID = *documentId;
    generation.pRemoveOptionalItems = options.has("remove-optional");
    // Line breaks in hymns are removed unless --keep-line-breaks is given.
    generation.pRemoveLineBreakesInHymns = !options.has("keep-line-breaks");
    generation.pPreview = &preview;
    generation.pProgress = &progress;
    // Status texts become plain lines on standard error, with empty ones skipped; they are kept
    // apart from the progress display.
    generation.pStatus = [](const QString& text) {
        if (!text.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(text));
    };
    if (!generation.mRun()) {
        std::fprintf(stderr, "sorvand generate: %s\n", qPrintable(generation.pError));
        return 1;
    }

    const cDocument& document = generation.pPublisherDocument.pDocument;
    std::printf("Document: %d\n", document.pID);
    std::printf("Name: %s\n", qPrintable(document.pDocName));
    std::printf("File: %s\n", qPrintable(document.pFileFullPath));
    if (options.has("pdf")) {
        // The PDF is made from the saved file, as printing makes it, in the
        // office that generated the booklet: imposed in the page template's
        // print format, or the document as it stands.
        cTeskPublisherDocument& booklet = generation.pPublisherDocument;
        // The absolute path is handed to the document and is also the one printed on success.
        const QString pdf = QFileInfo(options.value("pdf")).absoluteFilePath();
        booklet.pOutputPdfFile = pdf;
        booklet.pOutputWordApplication = preview.Application();
        booklet.pProgressBar = &progress;
        // pPrintFormat is the print format the generation run left in the object; it is used only
        // with --impose.
        const int printFormat = options.has("impose") ? generation.pPrintFormat : cPageTemplate::kPlain;
        if (!booklet.mPrintDocument(QString(), printFormat)) {
            std::fprintf(stderr, "sorvand generate: the PDF was not written: %s\n",
                         qPrintable(gErrHandler().ErrDescription()));
            return 1;
        }
        std::printf("PDF: %s\n", qPrintable(pdf));
    }
    std::fflush(stdout);
    return 0;
}
