#include "entrytext.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace dq {

QString SizeText(quint64 bytes, QChar decimalPoint) {
    const double k = static_cast<double>(bytes) / 1024.0;
    if (k < 1)
        return QString::number(bytes) + QLatin1String("Bytes");
    double value = k;
    const char* unit = "KB";
    if (k >= 1048576) {
        value = k / 1048576;
        unit = "GB";
    } else if (k >= 1024) {
        value = k / 1024;
        unit = "MB";
    }
    // nearbyint rounds halfway cases to the even neighbour in the default rounding mode.
    const double rounded = std::nearbyint(value * 100) * 0.01;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.15g", rounded);
    QString text = QString::fromLatin1(digits);
    text.replace(QLatin1Char('.'), decimalPoint);
    return text + QLatin1String(unit);
}

QString DateText(qint64 secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return QString();
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return QString::fromLatin1(text);
}

QString FileEntryText(const QString& name, quint64 size, const EntryTimes& times,
                      const BuildOptions& options, QChar decimalPoint) {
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
        const qint64 when = options.dateKind == 0   ? times.creation
                            : options.dateKind == 1 ? times.lastAccess
                                                    : times.lastWrite;
        text += DateText(when);
    }
    return text;
}

QString FolderDetailsText(qint32 subfolders, qint32 files, quint64 total, QChar decimalPoint) {
    QString text = QLatin1Char('(') + QString::number(subfolders);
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
