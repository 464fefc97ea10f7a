#pragma once

#include <QString>
#include <QStringList>

namespace dq::platform {

// The "Build File List..." entry of the folders' context menus. There is no one place a desktop
// keeps such an entry, so it is four small files below the user's data folder, one for each way
// file managers learn of it: an application entry for directories ("Open With" everywhere), a
// Dolphin service menu, a GNOME Files script and a Nemo action. Each starts the program with the
// clicked folder as its first argument.

// $XDG_DATA_HOME when it holds an absolute path, else ~/.local/share.
QString UserDataFolder();

// The four files of the entry, below dataFolder.
QStringList FileManagerEntryFiles(const QString& dataFolder);

// Creates or rewrites the four files so that they start `program` (its full path). Each is
// written beside the old one and renamed into place. On failure returns false with the reason in
// `error`; files written before the failing one stay.
bool WriteFileManagerEntries(const QString& dataFolder, const QString& program, QString* error);

// Deletes those of the four files that exist. On failure returns false with the reason.
bool RemoveFileManagerEntries(const QString& dataFolder, QString* error);

// The quoting the files use.
// One argument of a desktop file's Exec key: in double quotes, with '"', '`', '$' and '\'
// escaped by a backslash and '%' doubled.
QString DesktopExecArgument(const QString& argument);
// A string value of a desktop or key file: backslashes doubled, line ends and tabs escaped and a
// leading blank written as "\s", so that reading the file gives the text back.
QString DesktopValue(const QString& text);
// One word for sh: in single quotes, each single quote written as '\''.
QString ShellWord(const QString& text);

} // namespace dq::platform
