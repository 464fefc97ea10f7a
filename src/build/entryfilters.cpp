/*
 * Decides which folder entries are listed. One test drops entries by the system, hidden and
 * read-only boxes, and another recognises web-page companion folders. A file is wanted when its
 * extension is in a checked type list or the typed type list, or when its name matches one of the
 * semicolon-separated name words, which may hold "*". MatchesNameWords splits the words,
 * MatchesWord splits a word and the name into stem and extension, and MatchesPattern compares one
 * pair.
 */
#include "entryfilters.h"

namespace dq {

namespace {

const QLatin1Char Star('*');
const QLatin1Char Semicolon(';');

// True when e occurs in ";" + list + ";".
bool listHolds(QAnyStringView list, const QString& e) {
    QString haystack;
    haystack.reserve(list.size() + 2);
    haystack += Semicolon;
    haystack += list.toString();
    haystack += Semicolon;
    return haystack.contains(e);
}

bool matchesType(QStringView name, const BuildOptions& options, const FixedBuildValues& fixed,
                 PathSyntax syntax) {
    const QStringView extension = extensionOf(name, syntax);
    // An extension of at most one character is empty or a bare dot, which no type list holds.
    if (extension.size() <= 1)
        return false;
    // The semicolons around e stop ";mp3;" from matching inside an item such as "mp3x".
    const QString e = Semicolon + extension.mid(1).toString().toLower() + Semicolon;
    if (options.videoFiles && listHolds(QLatin1String(VideoTypes), e))
        return true;
    if (options.imageFiles && listHolds(QLatin1String(ImageTypes), e))
        return true;
    if (options.documentFiles && listHolds(QLatin1String(DocumentTypes), e))
        return true;
    if (options.programFiles && listHolds(QLatin1String(ProgramTypes), e))
        return true;
    return !fixed.typeList.isEmpty() && listHolds(fixed.typeList, e);
}

} // namespace

bool IsExcludedByAttributes(const EntryAttributes& attributes, const BuildOptions& options) {
    return (options.excludeSystem && attributes.system) ||
           (options.excludeHidden && attributes.hidden) ||
           (options.excludeReadOnly && attributes.readOnly);
}

bool IsWebFilesFolder(QStringView name, PathSyntax syntax) {
    if (extensionOf(name, syntax).compare(QLatin1String(".files"), Qt::CaseInsensitive) == 0)
        return true;
    return name.right(6).compare(QLatin1String("_files"), Qt::CaseInsensitive) == 0;
}

bool MatchesPattern(QString pattern, QString text, bool caseSensitive, bool wholeWordOnly) {
    if (!caseSensitive) {
        pattern = pattern.toLower();
        text = text.toLower();
    }
    if (pattern == text)
        return true;
    if (wholeWordOnly)
        return false;
    if (pattern == QLatin1String("*") || pattern == QLatin1String(".*'"))
        return true;
    // Without "*" the pattern may occur anywhere in the text: "port" matches "report". An empty
    // pattern gets here only when the text is not empty, and then fails.
    if (!pattern.contains(Star))
        return !pattern.isEmpty() && text.contains(pattern);

    QStringView rest(pattern);
    QStringView in(text);
    bool boundToStart = true;
    // A leading "*" frees the first piece from the start of the text. With no other "*", the rest
    // must end the text: "*log" matches "syslog".
    if (rest.startsWith(Star)) {
        rest = rest.mid(1);
        if (!rest.contains(Star))
            return in.endsWith(rest);
        boundToStart = false;
    }
    // The pieces between stars must appear in order, each searched after the end of the previous
    // one, and the first must open the text unless a leading star freed it. "a*b" fails on "xab",
    // since "a" is found at 1.
    for (bool first = true;; first = false) {
        const qsizetype star = rest.indexOf(Star);
        const QStringView piece = rest.left(star);
        const qsizetype at = in.indexOf(piece);
        if (at < 0 || (first && boundToStart && at != 0))
            return false;
        // A trailing star accepts as soon as every piece before it has been found.
        if (star == rest.size() - 1)
            return true;
        in = in.mid(at + piece.size());
        rest = rest.mid(star + 1);
        // The last piece need not end the text: "ab*cd" matches "abcdx".
        if (!rest.contains(Star))
            return in.contains(rest);
    }
}

bool MatchesWord(QStringView word, QStringView name, const BuildOptions& options,
                 PathSyntax syntax) {
    const bool cs = options.caseSensitive;
    const bool whole = options.wholeWordOnly;
    // A word without a dot is tested against the name's stem only. With a dot, both stems and
    // extensions must match, so "rep*.doc" needs a stem that starts with "rep" and the extension
    // of "report.doc".
    if (!word.contains(QLatin1Char('.')))
        return MatchesPattern(word.toString(), nameStem(name, syntax).toString(), cs, whole);
    return MatchesPattern(nameStem(word, syntax).toString(), nameStem(name, syntax).toString(), cs,
                          whole) &&
           MatchesPattern(extensionOf(word, syntax).toString(),
                          extensionOf(name, syntax).toString(), cs, whole);
}

bool MatchesNameWords(QStringView words, QStringView name, const BuildOptions& options,
                      PathSyntax syntax) {
    qsizetype from = 0;
    // Using <= lets the text after the last ";" be tried too. The words are split as given,
    // without trimming.
    while (from <= words.size()) {
        qsizetype end = words.indexOf(Semicolon, from);
        if (end < 0)
            end = words.size();
        if (MatchesWord(words.mid(from, end - from), name, options, syntax))
            return true;
        from = end + 1;
    }
    return false;
}

bool IsWantedFile(QStringView name, const BuildOptions& options, const FixedBuildValues& fixed,
                  PathSyntax syntax) {
    // The type test runs before the name words, and either one suffices.
    if (fixed.allFiles)
        return true;
    if (matchesType(name, options, fixed, syntax))
        return true;
    return !options.nameWords.isEmpty() &&
           MatchesNameWords(options.nameWords, name, options, syntax);
}

} // namespace dq
