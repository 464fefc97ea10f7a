/*
 * Implements the build UI for a terminal. Options live in a copy that readOptions hands back on
 * every call and that setBoxText writes into. pump turns a Ctrl+C caught by onInterrupt into a
 * stop request and redraws a one-line entry count on standard error. The progress line is erased
 * before any prompt, message or list output, so these never share a line with it.
 */
#include "cliui.h"

#include "buildstate.h"
#include "resultslist.h"

#include <QProcess>
#include <QTextStream>

#include <climits>
#include <csignal>
#include <unistd.h>

namespace dq::cli {

namespace {

// Set by the handler and read by pump; a volatile sig_atomic_t is the type a handler may write.
volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
    interrupted = 1;
    // A second Ctrl+C ends the program at once.
    std::signal(SIGINT, SIG_DFL);
}

void printError(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

CliUi::CliUi(BuildState& state, BuildOptions options)
    : m_state(state), m_options(std::move(options)), m_showProgress(::isatty(STDERR_FILENO)) {}

void CliUi::installInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
}

void CliUi::setBoxText(Box box, const QString& text) {
    switch (box) {
    case Box::Target:
        m_options.target = text;
        break;
    case Box::Results:
        m_options.results = text;
        break;
    case Box::OtherTypes:
        m_options.otherTypes = text;
        break;
    case Box::FileName:
        m_options.nameWords = text;
        break;
    }
}

bool CliUi::ask(const QString& caption, const QString& text, bool yesIsDefault) {
    // With setAnswerYes, every question is answered yes, with no prompt and no message.
    if (m_answerYes)
        return true;
    bool yes = yesIsDefault;
    // Without a terminal on standard input the preselected answer stands. On a terminal, "y"/"yes"
    // or "n"/"no" in any case decide, and anything else, an empty line included, keeps the
    // default.
    if (::isatty(STDIN_FILENO)) {
        clearProgressLine();
        const QString prompt =
            caption + QStringLiteral(": ") + text +
            (yesIsDefault ? QStringLiteral(" [Y/n] ") : QStringLiteral(" [y/N] "));
        const QByteArray bytes = prompt.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
        QTextStream in(stdin);
        const QString answer = in.readLine().trimmed().toLower();
        if (answer == QLatin1String("y") || answer == QLatin1String("yes"))
            yes = true;
        else if (answer == QLatin1String("n") || answer == QLatin1String("no"))
            yes = false;
    }
    // A no, whether typed or taken by default, leaves the question text on standard error.
    if (!yes)
        printError(text);
    return yes;
}

void CliUi::inform(const QString&, const QString& text) {
    clearProgressLine();
    printError(text);
}

void CliUi::showInViewer(const ResultsList& lines, HandOff reason) {
    // A list that was not opened in a viewer is printed only when no results file was named; other
    // hand-off reasons always print.
    if (reason == HandOff::NotOpened && m_hasResultsFile)
        return;
    clearProgressLine();
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines.line(i).toUtf8();
        out += '\n';
        // The buffer is written out each time it reaches 1 MiB, so only about that much UTF-8 is
        // held at once.
        if (out.size() >= (1 << 20)) {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.clear();
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    m_printedList = true;
}

void CliUi::openFile(const QString& path) {
    // The path is handed over as one argument; no shell ever sees it.
    QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

int CliUi::progressMaximum() const {
    // The terminal shows a count of entries rather than a wrapping bar.
    return INT_MAX;
}

void CliUi::setBusy(bool busy) {
    if (!busy)
        clearProgressLine();
}

void CliUi::pump() {
    // The flag becomes a stop request here, in ordinary code rather than in the handler, and since
    // it stays set every later pump repeats the request.
    if (interrupted)
        m_state.stopRequested = true;
    // Nothing is drawn when standard error is not a terminal, and once the count is within 64 of
    // INT_MAX the line is no longer redrawn.
    if (!m_showProgress || m_entries >= INT_MAX - 64)
        return;
    QString folder = m_folder;
    // Long folders keep their tail: "..." plus the last 57 characters, 60 in all.
    if (folder.size() > 60)
        folder = QStringLiteral("...") + folder.right(57);
    // "\r" returns to the start of the line and ESC[K erases to its end, so each pump overwrites
    // the previous count.
    const QString line = QStringLiteral("\r\033[K%1 entries  %2").arg(m_entries).arg(folder);
    const QByteArray bytes = line.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    m_progressShown = true;
}

void CliUi::clearProgressLine() {
    // Only a progress line that was drawn gets erased, so no escape codes are written when none
    // was shown.
    if (!m_progressShown)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_progressShown = false;
}

} // namespace dq::cli
