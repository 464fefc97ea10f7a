// The file-manager entry: the commands its four files hold are run the way each file manager
// runs them, with program folders and clicked folders whose names hold blanks, quotes, "$",
// "%", backslashes and shell syntax; the received first argument must be the folder exactly,
// and nothing in a name may run as a command.

#include "filemanagerentries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace dq::platform;

namespace {

// The string escapes of desktop and key files undone, as their readers do.
QString unescapeValue(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != '\\' || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(++i);
        if (next == 's')
            text += ' ';
        else if (next == 'n')
            text += '\n';
        else if (next == 't')
            text += '\t';
        else if (next == 'r')
            text += '\r';
        else if (next == '\\')
            text += '\\';
        else
            text += QString(c) + next;
    }
    return text;
}

// The value of `key` in the group `[group]` of a desktop or key file, unescaped; a null text
// when missing.
QString keyValue(const QByteArray& file, const QString& group, const QString& key) {
    QString current;
    for (const QString& line : QString::fromUtf8(file).split('\n')) {
        if (line.startsWith('[') && line.endsWith(']'))
            current = line.mid(1, line.size() - 2);
        else if (current == group && line.startsWith(key + '='))
            return unescapeValue(line.mid(key.size() + 1));
    }
    return QString();
}

// An Exec value split into the program and its arguments as the Desktop Entry rules say: blanks
// outside double quotes separate arguments; inside them a backslash takes the next '"', '`',
// '$' or '\' literally; then a field code standing alone becomes the clicked file, and "%%" a
// percent sign.
QStringList execArguments(const QString& exec, const QString& file) {
    QStringList args;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size() && QString("\"`$\\").contains(exec.at(i + 1)))
                current += exec.at(++i);
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == ' ') {
            if (inArgument)
                args << current;
            current.clear();
            inArgument = false;
        } else {
            if (c == '"')
                quoted = true;
            else if (QString("\t\n'\\><~|&;$*?#()`").contains(c))
                return {"<reserved character outside quotes: " + QString(c) + ">"};
            else
                current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return {"<unterminated quote>"};
    if (inArgument)
        args << current;

    for (QString& arg : args) {
        if (arg == "%f" || arg == "%F" || arg == "%u" || arg == "%U") {
            arg = file;
            continue;
        }
        QString expanded;
        for (qsizetype i = 0; i < arg.size(); ++i) {
            if (arg.at(i) != '%') {
                expanded += arg.at(i);
            } else if (i + 1 < arg.size() && arg.at(i + 1) == '%') {
                expanded += '%';
                ++i;
            } else {
                return {"<stray field code in " + arg + ">"};
            }
        }
        arg = expanded;
    }
    return args;
}

// A Nemo action's command line for one selected path with Quote=single: the path in single
// quotes with each ' written '\'', and "%%" a percent sign. Nemo then splits it as sh does,
// without a shell; running it through sh is stricter still, as sh would also expand anything
// left unquoted.
QString nemoCommand(const QString& exec, const QString& path) {
    QString command;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        if (exec.at(i) != '%' || i + 1 == exec.size()) {
            command += exec.at(i);
            continue;
        }
        const QChar code = exec.at(++i);
        if (code == 'F')
            command += "'" + QString(path).replace("'", "'\\''") + "'";
        else if (code == '%')
            command += '%';
        else
            return "<unexpected token %" + QString(code) + ">";
    }
    return command;
}

} // namespace

class FileManagerEntriesTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_cases = 0;
    QString m_received; // where the stand-in program writes what it was given

    // Starts a program as a file manager would and returns what the stand-in program received:
    // the number of its arguments, a line end, and its first argument.
    QByteArray run(const QString& program, const QStringList& args, const QString& workingDir,
                   const QByteArray& selectedPaths = {}) {
        QFile::remove(m_received);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DQ_RECEIVED", m_received);
        if (!selectedPaths.isNull())
            env.insert("NAUTILUS_SCRIPT_SELECTED_FILE_PATHS", QString::fromUtf8(selectedPaths));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workingDir);
        process.start(program, args);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            return "<failed: " + process.readAllStandardError() + ">";
        QFile received(m_received);
        return received.open(QIODevice::ReadOnly) ? received.readAll() : "<not started>";
    }

    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool writeExecutable(const QString& path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() &&
               file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_received = m_dir.filePath("received");
    }

    void clickedFolderArrivesAsFirstArgument_data() {
        QTest::addColumn<QString>("installName");
        QTest::addColumn<QString>("folderName");
        QTest::newRow("plain") << "Tools"
                               << "Music";
        QTest::newRow("blanks") << "My Tools"
                                << "My  Music ";
        QTest::newRow("double quotes") << "say \"hi\""
                                       << "\"quoted\" folder";
        QTest::newRow("single quotes") << "it's"
                                       << "don't 'stop'";
        QTest::newRow("dollar and command substitution") << "$HOME $(touch pwned)"
                                                         << "$(touch pwned) ${PATH} $1";
        QTest::newRow("backticks") << "`touch pwned`"
                                   << "x`touch pwned`y";
        QTest::newRow("backslashes") << "back\\slash \\\\two \\\""
                                     << "a\\nb\\ c\\";
        QTest::newRow("percent signs and field codes") << "100% %f %%"
                                                       << "%f %U %% 50%";
        QTest::newRow("shell syntax") << "a;b|c&d>e<f*?#~"
                                      << ";touch pwned;#";
        QTest::newRow("leading dash and blank") << " -lead"
                                                << "-rf  trail ";
        QTest::newRow("line ends and tabs in the folder") << "Tools"
                                                          << "line\nbreak\ttab\r";
        QTest::newRow("non-ASCII") << "Werkzeüge ✓"
                                   << "Müsik ♪";
    }
    void clickedFolderArrivesAsFirstArgument() {
        QFETCH(QString, installName);
        QFETCH(QString, folderName);

        const QString root = m_dir.filePath(QStringLiteral("case%1").arg(++m_cases));
        const QString installDir = root + "/" + installName + "/";
        const QString parent = root + "/clicked";
        const QString folder = parent + "/" + folderName;
        const QString work = root + "/work";
        const QString data = root + "/data";
        for (const QString& path : {installDir, folder, work})
            QVERIFY2(QDir().mkpath(path), qPrintable(path));
        // The stand-in program writes down its arguments.
        QVERIFY(writeExecutable(installDir + "dirquill",
                                "#!/bin/sh\n{ printf '%s\\n' \"$#\"; printf '%s' \"$1\"; } "
                                "> \"$DQ_RECEIVED\"\n"));

        QString error;
        QVERIFY2(WriteFileManagerEntries(data, installDir + "dirquill", &error), qPrintable(error));
        const QStringList files = FileManagerEntryFiles(data);
        const QByteArray expected = "1\n" + QFile::encodeName(folder);

        // The application entry and both Exec keys of the service menu.
        const QList<std::pair<int, QString>> execs = {
            {0, "Desktop Entry"}, {1, "Desktop Entry"}, {1, "Desktop Action BuildFileList"}};
        for (const auto& [file, group] : execs) {
            const QString exec = keyValue(readAll(files[file]), group, "Exec");
            const QStringList command = execArguments(exec, folder);
            QVERIFY2(command.size() >= 2, qPrintable(exec));
            QCOMPARE(run(command[0], command.mid(1), work), expected);
        }

        // The GNOME Files script: a path from a search result, a name relative to the folder
        // shown, and only the listed paths.
        QCOMPARE(run(files[2], {folder}, work), expected);
        QCOMPARE(run(files[2], {folderName}, parent), expected);
        if (!folderName.contains('\n'))
            QCOMPARE(run(files[2], {}, work, QFile::encodeName(folder) + "\n"), expected);

        // The Nemo action.
        const QByteArray action = readAll(files[3]);
        QCOMPARE(keyValue(action, "Nemo Action", "Quote"), QString("single"));
        const QString command = nemoCommand(keyValue(action, "Nemo Action", "Exec"), folder);
        QCOMPARE(run("/bin/sh", {"-c", "exec " + command}, work), expected);

        // Nothing in a name ran as a command.
        QDirIterator it(root, {"pwned"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));

        const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
        if (validate.isEmpty())
            QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
        for (int file : {0, 1}) {
            QProcess check;
            check.setProcessChannelMode(QProcess::MergedChannels);
            check.start(validate, {files[file]});
            QVERIFY(check.waitForFinished(-1));
            const QByteArray output = check.readAll();
            QVERIFY2(check.exitCode() == 0 && output.isEmpty(), output.constData());
        }
    }

    void filesPermissionsAndRemoval() {
        const QString data = m_dir.filePath("entries");
        const QStringList files = FileManagerEntryFiles(data);
        QCOMPARE(files, (QStringList{data + "/applications/dirquill-build-file-list.desktop",
                                     data + "/kio/servicemenus/dirquill-build-file-list.desktop",
                                     data + "/nautilus/scripts/Build File List...",
                                     data + "/nemo/actions/dirquill-build-file-list.nemo_action"}));

        // A script left without its execute bit is mended by the rewrite.
        QVERIFY(QDir().mkpath(data + "/nautilus/scripts"));
        QVERIFY(writeExecutable(files[2], "old"));
        QVERIFY(QFile::setPermissions(files[2], QFileDevice::ReadOwner | QFileDevice::WriteOwner));

        QString error;
        QVERIFY2(WriteFileManagerEntries(data, "/opt/dirquill/dirquill", &error),
                 qPrintable(error));
        const QList<bool> executable = {false, true, true, false};
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(QFileInfo(files[i]).isExecutable(), executable[i]);

        const QByteArray app = readAll(files[0]);
        QCOMPARE(keyValue(app, "Desktop Entry", "Name"), QString("Build File List..."));
        QCOMPARE(keyValue(app, "Desktop Entry", "MimeType"), QString("inode/directory;"));
        QCOMPARE(keyValue(app, "Desktop Entry", "NoDisplay"), QString("true"));
        QCOMPARE(keyValue(readAll(files[1]), "Desktop Action BuildFileList", "Name"),
                 QString("Build File List..."));
        QCOMPARE(keyValue(readAll(files[3]), "Nemo Action", "Name"), QString("Build File List..."));
        QCOMPARE(keyValue(readAll(files[3]), "Nemo Action", "Extensions"), QString("dir;"));

        // A dangling link is an entry to remove too; removing twice is no failure.
        QVERIFY(QFile::remove(files[3]));
        QVERIFY(QFile::link(data + "/gone", files[3]));
        QVERIFY2(RemoveFileManagerEntries(data, &error), qPrintable(error));
        for (const QString& file : files)
            QVERIFY2(!QFileInfo(file).exists() && !QFileInfo(file).isSymLink(), qPrintable(file));
        QVERIFY(RemoveFileManagerEntries(data, &error));
    }

    void failuresAreReported() {
        QFile blocker(m_dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString error;
        QVERIFY(!WriteFileManagerEntries(blocker.fileName(), "/opt/dirquill", &error));
        QVERIFY2(error.contains(blocker.fileName()), qPrintable(error));

        // A folder in the place of an entry cannot be deleted as a file.
        const QString data = m_dir.filePath("undeletable");
        QVERIFY(QDir().mkpath(FileManagerEntryFiles(data).constFirst() + "/inside"));
        error.clear();
        QVERIFY(!RemoveFileManagerEntries(data, &error));
        QVERIFY2(error.contains("dirquill-build-file-list.desktop"), qPrintable(error));
    }

    void userDataFolder_data() {
        QTest::addColumn<QByteArray>("xdgDataHome");
        QTest::addColumn<QString>("folder");
        QTest::newRow("set") << QByteArray("/srv/data/") << "/srv/data";
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/share";
        QTest::newRow("relative is ignored")
            << QByteArray("data") << QDir::homePath() + "/.local/share";
    }
    void userDataFolder() {
        QFETCH(QByteArray, xdgDataHome);
        QFETCH(QString, folder);
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", xdgDataHome);
        const QString found = UserDataFolder();
        qputenv("XDG_DATA_HOME", saved);
        QCOMPARE(found, folder);
    }
};

QTEST_GUILESS_MAIN(FileManagerEntriesTest)

#include "filemanagerentries_test.moc"
