// The Build command's checks, box normalisations, header and writing, against a file system in
// memory in Windows path syntax.

#include "buildcommand.h"
#include "buildstate.h"
#include "memoryfs.h"
#include "scriptedui.h"
#include "testtime.h"

#include <QStringDecoder>
#include <QTest>

#include <ctime>

using namespace dq;

namespace {

// Each test gets a fresh copy of this setup. The in-memory file system starts with D:\Work holding
// a 10-byte a.txt and an empty D:\Out, and the target box points at D:\Work. The UI is bound to
// the state, so state must be declared before ui, because members are built in declaration order.
struct Fixture {
    MemoryFs fs;
    BuildState state;
    ScriptedUi ui{state};
    BuildReport report;

    Fixture() {
        fs.addFolder("D:\\");
        fs.addFolder("D:\\Work");
        fs.addFile("D:\\Work\\a.txt", 10);
        fs.addFolder("D:\\Out");
        ui.options.target = "D:\\Work";
    }
    // A new command is built on each call with a default TextLocale. The report is kept in the
    // field so that tests can read f.report after build() returns.
    BuildReport build() {
        BuildCommand command(fs, ui, state, TextLocale{});
        command.setPumpInterval(0);
        report = command.run();
        return report;
    }
    // The written file decoded back into lines; checks the byte-order mark and CR LF endings.
    QStringList written(const QString& path) const {
        const QByteArray bytes = fs.fileBytes(path);
        // On a bad encoding it returns a marker line instead of failing, so the QCOMPARE shows the
        // mismatch. The CR LF check needs the explicit length 4 because the literal holds NUL
        // bytes, which the plain const char* constructor would stop at.
        if (!bytes.startsWith("\xFF\xFE") || !bytes.endsWith(QByteArray("\r\0\n\0", 4)))
            return {"<not UTF-16LE with BOM and final CR LF>"};
        QStringDecoder decode(QStringConverter::Utf16LE);
        // mid(2) skips the two bytes of the FF FE byte-order mark before decoding.
        QString text = decode(bytes.mid(2));
        // chop(2) drops the final CR LF, two UTF-16 characters, so split gives no trailing empty
        // item. For example "a\r\nb\r\n" becomes "a\r\nb", which splits to {"a", "b"}.
        text.chop(2);
        return text.split("\r\n");
    }
};

// These are the event strings ScriptedUi records for message boxes: the box kind and title, then
// the message after "|". Rows with "ask" events take their yes or no from the scripted answers in
// order.
const QString Void = "inform Information|The target folder is void!";
const QString Missing = "inform Information|The target folder does not exist!";
const QString NoFile = "ask Confirmation|You do not specify a file to save results, continue?";
const QString Invalid = "inform Information|The file path is invalid!";
const QString Cdrom =
    "inform Information|The disk for saving results is CD or DVD, can not save file!";
const QString NoName =
    "ask File Confirmation|You do not specify the filename for saving results, continue?";
const QString NotText =
    "ask File Confirmation|The file for saving results isn't a TEXT file, continue?";
const QString Replace =
    "ask Replace Confirmation|The file to save results is existing, REPLACE it?|No";
// The row that sets free space to 1048575 bytes, one byte under 1048576, brings up this question.
const QString LowSpace = "ask Low Space Confirmation|The available disk space to save results "
                         "is less than 1MB, continue?";

} // namespace

class BuildCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Setting TZ to UTC and calling tzset makes local-time formatting agree with the UTC instant
    // the header test builds.
    void initTestCase() {
        qputenv("TZ", "UTC");
        tzset();
    }

    // The checks of the request, in their fixed order; a row lists the boxes shown and where
    // the focus went, and whether the build then ran.
    void checks_data() {
        // setup is a keyword string read by checks(): "lowspace", "unknownspace", "cdrom", "old"
        // and "append" each change the fixture. The events column lists boxes and focus moves in
        // the order they must happen.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("ran");
        const QString focusT = "focus target";
        const QString focusR = "focus results";
        // A target of only spaces counts as void. The results box here is valid but is never
        // reached, because the target is checked first.
        QTest::newRow("blank target") << "   "
                                      << "D:\\Out\\l.txt"
                                      << "" << QList<bool>{} << QStringList{Void, focusT} << false;
        QTest::newRow("missing target")
            << "D:\\Nope"
            << ""
            << "" << QList<bool>{} << QStringList{Missing, focusT} << false;
        // An empty results box raises two questions in turn, first about no file and then about no
        // file name. A "no" at either stops the build and moves focus to the results box.
        QTest::newRow("no file: no")
            << "D:\\Work"
            << ""
            << "" << QList<bool>{false} << QStringList{NoFile, focusR} << false;
        QTest::newRow("no file: yes, no name: no")
            << "D:\\Work"
            << ""
            << "" << QList<bool>{true, false} << QStringList{NoFile, NoName, focusR} << false;
        // The results text " \t" trims to empty. Two yes answers send the list only to the viewer.
        QTest::newRow("no file: yes, yes")
            << "D:\\Work"
            << " \t"
            << "" << QList<bool>{true, true} << QStringList{NoFile, NoName, "viewer"} << true;
        // One missing folder level is created. With two missing levels, or no folder at all, the
        // path is reported invalid.
        QTest::newRow("missing folder created")
            << "D:\\Work"
            << "D:\\new\\list.txt"
            << "" << QList<bool>{} << QStringList{"open D:\\new\\list.txt"} << true;
        QTest::newRow("two levels missing")
            << "D:\\Work"
            << "D:\\a\\b\\list.txt"
            << "" << QList<bool>{} << QStringList{Invalid, focusR} << false;
        QTest::newRow("bare name") << "D:\\Work"
                                   << "list.txt"
                                   << "" << QList<bool>{} << QStringList{Invalid, focusR} << false;
        // E: is registered as a CD drive. The .log name would bring up the not-a-text-file
        // question, but the CD check comes first, so only Cdrom is shown.
        QTest::newRow("cd before text check")
            << "D:\\Work"
            << "E:\\list.log"
            << "cdrom" << QList<bool>{} << QStringList{Cdrom, focusR} << false;
        // A trailing backslash names a folder without a file, which leads to the no-name question.
        QTest::newRow("no name: yes")
            << "D:\\Work"
            << "D:\\Out\\"
            << "" << QList<bool>{true} << QStringList{NoName, "viewer"} << true;
        // The .txt extension is matched without regard to case.
        QTest::newRow("upper-case TXT")
            << "D:\\Work"
            << "D:\\Out\\list.TXT"
            << "" << QList<bool>{} << QStringList{"open D:\\Out\\list.TXT"} << true;
        QTest::newRow("no extension: no")
            << "D:\\Work"
            << "D:\\Out\\list"
            << "" << QList<bool>{false} << QStringList{NotText, focusR} << false;
        QTest::newRow("log: no") << "D:\\Work"
                                 << "D:\\Out\\list.log"
                                 << "" << QList<bool>{false} << QStringList{NotText, focusR}
                                 << false;
        // Only the last extension counts, so list.txt.bak is not a text file.
        QTest::newRow("txt.bak: yes") << "D:\\Work"
                                      << "D:\\Out\\list.txt.bak"
                                      << "" << QList<bool>{true}
                                      << QStringList{NotText, "open D:\\Out\\list.txt.bak"} << true;
        // An existing file without append brings up the replace question. No answer is scripted
        // and the build is refused.
        QTest::newRow("existing: preselected No")
            << "D:\\Work"
            << "D:\\Out\\old.txt"
            << "old" << QList<bool>{} << QStringList{Replace, focusR} << false;
        // When appending, an existing file is not questioned.
        QTest::newRow("existing, appending: no question")
            << "D:\\Work"
            << "D:\\Out\\old.txt"
            << "old append" << QList<bool>{} << QStringList{"open D:\\Out\\old.txt"} << true;
        QTest::newRow("low space: no")
            << "D:\\Work"
            << "D:\\Out\\l.txt"
            << "lowspace" << QList<bool>{false} << QStringList{LowSpace, focusR} << false;
        // When the free space is unknown (nullopt), no low-space question is asked.
        QTest::newRow("space unknown counts as enough")
            << "D:\\Work"
            << "D:\\Out\\l.txt"
            << "unknownspace" << QList<bool>{} << QStringList{"open D:\\Out\\l.txt"} << true;
    }
    void checks() {
        QFETCH(QString, target);
        QFETCH(QString, results);
        QFETCH(QString, setup);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, events);
        QFETCH(bool, ran);
        Fixture f;
        f.ui.options.target = target;
        f.ui.options.results = results;
        // 1 << 30 is 1 GiB, well above the 1 MB limit, so only the "lowspace" row triggers the
        // question.
        f.fs.freeSpace = setup.contains("lowspace")       ? 1048575
                         : setup.contains("unknownspace") ? std::nullopt
                                                          : std::optional<qint64>(1 << 30);
        if (setup.contains("cdrom")) {
            f.fs.addFolder("E:\\");
            f.fs.cdromPrefixes.insert("E:");
        }
        if (setup.contains("old"))
            f.fs.setFileBytes("D:\\Out\\old.txt", "old line\r\n");
        f.ui.options.append = setup.contains("append");
        // The answers are handed out to ask boxes in order.
        f.ui.answers.assign(answers.begin(), answers.end());
        f.build();
        QCOMPARE(f.ui.events, events);
        // "ran" means any outcome other than Refused, including write failures.
        QCOMPARE(f.report.outcome != BuildReport::Outcome::Refused, ran);
        // The command writes the trimmed text back into both boxes, even when it refuses.
        QCOMPARE(f.ui.options.target, target.trimmed());
        QCOMPARE(f.ui.options.results, results.trimmed());
        // The target joins the history only when the build goes ahead.
        QCOMPARE(f.ui.targetHistory.isEmpty(), !ran);
        // The busy flag is cleared on every path, refusals included.
        QVERIFY(!f.ui.busy);
    }

    void missingFolderIsCreated() {
        Fixture f;
        f.ui.options.results = "D:\\new\\list.txt";
        f.build();
        QCOMPARE(f.fs.createdFolders, QStringList{"D:\\new"});
        QCOMPARE(f.written("D:\\new\\list.txt").mid(3, 2),
                 (QStringList{"[D:\\Work]", "  |- a.txt"}));
    }

    // Types may be split by commas, semicolons or spaces, and empty items are dropped. The box
    // keeps case and one leading dot, while typeList is lower-cased without dots. For example
    // "TXT, .Doc ;; pdf" gives the box "TXT;.Doc;pdf" and the list "txt;doc;pdf", and "..txt"
    // gives ".txt" and "txt". In the words box, doubled stars collapse to one: "**old" becomes
    // "*old".
    void normalisation_data() {
        QTest::addColumn<QString>("otherTypes");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("images");
        QTest::addColumn<bool>("programs");
        QTest::addColumn<QString>("typesBox");
        QTest::addColumn<QString>("typeList");
        QTest::addColumn<QString>("wordsBox");
        QTest::addColumn<QString>("filterLine");
        QTest::newRow("other types") << "TXT, .Doc ;; pdf"
                                     << "" << false << false << "TXT;.Doc;pdf"
                                     << "txt;doc;pdf"
                                     << ""
                                     << "File type: TXT;.Doc;pdf";
        QTest::newRow("leading dots") << ".txt;.doc"
                                      << "" << false << false << ".txt;.doc"
                                      << "txt;doc"
                                      << ""
                                      << "File type: .txt;.doc";
        QTest::newRow("double dots") << "..txt"
                                     << "" << false << false << ".txt"
                                     << "txt"
                                     << ""
                                     << "File type: .txt";
        QTest::newRow("name words") << ""
                                    << "report, 2010 ; **old" << false << false << ""
                                    << ""
                                    << "report;2010;*old"
                                    << "File type: No special types;  File name: "
                                       "report;2010;*old";
        QTest::newRow("type text") << "txt;doc"
                                   << "" << true << true << "txt;doc"
                                   << "txt;doc"
                                   << ""
                                   << "File type: txt;doc Image files Program files";
        QTest::newRow("all files") << "  "
                                   << "" << false << false << ""
                                   << "<old>"
                                   << ""
                                   << "File type: No special types";
    }
    void normalisation() {
        QFETCH(QString, otherTypes);
        QFETCH(QString, words);
        QFETCH(bool, images);
        QFETCH(bool, programs);
        QFETCH(QString, typesBox);
        QFETCH(QString, typeList);
        QFETCH(QString, wordsBox);
        QFETCH(QString, filterLine);
        Fixture f;
        f.state.fixed.typeList = "<old>"; // kept when every file is listed
        f.ui.options.otherTypes = otherTypes;
        f.ui.options.nameWords = words;
        f.ui.options.imageFiles = images;
        f.ui.options.programFiles = programs;
        // The results box is empty, so both yes answers are needed to reach the viewer, whose
        // lines are checked here.
        f.ui.answers = {true, true};
        f.build();
        QCOMPARE(f.ui.options.otherTypes, typesBox);
        QCOMPARE(f.state.fixed.typeList, typeList);
        QCOMPARE(f.ui.options.nameWords, wordsBox);
        QCOMPARE(f.ui.viewerLines.value(1), filterLine);
        // allFiles is set exactly when the types box is blank, which is also when typeList is left
        // untouched.
        QCOMPARE(f.state.fixed.allFiles, typeList == "<old>");
    }

    void header() {
        Fixture f;
        TextLocale locale;
        // The formats use strftime syntax. The header joins the date and time with one space after
        // the fixed lead-in text.
        locale.shortDateFormat = "%Y-%m-%d";
        locale.longTimeFormat = "%H:%M:%S";
        f.ui.answers = {true, true};
        BuildCommand command(f.fs, f.ui, f.state, locale);
        // utc() builds 2010-06-01 14:05:09. With TZ set to UTC in initTestCase, the local
        // rendering shows the same fields.
        command.setClock([] { return std::time_t(utc(2010, 6, 1, 14, 5, 9)); });
        command.run();
        QCOMPARE(f.ui.viewerLines.value(0),
                 "Below contents were made by Dirquill at 2010-06-01 14:05:09");
        QCOMPARE(f.ui.viewerLines.value(2), "");
    }

    void openedFileJoinsHistory() {
        Fixture f;
        f.ui.options.results = "D:\\Out\\list.txt";
        f.build();
        const QStringList lines = f.written("D:\\Out\\list.txt");
        // The file holds 7 lines: header, filter line, blank, target heading, its one file, blank
        // and the END marker.
        QCOMPARE(lines.mid(1), (QStringList{"File type: No special types", "", "[D:\\Work]",
                                            "  |- a.txt", "", "______  END  ______"}));
        QCOMPARE(f.ui.opened, QStringList{"D:\\Out\\list.txt"});
        QCOMPARE(f.ui.resultsHistory, QStringList{"D:\\Out\\list.txt"});
        QCOMPARE(f.ui.targetHistory, QStringList{"D:\\Work"});
        // lastSavePath keeps the folder with its trailing backslash, not the file name.
        QCOMPARE(f.state.lastSavePath, "D:\\Out\\");
        QCOMPARE(f.state.results.size(), 0);
    }

    void notOpenedGoesToViewer() {
        Fixture f;
        f.ui.options.results = "D:\\Out\\list.txt";
        // With openWhenDone off, the file is still written in full but shown in the viewer. The
        // results history and lastSavePath stay unchanged, while the target history still grows.
        f.ui.options.openWhenDone = false;
        f.build();
        QCOMPARE(f.written("D:\\Out\\list.txt").size(), 7);
        QCOMPARE(f.ui.events, QStringList{"viewer"});
        QCOMPARE(f.ui.viewerLines.value(3), "[D:\\Work]");
        QVERIFY(f.ui.resultsHistory.isEmpty());
        QVERIFY(f.state.lastSavePath.isEmpty());
        QCOMPARE(f.ui.targetHistory, QStringList{"D:\\Work"});
    }

    void appendKeepsOldLines() {
        Fixture f;
        // The old file is 8-bit text with a CR LF line and a bare LF line. After appending, the
        // whole file is UTF-16LE with a BOM and CR LF endings: the old lines come first, then a
        // blank line, then the new header.
        f.fs.setFileBytes("D:\\Out\\list.txt", "first\r\nsecond\n"); // 8-bit, no BOM
        f.ui.options.results = "D:\\Out\\list.txt";
        f.ui.options.append = true;
        f.build();
        const QStringList lines = f.written("D:\\Out\\list.txt");
        QCOMPARE(lines.mid(0, 3), (QStringList{"first", "second", ""}));
        QVERIFY(lines.value(3).startsWith("Below contents were made by Dirquill at "));
        QCOMPARE(lines.last(), "______  END  ______");
    }

    // An old file that cannot be read is never replaced by a list without its lines.
    void appendToUnreadableFileLeavesIt() {
        Fixture f;
        f.fs.setFileBytes("D:\\Out\\list.txt", "precious\r\n");
        f.fs.unreadableFiles.insert("D:\\Out\\list.txt");
        f.ui.options.results = "D:\\Out\\list.txt";
        f.ui.options.append = true;
        f.build();
        // Appending to an unreadable file leaves its bytes untouched, and the list goes to the
        // viewer with no message box.
        QCOMPARE(f.report.outcome, BuildReport::Outcome::AppendUnreadable);
        QCOMPARE(f.fs.fileBytes("D:\\Out\\list.txt"), QByteArray("precious\r\n"));
        QCOMPARE(f.ui.events, QStringList{"viewer"});
        QVERIFY(f.ui.resultsHistory.isEmpty());
    }

    void unwritableFileGoesToViewerSilently() {
        Fixture f;
        // A write failure shows no box; the list goes to the viewer, and the target history still
        // records the run.
        f.fs.unwritableFiles.insert("D:\\Out\\list.txt");
        f.ui.options.results = "D:\\Out\\list.txt";
        f.build();
        QCOMPARE(f.report.outcome, BuildReport::Outcome::WriteFailed);
        QCOMPARE(f.ui.events, QStringList{"viewer"});
        QCOMPARE(f.ui.viewerLines.value(3), "[D:\\Work]");
        QVERIFY(f.ui.resultsHistory.isEmpty());
        QCOMPARE(f.ui.targetHistory, QStringList{"D:\\Work"});
    }

    void missingAfterWriteAsksForAnotherFile() {
        Fixture f;
        // Each path in vanishingFiles leads to the failure box and then a save dialog, which takes
        // the next name from chosenFiles. second.txt fails too, so third.txt is the one written
        // and opened.
        f.fs.vanishingFiles.insert("D:\\Out\\list.txt");
        f.fs.vanishingFiles.insert("D:\\Out\\second.txt");
        f.fs.setFileBytes("D:\\Out\\old.txt", "old\r\n");
        f.ui.options.results = "D:\\Out\\list.txt";
        f.ui.options.append = true;
        f.ui.chosenFiles = {"D:\\Out\\second.txt", "D:\\Out\\third.txt"};
        f.build();
        const QString fail = "inform Information|Fail to save the results! You should select "
                             "another file.";
        QCOMPARE(f.ui.events, (QStringList{fail, "save dialog", fail, "save dialog",
                                           "open D:\\Out\\third.txt"}));
        // third.txt is new, so appending adds no old lines and the usual 7 lines are written.
        QCOMPARE(f.written("D:\\Out\\third.txt").size(), 7);
        QCOMPARE(f.ui.resultsHistory, QStringList{"D:\\Out\\third.txt"});

        // With no chosen files, the save dialog gives nothing, so the list ends up in the viewer
        // and no results path is recorded.
        Fixture cancelled;
        cancelled.fs.vanishingFiles.insert("D:\\Out\\list.txt");
        cancelled.ui.options.results = "D:\\Out\\list.txt";
        cancelled.build();
        QCOMPARE(cancelled.ui.events.last(), "viewer");
        QVERIFY(cancelled.ui.resultsHistory.isEmpty());
    }

    void historyMovesToFront() {
        Fixture f;
        f.fs.addFolder("D:\\Other");
        // The history already holds an entry that differs from the target only in case; after the
        // build the target must be at the front.
        f.ui.targetHistory = {"D:\\Other", "d:\\work"};
        f.ui.answers = {true, true};
        f.build();
        QCOMPARE(f.ui.targetHistory.first(), "D:\\Work");
    }
};

// No QApplication object is created; these tests use no widgets.
QTEST_APPLESS_MAIN(BuildCommandTest)
#include "buildcommand_test.moc"
