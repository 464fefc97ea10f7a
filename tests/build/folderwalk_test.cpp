// The walk on trees held in memory, in Windows path syntax, so the documented examples can be
// reproduced literally, drive paths and dates included.

#include "buildcommand.h"
#include "buildstate.h"
#include "memoryfs.h"
#include "scriptedui.h"

#include "testtime.h"

#include <QTest>

#include <ctime>

using namespace dq;

namespace {

// Every folder gets the same creation time, so each folder line with details ends in "2009/11/3
// 10:15:00".
const qint64 FolderCreated = utc(2009, 11, 3, 10, 15, 0);
// The creation time differs from the other two, which are equal; file lines with a date show
// 2010/2/14 9:05:33 under the default date kind.
const EntryTimes FileTimes{utc(2009, 11, 3, 10, 15, 0), utc(2010, 2, 14, 9, 5, 33),
                           utc(2010, 2, 14, 9, 5, 33)};

// D:\Work of the documented example; without its own two files when `withFiles` is false.
void addWorkTree(MemoryFs& fs, bool withFiles = true) {
    // Entries are added out of order (plan.doc before notes.txt, Gamma before Beta before Alpha);
    // the memory tree hands them back in this order, so a sorted listing shows the walk sorts, and
    // stopMidWalk counts its pumps along this order.
    fs.addFolder("D:\\");
    fs.addFolder("D:\\Work", FolderCreated);
    if (withFiles) {
        fs.addFile("D:\\Work\\plan.doc", 52000, FileTimes);
        fs.addFile("D:\\Work\\notes.txt", 1200, FileTimes);
    }
    fs.addFolder("D:\\Work\\Gamma", FolderCreated);
    fs.addFolder("D:\\Work\\Beta", FolderCreated);
    fs.addFile("D:\\Work\\Beta\\b1.jpg", 2500000, FileTimes);
    fs.addFolder("D:\\Work\\Alpha", FolderCreated);
    fs.addFile("D:\\Work\\Alpha\\a1.txt", 500, FileTimes);
    fs.addFolder("D:\\Work\\Alpha\\Deep", FolderCreated);
    fs.addFile("D:\\Work\\Alpha\\Deep\\d.txt", 10, FileTimes);
}

// Runs a build that hands its list to the viewer and returns the entry lines (between the three
// header lines and the empty line and footer).
struct Run {
    MemoryFs fs;
    // `state` is declared before `ui` because `ui` is built from it and members are constructed in
    // declaration order.
    BuildState state;
    ScriptedUi ui{state};
    BuildReport report;

    QStringList entries(const QString& target = "D:\\Work") {
        ui.options.target = target;
        BuildCommand build(fs, ui, state, TextLocale{});
        build.setResultsChecks(false);
        build.setPumpInterval(0);
        report = build.run();
        const QStringList& all = ui.viewerLines;
        // A produced list has at least the three header lines, the empty line and the footer;
        // fewer means no list, and the marker gives QCOMPARE a readable mismatch.
        if (all.size() < 5)
            return {"<no list>"};
        return all.mid(3, all.size() - 5);
    }
};

// Turns UTF-8 literals into a QStringList so each expected listing stays one brace list.
QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

class FolderWalkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        qputenv("TZ", "UTC");
        tzset();
    }

    void workedExample_data() {
        QTest::addColumn<bool>("withFiles");
        QTest::addColumn<bool>("details");
        QTest::addColumn<bool>("excludeEmpty");
        QTest::addColumn<QStringList>("expected");
        // Folders come before files and each group is sorted; the last file takes "*- " when its
        // folder holds several entries. Below each folder its column shows "|" only while that
        // folder has later siblings, and each level indents five more characters.
        QTest::newRow("default") << true << false << false
                                 << lines({"[D:\\Work]", "  |- [Alpha]", "  |    |- [Deep]",
                                           "  |    |    |- d.txt", "  |    *- a1.txt",
                                           "  |- [Beta]", "  |    |- b1.jpg", "  |- [Gamma]",
                                           "  |- notes.txt", "  *- plan.doc"});
        QTest::newRow("details, size, date")
            << true << true << false
            << lines({"[D:\\Work](3 Subfolders, 2 Files, Total 2.44MB)  2009/11/3 10:15:00",
                      "  |- [Alpha](1 Subfolder, 1 File, Total 510Bytes)  2009/11/3 10:15:00",
                      "  |    |- [Deep](0 Subfolder, 1 File, Total 10Bytes)  2009/11/3 10:15:00",
                      "  |    |    |- d.txt  10Bytes 2010/2/14 9:05:33",
                      "  |    *- a1.txt  500Bytes 2010/2/14 9:05:33",
                      "  |- [Beta](0 Subfolder, 1 File, Total 2.38MB)  2009/11/3 10:15:00",
                      "  |    |- b1.jpg  2.38MB 2010/2/14 9:05:33",
                      "  |- [Gamma](0 Subfolder, 0 File, Total 0Bytes)  2009/11/3 10:15:00",
                      "  |- notes.txt  1.17KB 2010/2/14 9:05:33",
                      "  *- plan.doc  50.78KB 2010/2/14 9:05:33"});
        // Gamma holds no file at any depth and is dropped; Alpha and Beta stay because a file sits
        // somewhere beneath them.
        QTest::newRow("empty folder left out")
            << true << false << true
            << lines({"[D:\\Work]", "  |- [Alpha]", "  |    |- [Deep]", "  |    |    |- d.txt",
                      "  |    *- a1.txt", "  |- [Beta]", "  |    |- b1.jpg", "  |- notes.txt",
                      "  *- plan.doc"});
        QTest::newRow("no files of its own")
            << false << false << false
            << lines({"[D:\\Work]", "  |- [Alpha]", "  |    |- [Deep]", "  |    |    |- d.txt",
                      "  |    *- a1.txt", "  |- [Beta]", "  |    |- b1.jpg", "  |- [Gamma]"});
        // Without Work's own files Gamma is the last entry; once it is dropped Beta becomes last,
        // so the bar that ran beside Beta's contents toward Gamma is blanked: "       |- b1.jpg"
        // instead of "  |    |- b1.jpg".
        QTest::newRow("last folder left out: bar repaired")
            << false << false << true
            << lines({"[D:\\Work]", "  |- [Alpha]", "  |    |- [Deep]", "  |    |    |- d.txt",
                      "  |    *- a1.txt", "  |- [Beta]", "       |- b1.jpg"});
    }
    void workedExample() {
        QFETCH(bool, withFiles);
        QFETCH(bool, details);
        QFETCH(bool, excludeEmpty);
        QFETCH(QStringList, expected);
        Run run;
        addWorkTree(run.fs, withFiles);
        run.ui.options.folderDetails = details;
        run.ui.options.showSize = details;
        run.ui.options.showDate = details;
        run.ui.options.excludeEmptyFolders = excludeEmpty;
        QCOMPARE(run.entries(), expected);
    }

    void options_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("expected");
        // With subfolders off, only Work's own files are listed and totalled, 52000 + 1200 = 53200
        // bytes = 51.95KB, yet the subfolder count still reports 3.
        QTest::newRow("no subfolders: details still count them")
            << "nosub"
            << "D:\\Work"
            << lines({"[D:\\Work](3 Subfolders, 2 Files, Total 51.95KB)", "  |- notes.txt",
                      "  *- plan.doc"});
        // File lines are hidden, but files still count in the brackets, with the same figures as
        // the details row of workedExample.
        QTest::newRow("only folder names")
            << "onlyfolders"
            << "D:\\Work"
            << lines({"[D:\\Work](3 Subfolders, 2 Files, Total 2.44MB)",
                      "  |- [Alpha](1 Subfolder, 1 File, Total 510Bytes)",
                      "  |    |- [Deep](0 Subfolder, 1 File, Total 10Bytes)",
                      "  |- [Beta](0 Subfolder, 1 File, Total 2.38MB)",
                      "  |- [Gamma](0 Subfolder, 0 File, Total 0Bytes)"});
        QTest::newRow("mark none")
            << "none"
            << "D:\\Work"
            << lines({"D:\\Work", "  |- Alpha", "  |    |- Deep", "  |    |    |- d.txt",
                      "  |    *- a1.txt", "  |- Beta", "  |    |- b1.jpg", "  |- Gamma",
                      "  |- notes.txt", "  *- plan.doc"});
        // The target line repeats the target as typed, trailing backslash included, while
        // subfolders show only their names.
        QTest::newRow("trailing separator kept in the target line")
            << "angle"
            << "D:\\Work\\"
            << lines({"<D:\\Work\\>", "  |- <Alpha>", "  |    |- <Deep>", "  |    |    |- d.txt",
                      "  |    *- a1.txt", "  |- <Beta>", "  |    |- b1.jpg", "  |- <Gamma>",
                      "  |- notes.txt", "  *- plan.doc"});
        // Only b1.jpg matches the image filter; Alpha and Deep then hold no wanted file, so they
        // and Gamma drop out, and Beta, now last, loses its bar.
        QTest::newRow("only images, empty folders left out")
            << "images"
            << "D:\\Work" << lines({"[D:\\Work]", "  |- [Beta]", "       |- b1.jpg"});
        // Beta stays because it holds a wanted file, though the file line itself is hidden.
        QTest::newRow("only folders with wanted files")
            << "onlyfolders+images"
            << "D:\\Work" << lines({"[D:\\Work]", "  |- [Beta]"});
    }
    void options() {
        QFETCH(QString, option);
        QFETCH(QString, target);
        QFETCH(QStringList, expected);
        Run run;
        addWorkTree(run.fs);
        BuildOptions& o = run.ui.options;
        if (option == "nosub") {
            o.includeSubfolders = false;
            o.folderDetails = true;
        } else if (option == "onlyfolders") {
            o.onlyFolderNames = true;
            o.folderDetails = true;
        } else if (option == "none") {
            // folderMark 3 leaves folder names bare and 1 wraps them in angle brackets; the
            // default gives square brackets.
            o.folderMark = 3;
        } else if (option == "angle") {
            o.folderMark = 1;
        } else if (option == "images") {
            o.imageFiles = true;
            o.excludeEmptyFolders = true;
        } else if (option == "onlyfolders+images") {
            o.imageFiles = true;
            o.excludeEmptyFolders = true;
            o.onlyFolderNames = true;
        }
        QCOMPARE(run.entries(target), expected);
    }

    void emptyTarget() {
        Run run;
        run.fs.addFolder("D:\\Empty");
        // The target line is written even for an empty folder.
        QCOMPARE(run.entries("D:\\Empty"), lines({"[D:\\Empty]"}));
        Run excluded;
        excluded.fs.addFolder("D:\\Empty");
        // Excluding empty folders applies to the target too: its line is left out and only five
        // viewer lines remain.
        excluded.ui.options.excludeEmptyFolders = true;
        excluded.ui.options.target = "D:\\Empty";
        BuildCommand build(excluded.fs, excluded.ui, excluded.state, TextLocale{});
        build.setResultsChecks(false);
        build.run();
        QCOMPARE(excluded.ui.viewerLines.size(), 5); // header, filter, blank, blank, footer
    }

    // Excluded entries are never listed, but they count in the folder's figures.
    void excludedEntriesStillCount() {
        Run run;
        run.fs.addFolder("D:\\T");
        run.fs.addFile("D:\\T\\.hidden", 1000, {}, {false, false, true, false});
        run.fs.addFile("D:\\T\\seen.txt", 24);
        run.fs.addFolder("D:\\T\\.git", 0, {true, false, true, false});
        run.fs.addFile("D:\\T\\.git\\pack", 5368709120);
        run.fs.addFolder("D:\\T\\ro", 0, {true, true, false, false});
        run.fs.addFile("D:\\T\\ro\\x", 1);
        run.ui.options.folderDetails = true;
        run.ui.options.showSize = true;
        run.ui.options.excludeReadOnly = true;
        // Only seen.txt is listed, yet the total takes every byte: 1000 + 24 + 5368709120 + 1 =
        // 5368710145, which is 5.000001 GB and prints as "5GB".
        QCOMPARE(run.entries("D:\\T"),
                 lines({"[D:\\T](2 Subfolders, 2 Files, Total 5GB)", "  |- seen.txt  24Bytes"}));
    }

    void fileBlocks_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("subfolder");
        QTest::addColumn<QStringList>("expected");
        // A lone file keeps "|- "; "*- " appears only when the folder holds more than one entry,
        // whether the others are files or folders.
        QTest::newRow("one file") << QStringList{"a"} << false << lines({"[D:\\F]", "  |- a"});
        QTest::newRow("two files")
            << QStringList{"b", "a"} << false << lines({"[D:\\F]", "  |- a", "  *- b"});
        QTest::newRow("subfolder and one file")
            << QStringList{"a"} << true << lines({"[D:\\F]", "  |- [S]", "  *- a"});
    }
    void fileBlocks() {
        QFETCH(QStringList, files);
        QFETCH(bool, subfolder);
        QFETCH(QStringList, expected);
        Run run;
        run.fs.addFolder("D:\\F");
        for (const QString& f : files)
            run.fs.addFile("D:\\F\\" + f);
        if (subfolder)
            run.fs.addFolder("D:\\F\\S");
        QCOMPARE(run.entries("D:\\F"), expected);
    }

    // Names may hold what the tree is drawn with; tidying the drawing must leave them alone.
    void namesWithBarsSurviveTidying() {
        Run run;
        run.fs.addFolder("D:\\W");
        run.fs.addFolder("D:\\W\\a |  | b");
        run.fs.addFolder("D:\\W\\a |  | b\\in | x");
        run.fs.addFile("D:\\W\\a |  | b\\in | x\\f | g.txt");
        run.fs.addFile("D:\\W\\top | .txt");
        run.fs.addFolder("D:\\W\\z");
        run.ui.options.excludeEmptyFolders = true;
        // The bar under "in | x" is blanked because it is the last entry of its parent, while the
        // bars inside the names stay as they are.
        QCOMPARE(run.entries("D:\\W"), lines({"[D:\\W]", "  |- [a |  | b]", "  |    |- [in | x]",
                                              "  |         |- f | g.txt", "  *- top | .txt"}));
        Run repaired;
        repaired.fs.addFolder("D:\\W");
        repaired.fs.addFolder("D:\\W\\a");
        // This file name starts with blanks and bars that look like a drawn column; after b is
        // dropped and a's column is blanked, the name still follows "|- " unchanged.
        repaired.fs.addFile("D:\\W\\a\\  |  | .txt");
        repaired.fs.addFolder("D:\\W\\b");
        repaired.ui.options.excludeEmptyFolders = true;
        QCOMPARE(repaired.entries("D:\\W"),
                 lines({"[D:\\W]", "  |- [a]", "       |-   |  | .txt"}));
    }

    void unreadableFolderIsEmpty() {
        Run run;
        addWorkTree(run.fs);
        // Reading Alpha fails, yet Alpha is listed with zero figures and the walk goes on to Beta.
        run.fs.unreadableFolders.insert("D:\\Work\\Alpha");
        run.ui.options.folderDetails = true;
        const QStringList got = run.entries();
        QCOMPARE(got.at(1), "  |- [Alpha](0 Subfolder, 0 File, Total 0Bytes)");
        QCOMPARE(got.at(2), "  |- [Beta](0 Subfolder, 1 File, Total 2.38MB)");
    }

    void webFilesFolder() {
        Run run;
        run.fs.addFolder("D:\\S");
        run.fs.addFile("D:\\S\\page.htm", 100);
        run.fs.addFolder("D:\\S\\page_files");
        run.fs.addFile("D:\\S\\page_files\\pic.png", 5000);
        run.ui.options.folderDetails = true;
        run.ui.options.includeWebFolders = true;
        // page_files is listed with its own figures, 5000 bytes = 4.88KB, but the parent's total
        // covers only page.htm, 100Bytes, while it still counts one subfolder.
        QCOMPARE(run.entries("D:\\S"),
                 lines({"[D:\\S](1 Subfolder, 1 File, Total 100Bytes)",
                        "  |- [page_files](0 Subfolder, 1 File, Total 4.88KB)", "  |    |- pic.png",
                        "  *- page.htm"}));
    }

    // Options are live: a change made while the walk runs applies from the next entry on.
    void optionChangedMidBuild() {
        Run run;
        run.fs.addFolder("D:\\L");
        for (int i = 0; i < 6; ++i)
            run.fs.addFile(QString("D:\\L\\f%1").arg(i), 2048);
        // Pumps 3 to 8 fall on f0 to f5, so the change made at pump 5 is in force when f2's line
        // is made; 2048 bytes prints as "2KB".
        run.ui.onPump = [&](int pumps) {
            if (pumps == 5) // pumps 1 and 2 are "." and ".."
                run.ui.options.showSize = true;
        };
        QCOMPARE(run.entries("D:\\L"), lines({"[D:\\L]", "  |- f0", "  |- f1", "  |- f2  2KB",
                                              "  |- f3  2KB", "  |- f4  2KB", "  *- f5  2KB"}));
    }

    void stopMidWalk() {
        Run run;
        addWorkTree(run.fs);
        run.ui.onPump = [&](int pumps) {
            // D:\Work yields ".", "..", plan.doc, notes.txt, Gamma, Beta, Alpha: the stop comes
            // while Beta is handled, so Alpha is never seen and Beta and Gamma stay empty.
            if (pumps == 6)
                run.ui.requestStop();
        };
        QCOMPARE(run.entries(), lines({"[D:\\Work]", "  |- [Beta]", "  |- [Gamma]",
                                       "  |- notes.txt", "  *- plan.doc"}));
        // A stop still yields a list: the entries read so far are drawn, and the stop footer
        // replaces the end footer.
        QVERIFY(run.report.stopped);
        QCOMPARE(run.ui.viewerLines.last(), "______  STOPPED by User  ______");
        QCOMPARE(run.ui.viewerLines.at(run.ui.viewerLines.size() - 2), "");
    }

    void sortsLikeAReader() {
        Run run;
        run.fs.addFolder("D:\\N");
        for (const char* n :
             {"b.txt", "C.txt", "a-c.txt", "ab.txt", "abc.txt", "ab.txt2", "a'b.txt"})
            run.fs.addFile(QString("D:\\N\\") + n);
        // Case is ignored, so b.txt precedes C.txt; the hyphen and apostrophe are passed over, so
        // a-c.txt sorts like ac.txt after abc.txt, and a'b.txt lands beside ab.txt, ahead of it;
        // ab.txt precedes ab.txt2 as its prefix.
        QCOMPARE(run.entries("D:\\N"),
                 lines({"[D:\\N]", "  |- a'b.txt", "  |- ab.txt", "  |- ab.txt2", "  |- abc.txt",
                        "  |- a-c.txt", "  |- b.txt", "  *- C.txt"}));
    }
};

QTEST_APPLESS_MAIN(FolderWalkTest)
#include "folderwalk_test.moc"
