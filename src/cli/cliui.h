#pragma once

#include "buildui.h"

#include <QString>

#include <cstdio>

namespace dq {
struct BuildState;
}

namespace dq::cli {

// The build's window operations on a terminal: questions are asked on the terminal when
// standard input is one (else each takes its preselected answer), reports go to standard error,
// the viewer hand-off prints the list on standard output, and Ctrl+C is a confirmed Stop.
class CliUi : public BuildUi {
public:
    CliUi(BuildState& state, BuildOptions options);

    void setAnswerYes(bool yes) { m_answerYes = yes; }
    // A results file was named: a list that was written there is not printed as well.
    void setHasResultsFile(bool has) { m_hasResultsFile = has; }
    bool printedList() const { return m_printedList; }

    void readOptions(BuildOptions& options) override { options = m_options; }
    void setBoxText(Box box, const QString& text) override;
    void focusBox(Box) override {}
    bool ask(const QString& caption, const QString& text, bool yesIsDefault) override;
    void inform(const QString& caption, const QString& text) override;
    QString chooseResultsFile() override { return QString(); }
    void showInViewer(const ResultsList& lines, HandOff reason) override;
    void openFile(const QString& path) override;
    void setStopButton(bool) override {}
    void setBusy(bool busy) override;
    int progressMaximum() const override;
    void setProgress(int position) override { m_entries = position; }
    void showCurrentFolder(const QString& path) override { m_folder = path; }
    void pump() override;
    void pushHistory(Box, const QString&) override {}

    // Ctrl+C from now on asks the running build to stop.
    static void installInterruptHandler();

private:
    void clearProgressLine();

    BuildState& m_state;
    BuildOptions m_options;
    bool m_answerYes = false;
    bool m_hasResultsFile = false;
    bool m_printedList = false;
    bool m_showProgress = false;
    bool m_progressShown = false;
    int m_entries = 0;
    QString m_folder;
};

} // namespace dq::cli
