// The settings dialog: its layout, the rules of "Ok" and "Cancel", the folder button, and the
// file-manager entry that "Ok" makes or removes.

#include "filemanagerentries.h"
#include "mainwindowfixture.h"
#include "scripteddialogs.h"
#include "settingsstore.h"
#include "tform5.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace dq::settings;

namespace {

// The title|text entry the scripted boxes record when "Ok" rejects an empty Default Save Path. It
// is compared as a whole entry of boxes.shown.
const QString NotConfigured = "Information|The Default Save Path has not been configued.";

// Returns the file's bytes, or the marker "<missing>" when it cannot be opened. This way a missing
// file fails a comparison or a contains check instead of matching empty content.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Each test starts from a cleared, synced store and its own XDG_DATA_HOME (data1, data2, ...)
// under one temporary folder. Entries made by one test can therefore never satisfy another test's
// checks.
class TForm5Test : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_data;       // XDG_DATA_HOME of the current test
    QString m_installDir; // InstallDir, with a blank in it
    // Counts afterOk calls since init reset it to 0. Tests read it as "Ok finished and closed the
    // dialog".
    int m_afterOk = 0;
    // Numbers the tests so each gets its own data folder and restart copy.
    int m_tests = 0;

    // Installs the hooks every test relies on: paths under "/media/cdrom" count as CD-ROM,
    // installDir returns m_installDir, and each afterOk call adds one to m_afterOk. It must run
    // before "Ok" is pressed, because checks such as m_afterOk == 1 only hold with this counter
    // installed.
    void setUpDialog(TForm5& dialog) {
        TForm5Hooks hooks;
        hooks.isCdromPath = [](const QString& path) { return path.startsWith("/media/cdrom"); };
        hooks.installDir = [this] { return m_installDir; };
        hooks.afterOk = [this] { ++m_afterOk; };
        dialog.setHooks(std::move(hooks));
    }
    // Finds a control by object name. qFatal stops the whole run on a wrong name instead of
    // letting the test dereference null.
    template <typename T> static T* child(TForm5& dialog, const char* name) {
        T* w = dialog.findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    static QString storedValue(const char* key) {
        const auto store = OpenStore();
        return store->contains(QLatin1String(key)) ? store->value(QLatin1String(key)).toString()
                                                   : QStringLiteral("<none>");
    }
    // True only if every listed entry file exists, and also true for an empty list. With only some
    // files present, both this and noEntryExists return false.
    bool entriesExist() const {
        for (const QString& path : dq::platform::FileManagerEntryFiles(m_data)) {
            if (!QFile::exists(path))
                return false;
        }
        return true;
    }
    // True only if none of the listed entry files exists.
    bool noEntryExists() const {
        for (const QString& path : dq::platform::FileManagerEntryFiles(m_data)) {
            if (QFile::exists(path))
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The folder name holds a blank and ends with a separator, so the Exec check further down
        // sees the path quoted and joined directly to "dirquill".
        m_installDir = m_dir.filePath("Dirquill Tools/");
    }
    void init() {
        const auto store = OpenStore();
        // Clearing and syncing writes an empty store to disk, so settings from an earlier test
        // cannot leak in.
        store->clear();
        store->sync();
        // For example, the third test gets "<tmp>/data3". The variable is set before each test so
        // the entry code looks in the new folder.
        m_data = m_dir.filePath(QStringLiteral("data%1").arg(++m_tests));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data));
        m_afterOk = 0;
    }

    void layout() {
        TForm5 dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Settings"));
        auto* tabs = child<QTabWidget>(dialog, "PageControl1");
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QString("General"));
        QCOMPARE(tabs->tabText(1), QString("Results' Save Path "));
        QCOMPARE(tabs->currentIndex(), 0);

        QCOMPARE(child<QCheckBox>(dialog, "CheckBox2")->text(),
                 QString("Integrated with Windows Explorer context menu"));
        QCOMPARE(child<QCheckBox>(dialog, "CheckBox1")->text(),
                 QString("Auto set results' filename by target directory Name"));
        // CheckBox3 exists but is hidden. It is still stored as "Skin" by "Ok".
        QVERIFY(!child<QCheckBox>(dialog, "CheckBox3")->isVisibleTo(&dialog));
        QCOMPARE(child<QRadioButton>(dialog, "RadioButton1")->text(),
                 QString("Always use the Last Save Path"));
        QCOMPARE(child<QRadioButton>(dialog, "RadioButton2")->text(),
                 QString("Auto change Save Path by target directory"));
        QCOMPARE(child<QRadioButton>(dialog, "RadioButton3")->text(),
                 QString("Always use the Default Save Path"));
        QCOMPARE(child<QLabel>(dialog, "Label1")->text(), QString("Default Save Results Path :"));
        QCOMPARE(child<QPushButton>(dialog, "BitBtn1")->toolTip(), QString("Select a folder"));
        QVERIFY(!child<QPushButton>(dialog, "BitBtn1")->icon().isNull());
        QCOMPARE(child<QPushButton>(dialog, "Button1")->text(), QString("Ok"));
        QCOMPARE(child<QPushButton>(dialog, "Button2")->text(), QString("Cancel"));

        // The initial settings.
        QVERIFY(dialog.contextMenu());
        QVERIFY(dialog.setName());
        QVERIFY(!child<QCheckBox>(dialog, "CheckBox3")->isChecked());
        QCOMPARE(dialog.savePathPolicy(), TForm5::ByTargetFolder);
        QCOMPARE(dialog.defaultSavePath(), QString());

        // A fixed border and only a close button.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowContextHelpButtonHint)));
    }

    // Each row picks a policy, types into Edit1 and presses "Ok". Edit1 keeps the trimmed typed
    // text, while the live and stored path gain a trailing "/". For example, "/a" stays "/a" in
    // Edit1 but becomes "/a/" elsewhere. " \t/srv/Out/  " trims to "/srv/Out/", which already ends
    // in "/" and is not doubled.
    void ok_data() {
        QTest::addColumn<QString>("policy"); // the radio button selected
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("edit1");           // Edit1 afterwards
        QTest::addColumn<QString>("defaultSavePath"); // DefaultSavePath afterwards
        QTest::addColumn<QString>("stored");          // the stored "DefaultSavePath"
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("closed");

        // Under the default-save-path policy, blanks trim to empty: the message is shown, nothing
        // is stored and the dialog stays open.
        QTest::newRow("default save path policy with only blanks")
            << "RadioButton3"
            << "   "
            << ""
            << ""
            << "<none>" << QStringList{NotConfigured} << false;
        QTest::newRow("default save path policy with a folder")
            << "RadioButton3"
            << "/srv/Out"
            << "/srv/Out"
            << "/srv/Out/"
            << "/srv/Out/" << QStringList() << true;
        QTest::newRow("blanks and control characters trimmed")
            << "RadioButton2"
            << " \t/srv/Out/  "
            << "/srv/Out/"
            << "/srv/Out/"
            << "/srv/Out/" << QStringList() << true;
        QTest::newRow("two characters gain the separator too") << "RadioButton1"
                                                               << "/a"
                                                               << "/a"
                                                               << "/a/"
                                                               << "/a/" << QStringList() << true;
        // Under a policy other than RadioButton3, an empty path is accepted and stored as ""
        // rather than left absent.
        QTest::newRow("empty is allowed under the other policies") << "RadioButton2"
                                                                   << ""
                                                                   << ""
                                                                   << ""
                                                                   << "" << QStringList() << true;
    }
    void ok() {
        QFETCH(QString, policy);
        QFETCH(QString, typed);
        QFETCH(QString, edit1);
        QFETCH(QString, defaultSavePath);
        QFETCH(QString, stored);
        QFETCH(QStringList, shown);
        QFETCH(bool, closed);

        ScriptedDialogs boxes;
        TForm5 dialog;
        setUpDialog(dialog);
        dialog.show();
        child<QRadioButton>(dialog, qPrintable(policy))->setChecked(true);
        child<QLineEdit>(dialog, "Edit1")->setText(typed);
        // A real mouse click, so the button's signal connection is exercised as well as the
        // handler.
        QTest::mouseClick(child<QPushButton>(dialog, "Button1"), Qt::LeftButton);

        QCOMPARE(boxes.shown, shown);
        QCOMPARE(child<QLineEdit>(dialog, "Edit1")->text(), edit1);
        QCOMPARE(dialog.defaultSavePath(), defaultSavePath);
        QCOMPARE(storedValue("DefaultSavePath"), stored);
        QCOMPARE(!dialog.isVisible(), closed);
        // afterOk runs exactly once on an accepted "Ok" and never when the dialog stays open.
        QCOMPARE(m_afterOk, closed ? 1 : 0);
        if (!closed) {
            // Nothing stored, nothing made; the second tab with the edit box to put it right.
            QCOMPARE(storedValue("SavePath"), QString("<none>"));
            QVERIFY(noEntryExists());
            QCOMPARE(child<QTabWidget>(dialog, "PageControl1")->currentIndex(), 1);
            QCOMPARE(dialog.focusWidget(), child<QLineEdit>(dialog, "Edit1"));
        }
    }

    // "Ok" stores the dialog's values as 1/0 and numbers, and the next start loads them back.
    void okValuesComeBackAfterRestart() {
        {
            TForm5 dialog;
            setUpDialog(dialog);
            child<QCheckBox>(dialog, "CheckBox1")->setChecked(false);
            child<QCheckBox>(dialog, "CheckBox2")->setChecked(false);
            child<QCheckBox>(dialog, "CheckBox3")->setChecked(true);
            child<QRadioButton>(dialog, "RadioButton1")->setChecked(true);
            child<QLineEdit>(dialog, "Edit1")->setText("/srv/Keep Here");
            // Button1Click is called on a dialog that was never shown; the "Ok" logic does not
            // need the window on screen.
            dialog.Button1Click();
        }
        const QString file = OpenStore()->fileName();
        const QByteArray text = readAll(file);
        // Each value is matched with its newline, so "SavePath=1\n" cannot be satisfied by the
        // DefaultSavePath line. The blank in the path is expected to be written as it stands.
        for (const char* line : {"Setname=0\n", "ContextMenu=0\n", "Skin=1\n", "SavePath=1\n",
                                 "DefaultSavePath=/srv/Keep Here/\n"})
            QVERIFY2(text.contains(line), text.constData());

        // A copy of the file, so that it is read from the disk as the next start would.
        const QString copy = m_dir.filePath(QStringLiteral("restart%1.conf").arg(m_tests));
        QVERIFY(QFile::copy(file, copy));
        QSettings store(copy, QSettings::IniFormat);
        MainWindowFixture w;
        LoadHooks hooks;
        // Loading is driven without an event pump. The default path is routed to the fixture's
        // dialog so the "Edit1" fact can be checked.
        hooks.pump = [] {};
        hooks.setDefaultSavePath = [&w](const QString& path) {
            w.dialog->setDefaultSavePath(path);
        };
        QVERIFY(LoadSettings(store, w.window, *w.dialog, {}, hooks));
        const QStringList state = w.state();
        for (const char* fact : {"Setname: off", "ContextMenu: off", "Skin: on", "SavePath: 1",
                                 "DefaultSavePath: /srv/Keep Here/", "Edit1: /srv/Keep Here/"})
            QVERIFY2(state.contains(QString(fact)), fact);
    }

    // Cancel and the title-bar close button store nothing and leave the entry as it is, but the
    // changes made in the dialog stay the live settings.
    void cancelKeepsLiveChangesOnly_data() {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close button") << true;
    }
    void cancelKeepsLiveChangesOnly() {
        QFETCH(bool, closeButton);
        ScriptedDialogs boxes;
        TForm5 dialog;
        setUpDialog(dialog);
        // The first "Ok" with the initial settings makes the entries, stores SavePath "2" and an
        // empty DefaultSavePath, and brings m_afterOk to 1. The checks after the close compare
        // against these values.
        dialog.Button1Click();
        QVERIFY(entriesExist());

        dialog.show();
        child<QRadioButton>(dialog, "RadioButton1")->setChecked(true);
        child<QCheckBox>(dialog, "CheckBox2")->setChecked(false);
        // Answers the single folder request that the BitBtn1 click makes.
        boxes.folders.push_back("/srv/Picked");
        QTest::mouseClick(child<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
        if (closeButton)
            dialog.close();
        else
            QTest::mouseClick(child<QPushButton>(dialog, "Button2"), Qt::LeftButton);

        QVERIFY(!dialog.isVisible());
        // The dialog's controls keep the changes after closing, while the store and the entry
        // still hold what the first "Ok" wrote.
        QCOMPARE(dialog.savePathPolicy(), TForm5::UseLastSavePath);
        QCOMPARE(dialog.defaultSavePath(), QString("/srv/Picked/"));
        QCOMPARE(storedValue("SavePath"), QString("2"));
        QCOMPARE(storedValue("DefaultSavePath"), QString(""));
        QVERIFY(entriesExist());
        QCOMPARE(m_afterOk, 1);
    }

    void fileManagerEntryFollowsTheOption() {
        ScriptedDialogs boxes;
        {
            // The option starts on, yet nothing is made before the first "Ok"; with it off, an
            // "Ok" where there is no entry changes nothing at all.
            TForm5 dialog;
            setUpDialog(dialog);
            // Checking that the data folder does not exist proves nothing was made, not even the
            // folder itself.
            QVERIFY(!QDir(m_data).exists());
            child<QCheckBox>(dialog, "CheckBox2")->setChecked(false);
            dialog.Button1Click();
            QVERIFY(!QDir(m_data).exists());
        }
        TForm5 dialog;
        setUpDialog(dialog);
        dialog.Button1Click();
        QVERIFY(entriesExist());
        // Only the first listed entry file's text is inspected.
        const QString entry = dq::platform::FileManagerEntryFiles(m_data).constFirst();
        const QByteArray first = readAll(entry);
        // The install path and "dirquill" are quoted together, so the blank in "Dirquill Tools"
        // stays within one argument, followed by %f.
        QVERIFY2(first.contains("Exec=\"" + QFile::encodeName(m_installDir) + "dirquill\" %f"),
                 first.constData());

        // A second "Ok" with the option on leaves the entry byte for byte the same.
        dialog.Button1Click();
        QCOMPARE(readAll(entry), first);

        child<QCheckBox>(dialog, "CheckBox2")->setChecked(false);
        // Turning the option off and pressing "Ok" removes every entry file without showing any
        // box.
        dialog.Button1Click();
        QVERIFY(noEntryExists());
        QVERIFY(boxes.shown.isEmpty());
    }

    // An entry that cannot be made is reported; the dialog stays open, and what was stored
    // stays stored.
    void failedEntryKeepsTheDialogOpen() {
        // A plain file is put where the data folder should be, so the entry cannot be made beneath
        // it.
        QFile blocker(m_data);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        ScriptedDialogs boxes;
        TForm5 dialog;
        setUpDialog(dialog);
        dialog.show();
        child<QRadioButton>(dialog, "RadioButton1")->setChecked(true);
        // SavePath is written as "1" before the entry fails. The error then keeps the dialog
        // visible and stops afterOk from running.
        dialog.Button1Click();

        QCOMPARE(boxes.shown.size(), 1);
        // The error box is titled "Dirquill" and names the data folder in its text.
        QVERIFY2(boxes.shown.constFirst().startsWith("Dirquill|"), qPrintable(boxes.shown[0]));
        QVERIFY(boxes.shown.constFirst().contains(m_data));
        QCOMPARE(boxes.icons, QList<dq::ui::Dialogs::Icon>{dq::ui::Dialogs::Icon::Error});
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_afterOk, 0);
        QCOMPARE(storedValue("SavePath"), QString("1"));
    }

    void folderButton_data() {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("defaultSavePath");
        QTest::addColumn<QStringList>("shown");
        const QString picker = "folder|Configue Default Save folder";
        // An empty pick stands for a cancelled picker, which keeps "/srv/Old/".
        QTest::newRow("cancelled") << ""
                                   << "/srv/Old/" << QStringList{picker};
        // Matched by the CD-ROM hook from setUpDialog: an information box follows the picker and
        // the old path stays.
        QTest::newRow("on a CD-ROM")
            << "/media/cdrom/Lists"
            << "/srv/Old/" << QStringList{picker, "Information|The Save folder is CDROM."};
        QTest::newRow("a folder gains its separator") << "/srv/New Lists"
                                                      << "/srv/New Lists/" << QStringList{picker};
        // "/" already ends in the separator, so it is not turned into "//".
        QTest::newRow("the root keeps its one separator") << "/"
                                                          << "/" << QStringList{picker};
    }
    void folderButton() {
        QFETCH(QString, picked);
        QFETCH(QString, defaultSavePath);
        QFETCH(QStringList, shown);

        ScriptedDialogs boxes;
        boxes.folders.push_back(picked);
        TForm5 dialog;
        setUpDialog(dialog);
        // Seeds a known previous path, so the rows can show whether a pick replaced it.
        dialog.setDefaultSavePath("/srv/Old/");
        dialog.BitBtn1Click();
        QCOMPARE(boxes.shown, shown);
        QCOMPARE(dialog.defaultSavePath(), defaultSavePath);
        QCOMPARE(child<QLineEdit>(dialog, "Edit1")->text(), defaultSavePath);
        // At once, not only at "Ok".
        QCOMPARE(storedValue("DefaultSavePath"), QString("<none>"));
    }
};

int main(int argc, char** argv) {
    // The store and the data folder come from the environment, which QSettings reads once.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    TForm5Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tform5_test.moc"
