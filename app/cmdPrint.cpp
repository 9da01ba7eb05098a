#include "commands.h"

#include "cConsoleProgress.h"
#include "cOptions.h"
#include "document/cPrintWord.h"
#include "document/word/cWordApplication.h"
#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"
#include "infra/mADO.h"
#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"
#include "resources/cStringTable.h"
#include "templates/cCatalogRead.h"
#include "templates/cDocument.h"
#include "templates/cPageTemplate.h"

#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

const char* kUsage = "sorvand print --ini FILE --document ID [--edition N] [--user N] [--sql CONNINFO] "
                     "[--print-format N] [--pdf FILE] [--printer NAME] [--root PATH] [--setup-file NAME]\n"
                     "  with --pdf the imposed document is written there and printed only when --printer "
                     "is given too; without it, it is printed on --printer or the default printer";

// The status texts of the run, shown with its progress.
class cConsoleStatus : public iOutputStatusBar {
public:
    explicit cConsoleStatus(cConsoleProgress& progress) : mProgress(progress) {}
    QString panelText(int) const override { return mText; }
    void setPanelText(int, const QString& text) override
    {
        mProgress.setStatus(text);
        mText = text;
    }

private:
    cConsoleProgress& mProgress;
    QString mText;
};

// The page template a document was made with, from the document's publisher row.
QString pageTemplateOf(const cDocument& document, const cHostValues& host)
{
    const QString publisherFile = getFolder(ReadIni(host.ini, "Files", "DocFile")) + cDocument::kPublisherFile;
    if (!FileExists(publisherFile) && !host.sqlMode)
        return {};
    const cResData row = getResData(openDatabase(publisherFile, host.sqlMode, host.conninfo),
                                    "SELECT PageTemplateGUID FROM tbTeskPublisherDocuments WHERE DocumentID="
                                        + QString::number(document.pID),
                                    1);
    closeConnection(publisherFile);
    return row.text;
}

std::optional<int> printFormatOf(const QString& guid, const QString& root, const QString& setupFile,
                                 const cHostValues& host)
{
    const cResData data = cCatalogRead::rows(root, setupFile, host.sqlMode, host.conninfo,
                                             {"SELECT PrintFormat FROM tbBrelPageTemplates WHERE GUID=?", {guid}});
    if (data.isEmpty() || data.rows.isEmpty() || data.rows[0].isEmpty())
        return std::nullopt;
    int format = cPageTemplate::kPlain;
    cCatalogRead::numberUnlessNull(data, 0, 0, format);
    return format;
}

} // namespace

// Imposes a generated document in its print format and prints it through
// CUPS or writes the imposed PDF.
int runPrint(const QStringList& args)
{
    cOptions options(args, {"ini", "document", "edition", "user", "sql", "print-format", "pdf", "printer", "root",
                            "setup-file"},
                     {});
    options.require({"ini", "document"});
    const cHostValues host = options.hostValues();
    const auto documentId = options.number("document", 0);
    const auto givenFormat = options.number("print-format", -1);
    if (!options.ok())
        return options.fail("print", kUsage);

    if (cOptions::iniMissing("print", host.ini))
        return 1;
    auto globals = cGlobals::acquire();
    gLanguageBase() = languageBaseForVersion(host.edition);
    gAppTitle() = uiText(1001);

    cDocument document;
    document.pID = *documentId;
    document.pTeskIniFile = host.ini;
    document.pSQLMode = host.sqlMode;
    document.pConnectionString = host.conninfo;
    if (!document.mRead()) {
        std::fprintf(stderr, "sorvand print: there is no document %d\n", *documentId);
        return 1;
    }
    if (!FileExists(document.pFileFullPath)) {
        std::fprintf(stderr, "sorvand print: the file of document %d is missing: %s\n", *documentId,
                     qPrintable(document.pFileFullPath));
        return 1;
    }

    int printFormat = *givenFormat;
    if (printFormat < 0) {
        const QString setupFile = options.setupFile();
        const QString root = resolveTemplateRoot(options.value("root"), host.ini, host.sqlMode, setupFile, host.edition);
        const QString guid = pageTemplateOf(document, host);
        const std::optional<int> format = guid.isEmpty() ? std::nullopt : printFormatOf(guid, root, setupFile, host);
        if (!format) {
            std::fprintf(stderr, "sorvand print: the page template of document %d is not in the catalog of edition %d; "
                                 "give --print-format\n", *documentId, host.edition);
            return 1;
        }
        printFormat = *format;
    }
    if (printFormat < cPageTemplate::kPlain || printFormat > cPageTemplate::kHalfSheet) {
        std::fprintf(stderr, "sorvand print: unknown print format %d (0 plain, 1 booklet, 2 tri-fold, 3 half-sheet)\n",
                     printFormat);
        return 2;
    }

    try {
        // one private instance for the page check and the run
        cWordApplication word;
        {
            cWordDocument counted = word.Documents().Open(document.pFileFullPath);
            const int message = cPrintWord::pageLimitMessage(printFormat, counted.ComputeStatisticsPages());
            counted.Close();
            if (message != 0) {
                std::fprintf(stderr, "sorvand print: %s\n", qPrintable(uiText(message)));
                return 1;
            }
        }
        cConsoleProgress progress("Imposing");
        cConsoleStatus status(progress);
        cPrintWord output;
        output.pFileName = document.pFileFullPath;
        output.pTypeOfOutput = printFormat;
        output.pStatusBar = &status;
        output.pProgressBar = &progress;
        output.pWordApplication = &word;
        output.pPdfFile = options.has("pdf") ? QFileInfo(options.value("pdf")).absoluteFilePath() : QString();
        output.pPrinter = options.value("printer");
        const bool print = !options.has("pdf") || options.has("printer");
        output.mPrint(print ? cPrintWord::kPrint : "");
        output.mCleanUp();
        word.Quit();
        progress.finish();
        if (!output.pOutputDone) {
            std::fprintf(stderr, "sorvand print: %s\n", qPrintable(gErrHandler().ErrDescription()));
            return 1;
        }
        if (!output.pPdfFile.isEmpty())
            std::printf("%s\n", qPrintable(output.pPdfFile));
        if (print)
            std::printf("Printed on %s\n",
                        qPrintable(output.pPrinter.isEmpty() ? QStringLiteral("the default printer") : output.pPrinter));
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "sorvand print: %s\n", failure.what());
        return 1;
    }
}
