/*
 * Tests the path-name helpers, GUID text, file existence, copying and deleting, temporary files,
 * and the removal of registered garbage files. FilesTest uses cGlobalsFixture, which supplies a
 * temporary folder (temp) and a recorder of shown prompts (prompt). Garbage files are deleted only
 * when the last owner returned by cGlobals::acquire lets go.
 */
#include "support/cTestEnvironment.h"

#include "infra/COSInfo.h"
#include "infra/mGarbageFiles.h"
#include "infra/modLog.h"
#include "infra/mVBFileDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// getFolder keeps the trailing separator and splits at the last slash or backslash, whichever
// comes later: "C:\\A\\sub/x.mdb" gives "C:\\A\\sub/". A bare name has an empty folder.
TEST(FileNames, FolderNameAndExtension)
{
    struct cCase {
        QString path, folder, name;
    };
    for (const cCase& c : {cCase{"C:\\A\\b.doc", "C:\\A\\", "b.doc"}, cCase{"/srv/a/b.doc", "/srv/a/", "b.doc"},
                           cCase{"b.doc", "", "b.doc"}, cCase{"C:\\A\\sub/x.mdb", "C:\\A\\sub/", "x.mdb"}}) {
        EXPECT_EQ(getFolder(c.path), c.folder) << qPrintable(c.path);
        EXPECT_EQ(getFileName(c.path), c.name) << qPrintable(c.path);
    }
    struct cExt {
        QString name, extension;
    };
    // "doc", "gz", "c" and "tar" come back, but "x.html" and a name without a dot give an empty
    // string, so the result is not simply the text after the last dot.
    for (const cExt& c : {cExt{"x.doc", "doc"}, cExt{"x.gz", "gz"}, cExt{"x.c", "c"}, cExt{"archive.tar", "tar"},
                          cExt{"README", ""}, cExt{"x.html", ""}, cExt{"", ""}})
        EXPECT_EQ(getFileExtension(c.name), c.extension) << qPrintable(c.name);
}

TEST(Guid, FieldsWithoutLeadingZeros)
{
    // Each field loses its leading zeros: 0x0001ABCD prints as "1ABCD" and 0x0012 as "12". The
    // eight bytes 00 01 AB 0C 10 00 FF 09 print as 0, 1, AB, C, 10, 0, FF, 9 and join to
    // "01ABC100FF9". This is why the shape below allows 8 to 16 digits in the last group.
    const QUuid uuid(0x0001ABCD, 0x0012, 0xA00B, 0x00, 0x01, 0xAB, 0x0C, 0x10, 0x00, 0xFF, 0x09);
    EXPECT_EQ(COSInfo::guidText(uuid), "{1ABCD-12-A00B-01ABC100FF9}");
    static const QRegularExpression shape("^\\{[0-9A-F]{1,8}-[0-9A-F]{1,4}-[0-9A-F]{1,4}-[0-9A-F]{8,16}\\}$");
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(shape.match(COSInfo::GUID()).hasMatch());
    EXPECT_NE(COSInfo::GUID(), COSInfo::GUID());
}

class FilesTest : public cGlobalsFixture {};

TEST_F(FilesTest, ExistsCopyAndDelete)
{
    const QString source = temp.path() + "/source.bin";
    const QString target = temp.path() + "/target.bin";
    // A folder and an empty path both count as not existing.
    EXPECT_FALSE(FileExists(source));
    EXPECT_FALSE(FileExists(temp.path()));
    EXPECT_FALSE(FileExists(""));

    QByteArray content;
    // Three full 4096-byte blocks plus 17 bytes, so a partial last block is covered. char(i * 31)
    // wraps through all byte values.
    for (int i = 0; i < 3 * 4096 + 17; ++i)
        content.append(char(i * 31));
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    EXPECT_TRUE(FileExists(source));
    ASSERT_TRUE(CopyFile(source, target));
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), content);
    copy.close();

    EXPECT_TRUE(deleteFile(target));
    EXPECT_FALSE(FileExists(target));
    // Deleting a file that is already gone still reports success.
    EXPECT_TRUE(deleteFile(target));
}

TEST_F(FilesTest, FailedCopyReturnsFalseAndLogs)
{
    // The log is removed first, so the check below only sees the entry from this failed copy.
    QFile::remove(modLog::logFilePath());
    EXPECT_FALSE(CopyFile(temp.path() + "/missing.doc", temp.path() + "/out.doc"));
    QFile log(modLog::logFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The failure is logged as module and procedure, separated by tabs and ending in CRLF. No
    // prompt is shown.
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("\tmVBFileDisk\tCopyFile\r\n"));
    EXPECT_TRUE(prompt->shown.empty());
}

TEST_F(FilesTest, TempFilesAreUniqueEmptyAndCarryThePrefix)
{
    // TempFile creates the file at once, with size 0, so the second call gets a different name.
    // Registering both files as garbage removes them when the globals are released.
    const QString a = COSInfo::TempFile("Tesk");
    const QString b = COSInfo::TempFile("Tesk");
    AddGarbageFile(a);
    AddGarbageFile(b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(COSInfo::TempPath().endsWith('/'));
    EXPECT_TRUE(a.startsWith(COSInfo::TempPath() + "Tesk"));
    EXPECT_EQ(QFileInfo(a).size(), 0);
}

TEST(GarbageFiles, DeletedWhenTheProcessObjectsAreReleased)
{
    QTemporaryDir dir;
    const QString kept = dir.path() + "/kept.txt";
    const QString gone = dir.path() + "/gone.txt";
    for (const QString& path : {kept, gone}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        // A second acquire returns the same object. Resetting the first owner must not trigger
        // cleanup while the second still holds it.
        auto globals = cGlobals::acquire();
        AddGarbageFile(gone);
        // A path that never existed is registered as well, and cleanup must still delete "gone".
        AddGarbageFile(dir.path() + "/never-existed.txt");
        auto second = cGlobals::acquire();
        EXPECT_EQ(globals.get(), second.get());
        globals.reset();
        EXPECT_TRUE(QFileInfo::exists(gone)) << "still held by a second owner";
    }
    // Once both owners have left the scope, only the registered file is gone, and no current
    // globals object remains.
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_EQ(cGlobals::current(), nullptr);
}
