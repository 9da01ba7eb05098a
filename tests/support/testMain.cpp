#include "support/cTestEnvironment.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every test program runs with its own per-user folders (settings, log,
// documents) in a temporary home, and with a QApplication on the offscreen
// platform so that widget code can run.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    cTestEnvironment::redirectUserFolders(home.path());
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
