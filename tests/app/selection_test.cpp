// The results file a new target folder derives, and the moves into the last and default save
// folders, in Windows path syntax (the documented examples) and in POSIX syntax.

#include "selection.h"

#include <QTest>

using namespace dq;
using namespace dq::app;

namespace {

// The drives as a row describes them: paths starting with `cdPrefix` lie on a CD-ROM drive, and
// every root has the label `label` ("<fail>": the query fails).
struct Row {
    PathSyntax syntax = PathSyntax::Windows;
    SavePathPolicy policy = SavePathPolicy::ByTargetFolder;
    bool setName = true;
    QString lastSavePath;
    QString history0;
    QString defaultSavePath;
    QString folder;
    QString results;
    QString cdPrefix;
    QString label = "<fail>";
    QString expected;
    QString message;
};

// Baseline Windows row that puts the last save folder, the default save folder and the current
// results file on three different drives (G:, H:, E:). The expected value therefore shows which
// folder the derived file ended up in.
Row windows(SavePathPolicy policy, const QString& folder, const QString& expected) {
    Row r;
    r.policy = policy;
    r.lastSavePath = "G:\\Out\\";
    r.defaultSavePath = "H:\\Reports\\";
    r.results = "E:\\Lists\\old.txt";
    r.folder = folder;
    r.expected = expected;
    return r;
}

// Starts from windows(), so policy, folder and expected carry over, along with setName = true and
// the "<fail>" label. It then switches the syntax and replaces the three paths with POSIX
// equivalents on the same pattern.
Row posix(SavePathPolicy policy, const QString& folder, const QString& expected) {
    Row r = windows(policy, folder, expected);
    r.syntax = PathSyntax::Posix;
    r.lastSavePath = "/g/out/";
    r.defaultSavePath = "/h/reports/";
    r.results = "/e/lists/old.txt";
    return r;
}

// Takes the row by value, applies the change to that copy and returns it. Nested with() calls can
// therefore stack several changes on one base row.
Row with(Row r, const std::function<void(Row&)>& change) {
    change(r);
    return r;
}

constexpr auto ByTarget = SavePathPolicy::ByTargetFolder;
constexpr auto Last = SavePathPolicy::UseLastSavePath;
constexpr auto Default = SavePathPolicy::UseDefaultSavePath;

} // namespace

// Registers Row with the meta-type system, which lets QTest::addColumn<Row> and QFETCH store it in
// a QVariant. This relies on Row being default-constructible and copyable, which its member
// initialisers keep.
Q_DECLARE_METATYPE(Row)

class SelectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ApplyTargetFolder's derivation, followed by the last or default save folder command it
    // runs, as the window performs them; `message` is that command's refusal.
    void derivation_data() {
        QTest::addColumn<Row>("row");
        // Each helper returns a change for with(). cd marks every path that starts with the prefix
        // as CD-ROM and sets the label in the same step. label sets only the label. noSetName
        // turns setName off, and noResults empties the results box.
        auto cd = [](const QString& prefix, const QString& label) {
            return [=](Row& r) {
                r.cdPrefix = prefix;
                r.label = label;
            };
        };
        auto label = [](const QString& l) { return [=](Row& r) { r.label = l; }; };
        auto noSetName = [](Row& r) { r.setName = false; };
        auto noResults = [](Row& r) { r.results.clear(); };

        // The worked examples.
        QTest::newRow("win folder")
            << windows(ByTarget, "D:\\Photos\\2009", "D:\\Photos\\2009.txt");
        // The trailing backslash is ignored, giving the same D:\Photos\2009.txt as the row above.
        QTest::newRow("win folder with backslash")
            << windows(ByTarget, "D:\\Photos\\2009\\", "D:\\Photos\\2009.txt");
        // F: is a CD-ROM whose label query succeeds with an empty label. The folder name Music is
        // moved into the current results folder E:\Lists.
        QTest::newRow("win cd folder")
            << with(windows(ByTarget, "F:\\Disc1\\Music", "E:\\Lists\\Music.txt"), cd("F:", ""));
        // With setName off, the results file keeps its old name old.txt even though the folder
        // comes from the CD rule.
        QTest::newRow("win cd folder, no set name")
            << with(with(windows(ByTarget, "F:\\Disc1\\Music", "E:\\Lists\\old.txt"), cd("F:", "")),
                    noSetName);
        // A labelled drive root is named after its letter followed by the label in parentheses,
        // and the file stays in the root: C:\C(System).txt.
        QTest::newRow("win labelled root")
            << with(windows(ByTarget, "C:\\", "C:\\C(System).txt"), label("System"));
        QTest::newRow("win unlabelled root")
            << with(windows(ByTarget, "C:\\", "C:\\C.txt"), label(""));
        // A labelled CD root uses the label alone as the name and goes into the results folder:
        // E:\Lists\HOLIDAY.txt.
        QTest::newRow("win cd root labelled")
            << with(windows(ByTarget, "F:\\", "E:\\Lists\\HOLIDAY.txt"), cd("F:", "HOLIDAY"));
        // The label query fails, as for a drive without a disc, so the CD rule does not apply and
        // the plain root name F.txt is placed in F:\.
        QTest::newRow("win cd drive without disc")
            << with(windows(ByTarget, "F:\\", "F:\\F.txt"), cd("F:", "<fail>"));
        // Under the Last policy the folder name 2009 is placed in the last save folder G:\Out\.
        QTest::newRow("win last") << windows(Last, "D:\\Photos\\2009", "G:\\Out\\2009.txt");
        QTest::newRow("win last, no set name")
            << with(windows(Last, "D:\\Photos\\2009", "G:\\Out\\old.txt"), noSetName);
        QTest::newRow("win default")
            << windows(Default, "D:\\Photos\\2009", "H:\\Reports\\2009.txt");

        // Edge cases.
        QTest::newRow("win cd folder, empty results box") << with(
            with(windows(ByTarget, "F:\\Disc1\\Music", "F:\\Disc1\\Music.txt"), cd("F:", "")),
            noResults);
        // With the results box empty there is no folder to put the CD-root name in, so the result
        // is the bare name HOLIDAY.txt.
        QTest::newRow("win cd root, empty results box")
            << with(with(windows(ByTarget, "F:\\", "HOLIDAY.txt"), cd("F:", "HOLIDAY")), noResults);
        QTest::newRow("win cd root without label, empty results box")
            << with(with(windows(ByTarget, "F:\\", "F.txt"), cd("F:", "")), noResults);
        // The refused move leaves the derived E:\Lists\2009.txt in place and reports the refusal.
        QTest::newRow("win last empty, no history")
            << with(windows(Last, "D:\\Photos\\2009", "E:\\Lists\\2009.txt"), [](Row& r) {
                   r.lastSavePath.clear();
                   r.message = "The Last Save Path is empty.";
               });
        // With the last save path empty, a history entry avoids the refusal. Its folder E:\Lists
        // is the same as the results folder, so the file stays E:\Lists\2009.txt.
        QTest::newRow("win last empty, history")
            << with(windows(Last, "D:\\Photos\\2009", "E:\\Lists\\2009.txt"), [](Row& r) {
                   r.lastSavePath.clear();
                   r.history0 = "E:\\Lists\\a.txt";
               });
        // A last save folder that lies on a CD-ROM (cdPrefix G:) is refused.
        QTest::newRow("win last on cd")
            << with(windows(Last, "D:\\Photos\\2009", "E:\\Lists\\2009.txt"), [](Row& r) {
                   r.cdPrefix = "G:";
                   r.message = "The Last Save Path is CDROM.";
               });
        QTest::newRow("win default empty")
            << with(windows(Default, "D:\\Photos\\2009", "E:\\Lists\\2009.txt"), [](Row& r) {
                   r.defaultSavePath.clear();
                   r.message =
                       "The Default Save Path has not been configued, click 'settings' to set.";
               });
        QTest::newRow("win last, no set name, empty results box")
            << with(with(windows(Last, "D:\\Photos\\2009", "G:\\Out\\"), noSetName), noResults);
        QTest::newRow("win default, no set name, empty results box") << with(
            with(windows(Default, "D:\\Photos\\2009", "H:\\Reports\\"), noSetName), noResults);
        // A drive root still gets its C(System) name when the Last policy then moves it.
        QTest::newRow("win root under last is named after its drive")
            << with(windows(Last, "C:\\", "G:\\Out\\C(System).txt"), label("System"));
        // A default save folder without a trailing backslash still gets a separator before the
        // file name.
        QTest::newRow("win default path without backslash")
            << with(windows(Default, "D:\\Photos\\2009", "H:\\Reports\\2009.txt"),
                    [](Row& r) { r.defaultSavePath = "H:\\Reports"; });

        // The same on POSIX paths; "/" is the one drive root.
        QTest::newRow("posix folder") << posix(ByTarget, "/d/photos/2009", "/d/photos/2009.txt");
        QTest::newRow("posix folder with slash")
            << posix(ByTarget, "/d/photos/2009/", "/d/photos/2009.txt");
        QTest::newRow("posix cd folder") << with(
            posix(ByTarget, "/media/disc1/music", "/e/lists/music.txt"), cd("/media/disc1", ""));
        QTest::newRow("posix cd folder, no set name") << with(
            with(posix(ByTarget, "/media/disc1/music", "/e/lists/old.txt"), cd("/media/disc1", "")),
            noSetName);
        // On POSIX a labelled root uses the label alone, with no drive letter.
        QTest::newRow("posix labelled root")
            << with(posix(ByTarget, "/", "/System.txt"), label("System"));
        // The default "<fail>" label makes the query fail, so the root is named "root".
        QTest::newRow("posix unlabelled root") << posix(ByTarget, "/", "/root.txt");
        // A slash inside the label becomes an underscore, so the label still forms a single file
        // name.
        QTest::newRow("posix root label with slash")
            << with(posix(ByTarget, "/", "/a_b.txt"), label("a/b"));
        QTest::newRow("posix cd root labelled")
            << with(posix(ByTarget, "/", "/e/lists/HOLIDAY.txt"), cd("/", "HOLIDAY"));
        QTest::newRow("posix cd root, query fails")
            << with(posix(ByTarget, "/", "/root.txt"), cd("/", "<fail>"));
        QTest::newRow("posix last") << posix(Last, "/d/photos/2009", "/g/out/2009.txt");
        QTest::newRow("posix last, no set name")
            << with(posix(Last, "/d/photos/2009", "/g/out/old.txt"), noSetName);
        QTest::newRow("posix default") << posix(Default, "/d/photos/2009", "/h/reports/2009.txt");
        QTest::newRow("posix cd folder, empty results box")
            << with(with(posix(ByTarget, "/media/disc1/music", "/media/disc1/music.txt"),
                         cd("/media/disc1", "")),
                    noResults);
        QTest::newRow("posix last empty, history")
            << with(posix(Last, "/d/photos/2009", "/e/lists/2009.txt"), [](Row& r) {
                   r.lastSavePath.clear();
                   r.history0 = "/e/lists/a.txt";
               });
        // A history entry without a folder part gives no folder, so the Last move is refused as if
        // nothing were stored.
        QTest::newRow("posix last empty, history without folder")
            << with(posix(Last, "/d/photos/2009", "/e/lists/2009.txt"), [](Row& r) {
                   r.lastSavePath.clear();
                   r.history0 = "a.txt";
                   r.message = "The Last Save Path is empty.";
               });
        QTest::newRow("posix default path without slash")
            << with(posix(Default, "/d/photos/2009", "/h/reports/2009.txt"),
                    [](Row& r) { r.defaultSavePath = "/h/reports"; });
        QTest::newRow("posix root under default is named after its label")
            << with(posix(Default, "/", "/h/reports/System.txt"), label("System"));
    }

    // Mirrors the window. It derives the results path first and then, only when d.then names a
    // save folder, plans that move. The move's results are used only when it is not refused;
    // otherwise the derived results stay and the refusal is compared.
    void derivation() {
        QFETCH(Row, row);
        SelectionSettings settings;
        settings.policy = row.policy;
        settings.setName = row.setName;
        settings.lastSavePath = row.lastSavePath;
        settings.firstFileHistoryEntry = row.history0;
        settings.defaultSavePath = row.defaultSavePath;
        DriveQueries drives;
        // An empty cdPrefix means no path is on a CD-ROM. Otherwise any path that starts with the
        // prefix string counts as one.
        drives.isCdromPath = [&](const QString& path) {
            return !row.cdPrefix.isEmpty() && path.startsWith(row.cdPrefix);
        };
        // The "<fail>" marker stands for a failed query (nullopt). Any other text, including an
        // empty one, is a successful label.
        drives.volumeLabel = [&](const QString&) -> std::optional<QString> {
            if (row.label == "<fail>")
                return std::nullopt;
            return row.label;
        };

        const TargetDerivation d =
            DeriveResultsPath(row.folder, row.results, settings, row.syntax, drives);
        QString results = d.results;
        QString message;
        // SaveFolder::None means no move runs, so message stays empty.
        if (d.then != SaveFolder::None) {
            const SaveFolderMove move =
                PlanSaveFolderMove(d.then, results, settings, row.syntax, drives);
            if (move.refusal.isEmpty())
                results = move.results;
            message = move.refusal;
        }
        QCOMPARE(results, row.expected);
        QCOMPARE(message, row.message);
    }

    // The folder a move needs, which the window creates as one level when it is missing, and the
    // message for when that fails.
    void moveFolder_data() {
        // The enum values are stored as ints and cast back to PathSyntax and SaveFolder in
        // moveFolder.
        QTest::addColumn<int>("syntax");
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("missing");
        const int win = int(PathSyntax::Windows);
        const int px = int(PathSyntax::Posix);
        const int last = int(SaveFolder::Last);
        const int def = int(SaveFolder::Default);
        const QString lastMissing = "The Last Save Path does not exist.";
        const QString defMissing = "The Default Save Path does not exist.";
        QTest::newRow("win last") << win << last << "G:\\Out\\"
                                  << "G:\\Out" << lastMissing;
        // A drive root keeps its backslash, and a bare "H:" in the next row stays unchanged.
        QTest::newRow("win default root") << win << def << "H:\\"
                                          << "H:\\" << defMissing;
        QTest::newRow("win drive only") << win << def << "H:"
                                        << "H:" << defMissing;
        QTest::newRow("posix last") << px << last << "/g/out/"
                                    << "/g/out" << lastMissing;
        QTest::newRow("posix default root") << px << def << "/"
                                            << "/" << defMissing;
        QTest::newRow("posix default no slash") << px << def << "/h/rep"
                                                << "/h/rep" << defMissing;
    }

    // Both save paths are set to the row's path, so whichever folder `which` selects reads it. The
    // file name x.txt has no folder part, and every row expects no refusal.
    void moveFolder() {
        QFETCH(int, syntax);
        QFETCH(int, which);
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, missing);
        SelectionSettings settings;
        settings.lastSavePath = path;
        settings.defaultSavePath = path;
        const SaveFolderMove move =
            PlanSaveFolderMove(SaveFolder(which), "x.txt", settings, PathSyntax(syntax), {});
        QCOMPARE(move.refusal, QString());
        QCOMPARE(move.folder, folder);
        QCOMPARE(move.missing, missing);
    }

    void driveRoot_data() {
        QTest::addColumn<int>("syntax");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("root");
        const int win = int(PathSyntax::Windows);
        const int px = int(PathSyntax::Posix);
        QTest::newRow("win root") << win << "D:\\" << true;
        QTest::newRow("win folder with backslash") << win << "D:\\Data\\" << false;
        QTest::newRow("posix root") << px << "/" << true;
        QTest::newRow("posix folder with slash") << px << "/data/" << false;
        // A POSIX path made only of slashes counts as the root.
        QTest::newRow("posix double slash") << px << "//" << true;
    }

    void driveRoot() {
        QFETCH(int, syntax);
        QFETCH(QString, path);
        QFETCH(bool, root);
        QCOMPARE(IsDriveRoot(path, PathSyntax(syntax)), root);
    }
};

// Runs the test slots without creating an application object.
QTEST_APPLESS_MAIN(SelectionTest)
#include "selection_test.moc"
