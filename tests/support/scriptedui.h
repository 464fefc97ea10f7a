#pragma once

#include "buildstate.h"
#include "buildui.h"
#include "resultslist.h"

#include <QStringList>

#include <deque>
#include <functional>

// The window of a build as a test plays it: the options are plain values that the test may
// change at any pump, questions take queued answers (else their preselected button), and every
// box shown, focus moved and hand-off made is written down in order.
class ScriptedUi : public dq::BuildUi {
public:
    explicit ScriptedUi(dq::BuildState& state) : m_state(state) {}

    dq::BuildOptions options;
    std::deque<bool> answers;        // for ask(); empty: the preselected button
    std::deque<QString> chosenFiles; // for chooseResultsFile(); empty: cancel
    std::function<void(int pumps)> onPump;
    QStringList events; // "ask Caption|Text", "inform Caption|Text", "focus N", ...
    QStringList viewerLines;
    int viewerShows = 0;
    QStringList opened;
    QStringList targetHistory;
    QStringList resultsHistory;
    QStringList shownFolders;
    bool busy = false;
    int pumps = 0;

    void readOptions(dq::BuildOptions& o) override { o = options; }
    void setBoxText(dq::Box box, const QString& text) override {
        switch (box) {
        case dq::Box::Target:
            options.target = text;
            break;
        case dq::Box::Results:
            options.results = text;
            break;
        case dq::Box::OtherTypes:
            options.otherTypes = text;
            break;
        case dq::Box::FileName:
            options.nameWords = text;
            break;
        }
    }
    void focusBox(dq::Box box) override {
        events << QStringLiteral("focus %1")
                      .arg(box == dq::Box::Target ? QStringLiteral("target")
                                                  : QStringLiteral("results"));
    }
    bool ask(const QString& caption, const QString& text, bool yesIsDefault) override {
        events << QStringLiteral("ask %1|%2%3")
                      .arg(caption, text, yesIsDefault ? QString() : QStringLiteral("|No"));
        if (answers.empty())
            return yesIsDefault;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void inform(const QString& caption, const QString& text) override {
        events << QStringLiteral("inform %1|%2").arg(caption, text);
    }
    QString chooseResultsFile() override {
        events << QStringLiteral("save dialog");
        if (chosenFiles.empty())
            return QString();
        const QString f = chosenFiles.front();
        chosenFiles.pop_front();
        return f;
    }
    void showInViewer(const dq::ResultsList& lines, HandOff) override {
        viewerLines = lines.toStringList();
        ++viewerShows;
        events << QStringLiteral("viewer");
    }
    void openFile(const QString& path) override {
        opened << path;
        events << QStringLiteral("open %1").arg(path);
    }
    void setStopButton(bool) override {}
    void setBusy(bool b) override { busy = b; }
    int progressMaximum() const override { return 5000; }
    void setProgress(int) override {}
    void showCurrentFolder(const QString& path) override { shownFolders << path; }
    void pump() override {
        ++pumps;
        if (onPump)
            onPump(pumps);
    }
    void pushHistory(dq::Box box, const QString& text) override {
        QStringList& h = box == dq::Box::Target ? targetHistory : resultsHistory;
        h.removeAll(text);
        h.prepend(text);
    }

    // A confirmed Stop, as the window's Stop button would set it.
    void requestStop() { m_state.stopRequested = true; }

private:
    dq::BuildState& m_state;
};
