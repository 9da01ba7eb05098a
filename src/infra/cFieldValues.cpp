/*
 * Turns column values that arrive either typed or as text into dates, times, numbers and flags,
 * trying the typed case first and then the text forms.
 */
#include "infra/cFieldValues.h"

namespace cFieldValues {

QDate toDate(const QVariant& value)
{
    if (value.userType() == QMetaType::QDate)
        return value.toDate();
    if (value.userType() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString();
    // The first ten characters hold the date part of an ISO date-time text, so a value with a time
    // still yields its date; the whole-text parse is the fallback.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    return date.isValid() ? date : QDateTime::fromString(text, Qt::ISODate).date();
}

QTime toTime(const QVariant& value)
{
    if (value.userType() == QMetaType::QTime)
        return value.toTime();
    if (value.userType() == QMetaType::QDateTime)
        return value.toDateTime().time();
    const QString text = value.toString();
    const QTime time = QTime::fromString(text, Qt::ISODate);
    return time.isValid() ? time : QDateTime::fromString(text, Qt::ISODate).time();
}

QDateTime toDateTime(const QVariant& value)
{
    if (value.userType() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.userType() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString text = value.toString();
    // Tried from most to least detailed: with milliseconds, plain ISO, then a date alone taken at
    // the start of its day; an invalid value remains when none parses.
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        dateTime = QDateTime::fromString(text, Qt::ISODate);
    if (!dateTime.isValid())
        dateTime = QDate::fromString(text, Qt::ISODate).startOfDay();
    return dateTime;
}

bool toNumber(const QString& text, int* value)
{
    bool numeric = false;
    const int parsed = text.trimmed().toInt(&numeric);
    if (numeric)
        *value = parsed;
    return numeric;
}

bool toFlag(const QVariant& value)
{
    if (value.userType() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().toLower();
    // Any nonzero number counts as on, so the stored -1 and 1 both give true; text that is neither
    // "true" nor a number gives false.
    return text == "true" || text.toInt() != 0;
}

} // namespace cFieldValues
