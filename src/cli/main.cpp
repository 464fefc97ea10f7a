// dirquill-cli: the list of the main window's Build, from a terminal.

#include "buildcommand.h"
#include "buildstate.h"
#include "cliui.h"
#include "posixfilesystem.h"
#include "systemlocale.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace dq;

namespace {

// Stopped is 128 plus SIGINT's number 2, the status a shell gives a program ended by Ctrl+C; Usage
// marks a bad command line.
enum ExitStatus { Done = 0, Failed = 1, Usage = 2, Stopped = 130 };

// Writes in the local 8-bit encoding to stderr and returns Usage, so each caller can return its
// result from main directly; "no TARGET given" prints "dirquill-cli: no TARGET given" and then the
// hint line.
int usageError(const QString& text) {
    const QByteArray bytes =
        (QStringLiteral("dirquill-cli: ") + text + QStringLiteral("\nTry 'dirquill-cli --help'.\n"))
            .toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    return Usage;
}

// Reads a value from a fixed list of words; -1 when it is none of them.
int indexOfWord(const QString& value, std::initializer_list<const char*> words) {
    int i = 0;
    for (const char* w : words) {
        // An exact, case-sensitive match: in {"creation", "access", "write"}, "access" gives 1 and
        // "Access" gives -1. The index is the value stored in the options.
        if (value == QLatin1String(w))
            return i;
        ++i;
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    // First of all, so that an early Ctrl+C is a stop like any other rather than a lost list.
    cli::CliUi::installInterruptHandler();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dirquill-cli"));
    // The version text comes from the build's DIRQUILL_VERSION macro.
    QCoreApplication::setApplicationVersion(QStringLiteral(DIRQUILL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a plain-text tree of the folders and files below TARGET."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("Write the list to FILE (UTF-16 with CR LF)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption append({QStringLiteral("a"), QStringLiteral("append")},
                                    QStringLiteral("Append the list to FILE."));
    const QCommandLineOption open(QStringLiteral("open"),
                                  QStringLiteral("Open FILE with the desktop's default program."));
    const QCommandLineOption yes({QStringLiteral("y"), QStringLiteral("yes")},
                                 QStringLiteral("Answer Yes to every question."));
    const QCommandLineOption noSubfolders(QStringLiteral("no-subfolders"),
                                          QStringLiteral("List the target folder only."));
    const QCommandLineOption onlyFolders(QStringLiteral("only-folders"),
                                         QStringLiteral("List folder names only."));
    const QCommandLineOption types({QStringLiteral("t"), QStringLiteral("types")},
                                   QStringLiteral("Comma-separated subset of "
                                                  "video,image,document,program."),
                                   QStringLiteral("LIST"));
    const QCommandLineOption otherTypes(QStringLiteral("other-types"),
                                        QStringLiteral("Other file types, e.g. \"txt;doc\"."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption name({QStringLiteral("n"), QStringLiteral("name")},
                                  QStringLiteral("File name words, separated by ';'."),
                                  QStringLiteral("TEXT"));
    const QCommandLineOption wholeWord(QStringLiteral("whole-word"),
                                       QStringLiteral("Name words match whole names only."));
    const QCommandLineOption caseSensitive(QStringLiteral("case-sensitive"),
                                           QStringLiteral("Name words match case-sensitively."));
    const QCommandLineOption size({QStringLiteral("s"), QStringLiteral("size")},
                                  QStringLiteral("Show file sizes."));
    const QCommandLineOption date({QStringLiteral("d"), QStringLiteral("date")},
                                  QStringLiteral("Show file dates: creation, access or write."),
                                  QStringLiteral("KIND"));
    const QCommandLineOption marks({QStringLiteral("m"), QStringLiteral("marks")},
                                   QStringLiteral("Folder marks: square (default), angle, curly "
                                                  "or none."),
                                   QStringLiteral("KIND"));
    const QCommandLineOption details(QStringLiteral("details"),
                                     QStringLiteral("Show counts and totals of every folder."));
    const QCommandLineOption excludeEmpty(QStringLiteral("exclude-empty"),
                                          QStringLiteral("Leave out folders without a wanted "
                                                         "file."));
    const QCommandLineOption webFolders(QStringLiteral("web-folders"),
                                        QStringLiteral("Include saved web pages' files folders."));
    const QCommandLineOption showSystem(QStringLiteral("show-system"),
                                        QStringLiteral("List devices, pipes and sockets too."));
    const QCommandLineOption showHidden(QStringLiteral("show-hidden"),
                                        QStringLiteral("List hidden entries too."));
    const QCommandLineOption excludeReadOnly(QStringLiteral("exclude-readonly"),
                                             QStringLiteral("Leave out read-only entries."));
    // The help text lists the options in this order.
    parser.addOptions({output,        append,     open,       yes,        noSubfolders,
                       onlyFolders,   types,      otherTypes, name,       wholeWord,
                       caseSensitive, size,       date,       marks,      details,
                       excludeEmpty,  webFolders, showSystem, showHidden, excludeReadOnly});
    parser.addPositionalArgument(QStringLiteral("TARGET"), QStringLiteral("The folder to list."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();

    // parse is used rather than process, which would print its own error and exit; here every
    // error leaves through usageError with status 2.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // --help-all is offered by the parser beside --help; the program has no options of Qt's to
    // add, so both print the same summary.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return Done;
    }
    if (parser.isSet(version)) {
        std::printf("dirquill-cli %s\n", DIRQUILL_VERSION);
        return Done;
    }
    const QStringList positional = parser.positionalArguments();
    // Exactly one folder: none gives "no TARGET given" and two or more give "only one TARGET is
    // listed".
    if (positional.size() != 1)
        return usageError(positional.isEmpty() ? QStringLiteral("no TARGET given")
                                               : QStringLiteral("only one TARGET is listed"));

    BuildOptions options;
    // The target is passed on as typed, while the results path below is made absolute.
    options.target = positional.front();
    if (parser.isSet(output)) {
        // A relative name means the current folder here, as everywhere on a terminal.
        options.results = QDir::current().absoluteFilePath(parser.value(output));
    }
    // These flags need no value; unset they give false.
    options.append = parser.isSet(append);
    options.openWhenDone = parser.isSet(open);
    // The negated options keep subfolders in the list, and system and hidden entries out of it,
    // unless they are given.
    options.includeSubfolders = !parser.isSet(noSubfolders);
    options.onlyFolderNames = parser.isSet(onlyFolders);
    if (parser.isSet(types)) {
        // Commas separate the words and empty parts are skipped, so "video, image,," sets two
        // flags; repeated words do no harm. The first unknown word stops the run, quoted
        // untrimmed.
        for (const QString& t : parser.value(types).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            switch (indexOfWord(t.trimmed(), {"video", "image", "document", "program"})) {
            case 0:
                options.videoFiles = true;
                break;
            case 1:
                options.imageFiles = true;
                break;
            case 2:
                options.documentFiles = true;
                break;
            case 3:
                options.programFiles = true;
                break;
            default:
                return usageError(QStringLiteral("unknown type '%1'").arg(t));
            }
        }
    }
    // Both are empty strings when their options are not given.
    options.otherTypes = parser.value(otherTypes);
    options.nameWords = parser.value(name);
    options.wholeWordOnly = parser.isSet(wholeWord);
    options.caseSensitive = parser.isSet(caseSensitive);
    options.showSize = parser.isSet(size);
    if (parser.isSet(date)) {
        // Unlike the type words, this value is not trimmed, so " write" is rejected.
        const int kind = indexOfWord(parser.value(date), {"creation", "access", "write"});
        if (kind < 0)
            return usageError(QStringLiteral("unknown date kind '%1'").arg(parser.value(date)));
        // When --date is not given, showDate and dateKind keep their defaults.
        options.showDate = true;
        options.dateKind = kind;
    }
    if (parser.isSet(marks)) {
        // Square, angle, curly and none give 0 to 3.
        const int kind = indexOfWord(parser.value(marks), {"square", "angle", "curly", "none"});
        if (kind < 0)
            return usageError(QStringLiteral("unknown mark kind '%1'").arg(parser.value(marks)));
        options.folderMark = kind;
    }
    options.folderDetails = parser.isSet(details);
    options.excludeEmptyFolders = parser.isSet(excludeEmpty);
    options.includeWebFolders = parser.isSet(webFolders);
    options.excludeSystem = !parser.isSet(showSystem);
    options.excludeHidden = !parser.isSet(showHidden);
    options.excludeReadOnly = parser.isSet(excludeReadOnly);

    // The same state is handed to both the interface and the command, which run against the POSIX
    // file system.
    BuildState state;
    platform::PosixFileSystem fs;
    // Only an -o value makes results non-empty; without it there is no results file, and the
    // results checks are turned off.
    const bool toFile = !options.results.isEmpty();
    cli::CliUi ui(state, options);
    // -y makes the interface answer every question with Yes.
    ui.setAnswerYes(parser.isSet(yes));
    ui.setHasResultsFile(toFile);
    BuildCommand build(fs, ui, state, platform::SystemTextLocale());
    build.setResultsChecks(toFile);

    const BuildReport report = build.run();
    switch (report.outcome) {
    // A refusal prints nothing here and ends with status 1.
    case BuildReport::Outcome::Refused:
        return Failed;
    case BuildReport::Outcome::WriteFailed:
    case BuildReport::Outcome::AppendUnreadable: {
        // Both outcomes name the absolute results path; an unreadable file to append to is left
        // untouched and the list is printed instead.
        const QString what = report.outcome == BuildReport::Outcome::WriteFailed
                                 ? QStringLiteral("cannot write %1")
                                 : QStringLiteral("cannot read %1 to append to it; it was left "
                                                  "as it was and the list printed instead");
        QString text = QStringLiteral("dirquill-cli: ") + what.arg(options.results);
        // The reason from the command follows after a colon only when it has one.
        if (!report.error.isEmpty())
            text += QStringLiteral(": ") + report.error;
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return Failed;
    }
    // Both outcomes are successes; the status then depends only on whether the run was stopped.
    case BuildReport::Outcome::Written:
    case BuildReport::Outcome::ShownInViewer:
        break;
    }
    // A stopped run gives 130 even when a list was written.
    return report.stopped ? Stopped : Done;
}
