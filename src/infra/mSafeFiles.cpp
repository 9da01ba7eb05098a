#include "infra/mSafeFiles.h"

#include "infra/cFailure.h"
#include "infra/mVBFileDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// fsync of a file or a folder; the error number, or 0.
int syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

} // namespace

QString reserveFileBeside(const QString& target)
{
    const QFileInfo info(sorvand::toLocalPath(target));
    QTemporaryFile file(info.absolutePath() + "/." + info.fileName() + ".XXXXXX.tmp");
    file.setAutoRemove(false);
    if (!file.open())
        raiseFailure(errNo::PermissionDenied, "No file can be written in the folder " + info.absolutePath() + " ("
                                                  + file.errorString()
                                                  + "); check that the folder exists, is writable and has free space.");
    return file.fileName();
}

void replaceWithFile(const QString& written, const QString& target)
{
    const QString local = sorvand::toLocalPath(target);
    auto fail = [&](const QString& reason) {
        QFile::remove(written);
        raiseFailure(errNo::PermissionDenied, "The document " + local + " could not be replaced (" + reason
                                                  + "); the previous file is kept. Check the free space and the "
                                                    "rights of its folder.");
    };
    if (const int error = syncPath(written, O_RDONLY))
        fail(systemReason(error));
    if (::rename(QFile::encodeName(written).constData(), QFile::encodeName(local).constData()) != 0)
        fail(systemReason(errno));
    // The rename itself must reach the disk, or a crash could bring back the old name's file.
    syncPath(QFileInfo(local).absolutePath(), O_RDONLY | O_DIRECTORY);
}

QString canonicalFolderOf(const QString& file)
{
    return QFileInfo(QFileInfo(sorvand::toLocalPath(file)).absolutePath()).canonicalFilePath();
}

bool liesInsideFolder(const QString& file, const QString& folder)
{
    const QString root = QFileInfo(sorvand::toLocalPath(folder)).canonicalFilePath();
    if (root.isEmpty())
        return false;
    const QFileInfo info(sorvand::toLocalPath(file));
    // An existing file (or link) is judged by what it finally names; a new
    // one by its folder and its name.
    QString resolved = info.exists() ? info.canonicalFilePath() : QString();
    if (resolved.isEmpty()) {
        if (info.isSymLink())
            return false; // a dangling link would create its target elsewhere
        const QString parent = canonicalFolderOf(file);
        if (parent.isEmpty() || info.fileName().isEmpty() || info.fileName() == "." || info.fileName() == "..")
            return false;
        resolved = parent + "/" + info.fileName();
    }
    return resolved.startsWith(root + "/") && resolved.size() > root.size() + 1;
}
