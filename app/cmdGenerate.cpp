#include "commands.h"

#include "cConsoleProgress.h"
#include "cOptions.h"
#include "document/cBookletGeneration.h"
#include "document/cDocumentPreview.h"
#include "engine/cEngine.h"

#include <QFileInfo>

#include <cstdio>

namespace {

const char* kUsage = "sorvand generate --ini FILE --service ID --page-template GUID [--filter-template ID] "
                     "[--document ID] [--edition N] [--user N] [--sub-language N] [--sql CONNINFO] "
                     "[--root PATH] [--setup-file NAME] [--remove-optional] [--keep-line-breaks] "
                     "[--pdf FILE [--impose]]";

} // namespace

// Generates the booklet of a service without a window: prepares the document
// (a new one, or --document again), loads it into a hidden LibreOffice,
// merges the service's fields, writes the liturgy items and saves it.
int runGenerate(const QStringList& args)
{
    cOptions options(args,
                     {"ini", "service", "page-template", "filter-template", "document", "edition", "user",
                      "sub-language", "sql", "root", "setup-file", "pdf"},
                     {"remove-optional", "keep-line-breaks", "impose", "verbose"});
    options.require({"ini", "service", "page-template"});
    if (options.has("impose"))
        options.require({"pdf"});
    const cHostContext host = options.host();
    const auto service = options.number("service", 0);
    const auto filterTemplate = options.number("filter-template", 0);
    const auto documentId = options.number("document", 0);
    if (!options.ok())
        return options.fail("generate", kUsage);

    if (cOptions::iniMissing("generate", host.pTeskIniFile))
        return 1;
    cEngine engine(host);
    cConsoleProgress progress("Generating");
    cDocumentPreview preview;
    cBookletGeneration generation;
    generation.pServiceID = *service;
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
    const cOutcome generated = engine.generate(generation);
    progress.finish();
    if (!generated)
        return cOptions::failed("generate", generated.reason(), host);

    const cDocument& document = generation.pPublisherDocument.pDocument;
    std::printf("Document: %d\n", document.pID);
    std::printf("Name: %s\n", qPrintable(document.pDocName));
    std::printf("File: %s\n", qPrintable(document.pFileFullPath));
    if (options.has("pdf")) {
        const QString pdf = QFileInfo(options.value("pdf")).absoluteFilePath();
        const cOutcome written = engine.exportPdf(generation, pdf, options.has("impose"));
        progress.finish();
        if (!written)
            return cOptions::failed("generate", written.reason(), host);
        std::printf("PDF: %s\n", qPrintable(pdf));
    }
    std::fflush(stdout);
    return 0;
}
