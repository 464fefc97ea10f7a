// The picture export on the real file system: the boxes and refusals in their order, the
// picture's size and where its lines are (read back from the JPEG), the naming sequence, Stop,
// the encoder's size limit, and that a stopped or failed export leaves no file behind.

#include "buildstate.h"
#include "pictureexport.h"
#include "scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>
#include <limits>
#include <optional>

#include <unistd.h>

using namespace dq;
using namespace dq::results;
using Button = dq::ui::Dialogs::Button;
using Outcome = PictureReport::Outcome;

namespace {

// The window as a test plays it. The screen is 96 dpi, so the line unit H is 27.
class ScriptedPictureUi : public PictureUi {
public:
    bool busy = false;
    int waitCursors = 0; // hourglass requests not yet taken back
    QStringList events;  // "busy MAX|activity|hint", "idle", "focus results"
    int progress = -1;
    std::function<void()> onPump;
    std::optional<qint64> freeSpace = qint64(1) << 40;
    qreal dpi = 96;
    QWidget window;

    bool isBusy() const override { return busy; }
    void focusResultsBox() override { events << "focus results"; }
    void enterBusy(int maximum, const QString& activity, const QString& hint) override {
        busy = true;
        events << QString("busy %1|%2|%3").arg(maximum).arg(activity, hint);
    }
    void leaveBusy() override {
        busy = false;
        events << "idle";
    }
    void setProgress(int position) override { progress = position; }
    void setWaitCursor(bool on) override { waitCursors += on ? 1 : -1; }
    void pump() override {
        if (onPump)
            onPump();
    }
    QWidget* dialogOwner() override { return &window; }
    std::optional<qint64> driveFreeSpace(const QString&) override { return freeSpace; }
    qreal logicalDpi() const override { return dpi; }
};

constexpr qint64 Unknown = std::numeric_limits<qint64>::min(); // free space that cannot be read

const QString LowSpace = "Low Space Confirmation|The available disk space to save the pic is "
                         "less than 20MB, continue?";
const QString Missing = "Information|The original file does not exist!";
const QString Confirm = "Confirmation|Do you want to export a picture of the results file?";
const QString Busy = "busy %1|Exporting picture, please waiting...|Stop exporting";

// A results file as the program writes it: UTF-16LE with a byte-order mark, CR LF after each line.
QByteArray utf16Lines(const QStringList& lines) {
    QStringEncoder encode(QStringConverter::Utf16LE);
    QByteArray bytes("\xFF\xFE");
    for (const QString& line : lines)
        bytes += encode(line + "\r\n");
    return bytes;
}

QByteArray utf16be(const QString& text) {
    QStringEncoder encode(QStringConverter::Utf16BE);
    return encode(text);
}

QStringList repeated(int count, const QString& line) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << line;
    return lines;
}

QStringList ofLengths(std::initializer_list<int> lengths) {
    QStringList lines;
    for (int length : lengths)
        lines << QString(length, 'x');
    return lines;
}

bool dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

bool darkRow(const QImage& image, int y) {
    for (int x = 0; x < image.width(); ++x) {
        if (dark(image, x, y))
            return true;
    }
    return false;
}

// The first row at or below `from` with a dark pixel, or -1.
int firstDarkRow(const QImage& image, int from, int to) {
    for (int y = from; y < to; ++y) {
        if (darkRow(image, y))
            return y;
    }
    return -1;
}

} // namespace

class PictureExportTest : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    std::optional<ScriptedDialogs> m_dialogs;
    BuildState m_state;
    ScriptedPictureUi* m_ui = nullptr;
    PictureReport m_report;

    QString path(const QString& name) const { return m_dir->filePath(name); }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test file");
        return path(name);
    }
    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    // Every name in the folder, hidden ones too: a part file left behind shows here.
    QStringList folderNames() const {
        QStringList names =
            QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        return names;
    }

    PictureReport exportPicture(const QString& resultsPath, int bandRows = 0) {
        PictureExport command(*m_ui, m_state);
        command.setPumpInterval(0);
        command.setBandRows(bandRows);
        m_report = command.run(resultsPath);
        return m_report;
    }
    QImage writtenPicture() const {
        if (m_report.outcome != Outcome::Written)
            return QImage();
        return QImage(m_report.picturePath, "JPEG");
    }
    // Whatever happened, the window ends idle with the normal pointer.
    void checkIdle() const {
        QVERIFY(!m_ui->busy);
        QCOMPARE(m_ui->waitCursors, 0);
    }

private Q_SLOTS:
    void init() {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_dialogs.emplace();
        m_state.stopRequested = false;
        m_ui = new ScriptedPictureUi;
        m_report = PictureReport{};
    }
    void cleanup() {
        QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        delete m_ui;
        m_dialogs.reset();
        m_dir.reset();
    }

    // The boxes before the busy state, in their order: the window's busy test, the low-space
    // question (signed, below exactly 20 MiB; unknown free space counts as enough), the
    // missing file, the confirmation. A row gives the answers and what was shown.
    void asking_data() {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<qint64>("freeSpace");
        QTest::addColumn<QString>("results"); // "": the results file itself
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("events");

        const qint64 mib20 = 20971520;
        const QStringList written{Busy.arg(2), "idle"};
        QTest::newRow("busy window: nothing at all")
            << true << qint64(0) << "" << QList<int>{} << QStringList{} << QStringList{};
        QTest::newRow("plenty of space, Yes preselected")
            << false << mib20 << "" << QList<int>{} << QStringList{Confirm} << written;
        QTest::newRow("low space, No") << false << mib20 - 1 << "" << QList<int>{Button::No}
                                       << QStringList{LowSpace} << QStringList{"focus results"};
        QTest::newRow("low space, Yes") << false << mib20 - 1 << "" << QList<int>{Button::Yes}
                                        << QStringList{LowSpace, Confirm} << written;
        QTest::newRow("negative free space is low")
            << false << qint64(-1) << "" << QList<int>{Button::No} << QStringList{LowSpace}
            << QStringList{"focus results"};
        QTest::newRow("free space unknown")
            << false << Unknown << "" << QList<int>{} << QStringList{Confirm} << written;
        QTest::newRow("confirmation No") << false << mib20 << "" << QList<int>{Button::No}
                                         << QStringList{Confirm} << QStringList{};
        QTest::newRow("missing file") << false << mib20 << "absent.txt" << QList<int>{}
                                      << QStringList{Missing} << QStringList{};
        QTest::newRow("missing file on a low drive: the space question first")
            << false << qint64(0) << "absent.txt" << QList<int>{Button::Yes}
            << QStringList{LowSpace, Missing} << QStringList{};
        QTest::newRow("a folder is no results file")
            << false << mib20 << "folder" << QList<int>{} << QStringList{Missing} << QStringList{};
    }
    void asking() {
        QFETCH(bool, busy);
        QFETCH(qint64, freeSpace);
        QFETCH(QString, results);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, events);

        const QString file = writeFile("list.txt", utf16Lines({"first", "second"}));
        QVERIFY(QDir(m_dir->path()).mkdir("folder"));
        m_ui->busy = busy;
        m_ui->freeSpace = freeSpace == Unknown ? std::nullopt : std::optional(freeSpace);
        for (int a : answers)
            m_dialogs->answers.push_back(Button(a));

        exportPicture(results.isEmpty() ? file : path(results));

        QCOMPARE(m_dialogs->shown, shown);
        QCOMPARE(m_ui->events, events);
        for (int i = 0; i < shown.size(); ++i) {
            const bool question = shown[i] != Missing;
            QCOMPARE(m_dialogs->icons[i],
                     question ? ui::Dialogs::Icon::Question : ui::Dialogs::Icon::Information);
            // The questions are task-modal, without an owner window.
            QCOMPARE(m_dialogs->ownerless[i], question);
        }
        const bool expectPicture = events.contains("idle");
        QCOMPARE(QFile::exists(file + ".jpg"), expectPicture);
        QCOMPARE(m_ui->busy, busy);
        QCOMPARE(m_ui->waitCursors, 0);
    }

    // The picture's size at H = 27 (and once at 120 dpi), read from the JPEG: the height from the
    // line count, the width from the widening rule with its sticky 0.55 factor, the lengths in
    // UTF-16 code units of the decoded lines, whatever the file's encoding and line ends.
    void size_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qreal>("dpi");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");

        QTest::newRow("empty file") << QByteArray() << 96.0 << 500 << 20;
        QTest::newRow("three short lines")
            << utf16Lines(ofLengths({30, 5, 30})) << 96.0 << 500 << 117;
        QTest::newRow("seven lines") << utf16Lines(repeated(7, "line")) << 96.0 << 500 << 246;
        QTest::newRow("three lines at 120 dpi: H = 33")
            << utf16Lines(ofLengths({30, 5, 30})) << 120.0 << 594 << 138;
        QTest::newRow("a 40-unit line") << utf16Lines(ofLengths({40})) << 96.0 << 648 << 52;
        QTest::newRow("a 50-unit line") << utf16Lines(ofLengths({50})) << 96.0 << 810 << 52;
        QTest::newRow("the widest line need not be the last")
            << utf16Lines(ofLengths({10, 50, 40})) << 96.0 << 810 << 117;
        QTest::newRow("exactly 100 units keeps 0.6")
            << utf16Lines(ofLengths({100})) << 96.0 << 1620 << 52;
        QTest::newRow("a first line of 120 units: 0.55")
            << utf16Lines(ofLengths({120})) << 96.0 << 1782 << 52;
        QTest::newRow("101 then 110") << utf16Lines(ofLengths({101, 110})) << 96.0 << 1633 << 84;
        QTest::newRow("0.55 stays for later lines of 100 units or less")
            << utf16Lines(ofLengths({93, 101, 100})) << 96.0 << 1506 << 117;
        QTest::newRow("code units, not characters: 20 emoji are 40 units")
            << utf16Lines({QString("\U0001F600").repeated(20)}) << 96.0 << 648 << 52;
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xEF\xBB\xBF") + QString(40, QChar(0xE9)).toUtf8() + "\r\n"
            << 96.0 << 648 << 52;
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF") + utf16be(QString(40, 'x') + "\n")
                                  << 96.0 << 648 << 52;
        QTest::newRow("lone CR and LF end lines, a final break starts none")
            << QByteArray("a\rb\nc\r\n") << 96.0 << 500 << 117;
    }
    void size() {
        QFETCH(QByteArray, content);
        QFETCH(qreal, dpi);
        QFETCH(int, width);
        QFETCH(int, height);
        m_ui->dpi = dpi;
        const QString file = writeFile("list.txt", content);

        QCOMPARE(exportPicture(file).outcome, Outcome::Written);

        QCOMPARE(m_report.picturePath, file + ".jpg");
        const QImage picture = writtenPicture();
        QCOMPARE(picture.size(), QSize(width, height));
        if (content.isEmpty())
            QCOMPARE(firstDarkRow(picture, 0, height), -1);
        checkIdle();
    }

    // Where the lines go: ink starts at the same depth below each line's top (10 + 32.4 i,
    // rounded down) and 10 pixels from the left edge; above the first line, left of the lines
    // and below the last one the picture is white.
    void lineTops() {
        const int tops[] = {10, 42, 74, 107, 139, 172, 204};
        const QString file = writeFile("list.txt", utf16Lines(repeated(7, "HHHH")));
        QCOMPARE(exportPicture(file).outcome, Outcome::Written);
        const QImage picture = writtenPicture();
        QCOMPARE(picture.size(), QSize(500, 246));

        const int depth = firstDarkRow(picture, tops[0], tops[1]) - tops[0];
        QVERIFY2(depth >= 0 && depth < 27 / 2, qPrintable(QString::number(depth)));
        for (int i = 1; i < 7; ++i) {
            const int ink = firstDarkRow(picture, tops[i], tops[i] + 27);
            QVERIFY2(qAbs(ink - tops[i] - depth) <= 1,
                     qPrintable(QString("line %1: ink at %2").arg(i).arg(ink)));
        }
        QCOMPARE(firstDarkRow(picture, 0, tops[0]), -1);
        QCOMPARE(firstDarkRow(picture, tops[6] + 27, picture.height()), -1);
        int left = picture.width();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < left; ++x) {
                if (dark(picture, x, y))
                    left = x;
            }
        }
        QVERIFY2(left >= 10 && left <= 10 + 27 / 4, qPrintable(QString::number(left)));
        checkIdle();
    }

    // Drawing and encoding a band of rows at a time gives the very picture that drawing it
    // whole does: the same bytes, whatever the band's height against the lines and JPEG blocks.
    void bandsMakeTheWholePicture_data() {
        QTest::addColumn<int>("bandRows");
        QTest::newRow("1 row") << 1;
        QTest::newRow("7 rows") << 7;
        QTest::newRow("40 rows") << 40;
    }
    void bandsMakeTheWholePicture() {
        QFETCH(int, bandRows);
        // Glyphs above the cap height and below the baseline reach across band edges.
        const QStringList lines{"ÅÉÎ gjpqy |[]{}",          "",        "ÿ Ǻ ğ ʤ ༀ",
                                QString(60, QChar(0x2588)), "|||||||", "Ågjy"};
        const QString file = writeFile("list.txt", utf16Lines(lines));
        QCOMPARE(exportPicture(file, 1 << 20).outcome, Outcome::Written);
        const QByteArray whole = readFile("list.txt.jpg");
        QVERIFY(QFile::remove(path("list.txt.jpg")));

        QCOMPARE(exportPicture(file, bandRows).outcome, Outcome::Written);
        QVERIFY(readFile("list.txt.jpg") == whole);
    }

    // The first free name of P.jpg, P(1).jpg, P(2).jpg, ...; the files already there keep their
    // content, and nothing else is left in the folder.
    void naming_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList{} << "Photos.txt.jpg";
        QTest::newRow("P.jpg") << QStringList{"Photos.txt.jpg"} << "Photos.txt(1).jpg";
        QTest::newRow("P.jpg and P(1).jpg")
            << QStringList{"Photos.txt.jpg", "Photos.txt(1).jpg"} << "Photos.txt(2).jpg";
        QTest::newRow("only P(1).jpg") << QStringList{"Photos.txt(1).jpg"} << "Photos.txt.jpg";
        QTest::newRow("a folder takes a name too")
            << QStringList{"Photos.txt.jpg/"} << "Photos.txt(1).jpg";
    }
    void naming() {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        const QString file = writeFile("Photos.txt", utf16Lines({"a"}));
        QStringList names{"Photos.txt", expected};
        for (const QString& name : present) {
            if (name.endsWith('/')) {
                QVERIFY(QDir(m_dir->path()).mkdir(name.chopped(1)));
                continue;
            }
            writeFile(name, "old " + name.toUtf8());
            names << name;
        }
        names.sort();

        QCOMPARE(exportPicture(file).outcome, Outcome::Written);

        QCOMPARE(m_report.picturePath, path(expected));
        QVERIFY(!writtenPicture().isNull());
        QCOMPARE(folderNames(), names);
        for (const QString& name : present) {
            if (!name.endsWith('/'))
                QCOMPARE(readFile(name), "old " + name.toUtf8());
        }
        QCOMPARE(m_dialogs->shown, QStringList{Confirm});
    }

    // A confirmed Stop during the drawing, or after its last line, writes nothing and shows
    // nothing; the window is idle afterwards.
    void stop_data() {
        QTest::addColumn<int>("bandRows");
        QTest::addColumn<int>("stopAtPump");
        QTest::newRow("during the drawing") << 16 << 1;
        QTest::newRow("after the last line") << (1 << 20) << 2;
    }
    void stop() {
        QFETCH(int, bandRows);
        QFETCH(int, stopAtPump);
        const QString file = writeFile("list.txt", utf16Lines(repeated(10, "line")));
        int pumps = 0;
        QStringList seen;
        m_ui->onPump = [&] {
            seen << QString("%1 %2 %3")
                        .arg(int(m_ui->busy))
                        .arg(m_ui->waitCursors)
                        .arg(m_ui->events.value(0));
            if (++pumps == stopAtPump)
                m_state.stopRequested = true;
        };

        QCOMPARE(exportPicture(file, bandRows).outcome, Outcome::Stopped);

        QCOMPARE(seen.value(0), "1 1 " + Busy.arg(12));
        QCOMPARE(m_dialogs->shown, QStringList{Confirm});
        QCOMPARE(folderNames(), QStringList{"list.txt"});
        checkIdle();
    }

    // A Stop left over from an earlier build or export does not stop the next one.
    void oldStopIsCleared() {
        const QString file = writeFile("list.txt", utf16Lines({"a"}));
        m_state.stopRequested = true;
        QCOMPARE(exportPicture(file).outcome, Outcome::Written);
        QVERIFY(!m_state.stopRequested);
    }

    // The encoder takes at most 65,500 pixels either way: 2021 lines and a 4410-unit line still
    // fit, 2022 lines or a 4411-unit line are refused with its error 41, leaving no file.
    void encoderLimit_data() {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<QSize>("size"); // empty: refused
        QTest::newRow("2021 lines") << 2021 << 3 << QSize(500, 65500);
        QTest::newRow("2022 lines") << 2022 << 3 << QSize();
        QTest::newRow("a 4410-unit line") << 1 << 4410 << QSize(65488, 52);
        QTest::newRow("a 4411-unit line") << 1 << 4411 << QSize();
        QTest::newRow("far beyond the height limit") << 100000 << 3 << QSize();
        QTest::newRow("far beyond the width limit") << 1 << 200000 << QSize();
    }
    void encoderLimit() {
        QFETCH(int, lineCount);
        QFETCH(int, lineLength);
        QFETCH(QSize, size);
        const QString file =
            writeFile("list.txt", utf16Lines(repeated(lineCount, QString(lineLength, 'x'))));

        exportPicture(file);

        if (size.isEmpty()) {
            QCOMPARE(m_report.outcome, Outcome::Failed);
            QCOMPARE(m_dialogs->shown, (QStringList{Confirm, "Dirquill|JPEG error #41"}));
            QCOMPARE(m_dialogs->icons.value(1), ui::Dialogs::Icon::Error);
            QCOMPARE(folderNames(), QStringList{"list.txt"});
        } else {
            QCOMPARE(m_report.outcome, Outcome::Written);
            QCOMPARE(writtenPicture().size(), size);
        }
        checkIdle();
    }

    // A results file that exists but cannot be read ends the export before the confirmation.
    void unreadableResults_data() {
        QTest::addColumn<QString>("results"); // "": a file without read permission
        QTest::addColumn<QString>("reason");
        QTest::newRow("no read permission") << ""
                                            << "Permission denied";
        QTest::newRow("reading fails") << "/proc/self/mem"
                                       << "Input/output error";
    }
    void unreadableResults() {
        QFETCH(QString, results);
        QFETCH(QString, reason);
        if (results.isEmpty()) {
            if (::geteuid() == 0)
                QSKIP("permissions do not hold back the super-user");
            results = writeFile("list.txt", utf16Lines({"a"}));
            QVERIFY(QFile::setPermissions(results, QFileDevice::WriteOwner));
        }

        QCOMPARE(exportPicture(results).outcome, Outcome::Unreadable);

        QCOMPARE(m_dialogs->shown,
                 QStringList{QString("Dirquill|Cannot open file \"%1\". %2").arg(results, reason)});
        QCOMPARE(m_dialogs->icons.value(0), ui::Dialogs::Icon::Error);
        QVERIFY(!QFile::exists(results + ".jpg"));
        QVERIFY(m_ui->events.isEmpty());
        checkIdle();
    }

    // A picture file that cannot be created is reported under the name it would have had.
    void cannotCreate_data() {
        QTest::addColumn<QString>("results"); // "": a file in a folder without write permission
        QTest::newRow("folder without write permission") << "";
        QTest::newRow("a file system without new files") << "/proc/version";
    }
    void cannotCreate() {
        QFETCH(QString, results);
        if (results.isEmpty()) {
            if (::geteuid() == 0)
                QSKIP("permissions do not hold back the super-user");
            results = writeFile("list.txt", utf16Lines({"a"}));
            QVERIFY(QFile::setPermissions(m_dir->path(),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }

        QCOMPARE(exportPicture(results).outcome, Outcome::Failed);

        QCOMPARE(m_dialogs->shown.value(0), Confirm);
        const QString error = m_dialogs->shown.value(1);
        QVERIFY2(error.startsWith(QString("Dirquill|Cannot create file \"%1.jpg\". ").arg(results)),
                 qPrintable(error));
        QVERIFY(!QFile::exists(results + ".jpg"));
        if (results.startsWith(m_dir->path()))
            QCOMPARE(folderNames(), QStringList{"list.txt"});
        checkIdle();
    }

    // H is the 20-point font's height at the logical resolution, halves rounded up.
    void lineUnit_data() {
        QTest::addColumn<qreal>("dpi");
        QTest::addColumn<int>("unit");
        QTest::newRow("96") << 96.0 << 27;
        QTest::newRow("120") << 120.0 << 33;
        QTest::newRow("144") << 144.0 << 40;
        QTest::newRow("45: 12.5 rounds up") << 45.0 << 13;
        QTest::newRow("81: 22.5 rounds up") << 81.0 << 23;
    }
    void lineUnit() {
        QFETCH(qreal, dpi);
        QFETCH(int, unit);
        QCOMPARE(PictureLayout::LineUnitFor(dpi), unit);
    }
};

QTEST_MAIN(PictureExportTest)
#include "pictureexport_test.moc"
