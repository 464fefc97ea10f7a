/*
 * Checks the helpers that turn byte counts, timestamps and per-entry options into the text of
 * listing lines. Each `_data` slot builds a table of rows, and the slot of the same name without
 * the suffix fetches one row at a time and compares the helper's string with the expected one. The
 * zone is pinned to UTC for the whole run so `utc(...)` times print as written; only `dateText`
 * switches it, and it restores UTC before comparing.
 */
#include "entrytext.h"

#include "testtime.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

using namespace dq;

class EntryTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Setting TZ is not enough on its own: `tzset` makes the C library reread it, so every
        // later local-time conversion in this process uses UTC.
        qputenv("TZ", "UTC");
        tzset();
    }

    void sizeText_data() {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QChar>("point");
        QTest::addColumn<QString>("expected");
        const QChar dot('.');
        QTest::newRow("zero") << quint64(0) << dot << QStringLiteral("0Bytes");
        // 1023 is the largest count kept in bytes; from 1024 on the value is divided by 1024 for
        // each unit.
        QTest::newRow("below 1K") << quint64(1023) << dot << QStringLiteral("1023Bytes");
        QTest::newRow("1K") << quint64(1024) << dot << QStringLiteral("1KB");
        QTest::newRow("2K whole") << quint64(2048) << dot << QStringLiteral("2KB");
        // 1152/1024 = 1.125 exactly, halfway between 1.12 and 1.13; the expected "1.12" keeps the
        // even last digit.
        QTest::newRow("halfway to even") << quint64(1152) << dot << QStringLiteral("1.12KB");
        QTest::newRow("1200") << quint64(1200) << dot << QStringLiteral("1.17KB");
        // 1536/1024 = 1.5 prints as "1.5", and 2048 above prints as "2": zeros after the point are
        // dropped, and a whole result has no point at all.
        QTest::newRow("1536") << quint64(1536) << dot << QStringLiteral("1.5KB");
        QTest::newRow("52000") << quint64(52000) << dot << QStringLiteral("50.78KB");
        QTest::newRow("2500000") << quint64(2500000) << dot << QStringLiteral("2.38MB");
        // 1048575/1024 = 1023.999..., still below 1024, so the unit stays KB, and rounding to two
        // decimals then gives "1024KB" rather than "1MB".
        QTest::newRow("unit before rounding K")
            << quint64(1048575) << dot << QStringLiteral("1024KB");
        QTest::newRow("1M") << quint64(1048576) << dot << QStringLiteral("1MB");
        QTest::newRow("unit before rounding M")
            << quint64(1073741823) << dot << QStringLiteral("1024MB");
        QTest::newRow("1G") << quint64(1073741824) << dot << QStringLiteral("1GB");
        QTest::newRow("5G") << quint64(5368709120) << dot << QStringLiteral("5GB");
        // GB is the largest unit: 2^64 - 1 bytes is 17179869183.99... GB, which rounds up to
        // 17179869184 with no further unit.
        QTest::newRow("largest") << ~quint64(0) << dot << QStringLiteral("17179869184GB");
        // The second argument is written in place of the decimal point: 1.5 with a comma.
        QTest::newRow("comma") << quint64(1536) << QChar(',') << QStringLiteral("1,5KB");
    }
    void sizeText() {
        QFETCH(quint64, bytes);
        QFETCH(QChar, point);
        QFETCH(QString, expected);
        QCOMPARE(SizeText(bytes, point), expected);
    }

    void dateText_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("when");
        QTest::addColumn<QString>("expected");
        QTest::newRow("example") << QByteArray("UTC") << utc(2010, 2, 14, 9, 5, 33)
                                 << QStringLiteral("2010/2/14 9:05:33");
        // Minutes and seconds are padded to two digits (4 gives "04", 9 gives "09"), while month,
        // day and hour are not.
        QTest::newRow("padding") << QByteArray("UTC") << utc(2010, 3, 5, 7, 4, 9)
                                 << QStringLiteral("2010/3/5 7:04:09");
        QTest::newRow("24-hour") << QByteArray("UTC") << utc(2009, 11, 3, 22, 15, 0)
                                 << QStringLiteral("2009/11/3 22:15:00");
        // Each date takes the offset in force on that date, not today's.
        QTest::newRow("winter offset") << QByteArray("Europe/Berlin") << utc(2010, 1, 15, 12, 0, 0)
                                       << QStringLiteral("2010/1/15 13:00:00");
        // Berlin is UTC+1 in January and UTC+2 in July, so the same 12:00 UTC prints as 13:00 and
        // as 14:00.
        QTest::newRow("summer offset") << QByteArray("Europe/Berlin") << utc(2010, 7, 15, 12, 0, 0)
                                       << QStringLiteral("2010/7/15 14:00:00");
    }
    void dateText() {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, when);
        QFETCH(QString, expected);
        qputenv("TZ", zone);
        tzset();
        const QString text = DateText(when);
        // UTC is restored before QCOMPARE because a failing QCOMPARE returns from the slot at
        // once; restoring after it would leave later rows and slots in the Berlin zone.
        qputenv("TZ", "UTC");
        tzset();
        QCOMPARE(text, expected);
    }

    void fileEntryText_data() {
        QTest::addColumn<bool>("size");
        QTest::addColumn<bool>("date");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare") << false << false << 2 << QStringLiteral("notes.txt");
        // The size follows the name after two blanks: 1200 bytes gives "1.17KB", as in sizeText.
        QTest::newRow("size") << true << false << 2 << QStringLiteral("notes.txt  1.17KB");
        QTest::newRow("size and date")
            << true << true << 2 << QStringLiteral("notes.txt  1.17KB 2010/2/14 9:05:33");
        // With a date but no size, the two blanks that would precede the size are still written,
        // then the one blank before the date, giving three.
        QTest::newRow("date alone: three blanks")
            << false << true << 2 << QStringLiteral("notes.txt   2010/2/14 9:05:33");
        // dateKind 0 picks the first of the three times and 1 the second; 2 picks the third, and
        // so does any other value, such as 7.
        QTest::newRow("creation") << false << true << 0
                                  << QStringLiteral("notes.txt   2001/1/1 0:00:00");
        QTest::newRow("access") << false << true << 1
                                << QStringLiteral("notes.txt   2002/2/2 0:00:00");
        QTest::newRow("unknown kind is write")
            << false << true << 7 << QStringLiteral("notes.txt   2010/2/14 9:05:33");
    }
    void fileEntryText() {
        QFETCH(bool, size);
        QFETCH(bool, date);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        BuildOptions o;
        o.showSize = size;
        o.showDate = date;
        o.dateKind = kind;
        // Three different dates, so each kind shows a recognizable one: 2001/1/1, 2002/2/2 or
        // 2010/2/14.
        const EntryTimes times{utc(2001, 1, 1, 0, 0, 0), utc(2002, 2, 2, 0, 0, 0),
                               utc(2010, 2, 14, 9, 5, 33)};
        QCOMPARE(FileEntryText(QStringLiteral("notes.txt"), 1200, times, o, QChar('.')), expected);
    }

    void folderTexts_data() {
        QTest::addColumn<int>("subfolders");
        QTest::addColumn<int>("files");
        QTest::addColumn<quint64>("total");
        QTest::addColumn<QString>("expected");
        // Only counts above 1 take the plural: 0 and 1 give "Subfolder" and "File".
        QTest::newRow("zero is singular")
            << 0 << 1 << quint64(10) << QStringLiteral("(0 Subfolder, 1 File, Total 10Bytes)");
        // 2560000/1048576 = 2.441... gives "2.44MB".
        QTest::newRow("plural") << 3 << 2 << quint64(2560000)
                                << QStringLiteral("(3 Subfolders, 2 Files, Total 2.44MB)");
        QTest::newRow("one subfolder, no file")
            << 1 << 0 << quint64(0) << QStringLiteral("(1 Subfolder, 0 File, Total 0Bytes)");
    }
    void folderTexts() {
        QFETCH(int, subfolders);
        QFETCH(int, files);
        QFETCH(quint64, total);
        QFETCH(QString, expected);
        QCOMPARE(FolderDetailsText(subfolders, files, total, QChar('.')), expected);
        // The folder date text is the timestamp preceded by two blanks.
        QCOMPARE(FolderDateText(utc(2009, 11, 3, 10, 15, 0)),
                 QStringLiteral("  2009/11/3 10:15:00"));
    }
};

QTEST_APPLESS_MAIN(EntryTextTest)
#include "entrytext_test.moc"
