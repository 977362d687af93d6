#include "app/command_line.h"

#include "app/kelvarin_version.h"
#include "launcher/end_signals.h"
#include "session/project_list_model.h"
#include "session/project_session.h"
#include "store/error.h"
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

// Without a display DOSBox 0.74 draws the game as text in the terminal it
// was started from and takes that terminal over. A video driver the user
// names (SDL_VIDEODRIVER) is theirs to choose.
QString noDisplayReason() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                           qEnvironmentVariableIsEmpty("SDL_VIDEODRIVER");
    if (noDisplay)
        return QCoreApplication::translate(
            "kelvarin", "not started: there is no display to show DOSBox on (neither DISPLAY nor "
                        "WAYLAND_DISPLAY is set); set SDL_VIDEODRIVER to start it all the same");
#endif
    return {};
}

} // namespace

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
                "kelvarin", "Prints the names of the data folder's projects, one per line."))
    , start_(QStringLiteral("start"),
             QCoreApplication::translate(
                 "kelvarin", "Starts the project <name> in DOSBox as the Start button would, "
                             "without opening the window, and waits until DOSBox has ended."),
             QStringLiteral("name")) {
    parser_.setApplicationDescription(QCoreApplication::translate(
        "kelvarin", "Kelvarin keeps DOS programs as projects and starts them in DOSBox.\n"
                    "Without options it opens its window on the data folder, which is the "
                    "working directory unless --data-dir names another."));
    parser_.addOptions({help_, version_, dataDir_, list_, start_});
    parsed_ = parser_.parse(arguments);
}

bool CommandLine::opensWindow() const {
    return parsed_ && !parser_.isSet(help_) && !parser_.isSet(version_) && !parser_.isSet(list_) &&
           !parser_.isSet(start_) && problem().isEmpty();
}

QString CommandLine::dataFolder() const {
    return parser_.value(dataDir_);
}

// What makes the arguments unusable, or an empty text.
QString CommandLine::problem() const {
    if (!parsed_)
        return parser_.errorText();
    if (!parser_.positionalArguments().isEmpty())
        return QCoreApplication::translate("kelvarin", "unexpected argument \"%1\"")
            .arg(parser_.positionalArguments().constFirst());
    if (parser_.isSet(list_) && parser_.isSet(start_))
        return QCoreApplication::translate("kelvarin",
                                           "--list and --start cannot be given together");
    if (parser_.values(dataDir_).size() > 1 || parser_.values(start_).size() > 1)
        return QCoreApplication::translate("kelvarin",
                                           "--data-dir and --start can each be given once");
    if (parser_.isSet(dataDir_) && !QFileInfo(dataFolder()).isDir())
        return QCoreApplication::translate("kelvarin", "the data folder \"%1\" does not exist")
            .arg(dataFolder());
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
        printMessage(QCoreApplication::translate("kelvarin", "cannot enter the data folder \"%1\"")
                         .arg(dataFolder()));
        return exitUsage;
    }
    try {
        return parser_.isSet(list_) ? listProjects() : startProject();
    } catch (const Error& error) {
        printMessage(error.message());
        return exitNotStarted;
    }
}

// The entries as the list file holds them, bytes unchanged.
int CommandLine::listProjects() const {
    const QByteArrayList entries =
        ProjectStore(StorePaths::fromStartDir(workingDataFolder())).loadProjectList();
    for (const QByteArray& entry : entries)
        printLine(stdout, entry);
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
    if (const QString reason = noDisplayReason(); !reason.isEmpty()) {
        printMessage(reason);
        return exitNotStarted;
    }
    const QString folder = workingDataFolder();
    ProjectListModel list;
    list.setListText(ProjectStore(StorePaths::fromStartDir(folder)).loadProjectListText());
    const QString name = parser_.value(start_);
    const int row = findEntry(list, name);
    if (row < 0) {
        printMessage(QCoreApplication::translate("kelvarin", "no project \"%1\" in the list of %2")
                         .arg(name, folder));
        return exitUsage;
    }
    ProjectSession session;
    QObject::connect(&session, &ProjectSession::statusChanged, &printMessage);
    const EndSignals endSignals;
    session.relayEndSignals(&endSignals);
    const bool started =
        session.openForStart(folder, list.entryText(row)) && session.start(QString());
    endSignals.endAsReceived();
    return started ? exitSuccess : exitNotStarted;
}

QStringList programArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace kelvarin
