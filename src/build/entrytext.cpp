/*
 * Builds the texts of list lines. SizeText turns a byte count into Bytes, KB, MB or GB with at
 * most two decimals, and DateText writes a local time as year/month/day hour:minutes:seconds.
 * FileEntryText and the folder helpers join these parts as the build options ask.
 */
#include "entrytext.h"

#include <cmath>
#include <ctime>

namespace dq {

QString SizeText(quint64 bytes, QChar decimalPoint) {
    const double k = static_cast<double>(bytes) / 1024.0;
    if (k < 1)
        return QString::number(bytes) + QLatin1String("Bytes");
    double value = k;
    const char* unit = "KB";
    // The unit is chosen on the unrounded kilobytes: MB from 1024 KB, GB from 1048576 KB. GB is
    // the largest unit.
    if (k >= 1048576) {
        value = k / 1048576;
        unit = "GB";
    } else if (k >= 1024) {
        value = k / 1024;
        unit = "MB";
    }
    // nearbyint rounds halfway cases to the even neighbour in the default rounding mode. The
    // rounded value is a whole number of hundredths far below 15 significant digits, so its
    // shortest form is the whole part and at most two decimals without trailing zeros.
    const auto hundredths = static_cast<quint64>(std::nearbyint(value * 100));
    // Example: 1150 bytes are 1.123 KB, or 112 hundredths, so "1" and "12" give "1.12KB". 1536
    // bytes give 150 hundredths and "1.5KB", without the trailing zero.
    QString text = QString::number(hundredths / 100);
    const unsigned fraction = unsigned(hundredths % 100);
    if (fraction != 0) {
        text += decimalPoint;
        text += QLatin1Char(char('0' + fraction / 10));
        if (fraction % 10 != 0)
            text += QLatin1Char(char('0' + fraction % 10));
    }
    return text + QLatin1String(unit);
}

QString DateText(qint64 secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // A time that localtime_r cannot convert gives an empty text.
    if (!localtime_r(&t, &local))
        return QString();
    // Written by hand: this runs for every file of a list with dates.
    char text[48];
    char* p = text;
    // Digits are gathered backwards and then copied in order. A negative value counts as 0, and
    // twoDigits pads a single digit with a zero, as only minutes and seconds get.
    auto put = [&p](int value, bool twoDigits) {
        char digits[12];
        int n = 0;
        unsigned v = value < 0 ? 0u : unsigned(value);
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v != 0);
        if (twoDigits && n < 2)
            digits[n++] = '0';
        while (n > 0)
            *p++ = digits[--n];
    };
    put(local.tm_year + 1900, false);
    *p++ = '/';
    put(local.tm_mon + 1, false);
    *p++ = '/';
    put(local.tm_mday, false);
    *p++ = ' ';
    put(local.tm_hour, false);
    *p++ = ':';
    put(local.tm_min, true);
    *p++ = ':';
    put(local.tm_sec, true);
    return QString::fromLatin1(text, qsizetype(p - text));
}

QString FileEntryText(const QString& name, quint64 size, const EntryTimes& times,
                      const BuildOptions& options, QChar decimalPoint) {
    // With both parts the line is the name, two blanks, the size, one blank and the date. With the
    // date alone, three blanks come before the date.
    if (!options.showSize && !options.showDate)
        return name;
    QString text = name;
    if (options.showSize) {
        text += QLatin1String("  ");
        text += SizeText(size, decimalPoint);
    }
    if (options.showDate) {
        if (!options.showSize)
            text += QLatin1String("  ");
        text += QLatin1Char(' ');
        // dateKind 0 takes the creation time, 1 the last access, and any other value the last
        // write.
        const qint64 when = options.dateKind == 0   ? times.creation
                            : options.dateKind == 1 ? times.lastAccess
                                                    : times.lastWrite;
        text += DateText(when);
    }
    return text;
}

QString FolderDetailsText(qint32 subfolders, qint32 files, quint64 total, QChar decimalPoint) {
    QString text = QLatin1Char('(') + QString::number(subfolders);
    // Counts of 0 and 1 both take the singular word.
    text += subfolders < 2 ? QLatin1String(" Subfolder") : QLatin1String(" Subfolders");
    text += QLatin1String(", ") + QString::number(files);
    text += files < 2 ? QLatin1String(" File") : QLatin1String(" Files");
    text += QLatin1String(", Total ") + SizeText(total, decimalPoint) + QLatin1Char(')');
    return text;
}

QString FolderDateText(qint64 creationTime) {
    return QLatin1String("  ") + DateText(creationTime);
}

} // namespace dq
