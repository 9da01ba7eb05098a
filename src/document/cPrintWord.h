#pragma once

#include "document/cPdfImposition.h"
#include "document/word/cWordApplication.h"
#include "templates/cPrintColumn.h"

#include <QObject>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class cWordDocument;
class iProgress;

// The status bar of the main window as the output uses it: panel 1 carries
// the texts of the run.
class iOutputStatusBar {
public:
    virtual ~iOutputStatusBar() = default;
    virtual QString panelText(int panel) const = 0;
    virtual void setPanelText(int panel, const QString& text) = 0;
};

// Turns a finished service document into the sheet that is printed: the
// laid-out columns of its print format are found, put in the order that
// reads in sequence once the sheet is printed double-sided and folded, and
// the sheet sides are composed from the document's own PDF, each panel a
// clipped copy of its column; the result is printed, previewed or written
// as PDF. Works on a temporary copy in a private word-processor instance;
// the user's document is never touched.
//
// One object serves one run: set the properties, call mPrint, then
// mCleanUp, and drop the object.
class cPrintWord {
public:
    cPrintWord();
    ~cPrintWord();
    cPrintWord(const cPrintWord&) = delete;
    cPrintWord& operator=(const cPrintWord&) = delete;

    static constexpr const char* kPrint = "ID_PRINT";
    static constexpr const char* kPreview = "ID_PREVIEW";

    QString pFileName;
    QString pTmpPrintFile;
    int pTypeOfOutput = 0;
    iOutputStatusBar* pStatusBar = nullptr;
    iProgress* pProgressBar = nullptr;
    // Geometry (twips) and state of the caller's window: stored only.
    int pLeft = 0;
    int pTop = 0;
    int pWidth = 0;
    int pHeight = 0;
    short pWindowState = 0;
    // When set, the imposed result is also written to this PDF file, with
    // any action (before printing, so a refused print job still leaves it).
    QString pPdfFile;
    // The CUPS queue "ID_PRINT" sends to; empty for the default printer.
    QString pPrinter;
    // A running instance to work in instead of a private one (tests and
    // benchmarks share one); the run then closes its copy instead of
    // quitting, and no events are connected.
    std::optional<cWordApplication> pWordApplication;

    // The whole run for "ID_PRINT" or "ID_PREVIEW" (any other action only
    // writes pPdfFile). The preview opens the imposed PDF in the desktop's
    // viewer, so the word processor is not kept for it: the result is
    // always false.
    bool mPrint(const QString& action);
    // Quits the word-processor instance without saving, if there is one.
    bool mCleanUp();

    // True when the last mPrint produced everything it was asked for
    // (the print job queued, the preview shown, the PDF written).
    bool pOutputDone = false;

    // The page limit of the folded formats, checked before a run: message
    // 1154 for a tri-fold of more than 2 pages, 1155 for a half-sheet of
    // more than 1 page, else 0.
    static int pageLimitMessage(int printFormat, int pageCount);

    // What the last run found: the columns in reading order, the pages
    // of the source layout and the number of output positions.
    const std::vector<cPrintColumn>& columns() const { return mColumns; }
    int pageCount() const { return mPageCount; }
    int panelCount() const { return mPanelCount; }
    // The imposed PDF of the last run (pPdfFile when set, else a temporary
    // file deleted with the others at the end); empty before a run has made
    // it.
    QString imposedPdf() const { return mImposedPdf; }
    // The office process of the run (0 when none), for watching it.
    qint64 officeProcessId() const;
    // The word processor of the run while it lives.
    std::optional<cWordApplication> wordApplication() const { return mWord; }

    // Raised when the word-processor instance of this run quits (not for
    // the quit mCleanUp makes), on the thread of the Qt event loop.
    std::function<void()> eWordIsQuitting;

private:
    bool createTmpFile();
    bool exportSource();
    bool getColumns();
    bool resolvePrintOrder();
    bool generateOutputDocument();
    bool setStatusText(const QString& text);

    bool layoutColumns();
    QList<cPanelArea> panelAreas() const;
    QString newTemporaryPdf() const;
    void showImposed();
    void printImposed();
    void setProgress(int value);
    void startWordProcessor();
    void quitWordProcessor(bool tellCaller = false);

    std::vector<cPrintColumn> mColumns;
    int mPageCount = 0;
    int mPanelCount = 0;
    // The strips of a page the columns of the print format take.
    QList<cPanelArea> mAreas;
    // The office's own PDF of the copy, and the imposed one.
    QString mSourcePdf;
    QString mImposedPdf;
    std::optional<cWordApplication> mWord;
    // The run started mWord and quits it; a given instance is only used.
    bool mOwnsWord = false;
    std::unique_ptr<cWordDocument> mOutput;
    // The context of deferred work: it goes with the object.
    QObject mDeferred;
};
