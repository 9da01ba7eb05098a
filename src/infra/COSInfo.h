#pragma once

#include <QString>
#include <QUuid>

// Operating-system facts the component uses.
namespace COSInfo {

// "{1ABCD-12-3-...}": the GUID's fields and final bytes in upper-case
// hexadecimal without leading zeros.
QString GUID();
QString guidText(const QUuid& uuid);
// The temporary folder with its trailing separator.
QString TempPath();
// A new, unique, empty file in the temporary folder whose name starts with
// the prefix; empty after a failure.
QString TempFile(const QString& prefix);

} // namespace COSInfo
