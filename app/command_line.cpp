/*
 * Turns the program's arguments into one command without a window, or into the decision to open
 * the window. The constructor parses and keeps the outcome; problem(), with installProblem() and
 * importProblem(), judges the combination of options, and both opensWindow() and
 * runWithoutWindow() rely on its verdict. runWithoutWindow() then makes the data folder the
 * working directory, from which the commands read it back through workingDataFolder(), so paths
 * the user typed must be made absolute before that step. Results go to stdout, messages to stderr,
 * and a command's outcome becomes the exit code, which flushed() replaces when the output could
 * not be written.
 */
#include "app/command_line.h"

#include "history/session_history.h"
#include "kelvarin/version.h"
#include "launcher/end_signals.h"
#include "session/disc_install.h"
#include "session/emulator_check.h"
#include "session/emulator_choice.h"
#include "session/project_imports.h"
#include "session/project_launch.h"
#include "session/project_library.h"
#include "session/project_list_filter.h"
#include "session/project_list_model.h"
#include "session/session_recorder.h"
#include "store/byte_text.h"
#include "store/drive_keys.h"
#include "store/error.h"
#include "store/project_name.h"
#include "store/project_store.h"
#include "store/transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <csignal>
#include <cstdio>

namespace kelvarin {

namespace {

// Resolves relative paths against the working directory of the moment, so it has to run before
// --data-dir changes that directory. Started in /home/u with --data-dir /data, "disc.iso" must
// become /home/u/disc.iso, not /data/disc.iso.
QStringList absolutePaths(const QStringList& paths) {
    QStringList absolute;
    for (const QString& path : paths)
        absolute.append(QFileInfo(path).absoluteFilePath());
    return absolute;
}

const QString programName = QStringLiteral("kelvarin");

// Writes the bytes as they are, line breaks included, which is what text of several lines needs.
// The result of fwrite() is not looked at here: a failed write leaves the stream's error flag set,
// and flushed() reads that flag for stdout at the end of the command.
void print(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// Every line the command line prints: what it holds of names, paths, file
// bytes and the emulator's words cannot drive the terminal.
void printLine(std::FILE* stream, const QByteArray& bytes) {
    // Escaping comes before the line break is added, so a line break inside a name cannot split
    // the entry into two lines of output.
    print(stream, printableBytes(bytes));
    std::fputc('\n', stream);
}

// Messages go to stderr so that stdout, which a script may read, holds the results alone.
// startProject() also connects this function to the launch's status texts.
void printMessage(const QString& text) {
    printLine(stderr, (programName + QStringLiteral(": ") + text).toLocal8Bit());
}

// Everything printed reached its stream; a full disk or a closed pipe is a
// failure of the run.
int flushed(int exitCode) {
    // Both tests are needed: fflush() reports a failure to write what is still buffered, ferror()
    // one that happened in an earlier write, after which the last flush may well succeed. Either
    // one replaces the command's own code, so a list cut short by a full disk does not end with
    // exitSuccess.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        printMessage(QCoreApplication::translate("kelvarin", "cannot write the output"));
        return exitNotStarted;
    }
    return exitCode;
}

// The data folder as the window forms it at start-up: the working directory,
// after --data-dir made its folder the working directory.
QString workingDataFolder() {
    return QDir::toNativeSeparators(QDir::currentPath());
}

// The list's entry that names `name`: an entry spelled exactly so first,
// else the first that names the same project by the store's rule. -1 when
// there is none.
int findEntry(const ProjectListModel& list, const QString& name) {
    // The exact spelling is looked for in the whole list first. If two entries name one project by
    // the store's rule, the later one can still be reached by typing it exactly; with the loop
    // alone the earlier one would win.
    if (const int exact = list.rowNaming(name); exact >= 0)
        return exact;
    for (int row = 0; row < list.rowCount(); ++row)
        if (namesOneProject(list.entryText(row), name))
            return row;
    // Row 0 is a valid entry, so callers must test for a negative row, not for zero.
    return -1;
}

// Without a display DOSBox 0.74 draws the game as text in the terminal it
// was started from and takes that terminal over. A video driver the user
// names (SDL_VIDEODRIVER) is theirs to choose.
QString noDisplayReason() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A variable that is set but empty counts as not set. One of the three with a value is enough
    // to go on: DISPLAY or WAYLAND_DISPLAY says there is a display, SDL_VIDEODRIVER that the user
    // has chosen a driver.
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                           qEnvironmentVariableIsEmpty("SDL_VIDEODRIVER");
    if (noDisplay)
        return QCoreApplication::translate(
            "kelvarin", "not started: there is no display to show DOSBox on (neither DISPLAY nor "
                        "WAYLAND_DISPLAY is set); set SDL_VIDEODRIVER to start it all the same");
#endif
    // An empty text means that nothing speaks against starting. On Windows and macOS the test
    // above is not compiled in, so this is the sole answer there.
    return {};
}

} // namespace

// The help texts are translated while the options are built, so they take the language installed
// at that moment; that is why runKelvarin() builds a second CommandLine once the translations are
// loaded. An option given a value name as its last argument, such as "folder", takes a value; the
// others are plain switches. So --list has no value of its own, and its filter text arrives as a
// positional argument. Bad arguments do not make the constructor fail: they are kept for problem()
// to report.
CommandLine::CommandLine(const QStringList& arguments)
    : help_({QStringLiteral("h"), QStringLiteral("help")},
            QCoreApplication::translate("kelvarin", "Shows this help and ends."))
    , version_({QStringLiteral("v"), QStringLiteral("version")},
               QCoreApplication::translate("kelvarin", "Shows the version and ends."))
    , dataDir_(QStringLiteral("data-dir"),
               QCoreApplication::translate(
                   "kelvarin", "The data folder to use instead of the working directory."),
               QStringLiteral("folder"))
    , list_(QStringLiteral("list"),
            QCoreApplication::translate(
                "kelvarin", "Prints the names of the data folder's projects, one per line; with a "
                            "filter text after it, those whose name contains it (letter case "
                            "ignored)."))
    , verbose_(QStringLiteral("verbose"),
               QCoreApplication::translate(
                   "kelvarin", "With --list: prints below each project's name its drives, one "
                               "per line, paths as stored, then whether it is a favourite, its "
                               "tags, its play time, when it was last played and its sessions."))
    , favourites_(QStringLiteral("favourites"),
                  QCoreApplication::translate("kelvarin",
                                              "With --list: only the projects marked favourite."))
    , tag_(QStringLiteral("tag"),
           QCoreApplication::translate(
               "kelvarin", "With --list: only the projects that hold the tag <tag> (letter case "
                           "ignored)."),
           QStringLiteral("tag"))
    , emulators_(QStringLiteral("emulators"),
                 QCoreApplication::translate(
                     "kelvarin", "Prints the default emulator and the emulators added to the data "
                                 "folder, one per line, each with what it is."))
    , start_(QStringLiteral("start"),
             QCoreApplication::translate(
                 "kelvarin", "Starts the project <name> in DOSBox as the Start button would, "
                             "without opening the window, and waits until DOSBox has ended."),
             QStringLiteral("name"))
    , check_(QStringLiteral("check"),
             QCoreApplication::translate(
                 "kelvarin", "Asks the DOSBox that Start would run what it makes of the saved "
                             "project <name> and prints, setting by setting, what the window "
                             "shows, what DOSBox uses and the verdict. Exit code 3 when any "
                             "setting is not applied as shown."),
             QStringLiteral("name"))
    , sessions_(QStringLiteral("sessions"),
                QCoreApplication::translate(
                    "kelvarin", "Prints the record of every session of the project <name>: when "
                                "it ran, in which emulator, how it ended, and each file it "
                                "created, changed or deleted, with sizes."),
                QStringLiteral("name"))
    , import_(QStringLiteral("import"),
              QCoreApplication::translate(
                  "kelvarin", "Makes a new project of each path given after the options: a game "
                              "folder, a DOSBox configuration file, a shop bundle, a .zip archive "
                              "(unpacked into the data folder's games folder), or a folder of such "
                              "games. Prints the projects made; a path that cannot be imported is "
                              "skipped with the reason (exit code 3)."))
    , name_(
          QStringLiteral("name"),
          QCoreApplication::translate(
              "kelvarin", "With --import of one path, or --install: the name of the new project."),
          QStringLiteral("name"))
    , allowOutside_(QStringLiteral("allow-outside"),
                    QCoreApplication::translate(
                        "kelvarin", "With --import: makes the drives that an archive's "
                                    "configuration files place outside the folder it unpacks "
                                    "into; without it they are left out (exit code 3)."))
    , noVerify_(QStringLiteral("no-verify"),
                QCoreApplication::translate(
                    "kelvarin",
                    "With --import: creates the projects of configuration files without first "
                    "running DOSBox headless on the original and on the project to compare what "
                    "it applies."))
    , again_(QStringLiteral("again"),
             QCoreApplication::translate("kelvarin",
                                         "With --import: imports a path again that an earlier "
                                         "import made a listed project of."))
    , unpackTo_(QStringLiteral("unpack-to"),
                QCoreApplication::translate("kelvarin",
                                            "With --import: unpacks each archive into a new "
                                            "folder in <folder> instead of the data folder's "
                                            "games folder."),
                QStringLiteral("folder"))
    , install_(QStringLiteral("install"),
               QCoreApplication::translate(
                   "kelvarin",
                   "Installs a game from the discs given after the options (CD images .iso or "
                   ".cue, floppy images, a disc folder) without a window: runs its installer "
                   "headless in a new game folder mounted as C:, with the CDs on D: and the "
                   "floppies on A:, and makes a project of what it installed, then checks that "
                   "its program starts. Exit code 4 when nothing was installed."))
    , into_(QStringLiteral("into"),
            QCoreApplication::translate("kelvarin",
                                        "With --install: makes the game folder in <folder> "
                                        "instead of the data folder's games folder."),
            QStringLiteral("folder"))
    , program_(QStringLiteral("program"),
               QCoreApplication::translate(
                   "kelvarin", "With --start: starts the project's program <program> (\"Setup\" "
                               "for its setup program, or the name of another of its programs) "
                               "instead of its target, with the project's settings and drives. "
                               "With --install: the installer to run, by its name or its path "
                               "on the disc (needed for a disc of several games)."),
               QStringLiteral("program"))
    , timeLimit_(QStringLiteral("time-limit"),
                 QCoreApplication::translate("kelvarin",
                                             "With --install: stops an installer that has not "
                                             "ended after <seconds> (300 unless given)."),
                 QStringLiteral("seconds")) {
    parser_.setApplicationDescription(QCoreApplication::translate(
        "kelvarin", "Kelvarin keeps DOS programs as projects and starts them in DOSBox.\n"
                    "Without options it opens its window on the data folder, which is the "
                    "working directory unless --data-dir names another."));
    // An option has to be added here before parse() runs; one left out would be refused as unknown
    // when the user gives it.
    parser_.addOptions({help_, version_,      dataDir_,  list_,  verbose_,  favourites_,
                        tag_,  emulators_,    start_,    check_, sessions_, import_,
                        name_, allowOutside_, noVerify_, again_, unpackTo_, install_,
                        into_, program_,      timeLimit_});
    // This shapes the help text and nothing more: the parser does not check how many positional
    // arguments there are or which command they belong to. problem(), installProblem() and
    // importProblem() do that.
    parser_.addPositionalArgument(
        QStringLiteral("paths"),
        QCoreApplication::translate(
            "kelvarin", "With --import: what to import; with --list: the text the names contain."),
        QStringLiteral("[paths...]"));
    // parse(), unlike process(), neither prints nor ends the program on an error, and it works
    // before an application object exists, which the first CommandLine in runKelvarin() needs. The
    // first element must be the program's name, which the parser skips.
    parsed_ = parser_.parse(arguments);
}

// The window opens when the arguments are sound and hold no command. Unusable arguments answer
// false as well, so that runWithoutWindow() can print the reason in the terminal: "--verbose" by
// itself opens no window. A new command has to be added to this condition, or the window would
// open in its place.
bool CommandLine::opensWindow() const {
    return parsed_ && !parser_.isSet(help_) && !parser_.isSet(version_) && !parser_.isSet(list_) &&
           !parser_.isSet(emulators_) && !parser_.isSet(start_) && !parser_.isSet(check_) &&
           !parser_.isSet(sessions_) && !parser_.isSet(import_) && !parser_.isSet(install_) &&
           problem().isEmpty();
}

// Empty when --data-dir was not given. The folder is returned as typed, so a relative one means
// the right place only until the working directory changes.
QString CommandLine::dataFolder() const {
    return parser_.value(dataDir_);
}

// What makes the arguments unusable, or an empty text.
QString CommandLine::problem() const {
    // A failed parse is reported in the parser's own words, before the checks of combinations are
    // reached.
    if (!parsed_)
        return parser_.errorText();
    const QStringList positional = parser_.positionalArguments();
    // The number allowed is also the index of the first argument too many. For "--list zork quest"
    // it is 1, and at(1) names "quest"; without --list it is 0, and the first positional argument
    // is named.
    const qsizetype allowed = parser_.isSet(list_) ? 1 : 0;
    // Import and install take any number of paths, so they are exempt here; their own checks
    // refuse an empty list.
    if (!parser_.isSet(import_) && !parser_.isSet(install_) && positional.size() > allowed)
        return QCoreApplication::translate("kelvarin", "unexpected argument \"%1\"")
            .arg(positional.at(allowed));
    // Both checks run even when neither command was given, because they also refuse options that
    // belong to those commands, such as --into or --again standing alone. Install comes first, so
    // --install together with --import is reported as an install problem.
    if (const QString reason = installProblem(); !reason.isEmpty())
        return reason;
    if (const QString reason = importProblem(); !reason.isEmpty())
        return reason;
    if ((parser_.isSet(verbose_) || parser_.isSet(favourites_) || parser_.isSet(tag_)) &&
        !parser_.isSet(list_))
        return QCoreApplication::translate(
            "kelvarin", "--verbose, --favourites and --tag are given with --list only");
    // values() holds one element per time the option was given, so its size counts the repeats.
    // value() would quietly take the last one.
    if (parser_.values(tag_).size() > 1)
        return QCoreApplication::translate("kelvarin", "--tag can be given once");
    // Each option given counts 1, so "--list --check x" adds up to 2 and is refused, while a
    // single command or none passes.
    if (int(parser_.isSet(list_)) + int(parser_.isSet(emulators_)) + int(parser_.isSet(start_)) +
            int(parser_.isSet(check_)) >
        1)
        return QCoreApplication::translate(
            "kelvarin", "--list, --emulators, --start and --check cannot be given together");
    // --install is missing from this list because installProblem() has already refused it beside
    // --sessions.
    if (parser_.isSet(sessions_) &&
        (parser_.isSet(list_) || parser_.isSet(emulators_) || parser_.isSet(start_) ||
         parser_.isSet(check_) || parser_.isSet(import_) || parser_.values(sessions_).size() > 1))
        return QCoreApplication::translate("kelvarin", "--sessions is given once and alone");
    // A repeated --program beside --install is refused in installProblem(), as is --program with
    // neither command; what remains to check is its use with --start.
    if (parser_.isSet(start_) && parser_.values(program_).size() > 1)
        return QCoreApplication::translate("kelvarin", "--program is given once, with --start");
    if (parser_.values(dataDir_).size() > 1 || parser_.values(start_).size() > 1 ||
        parser_.values(check_).size() > 1)
        return QCoreApplication::translate(
            "kelvarin", "--data-dir, --start and --check can each be given once");
    // A relative folder is tested against the directory the program was started in, the same one
    // from which it is entered later. Since opensWindow() also asks problem(), a missing folder is
    // reported in the terminal before any window is made.
    if (parser_.isSet(dataDir_) && !QFileInfo(dataFolder()).isDir())
        return QCoreApplication::translate("kelvarin", "the data folder \"%1\" does not exist")
            .arg(dataFolder());
    return {};
}

// What makes the arguments of an import unusable, or an empty text.
QString CommandLine::importProblem() const {
    // These options mean nothing without an import. They are refused rather than ignored, so that
    // the user does not believe they had an effect.
    if (!parser_.isSet(import_) &&
        (parser_.isSet(noVerify_) || parser_.isSet(again_) || parser_.isSet(unpackTo_)))
        return QCoreApplication::translate(
            "kelvarin", "--no-verify, --again and --unpack-to are given with --import only");
    // Without --import the function ends here, with a reason or with an empty text. --name passes
    // when --install is given, since it names that command's project too.
    if (!parser_.isSet(import_))
        return parser_.isSet(name_) && !parser_.isSet(install_)
                   ? QCoreApplication::translate("kelvarin", "--name is given with --import only")
               : parser_.isSet(allowOutside_)
                   ? QCoreApplication::translate("kelvarin",
                                                 "--allow-outside is given with --import only")
                   : QString();
    if (parser_.isSet(list_) || parser_.isSet(start_))
        return QCoreApplication::translate("kelvarin",
                                           "--import cannot be given with --list or --start");
    if (parser_.positionalArguments().isEmpty())
        return QCoreApplication::translate("kelvarin", "--import needs the paths to import");
    // One name cannot serve several paths. A single path may still give several projects, which is
    // not known until the import is planned; importProjects() deals with that case.
    if (parser_.isSet(name_) && parser_.positionalArguments().size() > 1)
        return QCoreApplication::translate("kelvarin",
                                           "--name can be given with one path to import only");
    if (parser_.values(name_).size() > 1)
        return QCoreApplication::translate("kelvarin", "--name can be given once");
    if (parser_.isSet(name_)) {
        const QString name = parser_.value(name_);
        // An empty name gets its own text and does not reach projectNameProblem().
        const QString problem =
            name.isEmpty() ? QCoreApplication::translate("kelvarin", "The name must not be empty.")
                           : projectNameProblem(name);
        // A name may be well formed and still too long. Then `problem` is empty and the length
        // supplies the reason; a malformed name keeps its first reason even if it is too long as
        // well. Passing both texts to one arg() call fills %1 and %2 in a single pass, so a name
        // that itself contains "%2" is shown as typed.
        if (!problem.isEmpty() || name.size() > maxProjectNameLength)
            return QCoreApplication::translate("kelvarin",
                                               "the name \"%1\" cannot name a project: %2")
                .arg(name, problem.isEmpty() ? QCoreApplication::translate(
                                                   "kelvarin", "it is longer than %1 characters")
                                                   .arg(maxProjectNameLength)
                                             : problem);
    }
    return {};
}

// What makes the arguments of an install unusable, or an empty text.
QString CommandLine::installProblem() const {
    // Without --install the function ends here. --program is left alone beside --start, where it
    // picks one of the project's programs; --name is judged in importProblem(), as both commands
    // use it.
    if (!parser_.isSet(install_))
        return parser_.isSet(into_) || (parser_.isSet(program_) && !parser_.isSet(start_)) ||
                       parser_.isSet(timeLimit_)
                   ? QCoreApplication::translate(
                         "kelvarin", "--into, --program and --time-limit are given with --install "
                                     "only")
                   : QString();
    if (parser_.isSet(import_) || parser_.isSet(list_) || parser_.isSet(start_) ||
        parser_.isSet(check_) || parser_.isSet(emulators_) || parser_.isSet(sessions_))
        return QCoreApplication::translate("kelvarin", "--install is given without the other "
                                                       "commands");
    if (parser_.positionalArguments().isEmpty())
        return QCoreApplication::translate("kelvarin", "--install needs the discs to install from");
    bool number = false;
    // toInt() gives 0 for text that is not a whole number or does not fit an int, so "abc", "12s",
    // "0" and "-5" are all refused here. Without --time-limit nothing is tested, and
    // installFromDiscs() uses its own default.
    if (parser_.isSet(timeLimit_) && (parser_.value(timeLimit_).toInt(&number) <= 0 || !number))
        return QCoreApplication::translate("kelvarin",
                                           "--time-limit needs a number of seconds above 0");
    // The parser accepts an option given twice and value() would return the last one, so a
    // repeated option is refused instead of half ignored.
    if (parser_.values(name_).size() > 1 || parser_.values(into_).size() > 1 ||
        parser_.values(program_).size() > 1 || parser_.values(timeLimit_).size() > 1)
        return QCoreApplication::translate(
            "kelvarin", "--name, --into, --program and --time-limit can each be given once");
    if (parser_.isSet(name_)) {
        const QString name = parser_.value(name_);
        if (const QString problem = name.isEmpty() ? QCoreApplication::translate(
                                                         "kelvarin", "The name must not be empty.")
                                                   : projectNameProblem(name);
            !problem.isEmpty())
            return QCoreApplication::translate("kelvarin",
                                               "the name \"%1\" cannot name a project: %2")
                .arg(name, problem);
    }
    return {};
}

// The order of the steps matters: help and version first, then the check of the arguments, then
// absolute paths, then the change of directory, then the command. Help and version need no data
// folder and work beside a combination that problem() would refuse.
int CommandLine::runWithoutWindow() const {
    // The parse must have succeeded: "--help" beside an unknown option falls through to the error
    // below instead of printing the help.
    if (parsed_ && parser_.isSet(help_)) {
        // print() rather than printLine(), which would escape the line breaks within the help
        // text.
        print(stdout, parser_.helpText().toLocal8Bit());
        return flushed(exitSuccess);
    }
    if (parsed_ && parser_.isSet(version_)) {
        printLine(stdout, QByteArray("Kelvarin ") + kelvarinVersion);
        return flushed(exitSuccess);
    }
    // Reason and hint both go to stderr, so a script reading stdout gets nothing from a refused
    // call.
    if (const QString reason = problem(); !reason.isEmpty()) {
        printMessage(reason);
        printLine(stderr, QCoreApplication::translate("kelvarin",
                                                      "Try 'kelvarin --help' for more information.")
                              .toLocal8Bit());
        return exitUsage;
    }
    // Made absolute before the change of directory below, after which a relative path would be
    // looked for inside the data folder. Import and install use this list; listProjects() takes
    // its filter text from the parser unchanged.
    const QStringList paths = absolutePaths(parser_.positionalArguments());
    // An empty text stands for "not given" and must stay empty: turned into an absolute path it
    // would name the working directory.
    const QString into =
        parser_.isSet(into_) ? absolutePaths({parser_.value(into_)}).constFirst() : QString();
    const QString unpackTo = parser_.isSet(unpackTo_)
                                 ? absolutePaths({parser_.value(unpackTo_)}).constFirst()
                                 : QString();
    // problem() has seen that the folder exists, but entering it can still fail, for instance for
    // want of permission. Going on regardless would run the command on whatever folder the program
    // was started in.
    if (!dataFolder().isEmpty() && !QDir::setCurrent(dataFolder())) {
        printMessage(QCoreApplication::translate("kelvarin", "cannot enter the data folder \"%1\"")
                         .arg(dataFolder()));
        return exitUsage;
    }
    // An Error thrown anywhere in a command ends here as one message and exitNotStarted. Lines
    // printed before it stay printed.
    try {
        if (parser_.isSet(import_))
            return importProjects(paths, unpackTo);
        if (parser_.isSet(install_))
            return installFromDiscs(paths, into);
        if (parser_.isSet(list_))
            return listProjects();
        if (parser_.isSet(emulators_))
            return listEmulators();
        if (parser_.isSet(sessions_))
            return printSessions();
        // --start is what remains: with sound arguments and none of the other commands,
        // opensWindow() would have been true and this function not called.
        return parser_.isSet(check_) ? checkProject() : startProject();
    } catch (const Error& error) {
        printMessage(error.message());
        return exitNotStarted;
    }
}

namespace {

// "  D: cdrom-images "/g/disc 1.cue" "/g/disc 2.cue"", then the label, the
// geometry and "boot" where the drive has them.
QByteArray driveLine(const ProjectDrive& drive) {
    // The letter is made an array of one character first, so that it is joined as text. Paths,
    // label and geometry are added as stored; the caller prints the result through printLine(),
    // which escapes control characters.
    QByteArray line =
        "  " + QByteArray(1, drive.letter) + ": " + driveKindWord(drive.kind).toByteArray();
    for (const QByteArray& path : drive.paths)
        line += " \"" + path + '"';
    if (!drive.label.isEmpty())
        line += " label \"" + drive.label + '"';
    if (!drive.geometry.isEmpty())
        line += " geometry " + drive.geometry;
    if (drive.boot)
        line += " boot";
    return line;
}

// "  favourite", "  tags: Adventure, Sierra", "  play time: 1 h 5 min",
// "  last played: 2027-01-03 10:20:07", "  sessions: 3", each where the
// project has it.
QStringList factLines(const ProjectFacts& facts) {
    QStringList lines;
    if (facts.library.favourite)
        lines << QCoreApplication::translate("kelvarin", "  favourite");
    if (!facts.library.tags.isEmpty())
        lines << QCoreApplication::translate("kelvarin", "  tags: %1")
                     .arg(facts.library.tags.join(QStringLiteral(", ")));
    // Without a session there is no play time or date to tell; a lastPlayedMs of 0 would otherwise
    // be printed as a date around the start of 1970.
    if (facts.play.sessions == 0)
        return lines;
    // fromMSecsSinceEpoch() gives local time, so the date is the one the user's clock showed. The
    // pattern is fixed and does not follow the language, unlike the words around it.
    lines << QCoreApplication::translate("kelvarin", "  play time: %1")
                 .arg(playTimeText(facts.play.playedMs))
          << QCoreApplication::translate("kelvarin", "  last played: %1")
                 .arg(QDateTime::fromMSecsSinceEpoch(facts.play.lastPlayedMs)
                          .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
          << QCoreApplication::translate("kelvarin", "  sessions: %1").arg(facts.play.sessions);
    return lines;
}

} // namespace

// The entries as the list file holds them, bytes unchanged but for control
// characters, which are printed escaped; with --verbose each followed by its
// project's drives and library facts; with a filter text, those the window's
// filter shows for it; with --favourites or --tag, those whose facts match.
// The facts of every project come from one read of the index and one of the
// play summary.
int CommandLine::listProjects() const {
    const StorePaths paths = StorePaths::fromStartDir(workingDataFolder());
    const ProjectStore store(paths);
    // value(0) gives an empty text when there is no filter, where at(0) on an empty list would be
    // an error.
    const EntryNameMatcher matcher(parser_.positionalArguments().value(0));
    const FactsFilter filter{parser_.isSet(favourites_), parser_.value(tag_)};
    // A plain --list needs no facts, so the index and the play summary are not read for it; the
    // loop then asks an empty LibraryFacts. An option that comes to depend on the facts must be
    // added to this condition, or it would see empty ones.
    const bool readsFacts =
        parser_.isSet(verbose_) || parser_.isSet(favourites_) || parser_.isSet(tag_);
    const LibraryFacts facts = readsFacts ? LibraryFacts::read(paths) : LibraryFacts();
    for (const QByteArray& entry : store.loadProjectList()) {
        if (!matcher.matches(entry))
            continue;
        // The matcher gets the entry as it stands in the list, while facts and project are looked
        // up by entryName() of it.
        const ProjectFacts projectFacts = facts.of(entryName(entry));
        if (!filter.matches(projectFacts))
            continue;
        // The entry is printed before it is checked, so one with a problem still shows in the
        // list. With --verbose it is left at that single line, and its project is not read.
        printLine(stdout, entry);
        if (!parser_.isSet(verbose_) || !listEntryProblem(entry).isEmpty())
            continue;
        for (const ProjectDrive& drive : store.readProjectEntry(entryName(entry)).drives)
            printLine(stdout, driveLine(drive));
        for (const QString& line : factLines(projectFacts))
            printLine(stdout, line.toLocal8Bit());
    }
    return flushed(exitSuccess);
}

// "default: PROGRAM (WHAT IT IS)", then one "PATH (WHAT IT IS)" per added one.
int CommandLine::listEmulators() const {
    EmulatorRecognizer recognizer;
    // The qualified name is needed: inside this method a plain listEmulators would find the member
    // itself and not the function that reads the data folder.
    for (const EmulatorListing& entry :
         kelvarin::listEmulators(StorePaths::fromStartDir(workingDataFolder()), recognizer)) {
        // An empty path marks the default emulator, which is shown by its program after "default:
        // "; an added one is shown by its path.
        const QString name =
            entry.path.isEmpty() ? QStringLiteral("default: ") + entry.program : entry.path;
        printLine(
            stdout,
            (name + QStringLiteral(" (") + entry.description + QLatin1Char(')')).toLocal8Bit());
    }
    return flushed(exitSuccess);
}

namespace {

// Names the programs the project has, so the user sees what to give.
QString programNotFoundText(const QString& project, const QList<ProjectProgram>& programs,
                            const QString& wanted) {
    QStringList names;
    for (const ProjectProgram& program : programs)
        names.append(program.name);
    // A project without further programs gets a sentence of its own, since "its programs:" would
    // be followed by nothing.
    return names.isEmpty()
               ? QCoreApplication::translate("kelvarin",
                                             "\"%1\" has no program \"%2\": it has no program "
                                             "beside its target")
                     .arg(project, wanted)
               : QCoreApplication::translate("kelvarin",
                                             "\"%1\" has no program \"%2\"; its programs: %3")
                     .arg(project, wanted, names.join(QStringLiteral(", ")));
}

} // namespace

// As a double click on the project's entry would: the project made current,
// then Start with the "Commands:" field as it is at start-up, empty. The
// emulator starts in the data folder, the working directory.
int CommandLine::startProject() const {
    // A launcher may close our output once it has started us; a message
    // written then must not end the start. The emulator gets the default
    // action back: QProcess resets it in the child.
    std::signal(SIGPIPE, SIG_IGN);
    // Tested before the data folder is read, so a refused start has touched nothing.
    if (const QString reason = noDisplayReason(); !reason.isEmpty()) {
        printMessage(reason);
        return exitNotStarted;
    }
    const QString folder = workingDataFolder();
    ProjectListModel list;
    list.setListText(ProjectStore(StorePaths::fromStartDir(folder)).loadProjectListText());
    const int row = projectRow(list, parser_.value(start_));
    // projectRow() has already told the user why, so the exit code is all that is left to give.
    if (row < 0)
        return exitUsage;
    // Declared before the launch that is given it: locals are destroyed in reverse order, so the
    // recognizer outlives the launch.
    EmulatorRecognizer recognizer;
    ProjectLaunch launch(recognizer);
    // The emulator's progress and failures thus reach the terminal as "kelvarin: ..." lines on
    // stderr, as there is no window to show them.
    QObject::connect(&launch, &ProjectLaunch::statusChanged, &printMessage);
    // Catching begins before the project is read. The guard below is declared later and so runs
    // while endSignals still exists, whichever way the method is left: an unknown program, a
    // thrown Error or the end of the launch.
    const EndSignals endSignals;
    launch.relayEndSignals(&endSignals);
    // A signal caught while the data folder is read ends Kelvarin too.
    const auto endAsReceived = qScopeGuard([&endSignals] { endSignals.endAsReceived(); });
    const StorePaths paths = StorePaths::fromStartDir(folder);
    // The spelling in the list, not the one the user typed, is used from here on, since
    // findEntry() may have matched a name written differently.
    const QString name = list.entryText(row);
    LaunchInputs inputs = savedLaunchInputs(paths, name);
    // --program changes the target and nothing else; the rest of the saved inputs stays as Start
    // would use it. An unknown program is refused before anything is started.
    if (parser_.isSet(program_)) {
        const QList<ProjectProgram> programs =
            projectPrograms(ProjectStore(paths).readProjectEntry(name));
        const std::optional<QString> program = programNamed(programs, parser_.value(program_));
        if (!program) {
            printMessage(programNotFoundText(name, programs, parser_.value(program_)));
            return exitUsage;
        }
        inputs.request.target = *program;
    }
    // The result is worked out before the guard runs, so a signal received during the launch is
    // acted on after start() has returned. Nothing went to stdout, hence no flushed().
    return launch.start(paths, name, inputs) ? exitSuccess : exitNotStarted;
}

// Shared by the commands that take a project's name. It prints the reason itself, so callers need
// no message of their own for a negative row; they get a row rather than a name because the
// entry's own spelling has to be taken from the list.
int CommandLine::projectRow(const ProjectListModel& list, const QString& name) const {
    const int row = findEntry(list, name);
    if (row < 0)
        printMessage(QCoreApplication::translate("kelvarin", "no project \"%1\" in the list of %2")
                         .arg(name, workingDataFolder()));
    return row;
}

// The project as saved, with the emulator Start would run; the data folder
// is only read.
int CommandLine::checkProject() const {
    const QString folder = workingDataFolder();
    ProjectListModel list;
    list.setListText(ProjectStore(StorePaths::fromStartDir(folder)).loadProjectListText());
    const int row = projectRow(list, parser_.value(check_));
    if (row < 0)
        return exitUsage;
    const StorePaths paths = StorePaths::fromStartDir(folder);
    const QString name = list.entryText(row);
    // The request and the configuration are both read from the saved project, so what is compared
    // is what is on disk.
    const ProjectCheck check = checkWithEmulator(
        paths, name, savedLaunchInputs(paths, name).request, ProjectStore(paths).readConfig(name));
    // With an error there is no table to judge; this is told apart from a finished check that
    // found problems, which ends with exitProblems below.
    if (!check.error.isEmpty()) {
        printMessage(check.error);
        return exitNotStarted;
    }
    // print() keeps the line breaks between the table's rows, which printLine() would escape.
    print(stdout, checkTableText(check).toLocal8Bit());
    // The table is printed in either case; the code tells a script whether a setting differs
    // without its having to read the table.
    return flushed(check.problems() == 0 ? exitSuccess : exitProblems);
}

// The records as they are, printed escaped as every line; the data folder
// is only read.
int CommandLine::printSessions() const {
    const QString folder = workingDataFolder();
    ProjectListModel list;
    list.setListText(ProjectStore(StorePaths::fromStartDir(folder)).loadProjectListText());
    const int row = projectRow(list, parser_.value(sessions_));
    if (row < 0)
        return exitUsage;
    const StorePaths paths = StorePaths::fromStartDir(folder);
    // A project without records prints nothing, and the run still succeeds.
    for (const SessionRecord& record :
         ProjectHistory(paths.historyFolder(list.entryText(row))).records())
        for (const QString& line : recordLines(record))
            printLine(stdout, line.toLocal8Bit());
    return flushed(exitSuccess);
}

namespace {

// A plan whose source was imported before is skipped, naming the project
// it made, unless `again`.
void refuseImportedBefore(QList<ImportPlan>& plans, bool again) {
    // A filled `problem` is what marks a plan as not to be imported. Plans that already have one
    // keep it, so the user reads the first reason and not a later one.
    for (ImportPlan& plan : plans)
        if (plan.problem.isEmpty() && !plan.importedAs.isEmpty() && !again)
            plan.problem = QCoreApplication::translate(
                               "kelvarin", "already imported as \"%1\" (--again imports it again)")
                               .arg(plan.importedAs);
}

// Names the paths of each importable plan's drives that do not resolve, as
// the preview marks them (the first few of a long list); whether there were
// any.
bool namedUnresolvedPaths(const QList<ImportPlan>& plans) {
    constexpr qsizetype named = 3;
    bool any = false;
    for (const ImportPlan& plan : plans) {
        // Plans already refused count as having nothing missing: no project is made of them, so
        // their paths need no warning and do not affect the exit code.
        const QStringList missing = plan.problem.isEmpty() ? unresolvedPaths(plan) : QStringList();
        if (missing.isEmpty())
            continue;
        // The plan itself is left as it is: its project is still made, and the result makes
        // importProjects() end with exitSkipped.
        any = true;
        // At most three paths are written out. With five missing, the first three are joined and
        // the text ends with "and 2 more"; with two, min() keeps first() from asking for more than
        // there are.
        QString paths = missing.first(std::min(named, missing.size())).join(QStringLiteral(", "));
        if (missing.size() > named)
            paths = QCoreApplication::translate("kelvarin", "%1 and %2 more")
                        .arg(paths)
                        .arg(missing.size() - named);
        printMessage(QCoreApplication::translate("kelvarin", "%1: these paths do not resolve: %2")
                         .arg(plan.source, paths));
    }
    return any;
}

// Each plan that needs it verified by its emulator: one whose project would
// differ from the original is skipped, with the differences as its reason.
void verifyPlans(QList<ImportPlan>& plans, const QList<EmulatorListing>& emulators,
                 const StorePaths& paths) {
    for (ImportPlan& plan : plans) {
        if (!needsVerification(plan))
            continue;
        const ImportVerification verification =
            verifyImport(plan, verifySetup(plan, emulators, paths));
        // Two outcomes are kept apart. If the comparison could not be made, the user is told and
        // the plan goes on to be imported; if it was made and found differences, the plan gets a
        // problem and is skipped. A plan verified without differences stays as it is.
        if (!verification.verified())
            printMessage(QCoreApplication::translate("kelvarin", "%1: not verified: %2")
                             .arg(plan.source, verification.failure));
        else if (!verification.differences.isEmpty())
            plan.problem = QCoreApplication::translate(
                               "kelvarin", "the emulator would apply to the project other than "
                                           "to the original: %1")
                               .arg(verification.differences.join(QStringLiteral("; ")));
    }
}

} // namespace

// A folder of games is one path giving several projects; --name names the
// project of a path that gives one. Each project gets the emulator the
// import window would preselect for it.
int CommandLine::importProjects(const QStringList& paths, const QString& gamesFolder) const {
    QList<ImportPlan> plans = planImports(
        paths, gamesFolder.isEmpty() ? gamesFolderIn(workingDataFolder()) : gamesFolder);
    // A path that turned out to hold several games gives several plans; --name is then not
    // applied, as it would give them all one name.
    if (parser_.isSet(name_) && plans.size() == 1)
        plans.front().name = parser_.value(name_);
    const StorePaths store = StorePaths::fromStartDir(workingDataFolder());
    EmulatorRecognizer recognizer;
    // The emulators are listed once for the whole import and handed to each later step, so
    // choosing, learning the defaults and verifying work from the same list.
    const QList<EmulatorListing> emulators = kelvarin::listEmulators(store, recognizer);
    chooseImportEmulators(plans, emulators, parser_.isSet(allowOutside_), store);
    bool leftOut = false;
    for (ImportPlan& plan : plans) {
        // One plan that leaves drives out is enough for the run to end with exitSkipped, although
        // its project is still made. Plans with a problem do not count, as they are reported as
        // skipped.
        leftOut = leftOut ||
                  (plan.problem.isEmpty() && plan.leavesOutOutside() && !plan.outside.isEmpty());
        learnEmulatorDefaults(plan, verifySetup(plan, emulators, store).program);
    }
    // Comes before the two steps below, so that the paths of a source refused here are not
    // reported as unresolved.
    refuseImportedBefore(plans, parser_.isSet(again_));
    const bool unresolved = namedUnresolvedPaths(plans);
    if (!parser_.isSet(noVerify_))
        verifyPlans(plans, emulators, store);
    const ImportOutcome outcome = runImports(store, plans);
    // created, sources and outsideDrives belong together by index. The "Created" lines go to
    // stdout for a script to read, remarks on drives to stderr.
    for (qsizetype i = 0; i < outcome.created.size(); ++i) {
        printLine(stdout, (QCoreApplication::translate("kelvarin", "Created \"%1\" from %2")
                               .arg(outcome.created[i], outcome.sources[i]))
                              .toLocal8Bit());
        for (const QString& drive : outcome.outsideDrives[i])
            printMessage(QStringLiteral("\"%1\": %2").arg(outcome.created[i], drive));
    }
    for (const QString& note : outcome.notes)
        printMessage(note);
    for (const QString& skipped : outcome.skipped)
        printMessage(QCoreApplication::translate("kelvarin", "skipped %1").arg(skipped));
    // Success means that nothing was skipped, no drive was left out and every path named resolves.
    // Otherwise the code is exitSkipped, even when some or all of the projects were created.
    return flushed(outcome.skipped.isEmpty() && !leftOut && !unresolved ? exitSuccess
                                                                        : exitSkipped);
}

namespace {

// The installer --program names: by its path on the disc, with or without
// its drive, or by its file name when one installer has it.
std::optional<DiscProgram> chosenInstaller(const QList<DiscProgram>& installers,
                                           const QString& wanted) {
    // Slashes become backslashes so that "install/setup.exe" matches a DOS path. replace() changes
    // the string it is called on, hence the copy of `wanted`.
    const QString asDos = QString(wanted).replace(QLatin1Char('/'), QLatin1Char('\\'));
    QList<DiscProgram> byName;
    for (const DiscProgram& program : installers) {
        // A match of the path, with or without the drive, decides at once and so beats a match of
        // the bare file name, even one found earlier in the list.
        if (program.dosPath.compare(asDos, Qt::CaseInsensitive) == 0 ||
            program.shown().compare(asDos, Qt::CaseInsensitive) == 0)
            return program;
        // section() with -1 takes what follows the last backslash: "GAME\INSTALL.EXE" gives
        // "INSTALL.EXE".
        if (program.dosPath.section(QLatin1Char('\\'), -1).compare(asDos, Qt::CaseInsensitive) == 0)
            byName.append(program);
    }
    // A file name that two installers share, such as INSTALL.EXE in two folders, picks neither;
    // the caller then lists the programs, and the user can name one by its path.
    return byName.size() == 1 ? std::optional(byName.first()) : std::nullopt;
}

// Uses the shown() form, which chosenInstaller() compares with as well, so a name copied from this
// list can be given to --program.
QString installerList(const QList<DiscProgram>& installers) {
    QStringList shown;
    for (const DiscProgram& program : installers)
        shown.append(program.shown());
    return shown.join(QStringLiteral(", "));
}

// "GAME/PLAY.EXE" becomes "C:\GAME\PLAY.EXE", the way DOS sees the game folder mounted as C:. The
// argument must be relative to that folder.
QString onDriveC(const QString& relative) {
    return QStringLiteral("C:\\") + QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// Prints the proof that the new project starts; false when it does not.
bool printedProof(DiscInstall& install, const QString& target) {
    // Called after the project has been created, since it is the project that is started. The
    // summary is printed whatever the outcome; a failure adds the reason on stderr, and the
    // project is kept.
    const InstallProof proof = install.prove();
    printLine(stdout, checkSummaryText(proof.check).toLocal8Bit());
    if (proof.started())
        printLine(stdout, QCoreApplication::translate("kelvarin", "Started: DOSBox found %1 on "
                                                                  "its drive and began it")
                              .arg(target)
                              .toLocal8Bit());
    else
        printMessage(
            QCoreApplication::translate("kelvarin", "not proven to start: %1").arg(proof.failure));
    return proof.started();
}

} // namespace

// The discs are looked at; a disc that boots becomes a project at once, a
// configuration file is refused; otherwise the installer the disc ranks
// first (or --program names) runs headless in the new game folder, and the
// program it installed that ranks first becomes the target.
int CommandLine::installFromDiscs(const QStringList& paths, const QString& into) const {
    finishChange(StorePaths::fromStartDir(workingDataFolder()));
    DiscInstall install(StorePaths::fromStartDir(workingDataFolder()),
                        {paths, parser_.value(name_), into});
    if (!install.problem().isEmpty()) {
        printMessage(install.problem());
        return exitNotInstalled;
    }
    printLine(stdout, QCoreApplication::translate("kelvarin", "Disc: %1")
                          .arg(install.description())
                          .toLocal8Bit());
    // A disc that boots has nothing to install, so the project is made without choosing or running
    // an installer, and without the proof of start that an installed game gets.
    if (install.nature() == DiscNature::BooterFloppy ||
        install.nature() == DiscNature::BootableCd) {
        const QString name = install.createBootProject();
        printLine(stdout, QCoreApplication::translate("kelvarin", "Created \"%1\", which boots the "
                                                                  "disc")
                              .arg(name)
                              .toLocal8Bit());
        return flushed(exitSuccess);
    }
    const QList<DiscProgram> installers = install.installers();
    // Three cases: --program decides when given; otherwise the first installer, which ranks
    // highest; but on a disc of several games none is taken, as the first would be a guess at
    // which game the user wants.
    std::optional<DiscProgram> installer;
    if (parser_.isSet(program_))
        installer = chosenInstaller(installers, parser_.value(program_));
    else if (install.nature() != DiscNature::Collection)
        installer = installers.first();
    // The message tells a name that did not match from a choice not made, and ends in both cases
    // with the programs to choose from. The code is exitUsage because other arguments can put it
    // right.
    if (!installer) {
        printMessage(
            (parser_.isSet(program_)
                 ? QCoreApplication::translate("kelvarin", "the disc has no installer \"%1\"")
                       .arg(parser_.value(program_))
                 : QCoreApplication::translate("kelvarin", "the disc holds several games: name "
                                                           "the installer with --program")) +
            QCoreApplication::translate("kelvarin", "; its programs: %1")
                .arg(installerList(installers)));
        return exitUsage;
    }
    printLine(stdout, QCoreApplication::translate("kelvarin", "Installer: %1")
                          .arg(installer->shown())
                          .toLocal8Bit());
    // The installer may run for minutes. Into a pipe or a file stdout is buffered, so without this
    // flush the lines about disc and installer would not be seen until much later.
    std::fflush(stdout);
    // The option is in seconds, the installer's limit in milliseconds: the default of 300 gives
    // 300000.
    const int timeLimitMs =
        (parser_.isSet(timeLimit_) ? parser_.value(timeLimit_).toInt() : 300) * 1000;
    // From here on a signal to end is caught instead of ending the program at once, which would
    // leave a half-filled game folder behind. runInstaller() is given the question whether one has
    // arrived, so that it can stop.
    const EndSignals endSignals;
    const InstallerEnd end =
        install.runInstaller(*installer, timeLimitMs, [&] { return endSignals.received() != 0; });
    // The order counts: the attempt is abandoned and the reason printed first, because
    // endAsReceived() ends the program itself if a signal was received. After a time limit or a
    // failed installer there is no signal, and the return below gives the code.
    if (!end.ok()) {
        install.abandon();
        printMessage(installerEndText(end, timeLimitMs));
        endSignals.endAsReceived();
        return exitNotInstalled;
    }
    const InstallFindings found = install.findings();
    // An installer may end well and still leave nothing that can be made a project; the game
    // folder is then removed, so a new attempt does not meet its remains.
    if (!found.problem.isEmpty()) {
        install.abandon();
        printMessage(found.problem + QLatin1Char(' ') +
                     QCoreApplication::translate("kelvarin", "The game folder was removed."));
        return exitNotInstalled;
    }
    // The programs are ranked, and the first becomes the target. first() needs a list that is not
    // empty; an empty `problem` is taken as the sign that there is at least one.
    const QString name = install.createProject(found.programs.first());
    printLine(stdout, QCoreApplication::translate("kelvarin", "%1 file(s) installed into %2")
                          .arg(found.created.size())
                          .arg(install.projectFolder())
                          .toLocal8Bit());
    printLine(stdout, QCoreApplication::translate("kelvarin", "Target: %1")
                          .arg(onDriveC(found.programs.first()))
                          .toLocal8Bit());
    if (!found.setupProgram.isEmpty())
        printLine(stdout, QCoreApplication::translate("kelvarin", "Setup program: %1")
                              .arg(onDriveC(found.setupProgram))
                              .toLocal8Bit());
    printLine(stdout,
              QCoreApplication::translate("kelvarin", "Created \"%1\"").arg(name).toLocal8Bit());
    // By now the project exists. A failed proof does not undo it but ends the run with
    // exitProblems, which a script can tell from exitNotInstalled.
    return flushed(printedProof(install, onDriveC(found.programs.first())) ? exitSuccess
                                                                           : exitProblems);
}

// Works from argc and argv because runKelvarin() needs the arguments before an application object
// exists. The program's own name stays in as the first element, where the parser expects it.
QStringList programArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace kelvarin
