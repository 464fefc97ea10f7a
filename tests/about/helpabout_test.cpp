// The help window and the About box as a user meets them from the main window: their texts and
// frames, the one help window behind "Help" and F1, when "About" makes the main window wait, the
// web page they point to, and the windows' icon.

#include "appicon.h"
#include "programwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>

using namespace dq;

namespace {

const QString WebPage = "https://www.example.org/dirquill/";

struct Program : ProgramWindows {
    QPushButton* about() { return w<QPushButton>("Button1"); }
    QPushButton* help() { return w<QPushButton>("Button2"); }
};

// Runs `action` and tells whether it waited in an event loop of its own (a modal window) before
// returning. Whatever made it wait is closed, so that the test goes on either way.
bool waits(QWidget& window, const std::function<void()>& action) {
    bool waited = false;
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        waited = true;
        window.hide();
    });
    probe.start(0);
    action();
    probe.stop();
    return waited;
}

bool near(const QPoint& a, const QPoint& b) {
    return (a - b).manhattanLength() <= 1;
}

} // namespace

class HelpAboutTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    QString m_tree;

private Q_SLOTS:
    void initTestCase() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        m_tree = m_dir.filePath("tree");
        QVERIFY(QDir().mkpath(m_tree + "/sub"));
        for (const char* name : {"/a.txt", "/sub/b.txt"}) {
            QFile f(m_tree + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    // Line by line, the blanks at the line ends included; the address is the last line.
    void helpText_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        const QStringList lines = {
            "Dirquill Help",
            "",
            "Firstly, click folder button to select the folder you want to ",
            "extract filenames;",
            "",
            "Secondly, click file button to detemine the file you want to ",
            "save filenames to;",
            "",
            "Thirdly, if you want special type of file, choose the ",
            "filename type(extention part) you want to extract. Or input",
            "extension part separated by ';'.",
            "",
            "Fourthly, you can choose additional options.",
            "",
            "Finally, click the 'Make' button to extract filenames of ",
            "the folder.",
            "",
            "For more information: ",
            WebPage,
            "<none>",
        };
        for (int i = 0; i < lines.size(); ++i)
            QTest::addRow("line %d", i + 1) << i + 1 << lines[i];
    }
    void helpText() {
        QFETCH(int, line);
        QFETCH(QString, text);
        about::TForm3 help;
        const QStringList lines =
            Program::control<QPlainTextEdit>(help, "Memo1")->toPlainText().split('\n');
        QCOMPARE(lines.value(line - 1, "<none>"), text);
    }

    // Typing, deleting and pasting change nothing; selecting and copying take the whole text.
    void helpTextReadOnlyButCopyable() {
        about::TForm3 help;
        help.show();
        auto* memo = Program::control<QPlainTextEdit>(help, "Memo1");
        const QString text = memo->toPlainText();
        QGuiApplication::clipboard()->setText("pasted");
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(memo, "typed");
        QTest::keyClick(memo, Qt::Key_Backspace);
        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Delete);
        QTest::keySequence(memo, QKeySequence::Paste);
        QTest::keySequence(memo, QKeySequence::Cut);
        QCOMPARE(memo->toPlainText(), text);

        QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(memo->textCursor().selectedText(), "Dirquill Help");
        QTest::keySequence(memo, QKeySequence::SelectAll);
        QTest::keySequence(memo, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    // The window's sizes and font were laid out at 120 dots per inch and follow the screen.
    void helpWindowScales_data() {
        QTest::addColumn<qreal>("dpi");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("fontPixels");
        QTest::newRow("120 dpi: as laid out") << 120.0 << QSize(745, 511) << 27;
        QTest::newRow("96 dpi") << 96.0 << QSize(596, 409) << 22;
        QTest::newRow("144 dpi") << 144.0 << QSize(894, 613) << 32;
    }
    void helpWindowScales() {
        QFETCH(qreal, dpi);
        QFETCH(QSize, size);
        QFETCH(int, fontPixels);
        about::TForm3 help;
        help.ScaleTo(dpi);
        QCOMPARE(help.minimumSize(), size);
        QCOMPARE(help.maximumSize(), size);
        auto* memo = Program::control<QPlainTextEdit>(help, "Memo1");
        QCOMPARE(memo->font().pixelSize(), fontPixels);
        help.show();
        QCOMPARE(memo->geometry(), help.rect()); // the text fills the window
    }

    // Captions with their blanks; both frames are fixed, and only the help window minimises.
    void frames_data() {
        QTest::addColumn<bool>("helpWindow");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("minimise");
        QTest::newRow("help window") << true << "Help " << true;
        QTest::newRow("About box") << false << "About" << false;
    }
    void frames() {
        QFETCH(bool, helpWindow);
        QFETCH(QString, caption);
        QFETCH(bool, minimise);
        about::TForm2 aboutBox;
        about::TForm3 help;
        QWidget& window = helpWindow ? static_cast<QWidget&>(help) : aboutBox;
        QCOMPARE(window.windowTitle(), caption);
        QVERIFY(window.isWindow());
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(bool(window.windowFlags() & Qt::WindowMinimizeButtonHint), minimise);
        QVERIFY(window.windowFlags() & Qt::WindowSystemMenuHint);
    }

    // "Help", F1 and a second "Help" all show the one help window: centred on the main window
    // when it appears, brought back and to the front where it is when it is already shown.
    void helpShowsTheOneWindow() {
        Program p;
        QVERIFY(!waits(p.form3, [&] { p.help()->click(); }));
        QVERIFY(p.form3.isVisible());
        QVERIFY(near(p.form3.frameGeometry().center(), p.form1.frameGeometry().center()));
        QTRY_COMPARE(QApplication::activeWindow(), &p.form3);

        p.form3.move(20, 30);
        const QPoint moved = p.form3.pos();
        p.form3.showMinimized();
        p.form1.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.form1));
        QTest::keyClick(Program::control<QLineEdit>(p.form1, "Edit4"), Qt::Key_F1);
        QVERIFY(p.form3.isVisible());
        QVERIFY(!p.form3.isMinimized());
        QCOMPARE(p.form3.pos(), moved);
        QTRY_COMPARE(QApplication::activeWindow(), &p.form3);

        p.help()->click();
        QCOMPARE(p.form3.pos(), moved);

        // Closed, it is only hidden; the next "Help" shows it centred again.
        QPointer<about::TForm3> kept(&p.form3);
        QVERIFY(p.form3.close());
        QVERIFY(kept && !p.form3.isVisible());
        p.help()->click();
        QVERIFY(near(p.form3.frameGeometry().center(), p.form1.frameGeometry().center()));
    }

    // The About box's fixed texts and their places inside their panels.
    void aboutTexts_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("name and version") << "Label1"
                                          << "Dirquill 3.1"
                                          << "Panel1" << QPoint(79, 13);
        QTest::newRow("maker line") << "Label3"
                                    << "Tarnwick, December 2026"
                                    << "Panel1" << QPoint(79, 38);
        QTest::newRow("contact") << "Label2"
                                 << "dirquill@example.org"
                                 << "Panel1" << QPoint(73, 62);
        QTest::newRow("web page") << "Label4" << WebPage << "Panel1" << QPoint(45, 90);
        QTest::newRow("Close") << "Button1"
                               << "Close"
                               << "Panel3" << QPoint(107, 8);
    }
    void aboutTexts() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, panel);
        QFETCH(QPoint, place);
        about::TForm2 box;
        box.show();
        auto* w = Program::control<QWidget>(box, qPrintable(control));
        QCOMPARE(w->property("text").toString(), text);
        QCOMPARE(w->parentWidget()->objectName(), panel);
        QCOMPARE(w->pos(), place);
        QVERIFY(w->isVisibleTo(&box));
        // The whole text fits where it is, inside the panel's border.
        QVERIFY(w->parentWidget()->contentsRect().contains(w->geometry()));
        QVERIFY(w->fontMetrics().horizontalAdvance(text) <= w->contentsRect().width());
    }

    // Sizes, fonts, the money-green panel and the hand over the address.
    void aboutLook() {
        about::TForm2 box;
        box.show();
        QCOMPARE(box.size(), QSize(263, 159));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(Program::control<QFrame>(box, "Panel3")->geometry(), QRect(3, 123, 257, 33));
        QCOMPARE(Program::control<QFrame>(box, "Panel1")->geometry(), QRect(3, 3, 257, 120));
        QCOMPARE(Program::control<QLabel>(box, "Label1")->size(), QSize(165, 13));
        QCOMPARE(Program::control<QPushButton>(box, "Button1")->size(), QSize(56, 23));

        for (const char* name : {"Label1", "Button1", "Label3"}) {
            const QFont font = Program::control<QWidget>(box, name)->font();
            const bool heading = qstrcmp(name, "Label3") != 0;
            QCOMPARE(font.pixelSize(), heading ? 11 : 10);
            QCOMPARE(font.bold(), heading);
        }

        const QImage picture = box.grab().toImage();
        QCOMPARE(picture.pixelColor(8, 118), QColor(192, 220, 192));  // inside Panel1
        QVERIFY(picture.pixelColor(8, 140) != QColor(192, 220, 192)); // Panel3 is plain

        QCOMPARE(Program::control<QLabel>(box, "Label4")->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(Program::control<QLabel>(box, "Label2")->cursor().shape(), Qt::ArrowCursor);
    }

    // The shown address is the help text's last line; a click on it opens the start page
    // behind it, and only a click on the address does.
    void webPage() {
        about::TForm2 box;
        about::TForm3 help;
        QList<QUrl> opened;
        box.setOpener([&](const QUrl& url) { opened << url; });
        box.show();
        auto* address = Program::control<QLabel>(box, "Label4");
        QCOMPARE(address->text(),
                 Program::control<QPlainTextEdit>(help, "Memo1")->toPlainText().split('\n').last());

        QTest::mouseClick(Program::control<QLabel>(box, "Label2"), Qt::LeftButton);
        QTest::mouseClick(address, Qt::RightButton);
        QCOMPARE(opened, QList<QUrl>());
        QTest::mouseClick(address, Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(WebPage + "index.html")});
    }

    // Idle, "About" makes the main window wait until the box closes, by "Close" or by its
    // title bar; closing only hides it. Each time, the box shows in the middle of the desktop,
    // wherever it was moved to before.
    void aboutWaitsWhenIdle_data() {
        QTest::addColumn<bool>("byTitleBar");
        QTest::newRow("Close") << false;
        QTest::newRow("title bar") << true;
    }
    void aboutWaitsWhenIdle() {
        QFETCH(bool, byTitleBar);
        Program p;
        for (int showing = 1; showing <= 2; ++showing) {
            QWidget* modal = nullptr;
            bool centred = false;
            QTimer::singleShot(0, &p.form2, [&] {
                modal = QApplication::activeModalWidget();
                centred = near(p.form2.frameGeometry().center(),
                               p.form2.screen()->availableGeometry().center());
                p.form2.move(5, 5);
                if (byTitleBar)
                    p.form2.close();
                else
                    Program::control<QPushButton>(p.form2, "Button1")->click();
            });
            p.about()->click();
            QCOMPARE(modal, &p.form2);
            QVERIFY2(centred, qPrintable(QString("showing %1").arg(showing)));
            QVERIFY(!p.form2.isVisible());
            QVERIFY(!p.form2.isModal());
        }
    }

    // During a build "About" opens beside the main window and the build runs to its end. The
    // box is still shown when the window is idle again: "About" then brings it to the front
    // as it is (it cannot turn modal while shown). Once closed, the next "About" waits again.
    void aboutDuringBuild() {
        Program p;
        const QString list = m_dir.filePath("list.txt");
        QFile::remove(list);
        Program::control<QComboBox>(p.form1, "ComboBox3")->setEditText(m_tree);
        Program::control<QComboBox>(p.form1, "ComboBox4")->setEditText(list);
        Program::control<QCheckBox>(p.form1, "CheckBox9")
            ->setChecked(false); // no desktop opener here
        bool waitedDuringBuild = true;
        QTimer::singleShot(
            0, &p.form1, [&] { waitedDuringBuild = waits(p.form2, [&] { p.about()->click(); }); });
        Program::control<QToolButton>(p.form1, "SpeedButton1")->click();
        QVERIFY(!waitedDuringBuild);
        QVERIFY(p.form2.isVisible());
        QVERIFY(!p.form2.isModal());
        QVERIFY(QFile::exists(list)); // the build went on to its end
        QVERIFY(!p.form1.isBusy());

        p.form1.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.form1));
        QVERIFY(!waits(p.form2, [&] { p.about()->click(); }));
        QVERIFY(p.form2.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &p.form2);

        Program::control<QPushButton>(p.form2, "Button1")->click();
        QVERIFY(!p.form2.isVisible());
        QVERIFY(waits(p.form2, [&] { p.about()->click(); }));
    }

    // The windows wear the icon the desktop shows for the program: rendered from the same
    // drawing into the program itself, so it is there without an installed icon theme.
    void windowIcon_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("16") << 16;
        QTest::newRow("48") << 48;
        QTest::newRow("256") << 256;
    }
    void windowIcon() {
        QFETCH(int, size);
        const QImage picture = app::ProgramIcon().pixmap(size, size).toImage();
        QCOMPARE(picture.size(), QSize(size, size));
        // The middle of the folder at the top left is its amber.
        const QColor folder = picture.pixelColor(size * 30 / 128, size * 34 / 128);
        QVERIFY2(qAbs(folder.red() - 0xf0) < 12 && qAbs(folder.green() - 0xb3) < 12 &&
                     qAbs(folder.blue() - 0x3c) < 12,
                 qPrintable(folder.name()));
    }
};

QTEST_MAIN(HelpAboutTest)
#include "helpabout_test.moc"
