/*
 * Runs one booklet generation without a window. The service and its liturgy order are read unless
 * the caller gave them. The page template's row gives the template file, print format and music
 * scale, and the include rules trim the order. The document file is then made new or made again
 * over an existing document, loaded into the preview, merged with the service's fields, generated
 * and saved. Each step returns a cOutcome; a failure after preparation goes through discard, which
 * blanks the preview and removes what a new document left.
 */
#include "document/cBookletGeneration.h"

#include "document/cDocumentPreview.h"
#include "document/cMergeServiceData.h"
#include "document/cPrepareDocument.h"
#include "document/word/cOfficeLock.h"
#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"
#include "infra/mADO.h"
#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"
#include "infra/modLog.h"
#include "resources/cStringTable.h"
#include "service/cServiceReader.h"
#include "service/cTListLiturgy.h"
#include "templates/cCatalogRead.h"
#include "templates/cOutlineIncludeRules.h"
#include "templates/cPageTemplate.h"

void cBookletGeneration::status(const QString& text)
{
    // Both callbacks are optional and an unset one is skipped, while trace always writes the log.
    if (pStatus)
        pStatus(text);
}

void cBookletGeneration::trace(const QString& text)
{
    modLog::writeLog({text});
    if (pTrace)
        pTrace(text);
}

cOutcome cBookletGeneration::readPageTemplate(QString& templateFile, QString& firstName)
{
    const QString root = pHost.templateRoot();
    // The GUID goes in as a bound parameter, not into the SQL text.
    const cResData page = cCatalogRead::rows(
        root, pHost.pSetupFile, pHost.pSQLMode, pHost.pConnectionString,
        {"SELECT MSWordTemplateFile, PrintFormat, MusicScalePercentage FROM tbBrelPageTemplates WHERE GUID=?",
         {pPageTemplateGUID}});
    if (page.isEmpty() || page.rows.front().isEmpty())
        return cOutcome::failed("There is no page template " + pPageTemplateGUID + ".");
    const QString relative = cCatalogRead::text(page, 0, 0);
    // The catalog names a file below the template root, never a way out of it.
    if (relative.isEmpty() || relative.contains("..") || relative.startsWith('/') || relative.startsWith('\\'))
        return cOutcome::failed("The page template " + pPageTemplateGUID + " names no usable template file.");
    // The checks above keep the joined path inside the template root, and the file must exist
    // before anything is prepared.
    templateFile = sorvand::toLocalPath(root + relative);
    if (!FileExists(templateFile))
        return cOutcome::failed("The page template's file " + templateFile + " does not exist.");
    cCatalogRead::numberUnlessNull(page, 1, 0, pPrintFormat);
    pPublisherDocument.pMusicScalePercentage = cPageTemplates::musicScale(pHost.pVersion, page.rows[2][0]);
    // A filter template is optional: at 0 or below no query runs and firstName stays empty, while
    // a chosen ID with no row fails the run.
    if (pFilterTemplateID > 0) {
        const cResData filter =
            cCatalogRead::rows(root, pHost.pSetupFile, pHost.pSQLMode, pHost.pConnectionString,
                               "SELECT Title FROM tbBrelFilterTemplates WHERE ID=" + QString::number(pFilterTemplateID));
        if (filter.isEmpty() || filter.rows.front().isEmpty())
            return cOutcome::failed(QStringLiteral("There is no filter template %1.").arg(pFilterTemplateID));
        firstName = cCatalogRead::text(filter, 0, 0);
    }
    return cOutcome::done();
}

cOutcome cBookletGeneration::mRun()
{
    if (pPreview == nullptr)
        return cOutcome::failed(QStringLiteral("No preview to generate into."));
    // An empty root path falls back to the template root for the steps below.
    if (pHost.pRootPath.isEmpty())
        pHost.pRootPath = pHost.templateRoot();
    trace("Entry 1: generateNewDocument");
    // With pOrderGiven, the caller's pTList and pService are used as they stand, so both the
    // reading and the include rules are skipped.
    if (!pOrderGiven) {
        if (cOutcome read = sorvand::readServiceWithItems(pHost, pServiceID,
                                                 cService::kReadMainPlan | cService::kReadStaff | cService::kReadItems,
                                                 nullptr, pTList, pService);
            !read)
            return read;
    }

    QString templateFile;
    QString firstName;
    if (cOutcome page = readPageTemplate(templateFile, firstName); !page)
        return page;

    if (!pOrderGiven) {
        // The rules reach pTList through the pointer, so loading the page template's include
        // settings changes the order that the document is generated from.
        cOutlineIncludeRules rules;
        rules.pTList = &pTList;
        sorvand::setHostValues(rules, pHost);
        rules.pLiturgyTemplateID = sorvand::originalLiturgyTemplateID(pHost.pTeskIniFile, pHost.pSQLMode,
                                                             pHost.pConnectionString, pService.pTemplateID);
        rules.pRemoveOptionalItems = pRemoveOptionalItems;
        rules.loadIncludeSettings(pPageTemplateGUID);
    }

    status(sorvand::uiText(1034));
    cPrepareDocument prepare;
    sorvand::setHostValues(prepare, pHost);
    prepare.pService = &pService;
    prepare.pMSWordTemplate = templateFile;
    prepare.pPageTemplareGUID = pPageTemplateGUID;
    prepare.pDocFirstName = firstName;
    bool prepared = false;
    // A positive document ID generates over an existing document, which must exist, belong to this
    // service and name a file in the document folder before that file is written.
    if (pDocumentID > 0) {
        cDocument existing;
        sorvand::setHostValues(existing, pHost);
        existing.pID = pDocumentID;
        if (!existing.mRead())
            return cOutcome::failed(QStringLiteral("There is no document %1.").arg(pDocumentID));
        if (existing.pEventID != pServiceID)
            return cOutcome::failed(QStringLiteral("Document %1 belongs to another service.").arg(pDocumentID));
        // The stored file is written to: it must lie in the document folder.
        if (existing.pFileName.isEmpty() || !existing.fileLiesInDocumentFolder())
            return cOutcome::failed(QStringLiteral("Document %1 names no file in the document folder.").arg(pDocumentID));
        // Generating again is for this system's own booklets: a sermon or any
        // other document of the service is never overwritten. (A host without
        // the publisher documents' database keeps no such rows at all.)
        const bool publisherRows =
            pHost.pSQLMode || FileExists(pHost.storeFile(cHostContext::eStore::PublisherDocs));
        if (publisherRows && !existing.publisherPageTemplate())
            return cOutcome::failed(QStringLiteral("Document %1 \"%2\" was not made by this program; only its own "
                                                   "booklets can be generated again.")
                                        .arg(pDocumentID)
                                        .arg(existing.pDocName));
        prepare.pDocumentID = pDocumentID;
        prepare.pDocumentFile = existing.pFileFullPath;
        prepared = prepare.mReCreateDocument();
    } else {
        prepared = prepare.mCreateDocument();
    }
    // The error description is read before discard runs, so the message carries the preparation's
    // own reason.
    if (!prepared) {
        const QString reason = gErrHandler().ErrDescription();
        discard(prepare);
        return cOutcome::failed("The document file cannot be prepared: " + reason);
    }

    // A reference: everything set below lands on the member pPublisherDocument, which the caller
    // reads after the run.
    cTeskPublisherDocument& document = pPublisherDocument;
    document.pDocument = prepare.pDocument;
    document.pFreshCopy = prepare.pFreshCopy;
    document.pWebBRowser = pPreview;
    document.pTList = &pTList;
    document.pProgressBar = pProgress;
    document.pStatusBar = pStatus;
    sorvand::setHostValues(document, pHost);
    document.pServiceID = pServiceID;
    document.pRemoveLineBreakesInHymns = pRemoveLineBreakesInHymns;
    document.pFilterTemplateID = pFilterTemplateID;

    trace("Before .mLoadDocument");
    if (!document.mLoadDocument())
        return failAfterPreparing(prepare, "The page template " + templateFile + " cannot be loaded: ");
    trace("After .mLoadDocument");

    cMergeServiceData merge;
    merge.pBrowser = pPreview;
    merge.pService = &pService;
    sorvand::setHostValues(merge, pHost);
    if (!merge.mdoMerge())
        return failAfterPreparing(prepare, "The service's fields cannot be merged: ");
    trace("After .mdoMerge");

    if (!document.mGenerateDocument()) {
        // A failed generation with an empty liturgy order gets its own message instead of the
        // error handler's description.
        if (pTList.ListCount() == 0) {
            discard(prepare);
            return cOutcome::failed(QStringLiteral("The service has no liturgy items."));
        }
        return failAfterPreparing(prepare, "The document cannot be generated: ");
    }
    trace("After .mGenerateDocument");
    if (!document.mSaveDocument(false))
        return failAfterPreparing(prepare, "The document cannot be saved: ");
    return cOutcome::done();
}

cOutcome cBookletGeneration::failAfterPreparing(cPrepareDocument& prepare, const QString& reason)
{
    // As with a failed preparation, the description is taken first and what was made is discarded
    // after.
    const QString description = gErrHandler().ErrDescription();
    discard(prepare);
    return cOutcome::failed(reason + description);
}

// A generation that fails leaves nothing half made: a new document's record
// and file go again. A document generated again keeps its saved file and its
// record; its fresh copy goes at once.
void cBookletGeneration::discard(cPrepareDocument& prepare)
{
    // Blanking the preview closes the shown document without saving, so the files below are no
    // longer held open when their locks are checked and they are deleted.
    pPreview->ShowBlank();
    // An office that died with the file open left its lock behind.
    for (const QString& file : {prepare.pFreshCopy, prepare.pDocumentFile})
        if (!file.isEmpty())
            cOfficeLock(sorvand::toLocalPath(file)).clearIfStale();
    cDocument& made = prepare.pDocument;
    if (pDocumentID > 0) {
        // Generating again: only a fresh copy that differs from the saved file is deleted, and the
        // record and saved file stay.
        if (!prepare.pFreshCopy.isEmpty() && prepare.pFreshCopy != prepare.pDocumentFile)
            deleteFile(prepare.pFreshCopy);
        return;
    }
    // In this mode only the new document's file is deleted; no record is touched.
    if (gRBMode()) {
        if (!made.pFileFullPath.isEmpty())
            deleteFile(made.pFileFullPath);
        return;
    }
    // Only a new document that got a record is removed, and its file goes with it when a path was
    // set.
    if (made.pID > 0)
        made.mDelete(!made.pFileFullPath.isEmpty());
}
