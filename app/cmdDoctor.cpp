#include "commands.h"

#include "cOptions.h"
#include "engine/cEngine.h"

#include <cstdio>

// Checks an installation the way the component will use it: the INI file,
// the databases and folders it names, the template root, the service's
// detail plan and the word processor.
int runDoctor(const QStringList& args)
{
    cOptions options(args, {"ini", "edition", "sub-language", "user", "service", "sql", "root", "setup-file"}, {});
    options.require({"ini"});
    const cHostContext host = options.host();
    const auto serviceID = options.number("service", 0);
    if (!options.ok())
        return options.fail("doctor", "sorvand doctor --ini FILE [--edition N] [--sub-language N] [--user N] "
                                      "[--service ID] [--sql CONNINFO] [--root PATH] [--setup-file NAME]");

    if (cOptions::iniMissing("doctor", host.pTeskIniFile))
        return 1;
    cEngine engine(host);
    cInstallationReport report;
    if (const cOutcome checked = engine.checkInstallation(*serviceID, report); !checked) {
        std::fprintf(stderr, "sorvand doctor: %s\n", qPrintable(checked.reason()));
        return 1;
    }
    for (const auto& [name, value] : report.pFacts) {
        const bool fromIni = name == QLatin1String("Edition") && !options.has("edition");
        std::printf("%s: %s%s\n", qPrintable(name), qPrintable(value), fromIni ? " (from the INI file)" : "");
    }
    for (const QString& problem : report.pProblems)
        std::fprintf(stderr, "sorvand doctor: %s\n", qPrintable(problem));
    return report.pProblems.isEmpty() ? 0 : 1;
}
