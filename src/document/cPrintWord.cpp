#include "document/cPrintWord.h"

#include "document/cPrintOrder.h"
#include "document/word/cWordApplication.h"
#include "infra/cErrFrame.h"
#include "infra/cFailure.h"
#include "infra/cGlobals.h"
#include "infra/COSInfo.h"
#include "infra/cPrompt.h"
#include "infra/iProgress.h"
#include "infra/mGarbageFiles.h"
#include "infra/mVBFileDisk.h"
#include "resources/cStringTable.h"
#include "templates/cPageTemplate.h"

#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>

namespace {

// Bound of every layout walk: lines per search, columns per document.
constexpr long kScanBound = 10000;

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
    bool result = false;
    pOutputDone = false;
    const QString remembered = pStatusBar ? pStatusBar->panelText(1) : QString();
    try {
        if (pProgressBar) {
            pProgressBar->setRange(0, 1);
            pProgressBar->setValue(0);
        }
        if (createTmpFile()) {
            startWordProcessor(action == kPreview);
            setStatusText(sorvand::uiText(1173));
            if (!getColumns()) {
                quitWordProcessor();
            } else {
                setProgress(0);
                setStatusText(sorvand::uiText(1174));
                if (pTypeOfOutput != cPageTemplate::kPlain)
                    reduceMargins();
                if (!generateOutputDocument()) {
                    quitWordProcessor();
                } else {
                    setProgress(0);
                    if (!pPdfFile.isEmpty())
                        mOutput->ExportAsPDF(pPdfFile);
                    if (action == kPreview) {
                        setZoom();
                        mWord->setScreenUpdating(true);
                        mWord->setVisible(true);
                        mWord->ScreenRefresh();
                        mWord->Activate();
                        result = true;
                    } else if (action == kPrint) {
                        setStatusText(sorvand::uiText(1175));
                        mWord->setActivePrinter(pPrinter);
                        mOutput->PrintOut();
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
    return result;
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

void cPrintWord::startWordProcessor(bool interactive)
{
    if (pWordApplication) {
        mWord = pWordApplication;
        mOwnsWord = false;
        mOutput = std::make_unique<cWordDocument>(mWord->Documents().Open(pTmpPrintFile));
        return;
    }
    cWordApplication::cOptions options;
    options.interactive = interactive;
    mWord = cWordApplication(options);
    mOwnsWord = true;
    mWord->onDocumentBeforeClose([this](cWordDocument& doc, bool&) {
        if (mOwnStep || doc.ActiveWindow().View().Type() == wdPrintPreview)
            return;
        doc.setSaved(true);
        // quit once the office has finished closing
        QTimer::singleShot(0, &mDeferred, [this] { quitWordProcessor(true); });
    });
    mWord->onDocumentBeforeSave([this](cWordDocument& doc, bool&, bool& cancel) {
        if (mOwnStep)
            return;
        // the output is never saved from the word processor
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

bool cPrintWord::getColumns()
{
    cErrFrame frame("cPrintWord.getColumns");
    bool result = false;
    try {
        mColumns.clear();
        mPanelCount = 0;
        cWordSelection sel = mOutput->ActiveWindow().Selection();
        mPageCount = pages();
        if (pProgressBar)
            pProgressBar->setRange(0, mPageCount);
        sel.GoToBookmark("\\EndOfDoc");
        pEndOfDocument = sel.Start();
        sel.GoToBookmark("\\StartOfDoc");

        if (pTypeOfOutput != cPageTemplate::kPlain && pTypeOfOutput >= cPageTemplate::kBooklet
            && pTypeOfOutput <= cPageTemplate::kHalfSheet && mOutput->PageSetup().TextColumns() < 2)
            raiseFailure(errNo::General, "The document is laid out in one column per page, so it cannot be "
                                         "printed as " + formatName(pTypeOfOutput)
                                             + ". Generate it with a page template of that print format.");
        bool scanned = false;
        switch (pTypeOfOutput) {
        case cPageTemplate::kPlain:
            scanned = true;
            break;
        case cPageTemplate::kBooklet:
            scanned = getBookletColumns(sel);
            break;
        case cPageTemplate::kTriFold:
            scanned = getTriFoldColumns(sel);
            break;
        case cPageTemplate::kHalfSheet:
            scanned = getHalfSheetColumns(sel);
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

// Every page splits into a left and a right half. The right half begins at
// the first top line of a column right of the middle of the page, which
// outside tables is the page's first position right of the middle; a table
// there leaves it to the line walk. The search stays on its page, so a page
// whose right half is empty keeps an empty panel instead of taking the next
// page's right half.
bool cPrintWord::getBookletColumns(cWordSelection& sel)
{
    const double halfPage = mOutput->PageSetup().PageWidth() / 2;
    const QList<cWordPageSplit> splits = mOutput->PageSplits(halfPage);
    const int pageCount = int(splits.size());
    for (int p = 1; p <= pageCount; ++p) {
        setProgress(p);
        const long pageStart = splits[p - 1].start;
        const long pageEnd = p == pageCount ? pEndOfDocument : splits[p].start - 1;
        const long rightStart = rightHalfStart(sel, splits[p - 1], halfPage, p);
        if (rightStart >= 0) {
            addColumn(pageStart, rightStart - 1);
            addColumn(rightStart, pageEnd);
        } else if (p == pageCount) {
            addColumn(pageStart, pEndOfDocument);
        } else {
            addColumn(pageStart, pageEnd);
            addColumn(pageEnd + 1, pageEnd);
        }
    }
    return true;
}

long cPrintWord::rightHalfStart(cWordSelection& sel, const cWordPageSplit& split, double halfPage, int page)
{
    if (split.rightStart < 0 || !split.rightInTable)
        return split.rightStart;
    sel.SetRange(split.rightStart, split.rightStart);
    return sel.GoToColumnTop(halfPage, page, kScanBound) ? sel.Start() : -1;
}

// The general column scan. It ends at the end of the document: when no
// further line follows the start of a column, that column runs to the end
// of the document and is the last one.
bool cPrintWord::getTriFoldColumns(cWordSelection& sel)
{
    long columnStart = 0;
    for (long guard = 0; guard < kScanBound; ++guard) {
        setProgress(int(sel.Information(wdActiveEndPageNumber)));
        columnStart = sel.Start();
        if (!findNextLine())
            break;
        if (!findNextColumn(pEndOfDocument))
            break;
        addColumn(columnStart, sel.Start() - 1);
    }
    if (columnStart < pEndOfDocument && (mColumns.empty() || columnStart > mColumns.back().pStart))
        addColumn(columnStart, pEndOfDocument);
    return true;
}

// The content of the one page, halved as a booklet page is.
bool cPrintWord::getHalfSheetColumns(cWordSelection& sel)
{
    const double halfPage = mOutput->PageSetup().PageWidth() / 2;
    const long start = sel.Start();
    long rightStart = -1;
    if (mPageCount == 1) {
        rightStart = rightHalfStart(sel, mOutput->PageSplits(halfPage).at(0), halfPage, 1);
    } else {
        // beyond the format's one page: the line walk over all of it
        sel.GoTo(wdGoToLine, wdGoToNext, 1);
        if (sel.GoToColumnTop(halfPage, 0, kScanBound))
            rightStart = sel.Start();
    }
    if (rightStart >= 0) {
        addColumn(start, rightStart - 1);
        addColumn(rightStart, pEndOfDocument);
    } else {
        addColumn(start, pEndOfDocument);
    }
    return true;
}

void cPrintWord::addColumn(long start, long end)
{
    cPrintColumn column;
    column.pStart = int(start);
    column.pEnd = int(end);
    column.pColumnID = int(mColumns.size()) + 1;
    // the style of the column's last line, read without moving the selection
    if (end >= 0)
        column.pStyleLastLine = mOutput->Range(end, end).Style();
    mColumns.push_back(column);
}

// Steps off the current line: true when another line follows in reading
// order, false at the last line of the document.
bool cPrintWord::findNextLine()
{
    cErrFrame frame("cPrintWord.findNextLine");
    bool result = false;
    try {
        cWordSelection sel = mOutput->ActiveWindow().Selection();
        const long before = sel.Start();
        sel.GoTo(wdGoToLine, wdGoToNext, 1);
        result = sel.Start() != before;
    } catch (...) {
        frame.handle();
    }
    return result;
}

// From the current line on, finds the top line of the next text column
// (outside a table) before endPosition; the selection ends at its start.
bool cPrintWord::findNextColumn(long endPosition)
{
    cErrFrame frame("cPrintWord.findNextColumn");
    bool result = false;
    try {
        cWordSelection sel = mOutput->ActiveWindow().Selection();
        result = sel.GoToColumnTop(-1, 0, kScanBound) && sel.Start() < endPosition;
    } catch (...) {
        frame.handle();
    }
    return result;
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

int cPrintWord::pages() const
{
    return int(mOutput->ActiveWindow().Selection().Information(wdNumberOfPagesInDocument));
}

void cPrintWord::setProgress(int value)
{
    if (pProgressBar)
        pProgressBar->setValue(value);
}

// Folded sheets need the room: margins above 30 points shrink (the top by
// 10, the bottom by 15).
void cPrintWord::reduceMargins()
{
    cWordPageSetup page = mOutput->PageSetup();
    if (page.TopMargin() > 30)
        page.setTopMargin(page.TopMargin() - 10);
    if (page.BottomMargin() > 30)
        page.setBottomMargin(page.BottomMargin() - 15);
}

// Copies the column behind everything, keeping the style of its last line.
void cPrintWord::pasteColumn(const cPrintColumn& column, bool resetSpaceBefore)
{
    cWordSelection sel = mOutput->ActiveWindow().Selection();
    sel.SetRange(column.pStart, column.pEnd);
    sel.Copy();
    sel.GoToBookmark("\\EndOfDoc");
    cWordRange panel = sel.Paste();
    if (resetSpaceBefore) {
        cWordRange first = panel.Duplicate();
        first.Collapse(wdCollapseStart);
        first.setSpaceBefore(0);
    }
    if (!column.pStyleLastLine.isEmpty()) {
        // the panel ends at the end of the document
        panel.Collapse(wdCollapseEnd);
        panel.setStyle(column.pStyleLastLine);
    }
}

// A break that pushed the output onto one page more than allowed is taken
// back.
void cPrintWord::undoSpilledBreak(int allowedPages)
{
    if (pages() <= allowedPages)
        return;
    cWordSelection sel = mOutput->ActiveWindow().Selection();
    sel.Move(wdCharacter, -1);
    sel.Delete(wdCharacter, 1);
}

bool cPrintWord::generateOutputDocument()
{
    cErrFrame frame("cPrintWord.generateOutputDocument");
    bool result = false;
    try {
        if (mPanelCount > 0 && pProgressBar)
            pProgressBar->setRange(0, mPanelCount);
        cWordSelection sel = mOutput->ActiveWindow().Selection();
        switch (pTypeOfOutput) {
        case cPageTemplate::kPlain:
            result = true;
            break;
        case cPageTemplate::kBooklet:
        case cPageTemplate::kTriFold: {
            const bool booklet = pTypeOfOutput == cPageTemplate::kBooklet;
            sel.GoToBookmark("\\EndOfDoc");
            sel.InsertBreak(wdPageBreak);
            for (int k = 1; k <= mPanelCount; ++k) {
                setProgress(k);
                const auto column = std::find_if(mColumns.begin(), mColumns.end(),
                                                 [k](const cPrintColumn& c) { return c.pPrintOrder == k; });
                if (column != mColumns.end() && column->pEnd > column->pStart)
                    pasteColumn(*column, true);
                if (k == mPanelCount)
                    break;
                const int before = pages();
                sel.GoToBookmark("\\EndOfDoc");
                sel.InsertBreak(wdColumnBreak);
                const bool sideEnds = booklet ? k % 2 == 0 : k % 3 == 0;
                undoSpilledBreak(sideEnds ? before + 1 : before);
            }
            sel.SetRange(0, pEndOfDocument + 1);
            sel.Delete();
            const int sheetSides = booklet ? mPanelCount / 2 : 2;
            if (pages() > sheetSides)
                reloadOutput();
            if (pages() > sheetSides)
                mOutput->ActiveWindow().Selection().Delete();
            result = true;
            break;
        }
        case cPageTemplate::kHalfSheet: {
            const int before = pages();
            sel.GoToBookmark("\\EndOfDoc");
            sel.InsertBreak(wdPageBreak);
            undoSpilledBreak(before + 1);
            const cPrintColumn first = mColumns.at(0);
            const bool hasText = first.pEnd > first.pStart;
            setProgress(1);
            if (hasText)
                pasteColumn(first, false);
            setProgress(2);
            sel.GoToBookmark("\\EndOfDoc");
            sel.InsertBreak(wdColumnBreak);
            if (hasText)
                pasteColumn(first, false);
            if (mColumns.size() > 1) {
                const cPrintColumn second = mColumns.at(1);
                setProgress(3);
                sel.GoToBookmark("\\EndOfDoc");
                sel.InsertBreak(wdColumnBreak);
                pasteColumn(second, false);
                setProgress(4);
                const int now = pages();
                sel.GoToBookmark("\\EndOfDoc");
                sel.InsertBreak(wdColumnBreak);
                undoSpilledBreak(now);
                pasteColumn(second, false);
            }
            sel.SetRange(0, pEndOfDocument + 1);
            sel.Delete();
            if (pages() > 2)
                reloadOutput();
            if (pages() > 2)
                mOutput->ActiveWindow().Selection().Delete();
            result = true;
            break;
        }
        default:
            break;
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

// The office can keep pages of its old layout after the source is cut
// away (a column's last line stays on a page of its own, behind an empty
// one); a document it loads afresh is laid out right. When the output has
// more pages than it should, it is saved and opened again before a page is
// taken for a stray one. The round trip goes through OpenDocument: a Word 97
// file turns a paragraph that holds nothing but its column break into a
// break of the next paragraph, which would drop an empty panel and shift
// every later one.
void cPrintWord::reloadOutput()
{
    const QFileInfo copy(pTmpPrintFile);
    QTemporaryFile target(copy.path() + "/" + copy.completeBaseName() + " XXXXXX.odt");
    target.setAutoRemove(false);
    if (!target.open())
        raiseFailure(errNo::PermissionDenied, "No temporary file can be made in " + copy.path());
    const QString path = target.fileName();
    target.close();
    AddGarbageFile(path);
    mOwnStep = true;
    mOutput->SaveAs(path, wdFormatOpenDocumentText);
    mOutput->Close();
    mOutput = std::make_unique<cWordDocument>(mWord->Documents().Open(path));
    mOwnStep = false;
}

bool cPrintWord::setZoom()
{
    cErrFrame frame("cPrintWord.setZoom");
    bool result = false;
    try {
        struct cLayout {
            int columns;
            int rows;
        };
        static const cLayout kByPages[] = {{1, 1}, {2, 1}, {2, 2}, {2, 2}, {3, 2}, {3, 2}};
        const int count = pages();
        const cLayout layout = count >= 1 && count <= 6 ? kByPages[count - 1] : cLayout{3, 3};
        cWordZoom zoom = mOutput->ActiveWindow().View().Zoom();
        zoom.setPageColumns(layout.columns);
        zoom.setPageRows(layout.rows);
        if (count == 1)
            zoom.setPageFit(wdPageFitBestFit);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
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
