/*
 * Formats the build's header line from a local time, using the date and time strftime formats of a
 * TextLocale.
 */
#include "textlocale.h"

namespace dq {

QString formatLocalTime(std::time_t when, const QString& format) {
    std::tm local{};
    // If the time cannot be converted, the result is empty; strftime returns 0 when the text would
    // not fit in 256 bytes, which also gives an empty string.
    if (!localtime_r(&when, &local))
        return QString();
    const QByteArray fmt = format.toLocal8Bit();
    char text[256];
    const size_t n = std::strftime(text, sizeof text, fmt.constData(), &local);
    return QString::fromLocal8Bit(text, qsizetype(n));
}

QString HeaderLine(std::time_t now, const TextLocale& locale) {
    return QStringLiteral("Below contents were made by Dirquill at ") +
           formatLocalTime(now, locale.shortDateFormat) + QLatin1Char(' ') +
           formatLocalTime(now, locale.longTimeFormat);
}

} // namespace dq
