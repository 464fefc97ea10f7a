#pragma once

#include <QtGlobal>

#include <ctime>

// Seconds since the epoch of a UTC calendar time; the tests run with TZ=UTC, so this is also
// the local time the lists show.
inline qint64 utc(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return qint64(timegm(&t));
}
