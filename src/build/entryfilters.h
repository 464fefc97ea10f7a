#pragma once

#include "buildoptions.h"
#include "pathsyntax.h"

#include <QString>
#include <QStringView>

namespace dq {

// What the enumeration tells about an entry, in the terms the filters use.
struct EntryAttributes {
    bool directory = false;
    bool readOnly = false;
    bool hidden = false;
    bool system = false;
};

bool IsExcludedByAttributes(const EntryAttributes& attributes, const BuildOptions& options);

// A saved web page's companion folder: "x.files" or "x_files" (any case).
bool IsWebFilesFolder(QStringView name, PathSyntax syntax);

// The parts of the name test; IsWantedFile is the one the walk calls.
bool MatchesPattern(QString pattern, QString text, bool caseSensitive, bool wholeWordOnly);
bool MatchesWord(QStringView word, QStringView name, const BuildOptions& options,
                 PathSyntax syntax);
bool MatchesNameWords(QStringView words, QStringView name, const BuildOptions& options,
                      PathSyntax syntax);

// Decides whether a file that survived the attribute test is listed: its type is one of the
// chosen types, or its name matches one of the file-name words.
bool IsWantedFile(QStringView name, const BuildOptions& options, const FixedBuildValues& fixed,
                  PathSyntax syntax);

} // namespace dq
