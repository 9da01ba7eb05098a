#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

// Benchmarks of the shown office need an X display: the one test.sh started
// (SORVAND_TEST_DISPLAY), else the desktop's. False, with the reason on
// standard error, when there is none; call before the QApplication exists.
inline bool useXDisplay(const char* program)
{
    const QByteArray display = qgetenv("SORVAND_TEST_DISPLAY");
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "%s: needs an X display (DISPLAY or SORVAND_TEST_DISPLAY)\n", program);
        return false;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}
