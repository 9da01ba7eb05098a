/*
 * Path and file helpers that accept both "/" and "\" as separators. Name, folder and extension are
 * cut by plain string search, while every disk access first turns each backslash into "/". Both
 * copy functions share one block-copy routine that either truncates the target or insists on
 * creating it. That routine logs a failure through modLog and returns false instead of throwing.
 */
#include "infra/mVBFileDisk.h"

#include "infra/cFailure.h"
#include "infra/modLog.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

qsizetype lastSeparator(const QString& path)
{
    // lastIndexOf gives -1 when the character is absent, so a path with neither separator gives
    // -1. For "a\b/c" the result is 3.
    return std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
}

} // namespace

QString sorvand::toLocalPath(const QString& path)
{
    QString local = path;
    local.replace('\\', '/');
    return local;
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(sorvand::toLocalPath(path));
    return info.exists() && info.isFile();
}

QString getFileName(const QString& path)
{
    // When there is no separator, -1 + 1 = 0, so the whole path is returned.
    return path.mid(lastSeparator(path) + 1);
}

QString getFolder(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    return at < 0 ? QString() : path.left(at + 1);
}

QString getFileExtension(const QString& name)
{
    const qsizetype n = name.size();
    // The three cases in order: "a.txt" gives "txt", "a.js" gives "js" and "a.c" gives "c".
    // "report.docx" gives empty, because no point lies within its last four characters.
    if (n >= 4 && name[n - 4] == '.')
        return name.right(3);
    const QString lastThree = name.right(3);
    if (!lastThree.isEmpty() && lastThree[0] == '.')
        return lastThree.mid(1);
    if (lastThree.size() >= 2 && lastThree[1] == '.')
        return lastThree.mid(2);
    return {};
}

namespace {

bool copyInto(const QString& source, const QString& target, QIODevice::OpenMode mode)
{
    bool made = false;
    try {
        QFile in(sorvand::toLocalPath(source));
        if (!in.open(QIODevice::ReadOnly))
            raiseFailure(errNo::FileNotFound, "File not found: " + source);
        QFile out(sorvand::toLocalPath(target));
        if (!out.open(mode))
            raiseFailure(errNo::PermissionDenied, "Permission denied: " + target);
        // This is set only after the exclusive open has succeeded, so a failed open never removes
        // a file that someone else owns.
        made = mode.testFlag(QIODevice::NewOnly);
        constexpr qint64 kBlock = 4096;
        while (!in.atEnd()) {
            const QByteArray block = in.read(kBlock);
            // read returns an empty block on error, so an empty block alone is not taken as a
            // failure.
            if (block.isEmpty() && in.error() != QFile::NoError)
                raiseFailure(errNo::General, in.errorString());
            if (out.write(block) != block.size())
                raiseFailure(errNo::General, "Could not write " + target + ": " + out.errorString());
        }
        out.close();
        // close flushes the buffer, so a write failure at that flush is caught here.
        if (out.error() != QFile::NoError)
            raiseFailure(errNo::General, "Could not write " + target + ": " + out.errorString());
        return true;
    } catch (const cFailure& failure) {
        modLog::writeLog({QString::number(failure.number()), failure.description(), "mVBFileDisk",
                          "CopyFile"});
        // a new file this copy made stays only whole
        if (made)
            QFile::remove(sorvand::toLocalPath(target));
        return false;
    }
}

} // namespace

bool CopyFile(const QString& source, const QString& target)
{
    return copyInto(source, target, QIODevice::WriteOnly | QIODevice::Truncate);
}

bool sorvand::CopyToNewFile(const QString& source, const QString& target)
{
    return copyInto(source, target, QIODevice::WriteOnly | QIODevice::NewOnly);
}

bool deleteFile(const QString& path)
{
    // The result is true whether or not the file existed or could be removed.
    QFile::remove(sorvand::toLocalPath(path));
    return true;
}

QString getDocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
