#include "infra/cSystemFormats.h"

#include <QLocale>
#include <QRegularExpression>

namespace cSystemFormats {

QString shortDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString shortTime(const QTime& value)
{
    // Some locales' short format (the C locale's among them) shows seconds:
    // a short time is hours and minutes.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    static const QRegularExpression seconds(QStringLiteral("[^hHmaApP]?s+(\\.z+)?"));
    format.remove(seconds);
    return QLocale().toString(value, format.trimmed());
}

QString time(const QTime& value)
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return QLocale().toString(value, format.trimmed());
}

QString generalDate(const QDateTime& dateTime)
{
    return shortDate(dateTime.date()) + " " + time(dateTime.time());
}

} // namespace cSystemFormats
