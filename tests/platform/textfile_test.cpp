/*
 * Checks DecodeTextLines against a table of byte strings and the lines each should become. Each
 * row pairs raw bytes with the expected list: LF, CR and CRLF each end one line, a break at the
 * very end starts no further line, a byte-order mark picks UTF-8, UTF-16LE or UTF-16BE and is
 * dropped, bytes without a mark decode as UTF-8, and bytes that cannot be decoded become U+FFFD.
 */
#include "textfile.h"

#include <QTest>

using dq::platform::DecodeTextLines;

class TextFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodeTextLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        const QString a = QStringLiteral("a");
        const QString b = QStringLiteral("b");
        const QString blank;

        QTest::newRow("empty") << QByteArray() << QStringList();
        // A lone break still yields one blank line, while "a\n\n" yields only a and a blank, so a
        // final break ends the last line rather than opening another.
        QTest::newRow("single line end") << QByteArray("\n") << QStringList{blank};
        QTest::newRow("LF") << QByteArray("a\nb") << QStringList{a, b};
        QTest::newRow("CR") << QByteArray("a\rb") << QStringList{a, b};
        QTest::newRow("CRLF with final line end") << QByteArray("a\r\nb\r\n") << QStringList{a, b};
        QTest::newRow("blank line between CRLFs")
            << QByteArray("a\r\n\r\nb") << QStringList{a, blank, b};
        // CR counts as the first half of a pair only when LF follows it directly, so LF then CR is
        // two breaks with a blank line between them.
        QTest::newRow("LF then CR is two line ends")
            << QByteArray("a\n\rb") << QStringList{a, blank, b};
        QTest::newRow("CR then CRLF") << QByteArray("a\r\r\nb") << QStringList{a, blank, b};
        QTest::newRow("blank last line") << QByteArray("a\n\n") << QStringList{a, blank};

        QTest::newRow("UTF-8 without mark")
            << QByteArray("caf\xC3\xA9\n\xE2\x82\xAC")
            << QStringList{QStringLiteral("caf\u00E9"), QStringLiteral("\u20AC")};
        QTest::newRow("UTF-8 mark dropped")
            << QByteArray("\xEF\xBB\xBF\xC3\xA9\r\nb") << QStringList{QStringLiteral("\u00E9"), b};
        // Only one leading mark is removed, so the second one survives as U+FEFF at the head of
        // the text.
        QTest::newRow("UTF-8 mark twice keeps the second")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                          "a")
            << QStringList{QStringLiteral("\uFEFFa")};
        QTest::newRow("invalid byte") << QByteArray("a\xFF"
                                                    "b")
                                      << QStringList{QStringLiteral("a\uFFFDb")};
        QTest::newRow("cut-off sequence at end")
            << QByteArray("a\n\xC3") << QStringList{a, QStringLiteral("\uFFFD")};

        // After the fffe mark come 0x61 'a', CR LF and 0xE9, all as little-endian 16-bit units.
        QTest::newRow("UTF-16LE") << QByteArray::fromHex("fffe61000d000a00e9000a00")
                                  << QStringList{a, QStringLiteral("\u00E9")};
        QTest::newRow("UTF-16BE") << QByteArray::fromHex("feff0061000d000a20ac")
                                  << QStringList{a, QStringLiteral("\u20AC")};
        QTest::newRow("UTF-16LE surrogate pair")
            << QByteArray::fromHex("fffe3dd800de") << QStringList{QStringLiteral("\U0001F600")};
        // The trailing 0x62 has no partner byte, so it decodes as U+FFFD rather than 'b'.
        QTest::newRow("UTF-16LE odd last byte")
            << QByteArray::fromHex("fffe610062") << QStringList{QStringLiteral("a\uFFFD")};
        QTest::newRow("UTF-16 mark only") << QByteArray::fromHex("fffe") << QStringList();
    }

    void decodeTextLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(DecodeTextLines(bytes), lines);
    }
};

QTEST_GUILESS_MAIN(TextFileTest)
#include "textfile_test.moc"
