#pragma once

#include "buildoptions.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

namespace dq {

// A file's three times, in seconds since the epoch (UTC).
struct EntryTimes {
    qint64 creation = 0;
    qint64 lastAccess = 0;
    qint64 lastWrite = 0;
};

// "1023Bytes", "1.12KB", "50.78KB", "5GB": two decimals at most, halfway values to even, the
// unit chosen before rounding. decimalPoint is the user's decimal separator.
QString SizeText(quint64 bytes, QChar decimalPoint);

// "2010/2/14 9:05:33" in local time, with the time-zone rules in force at that date.
QString DateText(qint64 secondsSinceEpoch);

// The name followed by the size and date parts the options ask for.
QString FileEntryText(const QString& name, quint64 size, const EntryTimes& times,
                      const BuildOptions& options, QChar decimalPoint);

// "(3 Subfolders, 2 Files, Total 2.44MB)"; a count below 2 takes the singular word.
QString FolderDetailsText(qint32 subfolders, qint32 files, quint64 total, QChar decimalPoint);

// Two blanks and the folder's creation date.
QString FolderDateText(qint64 creationTime);

} // namespace dq
