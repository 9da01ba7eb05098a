/*
 * Small operating-system helpers: braced upper-case GUID text, the temporary folder with a
 * trailing slash, and unique temporary files left on disk for the caller.
 */
#include "infra/COSInfo.h"

#include <QDir>
#include <QTemporaryFile>

namespace COSInfo {

QString guidText(const QUuid& uuid)
{
    auto hex = [](quint64 value) { return QString::number(value, 16).toUpper(); };
    QString text = "{" + hex(uuid.data1) + "-" + hex(uuid.data2) + "-" + hex(uuid.data3) + "-";
    // The eight final bytes are appended without separators or padding, so the byte 0x0A becomes
    // "A".
    for (uchar byte : uuid.data4)
        text += hex(byte);
    return text + "}";
}

QString GUID()
{
    return guidText(QUuid::createUuid());
}

QString TempPath()
{
    return QDir::tempPath() + "/";
}

QString TempFile(const QString& prefix)
{
    QTemporaryFile file(TempPath() + prefix + "XXXXXX.tmp");
    // Auto-removal is off so the file outlives this function, and deleting it is left to the
    // caller.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    return file.fileName();
}

} // namespace COSInfo
