/*
 * Holds a service document shown in an embedded preview and drives everything done to it. It loads
 * the document through the preview, saves it with a backup version, regenerates its body from the
 * liturgy list, updates or inserts a single item, and changes text size, pictures and zoom. It
 * prints through cPrintWord and hands the file to a separate editable instance through cShowWord.
 * Items are written through an item writer, which receives each written item's GUID in endItem;
 * the single-item update and insert paths later look for a bookmark of that name. mDoc and
 * mWordApp are taken from the preview on each load and dropped whenever the file is handed
 * elsewhere.
 */
#include "document/cTeskPublisherDocument.h"

#include "document/cBackupFiles.h"
#include "document/cDocumentPreview.h"
#include "document/cItemWriter.h"
#include "document/cPrintWord.h"
#include "document/cShowWord.h"
#include "document/word/cWordApplication.h"
#include "document/word/cWordVersion.h"
#include "infra/COSInfo.h"
#include "infra/cErrFrame.h"
#include "infra/cGlobals.h"
#include "infra/cPrompt.h"
#include "infra/iProgress.h"
#include "infra/mADO.h"
#include "infra/mGarbageFiles.h"
#include "infra/mSafeFiles.h"
#include "infra/mVBFileDisk.h"
#include "infra/modLog.h"
#include "resources/cStringTable.h"
#include "service/cLiturgyItem.h"
#include "service/cService.h"
#include "service/cTList.h"
#include "templates/cIncludeSetting.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

// Upper bound on the event-loop rounds mLoadDocument waits for the preview to report completion;
// each round is one processEvents call, not a fixed time.
constexpr int kLoadRounds = 10000;
// Bookmark at which generated content begins and which body-wide resizing starts from.
const QString kStart = QStringLiteral("Start");
// Bookmark on the picture that mInsertImage mode 0 replaces.
const QString kPicture = QStringLiteral("Picture");
// At most this many rounds of shrinking for fit-to-pages.
constexpr int kFitSteps = 10;

void trace(const QString& text)
{
    modLog::writeLog({text});
}

// Panel 1 of the status bar as the word output uses it, on top of the
// publisher document's status function.
class cStatusPanel : public iOutputStatusBar {
public:
    explicit cStatusPanel(std::function<void(const QString&)> show) : mShow(std::move(show)) {}
    // One text serves every panel: the last text set is returned, whatever panel is asked for.
    QString panelText(int) const override { return mText; }
    void setPanelText(int, const QString& text) override
    {
        // The text is kept even without a show function, so panelText still reads it back.
        mText = text;
        if (mShow)
            mShow(text);
    }

private:
    std::function<void(const QString&)> mShow;
    QString mText;
};

} // namespace

cTeskPublisherDocument::cTeskPublisherDocument() = default;

cTeskPublisherDocument::~cTeskPublisherDocument()
{
    // The print helper goes first, then the editor; each is quit through its mCleanUp before it is
    // released.
    dropPrintWord();
    dropShowWord();
}

void cTeskPublisherDocument::dropShowWord()
{
    if (!moShowWord)
        return;
    // mCleanUp runs before the reset, so the instance is quit and that quit is not reported
    // through eWordIsQuitting.
    moShowWord->mCleanUp();
    moShowWord.reset();
}

void cTeskPublisherDocument::dropPrintWord()
{
    if (!moPrintWord)
        return;
    moPrintWord->mCleanUp();
    moPrintWord.reset();
}

bool cTeskPublisherDocument::mPrintDocument(const QString& tool, int printFormat)
{
    cErrFrame frame("cTeskPublisherDocument.mPrintDocument");
    bool result = false;
    try {
        if (!mDoc)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: no document is loaded"));
        // The page count is read through the selection and checked against the format's limit
        // before any work starts; for example, a tri-fold of 3 pages shows message 1154 and
        // produces no output.
        const int pages = int(mDoc->ActiveWindow().Selection().Information(wdNumberOfPagesInDocument));
        const int limit = cPrintWord::pageLimitMessage(printFormat, pages);
        if (limit != 0) {
            gPrompt().show(sorvand::uiText(limit), gAppTitle(), ePromptIcon::Information, ePromptButtons::Ok);
            return result;
        }
        // A previous output still held, such as one whose preview is open, is quit before a new
        // one starts.
        dropPrintWord();
        // The output works from the file on disk, so unsaved edits are saved first; a failed save
        // ends the run with false.
        if (pIsDirty()) {
            showStatus(sorvand::uiText(1152) + pDocument.pFileFullPath + "...");
            if (!mSaveDocument(false))
                return result;
        }
        // The status adapter is kept in a member because the helper holds only a raw pointer to
        // it.
        mOutputStatus = std::make_unique<cStatusPanel>(pStatusBar);
        moPrintWord = std::make_unique<cPrintWord>();
        moPrintWord->pFileName = pDocument.pFileFullPath;
        moPrintWord->pTypeOfOutput = printFormat;
        moPrintWord->pProgressBar = pProgressBar;
        moPrintWord->pStatusBar = mOutputStatus.get();
        moPrintWord->pPdfFile = pOutputPdfFile;
        moPrintWord->pPrinter = pPrinter;
        moPrintWord->pWordApplication = pOutputWordApplication;
        // The output stays while its preview is open; its word processor quitting ends it.
        moPrintWord->eWordIsQuitting = [this] { moPrintWord.reset(); };
        mImposedPdf.clear();
        const bool previewOpen = moPrintWord->mPrint(tool);
        // Success is read from pOutputDone; mPrint's return value only decides whether the helper
        // is kept.
        result = moPrintWord->pOutputDone;
        // The path is copied before the helper may be dropped, so it stays readable afterwards.
        mImposedPdf = moPrintWord->imposedPdf();
        if (!previewOpen)
            dropPrintWord();
    } catch (...) {
        frame.handle();
    }
    return result;
}

QString cTeskPublisherDocument::acknowledgementLine()
{
    return QStringLiteral("Liturgical texts are printed with the kind permission of their publisher.");
}

std::optional<cWordDocument> cTeskPublisherDocument::wordDocument() const
{
    return mDoc;
}

bool cTeskPublisherDocument::pIsDirty() const
{
    try {
        return mDoc && !mDoc->Saved();
    } catch (const cFailure&) {
        // A document whose office went away has no unsaved state left.
        return false;
    }
}

QString cTeskPublisherDocument::getTmpPath() const
{
    return COSInfo::TempPath();
}

void cTeskPublisherDocument::showStatus(const QString& text)
{
    if (pStatusBar)
        pStatusBar(text);
}

// Reads the GUID column of list row index. Written items are bookmarked under this value.
QString cTeskPublisherDocument::guidOf(int index) const
{
    return pTList->ItemValues("GUID", index).toString();
}

bool cTeskPublisherDocument::mLoadDocument()
{
    cErrFrame frame("cTeskPublisherDocument.mLoadDocument");
    bool result = false;
    try {
        // A stored document is shown and saved only inside the document folder.
        if (!gRBMode() && pFreshCopy.isEmpty() && !pDocument.pFileName.isEmpty()
            && !pDocument.fileLiesInDocumentFolder())
            raiseFailure(errNo::PermissionDenied, "The document file " + pDocument.pFileFullPath
                                                      + " is not in the document folder; it is not opened.");
        // A pending fresh copy is loaded in place of the stored file, while the stored path is
        // still passed to Navigate as its second argument. The fresh copy is forgotten only after
        // a successful load.
        const QString file = pFreshCopy.isEmpty() ? pDocument.pFileFullPath : pFreshCopy;
        trace("Before cTeskPublisherDocument.mLoadDocument.FileExists: " + file);
        // A missing file is not treated as a failure: the method returns false with no message.
        if (!FileExists(file))
            return result;
        if (pWebBRowser == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the preview"));
        trace("Before cTeskPublisherDocument.mLoadDocument.Navigate");
        // The old handles are dropped before navigating, so a failed load leaves no document
        // loaded rather than a stale one.
        mDoc.reset();
        mWordApp.reset();
        loadComplete = false;
        // The preview's completion callback sets the flag, and the loop below pumps events until
        // it is set. After 10000 rounds without completion the timeout is only logged, and the
        // preview is still asked for its document.
        pWebBRowser->onNavigateComplete = [this] { loadComplete = true; };
        QCoreApplication::processEvents();
        pWebBRowser->Navigate(file, pDocument.pFileFullPath);
        int round = 0;
        for (; round < kLoadRounds && !loadComplete; ++round)
            QCoreApplication::processEvents();
        // The preview outlives this object: it must not call back into it.
        pWebBRowser->onNavigateComplete = nullptr;
        if (!loadComplete)
            trace("TimeOut in cTeskPublisherDocement.mLoadDoument");
        trace("After cTeskPublisherDocument.mLoadDocument.Navigate");
        const std::optional<cWordDocument> shown = pWebBRowser->Document();
        if (!shown) {
            // The preview knows why (a file another program holds, a file
            // that is no document): report that rather than a guess.
            raiseFailure(errNo::WordProcessor, pWebBRowser->LoadError().isEmpty() ? sorvand::wordProcessorMissingMessage()
                                                                                    : pWebBRowser->LoadError());
        }
        const std::optional<cWordApplication> word = pWebBRowser->Application();
        // If there is no application, or its version is unsupported, the version message is shown
        // and false returned, with mDoc left empty.
        if (!word || !sorvand::isWordProcessorVersionSupported(word->Version())) {
            gPrompt().show(sorvand::wordProcessorVersionMessage(), gAppTitle(), ePromptIcon::Critical, ePromptButtons::Ok);
            return result;
        }
        mDoc = shown;
        mWordApp = word;
        pFreshCopy.clear();
        trace("After cTeskPublisherDocument.mLoadDocument is completed");
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cTeskPublisherDocument::mSaveDocument(bool force)
{
    cErrFrame frame("cTeskPublisherDocument.mSaveDocument");
    bool result = false;
    try {
        // force saves even an unchanged document, as mRestoreVersion needs; without it, a clean
        // document returns true at once and no backup is made.
        const bool due = force || pIsDirty();
        if (!due) {
            result = true;
            return result;
        }
        if (pWebBRowser == nullptr)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: the preview"));
        pWebBRowser->Save();
        // The save counts as done before the backup is made: a backup that does not save leaves
        // the result true.
        result = true;

        cBackupFile version;
        version.pDocID = pDocument.pID;
        version.pDocumentName = pDocument.pDocName;
        version.pFileFullPath = pDocument.pFileFullPath;
        version.pPageTemplateGUID = pDocument.pPageTemplateGUID;
        version.pFilterTemplateID = pFilterTemplateID;
        // Only a backup that saves is added to the shared backup list and triggers a refresh of
        // the restore list.
        if (version.mSave()) {
            gBackupFiles().pFiles.push_back(version);
            if (mReloadRestoreFiles)
                mReloadRestoreFiles();
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cTeskPublisherDocument::mRestoreVersion(const cBackupFile& version)
{
    cErrFrame frame("cTeskPublisherDocument.mRestoreVersion");
    bool result = false;
    try {
        // The current state is first saved with force, which also records it as a backup version;
        // if that fails, nothing is restored.
        if (mDoc && !mSaveDocument(true))
            return result;
        // The preview is blanked and mDoc dropped before the file is replaced.
        if (pWebBRowser != nullptr)
            pWebBRowser->ShowBlank();
        mDoc.reset();
        // Like every save: the version is copied beside the document and
        // takes its name only once it is whole.
        const QString written = reserveFileBeside(pDocument.pFileFullPath);
        // If the copy fails, the reserved file is removed and a failure raised; the document file
        // is unchanged but no longer loaded.
        if (!CopyFile(version.pTmpFileName, written)) {
            deleteFile(written);
            raiseFailure(errNo::FileNotFound, "The saved version " + version.pTmpFileName + " cannot be restored to "
                                                  + pDocument.pFileFullPath + "; the document is kept as it was.");
        }
        replaceWithFile(written, pDocument.pFileFullPath);
        if (!mLoadDocument())
            return result;
        pDocument.pDocName = version.pDocumentName;
        pDocument.pPageTemplateGUID = version.pPageTemplateGUID;
        // In gRBMode the record is not written back; otherwise the result is whatever
        // pDocument.mWrite returns.
        result = gRBMode() || pDocument.mWrite();
    } catch (...) {
        frame.handle();
    }
    return result;
}

void cTeskPublisherDocument::mCleanUp()
{
    // Only the handles are dropped: nothing is saved, and the preview pointer is forgotten without
    // being blanked.
    mDoc.reset();
    mWordApp.reset();
    pWebBRowser = nullptr;
}

bool cTeskPublisherDocument::mSelectBookmark(const QString& name)
{
    cErrFrame frame("cTeskPublisherDocument.mSelectBookmark");
    bool result = false;
    try {
        if (!mDoc)
            return result;
        cWordSelection selection = mDoc->ActiveWindow().Selection();
        // An existing bookmark is selected and true returned. Otherwise a selection of two or more
        // characters is collapsed to its start and false returned; a 1-character selection stays
        // as it is.
        if (mDoc->Bookmarks().Exists(name)) {
            mDoc->Bookmarks().Select(name);
            result = true;
        } else if (selection.End() - selection.Start() >= 2) {
            selection.Collapse(wdCollapseStart);
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cTeskPublisherDocument::initializeTList()
{
    // Calls the free function of the same name; a null list gives false.
    return pTList != nullptr && ::initializeTList(*pTList);
}

bool cTeskPublisherDocument::mGenerateDocument()
{
    cErrFrame frame("cTeskPublisherDocument.mGenerateDocument");
    bool result = false;
    try {
        showStatus(sorvand::uiText(1153));
        if (!mDoc)
            raiseFailure(errNo::ObjectRequired, QStringLiteral("Object required: no document is loaded"));
        if (!initializeTList())
            return result;
        // generating changes how doIncludeItem treats scores. It is cleared after the try block,
        // so a failure does not leave it set.
        generating = true;
        // For every pVersion except 10024, HTML content is switched on only when MAINPRINT.CSS
        // exists in the template folder. That file is copied to the temp folder as MAIN.CSS and
        // registered as a garbage file. When the file is absent, useHtmlContent keeps its previous
        // value.
        if (pVersion != 10024) {
            const QString styleSheet = ReadIni(pTeskIniFile, "Files", "TemplatePath") + "MAINPRINT.CSS";
            if (FileExists(styleSheet)) {
                const QString copy = getTmpPath() + "MAIN.CSS";
                CopyFile(styleSheet, copy);
                AddGarbageFile(copy);
                useHtmlContent = true;
            }
        } else {
            useHtmlContent = false;
        }
        // The document is saved through the preview only when the whole order was written.
        if (doInclude()) {
            pWebBRowser->Save();
            result = true;
        }
    } catch (...) {
        frame.handle();
    }
    generating = false;
    return result;
}

bool cTeskPublisherDocument::doInclude()
{
    cErrFrame frame("cTeskPublisherDocument.doInclude");
    bool result = false;
    try {
        // last is the final row index, so the progress range is 0..last; an empty list gives -1,
        // and the loop writes nothing.
        const int last = pTList->ListCount() - 1;
        if (pProgressBar != nullptr)
            pProgressBar->setRange(0, last);
        cWordSelection selection = mDoc->ActiveWindow().Selection();
        selection.GoToBookmark(kStart);
        cWordRange range = selection.Range();
        // The whole order is prepared first, reading each item's content,
        // and goes in at once; its pictures and files follow at their places.
        cFragmentItemWriter writer(*mDoc, range.Style(), pMusicScalePercentage);
        for (int index = 0; index <= last; ++index) {
            const std::shared_ptr<cLiturgyItem> item = pTList->ItemObject(index);
            if (pVersion == 10024)
                useHtmlContent = false;
            if (item)
                doIncludeItem(index, writer, *item);
            if (pProgressBar != nullptr)
                pProgressBar->setValue(index);
        }
        // Every item goes in at once at the Start position; the range is then collapsed to its
        // end, so the lines below follow the inserted content.
        writer.insertAt(range);
        range.Collapse(wdCollapseEnd);
        // Only pVersion 1010 gets the acknowledgement line, with two empty paragraphs before it
        // and two after it.
        if (pVersion == 1010) {
            range.InsertParagraphAfter();
            range.InsertParagraphAfter();
            range.InsertAfter(acknowledgementLine());
            range.InsertParagraphAfter();
            range.InsertParagraphAfter();
            range.Collapse(wdCollapseEnd);
        }
        // This runs after everything is inserted, so it sees the final page layout.
        removeEmptyLastPage(*mDoc);
        selection.GoToBookmark("\\StartOfDoc");
        if (mWordApp)
            mWordApp->ScreenRefresh();
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cTeskPublisherDocument::removeEmptyLastPage(cWordDocument& doc)
{
    cWordSelection selection = doc.ActiveWindow().Selection();
    // A document of one page is never shortened.
    if (selection.Information(wdNumberOfPagesInDocument) < 2)
        return false;
    selection.GoToBookmark("\\EndOfDoc");
    // \Page selects the page the cursor stands on, which is now the last page.
    selection.GoToBookmark("\\Page");
    // Only the final paragraph's end stands on the page: it goes, and the
    // paragraph end before it with it.
    if (!selection.Text().isEmpty() || selection.Start() == 0)
        return false;
    // Deleting the single character just before the page start removes the paragraph end that
    // opened the page; for example, a last page starting at 500 loses character 499.
    const long at = selection.Start();
    doc.Range(at - 1, at).Delete();
    return true;
}

bool cTeskPublisherDocument::doIncludeItem(int index, iItemWriter& writer, cLiturgyItem& item)
{
    cErrFrame frame("cTeskPublisherDocument.doIncludeItem");
    bool written = false;
    try {
        // beginItem is always called, even when the item has no setting, but endItem follows only
        // when something was written.
        writer.beginItem();
        // The list-wide hymn setting is copied onto the item before it builds content.
        item.pRemoveLineBreakesInHymns = pRemoveLineBreakesInHymns;
        const std::shared_ptr<cIncludeSetting> setting = item.pIncludeSetting;
        if (!setting)
            return written;
        cIncludeSetting& s = *setting;
        bool scoreWritten = false;

        if (s.pIncludeTitle) {
            writer.text(item.pTitle, s.pTitleMSWordStyle);
            writer.paragraph();
            written = true;
        }

        // Scores are written only when requested, resolved and non-empty; files not found on disk
        // are skipped silently.
        if (s.pIncludeScore && item.mResolveScoreFiles() && !item.pScoreFiles.isEmpty()) {
            if (!generating)
                writer.paragraph();
            QStringList files;
            for (const QString& file : item.pScoreFiles) {
                if (FileExists(file))
                    files << file;
            }
            for (int i = 0; i < files.size(); ++i)
                writer.picture(files[i], s.pContentMSWordStyle, pVersion == 47 && i + 1 < files.size() ? 2 : 1);
            scoreWritten = true;
            written = true;
            // During full generation a written score can take the content's place. pVersion 47
            // keeps the content behind a line break, 358 and 3580 keep it only for component 200,
            // and every other version drops it. The flag is cleared on the shared setting object
            // itself, so later calls with that setting see it cleared.
            if (generating) {
                if (pVersion == 47) {
                    if (s.pIncludeContent)
                        writer.lineBreak();
                } else if (pVersion == 358 || pVersion == 3580) {
                    if (item.pComponentID != 200)
                        s.pIncludeContent = false;
                } else {
                    s.pIncludeContent = false;
                }
            }
        }

        if (s.pIncludeContent) {
            item.pTypeOfRead = cLiturgyItem::kReadHtml | cLiturgyItem::kReadText;
            if (scoreWritten)
                writer.paragraph();
            if (item.mCreateContent()) {
                const int component = item.pComponentID;
                // HTML or text: component 205 always takes HTML and 206 or 210 always take text.
                // Components below 200 take HTML only for content IDs under 10000 with
                // useHtmlContent set; all others follow useHtmlContent.
                bool html = false;
                if (component == 205)
                    html = true;
                else if (component == 206 || component == 210)
                    html = false;
                else if (component < 200)
                    html = item.pContentID < 10000 && useHtmlContent;
                else
                    html = useHtmlContent;
                // Text also needs a content style; without one the HTML file is written even when
                // html is false.
                if (!html && !s.pContentMSWordStyle.isEmpty())
                    writer.text(item.pItemContent, s.pContentMSWordStyle);
                else
                    writer.file(item.pHTMLFile, s.pContentMSWordStyle);
                writer.paragraph();
                written = true;
            }
        }

        if (written)
            writer.endItem(guidOf(index));
    } catch (...) {
        frame.handle();
    }
    return written;
}

void cTeskPublisherDocument::mUpdateCurrentItem(int index)
{
    cErrFrame frame("cTeskPublisherDocument.mUpdateCurrentItem");
    try {
        if (!mDoc || pTList == nullptr)
            return;
        // Screen updating is switched off for the edit and back on at the end.
        if (mWordApp)
            mWordApp->setScreenUpdating(false);
        const std::shared_ptr<cLiturgyItem> item = pTList->ItemObject(index);
        const QString guid = guidOf(index);
        cWordBookmarks bookmarks = mDoc->Bookmarks();
        // An item already in the document is replaced in place: its bookmarked range is deleted,
        // the bookmark removed if it is still there, and the item rewritten at the old start. An
        // item not yet in the document is inserted only if its setting includes a title, content
        // or score.
        if (item && !guid.isEmpty() && bookmarks.Exists(guid)) {
            const cWordRange old = bookmarks.Item(guid);
            const long at = old.Start();
            mDoc->Range(at, old.End()).Delete();
            if (bookmarks.Exists(guid))
                bookmarks.Delete(guid);
            cWordRange range = mDoc->Range(at, at);
            cRangeItemWriter writer(*mDoc, range, pMusicScalePercentage);
            doIncludeItem(index, writer, *item);
            // The item's own separator came back with it: the old one goes.
            const long surplus = bookmarks.Exists(guid) ? bookmarks.Item(guid).End() : at;
            // Only a single paragraph mark is removed: the one right after the rewritten item, or
            // at the old start when nothing was written.
            if (mDoc->Range(surplus, surplus + 1).Text() == "\n")
                mDoc->Range(surplus, surplus + 1).Delete();
            // The rewritten item ends up selected.
            if (bookmarks.Exists(guid))
                bookmarks.Select(guid);
        } else if (item && item->pIncludeSetting
                   && (item->pIncludeSetting->pIncludeTitle || item->pIncludeSetting->pIncludeContent
                       || item->pIncludeSetting->pIncludeScore)) {
            insertCurrentItem(index);
        }
        if (mWordApp)
            mWordApp->setScreenUpdating(true);
    } catch (...) {
        frame.handle();
    }
}

void cTeskPublisherDocument::insertCurrentItem(int index)
{
    cErrFrame frame("cTeskPublisherDocument.insertCurrentItem");
    try {
        // createInsertionPoint selects a collapsed point in a freshly opened paragraph, and the
        // item is written at that range.
        if (!createInsertionPoint(index))
            return;
        cWordRange range = mDoc->ActiveWindow().Selection().Range();
        const std::shared_ptr<cLiturgyItem> item = pTList->ItemObject(index);
        cRangeItemWriter writer(*mDoc, range, pMusicScalePercentage);
        doIncludeItem(index, writer, *item);
        const QString guid = guidOf(index);
        cWordBookmarks bookmarks = mDoc->Bookmarks();
        // When the item was written, the character after its bookmark is deleted and the item
        // selected.
        if (bookmarks.Exists(guid)) {
            const long surplus = bookmarks.Item(guid).End();
            mDoc->Range(surplus, surplus + 1).Delete();
            bookmarks.Select(guid);
        } else {
            // Nothing was written after all: the opened paragraph goes again.
            const long at = range.Start();
            mDoc->Range(at, at + 1).Delete();
        }
    } catch (...) {
        frame.handle();
    }
}

bool cTeskPublisherDocument::createInsertionPoint(int index)
{
    cErrFrame frame("cTeskPublisherDocument.createInsertionPoint");
    bool result = false;
    try {
        cWordBookmarks bookmarks = mDoc->Bookmarks();
        long at = -1;
        // Searches backwards for the nearest earlier item present in the document. For index 5,
        // with rows 4 and 3 absent but row 2 present, the point is one character past row 2's
        // bookmark end.
        for (int before = index - 1; before >= 0; --before) {
            const QString guid = guidOf(before);
            if (!guid.isEmpty() && bookmarks.Exists(guid)) {
                // Behind the item and the empty paragraph that follows it.
                at = bookmarks.Item(guid).End() + 1;
                break;
            }
        }
        // Without an earlier item, the point is the start of the Start bookmark; without that
        // either, there is no place and false is returned.
        if (at < 0 && bookmarks.Exists(kStart))
            at = bookmarks.Item(kStart).Start();
        if (at < 0)
            return result;
        cWordRange point = mDoc->Range(at, at);
        // A paragraph is opened at the point, and the collapsed point is selected for the writer.
        point.InsertParagraphAfter();
        point.Collapse(wdCollapseStart);
        point.Select();
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cTeskPublisherDocument::mDoZoom(int zoom)
{
    cErrFrame frame("cTeskPublisherDocument.mDoZoom");
    try {
        // The zoom is remembered even without a document, so moShowWord_eWordIsQuitting can
        // reapply it after reloading.
        mZoom = QString::number(zoom);
        if (!mDoc)
            return true;
        mWordApp->setScreenUpdating(false);
        // mPageZoom is given the current view zoom and then resolves the requested value; true is
        // returned in every case.
        mPageZoom.pZoom = mDoc->ActiveWindow().View().Zoom();
        mPageZoom.mResolve(zoom);
        mWordApp->setScreenUpdating(true);
    } catch (...) {
        frame.handle();
    }
    return true;
}

bool cTeskPublisherDocument::fontStep(bool grow, cWordSelection& selection)
{
    try {
        if (grow)
            selection.FontGrow();
        else
            selection.FontShrink();
        // False is returned only for a refused step while the office still runs, which stops the
        // fit loop.
        return true;
    } catch (const cFailure&) {
        // A step the office refuses is the user's news; a dead office is a failure.
        if (!mWordApp || !mWordApp->isRunning())
            throw;
        gPrompt().show(QStringLiteral("Cannot fullfill operation..."), gAppTitle(), ePromptIcon::Information,
                       ePromptButtons::Ok);
        return false;
    }
}

void cTeskPublisherDocument::mSizeDocument(const QString& command)
{
    cErrFrame frame("cTeskPublisherDocument.mSizeDocument");
    try {
        if (!mDoc)
            return;
        mWordApp->setScreenUpdating(false);
        cWordSelection selection = mDoc->ActiveWindow().Selection();
        const long start = selection.Start();
        const long end = selection.End();
        // With no real selection (fewer than 2 characters), the command applies to the body from
        // the Start bookmark to the end of the document, and the old selection is restored
        // afterwards. Without a Start bookmark nothing happens.
        const bool body = end - start < 2;
        if (body) {
            if (!mSelectBookmark(kStart)) {
                mWordApp->setScreenUpdating(true);
                return;
            }
            const long bodyStart = selection.Start();
            selection.GoToBookmark("\\EndOfDoc");
            selection.SetRange(bodyStart, selection.End());
        }
        if (command == "ID_SHRINK" || command == "ID_GROW") {
            fontStep(command == "ID_GROW", selection);
        } else if (command == "ID_FIT_TO_PAGES") {
            const int pages = int(selection.Information(wdNumberOfPagesInDocument));
            bool fitted = false;
            bool refused = false;
            for (int step = 0; step < kFitSteps && !fitted && !refused; ++step) {
                fitted = int(selection.Information(wdNumberOfPagesInDocument)) == pages - 1;
                if (!fitted)
                    refused = !fontStep(false, selection);
            }
            if (!fitted && !refused)
                gPrompt().show(sorvand::uiText(1156), gAppTitle(), ePromptIcon::Information, ePromptButtons::Ok);
        }
        if (body)
            selection.SetRange(start, end);
        mWordApp->setScreenUpdating(true);
    } catch (...) {
        frame.handle();
    }
}

bool cTeskPublisherDocument::mgetReplaceImageMenuStatus()
{
    cErrFrame frame("cTeskPublisherDocument.mgetReplaceMenuStatus");
    bool result = false;
    try {
        // True when a Picture bookmark exists, which mInsertImage mode 0 uses as the picture to
        // replace.
        result = mDoc && mDoc->Bookmarks().Exists(kPicture);
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cTeskPublisherDocument::mInsertImage(const QString& file, int mode)
{
    cErrFrame frame("cTeskPublisherDocument.mInsertImage");
    bool result = false;
    try {
        if (!mDoc)
            return result;
        cWordSelection selection = mDoc->ActiveWindow().Selection();
        // Mode 0 places the picture at the selection after selecting the Picture bookmark. When
        // the bookmark held exactly one picture, the new one takes its height with a locked aspect
        // ratio. The Picture bookmark is then set on the one character at the insertion start.
        // Mode 1 only inserts at the selection; any other mode returns false.
        if (mode == 0) {
            std::optional<double> height;
            if (mSelectBookmark(kPicture)) {
                const QList<cWordInlineShape> old = selection.InlineShapes();
                if (old.size() == 1)
                    height = old.front().Height();
            }
            const long at = selection.Start();
            cWordInlineShape picture = mDoc->InlineShapes().AddPicture(file, selection.Range());
            if (height) {
                picture.setLockAspectRatio(true);
                picture.setHeight(*height);
            }
            mDoc->Bookmarks().Add(kPicture, mDoc->Range(at, at + 1));
            result = true;
        } else if (mode == 1) {
            mDoc->InlineShapes().AddPicture(file, selection.Range());
            result = true;
        }
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cTeskPublisherDocument::mOpenInMSWord()
{
    cErrFrame frame("cTeskPublisherDocument.mOpenInMSWord");
    bool result = false;
    try {
        // Any earlier editor is quit first, and a dirty document is saved so the editor opens its
        // current state.
        dropShowWord();
        if (pIsDirty()) {
            showStatus(sorvand::uiText(1152) + pDocument.pFileFullPath + "...");
            if (!mSaveDocument(false))
                return result;
        }
        // The preview is blanked and mDoc dropped, leaving the file to the separate instance.
        if (pWebBRowser != nullptr)
            pWebBRowser->ShowBlank();
        mDoc.reset();
        moShowWord = std::make_unique<cShowWord>();
        moShowWord->pFileName = pDocument.pFileFullPath;
        moShowWord->pfParent = pfParent;
        moShowWord->eWordIsQuitting = [this] {
            // Not from inside the viewer's own event: it is released here.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this] { moShowWord_eWordIsQuitting(); }, Qt::QueuedConnection);
        };
        // If the editor fails to start, it is dropped and the document reloaded in the preview,
        // and false is returned.
        if (!moShowWord->mShow()) {
            dropShowWord();
            mLoadDocument();
            return result;
        }
        // mUpdateToolbar gets false while the editor has the document; the quit handler later
        // passes true.
        if (mUpdateToolbar)
            mUpdateToolbar(false);
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

void cTeskPublisherDocument::moShowWord_eWordIsQuitting()
{
    cErrFrame frame("moShowWord_eWordIsQuitting");
    try {
        // A queued call that arrives after the helper is already gone does nothing.
        if (!moShowWord)
            return;
        // The helper is released outside its own event, and the document is reloaded into the
        // preview with the remembered zoom.
        moShowWord.reset();
        mLoadDocument();
        if (mZoom.toInt() > 0)
            mDoZoom(mZoom.toInt());
        if (mWordApp)
            mWordApp->ScreenRefresh();
        if (mUpdateToolbar)
            mUpdateToolbar(true);
    } catch (...) {
        frame.handle();
    }
}
