#pragma once

#include "infra/mADO.h"

#include <QString>

// The host's values for one run, handed around as one value: the settings
// file and how the databases are reached, the edition, user and
// sub-language, and where the template catalog lives. It also knows where
// each kind of data is stored, so that the placement rules are written once
// for the component and for the demo parish's writer.
class cHostContext {
public:
    // The database a kind of data lives in.
    enum class eStore {
        Service,       // INI key ServiceFile
        Plan,          // PlanFile
        Liturgy,       // LiturgyFile, chosen by edition and sub-language
        Documents,     // DocFile
        System,        // SystemFile
        Hymnal,        // HymnFile (further hymnals are named by the resources database)
        Resources,     // "Veldra Resources <edition>.mdb" in the folder of DataFile
        Setup,         // the template root + the setup file
        PrintMasks,    // "BrelPrintMasks.MDB" beside the plan database
        PublisherDocs, // "TeskPublisherDocs.mdb" beside the documents database
    };

    // File names the component itself fixes.
    static inline const QString kDefaultSetupFile = QStringLiteral("TeskPublisherSetup.mdb");
    static inline const QString kPrintMasksFile = QStringLiteral("BrelPrintMasks.MDB");
    static inline const QString kPublisherDocsFile = QStringLiteral("TeskPublisherDocs.mdb");
    static QString resourcesFileName(int edition);

    QString pTeskIniFile;
    bool pSQLMode = false;
    QString pConnectionString; // the server's conninfo in SQL mode
    int pVersion = 0;          // the edition code
    int pUser = 0;
    int pSubLanguage = 0;
    QString pRootPath; // the template root; the INI file's rule when empty
    QString pSetupFile = kDefaultSetupFile;

    // A value of the INI file's section "Files".
    QString files(const QString& key) const;
    // The file of a store. In SQL mode it only keys the connection cache.
    QString storeFile(eStore store) const;
    // The open connection to a store (cached); nullptr after a reported failure.
    cConnectionRef open(eStore store) const;
    // The template root: pRootPath when set, otherwise the INI file's rule.
    QString templateRoot() const;
    // The document folder, ending in a separator even when the INI file
    // leaves it off; empty when the INI file names none.
    QString documentFolder() const;
};

namespace sorvand {

// Copies the host values that both sides carry, under their common names.
template <class From, class To>
void copyHostValues(const From& from, To& to)
{
    if constexpr (requires { from.pTeskIniFile; to.pTeskIniFile; })
        to.pTeskIniFile = from.pTeskIniFile;
    if constexpr (requires { from.pSQLMode; to.pSQLMode; })
        to.pSQLMode = from.pSQLMode;
    if constexpr (requires { from.pConnectionString; to.pConnectionString; })
        to.pConnectionString = from.pConnectionString;
    if constexpr (requires { from.pVersion; to.pVersion; })
        to.pVersion = from.pVersion;
    if constexpr (requires { from.pUser; to.pUser; })
        to.pUser = from.pUser;
    if constexpr (requires { from.pRootPath; to.pRootPath; })
        to.pRootPath = from.pRootPath;
    if constexpr (requires { from.pSetupFile; to.pSetupFile; })
        to.pSetupFile = from.pSetupFile;
}

// Fills the host values an object carries as its own properties from the
// context, in one call; each object keeps the properties it is defined with.
template <class T>
void setHostValues(T& target, const cHostContext& host)
{
    copyHostValues(host, target);
}

// The context an object's own host properties describe, for the placement
// rules; values the object does not carry keep their defaults.
template <class T>
cHostContext hostContextOf(const T& source)
{
    cHostContext host;
    copyHostValues(source, host);
    return host;
}

} // namespace sorvand
