/*
 * Writes the demo page templates into a folder and prints each file's path. Without --force it
 * first checks every template file name and stops with exit code 1 at the first one that already
 * exists, so nothing is written unless all the names are new.
 */
#include "commands.h"

#include "cDemoPageTemplates.h"
#include "cOptions.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

// sorvand make-templates --out DIR [--force]
int runMakeTemplates(const QStringList& args)
{
    cOptions options(args, {"out"}, {"force"});
    options.require({"out"});
    if (!options.ok())
        return options.fail("make-templates", "sorvand make-templates --out DIR [--force]");
    // The folder is made absolute, so the existence checks and the printed paths are absolute too.
    const QString outDir = QDir(options.value("out")).absolutePath();
    // A parish's templates are its own work: they are replaced only when asked.
    if (!options.has("force")) {
        for (const cDemoPageTemplate& layout : demoPageTemplates()) {
            const QString file = QDir(outDir).filePath(layout.fileName);
            if (QFileInfo::exists(file)) {
                std::fprintf(stderr, "sorvand make-templates: %s exists already; give --force to replace it\n",
                             qPrintable(file));
                return 1;
            }
        }
    }
    QString error;
    if (!writeDemoPageTemplates(outDir, &error)) {
        std::fprintf(stderr, "sorvand make-templates: %s\n", qPrintable(error));
        return 1;
    }
    // The paths are printed in the order of demoPageTemplates(), one per line.
    for (const cDemoPageTemplate& layout : demoPageTemplates())
        std::printf("%s\n", qPrintable(QDir(outDir).filePath(layout.fileName)));
    return 0;
}
