#pragma once

#include "buildoptions.h"
#include "filesystem.h"
#include "namesort.h"

#include <QElapsedTimer>
#include <QString>

namespace dq {

class BuildUi;
struct BuildState;

// Walks the target folder depth first and writes its entry lines into the results list: each
// folder's line above its subtree, its subfolders before its files, both sorted by name, with the
// tree drawing in front. Options are re-read from the window after every pump.
class FolderWalk {
public:
    FolderWalk(FileSystem& fs, BuildUi& ui, BuildState& state, BuildOptions& options,
               QChar decimalPoint);

    // The result of one folder: whether no wanted file was listed in it or below it, and its
    // total size in bytes (files summed only while folder details are on).
    struct Result {
        bool noWantedFile = true;
        quint64 total = 0;
    };

    // Walks `TargetDir`; the three header lines must already stand in the results list.
    Result WalkTarget();

    // How long the window may go without a pump, in milliseconds; 0 pumps after every entry.
    void setPumpInterval(qint64 ms) { m_pumpInterval = ms; }
    static constexpr qint64 DefaultPumpIntervalMs = 15;

private:
    struct Subfolder {
        QString key; // the name, which orders the list
        QString path;
        DirEntry entry;
        bool walkOnly = false;
        bool webFolder = false;
    };
    struct FileItem {
        QString key; // the entry text
    };
    struct Position {
        bool isLast = false;
        bool parentListsNone = false;
    };

    Result WalkFolder(const QString& folderPath, const DirEntry* entry, bool listed, int depth,
                      Position position);
    void stepAndPump();
    void pumpIfDue();
    void writeFolderLine(qsizetype startIndex, const QString& branch, const QString& name,
                         qint32 subfolders, qint32 files, quint64 total);
    void writeFiles(const std::vector<FileItem>& files, qsizetype startIndex);
    void tidyLastLine();
    void repairTree(const QString& branch);

    FileSystem& m_fs;
    BuildUi& m_ui;
    BuildState& m_state;
    BuildOptions& m_options;
    const QChar m_decimalPoint;
    const PathSyntax m_syntax;
    NameSorter m_sorter;
    QString m_treePrefix;
    QString m_currentFolder;
    int m_progress = 0;
    int m_progressMaximum = 0;
    QElapsedTimer m_sincePump;
    qint64 m_pumpInterval = DefaultPumpIntervalMs;
};

} // namespace dq
