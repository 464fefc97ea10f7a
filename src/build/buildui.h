#pragma once

#include "buildoptions.h"

#include <QString>
#include <QStringList>

namespace dq {

class ResultsList;

// The boxes of the window that the build reads, writes back and moves the focus to.
enum class Box { Target, Results, OtherTypes, FileName };

// What the build needs from the window it runs in. The main window, the command-line tool and
// the tests each supply one.
class BuildUi {
public:
    virtual ~BuildUi() = default;

    // The current state of the window's controls. The walk calls it again after every pump.
    virtual void readOptions(BuildOptions& options) = 0;
    virtual void setBoxText(Box box, const QString& text) = 0;
    virtual void focusBox(Box box) = 0;

    // A question with Yes and No; returns true for Yes.
    virtual bool ask(const QString& caption, const QString& text, bool yesIsDefault) = 0;
    // A report with one OK button.
    virtual void inform(const QString& caption, const QString& text) = 0;
    // The save dialog for another results file; an empty text when the user cancels.
    virtual QString chooseResultsFile() = 0;

    // Why a list goes to the results viewer.
    enum class HandOff { NoFile, NotOpened, WriteFailed, AppendUnreadable };
    // The results viewer takes a copy of the lines and is shown without waiting for it.
    virtual void showInViewer(const ResultsList& lines, HandOff reason) = 0;
    // Opens the file with the desktop's default program.
    virtual void openFile(const QString& path) = 0;

    // Busy state: the progress bar is shown, and the Exit button reads "Stop".
    virtual void setStopButton(bool stop) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual int progressMaximum() const = 0;
    virtual void setProgress(int position) = 0;
    virtual void showCurrentFolder(const QString& path) = 0;
    // Lets the window repaint and its handlers run (Stop among them).
    virtual void pump() = 0;

    // The histories: move the entry to the front of the target or results history.
    virtual void pushHistory(Box box, const QString& text) = 0;
};

} // namespace dq
