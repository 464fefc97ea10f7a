// The walk on this machine's file system: what a real tree holds that a tree in memory cannot
// (links, devices, undecodable names, very deep chains), and figures checked against find.

#include "buildcommand.h"
#include "buildstate.h"
#include "entrytext.h"
#include "posixfilesystem.h"
#include "scriptedui.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace dq;

namespace {

QStringList listOf(const QString& target, const std::function<void(BuildOptions&)>& set = {}) {
    BuildState state;
    ScriptedUi ui(state);
    ui.options.target = target;
    if (set)
        set(ui.options);
    platform::PosixFileSystem fs;
    BuildCommand build(fs, ui, state, TextLocale{});
    build.setResultsChecks(false);
    build.run();
    const QStringList& all = ui.viewerLines;
    return all.size() < 5 ? QStringList{"<no list>"} : all.mid(3, all.size() - 5);
}

// Creates the file if needed; a positive size is set with ftruncate, so large sizes cost no
// written data.
void touch(const QByteArray& path, qint64 size = 0) {
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, path.constData());
    if (size > 0)
        QCOMPARE(::ftruncate(fd, size), 0);
    ::close(fd);
}

} // namespace

class PosixFileSystemTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Following "up" would loop back into the tree, and following "link-to-sub" would list sub a
    // second time. Both links must appear only as plain entries with no brackets and no children,
    // and folders are listed before the other entries.
    void linksAreNeverFollowed() {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(QDir(dir.path()).mkpath("sub/deeper"));
        QCOMPARE(::symlink("..", (root + "/sub/up").constData()), 0);
        QCOMPARE(::symlink("sub", (root + "/link-to-sub").constData()), 0);
        QCOMPARE(listOf(dir.path()),
                 (QStringList{"[" + dir.path() + "]", "  |- [sub]", "  |    |- [deeper]",
                              "  |    *- up", "  *- link-to-sub"}));
    }

    // An undecodable byte must show as U+FFFD, while valid UTF-8 is kept as it is. Tab and newline
    // must each become '?' so that every entry stays on one line.
    void namesThatWouldBreakALine() {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        touch(root + "/two\nlines");
        touch(root + "/tab\there");
        touch(root + "/bad\xff.txt");
        touch(root + "/caf\xc3\xa9");
        QCOMPARE(listOf(dir.path()),
                 (QStringList{"[" + dir.path() + "]", QString::fromUtf8("  |- bad\xef\xbf\xbd.txt"),
                              QString::fromUtf8("  |- caf\xc3\xa9"), "  |- tab?here",
                              "  *- two?lines"}));
        // QTemporaryDir cannot remove a name it cannot decode.
        QProcess::execute("rm", {"-rf", dir.path()});
    }

    void attributes() {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        touch(root + "/plain");
        touch(root + "/.hidden");
        touch(root + "/locked");
        QCOMPARE(::chmod((root + "/locked").constData(), 0444), 0);
        QCOMPARE(::mkfifo((root + "/pipe").constData(), 0644), 0);
        // With the options as ScriptedUi leaves them, the dot file and the fifo are left out. The
        // second run lets them in and drops the mode-0444 file instead.
        QCOMPARE(listOf(dir.path()),
                 (QStringList{"[" + dir.path() + "]", "  |- locked", "  *- plain"}));
        QCOMPARE(listOf(dir.path(),
                        [](BuildOptions& o) {
                            o.excludeSystem = false;
                            o.excludeHidden = false;
                            o.excludeReadOnly = true;
                        }),
                 (QStringList{"[" + dir.path() + "]", "  |- .hidden", "  |- pipe", "  *- plain"}));
    }

    // Deeper than any path the system would take whole: read relative to open folders.
    void longChainListsCompletely() {
        QTemporaryDir dir;
        const int depth = 2000;
        const QByteArray name = "folder-000"; // 2000 levels of 11 characters: far over PATH_MAX
        // Only one descriptor is held at a time, and each level is made and opened relative to the
        // one above it, because no full path to the deeper levels can be passed to the system.
        int fd = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < depth; ++i) {
            QCOMPARE(::mkdirat(fd, name.constData(), 0755), 0);
            const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
            QVERIFY(fd >= 0);
        }
        const int file = ::openat(fd, "bottom.txt", O_CREAT | O_WRONLY, 0644);
        QVERIFY(file >= 0);
        ::close(file);
        ::close(fd);

        const QStringList got = listOf(dir.path(), [](BuildOptions& o) { o.folderDetails = true; });
        // The root line, one line per folder and bottom.txt make depth + 2 lines.
        QCOMPARE(got.size(), depth + 2);
        QCOMPARE(got.first(), "[" + dir.path() + "](1 Subfolder, 0 File, Total 0Bytes)");
        QVERIFY(got.last().endsWith("|- bottom.txt"));
        // Each level indents by five characters, and bottom.txt sits at level 2001, so the line is
        // 5 × 2001 + 10 = 10015 characters long.
        QCOMPARE(got.last().size(), 5 * (depth + 1) + 10);
        // QTemporaryDir cannot remove what is longer than a path may be.
        QProcess::execute("rm", {"-rf", dir.path()});
    }

    void unreadableFolderIsListedEmpty() {
        if (::geteuid() == 0)
            QSKIP("every folder is readable for root");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("closed/inner"));
        const QByteArray closed = QFile::encodeName(dir.path() + "/closed");
        QCOMPARE(::chmod(closed.constData(), 0), 0);
        // Permission is restored right after the walk and before the comparison, which returns at
        // once on failure, so that the removal of the QTemporaryDir is not left with a mode-0
        // folder.
        const QStringList got = listOf(dir.path());
        ::chmod(closed.constData(), 0755);
        QCOMPARE(got, (QStringList{"[" + dir.path() + "]", "  |- [closed]"}));
    }

    // Every folder's counts and total agree with what find reports for that folder.
    void detailsAgreeWithFind() {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        // A fixed seed builds the same tree on every run. About one name in ten starts with a dot,
        // and since files are sized with ftruncate, totals can reach gigabytes without any data
        // being written.
        QRandomGenerator random(20261215);
        QList<QByteArray> folders{root};
        for (int i = 0; i < 1500; ++i) {
            const QByteArray parent = folders[random.bounded(folders.size())];
            const QByteArray base =
                (random.bounded(10) == 0 ? "." : "") + QByteArray("e") + QByteArray::number(i);
            if (random.bounded(5) == 0) {
                QCOMPARE(::mkdir((parent + "/" + base).constData(), 0755), 0);
                folders << parent + "/" + base;
            } else if (random.bounded(20) == 0) {
                QCOMPARE(::symlink("target", (parent + "/" + base).constData()), 0);
            } else {
                touch(parent + "/" + base, random.bounded(1 << 20) * qint64(random.bounded(5000)));
            }
        }

        QProcess find;
        // The find output gives a type letter, a size in bytes and the path relative to the root,
        // one entry per line; an empty string in expected stands for the root itself.
        find.start("find", {dir.path(), "-mindepth", "1", "-printf", "%y %s %P\\n"});
        QVERIFY(find.waitForFinished(60000));
        struct Figures {
            int subfolders = 0;
            int files = 0;
            quint64 total = 0;
        };
        QHash<QString, Figures> expected;
        expected[""] = {};
        for (const QByteArray& line : find.readAllStandardOutput().split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> parts = line.split(' ');
            const QString path = QString::fromUtf8(parts[2]);
            const qsizetype slash = path.lastIndexOf('/');
            const QString parent = slash < 0 ? QString("") : path.left(slash);
            // A folder adds to its parent's subfolder count and also gets its own entry, so empty
            // folders are checked too. Anything else, dangling links included, counts as a file of
            // the size find reports, which for a link is the link's own size.
            if (parts[0] == "d") {
                ++expected[parent].subfolders;
                expected[path];
                continue;
            }
            ++expected[parent].files;
            // Every ancestor's total holds the size.
            for (QString p = parent;; p = p.left(std::max<qsizetype>(p.lastIndexOf('/'), 0))) {
                // For "e3/e7/e12" the size goes to "e3/e7", "e3" and then "": when no slash is
                // left, lastIndexOf gives -1, which is clamped to 0 and makes the empty root key.
                expected[p].total += parts[1].toULongLong();
                if (p.isEmpty())
                    break;
            }
        }

        const QStringList got = listOf(dir.path(), [](BuildOptions& o) {
            o.folderDetails = true;
            o.excludeHidden = false;
        });
        static const QRegularExpression folderLine(
            R"(^([ |]*(?:\|- )?)\[(.*)\](\(\d+ Subfolders?, \d+ Files?, Total [^)]*\))$)");
        QStringList stack;
        int checked = 0;
        for (const QString& line : got) {
            const QRegularExpressionMatch m = folderLine.match(line);
            if (!m.hasMatch())
                continue;
            // Each level adds five characters of prefix, so the root line has depth 0 and "  |-
            // [e1]" has depth 1.
            const int depth = int(m.captured(1).size()) / 5;
            stack.resize(depth);
            const QString path =
                depth == 0 ? QString("") : (stack + QStringList{m.captured(2)}).mid(1).join('/');
            stack.append(m.captured(2));
            QVERIFY2(expected.contains(path), qPrintable(path));
            const Figures f = expected.value(path);
            QCOMPARE(m.captured(3), FolderDetailsText(f.subfolders, f.files, f.total, '.'));
            ++checked;
        }
        // Matching the count shows that every folder find saw, the hidden ones included, got a
        // details line in the listing.
        QCOMPARE(checked, expected.size());
    }
};

QTEST_APPLESS_MAIN(PosixFileSystemTest)
#include "posixfilesystem_test.moc"
