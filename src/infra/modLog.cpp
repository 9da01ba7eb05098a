/*
 * Appends error lines to a per-user text log. Once the log passes 60000 bytes, it is copied to a
 * name ending in "bck" and restarted with a banner. Each line holds the build number, the
 * component file's date, the current date and time, and the items separated by tabs. Every step
 * returns false on failure instead of throwing.
 */
#include "infra/modLog.h"

#include "infra/cAppInfo.h"
#include "infra/cResolveFolders.h"
#include "infra/cSystemFormats.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace modLog {
namespace {

constexpr qint64 kRotateAbove = 60000;
const char* const kCrLf = "\r\n";

} // namespace

QString logFilePath()
{
    return cResolveFolders::getLogPath() + QStringLiteral("Veldra Publisher LOG.TXT");
}

QString versionText()
{
    // For major 1, minor 0 and revision 1 this gives "Build 1.00.0001".
    QString text = QStringLiteral("Build %1.%2.%3")
                       .arg(cAppInfo::major())
                       .arg(cAppInfo::minor(), 2, 10, QChar('0'))
                       .arg(cAppInfo::revision(), 4, 10, QChar('0'));
    const QFileInfo component(cAppInfo::appFile());
    if (component.exists())
        text += " - " + cSystemFormats::shortDate(component.lastModified().date());
    return text;
}

bool writeLogHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray stars(60, '*');
    QByteArray banner = stars + kCrLf;
    banner += "*****   Brennik Data AS  -  Generated loggfile "
              + cSystemFormats::shortDate(QDate::currentDate()).toUtf8() + "    *****" + kCrLf;
    banner += stars + kCrLf;
    // The banner ends with a CR followed by CR LF.
    banner += QByteArray("\r") + kCrLf;
    return file.write(banner) == banner.size();
}

bool writeLog(const QStringList& items)
{
    const QString path = logFilePath();
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!writeLogHeader(path))
            return false;
    } else if (info.size() > kRotateAbove) {
        // "...LOG.TXT" becomes "...LOG.bck". The old backup is removed first because QFile::copy
        // does not overwrite an existing file.
        const QString copy = path.left(path.size() - 3) + QStringLiteral("bck");
        QFile::remove(copy);
        if (!QFile::copy(path, copy) || !QFile::remove(path) || !writeLogHeader(path))
            return false;
    }

    QString detail;
    // Each item gets a leading tab, so {"53","Not found"} becomes "\t53\tNot found".
    for (const QString& item : items)
        detail += '\t' + item;
    const QDateTime now = QDateTime::currentDateTime();
    const QString line = versionText() + " " + cSystemFormats::shortDate(now.date()) + " "
                         + cSystemFormats::time(now.time()) + " Error: " + detail + kCrLf;

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = line.toUtf8();
    return file.write(bytes) == bytes.size();
}

} // namespace modLog
