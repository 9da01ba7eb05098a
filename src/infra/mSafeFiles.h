#pragma once

#include <QString>

// Files that must never be left half written: a new version is written to a
// file of its own beside the old one, checked, and then takes the old one's
// name in one step. Until that step the old file is untouched.

// A new, empty file in the target's folder with a name no other writer
// gets (".NAME.XXXXXX.tmp"); throws cFailure (naming the folder) when the
// folder takes no new file.
QString reserveFileBeside(const QString& target);

// Flushes the written file to the disk, renames it over the target and
// flushes the folder, so that after a crash the target is either the old
// file or the new one. Throws cFailure naming the target; the written file
// is removed then and the target stays as it was.
void replaceWithFile(const QString& written, const QString& target);

// The folder that holds the file, with every link resolved ("" when the
// folder does not exist).
QString canonicalFolderOf(const QString& file);

// True when the file (or, for a file still to be made, its folder with its
// name) lies inside the folder once every link and ".." is resolved.
bool liesInsideFolder(const QString& file, const QString& folder);
