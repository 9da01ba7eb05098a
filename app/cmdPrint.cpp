/*
 * Runs the print command. It checks the options and the INI file, then gives an engine a print
 * request that carries the document, an optional format, an optional PDF path and printer, and
 * console progress. A cConsoleStatus adapter feeds the engine's status-bar texts into the same
 * cConsoleProgress, so stages and percentages share one line on a terminal. The progress line is
 * finished before any result or failure is printed.
 */
#include "commands.h"

#include "cConsoleProgress.h"
#include "cOptions.h"
#include "document/cPrintWord.h"
#include "engine/cEngine.h"

#include <QFileInfo>

#include <cstdio>

namespace {

const char* kUsage = "sorvand print --ini FILE --document ID [--edition N] [--user N] [--sql CONNINFO] "
                     "[--print-format N] [--pdf FILE] [--printer NAME] [--root PATH] [--setup-file NAME]\n"
                     "  with --pdf the imposed document is written there and printed only when --printer "
                     "is given too; without it, it is printed on --printer or the default printer";

// The status texts of the run, shown with its progress.
class cConsoleStatus : public iOutputStatusBar {
public:
    explicit cConsoleStatus(cConsoleProgress& progress) : mProgress(progress) {}
    // The panel index is ignored: every panel reads and writes the same single text.
    QString panelText(int) const override { return mText; }
    void setPanelText(int, const QString& text) override
    {
        // Empty and unchanged texts are not passed on to the progress, but panelText always
        // returns the last text set, including an empty one.
        if (!text.isEmpty() && text != mText)
            mProgress.setStatus(text);
        mText = text;
    }

private:
    cConsoleProgress& mProgress;
    QString mText;
};

} // namespace

// Imposes a generated document in its print format and prints it through
// CUPS or writes the imposed PDF.
int runPrint(const QStringList& args)
{
    cOptions options(args, {"ini", "document", "edition", "user", "sql", "print-format", "pdf", "printer", "root",
                            "setup-file"},
                     {});
    options.require({"ini", "document"});
    const cHostContext host = options.host();
    const auto documentId = options.number("document", 0);
    // Without --print-format the request carries -1.
    const auto givenFormat = options.number("print-format", -1);
    if (!options.ok())
        return options.fail("print", kUsage);

    if (cOptions::iniMissing("print", host.pTeskIniFile))
        return 1;
    cEngine engine(host);
    cConsoleProgress progress("Imposing");
    cConsoleStatus status(progress);
    cPrintRequest request;
    request.pDocumentID = *documentId;
    request.pPrintFormat = *givenFormat;
    // Left empty without --pdf; the path is printed afterwards only when it is set.
    request.pPdfFile = options.has("pdf") ? QFileInfo(options.value("pdf")).absoluteFilePath() : QString();
    // Printing happens without --pdf, or with --pdf when --printer is also given; --pdf alone only
    // writes the file.
    request.pPrint = !options.has("pdf") || options.has("printer");
    request.pPrinter = options.value("printer");
    request.pStatusBar = &status;
    request.pProgress = &progress;
    const cOutcome printed = engine.printDocument(request);
    // Ends the progress line so that the result or error below starts on a line of its own.
    progress.finish();
    if (!printed)
        return cOptions::failed("print", printed.reason(), host);
    if (!request.pPdfFile.isEmpty())
        std::printf("%s\n", qPrintable(request.pPdfFile));
    if (request.pPrint)
        std::printf("Printed on %s\n",
                    qPrintable(request.pPrinter.isEmpty() ? QStringLiteral("the default printer") : request.pPrinter));
    return 0;
}
