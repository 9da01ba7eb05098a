#pragma once

#include "cDemoPageTemplates.h"
#include "cDemoParish.h"
#include "infra/cGlobals.h"
#include "resources/cStringTable.h"

#include <cstdio>

// The demo parish of edition 47 with its page templates, written into the
// folder for a benchmark; false, with the reason on standard error, when it
// cannot be written.
inline bool writeBenchParish(cDemoParish& parish, const char* program)
{
    gLanguageBase() = sorvand::languageBaseForVersion(47);
    QString error;
    if (!parish.write(&error) || !writeDemoPageTemplates(parish.templateRoot(), &error)) {
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(error));
        return false;
    }
    return true;
}
