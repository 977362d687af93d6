#pragma once
// The program's command line. Without options it opens the window in the
// working directory, and --data-dir names another data folder for it.
// --help, --version, --list, --emulators, --start, --check, --sessions, --import and
// --install need
// neither a window
// nor a display:
// they run on a QCoreApplication, print and end.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace kelvarin {

class ProjectListModel;

// The exit codes of the runs without a window.
enum ExitCode : int {
    exitSuccess = 0,
    exitNotStarted = 1,   // the emulator could not be started, or a file not read
    exitUsage = 2,        // bad arguments, or a project the list does not hold
    exitProblems = 3,     // --check: the emulator does not apply the project as the window shows it
    exitSkipped = 3,      // an import skipped some of the paths
    exitNotInstalled = 4, // --install: nothing was installed (the message says why)
};

class CommandLine {
public:
    // Parses the arguments as the program received them, its own path first.
    explicit CommandLine(const QStringList& arguments);

    // No option asks for anything but the window and its data folder.
    bool opensWindow() const;
    // The folder given with --data-dir; empty when there is none.
    QString dataFolder() const;

    // Does what the options ask for and returns the program's exit code.
    // Needs a QCoreApplication; used when opensWindow() is false.
    int runWithoutWindow() const;

private:
    int listProjects() const;
    int listEmulators() const;
    int startProject() const;
    int checkProject() const;
    int printSessions() const;
    // The list row of the project that --start or --check names; -1, with
    // the reason printed, when the list does not hold it.
    int projectRow(const ProjectListModel& list, const QString& name) const;
    // `gamesFolder`: where archives are unpacked, each into a folder of its
    // own; empty: the data folder's games folder.
    int importProjects(const QStringList& paths, const QString& gamesFolder) const;
    QString importProblem() const;
    // --install: the discs `paths` installed into a new game folder in `into`
    // (empty: the data folder's games folder) and a new project.
    int installFromDiscs(const QStringList& paths, const QString& into) const;
    QString installProblem() const;
    QString problem() const;

    QCommandLineParser parser_;
    QCommandLineOption help_;
    QCommandLineOption version_;
    QCommandLineOption dataDir_;
    QCommandLineOption list_;
    QCommandLineOption verbose_;
    QCommandLineOption favourites_;
    QCommandLineOption tag_;
    QCommandLineOption emulators_;
    QCommandLineOption start_;
    QCommandLineOption check_;
    QCommandLineOption sessions_;
    QCommandLineOption import_;
    QCommandLineOption name_;
    QCommandLineOption allowOutside_;
    QCommandLineOption noVerify_;
    QCommandLineOption again_;
    QCommandLineOption unpackTo_;
    QCommandLineOption install_;
    QCommandLineOption into_;
    QCommandLineOption program_;
    QCommandLineOption timeLimit_;
    bool parsed_ = false;
};

// The program's arguments, decoded as Qt decodes them.
QStringList programArguments(int argc, char** argv);

} // namespace kelvarin
