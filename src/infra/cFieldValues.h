#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

// Column values as the component reads them. SQLite files hold dates and
// times as ISO text and yes/no flags as -1/0; PostgreSQL hands back typed values.
namespace cFieldValues {

QDate toDate(const QVariant& value);
QTime toTime(const QVariant& value);
QDateTime toDateTime(const QVariant& value);
bool toFlag(const QVariant& value);
// A whole number in text (a type-1 read); false, and value untouched, when
// the text is not numeric.
bool toNumber(const QString& text, int* value);
// What the component writes for a yes/no flag.
inline int flagValue(bool on) { return on ? -1 : 0; }

} // namespace cFieldValues
