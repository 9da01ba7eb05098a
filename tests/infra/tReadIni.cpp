#include "support/cTestEnvironment.h"

#include "infra/mVBFileDisk.h"

#include <QFile>

namespace {

QString writeIni(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.path() + "/host.ini";
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

} // namespace

TEST(ReadIni, WindowsPrivateProfileSemantics)
{
    QTemporaryDir dir;
    const QString path = writeIni(dir, "\xEF\xBB\xBF; host settings\r\n"
                                       "[Other]\r\nServiceFile=wrong.mdb\r\n"
                                       "[FILES]\r\n"
                                       "ServiceFile = C:\\Data\\Service.mdb  \r\n"
                                       "  PlanFile=/srv/parish/Plan.mdb\r\n"
                                       "DocumentPath=D:\\Documents\\\r\n"
                                       "Empty=\r\n"
                                       "ServiceFile=second.mdb\r\n"
                                       "Long=" + QByteArray(300, 'L') + "\r\n"
                                       "Church=Sankt Ols kyrka \xC3\xB6\r\n"
                                       "Latin=Bj\xF8rgvin\r\n"
                                       "Quoted=\"/srv/my parish/Service.mdb\"\r\n"
                                       "QuotedPadded = \" padded \" \r\n"
                                       "DoubleQuoted=\"\"twice\"\"\r\n"
                                       "OneQuote=\"open\r\n"
                                       "Inner=say \"hi\"\r\n"
                                       "LoneQuote=\"\r\n");
    struct cCase {
        const char* section;
        const char* key;
        QString value;
    };
    const cCase cases[] = {
        {"Files", "ServiceFile", "C:\\Data\\Service.mdb"},
        {"files", "servicefile", "C:\\Data\\Service.mdb"},
        {"Files", "PlanFile", "/srv/parish/Plan.mdb"},
        {"Files", "DocumentPath", "D:\\Documents\\"},
        {"Files", "Empty", ""},
        {"Files", "Missing", ""},
        {"Nowhere", "ServiceFile", ""},
        {"Files", "Long", QString(254, 'L')},
        {"Files", "Church", QString::fromUtf8("Sankt Ols kyrka \xC3\xB6")},
        {"Files", "Latin", QString::fromUtf8("Bj\xC3\xB8rgvin")},
        {"Files", "Quoted", "/srv/my parish/Service.mdb"},
        {"Files", "QuotedPadded", " padded "},
        {"Files", "DoubleQuoted", "\"twice\""},
        {"Files", "OneQuote", "\"open"},
        {"Files", "Inner", "say \"hi\""},
        {"Files", "LoneQuote", "\""},
    };
    for (const cCase& c : cases)
        EXPECT_EQ(ReadIni(path, c.section, c.key), c.value) << c.section << "/" << c.key;

    EXPECT_EQ(ReadIni(dir.path() + "/missing.ini", "Files", "ServiceFile"), "");
    EXPECT_EQ(ReadIni("", "Files", "ServiceFile"), "");
    EXPECT_EQ(getFolder(ReadIni(path, "Files", "ServiceFile")), "C:\\Data\\");
}
