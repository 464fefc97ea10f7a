// The settings store: the save at close and the start-up load, through a restart; the load's
// order and stopping rules; InstallDir; where the store lives.

#include "mainwindowfixture.h"
#include "settingsstore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace dq::settings;

namespace {

// A folder the command-line tests may name; any other path counts as no folder.
const QString MusicFolder = "/srv/Music/";

// Holds the outcome of one load: complete is what LoadSettings returned, which the cases expect to
// be false once a stored value has the wrong type. applied lists, in call order, each folder the
// load handed to the applyTargetFolder hook.
struct Loaded {
    bool complete = false;
    QStringList applied; // folders handed to ApplyTargetFolder
};

// Runs LoadSettings with hooks the test can watch. The pump does nothing unless a case passes one,
// and the default save path goes straight to the fixture's dialog, so its text shows in state().
Loaded load(
    QSettings& store, MainWindowFixture& w, const QStringList& arguments = {},
    std::function<void()> pump = [] {}) {
    Loaded result;
    LoadHooks hooks;
    hooks.pump = std::move(pump);
    // Only MusicFolder counts as existing, with or without its trailing separator (chopped(1)
    // drops the final "/"). So the cases pass whichever form the load checks, and any other
    // argument is judged no folder.
    hooks.folderExists = [](const QString& path) {
        return path == MusicFolder || path == MusicFolder.chopped(1);
    };
    // Captures result by reference. This is sound only because the hooks are used inside the
    // LoadSettings call, while result is still alive.
    hooks.applyTargetFolder = [&result](const QString& folder) { result.applied << folder; };
    hooks.setDefaultSavePath = [&w](const QString& path) { w.dialog->setDefaultSavePath(path); };
    result.complete = LoadSettings(store, w.window, *w.dialog, arguments, hooks);
    return result;
}

// The store's values as "name=value" lines, in key order, read from the file itself.
QStringList storedLines(const QString& path) {
    // The file is read as raw text, not through QSettings, so the test sees the form actually
    // written (such as "Case=1" rather than a converted boolean).
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {"<no file>"};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // IniFormat puts keys that have no group under a [General] header. Dropping that header leaves
    // only the "name=value" lines, and empty lines are already skipped by the split.
    lines.removeAll("[General]");
    return lines;
}

} // namespace

class SettingsStoreTest : public QObject {
    Q_OBJECT
public:
    // home is the folder main() set as XDG_CONFIG_HOME before QApplication was created.
    // openStoreUsesOnlyTheUsersFile looks there for the user's file.
    explicit SettingsStoreTest(QString home) : m_home(std::move(home)) {}

private:
    QString m_home; // XDG_CONFIG_HOME; XDG_CONFIG_DIRS is its "system" subfolder
    QTemporaryDir m_dir;
    // Numbers the store files in order, so the first call gives store1.conf, the next store2.conf,
    // and so on.
    int m_files = 0;

    // A store file of its own for each use, holding `text`. A new name also keeps QSettings from
    // answering out of what it cached of an earlier file, so reading it is reading the disk.
    QString storeFile(const QByteArray& text = {}) {
        const QString path = m_dir.filePath(QStringLiteral("store%1.conf").arg(++m_files));
        QFile file(path);
        // A null text creates no file at all, so storeFile() names a store that does not exist
        // yet. A non-null empty text creates an empty file instead, which is why load() passes a
        // null array for the "empty store" row.
        if (!text.isNull() && file.open(QIODevice::WriteOnly))
            file.write(text);
        return path;
    }
    // The program ending and starting again: the file as the next run finds it.
    QString restart(const QString& path) {
        // The caller must first destroy the QSettings object that wrote path, so the disk holds
        // its last state. If path does not exist, QFile::copy fails, and the fresh name stays
        // missing and reads as an empty store.
        const QString copy = storeFile();
        QFile::copy(path, copy);
        return copy;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void saveThenLoadRestoresEveryValue_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("dateKind");
        QTest::addColumn<int>("folderMark");
        // Each row sets every option to "on", or, in the second row, every option to "off" with
        // index -1 (no selection) in both lists.
        QTest::newRow("options on") << true << 0 << 3;
        QTest::newRow("options off, no selections") << false << -1 << -1;
    }
    void saveThenLoadRestoresEveryValue() {
        QFETCH(bool, on);
        QFETCH(int, dateKind);
        QFETCH(int, folderMark);

        MainWindowFixture before;
        // Texts that an INI file treats specially, and twelve folders of which ten are kept.
        const QStringList odd = {
            "/a,b",        " /lead and trail ", "@at", "/q\"uote", "/back\\slash",
            "/semi;colon", "/line\nbreak",      "1",   "true",     "",
            "/eleventh",   "/twelfth"};
        // Twelve folder items, among them an empty one and one holding a line end. The save keeps
        // the first ten, so "/eleventh" and "/twelfth" must not reach the store.
        before.combo("ComboBox3")->addItems(odd);
        before.combo("ComboBox4")->addItems({"/out/a.txt", "/out/b,c.txt"});
        for (int i : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 15, 16, 17, 18})
            before.check(i)->setChecked(on);
        before.edit("Edit3")->setText(on ? "txt;doc" : "12");
        before.edit("Edit4")->setText(on ? "a,b ;\"c\"" : "");
        before.combo("ComboBox1")->setCurrentIndex(dateKind);
        before.combo("ComboBox2")->setCurrentIndex(folderMark);

        // Here the file does not exist before the save, so the save itself must create it.
        const QString path = storeFile();
        {
            // The inner scope destroys the QSettings object before storedLines reads the file, so
            // the file on disk holds the whole save.
            QSettings store(path, QSettings::IniFormat);
            QVERIFY(SaveSettings(store, before.window));
        }
        // Booleans as 1/0 and indexes as plain numbers, not as QSettings' own "true"/"false".
        const QStringList lines = storedLines(path);
        QVERIFY(lines.contains(QStringLiteral("Case=%1").arg(on ? 1 : 0)));
        QVERIFY(lines.contains(QStringLiteral("Systemfile=%1").arg(on ? 1 : 0)));
        QVERIFY(lines.contains(QStringLiteral("Filedatetype=%1").arg(dateKind)));
        QVERIFY(lines.contains(QStringLiteral("Foldermark=%1").arg(folderMark)));
        // Folder10 would hold the eleventh item, and only Folder0 to Folder9 are written.
        QVERIFY(!lines.contains("Folder10=/eleventh"));

        MainWindowFixture after;
        QSettings store(restart(path), QSettings::IniFormat);
        // The "::" prefix is needed because the member slot load() hides the namespace helper of
        // the same name.
        QVERIFY(::load(store, after).complete);

        // Removing index 11 before index 10 keeps index 10 pointing at "/eleventh". before's
        // history then matches the ten items kept, and after the load the target and results boxes
        // show their first items.
        before.combo("ComboBox3")->removeItem(11);
        before.combo("ComboBox3")->removeItem(10);
        before.combo("ComboBox3")->setCurrentIndex(0);
        before.combo("ComboBox4")->setCurrentIndex(0);
        // States the expected state of ComboBox1: enabled exactly when the "File date" box is on,
        // as the toggled connection in the fixture makes it.
        before.combo("ComboBox1")->setEnabled(on);
        QCOMPARE(after.state(), before.state());
    }

    // The load's cases, each a store as the program finds it at start (and the first command-line
    // argument), and facts about the windows afterwards. "Stored:" lists what the store holds
    // after the load; "Applied:" the folders given to ApplyTargetFolder.
    void load_data() {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QStringList>("facts");

        // Builds thirteen keys, Folder0=/f0 through Folder12=/f12.
        QByteArray folders;
        for (int i = 0; i <= 12; ++i)
            folders +=
                QByteArray("Folder") + QByteArray::number(i) + "=/f" + QByteArray::number(i) + "\n";

        // A null store means no file at all, and the facts list the defaults the fixture and
        // dialog start with.
        QTest::newRow("first start: empty store")
            << QByteArray() << QString() << true
            << QStringList{"Folder history: ", "File history: ",    "CheckBox15: on",
                           "CheckBox16: on",   "CheckBox7: off",    "ComboBox1: 2 disabled",
                           "ComboBox2: 0",     "DefaultSavePath: ", "SavePath: 2",
                           "Setname: on",      "ContextMenu: on",   "Skin: off",
                           "Stored: ",         "Applied: "};
        QTest::newRow("Folder0 to Folder12: ten kept, the rest deleted")
            << folders << QString() << true
            << QStringList{"Folder history: /f0|/f1|/f2|/f3|/f4|/f5|/f6|/f7|/f8|/f9",
                           "Target box: /f0",
                           "Stored: Folder0 Folder1 Folder2 Folder3 Folder4 Folder5 Folder6 "
                           "Folder7 Folder8 Folder9"};
        // Reading stops at the first missing index. Folder3 is then neither read nor deleted, yet
        // File0 still loads, because the file history is read on its own.
        QTest::newRow("no Folder2: Folder3 neither read nor deleted")
            << QByteArray("Folder0=/a\nFolder1=/b\nFolder3=/d\nFile0=/r.txt\n") << QString() << true
            << QStringList{"Folder history: /a|/b", "Results box: /r.txt",
                           "Stored: File0 Folder0 Folder1 Folder3"};
        QTest::newRow("dialog values")
            << QByteArray("Setname=0\nContextMenu=0\nSkin=1\nSavePath=1\n") << QString() << true
            << QStringList{"Setname: off", "ContextMenu: off", "Skin: on", "SavePath: 1"};
        QTest::newRow("SavePath 7 is the default save path")
            << QByteArray("SavePath=7\n") << QString() << true << QStringList{"SavePath: 3"};
        QTest::newRow("any non-zero number is on")
            << QByteArray("Case=-5\nSystemfile=0\n") << QString() << true
            << QStringList{"CheckBox18: on", "CheckBox15: off"};
        QTest::newRow("DefaultSavePath gains one separator")
            << QByteArray("DefaultSavePath=/out\n") << QString() << true
            << QStringList{"DefaultSavePath: /out/", "Edit1: /out/"};
        QTest::newRow("DefaultSavePath with separator unchanged")
            << QByteArray("DefaultSavePath=/out/\n") << QString() << true
            << QStringList{"DefaultSavePath: /out/", "Edit1: /out/"};
        QTest::newRow("DefaultSavePath empty")
            << QByteArray("DefaultSavePath=\n") << QString() << true
            << QStringList{"DefaultSavePath: ", "Edit1: "};
        QTest::newRow("Filedatetype 5 leaves no selection")
            << QByteArray("Filedatetype=5\n") << QString() << true
            << QStringList{"ComboBox1: -1 disabled"};
        QTest::newRow("Filedate on enables the date kind")
            << QByteArray("Filedate=1\nFiledatetype=0\n") << QString() << true
            << QStringList{"CheckBox7: on", "ComboBox1: 0 enabled"};
        QTest::newRow("texts that look like other things are texts")
            << QByteArray("Inputtype=12\nInputname=a,b\n") << QString() << true
            << QStringList{"Edit3: 12", "Edit4: a,b"};
        // Case fails to read as a number. Wholeword, read before it, turns CheckBox11 on.
        // CheckBox18 stays off, and Filesize and Hiddenfile are never read, so CheckBox4 stays off
        // and CheckBox16 keeps its default on. The command-line folder is not applied either.
        QTest::newRow("Case stored as a text stops the load there")
            << QByteArray("Folder0=/a\nWholeword=1\nCase=abc\nFilesize=1\nHiddenfile=0\n")
            << MusicFolder << false
            << QStringList{"Folder history: /a", "CheckBox11: on", "CheckBox18: off",
                           "CheckBox4: off",     "CheckBox16: on", "Target box: /a",
                           "Applied: "};
        QTest::newRow("QSettings' own boolean text is no number")
            << QByteArray("Imagefile=true\nMediafile=1\n") << QString() << false
            << QStringList{"CheckBox2: off", "CheckBox1: off"};
        // 4294967297 is 2^32 + 1, so it fits no 32-bit int. SavePath keeps its default 2, and Case
        // after it is never read.
        QTest::newRow("a number beyond 32 bits is no integer")
            << QByteArray("SavePath=4294967297\nCase=1\n") << QString() << false
            << QStringList{"SavePath: 2", "CheckBox18: off"};
        // "@Rect(...)" is QSettings' text for a rectangle, so Folder1 is no string. The folder
        // history keeps only "/a", and File0 is never reached.
        QTest::newRow("a typed history item stops the load before the other history")
            << QByteArray("Folder0=/a\nFolder1=@Rect(1 2 3 4)\nFile0=/r.txt\n") << QString()
            << false << QStringList{"Folder history: /a", "File history: "};
        QTest::newRow("command-line folder kept as given, then applied")
            << QByteArray("Folder0=/a\n") << MusicFolder << true
            << QStringList{"Folder history: /a", "Target box: " + MusicFolder,
                           "Applied: " + MusicFolder};
        QTest::newRow("command-line argument that is no folder is ignored")
            << QByteArray("Folder0=/a\n") << "/srv/Music/song.mp3" << true
            << QStringList{"Target box: /a", "Applied: "};
    }
    void load() {
        QFETCH(QByteArray, store);
        QFETCH(QString, argument);
        QFETCH(bool, complete);
        QFETCH(QStringList, facts);

        // Every non-empty store gets a [General] header, so QSettings reads its keys as top-level
        // keys.
        const QString path = storeFile(store.isEmpty() ? QByteArray() : "[General]\n" + store);
        MainWindowFixture w;
        Loaded loaded;
        {
            QSettings settings(path, QSettings::IniFormat);
            loaded = ::load(settings, w, argument.isNull() ? QStringList() : QStringList{argument});
        }
        QCOMPARE(loaded.complete, complete);

        QSettings reread(restart(path), QSettings::IniFormat);
        QStringList state = w.state();
        state << "Stored: " + reread.allKeys().join(' ') << "Applied: " + loaded.applied.join(' ');
        // Facts are checked by membership only. Each row therefore names just the lines it cares
        // about, in any order, and a failure prints the whole state.
        for (const QString& fact : facts) {
            if (!state.contains(fact))
                QFAIL(qPrintable("Expected \"" + fact + "\" in:\n" + state.join('\n')));
        }
    }

    // The pump comes after both histories and before everything else; a pump that closes the
    // main window for good ends the load quietly.
    void pumpRunsBetweenHistoriesAndOptions() {
        const QByteArray text = "[General]\nFolder0=/a\nFile0=/r.txt\nCase=1\n";
        {
            MainWindowFixture w;
            QSettings store(storeFile(text), QSettings::IniFormat);
            QStringList seen;
            ::load(store, w, {}, [&] {
                seen << w.combo("ComboBox3")->currentText() << w.combo("ComboBox4")->currentText()
                     << (w.check(18)->isChecked() ? "Case on" : "Case off");
            });
            QCOMPARE(seen, (QStringList{"/a", "/r.txt", "Case off"}));
            QVERIFY(w.check(18)->isChecked());
        }
        // Only values that need no control, so that going on would show only in the hooks.
        auto* w = new MainWindowFixture;
        QSettings store(storeFile("[General]\nFolder0=/a\n"), QSettings::IniFormat);
        QStringList asked;
        LoadHooks hooks;
        hooks.pump = [&w] {
            delete w;
            w = nullptr;
        };
        hooks.folderExists = [&asked](const QString& path) {
            asked << path;
            return true;
        };
        // The window and dialog references are taken before the pump deletes them. The load must
        // still report complete, and it must never ask folderExists about the command-line folder.
        QVERIFY(LoadSettings(store, w->window, *w->dialog, {MusicFolder}, hooks));
        QCOMPARE(w, nullptr);
        QCOMPARE(asked, QStringList());
    }

    // The save's handling of the history values already in the store.
    void saveHistory_data() {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("stored");

        QByteArray eight;
        for (int i = 0; i < 8; ++i)
            eight += "Folder" + QByteArray::number(i) + "=/old\n";
        QTest::newRow("12 items: ten written, a Folder10 left behind deleted")
            << QByteArray("Folder10=/old\nFolder11=/old\n") << 12
            << "Folder0=/0 Folder1=/1 Folder2=/2 Folder3=/3 Folder4=/4 Folder5=/5 Folder6=/6 "
               "Folder7=/7 Folder8=/8 Folder9=/9";
        QTest::newRow("3 items where the store held 8")
            << eight << 3 << "Folder0=/0 Folder1=/1 Folder2=/2";
        // One item is saved over Folder0, Folder1, Folder2 and Folder4. Folder0 is overwritten and
        // Folder1 and Folder2 are deleted; deleting stops at the missing Folder3, so Folder4
        // survives.
        QTest::newRow("deleting stops at the first gap")
            << QByteArray("Folder0=/old\nFolder1=/old\nFolder2=/old\nFolder4=/old\n") << 1
            << "Folder0=/0 Folder4=/old";
        QTest::newRow("empty history") << QByteArray("Folder0=/old\n") << 0 << "";
    }
    void saveHistory() {
        QFETCH(QByteArray, store);
        QFETCH(int, items);
        QFETCH(QString, stored);

        MainWindowFixture w;
        for (int i = 0; i < items; ++i)
            w.combo("ComboBox3")->addItem(QStringLiteral("/%1").arg(i));
        const QString path = storeFile("[General]\n" + store);
        {
            QSettings settings(path, QSettings::IniFormat);
            QVERIFY(SaveSettings(settings, w.window));
        }
        // Keeps only the "FolderN=" lines, then sorts them by the number between "Folder" (six
        // characters) and "=". Folder10 thus sorts after Folder9 rather than after Folder1.
        QStringList folders = storedLines(path).filter(QRegularExpression("^Folder\\d"));
        std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
            return a.mid(6, a.indexOf('=') - 6).toInt() < b.mid(6, b.indexOf('=') - 6).toInt();
        });
        QCOMPARE(folders.join(' '), stored);
    }

    void saveReportsAStoreThatCannotBeWritten() {
        // The store's path runs through an ordinary file, so its folder can never be created and
        // the save must report false.
        const QString blocker = storeFile("a file, not a folder");
        MainWindowFixture w;
        QSettings store(blocker + "/Tarnwick/Dirquill.conf", QSettings::IniFormat);
        QVERIFY(!SaveSettings(store, w.window));
    }

    void readInstallDir_data() {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QString>("installDir");
        QTest::newRow("missing: the program's folder") << QByteArray() << "/usr/bin/";
        QTest::newRow("separator appended")
            << QByteArray("Installdir=/opt/Tools Lists\n") << "/opt/Tools Lists/";
        QTest::newRow("separator kept") << QByteArray("Installdir=/opt/tools/\n") << "/opt/tools/";
        QTest::newRow("empty: a lone separator") << QByteArray("Installdir=\n") << "/";
        QTest::newRow("not a text: the program's folder")
            << QByteArray("Installdir=@Rect(1 2 3 4)\n") << "/usr/bin/";
    }
    void readInstallDir() {
        QFETCH(QByteArray, store);
        QFETCH(QString, installDir);
        QSettings settings(storeFile("[General]\n" + store), QSettings::IniFormat);
        // The program's folder is passed without a separator. The "missing" and "not a text" rows
        // expect it back with one appended.
        QCOMPARE(ReadInstallDir(settings, "/usr/bin"), installDir);
    }

    // The user's own file, created on first opening; no organisation-wide or system-wide file
    // supplies values.
    void openStoreUsesOnlyTheUsersFile() {
        // QSettings puts the user-scope file of organisation "Tarnwick" and application "Dirquill"
        // at this path under XDG_CONFIG_HOME. The two files written below are the
        // organisation-wide file and the system-wide file, under XDG_CONFIG_DIRS.
        const QString userFile = m_home + "/Tarnwick/Dirquill.conf";
        QVERIFY(!QFile::exists(userFile));
        for (const QString& other :
             {m_home + "/Tarnwick.conf", m_home + "/system/Tarnwick/Dirquill.conf"}) {
            QDir().mkpath(QFileInfo(other).absolutePath());
            QFile file(other);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\nFolder0=/elsewhere\nInstalldir=/elsewhere\n");
        }
        const std::unique_ptr<QSettings> store = OpenStore();
        QCOMPARE(store->fileName(), userFile);
        QVERIFY(QFile::exists(userFile));
        // Both other files hold Folder0 and Installdir. Neither may show through the user's store,
        // so Installdir falls back to the program's folder.
        QVERIFY(!store->contains("Folder0"));
        QCOMPARE(ReadInstallDir(*store, "/usr/bin"), QString("/usr/bin/"));
    }
};

// This custom main, rather than QTEST_MAIN, sets the XDG variables before QApplication exists. The
// temporary home is declared first, so it outlives the test object that points into it.
int main(int argc, char** argv) {
    // The store's location comes from the environment, which QSettings reads once.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(home.filePath("system")));
    QApplication app(argc, argv);
    SettingsStoreTest test(home.path());
    return QTest::qExec(&test, argc, argv);
}

#include "settingsstore_test.moc"
