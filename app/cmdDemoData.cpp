#include "commands.h"

#include "cDemoPageTemplates.h"
#include "cDemoParish.h"
#include "cOptions.h"

#include <cstdio>

// Writes a demo parish with its page templates (made by a private word
// processor) and prints the path of its INI file, so that
// scripts can hand it on: sorvand doctor --ini "$(sorvand demo-data --out DIR)".
int runDemoData(const QStringList& args)
{
    cOptions options(args, {"out", "sql", "edition"}, {});
    const auto edition = options.number("edition", 47);
    options.require({"out"});
    if (!options.ok())
        return options.fail("demo-data", "sorvand demo-data --out DIR [--sql CONNINFO] [--edition N]");
    cDemoParish parish({options.value("out"), options.value("sql"), *edition});
    QString error;
    if (!parish.write(&error) || !writeDemoPageTemplates(parish.templateRoot(), &error)) {
        std::fprintf(stderr, "sorvand demo-data: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(parish.iniFile()));
    return 0;
}
