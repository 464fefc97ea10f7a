// The main window as a user meets it: builds run from its controls on a small tree, Stop and
// close during a build, the busy rules, the refusals, the selection handlers, F1, and the
// settings surviving a restart. Every box and dialog is answered by ScriptedDialogs.

#include "programwindows.h"
#include "scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace dq;
using Button = ui::Dialogs::Button;

// Records what the window hands to the desktop to open, instead of opening it.
class OpenCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

namespace {

struct Program : ProgramWindows {
    QComboBox* target() { return w<QComboBox>("ComboBox3"); }
    // Points a build at a folder and a results file that does not exist yet.
    void aim(const QString& folder, const QString& list) {
        QFile::remove(list);
        target()->setEditText(folder);
        results()->setEditText(list);
    }
    QComboBox* results() { return w<QComboBox>("ComboBox4"); }
    QToolButton* build() { return w<QToolButton>("SpeedButton1"); }
    QToolButton* exit() { return w<QToolButton>("SpeedButton2"); }
    bool busy() { return !w<QProgressBar>("ProgressBar1")->isHidden(); }
    QStringList viewerLines() { return form4.RichEdit1->toPlainText().split('\n'); }

    // Runs `atPump` once, at the first moment the build lets the window run.
    void buildWith(std::function<void()> atPump) {
        if (atPump)
            QTimer::singleShot(0, &form1, std::move(atPump));
        build()->click();
    }
};

QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {"<unreadable>"};
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith("\xFF\xFE") || !bytes.endsWith(QByteArray("\r\0\n\0", 4)))
        return {"<not UTF-16LE with BOM and final CR LF>"};
    QString text = QStringDecoder(QStringConverter::Utf16LE)(bytes.mid(2));
    text.chop(2);
    return text.split("\r\n");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

const QString End = "______  END  ______";
const QString Stopped = "______  STOPPED by User  ______";
const QString StopQuestion = "Stop Confirmation|Do you want to stop?";

} // namespace

class TForm1Test : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    QString m_tree;
    QString m_out;
    OpenCatcher m_catcher;

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private Q_SLOTS:
    void initTestCase() {
        // The settings store lives in a folder of its own for this run.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QDesktopServices::setUrlHandler("file", &m_catcher, "open");
        m_tree = path("tree");
        m_out = path("out");
        QVERIFY(QDir().mkpath(m_tree + "/sub"));
        QVERIFY(QDir().mkpath(m_out));
        QVERIFY(writeFile(m_tree + "/a.txt", "abc"));
        QVERIFY(writeFile(m_tree + "/b.doc", "12345"));
        QVERIFY(writeFile(m_tree + "/sub/c.txt", "1234567"));
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }
    void init() { m_catcher.opened.clear(); }

    // A build reads the live options at every pump, while the folder marks and the other types
    // stay as they were when it started; the busy state shows while it runs and goes after.
    void buildFromWindow() {
        ScriptedDialogs dialogs;
        Program p;
        const QString list = m_out + "/list.txt";
        p.aim("  " + m_tree + " ", list);
        p.w<QLineEdit>("Edit3")->setText("txt");
        QStringList busyLook;
        p.buildWith([&] {
            busyLook << p.exit()->text() << p.exit()->toolTip() << QString::number(p.busy());
            p.w<QCheckBox>("CheckBox4")->setChecked(true);   // sizes: live
            p.w<QComboBox>("ComboBox2")->setCurrentIndex(1); // marks: fixed at start
            p.w<QLineEdit>("Edit3")->setText("doc");         // types: fixed at start
        });
        QCOMPARE(busyLook, QStringList({"Stop", "Stop making", "1"}));
        QCOMPARE(dialogs.shown, QStringList());
        QCOMPARE(m_catcher.opened, QStringList{list});

        const QStringList lines = fileLines(list);
        QCOMPARE(lines.value(1), "File type: txt");
        QCOMPARE(lines.mid(3),
                 QStringList({"[" + m_tree + "]", "  |- [sub]", "  |    |- c.txt  7Bytes",
                              "  *- a.txt  3Bytes", "", End}));

        QVERIFY(!p.busy());
        QCOMPARE(p.exit()->text(), "Exit");
        QCOMPARE(p.exit()->toolTip(), "Exit program");
        QCOMPARE(p.w<QLabel>("Label10")->text(), QString());
        QCOMPARE(p.target()->currentText(), m_tree);
        QCOMPARE(p.target()->itemText(0), m_tree);
        QCOMPARE(p.results()->itemText(0), list);
        QCOMPARE(p.state.lastSavePath, m_out + "/");
        QVERIFY(!p.form4.isVisible());
    }

    // "Stop" during the walk asks first; Yes ends the list early and still writes it.
    void stopMidBuild_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("footer");
        QTest::newRow("yes") << true << Stopped;
        QTest::newRow("no") << false << End;
    }
    void stopMidBuild() {
        QFETCH(bool, yes);
        QFETCH(QString, footer);
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(yes ? Button::Yes : Button::No);
        Program p;
        const QString list = m_out + "/stop.txt";
        p.aim(m_tree, list);
        p.buildWith([&] { p.exit()->click(); });
        QCOMPARE(dialogs.shown, QStringList{StopQuestion});
        QCOMPARE(dialogs.ownerless, QList<bool>{true});
        QCOMPARE(fileLines(list).constLast(), footer);
        QVERIFY(p.form1.isVisible());
        QCOMPARE(p.state.stopRequested, yes);
    }

    // While busy: Build, "Select a folder" and "Select a file" do nothing; "Options" and "About"
    // open beside the window. Once idle, the same buttons act again and the dialogs are modal.
    void busyRules() {
        ScriptedDialogs dialogs;
        Program p;
        const QString list = m_out + "/busy.txt";
        p.aim(m_tree, list);
        bool settingsModal = true;
        bool aboutModal = true;
        p.buildWith([&] {
            p.target()->setEditText(QString()); // a second build would refuse this loudly
            p.build()->click();
            p.w<QPushButton>("BitBtn1")->click();
            p.w<QPushButton>("BitBtn2")->click();
            p.w<QToolButton>("SpeedButton5")->click();
            settingsModal = !p.form5.isVisible() || p.form5.isModal();
            p.w<QPushButton>("Button1")->click();
            aboutModal = !p.form2.isVisible() || p.form2.isModal();
        });
        QCOMPARE(dialogs.shown, QStringList());
        QVERIFY(!settingsModal);
        QVERIFY(!aboutModal);
        QCOMPARE(fileLines(list).constLast(), End);
        p.form5.hide();
        p.form2.hide();

        p.w<QPushButton>("BitBtn1")->click();
        p.w<QPushButton>("BitBtn2")->click();
        QCOMPARE(dialogs.shown, QStringList({"folder|Select a folder",
                                             "save|Select or Create a file to save results"}));
        QWidget* modal = nullptr;
        QTimer::singleShot(0, &p.form1, [&] {
            modal = QApplication::activeModalWidget();
            p.form5.reject();
        });
        p.w<QToolButton>("SpeedButton5")->click();
        QCOMPARE(modal, &p.form5);
    }

    // A refused build shows its box without an owner, moves the focus to the box at fault and
    // leaves the window idle with the trimmed texts.
    void refusals_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("resultsAfter");
        QTest::newRow("blank target") << "   "
                                      << ""
                                      << "Information|The target folder is void!"
                                      << "ComboBox3"
                                      << "";
        QTest::newRow("missing target") << "<tree>/none"
                                        << ""
                                        << "Information|The target folder does not exist!"
                                        << "ComboBox3"
                                        << "";
        QTest::newRow("results without folder") << "<tree>"
                                                << " list.txt "
                                                << "Information|The file path is invalid!"
                                                << "ComboBox4"
                                                << "list.txt";
        QTest::newRow("existing file, replace refused")
            << "<tree>"
            << "<tree>/a.txt"
            << "Replace Confirmation|The file to save results is existing, REPLACE it?"
            << "ComboBox4"
            << "<tree>/a.txt";
    }
    void refusals() {
        QFETCH(QString, target);
        QFETCH(QString, results);
        QFETCH(QString, shown);
        QFETCH(QString, focus);
        QFETCH(QString, resultsAfter);
        ScriptedDialogs dialogs;
        Program p;
        p.target()->setEditText(target.replace("<tree>", m_tree));
        p.results()->setEditText(results.replace("<tree>", m_tree));
        p.w<QLineEdit>("Edit3")->setFocus();
        p.build()->click();
        QCOMPARE(dialogs.shown, QStringList{shown});
        QCOMPARE(dialogs.ownerless, QList<bool>{true});
        QCOMPARE(p.form1.focusWidget()->objectName(), focus);
        QCOMPARE(p.target()->currentText(), target.trimmed());
        QCOMPARE(p.results()->currentText(), resultsAfter.replace("<tree>", m_tree));
        QVERIFY(!p.busy());
        QCOMPARE(p.target()->count(), 0);
        QVERIFY(!p.form4.isVisible());
    }

    // Without a results file the list goes to the viewer. A close request then closes only the
    // viewer; the next one closes the window and saves the settings.
    void closeWithViewerOpen() {
        ScriptedDialogs dialogs;
        Program p;
        p.target()->setEditText(m_tree);
        p.build()->click();
        QCOMPARE(dialogs.shown,
                 QStringList({"Confirmation|You do not specify a file to save results, continue?",
                              "File Confirmation|You do not specify the filename for saving "
                              "results, continue?"}));
        QVERIFY(p.form4.isVisible());
        QCOMPARE(p.viewerLines().constLast(), End);
        QCOMPARE(p.results()->count(), 0);

        bool closed = false;
        connect(&p.form1, &app::TForm1::closed, this, [&] { closed = true; });
        QVERIFY(!p.form1.close());
        QVERIFY(!p.form4.isVisible());
        QVERIFY(p.form1.isVisible());
        QVERIFY(!closed);
        QVERIFY(p.form1.close());
        QVERIFY(closed);
    }

    // A close request during a build asks to stop; Yes stops the walk, writes the partial list
    // and then closes the window, No lets the build and the window go on.
    void closeWhileBusy_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void closeWhileBusy() {
        QFETCH(bool, yes);
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(yes ? Button::Yes : Button::No);
        Program p;
        const QString list = m_out + "/closing.txt";
        p.aim(m_tree, list);
        bool closedAtPump = true;
        p.buildWith([&] { closedAtPump = p.form1.close(); });
        QVERIFY(!closedAtPump);
        QCOMPARE(dialogs.shown, QStringList{StopQuestion});
        QCOMPARE(fileLines(list).constLast(), yes ? Stopped : End);
        QCOMPARE(p.form1.isVisible(), !yes);
    }

    // Choosing a target folder derives the results file; a history entry whose folder is gone
    // is refused and stays.
    void targetSelection() {
        ScriptedDialogs dialogs;
        Program p;
        dialogs.folders.push_back(m_tree + "/");
        p.w<QPushButton>("BitBtn1")->click();
        QCOMPARE(p.target()->currentText(), m_tree + "/");
        QCOMPARE(p.results()->currentText(), m_tree + ".txt");

        p.target()->addItems({m_tree + "/sub", m_tree + "/gone"});
        QTest::keyClick(p.target(), Qt::Key_Down); // to the entry of the missing folder
        QCOMPARE(dialogs.shown, QStringList({"folder|Select a folder",
                                             "Information|The target folder does not exist!"}));
        QCOMPARE(dialogs.ownerless.constLast(), false);
        QCOMPARE(p.target()->count(), 2);
        QCOMPARE(p.results()->currentText(), m_tree + ".txt");
        QTest::keyClick(p.target(), Qt::Key_Up);
        QCOMPARE(p.results()->currentText(), m_tree + "/sub.txt");

        // Typing an entry's text by hand is no choice from the list: nothing is derived.
        p.results()->setEditText("/x/kept.txt");
        p.target()->setEditText(m_tree + "/gone");
        QTest::keyClick(p.target(), Qt::Key_Return);
        p.target()->setEditText(m_tree + "/sub");
        QTest::keyClick(p.target(), Qt::Key_Return);
        QCOMPARE(p.results()->currentText(), "/x/kept.txt");
        QCOMPARE(dialogs.shown, QStringList({"folder|Select a folder",
                                             "Information|The target folder does not exist!"}));

        dialogs.files.push_back(m_out + "/chosen.txt");
        p.w<QPushButton>("BitBtn2")->click();
        QCOMPARE(p.results()->currentText(), m_out + "/chosen.txt");
    }

    // Delete removes the selected history entry, and still edits the text; with the text
    // edited no entry is selected, so none is removed.
    void deleteKey_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("text");
        QTest::newRow("entry selected") << false << QStringList{"/b/y.txt"} << "a/x.txt";
        QTest::newRow("text edited")
            << true << QStringList({"/a/x.txt", "/b/y.txt"}) << "/a/x.txtt";
    }
    void deleteKey() {
        QFETCH(bool, edited);
        QFETCH(QStringList, items);
        QFETCH(QString, text);
        Program p;
        for (QComboBox* box : {p.target(), p.results()}) {
            box->addItems({"/a/x.txt", "/b/y.txt"});
            box->setCurrentIndex(0);
            if (edited)
                box->setEditText("/a/x.txtt");
            else
                box->lineEdit()->setCursorPosition(0);
            QTest::keyClick(box, Qt::Key_Delete);
            QStringList left;
            for (int i = 0; i < box->count(); ++i)
                left << box->itemText(i);
            QCOMPARE(left, items);
            QCOMPARE(box->currentText(), text);
        }
    }

    // Turning "Append" on checks that the results file exists.
    void appendCheck_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("resultsAfter");
        QTest::newRow("blank") << "  "
                               << "Information|You have not specified the file!"
                               << "";
        QTest::newRow("missing") << "<tree>/none.txt "
                                 << "Information|The file does not exist!"
                                 << "<tree>/none.txt";
        QTest::newRow("existing") << " <tree>/a.txt"
                                  << ""
                                  << "<tree>/a.txt";
    }
    void appendCheck() {
        QFETCH(QString, results);
        QFETCH(QString, shown);
        QFETCH(QString, resultsAfter);
        ScriptedDialogs dialogs;
        Program p;
        p.target()->setFocus();
        p.results()->setEditText(results.replace("<tree>", m_tree));
        auto* append = p.w<QCheckBox>("CheckBox13");
        append->click();
        QCOMPARE(dialogs.shown.join(""), shown);
        QCOMPARE(append->isChecked(), shown.isEmpty());
        QCOMPARE(p.results()->currentText(), resultsAfter.replace("<tree>", m_tree));
        QCOMPARE(p.form1.focusWidget(), shown.isEmpty() ? p.target() : p.results());
    }

    // "Use the Last Save Path" and "Use the Default Save Path" move the results file, creating
    // one missing folder level.
    void saveFolderButtons() {
        ScriptedDialogs dialogs;
        Program p;
        p.results()->setEditText("/x/list.txt");
        p.w<QToolButton>("SpeedButton6")->click();
        QCOMPARE(dialogs.shown.value(0), "Information|The Last Save Path is empty.");

        p.state.lastSavePath = path("last/");
        p.w<QToolButton>("SpeedButton6")->click();
        QVERIFY(QFileInfo(path("last")).isDir());
        QCOMPARE(p.results()->currentText(), path("last/list.txt"));

        p.form5.setDefaultSavePath(path("no/such/"));
        p.w<QToolButton>("SpeedButton7")->click();
        QCOMPARE(dialogs.shown.value(1), "Information|The Default Save Path does not exist.");
        QCOMPARE(p.results()->currentText(), path("last/list.txt"));
    }

    // The date kind can be chosen exactly while "File date:" is checked, also when the state is
    // set by the program; the chosen kind stays.
    void dateKindFollowsFileDate() {
        Program p;
        auto* date = p.w<QCheckBox>("CheckBox7");
        auto* kind = p.w<QComboBox>("ComboBox1");
        QVERIFY(!kind->isEnabled());
        QCOMPARE(kind->currentIndex(), 2);
        date->click();
        QVERIFY(kind->isEnabled());
        kind->setCurrentIndex(0);
        date->click();
        QVERIFY(!kind->isEnabled());
        QCOMPARE(kind->currentIndex(), 0);
        date->setChecked(true);
        QVERIFY(kind->isEnabled());
    }

    void f1ShowsHelp() {
        Program p;
        p.form1.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.form1));
        QTest::keyClick(p.w<QLineEdit>("Edit4"), Qt::Key_F1);
        QVERIFY(p.form3.isVisible());
    }

    // Fixed size without maximise, the keyboard order of the controls, and flat buttons that
    // take no focus.
    void windowFrame() {
        Program p;
        QCOMPARE(p.form1.minimumSize(), QSize(534, 431));
        QCOMPARE(p.form1.maximumSize(), QSize(534, 431));
        QVERIFY(!(p.form1.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(p.form1.windowFlags() & Qt::WindowMinimizeButtonHint);

        const QStringList order = {
            "ComboBox3",  "BitBtn1",    "BitBtn2",    "Button1",    "Button2",    "CheckBox1",
            "CheckBox2",  "CheckBox5",  "CheckBox3",  "Edit3",      "Edit4",      "CheckBox11",
            "CheckBox18", "CheckBox4",  "CheckBox7",  "CheckBox6",  "CheckBox10", "ComboBox1",
            "CheckBox12", "CheckBox15", "CheckBox16", "CheckBox17", "ComboBox2",  "CheckBox8",
            "CheckBox14", "CheckBox9",  "CheckBox13", "ComboBox4"};
        QStringList chain;
        QWidget* w = p.target();
        do {
            if ((w->focusPolicy() & Qt::TabFocus) && order.contains(w->objectName()))
                chain << w->objectName();
            w = w->nextInFocusChain();
        } while (w != p.target());
        QCOMPARE(chain, order);
        for (QToolButton* b : p.form1.findChildren<QToolButton*>())
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }

    // What the window holds at close comes back in a new window once its timer has loaded the
    // settings, and a folder on the command line becomes the target.
    void settingsSurviveRestart() {
        ScriptedDialogs dialogs;
        {
            Program p;
            p.form1.Timer1Timer();
            p.target()->addItem(m_tree);
            p.w<QLineEdit>("Edit3")->setText("txt;doc");
            p.w<QCheckBox>("CheckBox7")->setChecked(true);
            p.w<QComboBox>("ComboBox2")->setCurrentIndex(2);
            p.w<QCheckBox>("CheckBox16")->setChecked(false);
            QVERIFY(p.form1.close());
        }
        Program p;
        p.form1.setArguments({m_tree + "/sub"});
        p.form1.Timer1Timer();
        QCOMPARE(p.target()->itemText(0), m_tree);
        QCOMPARE(p.w<QLineEdit>("Edit3")->text(), "txt;doc");
        QVERIFY(p.w<QComboBox>("ComboBox1")->isEnabled());
        QCOMPARE(p.w<QComboBox>("ComboBox2")->currentIndex(), 2);
        QVERIFY(!p.w<QCheckBox>("CheckBox16")->isChecked());
        QCOMPARE(p.target()->currentText(), m_tree + "/sub");
        QCOMPARE(p.results()->currentText(), m_tree + "/sub.txt");
        QCOMPARE(dialogs.shown, QStringList());
    }

    // A store that cannot be written is reported, and the window still closes.
    void failedSaveIsReported() {
        const QString store = m_config.filePath("Tarnwick/Dirquill.conf");
        QFile::remove(store);
        QVERIFY(QDir().mkpath(store)); // a folder where the file should be
        ScriptedDialogs dialogs;
        Program p;
        p.form1.Timer1Timer();
        QVERIFY(p.form1.close());
        QCOMPARE(dialogs.shown,
                 QStringList{"Dirquill|The settings could not be saved to " + store + "."});
        QVERIFY(QDir(store).removeRecursively());
    }

    // Closed before its timer read the store, the window must not replace the stored choices
    // with the defaults it still shows.
    void closeBeforeLoadKeepsTheStore() {
        ScriptedDialogs dialogs;
        {
            Program p;
            p.form1.Timer1Timer();
            p.w<QCheckBox>("CheckBox4")->setChecked(true);
            QVERIFY(p.form1.close());
        }
        {
            Program p;
            QVERIFY(p.form1.close());
        }
        Program p;
        p.form1.Timer1Timer();
        QVERIFY(p.w<QCheckBox>("CheckBox4")->isChecked());
    }
};

QTEST_MAIN(TForm1Test)
#include "tform1_test.moc"
