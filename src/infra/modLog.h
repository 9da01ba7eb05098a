#pragma once

#include <QString>
#include <QStringList>

// The component's log file "Veldra Publisher LOG.TXT" in the per-user log folder.
namespace modLog {

// Appends one line made of the items; false after any failure (never reports).
bool writeLog(const QStringList& items);
// Creates or empties the file and writes the banner.
bool writeLogHeader(const QString& path);
// Full path of the log file.
QString logFilePath();
// "Build 1.00.0001", plus the date of the component's file.
QString versionText();

} // namespace modLog
