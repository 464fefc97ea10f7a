// dirquill-cli as a user runs it: its output, its files, its questions and its exit status.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

struct Result {
    // -1 stands for a run that timed out or did not exit normally; out and err stay empty after a
    // timeout.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Result run(const QStringList& arguments, int timeoutMs = 60000) {
    QProcess p;
    // Standard input is the null device, so any question the program asks meets end of input and
    // takes its preselected answer.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(DIRQUILL_CLI, arguments);
    // A timeout gives a default Result, status -1.
    if (!p.waitForFinished(timeoutMs))
        return {};
    // The exit code counts only after a normal exit; a crash reports -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QStringList utf16Lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {"<unreadable>"};
    const QByteArray bytes = f.readAll();
    // Results files must be UTF-16 little-endian with the FF FE byte-order mark, every line ended
    // by CR LF, the last included; each failed check yields a one-line marker, so QCOMPARE prints
    // what went wrong.
    if (!bytes.startsWith("\xFF\xFE"))
        return {"<no byte-order mark>"};
    QString text = QStringDecoder(QStringConverter::Utf16LE)(bytes.mid(2));
    if (!text.endsWith("\r\n"))
        return {"<no final CR LF>"};
    // The final CR LF is chopped so that split does not add an empty last element.
    text.chop(2);
    return text.split("\r\n");
}

} // namespace

class CliTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_tree;

private Q_SLOTS:
    void initTestCase() {
        m_tree = m_dir.path() + "/tree";
        QVERIFY(QDir().mkpath(m_tree + "/Music/Live"));
        QVERIFY(QDir().mkpath(m_tree + "/Photos"));
        // Four files of five bytes each, so every total is a multiple of 5 and the whole tree
        // holds 20 bytes.
        for (const char* f : {"/Music/a.mp3", "/Music/Live/b.mp3", "/Photos/c.jpg", "/notes.txt"}) {
            QFile file(m_tree + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("12345");
        }
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no target") << QStringList{};
        QTest::newRow("two targets") << QStringList{"a", "b"};
        QTest::newRow("unknown option") << QStringList{"--nope", "a"};
        QTest::newRow("unknown type") << QStringList{"-t", "image,sound", "a"};
        QTest::newRow("unknown date kind") << QStringList{"-d", "birth", "a"};
        QTest::newRow("unknown mark") << QStringList{"-m", "round", "a"};
    }
    void usageErrors() {
        QFETCH(QStringList, arguments);
        const Result r = run(arguments);
        // Usage errors exit with 2 and write only to standard error.
        QCOMPARE(r.status, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }

    // The options that only inform: each prints on standard output and succeeds.
    void informationOptions_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("begins");
        QTest::newRow("-h") << "-h"
                            << "Usage: ";
        QTest::newRow("--help") << "--help"
                                << "Usage: ";
        QTest::newRow("--help-all") << "--help-all"
                                    << "Usage: ";
        QTest::newRow("-v") << "-v"
                            << "dirquill-cli " DIRQUILL_VERSION "\n";
    }
    void informationOptions() {
        QFETCH(QString, option);
        QFETCH(QString, begins);
        const Result r = run({option});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith(begins.toUtf8()), r.out.constData());
        QVERIFY(r.err.isEmpty());
    }

    void printsTheListAsUtf8() {
        const Result r = run({"-t", "video", "-m", "curly", "--details", m_tree});
        QCOMPARE(r.status, 0);
        // Standard output uses bare LF line ends.
        QVERIFY(!r.out.contains('\r'));
        const QStringList lines = QString::fromUtf8(r.out).split('\n');
        QVERIFY(lines[0].startsWith("Below contents were made by Dirquill at "));
        // notes.txt and c.jpg are not listed under this filter, yet they count: the root reports 1
        // file and 20 bytes from four five-byte files, Photos 1 file and 5 bytes. The text ends in
        // "\n", hence the trailing empty element; the first line holds the run time and is checked
        // by its prefix only.
        QCOMPARE(lines.mid(1), (QStringList{
                                   "File type: Vedio files",
                                   "",
                                   "{" + m_tree + "}(2 Subfolders, 1 File, Total 20Bytes)",
                                   "  |- {Music}(1 Subfolder, 1 File, Total 10Bytes)",
                                   "  |    |- {Live}(0 Subfolder, 1 File, Total 5Bytes)",
                                   "  |    |    |- b.mp3",
                                   "  |    *- a.mp3",
                                   "  |- {Photos}(0 Subfolder, 1 File, Total 5Bytes)",
                                   "",
                                   "______  END  ______",
                                   "",
                               }));
    }

    void writesTheResultsFile() {
        const QString out = m_dir.path() + "/lists/music.txt"; // its folder is created
        // With subfolders off, only Music's own a.mp3 is listed; the file gets seven lines:
        // header, filter, blank, target, entry, blank, end. Nothing goes to standard output when a
        // file is written.
        Result r = run({"-n", "a;b", "--no-subfolders", m_tree + "/Music", "-o", out});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.isEmpty());
        QStringList lines = utf16Lines(out);
        QCOMPARE(lines.mid(1),
                 (QStringList{"File type: No special types;  File name: a;b", "",
                              "[" + m_tree + "/Music]", "  |- a.mp3", "", "______  END  ______"}));

        // The file exists now: the replace question's preselected answer is No.
        r = run({m_tree + "/Music", "-o", out});
        // Refusing the replace exits with 1 and leaves the seven lines untouched.
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("The file to save results is existing, REPLACE it?"));
        QCOMPARE(utf16Lines(out).size(), 7);

        r = run({"--append", "--only-folders", m_tree + "/Photos", "-o", out});
        QCOMPARE(r.status, 0);
        lines = utf16Lines(out);
        QCOMPARE(lines.size(), 7 + 1 + 6);
        QCOMPARE(lines.at(7), "");
        QCOMPARE(lines.at(11), "[" + m_tree + "/Photos]");
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("missing target")
            << QStringList{"/no/such/folder"} << QByteArray("The target folder does not exist!");
        QTest::newRow("blank target")
            << QStringList{" "} << QByteArray("The target folder is void!");
        QTest::newRow("not a text file: preselected Yes")
            << QStringList{"%1", "-o", "%1/list.csv"} << QByteArray();
        QTest::newRow("folder under a file") << QStringList{"%1", "-o", "%1/notes.txt/x.txt"}
                                             << QByteArray("The file path is invalid!");
    }
    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        for (QString& a : arguments)
            a.replace("%1", m_tree);
        const Result r = run(arguments);
        QCOMPARE(r.status, message.isEmpty() ? 0 : 1);
        QVERIFY2(r.err.contains(message), r.err.constData());
        // The written list.csv is removed so that later runs do not see it in the tree.
        QFile::remove(m_tree + "/list.csv");
    }

    // A file that cannot be written is never reported as written: the list is printed instead.
    void unwritableFilePrintsTheList() {
        const QString blocked = m_dir.path() + "/blocked.txt";
        // A folder takes the results file's path, so opening it for writing fails.
        QVERIFY(QDir().mkpath(blocked)); // a folder where the file should go
        const Result r = run({m_tree + "/Photos", "-o", blocked});
        QCOMPARE(r.status, 1);
        QVERIFY(r.out.contains("  |- c.jpg\n"));
        QVERIFY2(r.err.contains("cannot write"), r.err.constData());
    }

    // Ctrl+C is a confirmed Stop: the partial list is still written, marked as stopped.
    void interruptWritesThePartialList() {
        const QString big = m_dir.path() + "/big";
        // 200 folders of 300 empty files, 60000 files in all, make the walk long enough to
        // interrupt.
        for (int d = 0; d < 200; ++d) {
            const QString folder = big + QString("/d%1").arg(d);
            QVERIFY(QDir().mkpath(folder));
            for (int f = 0; f < 300; ++f)
                QFile(folder + QString("/f%1").arg(f)).open(QIODevice::WriteOnly);
        }
        const QString out = m_dir.path() + "/big.txt";
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(DIRQUILL_CLI, {"-s", big, "-o", out});
        QVERIFY(p.waitForStarted());
        QTest::qWait(150);
        // Both skips cover a walk that finishes before the signal arrives.
        if (p.state() != QProcess::Running)
            QSKIP("the walk ended before it could be interrupted");
        ::kill(pid_t(p.processId()), SIGINT);
        QVERIFY(p.waitForFinished(60000));
        if (p.exitCode() == 0)
            QSKIP("the walk ended before the interrupt arrived");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // 130 is 128 plus SIGINT's number 2, the usual status for a run ended by Ctrl+C.
        QCOMPARE(p.exitCode(), 130);
        const QStringList lines = utf16Lines(out);
        QCOMPARE(lines.last(), "______  STOPPED by User  ______");
        // A full list would have 200 folder lines plus 60000 file lines, 200 * 301, plus six other
        // lines; fewer proves the list was cut short.
        QVERIFY(lines.size() < 200 * 301 + 6);
    }
};

QTEST_GUILESS_MAIN(CliTest)
#include "cli_test.moc"
