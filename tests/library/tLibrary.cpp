#include "cTeskPublisher.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The names the public header declares; every symbol the library exports
// must belong to one of them.
TEST(Library, ExportsOnlyThePublicInterface)
{
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", "-C", SORVAND_LIBRARY});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    static const QRegularExpression publicName(
        R"(\b(cTeskPublisher|iBrelSettings|iHostComponent|iTeskSplash)\b|\b(registerHostComponent|unregisterHostComponent)\()");
    int exported = 0;
    for (const QString& line : lines) {
        const QString name = line.section(' ', 2);
        if (name.startsWith('_')) // the linker's own markers (_init, _fini, _edata, ...)
            continue;
        EXPECT_TRUE(publicName.match(name).hasMatch()) << "exported: " << name.toStdString();
        ++exported;
    }
    EXPECT_GT(exported, 30);
}

// A host drives the entry object through the header alone.
TEST(Library, AHostSetsThePropertiesAndAsksForTheService)
{
    QTemporaryDir dir;
    cTeskPublisher publisher;
    publisher.setPTeskIniFile(dir.filePath("missing.ini"));
    publisher.setPServiceID(7);
    publisher.setPVersion(47);
    publisher.setPUser(3);
    EXPECT_EQ(publisher.pServiceID(), 7);
    EXPECT_EQ(publisher.pVersion(), 47);
    EXPECT_EQ(publisher.pUser(), 3);
    EXPECT_FALSE(publisher.IsValidService());
}
