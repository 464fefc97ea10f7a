#pragma once

#include "buildoptions.h"
#include "folderwalk.h"
#include "textlocale.h"

#include <QString>

#include <ctime>
#include <functional>

namespace dq {

class BuildUi;
class FileSystem;
struct BuildState;

// How a build ended, for front ends that report it (the window shows everything through its
// boxes and the viewer; the command-line tool turns this into its exit status).
struct BuildReport {
    enum class Outcome {
        Refused,          // a check refused the request; nothing was built
        Written,          // the results file was written; opened, or shown in the viewer too
        ShownInViewer,    // no results file was asked for: the list went to the viewer
        WriteFailed,      // the results file could not be written; the list went to the viewer
        AppendUnreadable, // the old file could not be read; it was left alone, list to viewer
    };
    Outcome outcome = Outcome::Refused;
    bool stopped = false;
    QString writtenPath; // the file written, when one was
    QString resultsPath; // the file written and opened, which joins the history
    QString error;       // the reason a write or read failed
};

// The Build command: checks the request in the window, fixes the build's options, walks the
// target folder into the results list and writes it to the results file, or hands it to the
// viewer. The caller makes sure the window is not busy.
class BuildCommand {
public:
    BuildCommand(FileSystem& fs, BuildUi& ui, BuildState& state, TextLocale locale);

    // Without results checks the results box is not looked at: the list goes to the viewer
    // hand-off, which is where a front end without a results file wants it.
    void setResultsChecks(bool on) { m_resultsChecks = on; }
    // How often the walk lets the window run, in milliseconds (0: after every entry).
    void setPumpInterval(qint64 ms) { m_pumpInterval = ms; }
    // The clock of the header line.
    void setClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }

    BuildReport run();

private:
    bool checkRequest(BuildOptions& options);
    void fixOptions(BuildOptions& options);
    void writeHeader(const BuildOptions& options);
    void writeResults(BuildOptions& options, BuildReport& report);
    void whilePumping(const std::function<void()>& work);

    FileSystem& m_fs;
    BuildUi& m_ui;
    BuildState& m_state;
    TextLocale m_locale;
    bool m_resultsChecks = true;
    qint64 m_pumpInterval = FolderWalk::DefaultPumpIntervalMs;
    std::function<std::time_t()> m_clock;
};

// The normalisations of the other-types and file-name boxes.
QString NormalizeOtherTypes(const QString& text);
QString TypeListOf(const QString& normalizedOtherTypes);
QString NormalizeNameWords(const QString& text);

} // namespace dq
