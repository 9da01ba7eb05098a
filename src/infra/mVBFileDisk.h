#pragma once

#include <QString>

// File helpers. Paths may use "/" or "\" as separators (host files may come
// from Windows); paths the component builds use "/".

bool FileExists(const QString& path);
// The characters after the last separator; the whole path when there is none.
QString getFileName(const QString& path);
// The path up to and including the last separator; empty when there is none.
QString getFolder(const QString& path);
// At most three characters after a point near the end of the name.
QString getFileExtension(const QString& name);
// Block copy; false (and a log line) after a failure.
bool CopyFile(const QString& source, const QString& target);
// Deletes the file, ignoring every failure.
bool deleteFile(const QString& path);

// The user's documents folder.
QString getDocumentsFolder();

namespace sorvand {

// Copies into a file that must not exist yet: it is created exclusively,
// never through a link; false when the name is taken.
bool CopyToNewFile(const QString& source, const QString& target);
// A host path with its Windows separators turned into "/".
QString toLocalPath(const QString& path);

} // namespace sorvand
