/*
 * Keeps one process-wide list of paths in gGarbageFiles(), and later deletes each listed file that
 * still exists; both calls route exceptions to an error frame.
 */
#include "infra/mGarbageFiles.h"

#include "infra/cErrFrame.h"
#include "infra/cGlobals.h"
#include "infra/mVBFileDisk.h"

void AddGarbageFile(const QString& path)
{
    cErrFrame frame("mGarbageFiles.AddGarbageFile");
    try {
        gGarbageFiles().pFileNames.append(path);
    } catch (...) {
        frame.handle();
    }
}

void cleanGarbageFiles()
{
    cErrFrame frame("mGarbageFiles.cleanGarbageFiles");
    try {
        for (const QString& path : gGarbageFiles().pFileNames) {
            if (FileExists(path))
                deleteFile(path);
        }
        // This is reached only when no deletion throws, so after a failure the list still holds
        // every path.
        gGarbageFiles().pFileNames.clear();
    } catch (...) {
        frame.handle();
    }
}
