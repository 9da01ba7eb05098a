/*
 * Connects a host's settings to the reading, template, booklet and printing machinery, and reports
 * the result of most calls as a cOutcome. The constructor writes the language base, sub-language
 * and title into process-wide globals, which later calls read. Several calls share the global
 * error handler. Some turn its message boxes off for their run. Others record its failure count
 * before a run and compare it afterwards, so that a failure which was only logged still fails the
 * call. When hosted settings are given, opening a service and offering templates follow the host's
 * service data file and template ID rather than the service's own detail plan.
 */
#include "engine/cEngine.h"

#include "document/cBookletGeneration.h"
#include "document/cDocumentPreview.h"
#include "document/cPrintWord.h"
#include "document/word/cWordApplication.h"
#include "document/word/cWordVersion.h"
#include "iBrelSettings.h"
#include "infra/CErrHandler.h"
#include "infra/cFailure.h"
#include "infra/cGlobals.h"
#include "infra/mVBFileDisk.h"
#include "infra/mMain.h"
#include "resources/cStringTable.h"
#include "service/cPopulateServiceInfo.h"
#include "service/cServiceReader.h"
#include "service/cTListLiturgy.h"
#include "templates/cDocument.h"
#include "templates/cLiturgyTemplateCategory.h"
#include "templates/cOutlineIncludeRules.h"
#include "templates/cPageTemplateGroup.h"

#include <QDir>
#include <QScopeGuard>

cEngine::cEngine(cHostContext host, std::shared_ptr<iBrelSettings> hosted)
    : mHost(std::move(host)), mHosted(std::move(hosted)), mGlobals(cGlobals::acquire())
{
    // These globals are process-wide, so constructing a second engine with another edition or
    // sub-language changes them for every engine.
    gLanguageBase() = sorvand::languageBaseForVersion(mHost.pVersion);
    gSubLanguage() = mHost.pSubLanguage;
    gAppTitle() = sorvand::uiText(1001);
}

cEngine::~cEngine() = default;

QString cEngine::lastError() const
{
    // The description belongs to the shared handler, so it tells about the last failure reported
    // by any call, not only this engine's.
    return gErrHandler().ErrDescription();
}

namespace {

QString presence(bool found)
{
    return found ? QStringLiteral(" (found)") : QStringLiteral(" (missing)");
}

bool folderExists(const QString& path)
{
    // An empty path counts as missing without touching the disk, and the path is converted to a
    // local one before the check.
    return !path.isEmpty() && QDir(sorvand::toLocalPath(path)).exists();
}

// Opens the database as every reader would; the error handler's description
// tells why it failed. A database file without tables (made empty, or
// truncated to its header) opens but holds nothing to read.
bool opens(const QString& file, bool sqlMode, const QString& serverConnectionString, QString* why)
{
    // The connection string is built exactly as the readers build it, so a success here means the
    // same open will succeed for them.
    const cConnectionRef connection =
        getConnection(file, mGetConString(file, sqlMode, serverConnectionString, QString()));
    if (!connection) {
        *why = gErrHandler().ErrDescription();
        return false;
    }
    bool empty = false;
    // Only file databases get the table count; in SQL mode a connection counts as enough, and
    // empty stays false.
    if (!sqlMode)
        empty = getResData(connection, "SELECT count(*) FROM sqlite_master WHERE type='table'", kResText).text == "0";
    // The connection is closed by file name on both the empty and the filled path, so this probe
    // leaves no open handle behind.
    closeConnection(file);
    if (empty)
        *why = QStringLiteral("it holds no tables (an empty database)");
    return !empty;
}

// The version of the word processor a document run would start, or "missing".
QString wordProcessor()
{
    try {
        // Starting the application throws cFailure when none is installed, which the catch below
        // reports as "missing".
        cWordApplication office;
        const QString version = office.Version();
        office.Quit();
        // An unsupported version is still reported, with a note appended, rather than being hidden
        // as missing.
        return sorvand::isWordProcessorVersionSupported(version) ? version : version + " (too old: 7.0 or newer is needed)";
    } catch (const cFailure&) {
        return QStringLiteral("missing");
    }
}

} // namespace

cOutcome cEngine::checkInstallation(int serviceID, cInstallationReport& report) const
{
    // Message boxes stay off for the whole check, and every return must put the saved setting back
    // by hand, as the two returns here do.
    const bool displayed = gErrHandler().DisplayMsgOnError();
    gErrHandler().setDisplayMsgOnError(false);
    const QString& ini = mHost.pTeskIniFile;
    // A missing INI file is the only case that fails the call; every other finding goes into the
    // report's facts or problems, and the outcome is still done.
    if (!FileExists(ini)) {
        gErrHandler().setDisplayMsgOnError(displayed);
        return cOutcome::failed("The INI file " + ini + " does not exist or cannot be read.");
    }
    auto fact = [&](const QString& name, const QString& value) { report.pFacts.append({name, value}); };
    fact("Language base", QString::number(gLanguageBase()));
    fact("Application title", gAppTitle());
    fact("Edition", QString::number(mHost.pVersion));

    const QStringList databaseKeys = {"ServiceFile", "PlanFile", "LiturgyFile", "DocFile",
                                      "SystemFile",  "HymnFile", "DataFile"};
    const QStringList folderKeys = {"TemplatePath", "DocumentPath", "MusicPath", "ClipsPath", "SymbolsPath"};
    // Database keys are checked as files and path keys as folders; keys the INI file leaves empty
    // are skipped, so they do not appear in the facts.
    for (const QString& key : databaseKeys + folderKeys) {
        const QString value = mHost.files(key);
        if (value.isEmpty())
            continue;
        const bool found = databaseKeys.contains(key) ? FileExists(value) : folderExists(value);
        fact(key, value + presence(found));
    }

    // The liturgy database comes from the edition's store rule, which can be empty even when the
    // INI file names a LiturgyFile; the check below tells these cases apart.
    const QString liturgy = mHost.storeFile(cHostContext::eStore::Liturgy);
    // The INI file names a liturgy database, but the edition's rule gives
    // none for this sub-language.
    const bool ruleGivesNone = liturgy.isEmpty() && !mHost.files("LiturgyFile").isEmpty();
    const QString noLiturgy = QStringLiteral("edition %1 has no liturgy database for sub-language %2")
                                  .arg(mHost.pVersion)
                                  .arg(mHost.pSubLanguage);
    // For example, with the rule giving none, the fact reads "none (edition 3 has no liturgy
    // database for sub-language 2)" instead of a path followed by "(missing)".
    fact("Liturgy database", ruleGivesNone ? "none (" + noLiturgy + ")" : liturgy + presence(FileExists(liturgy)));
    fact("Template root", mHost.templateRoot());

    // The databases every service needs.
    const QList<std::pair<QString, QString>> needed = {
        {"ServiceFile", mHost.storeFile(cHostContext::eStore::Service)},
        {"PlanFile", mHost.storeFile(cHostContext::eStore::Plan)},
        {"Liturgy database", liturgy},
        {"DocFile", mHost.storeFile(cHostContext::eStore::Documents)},
        {"SystemFile", mHost.storeFile(cHostContext::eStore::System)},
    };
    // In SQL mode one open of the service store, made with the connection string, stands for
    // reaching the server; the individual files are not checked.
    if (mHost.pSQLMode) {
        QString why;
        if (!opens(needed.front().second, true, mHost.pConnectionString, &why))
            report.pProblems << "cannot connect to the database server: " + why;
    } else {
        // Each database gets at most one problem, and the first that applies wins: no liturgy
        // under the rule, not named, not on disk, then not openable.
        for (const auto& [label, file] : needed) {
            QString why;
            if (file.isEmpty() && label == "Liturgy database" && ruleGivesNone)
                report.pProblems << noLiturgy;
            else if (file.isEmpty())
                report.pProblems << label + " is not named in the INI file";
            else if (!FileExists(file))
                report.pProblems << label + " " + file + " does not exist";
            else if (!opens(file, false, QString(), &why))
                report.pProblems << label + " " + file + " cannot be opened: " + why;
        }
    }

    // The detail-plan question is asked only for a positive service ID; zero or a negative ID
    // skips it.
    if (serviceID > 0)
        fact("Detail plan", hasDetailPlan(serviceID) ? "yes" : "no");
    // This probe starts the word processor and quits it, so the check takes longer when the
    // application is installed.
    fact("LibreOffice", wordProcessor());
    gErrHandler().setDisplayMsgOnError(displayed);
    return cOutcome::done();
}

bool cEngine::hasDetailPlan(int serviceID) const
{
    return sorvand::serviceHasDetailPlan(mHost, serviceID);
}

cOutcome cEngine::readHostedService(int serviceID, int typeOfRead, iProgress* progress, cOpenService& service) const
{
    // The host's file must exist before anything is loaded; the check is made first, so the
    // failure names the file rather than a load error.
    const QString file = mHosted->pServicedataFile();
    if (!FileExists(file))
        return cOutcome::failed("The host's service data file \"" + file + "\" does not exist.");
    cTListLiturgy loader;
    sorvand::setHostValues(loader, mHost);
    loader.pServiceID = serviceID;
    loader.pID = mHosted->pTemplateID();
    // The loader fills the caller's own list, which readServiceRecord below reads into again.
    loader.pTList = &service.pTList;
    loader.pBrelSettings = mHosted;
    // The reason goes into the caller's one message instead of a message of its own.
    const bool displayed = gErrHandler().DisplayMsgOnError();
    gErrHandler().setDisplayMsgOnError(false);
    const auto restore = qScopeGuard([displayed] { gErrHandler().setDisplayMsgOnError(displayed); });
    // mLoadRBService may report a failure and still return true, so the failure count taken before
    // the load catches that case as well.
    const int failures = gErrHandler().FailureCount();
    if (!loader.mLoadRBService(file) || gErrHandler().FailureCount() != failures)
        return cOutcome::failed("The host's service data file \"" + file + "\" cannot be read: "
                                + gErrHandler().LastFailure());
    // The service record is read only after the host's items have loaded into service.pTList.
    if (cOutcome read = sorvand::readServiceRecord(mHost, serviceID, typeOfRead, progress, service.pTList, service.pService);
        !read)
        return read;

    cService& record = service.pService;
    // The host's date, feast and template name override what the record read gave; the feast name
    // is cleared first, so a feast ID of zero leaves it empty.
    record.pDate = mHosted->pDate();
    record.pFeastID = mHosted->pFeastID();
    record.pServiceType = mHosted->pTemplateName();
    record.pFeast.clear();
    if (record.pFeastID > 0) {
        // The feast name comes from the liturgy store, with the query's table names adjusted for
        // file or SQL mode.
        record.pFeast = getResData(mHost.open(cHostContext::eStore::Liturgy),
                                   resolveLanguageTables("SELECT FeastName FROM tbFeasts WHERE ID="
                                                             + QString::number(record.pFeastID),
                                                         mHost.pSQLMode),
                                   kResText)
                            .text;
    }
    return cOutcome::done();
}

cOutcome cEngine::openService(int serviceID, int typeOfRead, iProgress* progress, cOpenService& service) const
{
    // Hosted settings replace the detail-plan requirement; without them a service that has no
    // detail plan is refused before anything is read.
    if (mHosted) {
        if (cOutcome read = readHostedService(serviceID, typeOfRead, progress, service); !read)
            return read;
    } else {
        if (!hasDetailPlan(serviceID))
            return cOutcome::failed(sorvand::uiText(1002));
        if (cOutcome read =
                sorvand::readServiceWithItems(mHost, serviceID, typeOfRead, progress, service.pTList, service.pService);
            !read)
            return read;
    }

    cTList pane;
    cPopulateServiceInfo filler;
    sorvand::setHostValues(filler, mHost);
    filler.pTList = &pane;
    filler.pService = &service.pService;
    filler.mPopulateServiceInfo();
    for (int i = 0; i < pane.ListCount(); ++i)
        service.pFacts << pane.ItemText(i);
    filler.mPopulateMinisters();
    for (int i = 0; i < pane.ListCount(); ++i)
        service.pStaff << pane.ItemText(i);
    return cOutcome::done();
}

cOutcome cEngine::offerTemplates(int serviceID, cTemplateOffer& offer) const
{
    cLiturgyTemplateCategory category;
    sorvand::setHostValues(category, mHost);
    category.pRootPath = mHost.templateRoot();
    category.pServiceID = serviceID;
    // With hosted settings the template group is resolved from the host's template ID; otherwise
    // it is resolved from the service's own liturgy template.
    if (mHosted) {
        category.pLiturgyTemplateID = mHosted->pTemplateID();
        if (!category.mResolveRB())
            return cOutcome::failed(QStringLiteral("No template group of edition %1 fits liturgy template %2.")
                                        .arg(mHost.pVersion)
                                        .arg(category.pLiturgyTemplateID));
        // The include settings and print masks are kept per system template,
        // as the plan's resolve gives it.
        category.pLiturgyTemplateID = category.getOriginalLiturgyTemplateID(category.pLiturgyTemplateID);
    } else if (!category.mResolve()) {
        return cOutcome::failed(QStringLiteral("No template group of edition %1 fits the liturgy template of "
                                               "service %2.")
                                    .arg(mHost.pVersion)
                                    .arg(serviceID));
    }
    // The offer carries the ID after any hosted mapping, the one the include settings and print
    // masks are kept under.
    offer.pLiturgyTemplateID = category.pLiturgyTemplateID;
    offer.pTemplateGroupGUID = category.pTemplateGroupGUID;

    cPageTemplateGroups groups;
    sorvand::setHostValues(groups, mHost);
    groups.pRootPath = category.pRootPath;
    groups.mReadAll();
    // The title is taken from the group whose GUID matches; if none matches the title is left
    // unchanged, and if several match the last one wins.
    for (const cPageTemplateGroup& group : groups.pPageTemplateGroups) {
        if (group.pGUID == category.pTemplateGroupGUID)
            offer.pTemplateGroupTitle = group.pTitle;
    }

    cFilterTemplates filters;
    sorvand::setHostValues(filters, mHost);
    filters.pRootPath = category.pRootPath;
    filters.pTemplateGroupGUID = category.pTemplateGroupGUID;
    filters.mReadAll();
    // Each filter template of the resolved group is paired with the page templates read for that
    // filter alone.
    for (const cFilterTemplate& filter : filters.pFilterTemplates) {
        cPageTemplates pages;
        sorvand::setHostValues(pages, mHost);
        pages.pRootPath = category.pRootPath;
        pages.pFilterTemplateID = filter.pID;
        pages.mReadAll();
        offer.pFilters.push_back({filter, pages.pPageTemplates});
    }
    return cOutcome::done();
}

cOutcome cEngine::printedLines(cOpenService& service, int liturgyTemplateID, const QString& pageTemplateGUID,
                               bool removeOptionalItems, std::vector<cIncludeSetting>& lines) const
{
    cOutlineIncludeRules rules;
    sorvand::setHostValues(rules, mHost);
    rules.pRootPath = mHost.templateRoot();
    rules.pTList = &service.pTList;
    rules.pLiturgyTemplateID = liturgyTemplateID;
    rules.pRemoveOptionalItems = removeOptionalItems;
    // Include settings are loaded for the chosen page template before any row is asked for its
    // setting.
    rules.loadIncludeSettings(pageTemplateGUID);
    lines.clear();
    // One entry is pushed per row of the service list, so lines[i] always belongs to row i; a row
    // with no setting gets a default cIncludeSetting.
    for (int row = 0; row < service.pTList.ListCount(); ++row) {
        const auto setting = rules.settingOf(row);
        lines.push_back(setting ? *setting : cIncludeSetting());
    }
    return cOutcome::done();
}

cOutcome cEngine::generate(cBookletGeneration& generation) const
{
    // The generation runs with a copy of this engine's host.
    generation.pHost = mHost;
    // The reads under the generation report a failure and go on (a missing
    // table, a lost server): the booklet is then made but not whole.
    const int failures = gErrHandler().FailureCount();
    const cOutcome run = generation.mRun();
    // A run that failed returns its own outcome; only a successful run whose reads logged failures
    // is turned into "incomplete".
    if (run && gErrHandler().FailureCount() != failures)
        return cOutcome::failed("The booklet was saved, but it is incomplete: " + gErrHandler().LastFailure()
                                + " (the log names every failure).");
    return run;
}

cOutcome cEngine::exportPdf(cBookletGeneration& generation, const QString& pdfFile, bool impose) const
{
    // Export needs the preview from an earlier generation, because the PDF is printed through that
    // preview's open application.
    if (generation.pPreview == nullptr || !generation.pPreview->Document())
        return cOutcome::failed(QStringLiteral("There is no generated document to export."));
    // The PDF is made from the saved file, as printing makes it, in the
    // office that generated the booklet: imposed in the page template's
    // print format, or the document as it stands.
    cTeskPublisherDocument& booklet = generation.pPublisherDocument;
    booklet.pOutputPdfFile = pdfFile;
    booklet.pOutputWordApplication = generation.pPreview->Application();
    booklet.pProgressBar = generation.pProgress;
    // Without imposition the plain format is used whatever format the page template named.
    const int printFormat = impose ? generation.pPrintFormat : cPageTemplate::kPlain;
    if (!booklet.mPrintDocument(QString(), printFormat))
        return cOutcome::failed("The PDF was not written: " + lastError());
    return cOutcome::done();
}

cOutcome cEngine::readDocument(int documentID, cDocument& document) const
{
    sorvand::setHostValues(document, mHost);
    document.pID = documentID;
    if (!document.mRead())
        return cOutcome::failed(QStringLiteral("There is no document %1.").arg(documentID));
    return cOutcome::done();
}

cOutcome cEngine::documentsOf(int serviceID, std::vector<std::pair<int, QString>>& documents) const
{
    documents.clear();
    const QString docFile = mHost.storeFile(cHostContext::eStore::Documents);
    const QString publisherFile = mHost.storeFile(cHostContext::eStore::PublisherDocs);
    // In file mode, if either store is missing the list stays empty and the call succeeds; SQL
    // mode always runs the queries.
    if (!mHost.pSQLMode && (!FileExists(docFile) || !FileExists(publisherFile)))
        return cOutcome::done();
    const int failures = gErrHandler().FailureCount();
    {
        const cResData rows = getResData(mHost.open(cHostContext::eStore::Documents),
                                         "SELECT ID, DocName FROM tbDocuments WHERE Event_ID=" + QString::number(serviceID),
                                         kResRows);
        const cConnectionRef publisher = mHost.open(cHostContext::eStore::PublisherDocs);
        // Results come column by column: rows[0] holds the IDs and rows[1] the names. For example,
        // with IDs 4 and 9 the loop runs twice, and the isEmpty test covers a query that returned
        // nothing.
        for (qsizetype row = 0; !rows.rows.isEmpty() && row < rows.rows[0].size(); ++row) {
            const int id = rows.rows[0][row].toInt();
            const cResData count = getResData(
                publisher, "SELECT COUNT(DocumentID) FROM tbTeskPublisherDocuments WHERE DocumentID=" + QString::number(id),
                kResText);
            // Only documents with at least one publisher record are listed; the rest are left out
            // without a problem being reported.
            if (count.text.toInt() > 0)
                documents.push_back({id, rows.rows[1][row].toString()});
        }
    }
    closeConnection(docFile);
    closeConnection(publisherFile);
    // A failed query is noticed only through the failure count; documents already gathered stay in
    // the vector even when the call fails.
    if (gErrHandler().FailureCount() != failures)
        return cOutcome::failed("The documents of the service cannot be listed: " + gErrHandler().LastFailure());
    return cOutcome::done();
}

cOutcome cEngine::deleteDocument(int documentID) const
{
    cDocument document;
    // Reading first means an unknown ID fails with the read's message before any delete is tried.
    if (cOutcome read = readDocument(documentID, document); !read)
        return read;
    if (!document.mDelete(true))
        return cOutcome::failed(QStringLiteral("Document %1 cannot be deleted: %2").arg(documentID).arg(lastError()));
    return cOutcome::done();
}

cOutcome cEngine::symbolTopics(std::vector<cSymbolTopic>& topics) const
{
    topics.clear();
    const int failures = gErrHandler().FailureCount();
    const cConnectionRef liturgy = mHost.open(cHostContext::eStore::Liturgy);
    const cResData roots = getResData(liturgy, "SELECT ID, Title FROM tbSymbolsRoot", kResRows);
    // Each root becomes a topic, and its groups are read with one extra query per root.
    for (qsizetype row = 0; !roots.rows.isEmpty() && row < roots.rows[0].size(); ++row) {
        cSymbolTopic topic;
        topic.pID = roots.rows[0][row].toInt();
        topic.pTitle = roots.rows[1][row].toString();
        const cResData groups = getResData(liturgy,
                                           "SELECT ID, " + sorvand::sqlName("Group") + " FROM tbSymbolsGroup WHERE Root="
                                               + QString::number(topic.pID),
                                           kResRows);
        for (qsizetype g = 0; !groups.rows.isEmpty() && g < groups.rows[0].size(); ++g)
            topic.pGroups.push_back({groups.rows[0][g].toInt(), groups.rows[1][g].toString()});
        topics.push_back(topic);
    }
    // On failure the topics read so far remain in the vector, but the outcome reports the failure.
    if (gErrHandler().FailureCount() != failures)
        return cOutcome::failed("The thematic pictures cannot be read: " + gErrHandler().LastFailure());
    return cOutcome::done();
}

cOutcome cEngine::printDocument(const cPrintRequest& request) const
{
    cDocument document;
    if (cOutcome read = readDocument(request.pDocumentID, document); !read)
        return read;
    // A file outside the document folder is refused before the disk is looked at or the word
    // processor is started.
    if (!document.fileLiesInDocumentFolder())
        return cOutcome::failed(QStringLiteral("Document %1 names the file %2, which is not in the document folder %3; "
                                               "it is not opened.")
                                    .arg(request.pDocumentID)
                                    .arg(document.pFileFullPath, mHost.documentFolder()));
    if (!FileExists(document.pFileFullPath))
        return cOutcome::failed(QStringLiteral("The file of document %1 is missing: %2")
                                    .arg(request.pDocumentID)
                                    .arg(document.pFileFullPath));

    int printFormat = request.pPrintFormat;
    // A negative print format means it is taken from the page template the document was published
    // with; an empty or unknown template GUID fails the call.
    if (printFormat < 0) {
        const std::optional<QString> guid = document.publisherPageTemplate();
        const std::optional<int> format =
            guid && !guid->isEmpty() ? cPageTemplates::printFormatOf(mHost, *guid) : std::nullopt;
        if (!format)
            return cOutcome::failed(QStringLiteral("The page template of document %1 is not in the catalog of "
                                                   "edition %2; name the print format.")
                                        .arg(request.pDocumentID)
                                        .arg(mHost.pVersion));
        printFormat = *format;
    }
    // Explicit formats pass through the same range check as derived ones, from kPlain to
    // kHalfSheet.
    if (printFormat < cPageTemplate::kPlain || printFormat > cPageTemplate::kHalfSheet)
        return cOutcome::failed(
            QStringLiteral("Unknown print format %1 (0 plain, 1 booklet, 2 tri-fold, 3 half-sheet).").arg(printFormat));

    try {
        // one private instance for the page check and the run
        cWordApplication word;
        {
            // The document is opened once only to count its pages, then closed before the print
            // run opens it again in the same instance.
            cWordDocument counted = word.Documents().Open(document.pFileFullPath);
            // A non-zero result is a text ID for the page-limit message that fits this format;
            // zero means the page count fits.
            const int message = cPrintWord::pageLimitMessage(printFormat, counted.ComputeStatisticsPages());
            counted.Close();
            if (message != 0)
                return cOutcome::failed(sorvand::uiText(message));
        }
        cPrintWord output;
        output.pFileName = document.pFileFullPath;
        output.pTypeOfOutput = printFormat;
        output.pStatusBar = request.pStatusBar;
        output.pProgressBar = request.pProgress;
        output.pWordApplication = word;
        output.pPdfFile = request.pPdfFile;
        output.pPrinter = request.pPrinter;
        // pPrint selects the kPrint mode; otherwise an empty mode is passed and only the PDF, if
        // one was named, is made.
        output.mPrint(request.pPrint ? cPrintWord::kPrint : "");
        output.mCleanUp();
        word.Quit();
        // Success is judged by pOutputDone after cleanup and quitting, and on failure the message
        // comes from the shared error handler.
        if (!output.pOutputDone)
            return cOutcome::failed(lastError());
        return cOutcome::done();
    } catch (const std::exception& failure) {
        return cOutcome::failed(QString::fromUtf8(failure.what()));
    }
}
