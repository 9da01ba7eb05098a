#pragma once

#include "infra/mADO.h"

#include <QString>
#include <QVariant>

// Reading rows of the template catalog in the setup database.
namespace cCatalogRead {

// The rows of the statement on the setup database (root + setup file), by field then row.
cResData rows(const QString& rootPath, const QString& setupFile, bool sqlMode, const QString& serverConnectionString,
              const cSql& sql);
// A value of a column that must not be null; a null fails the read.
QVariant required(const cResData& data, int field, int row, const char* column);
// Text of a column; null reads as empty.
QString text(const cResData& data, int field, int row);
// Sets target from a numeric column unless it is null.
void numberUnlessNull(const cResData& data, int field, int row, int& target);

} // namespace cCatalogRead
