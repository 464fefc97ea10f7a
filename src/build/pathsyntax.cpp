/*
 * Splits and builds path strings by hand in either syntax. Every split rests on lastSeparator,
 * which in Windows syntax also treats ":" as a separator.
 */
#include "pathsyntax.h"

namespace dq {

QChar separator(PathSyntax syntax) {
    return syntax == PathSyntax::Windows ? QLatin1Char('\\') : QLatin1Char('/');
}

bool isSeparator(QChar c, PathSyntax syntax) {
    // So "D:a.txt" splits after the drive colon, into the folder part "D:" and the name "a.txt".
    if (syntax == PathSyntax::Windows)
        return c == QLatin1Char('\\') || c == QLatin1Char(':');
    return c == QLatin1Char('/');
}

qsizetype lastSeparator(QStringView path, PathSyntax syntax) {
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path[i], syntax))
            return i;
    }
    return -1;
}

QString folderPart(QStringView path, PathSyntax syntax) {
    return path.left(lastSeparator(path, syntax) + 1).toString();
}

QString namePart(QStringView path, PathSyntax syntax) {
    return path.mid(lastSeparator(path, syntax) + 1).toString();
}

QStringView extensionOf(QStringView name, PathSyntax syntax) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot must come after the last separator: in POSIX syntax "v1.2/readme" has its dot at 2
    // and its separator at 4, so it has no extension. Without a separator, any dot beats -1.
    if (dot < 0 || dot < lastSeparator(name, syntax))
        return {};
    return name.mid(dot);
}

QStringView nameStem(QStringView name, PathSyntax syntax) {
    const QStringView base = name.mid(lastSeparator(name, syntax) + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // "archive.tar.gz" gives "archive.tar"; ".profile" has its dot at 0 and gives an empty stem.
    return dot < 0 ? base : base.left(dot);
}

QString searchPath(const QString& folderPath, PathSyntax syntax) {
    const QChar sep = separator(syntax);
    // "/home/u" becomes "/home/u/", while "/" comes back unchanged.
    if (folderPath.endsWith(sep))
        return folderPath;
    return folderPath + sep;
}

QString trimmedText(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Both ends are trimmed by code value alone, so tab, newline and every other control character
    // below U+0020 goes with the blanks.
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin).toString();
}

} // namespace dq
