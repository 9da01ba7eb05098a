#pragma once

#include "infra/cGlobals.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// One saved version: a snapshot of the working document file taken right
// after a save, in the temporary folder.
class cBackupFile {
public:
    int pDocID = 0;
    QString pDocumentName;
    QString pFileFullPath;
    QString pPageTemplateGUID;
    int pFilterTemplateID = 0;
    QString pTmpFileName; // set by mSave
    QDateTime pSavedTime; // set by mSave; invalid until a snapshot exists

    // Copies pFileFullPath to a new temporary file ("Brel..."); false when
    // the copy fails (pSavedTime stays unset).
    bool mSave();

private:
    QString getTmpFile();
};

// The versions taken while the component runs, oldest first. One list per
// process, owned by the process-wide objects (gBackupFiles); the snapshots
// are deleted when the list is cleaned and when it ends.
class cBackupFiles : public cProcessObject {
public:
    ~cBackupFiles() override;

    std::vector<cBackupFile> pFiles;

    // Deletes every snapshot file that still exists and empties the list.
    bool mClean();
    // The rows of the restore list, in collection order: name, message
    // 1184 and the time of the snapshot. Row n (from 1) is version n - 1.
    QStringList mListRows() const;
};

// The process-wide list of saved versions (made on first use); throws
// std::logic_error when no process-wide objects exist.
cBackupFiles& gBackupFiles();
