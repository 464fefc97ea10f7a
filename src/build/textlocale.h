#pragma once

#include <QChar>
#include <QString>

#include <ctime>

namespace dq {

// The user's formats that the list is written in.
struct TextLocale {
    QChar decimalPoint = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("%x"); // strftime format
    QString longTimeFormat = QStringLiteral("%X");  // strftime format
};

// Formats a local time with a strftime format.
QString formatLocalTime(std::time_t when, const QString& format);

// "Below contents were made by Dirquill at " + the date + " " + the time.
QString HeaderLine(std::time_t now, const TextLocale& locale);

} // namespace dq
