// The results tools as the main window offers them: the buttons that open the results file and
// its folder (what would be opened is recorded, nothing is started), the picture button with
// its busy state, Stop and a close request while it runs, and the viewer's ties to the main
// window. Every box and dialog is answered by ScriptedDialogs.

#include "openresults.h"
#include "programwindows.h"
#include "resultslist.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace dq;
using Button = ui::Dialogs::Button;

namespace {

// Writes down what the window hands to the desktop.
class RecordingDesktop : public results::Desktop {
public:
    QStringList calls;
    void open(const QString& path) override { calls << "open " + path; }
    void showInFolder(const QString& file) override { calls << "select " + file; }
};

// The five windows, with what the main window hands to the desktop written down.
struct Program : ProgramWindows {
    RecordingDesktop desktop;

    Program() { form1.setDesktop(&desktop); }
    QComboBox* results() { return w<QComboBox>("ComboBox4"); }
    QToolButton* button(const char* name) { return w<QToolButton>(name); }
    QToolButton* exit() { return button("SpeedButton2"); }
    QProgressBar* bar() { return w<QProgressBar>("ProgressBar1"); }

    // The window's look: busy or idle, what the label says, the Exit button, the pointer.
    QString look() {
        const QCursor* cursor = QApplication::overrideCursor();
        return QStringList{bar()->isHidden() ? "idle" : "busy", w<QLabel>("Label10")->text(),
                           exit()->text(), exit()->toolTip(),
                           cursor ? QString::number(cursor->shape()) : "normal pointer"}
            .join('|');
    }

    // Runs `atPump` once, at the first moment the export lets the window run.
    void exportWith(std::function<void()> atPump) {
        if (atPump)
            QTimer::singleShot(0, &form1, std::move(atPump));
        button("SpeedButton4")->click();
    }
};

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

const QString Confirm = "Confirmation|Do you want to export a picture of the results file?";
const QString StopQuestion = "Stop Confirmation|Do you want to stop?";
const QString Idle = "idle||Exit|Exit program|normal pointer";
const QString Busy = QString("busy|Exporting picture, please waiting...|Stop|Stop exporting|%1")
                         .arg(int(Qt::WaitCursor));

} // namespace

class ResultsToolsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    QString m_list;

    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private Q_SLOTS:
    void initTestCase() {
        // The settings store lives in a folder of its own for this run.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QVERIFY(QDir().mkpath(path("sub")));
        m_list = path("list.txt");
        QStringEncoder encode(QStringConverter::Utf16LE);
        QVERIFY(
            writeFile(m_list, "\xFF\xFE" + QByteArray(encode("[/a]\r\n  *- b.txt\r\nEND\r\n"))));
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void init() {
        for (const QString& name : QDir(m_dir.path()).entryList({"*.jpg"}, QDir::Files))
            QVERIFY(QFile::remove(path(name)));
    }

    // The file button opens an existing file; the folder button shows an existing folder,
    // with the file selected when it exists. Both take the box's text as it stands, and say
    // why when there is nothing to open.
    void openButtons_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("fileButton");
        QTest::addColumn<QString>("folderButton");
        const QString noFile = "Information|The file does not exist!";
        const QString noFolder = "Information|The folder does not exist!";
        QTest::newRow("empty box") << "" << noFile << noFolder;
        QTest::newRow("existing file") << "<dir>/list.txt"
                                       << "open <dir>/list.txt"
                                       << "select <dir>/list.txt";
        QTest::newRow("missing file, existing folder")
            << "<dir>/none.txt" << noFile << "open <dir>/";
        QTest::newRow("a folder, not a file") << "<dir>/sub" << noFile << "open <dir>/";
        QTest::newRow("missing folder") << "<dir>/gone/list.txt" << noFile << noFolder;
        QTest::newRow("no folder part, file in the current folder") << "list.txt"
                                                                    << "open list.txt" << noFolder;
        QTest::newRow("not trimmed") << " <dir>/list.txt" << noFile << noFolder;
    }
    void openButtons() {
        QFETCH(QString, results);
        QFETCH(QString, fileButton);
        QFETCH(QString, folderButton);
        ScriptedDialogs dialogs;
        Program p;
        p.results()->setEditText(results.replace("<dir>", m_dir.path()));
        QStringList outcome;
        for (const char* button : {"SpeedButton8", "SpeedButton3"}) {
            p.button(button)->click();
            outcome << p.desktop.calls << dialogs.shown;
            p.desktop.calls.clear();
            dialogs.shown.clear();
        }
        QCOMPARE(outcome, QStringList({fileButton.replace("<dir>", m_dir.path()),
                                       folderButton.replace("<dir>", m_dir.path())}));
        for (bool ownerless : dialogs.ownerless)
            QVERIFY(!ownerless);
    }

    // An export shows the window busy while it draws: the progress bar, the activity, Stop and
    // the hourglass. Meanwhile the picture button and Build do nothing, while the results
    // file can still be opened. Afterwards the picture is there and the window idle.
    void exportFromWindow() {
        ScriptedDialogs dialogs;
        Program p;
        p.results()->setEditText(m_list);
        QString busyLook;
        int maximum = -1;
        p.exportWith([&] {
            busyLook = p.look();
            maximum = p.bar()->maximum();
            p.button("SpeedButton4")->click();
            p.button("SpeedButton1")->click();
            p.button("SpeedButton8")->click();
        });
        QCOMPARE(busyLook, Busy);
        QCOMPARE(maximum, 3);
        QCOMPARE(dialogs.shown, QStringList{Confirm});
        QCOMPARE(p.desktop.calls, QStringList{"open " + m_list});
        QCOMPARE(QImageReader(m_list + ".jpg").size(), QSize(500, 117));
        QCOMPARE(p.look(), Idle);
        QVERIFY(p.form1.isVisible());
    }

    // Stop during the export asks first; Yes ends it without a picture and without a word.
    void stopExport_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void stopExport() {
        QFETCH(bool, yes);
        ScriptedDialogs dialogs;
        dialogs.answers = {Button::Yes, yes ? Button::Yes : Button::No};
        Program p;
        p.results()->setEditText(m_list);
        p.exportWith([&] { p.exit()->click(); });
        QCOMPARE(dialogs.shown, QStringList({Confirm, StopQuestion}));
        QCOMPARE(dialogs.ownerless, QList<bool>({true, true}));
        QCOMPARE(QFile::exists(m_list + ".jpg"), !yes);
        QCOMPARE(p.look(), Idle);
        QVERIFY(p.form1.isVisible());
    }

    // A close request while the export runs is a Stop: Yes ends the export and then closes
    // the window, No lets both go on.
    void closeDuringExport_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void closeDuringExport() {
        QFETCH(bool, yes);
        ScriptedDialogs dialogs;
        dialogs.answers = {Button::Yes, yes ? Button::Yes : Button::No};
        Program p;
        p.results()->setEditText(m_list);
        bool closedAtPump = true;
        p.exportWith([&] { closedAtPump = p.form1.close(); });
        QVERIFY(!closedAtPump);
        QCOMPARE(dialogs.shown, QStringList({Confirm, StopQuestion}));
        QCOMPARE(QFile::exists(m_list + ".jpg"), !yes);
        QCOMPARE(p.form1.isVisible(), !yes);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // The viewer's Save sets the Last Save Path, which "Use the Last Save Path" then uses.
    void viewerSaveSetsLastSavePath() {
        ScriptedDialogs dialogs;
        Program p;
        ResultsList list;
        list.append(u"line");
        p.form4.ShowResultsInViewer(list);
        dialogs.files.push_back(path("sub/kept"));
        for (QAction* a : p.form4.findChildren<QAction*>()) {
            if (a->text() == "Save")
                a->trigger();
        }
        QVERIFY(QFile::exists(path("sub/kept.txt")));
        QCOMPARE(p.state.lastSavePath, path("sub") + "/");
        p.results()->setEditText("/elsewhere/list.txt");
        p.button("SpeedButton6")->click();
        QCOMPARE(p.results()->currentText(), path("sub/list.txt"));
    }

    // Closing the main window while the viewer holds an edited text asks the viewer's save
    // question; whatever the answer, the main window stays.
    void closeWithEditedViewer_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("viewerOpen");
        QTest::newRow("No closes the viewer") << int(Button::No) << false;
        QTest::newRow("Cancel keeps it") << int(Button::Cancel) << true;
    }
    void closeWithEditedViewer() {
        QFETCH(int, answer);
        QFETCH(bool, viewerOpen);
        ScriptedDialogs dialogs;
        dialogs.answers.push_back(Button(answer));
        Program p;
        ResultsList list;
        list.append(u"line");
        p.form4.ShowResultsInViewer(list);
        QTest::keyClick(p.form4.RichEdit1, Qt::Key_X);
        QVERIFY(!p.form1.close());
        QCOMPARE(dialogs.shown, QStringList{"Confirmation|Do you want to save the text?"});
        QCOMPARE(p.form4.isVisible(), viewerOpen);
        QVERIFY(p.form1.isVisible());
    }

    // The viewer's "About" is the main window's: modal while the window is idle.
    void viewerAbout() {
        Program p;
        QWidget* modal = nullptr;
        QTimer::singleShot(0, &p.form1, [&] {
            modal = QApplication::activeModalWidget();
            if (modal)
                modal->close();
        });
        for (QAction* a : p.form4.findChildren<QAction*>()) {
            if (a->text() == "About")
                a->trigger();
        }
        QCOMPARE(modal, &p.form2);
    }
};

QTEST_MAIN(ResultsToolsTest)
#include "resultstools_test.moc"
