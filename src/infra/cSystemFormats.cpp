#include "infra/cSystemFormats.h"

#include <QLocale>
#include <QRegularExpression>

namespace cSystemFormats {

QString shortDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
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
