#pragma once

#include "document/word/cWordApplication.h"
#include "document/cPageZoom.h"
#include "document/word/cWordDocument.h"
#include "templates/cDocument.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class cBackupFile;
class cDocumentPreview;
class cPrintWord;
class cShowWord;
class QWidget;
class iOutputStatusBar;
class cLiturgyItem;
class cTList;
class iItemWriter;
class iProgress;

// The open booklet document: the word-processor document shown in the
// preview, into which the liturgy order is generated item by item. Every
// printed item is covered by a bookmark named by its "GUID" cell, so that a
// single item can be regenerated in place later.
//
// The window (or the command line) runs the road of a generation:
// cPrepareDocument, then pDocument and the settings here, mLoadDocument,
// cMergeServiceData, mGenerateDocument, mSaveDocument; mPrintDocument then
// checks the page limits and hands the document to the word output.
class cTeskPublisherDocument {
public:
    cTeskPublisherDocument();
    ~cTeskPublisherDocument();
    cTeskPublisherDocument(const cTeskPublisherDocument&) = delete;
    cTeskPublisherDocument& operator=(const cTeskPublisherDocument&) = delete;

    cDocument pDocument;
    cDocumentPreview* pWebBRowser = nullptr;
    cTList* pTList = nullptr;
    iProgress* pProgressBar = nullptr;
    // Panel 1 of the window's status bar.
    std::function<void(const QString& text)> pStatusBar;
    QString pTeskIniFile;
    QString pRootPath;
    QString pSetupFile;
    int pServiceID = 0;
    int pUser = 0;
    int pVersion = 0;
    bool pSQLMode = false;
    QString pConnectionString;
    int pMusicScalePercentage = 100;
    bool pRemoveLineBreakesInHymns = false;
    // The filter template chosen in the window when a version is taken.
    int pFilterTemplateID = 0;
    // A re-created document's fresh template copy (cPrepareDocument): loaded
    // in place of the document file, which the first save replaces.
    QString pFreshCopy;
    // Asked to refresh the window's list of restorable versions.
    std::function<void()> mReloadRestoreFiles;
    // Asked to switch the window's toolbar between editing (true) and
    // read-only while the document is open in the word processor.
    std::function<void(bool editable)> mUpdateToolbar;
    // The main window, owner of the word processor's window.
    QWidget* pfParent = nullptr;
    // Output: where the imposed result is also written as PDF (empty for
    // none), the CUPS queue (empty for the default printer), and a running
    // word processor to impose in instead of a private one.
    QString pOutputPdfFile;
    QString pPrinter;
    std::optional<cWordApplication> pOutputWordApplication;

    bool pIsDirty() const;
    // The bound word-processor document, if any.
    std::optional<cWordDocument> wordDocument() const;

    // Shows the document file in the preview and binds its document.
    bool mLoadDocument();
    // Saves when forced or when there are unsaved changes, and then takes a
    // saved version. False when a save was due and failed.
    bool mSaveDocument(bool force);
    bool mGenerateDocument();
    // Regenerates the item at the row in place (or inserts it, when it was
    // not printed before).
    void mUpdateCurrentItem(int index);
    bool mSelectBookmark(const QString& name);
    // Applies a zoom code of the window (remembered for a reload).
    bool mDoZoom(int zoom);
    // "ID_SHRINK", "ID_GROW" or "ID_FIT_TO_PAGES" on the selection, or on
    // the body from "Start" to the end when nothing is selected.
    void mSizeDocument(const QString& command);
    bool mgetReplaceImageMenuStatus();
    // Mode 0 replaces the picture at "Picture" keeping its height; mode 1
    // inserts the picture at the selection. True when a picture was placed.
    bool mInsertImage(const QString& file, int mode);
    // Hands the document to the word processor's own window until it quits;
    // the preview shows nothing meanwhile.
    bool mOpenInMSWord();
    // The word viewer while it runs.
    cShowWord* showWord() const { return moShowWord.get(); }
    // The restore steps of a chosen version: saves the current state (a
    // version of its own), copies the snapshot over the document file,
    // loads it again and writes the version's name and page template to
    // the record. The window asks first and reselects the filter template.
    bool mRestoreVersion(const cBackupFile& version);
    // The output of the document in a print format (0 plain, 1 booklet,
    // 2 tri-fold, 3 half-sheet) for the tool "ID_PRINT" or "ID_PREVIEW" (any
    // other tool only writes pOutputPdfFile). A folded format with too many
    // pages is refused with its message. True when the output was made.
    bool mPrintDocument(const QString& tool, int printFormat);
    // The imposed PDF of the last output, for a window that shows the
    // sheets itself; empty when none was made.
    QString imposedPdf() const { return mImposedPdf; }
    void mCleanUp();

    // Removes a last page that holds nothing but the final empty paragraph.
    static bool removeEmptyLastPage(cWordDocument& doc);
    // The fixed acknowledgement line of edition 1010.
    static QString acknowledgementLine();

private:
    bool initializeTList();
    bool doInclude();
    bool doIncludeItem(int index, iItemWriter& writer, cLiturgyItem& item);
    void insertCurrentItem(int index);
    bool createInsertionPoint(int index);
    QString guidOf(int index) const;
    void showStatus(const QString& text);
    QString getTmpPath() const;

    void dropPrintWord();
    void dropShowWord();
    void moShowWord_eWordIsQuitting();
    // One font step; false when the office refused it (the user is told).
    bool fontStep(bool grow, cWordSelection& selection);

    std::optional<cWordDocument> mDoc;
    // The output of the last mPrintDocument while its preview is open.
    std::unique_ptr<cPrintWord> moPrintWord;
    QString mImposedPdf;
    std::unique_ptr<cShowWord> moShowWord;
    cPageZoom mPageZoom;
    QString mZoom;
    std::unique_ptr<iOutputStatusBar> mOutputStatus;
    std::optional<cWordApplication> mWordApp;
    bool loadComplete = false;
    bool generating = false;
    bool useHtmlContent = false;
};
