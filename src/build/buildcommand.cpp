/*
 * Runs one build from the window's controls. run trims the target and results boxes, lets
 * checkRequest refuse or question the request, and has fixOptions fill the shared values in
 * BuildState. It then has writeHeader start the list in m_state.results, lets a FolderWalk fill
 * it, and passes it to writeResults, which saves it as UTF-16LE text or hands it to the viewer.
 * The list holds lines only between the clear before the header and the clear after saving. Saving
 * runs on a worker thread while the window keeps being pumped.
 */
#include "buildcommand.h"

#include "buildstate.h"
#include "buildui.h"
#include "filesystem.h"
#include "folderwalk.h"

#include <QIODevice>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

namespace dq {

namespace {

// The caption of every refusal and failure report that the build shows.
const QString Information = QStringLiteral("Information");

// One replace pass can leave new pairs where a run is longer: ";;;" becomes ";;" after the first
// pass and ";" after the second, so the loop repeats until none is left.
void replaceWhilePresent(QString& text, QLatin1String what, QLatin1String with) {
    while (text.contains(what))
        text.replace(what, with);
}

// The content of a results file: a byte-order mark, then every line as UTF-16LE and CR LF.
// Written in slices so that no second copy of a large list is ever held.
bool writeUtf16Lines(QIODevice& out, const ResultsList& lines) {
    // A flush comes before any line that would carry the buffer past Slice bytes, so the buffer is
    // written to the device in pieces of about 1 MiB.
    constexpr qsizetype Slice = 1 << 20;
    QByteArray buffer;
    buffer.reserve(Slice + 16);
    buffer.append("\xFF\xFE", 2);
    // Succeeds only when the device took every byte; the buffer is emptied whether or not it did.
    auto flush = [&]() {
        const bool ok = out.write(buffer) == buffer.size();
        buffer.resize(0);
        return ok;
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = lines.line(i);
        const qsizetype bytes = line.size() * 2;
        // Each line needs two bytes per UTF-16 code unit plus 4 for CR LF: a 10-character line
        // adds 24 bytes. A single line longer than a slice simply grows the buffer.
        if (buffer.size() + bytes + 4 > Slice && !flush())
            return false;
        const qsizetype at = buffer.size();
        buffer.resize(at + bytes);
        // Writes the code units in little-endian order straight into the space just added, so "ab"
        // becomes the bytes 61 00 62 00 on any host.
        qToLittleEndian<quint16>(line.utf16(), line.size(), buffer.data() + at);
        // The explicit length 4 keeps the embedded zero bytes, which an append stopping at the
        // first zero would drop.
        buffer.append("\r\0\n\0", 4);
    }
    // Writes the last partial slice; an empty list still yields the byte-order mark.
    return flush();
}

} // namespace

// Both boxes separate their items the same way: "," or ";", without doubled separators and
// without blanks around them; then each box folds its own doubled character.
static QString normalizeItems(const QString& text, QLatin1String doubled, QLatin1String single) {
    // Example: "mp3, .avi,,doc" becomes "mp3; .avi;;doc" once the commas are turned into ";", then
    // "mp3; .avi;doc", then "mp3;.avi;doc".
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char(';'));
    replaceWhilePresent(t, QLatin1String(";;"), QLatin1String(";"));
    replaceWhilePresent(t, QLatin1String(" ;"), QLatin1String(";"));
    replaceWhilePresent(t, QLatin1String("; "), QLatin1String(";"));
    // Folded the same repeated way, so "a***" ends as "a*".
    replaceWhilePresent(t, doubled, single);
    return t;
}

QString NormalizeOtherTypes(const QString& text) {
    return normalizeItems(text, QLatin1String(".."), QLatin1String("."));
}

// ";." finds every item after the first that starts with a dot, and startsWith handles the first.
// Example: ".Mp3;.avi;doc" becomes "mp3;avi;doc", the form that listHolds in the filters searches.
QString TypeListOf(const QString& normalizedOtherTypes) {
    QString t = normalizedOtherTypes;
    t.replace(QLatin1String(";."), QLatin1String(";"));
    if (t.startsWith(QLatin1Char('.')))
        t.remove(0, 1);
    return t.toLower();
}

QString NormalizeNameWords(const QString& text) {
    return normalizeItems(text, QLatin1String("**"), QLatin1String("*"));
}

// Writing a large list, and flushing it to the disk, takes longer than the window may go
// without repainting; the file is written beside the window thread meanwhile. Nothing that can
// run in the pumped handlers touches the list: the window is busy, so no build starts.
void BuildCommand::whilePumping(const std::function<void()>& work) {
    // Set by the worker as its last step. The window thread pumps about every 5 ms until then, so
    // the window repaints and its handlers run while the file is written.
    std::atomic<bool> done = false;
    // Written only by the worker and read only after the join, which orders the two.
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            // Handed back to the window thread, which reports it like any other error.
            failure = std::current_exception();
        }
        done = true;
    });
    while (!done) {
        m_ui.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The worker captures this frame's locals by reference, so it must be joined before they go
    // out of scope. The join also makes failure readable here.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

// The default header clock is the current system time; setClock replaces it.
BuildCommand::BuildCommand(FileSystem& fs, BuildUi& ui, BuildState& state, TextLocale locale)
    : m_fs(fs), m_ui(ui), m_state(state), m_locale(std::move(locale)),
      m_clock([] { return std::time(nullptr); }) {}

// The checks of the request, in their fixed order. Each refusal shows its box, moves the focus
// to the box holding the wrong value and leaves everything else as it was.
bool BuildCommand::checkRequest(BuildOptions& options) {
    // Returns false so that each check can end in a single return statement.
    auto refuse = [&](Box box, const QString& text) {
        m_ui.inform(Information, text);
        m_ui.focusBox(box);
        return false;
    };
    // Every question here concerns the results file, so a No moves the focus to its box. Yes is
    // the default button unless the caller passes false, as the replace question does.
    auto confirm = [&](const QString& caption, const QString& text, bool yesIsDefault = true) {
        if (m_ui.ask(caption, text, yesIsDefault))
            return true;
        m_ui.focusBox(Box::Results);
        return false;
    };
    const PathSyntax syntax = m_fs.syntax();
    const QString& target = options.target;
    const QString& results = options.results;

    if (target.isEmpty())
        return refuse(Box::Target, QStringLiteral("The target folder is void!"));
    if (!m_fs.folderExists(target))
        return refuse(Box::Target, QStringLiteral("The target folder does not exist!"));
    // Everything below concerns the results file only.
    if (!m_resultsChecks)
        return true;

    if (results.isEmpty()) {
        if (!confirm(QStringLiteral("Confirmation"),
                     QStringLiteral("You do not specify a file to save results, continue?")))
            return false;
    } else {
        // The folder must be named. A missing one is created one level deep, because createFolder
        // needs an existing parent: "/data/out/list.txt" passes when /data exists even if out does
        // not.
        const QString folder = folderPart(results, syntax);
        if (folder.isEmpty() || (!m_fs.folderExists(folder) && !m_fs.createFolder(folder)))
            return refuse(Box::Results, QStringLiteral("The file path is invalid!"));
    }
    if (m_fs.isCdromPath(results))
        return refuse(
            Box::Results,
            QStringLiteral("The disk for saving results is CD or DVD, can not save file!"));
    const QString name = namePart(results, syntax);
    if (name.isEmpty()) {
        if (!confirm(
                QStringLiteral("File Confirmation"),
                QStringLiteral("You do not specify the filename for saving results, continue?")))
            return false;
    } else {
        // The extension runs from the last dot and is compared in lower case: "list.TXT" passes
        // without a question, while "list" and "list.log" ask.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString ext = dot < 0 ? QString() : name.mid(dot).toLower();
        if (ext != QLatin1String(".txt") &&
            !confirm(QStringLiteral("File Confirmation"),
                     QStringLiteral("The file for saving results isn't a TEXT file, continue?")))
            return false;
    }
    // An existing file is replaced only after a question whose default is No. With append on, it
    // is kept, and writeResults later extends it.
    if (!results.isEmpty() && m_fs.fileExists(results) && !options.append &&
        !confirm(QStringLiteral("Replace Confirmation"),
                 QStringLiteral("The file to save results is existing, REPLACE it?"), false))
        return false;
    // Free space that cannot be read counts as enough: the write itself will tell.
    if (!results.isEmpty()) {
        const std::optional<qint64> free = m_fs.driveFreeSpace(results);
        // 1048576 bytes is the 1MB of the question.
        if (free && *free < 1048576 &&
            !confirm(QStringLiteral("Low Space Confirmation"),
                     QStringLiteral(
                         "The available disk space to save results is less than 1MB, continue?")))
            return false;
    }
    return true;
}

void BuildCommand::fixOptions(BuildOptions& options) {
    static const char* const Marks[][2] = {{"[", "]"}, {"<", ">"}, {"{", "}"}};
    FixedBuildValues& fixed = m_state.fixed;
    // Indexes 0 to 2 pick a pair of marks, e.g. 1 gives "<" and ">"; any other index clears both.
    if (options.folderMark >= 0 && options.folderMark < 3) {
        fixed.folderMarkOpen = QLatin1String(Marks[options.folderMark][0]);
        fixed.folderMarkClose = QLatin1String(Marks[options.folderMark][1]);
    } else {
        fixed.folderMarkOpen.clear();
        fixed.folderMarkClose.clear();
    }
    // The trimmed texts are written back so that the boxes show what the build uses.
    options.otherTypes = trimmedText(options.otherTypes);
    m_ui.setBoxText(Box::OtherTypes, options.otherTypes);
    options.nameWords = trimmedText(options.nameWords);
    m_ui.setBoxText(Box::FileName, options.nameWords);

    // With no type box checked and both text boxes empty, every file is wanted and the
    // normalisations below are skipped.
    fixed.allFiles = !options.videoFiles && !options.imageFiles && !options.documentFiles &&
                     !options.programFiles && options.otherTypes.isEmpty() &&
                     options.nameWords.isEmpty();
    if (fixed.allFiles)
        return;
    if (!options.otherTypes.isEmpty()) {
        options.otherTypes = NormalizeOtherTypes(options.otherTypes);
        m_ui.setBoxText(Box::OtherTypes, options.otherTypes);
    }
    // An empty other-types box gives an empty type list, which matchesType ignores.
    fixed.typeList = TypeListOf(options.otherTypes);
    if (!options.nameWords.isEmpty()) {
        options.nameWords = NormalizeNameWords(options.nameWords);
        m_ui.setBoxText(Box::FileName, options.nameWords);
    }
}

void BuildCommand::writeHeader(const BuildOptions& options) {
    // Each part follows a blank, and the joined text goes through trimmedText. Example: ".mp4"
    // with the video box checked gives "File type: .mp4 Vedio files".
    QString types = QLatin1Char(' ') + options.otherTypes;
    const std::pair<bool, const char*> boxes[] = {{options.videoFiles, VideoCaption},
                                                  {options.imageFiles, ImageCaption},
                                                  {options.documentFiles, DocumentCaption},
                                                  {options.programFiles, ProgramCaption}};
    for (const auto& [checked, caption] : boxes) {
        if (checked)
            types += QLatin1Char(' ') + QLatin1String(caption);
    }
    types = trimmedText(types);
    if (types.isEmpty())
        types = QStringLiteral("No special types");
    QString filter = QStringLiteral("File type: ") + types;
    if (!options.nameWords.isEmpty())
        filter += QStringLiteral(";  File name: ") + options.nameWords;

    ResultsList& results = m_state.results;
    // Three lines come before any entry: the dated header from m_clock, the filter line and a
    // blank line.
    results.append(HeaderLine(m_clock(), m_locale));
    results.append(filter);
    results.append(QString());
}

BuildReport BuildCommand::run() {
    BuildReport report;
    BuildOptions options;
    // The options are read once here. writeResults reads them again, so append and open choices
    // changed during the walk still count.
    m_ui.readOptions(options);
    options.results = trimmedText(options.results);
    m_ui.setBoxText(Box::Results, options.results);
    options.target = trimmedText(options.target);
    m_ui.setBoxText(Box::Target, options.target);
    if (!checkRequest(options))
        return report;

    fixOptions(options);
    // Cleared before the header so no line of an earlier build stays. stopRequested is cleared so
    // an old Stop does not end this walk.
    m_state.results.clear();
    m_state.stopRequested = false;
    m_ui.setStopButton(true);
    report.resultsPath = options.results;
    writeHeader(options);

    m_ui.setProgress(0);
    m_ui.setBusy(true);
    // Kept in the fixed values, which also feed the target history at the end.
    m_state.fixed.targetDir = options.target;
    FolderWalk walk(m_fs, m_ui, m_state, options, m_locale.decimalPoint);
    walk.setPumpInterval(m_pumpInterval);
    walk.WalkTarget();

    // Read after the walk: it chooses the footer line and goes into the report.
    report.stopped = m_state.stopRequested;
    m_state.results.append(QString());
    m_state.results.append(report.stopped ? QStringLiteral("______  STOPPED by User  ______")
                                          : QStringLiteral("______  END  ______"));
    const int maximum = m_ui.progressMaximum();
    // Progress steps: 24 short of the maximum before saving, 16 short after it, and full at the
    // very end.
    m_ui.setProgress(maximum - 24);

    writeResults(options, report);

    // The list is needed only until it is saved or shown, and the viewer takes its own copy.
    m_state.results.clear();
    m_ui.setProgress(maximum - 16);
    m_ui.setStopButton(false);
    m_ui.pump();

    // resultsPath is still set only when a file was written and opened, because every hand-off to
    // the viewer clears it. So only opened files join the results history and set lastSavePath.
    m_ui.pushHistory(Box::Target, m_state.fixed.targetDir);
    if (!report.resultsPath.isEmpty()) {
        m_ui.pushHistory(Box::Results, report.resultsPath);
        m_state.lastSavePath = folderPart(report.resultsPath, m_fs.syntax());
    }
    m_ui.showCurrentFolder(QString());
    m_ui.setProgress(maximum);
    m_ui.setBusy(false);
    return report;
}

void BuildCommand::writeResults(BuildOptions& options, BuildReport& report) {
    ResultsList& list = m_state.results;
    using HandOff = BuildUi::HandOff;
    // Every hand-off to the viewer records the outcome, drops resultsPath and passes the full list
    // with the reason.
    auto toViewer = [&](BuildReport::Outcome outcome, HandOff reason) {
        report.outcome = outcome;
        report.resultsPath.clear();
        m_ui.showInViewer(list, reason);
    };
    // Read again so that the append and open boxes count as they stand now, not as they stood
    // before the walk.
    m_ui.readOptions(options);
    QString& path = report.resultsPath;
    // The old lines and one blank line go in front of the new list, and the whole file is then
    // rewritten with the old content first. Example: a 5-line old file and a 20-line build make 26
    // lines.
    if (!path.isEmpty() && options.append && m_fs.fileExists(path)) {
        QStringList old;
        if (!m_fs.readTextFile(path, old, &report.error)) {
            // Never overwrite a file whose old lines could not be kept.
            toViewer(BuildReport::Outcome::AppendUnreadable, HandOff::AppendUnreadable);
            return;
        }
        old.append(QString());
        list.prepend(old);
    }
    // Without a results file the list goes straight to the viewer, and report.error stays empty.
    if (path.isEmpty()) {
        toViewer(BuildReport::Outcome::ShownInViewer, HandOff::NoFile);
        return;
    }
    // Each round writes the whole list. A write that succeeds but leaves no file at the path makes
    // the loop ask for another path and try again, until a file appears, a write fails or the user
    // cancels.
    for (;;) {
        bool written = false;
        // Runs on the worker thread while the window is pumped. written and report.error are read
        // only after whilePumping returns.
        whilePumping([&] {
            written = m_fs.writeFileAtomically(
                path, [&](QIODevice& out) { return writeUtf16Lines(out, list); }, &report.error);
        });
        if (!written) {
            toViewer(BuildReport::Outcome::WriteFailed, HandOff::WriteFailed);
            return;
        }
        if (m_fs.fileExists(path)) {
            report.writtenPath = path;
            // Read once more so that the open box counts as it stands at the moment of saving.
            m_ui.readOptions(options);
            if (options.openWhenDone) {
                report.outcome = BuildReport::Outcome::Written;
                m_ui.openFile(path);
            } else {
                toViewer(BuildReport::Outcome::Written, HandOff::NotOpened);
            }
            return;
        }
        m_ui.inform(Information,
                    QStringLiteral("Fail to save the results! You should select another file."));
        path = m_ui.chooseResultsFile();
        if (path.isEmpty()) {
            toViewer(BuildReport::Outcome::WriteFailed, HandOff::WriteFailed);
            return;
        }
    }
}

} // namespace dq
