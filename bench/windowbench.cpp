// Builds a list from the main window, as a user would with the Build button, and reports how
// long it took and the longest time the window went without repainting while it ran.
//
// usage: windowbench [--probe] TARGET RESULTS_FILE
//
// With --probe a repaint is asked for every 10 ms, as an animation or a resize would, and the
// longest gap between repaints is the longest time the window could not have answered. The
// probing costs time of its own, so the build's time is measured without it.

#include "buildstate.h"
#include "dialogs.h"
#include "tform1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTimer>

#include <cstdio>

namespace {

// Every question takes its preselected answer; nothing waits for a person.
class AutoDialogs : public dq::ui::Dialogs {
public:
    Button message(QWidget*, const QString&, const QString&, Icon, int, Button b) override {
        return b;
    }
    QString saveFile(QWidget*, const FileRequest&) override { return QString(); }
    QString openFile(QWidget*, const FileRequest&) override { return QString(); }
    QString folder(QWidget*, const QString&) override { return QString(); }
};

// Notes when the window paints while a build runs.
class PaintClock : public QObject {
public:
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longestGap = 0;
    qint64 longestGapEnd = 0;
    int paints = 0;
    bool running = false;

    void start() {
        clock.start();
        last = 0;
        running = true;
    }
    qint64 stop() {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - last);
        running = false;
        return now;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (running && event->type() == QEvent::Paint && watched->isWidgetType()) {
            const qint64 now = clock.elapsed();
            if (now != last) {
                if (now - last > longestGap) {
                    longestGap = now - last;
                    longestGapEnd = now;
                }
                last = now;
            }
            ++paints;
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool probe = argc == 4 && qstrcmp(argv[1], "--probe") == 0;
    if (probe) {
        --argc;
        ++argv;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: windowbench [--probe] TARGET RESULTS_FILE\n");
        return 2;
    }
    QFile::remove(QString::fromLocal8Bit(argv[2]));
    AutoDialogs dialogs;
    dq::ui::Dialogs::setInstance(&dialogs);

    dq::BuildState state;
    dq::app::TForm1 window(state);
    window.show();
    auto box = [&](const char* name) {
        return window.findChild<QCheckBox*>(QString::fromLatin1(name));
    };
    // The options of `dirquill-cli -s -d write --details`; the file is opened when done.
    box("CheckBox4")->setChecked(true);
    box("CheckBox7")->setChecked(true);
    window.findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(2);
    box("CheckBox12")->setChecked(true);
    box("CheckBox9")->setChecked(true);
    window.findChild<QComboBox*>(QStringLiteral("ComboBox3"))
        ->setEditText(QString::fromLocal8Bit(argv[1]));
    window.findChild<QComboBox*>(QStringLiteral("ComboBox4"))
        ->setEditText(QString::fromLocal8Bit(argv[2]));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    QTimer ask;
    QWidget* bar = window.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    QObject::connect(&ask, &QTimer::timeout, bar, [bar] { bar->update(); });
    if (probe)
        ask.start(10);
    PaintClock paints;
    app.installEventFilter(&paints);
    paints.start();
    window.SpeedButton1Click();
    const qint64 ms = paints.stop();
    ask.stop();

    const bool written = QFile::exists(QString::fromLocal8Bit(argv[2]));
    std::printf("window_build_seconds %.3f\nlongest_repaint_gap_ms %lld\nlongest_gap_ended_at_ms "
                "%lld\npaints %d\nwritten %s\n",
                double(ms) / 1000.0, static_cast<long long>(paints.longestGap),
                static_cast<long long>(paints.longestGapEnd), paints.paints,
                written ? "yes" : "no");
    return written ? 0 : 1;
}
