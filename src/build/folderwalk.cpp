/*
 * Builds the listing of a folder tree by recursive descent. WalkTarget resets the drawing and
 * progress state and calls WalkFolder on the target. WalkFolder enumerates one folder, collects
 * and sorts its subfolders and wanted file texts, and recurses into each subfolder. It then
 * inserts the folder's own line at the index the results list had before its children were
 * written, so the line lands above them, and appends its files after them. m_treePrefix is the
 * drawing shared by all levels: each level adds five characters on entry and gives them back on
 * return, and tidyLastLine and repairTree later blank bars that lead nowhere.
 */
#include "folderwalk.h"

#include "buildstate.h"
#include "buildui.h"
#include "entrytext.h"

namespace dq {

namespace {

bool isDotEntry(const QString& name) {
    return name == QLatin1String(".") || name == QLatin1String("..");
}

// Cuts up to count characters off the end and appends the replacement; the min keeps the chop in
// range when the text is shorter than count.
void replaceTail(QString& text, qsizetype count, QLatin1String with) {
    text.chop(std::min(count, text.size()));
    text += with;
}

} // namespace

FolderWalk::FolderWalk(FileSystem& fs, BuildUi& ui, BuildState& state, BuildOptions& options,
                       QChar decimalPoint)
    : m_fs(fs), m_ui(ui), m_state(state), m_options(options), m_decimalPoint(decimalPoint),
      m_syntax(fs.syntax()) {}

// Each walk starts from an empty drawing prefix and zero progress, and the maximum is read once
// here, so stepAndPump wraps at the value in force when the walk began.
FolderWalk::Result FolderWalk::WalkTarget() {
    m_treePrefix.clear();
    m_progress = 0;
    m_progressMaximum = m_ui.progressMaximum();
    m_sincePump.start();
    return WalkFolder(m_state.fixed.targetDir, nullptr, true, 0, Position{});
}

// One progress step per entry; the window is pumped on a time slice, which the user cannot tell
// from a pump per entry but which keeps a million-entry walk fast.
void FolderWalk::stepAndPump() {
    // Progress counts entries and wraps to 0 at the UI's maximum: with a maximum of 100, the 100th
    // entry shows 0 again.
    if (++m_progress >= m_progressMaximum)
        m_progress = 0;
    pumpIfDue();
}

void FolderWalk::pumpIfDue() {
    // With an interval of 0 this test never returns early, so every call pumps; otherwise the
    // window is served only once the interval has passed since the last pump.
    if (m_pumpInterval > 0 && m_sincePump.elapsed() < m_pumpInterval)
        return;
    m_ui.showCurrentFolder(m_currentFolder);
    m_ui.setProgress(m_progress);
    m_ui.pump();
    // Options are re-read after each pump, so a change made in the window applies from the next
    // entry on.
    m_ui.readOptions(m_options);
    m_sincePump.start();
}

FolderWalk::Result FolderWalk::WalkFolder(const QString& folderPath, const DirEntry* entry,
                                          bool listed, int depth, Position position) {
    // Kept for the progress display; a child's walk overwrites it and it is not restored on
    // return.
    m_currentFolder = folderPath;
    const QString search = searchPath(folderPath, m_syntax);
    std::vector<FileItem> files;
    std::vector<Subfolder> subfolders;
    qint32 subfolderCount = 0;
    qint32 fileCount = 0;
    quint64 ownSize = 0;
    quint64 subfolderTotal = 0;
    bool noWanted = true;

    // When the folder cannot be entered the lists stay empty, but the folder still gets its line
    // unless empty folders are excluded.
    if (m_fs.enterFolder(folderPath, entry)) {
        DirEntry e;
        while (m_fs.nextEntry(e)) {
            // A stop ends this folder's enumeration, but endEnumeration still runs and the
            // subfolders gathered so far are still walked, each stopping at its first entry.
            if (m_state.stopRequested)
                break;
            stepAndPump();
            const BuildOptions& o = m_options;
            if (e.attributes.directory) {
                if (isDotEntry(e.name))
                    continue;
                if (o.folderDetails)
                    ++subfolderCount;
                const bool excluded = IsExcludedByAttributes(e.attributes, o);
                Subfolder sub;
                sub.path = search + e.name;
                // A subfolder is walked for its counts and sizes but not listed when this folder
                // is unlisted or its attributes exclude it, so a whole unlisted subtree stays
                // unlisted and reports no wanted file.
                sub.walkOnly = !listed || excluded;
                sub.webFolder =
                    !excluded && o.includeWebFolders && IsWebFilesFolder(e.name, m_syntax);
                sub.key = std::move(e.name);
                sub.entry = std::move(e);
                subfolders.push_back(std::move(sub));
                e = DirEntry();
                continue;
            }
            // With folder details on, counts and own size include every file, excluded and
            // unwanted ones too; with details off ownSize stays 0.
            if (o.folderDetails) {
                ++fileCount;
                ownSize += e.size;
            }
            if (!listed || IsExcludedByAttributes(e.attributes, o))
                continue;
            if (o.onlyFolderNames) {
                // No file is listed, but a wanted one still keeps its folder in a list that
                // leaves out folders without wanted files.
                if (o.excludeEmptyFolders && IsWantedFile(e.name, o, m_state.fixed, m_syntax))
                    noWanted = false;
                continue;
            }
            QString text = FileEntryText(e.name, e.size, e.times, o, m_decimalPoint);
            if (IsWantedFile(e.name, o, m_state.fixed, m_syntax)) {
                files.push_back(FileItem{std::move(text)});
                noWanted = false;
            }
        }
        m_fs.endEnumeration();
    }

    // A folder of many thousand entries takes a while to sort: the window keeps being served.
    const auto tick = [this] {
        // With a zero interval pumpIfDue would pump on every tick, so a zero interval means no
        // pumping while sorting.
        if (m_pumpInterval > 0)
            pumpIfDue();
    };
    m_sorter.sort(files, tick);
    m_sorter.sort(subfolders, tick);
    // The folder's line is inserted at this index once its subtree is written, which places it
    // above the lines its subfolders add.
    const qsizetype startIndex = m_state.results.size();

    QString branch;
    // At depth 0 the prefix is empty and so is the branch; below that, the parent's prefix has its
    // last three characters turned into "|- ", so "  |  " becomes "  |- ".
    if (!m_treePrefix.isEmpty())
        branch = m_treePrefix.left(m_treePrefix.size() - 3) + QLatin1String("|- ");
    m_treePrefix += QLatin1String("  |- ");

    for (size_t i = 0; i < subfolders.size(); ++i) {
        const bool last = i + 1 == subfolders.size();
        if (!m_options.includeSubfolders)
            continue;
        // The last subfolder of a folder without files draws no bar further down, so "  |- " turns
        // into five blanks; any other subfolder keeps the bar and blanks only "- ", giving "  |
        // ".
        if (last && files.empty())
            replaceTail(m_treePrefix, 3, QLatin1String("   "));
        else
            replaceTail(m_treePrefix, 2, QLatin1String("  "));
        const Subfolder& sub = subfolders[i];
        const Result child = WalkFolder(sub.path, &sub.entry, !sub.walkOnly, depth + 1,
                                        Position{last, files.empty()});
        // A wanted file anywhere below keeps this folder in a list that excludes empty folders.
        if (!child.noWantedFile)
            noWanted = false;
        // A saved page's files folder is listed in its place, but its size belongs to the page.
        if (!sub.webFolder)
            subfolderTotal += child.total;
    }

    if (listed) {
        if (!m_options.excludeEmptyFolders || !noWanted) {
            const QString name = depth == 0 ? folderPath : namePart(folderPath, m_syntax);
            writeFolderLine(startIndex, branch, name, subfolderCount, fileCount,
                            subfolderTotal + ownSize);
        } else if (depth > 0 && position.isLast && position.parentListsNone) {
            repairTree(branch);
        }
        // Files are appended after the subfolder lines, so they follow the whole subtree.
        if (!m_options.onlyFolderNames && !files.empty())
            writeFiles(files, startIndex);
    }
    m_fs.leaveFolder();

    // Gives back the five characters this level added: "  |    |- " (10) loses seven and gains "-
    // ", leaving "  |- ". At the top level the prefix is at most seven characters and becomes "-
    // ".
    if (m_treePrefix.size() <= 7)
        m_treePrefix = QLatin1String("- ");
    else
        replaceTail(m_treePrefix, 7, QLatin1String("- "));
    return Result{noWanted, subfolderTotal + ownSize};
}

void FolderWalk::writeFolderLine(qsizetype startIndex, const QString& branch, const QString& name,
                                 qint32 subfolders, qint32 files, quint64 total) {
    QString line = branch;
    line += m_state.fixed.folderMarkOpen;
    line += name;
    line += m_state.fixed.folderMarkClose;
    if (m_options.folderDetails)
        line += FolderDetailsText(subfolders, files, total, m_decimalPoint);
    if (m_options.showDate) {
        if (const std::optional<qint64> created = m_fs.enteredFolderCreationTime())
            line += FolderDateText(*created);
    }
    // The prefix length recorded is the branch size, so tidying stops before the folder marks and
    // the name.
    m_state.results.insert(startIndex, line, int(branch.size()));
}

void FolderWalk::writeFiles(const std::vector<FileItem>& files, qsizetype startIndex) {
    tidyLastLine();
    ResultsList& results = m_state.results;
    const int prefix = int(m_treePrefix.size());
    auto appendFile = [&](const QString& text) { results.append(m_treePrefix + text, prefix); };
    // A single file right under its folder line, with no subfolder lines between, keeps the plain
    // "|- "; otherwise the last file gets "*- " and the prefix is then set back to "|- ".
    if (files.size() == 1 && results.size() == startIndex + 1) {
        appendFile(files.front().key);
        return;
    }
    for (size_t i = 0; i + 1 < files.size(); ++i)
        appendFile(files[i].key);
    replaceTail(m_treePrefix, 3, QLatin1String("*- "));
    appendFile(files.back().key);
    replaceTail(m_treePrefix, 3, QLatin1String("|- "));
}

// Erases the bars of deeper levels that dangle on the line just above a folder's files. Only the
// tree drawing of that line is looked at, never the name behind it.
void FolderWalk::tidyLastLine() {
    ResultsList& results = m_state.results;
    if (results.isEmpty())
        return;
    const qsizetype last = results.size() - 1;
    // With the current prefix "  |- " (5) and a last line drawn "  |    |    |- " (15), columns 7
    // to 13 are scanned: the bar at 7 is followed by a blank and is erased, while the one at 12 is
    // followed by "-" and stays.
    const qsizetype from = m_treePrefix.size() + 2;
    const qsizetype to = results.prefixLength(last);
    QChar* text = results.mutableLine(last);
    for (qsizetype i = from; i + 1 < to; ++i) {
        if (text[i] == QLatin1Char('|') && text[i + 1] == QLatin1Char(' '))
            text[i] = QLatin1Char(' ');
    }
}

// A folder left out as the last subfolder of a parent without files: the previous sibling's
// subtree must no longer draw a bar toward it.
void FolderWalk::repairTree(const QString& branch) {
    // For the branch "  |    |- ", the pattern is "  |    | " and the replacement is "  |      ",
    // which blanks the bar at column 7 and keeps the ones before it.
    const QString pattern = branch.left(branch.size() - 2) + QLatin1Char(' ');
    const QString replacement = pattern.left(pattern.size() - 2) + QLatin1String("  ");
    ResultsList& results = m_state.results;
    // Walks upward from the newest line and stops at the first line whose drawing lacks the
    // pattern; indices 0 and 1 are never scanned.
    for (qsizetype i = results.size() - 1; i >= 2; --i) {
        const QStringView drawing = results.line(i).left(results.prefixLength(i));
        const qsizetype at = drawing.indexOf(pattern);
        if (at < 0)
            break;
        QChar* text = results.mutableLine(i);
        for (qsizetype k = 0; k < replacement.size(); ++k)
            text[at + k] = replacement[k];
    }
}

} // namespace dq
