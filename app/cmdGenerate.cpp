#include "commands.h"

#include "cConsoleProgress.h"
#include "cOptions.h"
#include "document/cBookletGeneration.h"
#include "document/cDocumentPreview.h"
#include "document/cTeskPublisherDocument.h"
#include "infra/cFailure.h"
#include "infra/cGlobals.h"
#include "resources/cStringTable.h"

#include <QFileInfo>

#include <cstdio>

namespace {

const char* kUsage = "sorvand generate --ini FILE --service ID --page-template GUID [--filter-template ID] "
                     "[--document ID] [--edition N] [--user N] [--sub-language N] [--sql CONNINFO] "
                     "[--remove-optional] [--keep-line-breaks] [--pdf FILE [--impose]] [--root PATH] "
                     "[--setup-file NAME] [--verbose]";

} // namespace

// Generates the booklet of a service without a window: prepares the document
// (a new one, or --document again), loads it into a hidden LibreOffice,
// merges the service's fields, writes the liturgy items and saves it.
int runGenerate(const QStringList& args)
{
    cOptions options(args,
                     {"ini", "service", "page-template", "filter-template", "document", "edition", "user",
                      "sub-language", "sql", "pdf", "root", "setup-file"},
                     {"remove-optional", "keep-line-breaks", "impose", "verbose"});
    options.require({"ini", "service", "page-template"});
    if (options.has("impose"))
        options.require({"pdf"});
    const cHostValues host = options.hostValues();
    const auto filterTemplate = options.number("filter-template", 0);
    const auto documentId = options.number("document", 0);
    if (!options.ok())
        return options.fail("generate", kUsage);

    if (cOptions::iniMissing("generate", host.ini))
        return 1;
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
    generation.pRootPath = options.value("root");
    generation.pSetupFile = options.setupFile();
    generation.pServiceID = host.service;
    generation.pPageTemplateGUID = options.value("page-template");
    generation.pFilterTemplateID = *filterTemplate;
    generation.pDocumentID = *documentId;
    generation.pRemoveOptionalItems = options.has("remove-optional");
    generation.pRemoveLineBreakesInHymns = !options.has("keep-line-breaks");
    generation.pPreview = &preview;
    generation.pProgress = &progress;
    generation.pStatus = [&progress](const QString& text) { progress.setStatus(text); };
    // The trace lines stay in the log unless asked for.
    if (options.has("verbose"))
        generation.pTrace = [&progress](const QString& text) { progress.printLine(text); };
    if (!generation.mRun()) {
        progress.finish();
        std::fprintf(stderr, "sorvand generate: %s (edition %d)\n", qPrintable(generation.pError), host.edition);
        return 1;
    }

    progress.finish();
    const cDocument& document = generation.pPublisherDocument.pDocument;
    std::printf("Document: %d\n", document.pID);
    std::printf("Name: %s\n", qPrintable(document.pDocName));
    std::printf("File: %s\n", qPrintable(document.pFileFullPath));
    if (options.has("impose")) {
        // The imposed sheet of the page template's print format, made in the
        // same office that generated the booklet.
        cTeskPublisherDocument& booklet = generation.pPublisherDocument;
        const QString pdf = QFileInfo(options.value("pdf")).absoluteFilePath();
        booklet.pOutputPdfFile = pdf;
        booklet.pOutputWordApplication = preview.Application();
        booklet.pProgressBar = &progress;
        const bool imposed = booklet.mPrintDocument(QString(), generation.pPrintFormat);
        progress.finish();
        if (!imposed) {
            std::fprintf(stderr, "sorvand generate: the imposed PDF was not written\n");
            return 1;
        }
        std::printf("PDF: %s\n", qPrintable(pdf));
    } else if (options.has("pdf")) {
        const QString pdf = QFileInfo(options.value("pdf")).absoluteFilePath();
        try {
            preview.Document()->ExportAsPDF(pdf);
        } catch (const cFailure& failure) {
            std::fprintf(stderr, "sorvand generate: the PDF cannot be written: %s\n", qPrintable(failure.description()));
            return 1;
        }
        std::printf("PDF: %s\n", qPrintable(pdf));
    }
    std::fflush(stdout);
    return 0;
}
