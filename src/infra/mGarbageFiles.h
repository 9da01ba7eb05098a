#pragma once

#include <QString>
#include <QStringList>

// Temporary files are never deleted by their producers: they are registered
// here and deleted when the process-wide objects are released.
class cGarbageFiles {
public:
    QStringList pFileNames; // in the order they were added
};

void AddGarbageFile(const QString& path);
void cleanGarbageFiles();
