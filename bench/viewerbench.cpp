// Shows a large list in the results viewer, as a build hands it over, and times what the user
// waits for: the list on screen, the jump to its end, and a character typed at its end and at
// its start. Checks on the way that the viewer stays scrollable and editable.
//
// usage: viewerbench [--lines N] [RESULTS_FILE]
//   Without a file (or with a missing one) the list is N made-up lines of about 60 characters
//   (default 1,000,000). Prints one "name seconds" line per step, then the checks; exits 1 when a
//   check fails.

#include "resultslist.h"
#include "textfile.h"
#include "tform4.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextStream>

#include <cstdio>

namespace {

// Notes when the editor's visible part has been painted.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// Lines like a build's: tree drawing, a name, a size and a date; about 60 characters each.
void madeUpList(dq::ResultsList& list, int count) {
    const QString drawing[] = {QStringLiteral("  |- "), QStringLiteral("  |    |- "),
                               QStringLiteral("  |    |    |- "), QStringLiteral("  *- ")};
    for (int i = 0; i < count; ++i) {
        const QString line =
            drawing[i % 4] + QStringLiteral("file_%1.txt  %2Bytes  2019-03-04 12:%3")
                                 .arg(i, 7, 10, QLatin1Char('0'))
                                 .arg((i * 7919) % 100000)
                                 .arg(i % 60, 2, 10, QLatin1Char('0'));
        list.append(line, int(drawing[i % 4].size()));
    }
}

// The editor on screen again: every pending event handled and its viewport painted.
double untilPainted(QPlainTextEdit* edit, PaintWatch& watch, const QElapsedTimer& clock) {
    watch.painted = false;
    edit->viewport()->update();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return double(clock.nsecsElapsed()) / 1e9;
}

void typeKey(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
}

// Resident memory now and at its peak, in MiB.
QString memory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    long now = -1;
    long peak = -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            now = line.mid(6).trimmed().split(' ').value(0).toLong();
        else if (line.startsWith("VmHWM:"))
            peak = line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return QStringLiteral("%1 MiB (peak %2 MiB)").arg(now / 1024).arg(peak / 1024);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList args = QCoreApplication::arguments();
    int madeUpLines = 1000000;
    if (args.size() > 2 && args[1] == QLatin1String("--lines")) {
        madeUpLines = args[2].toInt();
        args.remove(1, 2);
    }
    if (args.size() > 2 || madeUpLines < 1) {
        std::fprintf(stderr, "usage: viewerbench [--lines N] [RESULTS_FILE]\n");
        return 2;
    }

    // The list as the build holds it when it hands it over; reading it is not timed.
    dq::ResultsList list;
    QString source = QStringLiteral("made-up lines");
    QFile file(args.value(1));
    if (args.size() == 2 && file.open(QIODevice::ReadOnly)) {
        for (const QString& line : dq::platform::DecodeTextLines(file.readAll()))
            list.append(line);
        file.close();
        source = args[1];
    } else {
        madeUpList(list, madeUpLines);
    }
    out << "list: " << source << ", " << list.size() << " lines, "
        << list.characterCount() / qMax<qsizetype>(1, list.size()) << " characters a line"
        << Qt::endl;
    out << "RSS with the list: " << memory() << Qt::endl;

    dq::results::TForm4 viewer;
    QPlainTextEdit* edit = viewer.RichEdit1;
    PaintWatch watch;
    edit->viewport()->installEventFilter(&watch);
    bool ok = true;
    auto check = [&](bool passed, const char* what) {
        out << (passed ? "PASS  " : "FAIL  ") << what << Qt::endl;
        ok = ok && passed;
    };

    QElapsedTimer clock;
    clock.start();
    viewer.ShowResultsInViewer(list);
    const double filled = double(clock.nsecsElapsed()) / 1e9;
    const double shown = untilPainted(edit, watch, clock);
    out << "fill (ShowResultsInViewer) " << filled << " s" << Qt::endl;
    out << "shown (first paint) " << shown << " s" << Qt::endl;
    out << "RSS with the list shown: " << memory() << Qt::endl;
    const int blocks = edit->document()->blockCount();
    check(blocks == int(qMax<qsizetype>(1, list.size())), "one editor line per list line");

    // The build clears its list once it is handed over.
    list.clear();

    clock.restart();
    typeKey(edit, Qt::Key_End, QString(), Qt::ControlModifier);
    const double toEnd = untilPainted(edit, watch, clock);
    out << "scroll to the end (Ctrl+End) " << toEnd << " s" << Qt::endl;
    QScrollBar* bar = edit->verticalScrollBar();
    const QPoint bottomLeft(0, edit->viewport()->height() - 1);
    check(bar->maximum() > 0 &&
              edit->cursorForPosition(QPoint(0, 0)).blockNumber() > blocks - 100 &&
              edit->cursorForPosition(bottomLeft).blockNumber() == blocks - 1,
          "scrolled to the end: the last lines on screen");

    clock.restart();
    typeKey(edit, Qt::Key_X, QStringLiteral("x"));
    const double atEnd = untilPainted(edit, watch, clock);
    out << "type a character at the end " << atEnd << " s" << Qt::endl;

    clock.restart();
    typeKey(edit, Qt::Key_Home, QString(), Qt::ControlModifier);
    typeKey(edit, Qt::Key_X, QStringLiteral("x"));
    const double atStart = untilPainted(edit, watch, clock);
    out << "jump to the start, type a character " << atStart << " s" << Qt::endl;

    const QTextDocument* doc = edit->document();
    check(doc->firstBlock().text().startsWith(QLatin1Char('x')) &&
              doc->lastBlock().text().endsWith(QLatin1Char('x')),
          "both characters in place");
    check(viewer.Modified() && viewer.TextUnsaved(), "the text counts as edited");
    check(bar->value() == 0, "back at the start");
    out << "RSS at the end, the list cleared: " << memory() << Qt::endl;
    return ok ? 0 : 1;
}
