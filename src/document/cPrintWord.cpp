#include "document/cPrintWord.h"

#include "document/cPrintOrder.h"
#include "document/word/cWordApplication.h"
#include "document/word/cWordDocument.h"
#include "infra/cErrFrame.h"
#include "infra/cFailure.h"
#include "infra/cGlobals.h"
#include "infra/COSInfo.h"
#include "infra/cPrompt.h"
#include "infra/iProgress.h"
#include "infra/mGarbageFiles.h"
#include "infra/mPrintJob.h"
#include "infra/mVBFileDisk.h"
#include "resources/cStringTable.h"
#include "templates/cPageTemplate.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

QString formatName(int printFormat)
{
    switch (printFormat) {
    case cPageTemplate::kBooklet:
        return "a booklet";
    case cPageTemplate::kTriFold:
        return "a tri-fold";
    default:
        return "a half-sheet";
    }
}

} // namespace

cPrintWord::cPrintWord() = default;

cPrintWord::~cPrintWord()
{
    mCleanUp();
}

int cPrintWord::pageLimitMessage(int printFormat, int pageCount)
{
    if (printFormat == cPageTemplate::kTriFold && pageCount > 2)
        return 1154;
    if (printFormat == cPageTemplate::kHalfSheet && pageCount > 1)
        return 1155;
    return 0;
}

qint64 cPrintWord::officeProcessId() const
{
    return mWord && mOwnsWord ? mWord->processId() : 0;
}

bool cPrintWord::mPrint(const QString& action)
{
    cErrFrame frame("cPrintWord.mPrint");
    pOutputDone = false;
    mImposedPdf.clear();
    const QString remembered = pStatusBar ? pStatusBar->panelText(1) : QString();
    try {
        if (pProgressBar) {
            pProgressBar->setRange(0, 1);
            pProgressBar->setValue(0);
        }
        if (createTmpFile()) {
            startWordProcessor();
            setStatusText(sorvand::uiText(1173));
            setProgress(0);
            if (!exportSource() || !getColumns()) {
                quitWordProcessor();
            } else {
                setStatusText(sorvand::uiText(1174));
                setProgress(0);
                if (!generateOutputDocument()) {
                    quitWordProcessor();
                } else {
                    setProgress(0);
                    if (action == kPreview) {
                        showImposed();
                    } else if (action == kPrint) {
                        setStatusText(sorvand::uiText(1175));
                        printImposed();
                    }
                    pOutputDone = true;
                }
            }
        }
    } catch (...) {
        frame.handle();
    }
    if (pStatusBar)
        pStatusBar->setPanelText(1, remembered);
    if (pProgressBar)
        pProgressBar->setValue(0);
    return false;
}

bool cPrintWord::mCleanUp()
{
    cErrFrame frame("cPrintWord.mCleanUp");
    try {
        quitWordProcessor();
    } catch (...) {
        frame.handle();
    }
    return true;
}

void cPrintWord::startWordProcessor()
{
    if (pWordApplication) {
        mWord = pWordApplication;
        mOwnsWord = false;
        mOutput = std::make_unique<cWordDocument>(mWord->Documents().Open(pTmpPrintFile));
        return;
    }
    mWord = cWordApplication();
    mOwnsWord = true;
    mWord->onDocumentBeforeClose([this](cWordDocument& doc, bool&) {
        if (doc.ActiveWindow().View().Type() == wdPrintPreview)
            return;
        doc.setSaved(true);
        // quit once the office has finished closing
        QTimer::singleShot(0, &mDeferred, [this] { quitWordProcessor(true); });
    });
    mWord->onDocumentBeforeSave([](cWordDocument& doc, bool&, bool& cancel) {
        // the copy is never saved from the word processor
        cancel = true;
        doc.setSaved(true);
    });
    mWord->onQuit([this] {
        // a copy: the caller may drop this object while it hears of the quit
        const auto handler = eWordIsQuitting;
        if (handler)
            handler();
    });
    mOutput = std::make_unique<cWordDocument>(mWord->Documents().Open(pTmpPrintFile));
    mWord->setVisible(false);
    mWord->setScreenUpdating(false);
}

void cPrintWord::quitWordProcessor(bool tellCaller)
{
    if (!mWord)
        return;
    // The local handle keeps the instance until it has ended, whatever the
    // caller does on hearing of it; this object is not touched after Quit.
    cWordApplication word = *mWord;
    mWord.reset();
    std::unique_ptr<cWordDocument> output = std::move(mOutput);
    if (!mOwnsWord) {
        if (output)
            output->Close();
        return;
    }
    output.reset();
    word.onDocumentBeforeClose(nullptr);
    word.onDocumentBeforeSave(nullptr);
    // when the caller ends the run itself, it needs no news of it
    if (!tellCaller)
        word.onQuit(nullptr);
    word.Quit();
}

bool cPrintWord::createTmpFile()
{
    cErrFrame frame("cPrintWord.createTmpFile");
    bool result = false;
    try {
        // a name of this run's own, so that runs never share a copy, made
        // without following a planted link
        const QFileInfo name(sorvand::uiText(1176));
        QTemporaryFile target(COSInfo::TempPath() + name.completeBaseName() + " XXXXXX." + name.suffix());
        target.setAutoRemove(false);
        if (!target.open())
            raiseFailure(errNo::PermissionDenied, "No temporary file can be made in " + COSInfo::TempPath());
        const QString path = target.fileName();
        target.close();
        if (CopyFile(pFileName, path)) {
            pTmpPrintFile = path;
            result = true;
        }
        AddGarbageFile(path);
    } catch (...) {
        frame.handle();
    }
    return result;
}

// The office lays the copy out and exports it as PDF: the plain format's
// output, or the source the sheet sides are composed from.
bool cPrintWord::exportSource()
{
    cErrFrame frame("cPrintWord.exportSource");
    bool result = false;
    try {
        if (pTypeOfOutput == cPageTemplate::kPlain) {
            mSourcePdf = pPdfFile.isEmpty() ? newTemporaryPdf() : pPdfFile;
            mOutput->ExportAsPDF(mSourcePdf);
            mImposedPdf = mSourcePdf;
        } else {
            mSourcePdf = newTemporaryPdf();
            mOutput->ExportAsPDF(mSourcePdf);
        }
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cPrintWord::getColumns()
{
    cErrFrame frame("cPrintWord.getColumns");
    bool result = false;
    try {
        mColumns.clear();
        mPanelCount = 0;
        if (pTypeOfOutput != cPageTemplate::kPlain && pTypeOfOutput >= cPageTemplate::kBooklet
            && pTypeOfOutput <= cPageTemplate::kHalfSheet && mOutput->PageSetup().TextColumns() < 2)
            raiseFailure(errNo::General, "The document is laid out in one column per page, so it cannot be "
                                         "printed as " + formatName(pTypeOfOutput)
                                             + ". Generate it with a page template of that print format.");
        bool scanned = false;
        switch (pTypeOfOutput) {
        case cPageTemplate::kPlain: {
            QList<bool> shows;
            mPageCount = cPdfImposition::pageCount(mSourcePdf, {}, shows);
            scanned = true;
            break;
        }
        case cPageTemplate::kBooklet:
        case cPageTemplate::kTriFold:
        case cPageTemplate::kHalfSheet:
            scanned = layoutColumns();
            break;
        default:
            gPrompt().show("Missing source in getColumns..... ", gAppTitle(), ePromptIcon::Critical, ePromptButtons::Ok);
            break;
        }
        result = scanned && resolvePrintOrder();
    } catch (...) {
        frame.handle();
    }
    return result;
}

// The strips of a page that become panels, each aligned by its text
// column: the booklet and the half-sheet fold or cut the page in the
// middle, so each half is a panel; the tri-fold's panels are the page's
// text columns, each owning the page up to half-way to its neighbours.
QList<cPanelArea> cPrintWord::panelAreas() const
{
    cWordPageSetup page = mOutput->PageSetup();
    const double width = page.PageWidth();
    const QList<std::pair<double, double>> spans = page.TextColumnSpans();
    QList<cPanelArea> areas;
    if (pTypeOfOutput != cPageTemplate::kTriFold) {
        for (const double left : {0.0, width / 2}) {
            const auto first = std::find_if(spans.begin(), spans.end(),
                                            [&](const std::pair<double, double>& s) { return s.first >= left; });
            areas.append({first != spans.end() ? first->first : left, left, left + width / 2});
        }
        return areas;
    }
    for (qsizetype k = 0; k < spans.size(); ++k) {
        const double left = k == 0 ? 0 : (spans[k - 1].second + spans[k].first) / 2;
        const double right = k + 1 == spans.size() ? width : (spans[k].second + spans[k + 1].first) / 2;
        areas.append({spans[k].first, left, right});
    }
    return areas;
}

// Every panel of every page in reading order, but the empty ones at the
// end of the last page: a panel left empty inside the document keeps its
// place, trailing empty ones are dropped.
bool cPrintWord::layoutColumns()
{
    mAreas = panelAreas();
    QList<bool> lastPageShows;
    mPageCount = cPdfImposition::pageCount(mSourcePdf, mAreas, lastPageShows);
    if (pProgressBar)
        pProgressBar->setRange(0, mPageCount);
    const qsizetype lastColumn = lastPageShows.lastIndexOf(true);
    for (int p = 1; p <= mPageCount; ++p) {
        setProgress(p);
        for (qsizetype k = 0; k < mAreas.size() && (p < mPageCount || k <= lastColumn); ++k) {
            cPrintColumn column;
            column.pColumnID = int(mColumns.size()) + 1;
            column.pPage = p;
            column.pPageColumn = int(k);
            mColumns.push_back(column);
        }
    }
    return true;
}

bool cPrintWord::resolvePrintOrder()
{
    cErrFrame frame("cPrintWord.resolvePrintOrder");
    bool result = false;
    try {
        result = cPrintOrder::resolve(pTypeOfOutput, mColumns, mPanelCount);
        if (!result)
            gPrompt().show("Missing source in resolvePrintOrder", gAppTitle(), ePromptIcon::Critical, ePromptButtons::Ok);
    } catch (...) {
        frame.handle();
    }
    return result;
}

void cPrintWord::setProgress(int value)
{
    if (pProgressBar)
        pProgressBar->setValue(value);
}

// A file of this run's own beside the copy, deleted with the other
// temporary files.
QString cPrintWord::newTemporaryPdf() const
{
    const QFileInfo copy(pTmpPrintFile);
    QTemporaryFile target(copy.path() + "/" + copy.completeBaseName() + " XXXXXX.pdf");
    target.setAutoRemove(false);
    if (!target.open())
        raiseFailure(errNo::PermissionDenied, "No temporary file can be made in " + copy.path());
    const QString path = target.fileName();
    target.close();
    AddGarbageFile(path);
    return path;
}

// The sheet sides composed from the source PDF; the plain format is the
// export itself.
bool cPrintWord::generateOutputDocument()
{
    cErrFrame frame("cPrintWord.generateOutputDocument");
    bool result = false;
    try {
        if (pTypeOfOutput == cPageTemplate::kPlain)
            return true;
        if (mPanelCount > 0 && pProgressBar)
            pProgressBar->setRange(0, mPanelCount);
        auto panelOf = [this](int columnID) {
            if (columnID <= 0 || columnID > int(mColumns.size()))
                return cSourcePanel();
            const cPrintColumn& column = mColumns[size_t(columnID - 1)];
            return cSourcePanel{column.pPage - 1, mAreas.value(column.pPageColumn)};
        };
        QList<QList<cSourcePanel>> sides;
        if (pTypeOfOutput == cPageTemplate::kHalfSheet) {
            // each side carries one column twice
            for (int k = 1; k <= mPanelCount; k += 2) {
                setProgress(k + 1);
                const cSourcePanel panel = panelOf(k / 2 + 1);
                sides.append({panel, panel});
            }
        } else {
            const int perSide = int(mAreas.size());
            const QList<int> order = cPrintOrder::outputOrder(mColumns, mPanelCount);
            for (int k = 1; k <= mPanelCount; ++k) {
                setProgress(k);
                if ((k - 1) % perSide == 0)
                    sides.append(QList<cSourcePanel>());
                sides.last().append(panelOf(order.value(k - 1)));
            }
        }
        const QString target = pPdfFile.isEmpty() ? newTemporaryPdf() : pPdfFile;
        cPdfImposition::compose(mSourcePdf, sides, mAreas, target);
        mImposedPdf = target;
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

// The desktop's viewer shows the imposed sheets; a window of the program
// shows imposedPdf() itself.
void cPrintWord::showImposed()
{
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!display || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        raiseFailure(errNo::General, "The imposed sheets cannot be shown: there is no display (the PDF is "
                                     + mImposedPdf + ").");
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(mImposedPdf)))
        raiseFailure(errNo::General, "The imposed sheets cannot be shown: no program opens PDF files here (the PDF is "
                                         + mImposedPdf + ").");
}

// Printed under the copy's name; the booklet is turned over the short edge
// of the sheet where the queue prints both sides.
void cPrintWord::printImposed()
{
    QStringList options;
    if (pTypeOfOutput == cPageTemplate::kBooklet && PrinterDuplexesShortEdge(pPrinter))
        options << "sides=two-sided-short-edge";
    PrintPdfFile(mImposedPdf, QFileInfo(pTmpPrintFile).fileName(), pPrinter, options);
}

bool cPrintWord::setStatusText(const QString& text)
{
    cErrFrame frame("cPrintWord.setStatusText");
    bool result = false;
    try {
        if (pStatusBar)
            pStatusBar->setPanelText(1, text);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}
