#include "support/cTestEnvironment.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The programs that show the office's window run on a real X display: the
// one test.sh started for them (SORVAND_TEST_DISPLAY), else the desktop's.
// Without one their tests skip.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    cTestEnvironment::redirectUserFolders(home.path());
    const QByteArray display = qgetenv("SORVAND_TEST_DISPLAY");
    if (!display.isEmpty())
        qputenv("DISPLAY", display);
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
