/*
 * Helpers shared by the template catalog readers. rows runs one statement on the setup database at
 * root path plus setup file. The other three each read one cell of that result and treat a null
 * cell their own way: required fails, text gives an empty string, and numberUnlessNull leaves the
 * target unchanged.
 */
#include "templates/cCatalogRead.h"

#include "infra/cFailure.h"

namespace cCatalogRead {

cResData rows(const QString& rootPath, const QString& setupFile, bool sqlMode, const QString& serverConnectionString,
              const cSql& sql)
{
    const QString database = rootPath + setupFile;
    return getResData(sorvand::openDatabase(database, sqlMode, serverConnectionString), sql, kResRows);
}

QVariant required(const cResData& data, int field, int row, const char* column)
{
    // Cells are indexed field first, then row, so data.rows[3][0] is the fourth selected column of
    // the first row; the caller keeps both indexes in range.
    const QVariant value = data.rows[field][row];
    if (value.isNull())
        raiseFailure(errNo::InvalidUseOfNull, QStringLiteral("Invalid use of Null: ") + QString::fromLatin1(column));
    return value;
}

QString text(const cResData& data, int field, int row)
{
    const QVariant value = data.rows[field][row];
    return value.isNull() ? QString() : value.toString();
}

void numberUnlessNull(const cResData& data, int field, int row, int& target)
{
    const QVariant value = data.rows[field][row];
    if (!value.isNull())
        target = value.toInt();
}

} // namespace cCatalogRead
