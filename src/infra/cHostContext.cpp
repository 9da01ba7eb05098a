/*
 * Resolves where each store lives from the host's settings file and opens it; every path is
 * computed on request from the context's fields, so a changed field applies to the next call.
 */
#include "infra/cHostContext.h"

#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"

QString cHostContext::resourcesFileName(int edition)
{
    // Edition 12 gives the base name followed by " 12.mdb"; storeFile joins it to the folder of
    // DataFile.
    return "Veldra Resources " + QString::number(edition) + ".mdb";
}

QString cHostContext::files(const QString& key) const
{
    return ReadIni(pTeskIniFile, QStringLiteral("Files"), key);
}

QString cHostContext::storeFile(eStore store) const
{
    switch (store) {
    case eStore::Service:
        return files(QStringLiteral("ServiceFile"));
    case eStore::Plan:
        return files(QStringLiteral("PlanFile"));
    case eStore::Liturgy:
        return sorvand::resolveLiturgyFile(pTeskIniFile, pVersion, pSubLanguage);
    case eStore::Documents:
        return files(QStringLiteral("DocFile"));
    case eStore::System:
        return files(QStringLiteral("SystemFile"));
    case eStore::Hymnal:
        return files(QStringLiteral("HymnFile"));
    case eStore::Resources:
        return getFolder(files(QStringLiteral("DataFile"))) + resourcesFileName(pVersion);
    case eStore::Setup:
        return templateRoot() + pSetupFile;
    case eStore::PrintMasks:
        return getFolder(files(QStringLiteral("PlanFile"))) + kPrintMasksFile;
    case eStore::PublisherDocs:
        return getFolder(files(QStringLiteral("DocFile"))) + kPublisherDocsFile;
    }
    return {};
}

cConnectionRef cHostContext::open(eStore store) const
{
    // Opening goes through storeFile, so each store's placement rule gives both the file and, in
    // SQL mode, the key of the cached connection.
    return sorvand::openDatabase(storeFile(store), pSQLMode, pConnectionString);
}

QString cHostContext::documentFolder() const
{
    const QString folder = files(QStringLiteral("DocumentPath"));
    // A folder already ending in either separator, or empty, comes back unchanged; "docs" becomes
    // "docs/".
    if (folder.isEmpty() || folder.endsWith('/') || folder.endsWith('\\'))
        return folder;
    return folder + '/';
}

QString cHostContext::templateRoot() const
{
    return sorvand::resolveTemplateRoot(pRootPath, pTeskIniFile, pSQLMode, pSetupFile, pVersion);
}
