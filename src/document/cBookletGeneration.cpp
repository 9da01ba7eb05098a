#include "document/cBookletGeneration.h"

#include "document/cDocumentPreview.h"
#include "document/cMergeServiceData.h"
#include "document/cPrepareDocument.h"
#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"
#include "infra/mADO.h"
#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"
#include "infra/modLog.h"
#include "resources/cStringTable.h"
#include "service/cTListLiturgy.h"
#include "templates/cCatalogRead.h"
#include "templates/cOutlineIncludeRules.h"

bool cBookletGeneration::fail(const QString& reason)
{
    pError = reason;
    return false;
}

void cBookletGeneration::status(const QString& text)
{
    modLog::writeLog({text});
    if (pStatus)
        pStatus(text);
}

bool cBookletGeneration::readService()
{
    cTListLiturgy loader;
    loader.pTeskIniFile = pTeskIniFile;
    loader.pSQLMode = pSQLMode;
    loader.pConnectionString = pConnectionString;
    loader.pVersion = pVersion;
    loader.pServiceID = pServiceID;
    loader.pTList = &pTList;
    if (!loader.mLoad())
        return fail(QStringLiteral("The liturgy order of service %1 cannot be loaded.").arg(pServiceID));

    pService.pID = pServiceID;
    pService.pConnection = openDatabase(ReadIni(pTeskIniFile, "Files", "PlanFile"), pSQLMode, pConnectionString);
    pService.pTList = &pTList;
    pService.pTeskIniFile = pTeskIniFile;
    pService.pVersion = pVersion;
    pService.pUser = pUser;
    pService.pSQLMode = pSQLMode;
    pService.pConnectionString = pConnectionString;
    pService.pTypeOfRead = cService::kReadMainPlan | cService::kReadStaff | cService::kReadItems;
    if (!pService.pConnection || !pService.mReadService())
        return fail(QStringLiteral("Service %1 cannot be read: %2").arg(pServiceID).arg(gErrHandler().ErrDescription()));
    return true;
}

bool cBookletGeneration::readPageTemplate(QString& templateFile, QString& firstName)
{
    const cResData page = cCatalogRead::rows(
        pRootPath, pSetupFile, pSQLMode, pConnectionString,
        {"SELECT MSWordTemplateFile, PrintFormat, MusicScalePercentage FROM tbBrelPageTemplates WHERE GUID=?",
         {pPageTemplateGUID}});
    if (page.isEmpty() || page.rows.front().isEmpty())
        return fail("There is no page template " + pPageTemplateGUID + ".");
    const QString relative = cCatalogRead::text(page, 0, 0);
    // The catalog names a file below the template root, never a way out of it.
    if (relative.isEmpty() || relative.contains("..") || relative.startsWith('/') || relative.startsWith('\\'))
        return fail("The page template " + pPageTemplateGUID + " names no usable template file.");
    templateFile = toLocalPath(pRootPath + relative);
    if (!FileExists(templateFile))
        return fail("The page template's file " + templateFile + " does not exist.");
    cCatalogRead::numberUnlessNull(page, 1, 0, pPrintFormat);
    int scale = 100;
    cCatalogRead::numberUnlessNull(page, 2, 0, scale);
    pPublisherDocument.pMusicScalePercentage = scale > 0 ? scale : 100;
    if (pFilterTemplateID > 0) {
        const cResData filter =
            cCatalogRead::rows(pRootPath, pSetupFile, pSQLMode, pConnectionString,
                               "SELECT Title FROM tbBrelFilterTemplates WHERE ID=" + QString::number(pFilterTemplateID));
        if (filter.isEmpty() || filter.rows.front().isEmpty())
            return fail(QStringLiteral("There is no filter template %1.").arg(pFilterTemplateID));
        firstName = cCatalogRead::text(filter, 0, 0);
    }
    return true;
}

bool cBookletGeneration::mRun()
{
    pError.clear();
    if (pPreview == nullptr)
        return fail(QStringLiteral("No preview to generate into."));
    if (pRootPath.isEmpty())
        pRootPath = resolveTemplateRoot(QString(), pTeskIniFile, pSQLMode, pSetupFile, pVersion);
    status("Entry 1: generateNewDocument");
    if (!readService())
        return false;

    QString templateFile;
    QString firstName;
    if (!readPageTemplate(templateFile, firstName))
        return false;

    cOutlineIncludeRules rules;
    rules.pTList = &pTList;
    rules.pLiturgyTemplateID =
        originalLiturgyTemplateID(pTeskIniFile, pSQLMode, pConnectionString, pService.pTemplateID);
    rules.pTeskIniFile = pTeskIniFile;
    rules.pRootPath = pRootPath;
    rules.pSetupFile = pSetupFile;
    rules.pVersion = pVersion;
    rules.pSQLMode = pSQLMode;
    rules.pConnectionString = pConnectionString;
    rules.pRemoveOptionalItems = pRemoveOptionalItems;
    rules.loadIncludeSettings(pPageTemplateGUID);

    status(uiText(1034));
    cPrepareDocument prepare;
    prepare.pTeskIniFile = pTeskIniFile;
    prepare.pVersion = pVersion;
    prepare.pUser = pUser;
    prepare.pSQLMode = pSQLMode;
    prepare.pConnectionString = pConnectionString;
    prepare.pService = &pService;
    prepare.pMSWordTemplate = templateFile;
    prepare.pPageTemplareGUID = pPageTemplateGUID;
    prepare.pDocFirstName = firstName;
    bool prepared = false;
    if (pDocumentID > 0) {
        cDocument existing;
        existing.pTeskIniFile = pTeskIniFile;
        existing.pSQLMode = pSQLMode;
        existing.pConnectionString = pConnectionString;
        existing.pID = pDocumentID;
        if (!existing.mRead())
            return fail(QStringLiteral("There is no document %1.").arg(pDocumentID));
        if (existing.pEventID != pServiceID)
            return fail(QStringLiteral("Document %1 belongs to another service.").arg(pDocumentID));
        // The stored file name is written to: it must stay a bare name in the document folder.
        if (existing.pFileName.isEmpty() || existing.pFileName.contains('/') || existing.pFileName.contains('\\')
            || existing.pFileName.contains(".."))
            return fail(QStringLiteral("Document %1 names no file in the document folder.").arg(pDocumentID));
        prepare.pDocumentID = pDocumentID;
        prepare.pDocumentFile = existing.pFileFullPath;
        prepared = prepare.mReCreateDocument();
    } else {
        prepared = prepare.mCreateDocument();
    }
    if (!prepared) {
        const QString reason = gErrHandler().ErrDescription();
        discard(prepare);
        return fail("The document file cannot be prepared: " + reason);
    }

    cTeskPublisherDocument& document = pPublisherDocument;
    document.pDocument = prepare.pDocument;
    document.pFreshCopy = prepare.pFreshCopy;
    document.pWebBRowser = pPreview;
    document.pTList = &pTList;
    document.pProgressBar = pProgress;
    document.pStatusBar = pStatus;
    document.pTeskIniFile = pTeskIniFile;
    document.pRootPath = pRootPath;
    document.pSetupFile = pSetupFile;
    document.pServiceID = pServiceID;
    document.pUser = pUser;
    document.pVersion = pVersion;
    document.pSQLMode = pSQLMode;
    document.pConnectionString = pConnectionString;
    document.pRemoveLineBreakesInHymns = pRemoveLineBreakesInHymns;
    document.pFilterTemplateID = pFilterTemplateID;

    status("Before .mLoadDocument");
    if (!document.mLoadDocument())
        return failAfterPreparing(prepare, "The document " + prepare.pFreshCopy + " cannot be loaded: ");
    status("After .mLoadDocument");

    cMergeServiceData merge;
    merge.pBrowser = pPreview;
    merge.pService = &pService;
    merge.pTeskIniFile = pTeskIniFile;
    merge.pUser = pUser;
    merge.pVersion = pVersion;
    merge.pSQLMode = pSQLMode;
    merge.pConnectionString = pConnectionString;
    if (!merge.mdoMerge())
        return failAfterPreparing(prepare, "The service's fields cannot be merged: ");
    status("After .mdoMerge");

    if (!document.mGenerateDocument()) {
        if (pTList.ListCount() == 0) {
            discard(prepare);
            return fail(QStringLiteral("The service has no liturgy items."));
        }
        return failAfterPreparing(prepare, "The document cannot be generated: ");
    }
    status("After .mGenerateDocument");
    if (!document.mSaveDocument(false))
        return failAfterPreparing(prepare, "The document cannot be saved: ");
    return true;
}

bool cBookletGeneration::failAfterPreparing(cPrepareDocument& prepare, const QString& reason)
{
    const QString description = gErrHandler().ErrDescription();
    discard(prepare);
    return fail(reason + description);
}

// A generation that fails leaves nothing half made: a new document's record
// and file go again. A document generated again keeps its saved file (the
// fresh copy is a temporary file) and its record.
void cBookletGeneration::discard(cPrepareDocument& prepare)
{
    pPreview->ShowBlank();
    cDocument& made = prepare.pDocument;
    if (pDocumentID > 0)
        return;
    if (gRBMode()) {
        if (!made.pFileFullPath.isEmpty())
            deleteFile(made.pFileFullPath);
        return;
    }
    if (made.pID > 0)
        made.mDelete(!made.pFileFullPath.isEmpty());
}
