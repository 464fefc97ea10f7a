#pragma once

#include "pathsyntax.h"

#include <QString>

#include <functional>
#include <optional>

namespace dq::app {

// Where a new target folder sends its results file; the values are the stored numbers.
enum class SavePathPolicy { UseLastSavePath = 1, ByTargetFolder = 2, UseDefaultSavePath = 3 };

// The drive queries the derivation needs, answered by the platform (or by a test).
struct DriveQueries {
    std::function<bool(const QString& path)> isCdromPath;
    // The label of the volume whose root the path is; nothing when it cannot be read.
    std::function<std::optional<QString>(const QString& root)> volumeLabel;
};

// The live settings that decide where a results file goes and how it is named.
struct SelectionSettings {
    SavePathPolicy policy = SavePathPolicy::ByTargetFolder;
    bool setName = true;           // name the results file after the target folder
    QString lastSavePath;          // folder of the results file saved last in this run
    QString firstFileHistoryEntry; // stands in for an empty last save path
    QString defaultSavePath;
};

// The two commands that move the results file into another folder.
enum class SaveFolder { None, Last, Default };

// What "Use the Last Save Path" or "Use the Default Save Path" will do. When `refusal` is set
// the command shows it and stops. Otherwise `folder` must exist, or be created as one level;
// when that fails the command shows `missing` and stops; else the results box becomes
// `results`.
struct SaveFolderMove {
    QString refusal;
    QString missing;
    QString folder;
    QString results;
};

SaveFolderMove PlanSaveFolderMove(SaveFolder which, const QString& resultsText,
                                  const SelectionSettings& settings, PathSyntax syntax,
                                  const DriveQueries& drives);

// The results box after a new target folder: `results` goes into the box, then the command
// `then` (if any) moves it into the last or default save folder.
struct TargetDerivation {
    QString results;
    SaveFolder then = SaveFolder::None;
};

TargetDerivation DeriveResultsPath(const QString& folder, const QString& resultsText,
                                   const SelectionSettings& settings, PathSyntax syntax,
                                   const DriveQueries& drives);

// A drive root: a folder whose name part is empty once one trailing separator is dropped
// ("D:\" in Windows syntax, "/" here).
bool IsDriveRoot(const QString& folder, PathSyntax syntax);

} // namespace dq::app
