#include "app/command_line.h"

#include "app/kelvarin_version.h"
#include "session/project_list_model.h"
#include "session/project_session.h"
#include "store/drive_keys.h"
#include "store/error.h"
#include "store/project_name.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <cstdio>

namespace kelvarin {

namespace {

const QString programName = QStringLiteral("kelvarin");

void print(std::FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

void printLine(std::FILE* stream, const QByteArray& bytes) {
    print(stream, bytes);
    std::fputc('\n', stream);
}

void printMessage(const QString& text) {
    printLine(stderr, (programName + QStringLiteral(": ") + text).toLocal8Bit());
}

// Everything printed reached its stream; a full disk or a closed pipe is a
// failure of the run.
int flushed(int exitCode) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        printMessage(QStringLiteral("cannot write the output"));
        return exitNotStarted;
    }
    return exitCode;
}

// The data folder as the window forms it at start-up: the working directory,
// after --data-dir made its folder the working directory.
QString workingDataFolder() {
    return QDir::toNativeSeparators(QDir::currentPath());
}

// The list's entry that names `name`, compared as the data folder's file
// names are: an entry spelled exactly so first, else the first that equals it
// ignoring letter case. -1 when there is none.
int findEntry(const ProjectListModel& list, const QString& name) {
    int caseless = -1;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QString entry = list.entryText(row);
        if (entry == name)
            return row;
        if (caseless < 0 && entry.compare(name, Qt::CaseInsensitive) == 0)
            caseless = row;
    }
    return caseless;
}

} // namespace

CommandLine::CommandLine(const QStringList& arguments)
    : help_({QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("Shows this help and ends."))
    , version_({QStringLiteral("v"), QStringLiteral("version")},
               QStringLiteral("Shows the version and ends."))
    , dataDir_(QStringLiteral("data-dir"),
               QStringLiteral("The data folder to use instead of the working directory."),
               QStringLiteral("folder"))
    , list_(QStringLiteral("list"),
            QStringLiteral("Prints the names of the data folder's projects, one per line."))
    , verbose_(QStringLiteral("verbose"),
               QStringLiteral("With --list: prints each project's drives below its name, one "
                              "per line, paths as stored."))
    , emulators_(QStringLiteral("emulators"),
                 QStringLiteral("Prints the default emulator and the emulators added to the data "
                                "folder, one per line, each with what it is."))
    , start_(QStringLiteral("start"),
             QStringLiteral("Starts the project <name> in DOSBox as the Start button would, "
                            "without opening the window, and waits until DOSBox has ended."),
             QStringLiteral("name"))
    , check_(QStringLiteral("check"),
             QStringLiteral("Asks the DOSBox that Start would run what it makes of the saved "
                            "project <name> and prints, setting by setting, what the window "
                            "shows, what DOSBox uses and the verdict. Exit code 3 when any "
                            "setting is not applied as shown."),
             QStringLiteral("name")) {
    parser_.setApplicationDescription(
        QStringLiteral("Kelvarin keeps DOS programs as projects and starts them in DOSBox.\n"
                       "Without options it opens its window on the data folder, which is the "
                       "working directory unless --data-dir names another."));
    parser_.addOptions({help_, version_, dataDir_, list_, verbose_, emulators_, start_, check_});
    parsed_ = parser_.parse(arguments);
}

bool CommandLine::opensWindow() const {
    return parsed_ && !parser_.isSet(help_) && !parser_.isSet(version_) && !parser_.isSet(list_) &&
           !parser_.isSet(emulators_) && !parser_.isSet(start_) && !parser_.isSet(check_) &&
           problem().isEmpty();
}

QString CommandLine::dataFolder() const {
    return parser_.value(dataDir_);
}

// What makes the arguments unusable, or an empty text.
QString CommandLine::problem() const {
    if (!parsed_)
        return parser_.errorText();
    if (!parser_.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument \"%1\"")
            .arg(parser_.positionalArguments().constFirst());
    if (parser_.isSet(verbose_) && !parser_.isSet(list_))
        return QStringLiteral("--verbose is given with --list only");
    if (int(parser_.isSet(list_)) + int(parser_.isSet(emulators_)) + int(parser_.isSet(start_)) +
            int(parser_.isSet(check_)) >
        1)
        return QStringLiteral("--list, --emulators, --start and --check cannot be given together");
    if (parser_.values(dataDir_).size() > 1 || parser_.values(start_).size() > 1 ||
        parser_.values(check_).size() > 1)
        return QStringLiteral("--data-dir, --start and --check can each be given once");
    if (parser_.isSet(dataDir_) && !QFileInfo(dataFolder()).isDir())
        return QStringLiteral("the data folder \"%1\" does not exist").arg(dataFolder());
    return {};
}

int CommandLine::runWithoutWindow() const {
    if (parsed_ && parser_.isSet(help_)) {
        print(stdout, parser_.helpText().toLocal8Bit());
        return flushed(exitSuccess);
    }
    if (parsed_ && parser_.isSet(version_)) {
        printLine(stdout, QByteArray("Kelvarin ") + programVersion);
        return flushed(exitSuccess);
    }
    if (const QString reason = problem(); !reason.isEmpty()) {
        printMessage(reason);
        printLine(stderr, "Try 'kelvarin --help' for more information.");
        return exitUsage;
    }
    if (!dataFolder().isEmpty() && !QDir::setCurrent(dataFolder())) {
        printMessage(QStringLiteral("cannot enter the data folder \"%1\"").arg(dataFolder()));
        return exitUsage;
    }
    try {
        if (parser_.isSet(list_))
            return listProjects();
        if (parser_.isSet(emulators_))
            return listEmulators();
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

} // namespace

// The entries as the list file holds them, bytes unchanged; with --verbose
// each followed by its project's drives.
int CommandLine::listProjects() const {
    const ProjectStore store(StorePaths::fromStartDir(workingDataFolder()));
    for (const QByteArray& entry : store.loadProjectList()) {
        printLine(stdout, entry);
        if (!parser_.isSet(verbose_) || !listEntryProblem(entry).isEmpty())
            continue;
        for (const ProjectDrive& drive : store.readProjectEntry(entryName(entry)).drives)
            printLine(stdout, driveLine(drive));
    }
    return flushed(exitSuccess);
}

// "default: PROGRAM (WHAT IT IS)", then one "PATH (WHAT IT IS)" per added one.
int CommandLine::listEmulators() const {
    ProjectSession session;
    session.openForList(workingDataFolder());
    for (const ProjectSession::EmulatorListing& entry : session.emulators()) {
        const QString name =
            entry.path.isEmpty() ? QStringLiteral("default: ") + entry.program : entry.path;
        printLine(
            stdout,
            (name + QStringLiteral(" (") + entry.description + QLatin1Char(')')).toLocal8Bit());
    }
    return flushed(exitSuccess);
}

// As a double click on the project's entry would: the project made current,
// then Start with the "Commands:" field as it is at start-up, empty. The
// emulator starts in the data folder, the working directory.
int CommandLine::startProject() const {
    // A launcher may close our output once it has started us; a message
    // written then must not end the start. The emulator gets the default
    // action back: QProcess resets it in the child.
    std::signal(SIGPIPE, SIG_IGN);
    const QString folder = workingDataFolder();
    ProjectListModel list;
    list.setListText(ProjectStore(StorePaths::fromStartDir(folder)).loadProjectListText());
    const int row = projectRow(list, parser_.value(start_));
    if (row < 0)
        return exitUsage;
    ProjectSession session;
    QObject::connect(&session, &ProjectSession::statusChanged, &printMessage);
    if (!session.openForStart(folder, list.entryText(row)) || !session.start(QString()))
        return exitNotStarted;
    return exitSuccess;
}

int CommandLine::projectRow(const ProjectListModel& list, const QString& name) const {
    const int row = findEntry(list, name);
    if (row < 0)
        printMessage(
            QStringLiteral("no project \"%1\" in the list of %2").arg(name, workingDataFolder()));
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
    ProjectSession session;
    // Why the project cannot be opened is told; the table says the rest.
    const QMetaObject::Connection reasons =
        QObject::connect(&session, &ProjectSession::statusChanged, &printMessage);
    if (!session.openForStart(folder, list.entryText(row)))
        return exitNotStarted;
    QObject::disconnect(reasons);
    const ProjectCheck check = session.checkSaved();
    if (!check.error.isEmpty()) {
        printMessage(check.error);
        return exitNotStarted;
    }
    print(stdout, checkTableText(check).toLocal8Bit());
    return flushed(check.problems() == 0 ? exitSuccess : exitProblems);
}

QStringList programArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace kelvarin
