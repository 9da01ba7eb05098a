/*
 * Tests ReadIni, which looks up a key in a section of an ini file. Section and key names match
 * without regard to case, and the first match in the section wins. Surrounding whitespace is
 * trimmed and one enclosing pair of quotes is removed. Long values are cut to 254 characters.
 * Changed files are read again, while devices, folders and oversized files read as empty.
 */
#include "support/cTestEnvironment.h"

#include "infra/mVBFileDisk.h"

#include <QFile>

namespace {

// The bytes are written exactly as given, including the BOM and CRLF endings. Truncate lets the
// file be rewritten in place.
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
    // The BOM comes before a comment line. [Other] holds a ServiceFile that must not match. The
    // second ServiceFile inside [FILES] must lose to the first one.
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
    // Long: 300 characters are read back as 254. Latin: the lone byte 0xF8 is not valid UTF-8 and
    // is expected as the Latin-1 letter ø. QuotedPadded: the spaces outside the quotes are trimmed
    // first, and the spaces inside are kept. DoubleQuoted: only the outer pair of quotes goes.
    // OneQuote, Inner and LoneQuote: quotes that do not enclose the whole value stay.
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

    // A missing file and an empty path both give an empty value, not an error.
    EXPECT_EQ(ReadIni(dir.path() + "/missing.ini", "Files", "ServiceFile"), "");
    EXPECT_EQ(ReadIni("", "Files", "ServiceFile"), "");
    EXPECT_EQ(getFolder(ReadIni(path, "Files", "ServiceFile")), "C:\\Data\\");
}

// A file is read again when it changes; what is not a plain file of a sane
// size (a device that never ends, a folder, a huge file) reads as empty.
TEST(ReadIni, ChangedAndUnreadableFiles)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/Veldra.ini";
    auto write = [&](const QByteArray& text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The second write changes the content, so a cached result from the first read must not be
    // returned.
    write("[Files]\nPlanFile=/a/Plan.mdb\n");
    EXPECT_EQ(ReadIni(path, "Files", "PlanFile"), "/a/Plan.mdb");
    write("[Files]\nPlanFile=/second/Plan.mdb\n");
    EXPECT_EQ(ReadIni(path, "Files", "PlanFile"), "/second/Plan.mdb");

    // /dev/zero never ends, so the size limit must stop the read.
    EXPECT_EQ(ReadIni("/dev/zero", "Files", "PlanFile"), "");
    EXPECT_EQ(ReadIni(dir.path(), "Files", "PlanFile"), "");
    // The padding alone is kMaxIniFileBytes long, so the file exceeds the limit. The key, although
    // it sits at the top, then reads as empty.
    write("[Files]\nPlanFile=/big/Plan.mdb\n" + QByteArray(kMaxIniFileBytes, ';'));
    EXPECT_EQ(ReadIni(path, "Files", "PlanFile"), "");
}
