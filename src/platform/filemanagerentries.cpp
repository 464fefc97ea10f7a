#include "filemanagerentries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace dq::platform {

namespace {

const QString MenuText = QStringLiteral("Build File List...");

struct EntryFile {
    QString relativePath;
    bool executable; // Dolphin only trusts a service menu of the user's that is executable
};

QList<EntryFile> entryFiles() {
    return {
        {QStringLiteral("applications/dirquill-build-file-list.desktop"), false},
        {QStringLiteral("kio/servicemenus/dirquill-build-file-list.desktop"), true},
        {QStringLiteral("nautilus/scripts/") + MenuText, true},
        {QStringLiteral("nemo/actions/dirquill-build-file-list.nemo_action"), false},
    };
}

// The Exec value of both desktop files. %f hands over one local path; a desktop that is given
// several folders starts the program once for each.
QString desktopExec(const QString& program) {
    return DesktopValue(DesktopExecArgument(program) + QStringLiteral(" %f"));
}

// The main group both desktop files begin with: an application for folders, hidden from the
// menus, so that it only shows where folders are offered to programs.
QString folderApplication(const QString& program) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=") +
           MenuText + QStringLiteral("\nExec=") + desktopExec(program) +
           QStringLiteral("\n"
                          "MimeType=inode/directory;\n"
                          "NoDisplay=true\n");
}

QByteArray applicationEntry(const QString& program) {
    // It shows in the "Open With" list of folders.
    return (folderApplication(program) + QStringLiteral("Terminal=false\n")).toUtf8();
}

QByteArray serviceMenu(const QString& program) {
    // Dolphin reads the actions of any desktop file in its service-menu folder whatever its
    // type; "Application" (rather than the customary "Service") keeps the file valid by the
    // desktop entry rules. TopLevel puts the item into the context menu itself, not a submenu.
    const QString text = folderApplication(program) +
                         QStringLiteral("Actions=BuildFileList;\n"
                                        "X-KDE-Priority=TopLevel\n"
                                        "\n"
                                        "[Desktop Action BuildFileList]\n"
                                        "Name=") +
                         MenuText + QStringLiteral("\nExec=") + desktopExec(program) +
                         QLatin1Char('\n');
    return text.toUtf8();
}

QByteArray nautilusScript(const QString& program) {
    // GNOME Files runs the script in the folder it shows and passes the selected items as
    // arguments relative to it (absolute ones from search results). It lists their paths again
    // in an environment variable, one per line; that list cannot hold a name with a line end,
    // so it only serves when no argument came. The program path is the script's own bytes, so
    // it is written in the file-name encoding. Items that are no folders are passed over.
    QByteArray text =
        QByteArrayLiteral("#!/bin/sh\n"
                          "# Starts Dirquill on each folder selected in GNOME Files.\n"
                          "program=");
    text += QFile::encodeName(ShellWord(program));
    text += QByteArrayLiteral(
        "\n"
        "if [ \"$#\" -eq 0 ] && [ -n \"${NAUTILUS_SCRIPT_SELECTED_FILE_PATHS:-}\" ]; then\n"
        "    newline='\n"
        "'\n"
        "    set -- \"${NAUTILUS_SCRIPT_SELECTED_FILE_PATHS%%\"$newline\"*}\"\n"
        "fi\n"
        "for folder in \"$@\"; do\n"
        "    case $folder in\n"
        "    /*) ;;\n"
        "    *) folder=$PWD/$folder ;;\n"
        "    esac\n"
        "    if [ -d \"$folder\" ]; then\n"
        "        \"$program\" \"$folder\" &\n"
        "    fi\n"
        "done\n"
        "wait\n");
    return text;
}

QByteArray nemoAction(const QString& program) {
    // Nemo puts each path in place of %F inside the quotes that Quote names, escaping a single
    // quote as '\'', and splits the line as sh would, without running a shell. Its own "%%"
    // stands for a literal percent sign.
    QString command = ShellWord(program);
    command.replace(QLatin1Char('%'), QStringLiteral("%%"));
    const QString text = QStringLiteral("[Nemo Action]\n"
                                        "Name=") +
                         MenuText +
                         QStringLiteral("\n"
                                        "Exec=") +
                         DesktopValue(command + QStringLiteral(" %F")) +
                         QStringLiteral("\n"
                                        "Selection=s\n"
                                        "Extensions=dir;\n"
                                        "Quote=single\n");
    return text.toUtf8();
}

QByteArray contentOf(int index, const QString& program) {
    switch (index) {
    case 0:
        return applicationEntry(program);
    case 1:
        return serviceMenu(program);
    case 2:
        return nautilusScript(program);
    default:
        return nemoAction(program);
    }
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

bool writeEntry(const QString& path, const QByteArray& content, bool executable, QString* error) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("The folder %1 could not be created.").arg(folder));
        return false;
    }
    QSaveFile file(path);
    // Set in full, so that rewriting an entry also mends its permissions.
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (executable)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.setPermissions(permissions) || !file.commit()) {
        setError(
            error,
            QStringLiteral("The file %1 could not be written: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace

QString UserDataFolder() {
    // The base-directory rules: a relative path in the variable is to be ignored.
    const QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QStringList FileManagerEntryFiles(const QString& dataFolder) {
    QStringList paths;
    for (const EntryFile& entry : entryFiles())
        paths.append(dataFolder + QLatin1Char('/') + entry.relativePath);
    return paths;
}

bool WriteFileManagerEntries(const QString& dataFolder, const QString& program, QString* error) {
    const QList<EntryFile> entries = entryFiles();
    for (int i = 0; i < entries.size(); ++i) {
        const QString path = dataFolder + QLatin1Char('/') + entries[i].relativePath;
        if (!writeEntry(path, contentOf(i, program), entries[i].executable, error))
            return false;
    }
    return true;
}

bool RemoveFileManagerEntries(const QString& dataFolder, QString* error) {
    bool removedAll = true;
    for (const QString& path : FileManagerEntryFiles(dataFolder)) {
        const QFileInfo info(path);
        // A dangling link is no file to exists(), yet it is an entry to remove.
        if (!info.exists() && !info.isSymLink())
            continue;
        QFile file(path);
        if (!file.remove()) {
            setError(error, QStringLiteral("The file %1 could not be deleted: %2")
                                .arg(path, file.errorString()));
            removedAll = false;
        }
    }
    return removedAll;
}

QString DesktopExecArgument(const QString& argument) {
    QString quoted;
    quoted.reserve(argument.size() + 8);
    quoted.append(QLatin1Char('"'));
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            quoted.append(QLatin1Char('\\'));
        if (c == QLatin1Char('%'))
            quoted.append(QLatin1Char('%'));
        quoted.append(c);
    }
    quoted.append(QLatin1Char('"'));
    return quoted;
}

QString DesktopValue(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            escaped.append(QStringLiteral("\\\\"));
        else if (c == QLatin1Char('\n'))
            escaped.append(QStringLiteral("\\n"));
        else if (c == QLatin1Char('\r'))
            escaped.append(QStringLiteral("\\r"));
        else if (c == QLatin1Char('\t'))
            escaped.append(QStringLiteral("\\t"));
        else if (c == QLatin1Char(' ') && i == 0)
            escaped.append(QStringLiteral("\\s"));
        else
            escaped.append(c);
    }
    return escaped;
}

QString ShellWord(const QString& text) {
    QString word = text;
    word.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + word + QLatin1Char('\'');
}

} // namespace dq::platform
