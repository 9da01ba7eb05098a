/*
 * Checks that pictureSizeProblem judges a picture's size from its header alone. Each file holds
 * only a format's header with the width and height written in, padded with zeros. For every
 * format, sizes up to 6000x6000 must pass and 20000x20000 or 65000x700 must be refused, with the
 * file's path in the message.
 */
#include "document/word/cWordFileCheck.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray bigEndian(quint32 value, int bytes)
{
    // Most significant byte first: bigEndian(2400, 4) gives 00 00 09 60.
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

QByteArray littleEndian(quint32 value, int bytes)
{
    // Least significant byte first: littleEndian(2400, 2) gives 60 09.
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// Only the header tells the size: each format's header with the size.
QByteArray header(const char* format, quint32 width, quint32 height)
{
    const QByteArray kind(format);
    // PNG and JPEG headers carry the size big-endian, GIF and BMP little-endian. JPEG stores the
    // height before the width.
    if (kind == "png")
        return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + bigEndian(width, 4) + bigEndian(height, 4)
               + QByteArray(8, '\0');
    if (kind == "gif")
        return "GIF89a" + littleEndian(width, 2) + littleEndian(height, 2) + QByteArray(8, '\0');
    if (kind == "bmp")
        return "BM" + QByteArray(16, '\0') + littleEndian(width, 4) + littleEndian(height, 4) + QByteArray(8, '\0');
    // JPEG: an APP0 segment, then the frame header
    return QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\0", 11) + QByteArray(9, '\0') + QByteArray("\xff\xc0\x00\x11\x08", 5)
           + bigEndian(height, 2) + bigEndian(width, 2) + QByteArray(12, '\0');
}

TEST(PictureSize, PicturesAboveTheLimitAreRefusedByTheirHeader)
{
    QTemporaryDir folder;
    for (const char* format : {"png", "gif", "bmp", "jpeg"}) {
        struct cCase {
            quint32 width;
            quint32 height;
            bool refused;
        } cases[] = {{2400, 800, false}, {6000, 6000, false}, {20000, 20000, true}, {65000, 700, true}};
        for (const cCase& c : cases) {
            if (QByteArray(format) == "gif" && c.width > 0xFFFF)
                continue;
            // Every case rewrites the same file name, and Truncate drops the previous case's
            // bytes.
            const QString file = folder.filePath(QString("picture.%1").arg(format));
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(header(format, c.width, c.height));
            out.close();
            const QString problem = pictureSizeProblem(file);
            EXPECT_EQ(!problem.isEmpty(), c.refused) << format << " " << c.width << "x" << c.height;
            if (c.refused) {
                // A refusal must name the file it refused.
                EXPECT_TRUE(problem.contains(file)) << qPrintable(problem);
            }
        }
    }
}

} // namespace
