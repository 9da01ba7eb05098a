/*
 * Reads the lock file that LibreOffice keeps beside a document and judges whether whoever wrote it
 * may still be running. The constructor works out the lock's path, notes whether the file exists,
 * and splits its first entry into fields. live compares the recorded host with this machine. When
 * they match, it looks through this host's processes for an office that uses the recorded profile.
 * clearIfStale relies on live and deletes the file only when the lock is judged dead, so its
 * verdict depends entirely on live.
 */
#include "document/word/cOfficeLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>

namespace {

// The fields of the lock's entry: "," between them, "\" escapes.
QStringList lockFields(const QString& text)
{
    // Starts with one empty field, so text without a comma still gives one field and an empty file
    // gives a list holding one empty string; value() then returns empty strings for missing
    // positions.
    QStringList fields{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash takes the next character literally, even a comma or semicolon. A trailing
        // backslash has no next character and is kept as text. Trace: "a\,b,c;x" gives the fields
        // "a,b" and "c", and the x after the semicolon is dropped.
        if (c == '\\' && i + 1 < text.size())
            fields.back() += text[++i];
        else if (c == ',')
            fields << QString();
        else if (c == ';')
            break;
        else
            fields.back() += c;
    }
    return fields;
}

// True when an office process of this host uses the profile, or runs
// without naming one.
bool officeRunsWithProfile(const QString& profileUrl)
{
    // Decoded once so that a profile URL written percent-encoded in the lock still matches the
    // same URL written plainly on a command line, and the other way round.
    const QString decoded = QUrl::fromPercentEncoding(profileUrl.toUtf8());
    const QStringList processes = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : processes) {
        bool number = false;
        // Only numeric entries of /proc are processes; entries such as "self" fail the number
        // check and are skipped.
        pid.toLongLong(&number);
        if (!number)
            continue;
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        // The command line is NUL-separated. Only processes whose program file name begins with
        // "soffice" count, whatever directory they run from.
        if (args.isEmpty() || !QFileInfo(QString::fromLocal8Bit(args.front())).fileName().startsWith("soffice"))
            continue;
        bool namesProfile = false;
        for (const QByteArray& arg : args) {
            const QString text = QString::fromLocal8Bit(arg);
            if (!text.startsWith("-env:UserInstallation="))
                continue;
            namesProfile = true;
            const QString url = text.mid(text.indexOf('=') + 1);
            // An empty recorded profile never matches a named one. A lock without a profile can
            // therefore only be kept live by an office that names no profile.
            if (!profileUrl.isEmpty()
                && (url == profileUrl || QUrl::fromPercentEncoding(url.toUtf8()) == decoded))
                return true;
        }
        // An office running without a profile argument might be the holder, so it is enough to
        // keep the lock live.
        if (!namesProfile)
            return true;
    }
    return false;
}

// LibreOffice may write the host's full name or its first label.
bool sameHost(const QString& a, const QString& b)
{
    // Compares only the first dot-separated label, ignoring case, so "Host.example.org" and "host"
    // count as the same machine.
    return a.section('.', 0, 0).compare(b.section('.', 0, 0), Qt::CaseInsensitive) == 0;
}

} // namespace

cOfficeLock::cOfficeLock(const QString& documentFile)
{
    const QFileInfo info(documentFile);
    mLockFile = info.absolutePath() + "/.~lock." + info.fileName() + "#";
    QFile file(mLockFile);
    mExists = QFileInfo::exists(mLockFile);
    if (!mExists || !file.open(QIODevice::ReadOnly))
        return;
    // At most 64 KiB of the lock are read. The fourth field, the time, is skipped because nothing
    // here uses it.
    const QStringList fields = lockFields(QString::fromUtf8(file.read(64 * 1024)));
    mUser = fields.value(0);
    mSystemUser = fields.value(1);
    mHost = fields.value(2);
    mProfileUrl = fields.value(4);
}

bool cOfficeLock::live() const
{
    if (!mExists)
        return false;
    // A lock with no host, or from another host, is treated as live, because this host's process
    // list says nothing about it.
    if (mHost.isEmpty() || !sameHost(mHost, QSysInfo::machineHostName()))
        return true; // another host's office cannot be looked at from here
    return officeRunsWithProfile(mProfileUrl);
}

QString cOfficeLock::holder() const
{
    const QString user = mUser.isEmpty() ? mSystemUser : mUser;
    return "LibreOffice of " + (user.isEmpty() ? QStringLiteral("an unknown user") : user) + " on "
           + (mHost.isEmpty() ? QStringLiteral("an unknown computer") : mHost);
}

bool cOfficeLock::clearIfStale() const
{
    if (!mExists)
        return true;
    if (live())
        return false;
    // Also true when the file has vanished in the meantime, for example because the office removed
    // it between the check and the removal.
    return QFile::remove(mLockFile) || !QFileInfo::exists(mLockFile);
}
