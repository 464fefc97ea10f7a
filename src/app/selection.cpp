#include "selection.h"

namespace dq::app {

namespace {

const QString TextExtension = QStringLiteral(".txt");

// Drops one trailing separator unless the path is no longer than a root ("D:\", "/"), which
// keeps it.
QString withoutTrailingSeparator(const QString& path, PathSyntax syntax) {
    const qsizetype rootLength = syntax == PathSyntax::Windows ? 3 : 1;
    if (path.size() > rootLength && path.endsWith(separator(syntax)))
        return path.chopped(1);
    return path;
}

// A save folder is joined with a file name, so it must end in a separator; the stored values
// normally do, but a hand-typed one may not, and "/outfile.txt" is not a file in "/out".
QString asFolderPrefix(const QString& folder, PathSyntax syntax) {
    if (folder.isEmpty() || isSeparator(folder.back(), syntax))
        return folder;
    return folder + separator(syntax);
}

// What a drive root is called in a file name. Windows has the drive letter; here the root has no
// letter, so its label stands alone and an unlabelled root is called "root".
QString driveLetter(const QString& root, PathSyntax syntax) {
    return syntax == PathSyntax::Windows ? root.left(1) : QStringLiteral("root");
}

// A label becomes part of a file name: a separator inside it (possible on Linux) would turn it
// into a path.
QString labelAsName(QString label, PathSyntax syntax) {
    for (QChar& c : label) {
        if (isSeparator(c, syntax))
            c = QLatin1Char('_');
    }
    return label;
}

struct RootName {
    QString name;         // without extension
    bool queried = false; // the label query answered
};

RootName driveRootName(const QString& root, bool onCdrom, PathSyntax syntax,
                       const DriveQueries& drives) {
    RootName r;
    r.name = driveLetter(root, syntax);
    const std::optional<QString> label =
        drives.volumeLabel ? drives.volumeLabel(root) : std::nullopt;
    if (!label)
        return r;
    r.queried = true;
    if (label->isEmpty())
        return r;
    const QString name = labelAsName(*label, syntax);
    if (onCdrom)
        r.name = name;
    else if (syntax == PathSyntax::Windows)
        r.name += QLatin1Char('(') + name + QLatin1Char(')');
    else
        r.name = name;
    return r;
}

} // namespace

bool IsDriveRoot(const QString& folder, PathSyntax syntax) {
    return namePart(withoutTrailingSeparator(folder, syntax), syntax).isEmpty();
}

SaveFolderMove PlanSaveFolderMove(SaveFolder which, const QString& resultsText,
                                  const SelectionSettings& settings, PathSyntax syntax,
                                  const DriveQueries& drives) {
    SaveFolderMove move;
    QString prefix;
    if (which == SaveFolder::Last) {
        prefix = settings.lastSavePath;
        if (prefix.isEmpty())
            prefix = folderPart(settings.firstFileHistoryEntry, syntax);
        if (prefix.isEmpty()) {
            move.refusal = QStringLiteral("The Last Save Path is empty.");
            return move;
        }
        if (drives.isCdromPath && drives.isCdromPath(prefix)) {
            move.refusal = QStringLiteral("The Last Save Path is CDROM.");
            return move;
        }
        move.missing = QStringLiteral("The Last Save Path does not exist.");
    } else if (which == SaveFolder::Default) {
        prefix = settings.defaultSavePath;
        if (prefix.isEmpty()) {
            move.refusal = QStringLiteral(
                "The Default Save Path has not been configued, click 'settings' to set.");
            return move;
        }
        move.missing = QStringLiteral("The Default Save Path does not exist.");
    } else {
        move.results = resultsText;
        return move;
    }
    prefix = asFolderPrefix(prefix, syntax);
    move.folder = withoutTrailingSeparator(prefix, syntax);
    move.results = prefix + namePart(resultsText, syntax);
    return move;
}

TargetDerivation DeriveResultsPath(const QString& folder, const QString& resultsText,
                                   const SelectionSettings& settings, PathSyntax syntax,
                                   const DriveQueries& drives) {
    const QString f = withoutTrailingSeparator(folder, syntax);
    const bool onCdrom = drives.isCdromPath && drives.isCdromPath(f);
    const bool root = namePart(f, syntax).isEmpty();
    // The label is only needed for a root, and only queried once.
    std::optional<RootName> rootName;
    if (root)
        rootName = driveRootName(f, onCdrom, syntax, drives);

    QString name = namePart(resultsText, syntax);
    if (settings.setName) {
        // A root has no name part; it is named after its drive, as the policy by target
        // folder names it, rather than the bare ".txt" its empty name would give.
        name = (root ? rootName->name : namePart(f, syntax)) + TextExtension;
    }
    const QString folderOfResults =
        resultsText.isEmpty() ? folderPart(f, syntax) : folderPart(resultsText, syntax);

    TargetDerivation d;
    switch (settings.policy) {
    case SavePathPolicy::UseLastSavePath:
        d.results = folderOfResults + name;
        d.then = SaveFolder::Last;
        return d;
    case SavePathPolicy::UseDefaultSavePath:
        d.results = folderOfResults + name;
        d.then = SaveFolder::Default;
        return d;
    case SavePathPolicy::ByTargetFolder:
        break;
    }
    if (!root) {
        d.results = onCdrom ? folderOfResults + name : f + TextExtension;
        return d;
    }
    // A disc in the drive cannot take the file: it goes into the results box's folder instead.
    const QString where =
        rootName->queried && onCdrom ? folderPart(resultsText, syntax) : folderPart(f, syntax);
    d.results = where + rootName->name + TextExtension;
    return d;
}

} // namespace dq::app
