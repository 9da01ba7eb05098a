#include "commands.h"

#include "cOptions.h"
#include "cTeskPublisher.h"
#include "document/word/cWordApplication.h"
#include "document/word/cWordVersion.h"
#include "infra/CErrHandler.h"
#include "infra/cGlobals.h"
#include "infra/mADO.h"
#include "infra/mMain.h"
#include "infra/mVBFileDisk.h"
#include "resources/cStringTable.h"

#include <QDir>

#include <cstdio>

namespace {

void print(const QString& label, const QString& value)
{
    std::printf("%s: %s\n", qPrintable(label), qPrintable(value));
}

QString presence(bool found)
{
    return found ? QStringLiteral(" (found)") : QStringLiteral(" (missing)");
}

bool folderExists(const QString& path)
{
    return !path.isEmpty() && QDir(toLocalPath(path)).exists();
}

// Opens the database as every reader would; the error handler's description
// tells why it failed.
bool opens(const QString& file, bool sqlMode, const QString& serverConnectionString, QString* why)
{
    const cConnectionRef connection =
        getConnection(file, mGetConString(file, sqlMode, serverConnectionString, QString()));
    if (!connection) {
        *why = gErrHandler().ErrDescription();
        return false;
    }
    closeConnection(file);
    return true;
}

// The version of the word processor a document run would start, or "missing".
QString wordProcessor()
{
    try {
        cWordApplication office;
        const QString version = office.Version();
        office.Quit();
        return isWordProcessorVersionSupported(version) ? version : version + " (too old: 7.0 or newer is needed)";
    } catch (const cFailure&) {
        return QStringLiteral("missing");
    }
}

} // namespace

// Checks an installation the way the component will use it: the INI file,
// the databases and folders it names, the template root, the service's
// detail plan and the word processor.
int runDoctor(const QStringList& args)
{
    cOptions options(args, {"ini", "edition", "sub-language", "user", "service", "sql", "root", "setup-file"}, {});
    options.require({"ini"});
    const cHostValues host = options.hostValues();
    if (!options.ok())
        return options.fail("doctor", "sorvand doctor --ini FILE [--edition N] [--sub-language N] [--user N] "
                                      "[--service ID] [--sql CONNINFO] [--root PATH] [--setup-file NAME]");
    const QString& ini = host.ini;
    const bool sqlMode = host.sqlMode;
    const QString& conninfo = host.conninfo;

    auto globals = cGlobals::acquire();
    gErrHandler().setDisplayMsgOnError(false);
    gSubLanguage() = host.subLanguage;
    gLanguageBase() = languageBaseForVersion(host.edition);
    gAppTitle() = uiText(1001);

    if (cOptions::iniMissing("doctor", ini))
        return 1;

    print("Language base", QString::number(gLanguageBase()));
    print("Application title", gAppTitle());
    print("Edition", QString::number(host.edition) + (options.has("edition") ? "" : " (from the INI file)"));

    QStringList problems;
    const QStringList databaseKeys = {"ServiceFile", "PlanFile", "LiturgyFile", "DocFile",
                                      "SystemFile",  "HymnFile", "DataFile"};
    const QStringList folderKeys = {"TemplatePath", "DocumentPath", "MusicPath", "ClipsPath", "SymbolsPath"};
    for (const QString& key : databaseKeys + folderKeys) {
        const QString value = ReadIni(ini, "Files", key);
        if (value.isEmpty())
            continue;
        const bool found = databaseKeys.contains(key) ? FileExists(value) : folderExists(value);
        print(key, value + presence(found));
    }

    const QString liturgy = resolveCurrentLiturgyFile(ini, host.edition);
    // The INI file names a liturgy database, but the edition's rule gives
    // none for this sub-language.
    const bool ruleGivesNone = liturgy.isEmpty() && !ReadIni(ini, "Files", "LiturgyFile").isEmpty();
    const QString noLiturgy = QString("edition %1 has no liturgy database for sub-language %2")
                                  .arg(host.edition)
                                  .arg(host.subLanguage);
    print("Liturgy database", ruleGivesNone ? "none (" + noLiturgy + ")" : liturgy + presence(FileExists(liturgy)));
    print("Template root", resolveTemplateRoot(options.value("root"), ini, sqlMode, options.setupFile(), host.edition));

    // The databases every service needs.
    const QList<std::pair<QString, QString>> needed = {
        {"ServiceFile", ReadIni(ini, "Files", "ServiceFile")}, {"PlanFile", ReadIni(ini, "Files", "PlanFile")},
        {"Liturgy database", liturgy},                        {"DocFile", ReadIni(ini, "Files", "DocFile")},
        {"SystemFile", ReadIni(ini, "Files", "SystemFile")},
    };
    if (sqlMode) {
        QString why;
        if (!opens(needed.front().second, true, conninfo, &why))
            problems << "cannot connect to the database server: " + why;
    } else {
        for (const auto& [label, file] : needed) {
            QString why;
            if (file.isEmpty() && label == "Liturgy database" && ruleGivesNone)
                problems << noLiturgy;
            else if (file.isEmpty())
                problems << label + " is not named in the INI file";
            else if (!FileExists(file))
                problems << label + " " + file + " does not exist";
            else if (!opens(file, false, QString(), &why))
                problems << label + " " + file + " cannot be opened: " + why;
        }
    }

    if (options.has("service")) {
        cTeskPublisher publisher;
        publisher.setPTeskIniFile(ini);
        publisher.setPSQLMode(sqlMode);
        publisher.setPConnectionString(conninfo);
        publisher.setPServiceID(host.service);
        publisher.setPUser(host.user);
        publisher.setPVersion(host.edition);
        print("Detail plan", publisher.IsValidService() ? "yes" : "no");
    }

    print("LibreOffice", wordProcessor());

    for (const QString& problem : problems)
        std::fprintf(stderr, "sorvand doctor: %s\n", qPrintable(problem));
    return problems.isEmpty() ? 0 : 1;
}
