/*
 * Tests the free filter functions that decide which entries a build lists: wildcard pattern
 * matching, matching against the file-name word list, the wanted-file rule that combines types,
 * images and words, web "files" folder names, and exclusion by attributes. Each _data slot fills
 * rows that the slot of the same name reads with QFETCH and checks against one function call. Name
 * tests use Posix path syntax, and the folder test uses Windows syntax.
 */
#include "entryfilters.h"

#include <QTest>

using namespace dq;

class EntryFiltersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Per these rows: a pattern without stars matches as a substring, and an empty pattern matches
    // only empty text. Otherwise the first piece must begin the text unless the pattern starts
    // with "*", later pieces must follow in order, and "*abc" requires the text to end in "abc".
    // With whole word set, the text must equal the pattern apart from case, and stars are not
    // treated as wildcards.
    void patterns_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matches");
        // The helper takes the expected result before the optional flags but pushes the values in
        // column order.
        auto row = [](const char* name, const char* p, const char* t, bool m, bool cs = false,
                      bool ww = false) {
            QTest::newRow(name) << QString::fromUtf8(p) << QString::fromUtf8(t) << cs << ww << m;
        };
        row("plain contains", "abc", "xxabcxx", true);
        row("plain absent", "abc", "ab_c", false);
        row("ignores case", "ABC", "xabcx", true);
        row("case sensitive", "ABC", "xabcx", false, true);
        row("empty only matches empty", "", "", true);
        row("empty does not match text", "", "a", false);
        row("star", "*", "anything", true);
        row("dot star apostrophe", ".*'", "x", true);
        row("prefix", "abc*", "abcdef", true);
        row("prefix bound", "abc*", "xabc", false);
        row("suffix", "*abc", "xxabc", true);
        row("suffix absent", "*abc", "abcx", false);
        row("contains", "*abc*", "xabcx", true);
        row("begin then contains", "ab*cd", "abxxcdyy", true);
        row("begin required", "ab*cd", "xabcd", false);
        row("three pieces", "a*b*c", "axxbyyc", true);
        row("three pieces tight", "a*b*c", "abc", true);
        row("three pieces order", "a*b*c", "bac", false);
        row("free first piece", "*ab*cd", "xxabyycd", true);
        row("whole word equal", "report", "Report", true, false, true);
        row("whole word longer", "report", "reports", false, false, true);
        row("whole word no wildcards", "*", "a", false, false, true);
    }
    void patterns() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matches);
        QCOMPARE(MatchesPattern(pattern, text, caseSensitive, wholeWord), matches);
    }

    // The file-name box: words with wildcards, stems and extensions matched apart.
    void nameWords_data() {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("matches");
        auto row = [](const char* tag, const char* w, const char* n, bool m, bool ww = false,
                      bool cs = false) {
            QTest::newRow(tag) << QString::fromUtf8(w) << QString::fromUtf8(n) << ww << cs << m;
        };
        row("stem contains", "report", "annual_report.txt", true);
        row("any case", "report", "Report.doc", true);
        row("split word", "report", "rep_ort.txt", false);
        row("not the extension", "txt", "a.txt", false);
        row("whole word", "report", "report.txt", true, true);
        row("whole word other ext", "report", "report.doc", true, true);
        row("whole word longer", "report", "reports.txt", false, true);
        row("case sensitive", "report", "Report.doc", false, false, true);
        row("ext contains", "*.txt", "a.txt2", true);
        row("ext plain", "*.txt", "a.txt", true);
        row("ext differs", "*.txt", "a.text", false);
        row("ext whole word", "*.txt", "a.txt", false, true);
        row("suffix", "*ab", "crab.txt", true);
        row("suffix repeated", "*ab", "abab.txt", true);
        row("suffix absent", "*ab", "abc.txt", false);
        row("pieces", "a*b*c", "axxbyyc.txt", true);
        row("pieces tight", "a*b*c", "abc.txt", true);
        row("pieces order", "a*b*c", "bac.txt", false);
        row("stem and ext", "rep*.doc", "report.docx", true);
        row("star dot star", "*.*", "a.b", true);
        row("star dot star no ext", "*.*", "README", false);
        row("second word", "foo;bar", "xbarx.txt", true);
        row("trailing empty word: empty stem", "foo;", ".profile", true);
        row("trailing empty word: other stem", "foo;", "profile", false);
    }
    void nameWords() {
        QFETCH(QString, words);
        QFETCH(QString, name);
        QFETCH(bool, wholeWord);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, matches);
        // The default options here are neither whole word nor case sensitive; each row sets both
        // flags itself.
        BuildOptions o;
        o.wholeWordOnly = wholeWord;
        o.caseSensitive = caseSensitive;
        QCOMPARE(MatchesNameWords(words, name, o, PathSyntax::Posix), matches);
    }

    // Types and words widen the selection together; the first rule that holds decides.
    void wantedFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("images");
        QTest::addColumn<QString>("typeList");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("image upper-case ext") << "photo.JPG" << true << ""
                                              << "" << true;
        QTest::newRow("no ext") << "README" << true << ""
                                << "" << false;
        QTest::newRow("dot at end") << "notes." << true << ""
                                    << "" << false;
        QTest::newRow("other image") << "a.txt" << true << ""
                                     << "" << false;
        QTest::newRow("word widens") << "my report.txt" << true << ""
                                     << "report" << true;
        QTest::newRow("image with word") << "b.png" << true << ""
                                         << "report" << true;
        QTest::newRow("type list") << "x.PDF" << false << "txt;pdf"
                                   << "" << true;
        QTest::newRow("type list item only") << "x.xt" << false << "txt;pdf"
                                             << "" << false;
        QTest::newRow("jpe is not jpeg") << "x.jpe" << true << ""
                                         << "" << false;
    }
    void wantedFile() {
        QFETCH(QString, name);
        QFETCH(bool, images);
        QFETCH(QString, typeList);
        QFETCH(QString, words);
        QFETCH(bool, wanted);
        BuildOptions o;
        o.imageFiles = images;
        o.nameWords = words;
        FixedBuildValues fixed;
        fixed.typeList = typeList;
        QCOMPARE(IsWantedFile(name, o, fixed, PathSyntax::Posix), wanted);
        // With allFiles set, every name in the table is wanted, whatever its other settings.
        fixed.allFiles = true;
        QVERIFY(IsWantedFile(name, o, fixed, PathSyntax::Posix));
    }

    // A name ending in "_files" or ".files", in any case, is a web files folder; "files" alone is
    // not.
    void webFilesFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("web");
        QTest::newRow("underscore") << "Page_Files" << true;
        QTest::newRow("extension") << "index.files" << true;
        QTest::newRow("bare files") << "files" << false;
        QTest::newRow("short") << "_file" << false;
        QTest::newRow("other") << "Page_Filez" << false;
    }
    void webFilesFolder() {
        QFETCH(QString, name);
        QFETCH(bool, web);
        QCOMPARE(IsWebFilesFolder(name, PathSyntax::Windows), web);
    }

    void attributes() {
        // By these checks, the second flag is read-only and the third is hidden. The fourth is
        // excluded under the defaults.
        BuildOptions o; // system and hidden excluded, read-only kept
        QVERIFY(IsExcludedByAttributes({false, false, false, true}, o));
        QVERIFY(IsExcludedByAttributes({false, false, true, false}, o));
        QVERIFY(!IsExcludedByAttributes({false, true, false, false}, o));
        o.excludeReadOnly = true;
        o.excludeHidden = false;
        // Turning on read-only exclusion and turning off hidden exclusion swaps which of those two
        // flags excludes.
        QVERIFY(IsExcludedByAttributes({false, true, false, false}, o));
        QVERIFY(!IsExcludedByAttributes({false, false, true, false}, o));
    }
};

// No QApplication object is created; these are plain function tests.
QTEST_APPLESS_MAIN(EntryFiltersTest)
#include "entryfilters_test.moc"
