#pragma once

#include <QString>
#include <QStringView>

namespace dq {

// Paths are handled in one of two syntaxes. The program itself runs on POSIX paths; the Windows
// syntax ("\" and ":" separate, "D:\" is a drive root) is kept so that lists made for Windows
// paths, and their documented examples, can be reproduced exactly.
enum class PathSyntax { Posix, Windows };

// The character appended to a folder path to form its search path.
QChar separator(PathSyntax syntax);
bool isSeparator(QChar c, PathSyntax syntax);

// Index of the last separator in the text ("\" or ":" in Windows syntax), or -1.
qsizetype lastSeparator(QStringView path, PathSyntax syntax);

// The folder part: the text up to and including the last separator (empty when there is none).
QString folderPart(QStringView path, PathSyntax syntax);
// The name part: the text after the last separator (the whole text when there is none).
QString namePart(QStringView path, PathSyntax syntax);

// The extension of a name: its last "." and everything after it, provided that "." stands after
// the last separator; otherwise empty.
QStringView extensionOf(QStringView name, PathSyntax syntax);
// The stem: the name part cut before its last "." (left whole when it has none).
QStringView nameStem(QStringView name, PathSyntax syntax);

// The folder path with a separator appended unless it already ends in one.
QString searchPath(const QString& folderPath, PathSyntax syntax);

// Removes every leading and trailing character up to U+0020 (blanks and control characters).
QString trimmedText(QStringView text);

} // namespace dq
