#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The system's date and time formats: those of QLocale() (the system locale
// unless the program set a default).
namespace cSystemFormats {

QString shortDate(const QDate& date);
// Hours and minutes in the short time format.
QString shortTime(const QTime& time);
// The long time format without a time-zone name.
QString time(const QTime& time);
// Short date followed by the time.
QString generalDate(const QDateTime& dateTime);

} // namespace cSystemFormats
