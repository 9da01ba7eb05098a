/*
 * Keeps snapshots of the working document file. Each cBackupFile copies its file into a fresh
 * temporary file and stamps the time. The single cBackupFiles list, made on first use among the
 * process-wide objects, turns its versions into restore rows and deletes every snapshot file when
 * cleaned or destroyed. Failures come back as empty or false results, with anything thrown handed
 * to a cErrFrame.
 */
#include "document/cBackupFiles.h"

#include "infra/COSInfo.h"
#include "infra/cErrFrame.h"
#include "infra/cSystemFormats.h"
#include "infra/mVBFileDisk.h"
#include "resources/cStringTable.h"

#include <stdexcept>

QString cBackupFile::getTmpFile()
{
    cErrFrame frame("cBackupFile.getTmpFile");
    QString result;
    try {
        result = COSInfo::TempFile(QStringLiteral("Brel"));
        // An empty name means the temporary folder gave no file; raising here gives the frame a
        // message that names that folder, and the method still returns the empty name.
        if (result.isEmpty())
            raiseFailure(errNo::PermissionDenied, "No temporary file can be made in " + COSInfo::TempPath());
    } catch (...) {
        frame.handle();
    }
    return result;
}

bool cBackupFile::mSave()
{
    cErrFrame frame("cBackupFile.mSave");
    bool result = false;
    try {
        const QString snapshot = getTmpFile();
        if (snapshot.isEmpty())
            return result;
        pTmpFileName = snapshot;
        // After a failed copy, pTmpFileName still names the deleted file and pSavedTime is left as
        // it was, so callers must go by the false result.
        if (!CopyFile(pFileFullPath, pTmpFileName)) {
            // The empty file the name service made must not stay behind.
            deleteFile(pTmpFileName);
            return result;
        }
        pSavedTime = QDateTime::currentDateTime();
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

cBackupFiles::~cBackupFiles()
{
    mClean();
}

bool cBackupFiles::mClean()
{
    cErrFrame frame("cBackupFiles.mClean");
    bool result = false;
    try {
        for (const cBackupFile& version : pFiles) {
            // Only snapshots still on disk are deleted; the list is emptied either way.
            if (FileExists(version.pTmpFileName))
                deleteFile(version.pTmpFileName);
        }
        while (!pFiles.empty())
            pFiles.pop_back();
        result = true;
    } catch (...) {
        frame.handle();
    }
    return result;
}

QStringList cBackupFiles::mListRows() const
{
    QStringList rows;
    for (const cBackupFile& version : pFiles)
        rows << version.pDocumentName + " " + sorvand::uiText(1184) + " " + cSystemFormats::generalDate(version.pSavedTime);
    return rows;
}

cBackupFiles& gBackupFiles()
{
    cGlobals* globals = cGlobals::current();
    if (globals == nullptr)
        throw std::logic_error("gBackupFiles: no process-wide objects");
    // Made on the first call; later calls return the same list.
    if (!globals->backupFiles)
        globals->backupFiles = std::make_unique<cBackupFiles>();
    return static_cast<cBackupFiles&>(*globals->backupFiles);
}
