/*
 * Tells whether a saved file is a whole Word 97 compound document, and whether a picture has more
 * pixels than the office accepts, by reading bytes and headers only. cCompoundFile keeps the whole
 * file in memory. problem() checks the header, then readFat builds the sector allocation table
 * from the header's list and any extension sectors, then each allocated sector is checked to lie
 * inside the file. Last, readDirectory walks the directory chain, checks that each large stream's
 * chain covers its size, and looks for a non-empty WordDocument stream. Each step returns a
 * reason, empty when it passes, and the first reason ends the check; pictureSize reads width and
 * height from PNG, GIF, BMP or JPEG headers for pictureSizeProblem.
 */
#include "document/word/cWordFileCheck.h"

#include <QFile>
#include <QtEndian>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Special values of the allocation table: a free entry, the end of a chain, and the highest number
// that still names a real sector; inFile treats anything above the last as outside the file.
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kLastRegularSector = 0xFFFFFFFA;
// Number of allocation-table sector numbers the 512-byte header itself holds, from offset 0x4C on;
// any more come from the extension chain.
constexpr int kHeaderFatEntries = 109;
// Streams below this many bytes are kept in the root's mini stream rather than in sectors of their
// own, so readDirectory does not follow their chains.
constexpr quint64 kMiniStreamCutoff = 4096;

// Holds the file bytes, the sector size and the allocation table that problem() fills in; chain
// and readDirectory rely on mSectorSize and mFat, so they only work after problem() has set both
// in its order.
class cCompoundFile {
public:
    explicit cCompoundFile(QByteArray bytes) : mBytes(std::move(bytes)) {}

    QString problem()
    {
        // 512 bytes is the size of the header; its first eight bytes must equal the compound file
        // signature.
        if (mBytes.size() < 512 || !mBytes.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
            return QStringLiteral("it is no Word 97 document (no compound file header)");
        // The sector shift: 9 gives 512-byte sectors, 12 gives 4096-byte ones; any other value
        // counts as damage.
        const quint16 shift = u16(0x1E);
        if (shift != 9 && shift != 12)
            return QStringLiteral("its header is damaged");
        mSectorSize = 1u << shift;
        if (QString why = readFat(); !why.isEmpty())
            return why;
        // Every sector the table gives out must be in the file: a write cut
        // short leaves the table pointing past the end.
        for (quint32 sector = 0; sector < mFat.size(); ++sector)
            if (mFat[sector] != kFreeSector && !inFile(sector))
                return QStringLiteral("it ends before its last sector");
        return readDirectory();
    }

private:
    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(mBytes.constData() + at); }
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(mBytes.constData() + at); }
    quint64 u64(qsizetype at) const { return qFromLittleEndian<quint64>(mBytes.constData() + at); }
    bool inFile(quint32 sector) const
    {
        // Sector n starts at (n + 1) × size, so it lies wholly inside only when (n + 2) × size
        // bytes exist: with 512-byte sectors, sector 0 needs a file of at least 1024 bytes. Values
        // above kLastRegularSector never count as inside.
        return sector <= kLastRegularSector && (quint64(sector) + 2) * mSectorSize <= quint64(mBytes.size());
    }
    // The header takes the room of one sector before sector 0, so sector 3 of a 512-byte file
    // starts at byte 2048.
    qsizetype offsetOf(quint32 sector) const { return qsizetype((quint64(sector) + 1) * mSectorSize); }

    QString readFat()
    {
        // The count of allocation-table sectors the header announces; the lists below must yield
        // exactly this many.
        const quint32 fatSectors = u32(0x2C);
        std::vector<quint32> sectors;
        for (int i = 0; i < kHeaderFatEntries && sectors.size() < fatSectors; ++i)
            sectors.push_back(u32(0x4C + 4 * i));
        // The extension chain: its first sector here, its length at 0x48. Each of its sectors
        // holds sectorSize / 4 − 1 table sector numbers and, in the last slot, the number of the
        // next one: 127 numbers per 512-byte sector.
        quint32 difat = u32(0x44);
        for (quint32 n = u32(0x48); n > 0 && sectors.size() < fatSectors; --n) {
            if (!inFile(difat))
                return QStringLiteral("it ends inside its allocation table");
            const quint32 perSector = mSectorSize / 4 - 1;
            for (quint32 i = 0; i < perSector && sectors.size() < fatSectors; ++i)
                sectors.push_back(u32(offsetOf(difat) + 4 * i));
            difat = u32(offsetOf(difat) + 4 * perSector);
        }
        // Fewer numbers than announced means the extension chain ended early; a table of zero
        // sectors cannot describe any file.
        if (sectors.size() != fatSectors || fatSectors == 0)
            return QStringLiteral("its allocation table is incomplete");
        for (quint32 sector : sectors) {
            if (!inFile(sector))
                return QStringLiteral("it ends inside its allocation table");
            // Each table sector adds sectorSize / 4 entries (128 for 512-byte sectors), so mFat[n]
            // is the entry of sector n.
            for (quint32 i = 0; i < mSectorSize / 4; ++i)
                mFat.push_back(u32(offsetOf(sector) + 4 * i));
        }
        return {};
    }

    // The sectors of a chain; empty when it leaves the file or loops.
    std::vector<quint32> chain(quint32 start) const
    {
        std::vector<quint32> sectors;
        // Follows mFat from start until the end-of-chain value. A start that is already
        // kEndOfChain gives an empty chain, which callers read as damage or as a stream with no
        // sectors.
        for (quint32 sector = start; sector != kEndOfChain; sector = mFat[sector]) {
            // The index check keeps mFat[sector] in range for the next step, special values fail
            // inFile, and capping the count at the table's size turns a looping chain into an
            // empty result instead of an endless walk.
            if (sector >= mFat.size() || !inFile(sector) || sectors.size() >= mFat.size())
                return {};
            sectors.push_back(sector);
        }
        return sectors;
    }

    QString readDirectory()
    {
        // The header's field at 0x30 is the first sector of the directory chain.
        const std::vector<quint32> directory = chain(u32(0x30));
        if (directory.empty())
            return QStringLiteral("its directory is damaged");
        bool wordStream = false;
        for (quint32 sector : directory) {
            // Directory entries are 128 bytes each: four per 512-byte sector, 32 per 4096-byte
            // one.
            for (quint32 at = 0; at < mSectorSize; at += 128) {
                const qsizetype entry = offsetOf(sector) + at;
                const int type = quint8(mBytes[entry + 0x42]);
                if (type != 2 && type != 5) // only streams and the root hold data
                    continue;
                // The length at 0x40 counts bytes including the terminating null and is capped at
                // the 64-byte name field; one UTF-16 unit is dropped for the null, so a length of
                // 26 gives the 12 characters of WordDocument.
                const quint16 nameBytes = std::min<quint16>(u16(entry + 0x40), 64);
                const QString name = nameBytes >= 2 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(
                                                                             mBytes.constData() + entry),
                                                                         nameBytes / 2 - 1)
                                                    : QString();
                // In 512-byte files only the low 32 bits at 0x78 are read; files with larger
                // sectors use all 64.
                const quint64 size = mSectorSize == 512 ? u32(entry + 0x78) : u64(entry + 0x78);
                if (type == 2 && name == QLatin1String("WordDocument") && size > 0)
                    wordStream = true;
                // Small streams live inside the root's mini stream, which is checked as the root.
                if (size == 0 || (type == 2 && size < kMiniStreamCutoff))
                    continue;
                // The chain starting at the sector in 0x74 must hold at least size bytes: a
                // 5000-byte stream in 512-byte sectors needs 10 sectors, since 9 hold only 4608. A
                // broken or looping chain counts as zero sectors.
                if (chain(u32(entry + 0x74)).size() * quint64(mSectorSize) < size)
                    return "its stream \"" + name + "\" is cut short";
            }
        }
        // A file can pass every chain check and still fail here when no stream named WordDocument
        // has a non-zero size.
        return wordStream ? QString() : QStringLiteral("it holds no Word document stream");
    }

    QByteArray mBytes;
    quint32 mSectorSize = 512;
    std::vector<quint32> mFat;
};

// JPEG segment fields are big-endian; the caller must keep at + 1 inside b.
quint32 bigEndian16(const QByteArray& b, qsizetype at)
{
    return (quint32(quint8(b[at])) << 8) | quint8(b[at + 1]);
}

// Width and height from the picture's header; 0, 0 when not known.
std::pair<qint64, qint64> pictureSize(QFile& file)
{
    // 32 bytes cover every PNG, GIF and BMP field read below; JPEG needs a scan further into the
    // file.
    const QByteArray head = file.read(32);
    // PNG: width and height are 32-bit big-endian at bytes 16 and 20, inside the first chunk after
    // the 8-byte signature.
    if (head.size() >= 24 && head.startsWith("\x89PNG\r\n\x1a\n"))
        return {qFromBigEndian<quint32>(head.constData() + 16), qFromBigEndian<quint32>(head.constData() + 20)};
    // GIF: width and height are 16-bit little-endian at bytes 6 and 8.
    if (head.size() >= 10 && (head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        return {qFromLittleEndian<quint16>(head.constData() + 6), qFromLittleEndian<quint16>(head.constData() + 8)};
    // BMP: signed 32-bit at bytes 18 and 22; the absolute value is taken because a header can
    // store a negative height for rows stored top-down.
    if (head.size() >= 26 && head.startsWith("BM"))
        return {std::abs(qFromLittleEndian<qint32>(head.constData() + 18)),
                std::abs(qFromLittleEndian<qint32>(head.constData() + 22))};
    if (head.size() >= 4 && head.startsWith("\xff\xd8")) {
        // The frame header (SOF0 to SOF15 but DHT, JPG and DAC) holds the size.
        file.seek(2);
        const QByteArray bytes = file.read(4 * 1024 * 1024);
        qsizetype at = 0;
        // at + 9 < size keeps the bytes the frame header branch reads, up to at + 8, inside the
        // buffer.
        while (at + 9 < bytes.size()) {
            if (quint8(bytes[at]) != 0xFF) {
                ++at;
                continue;
            }
            const quint8 marker = quint8(bytes[at + 1]);
            // After the marker come a two-byte length and a one-byte precision, so height sits at
            // at + 5 and width at at + 7; the pair is returned width first.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
                return {bigEndian16(bytes, at + 7), bigEndian16(bytes, at + 5)};
            // Markers without a length field: a fill byte 0xFF steps one byte so the next byte is
            // read as the marker, the others step over both marker bytes.
            if (marker == 0xFF || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
                at += marker == 0xFF ? 1 : 2;
                continue;
            }
            // Other segments carry a length that counts its own two bytes but not the marker: FF
            // E0 00 10 moves at by 2 + 16 = 18 to the next marker.
            at += 2 + bigEndian16(bytes, at + 2);
        }
    }
    return {0, 0};
}

} // namespace

// A file that cannot be opened, or whose size is unknown (0 × 0), gives no complaint; only a size
// read from the header above kMaxPicturePixels does. 8000 × 6000 is 48 million pixels, over 40
// million, and the message then names 40 million.
QString pictureSizeProblem(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const auto [width, height] = pictureSize(f);
    if (width * height <= kMaxPicturePixels)
        return {};
    return QStringLiteral("The picture %1 is %2 × %3 pixels, more than the %4 million this program places; it is left "
                          "out. Make it smaller (a score needs about 3000 pixels across) and generate again.")
        .arg(file)
        .arg(width)
        .arg(height)
        .arg(kMaxPicturePixels / 1'000'000);
}

// The whole file is read into memory at once, and the sector numbers in its header are checked
// against the number of bytes actually read.
QString word97FileProblem(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return "it cannot be read (" + f.errorString() + ")";
    return cCompoundFile(f.readAll()).problem();
}
