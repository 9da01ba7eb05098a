#include "commands.h"

#include "cDemoPageTemplates.h"

#include <QDir>

#include <cstdio>

// sorvand make-templates --out DIR
int runMakeTemplates(const QStringList& args)
{
    const qsizetype at = args.indexOf("--out");
    if (at < 0 || at + 1 >= args.size()) {
        std::fprintf(stderr, "usage: sorvand make-templates --out DIR\n");
        return 2;
    }
    const QString outDir = QDir(args[at + 1]).absolutePath();
    QString error;
    if (!writeDemoPageTemplates(outDir, &error)) {
        std::fprintf(stderr, "sorvand make-templates: %s\n", qPrintable(error));
        return 1;
    }
    for (const cDemoPageTemplate& layout : demoPageTemplates())
        std::printf("%s\n", qPrintable(QDir(outDir).filePath(layout.fileName)));
    return 0;
}
