#pragma once
// How DOSBox is started for a project: the program, its arguments and the
// text shown in the status bar, built from the session's state.

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvarin {

// What a launch is made from, as the session holds it at that moment.
struct LaunchRequest {
    bool useChosenDosbox = false; // "Dir from DOSBOX" ticked
    QString dosboxPath;           // the chosen executable; used only when ticked
    QString target;               // the program or folder to start; may be empty
    QString configFilePath;       // the project's configuration file
    QString extraCommands;        // the "Commands:" field, taken as it is
    QString projectEmulator = {}; // the project's own executable; empty for the default
    // Commands that run the target from a drive, after the extra commands,
    // when the target is not on the command line.
    QStringList targetCommands = {};
    // The project's own commands (an imported launcher's, such as exit), last.
    QStringList projectCommands = {};
    QStringList emulatorOptions = {}; // options the emulator needs at every start, given last
};

// The emulator is started from the program and the argument list, never
// through a shell: blanks inside paths and commands reach it intact, and no
// character of a target or a command can start anything else.
struct LaunchCommand {
    QString program;
    QStringList arguments;
    QString displayText; // the command line as a shell reads it, for the status bar

    friend bool operator==(const LaunchCommand&, const LaunchCommand&) = default;
};

// The platform's DOSBox executable, looked up on the search path.
QString plainDosboxProgram();

// True when the project runs the default emulator and "Dir from DOSBOX" is
// ticked but no executable has been picked (empty, or noDosboxChosen as a load
// gives when nothing is stored).
bool lacksChosenDosbox(const LaunchRequest& request);

// The executable the launch runs: the project's own, else the chosen one,
// else the plain name.
QString launchProgram(const LaunchRequest& request);

// The launch file (none when empty) follows the project's configuration
// file, so its values win where both set a key. The drive file (none when
// empty) comes before it, so that its [autoexec] lines, which mount the
// project's drives, run before the project's own.
LaunchCommand buildLaunchCommand(const LaunchRequest& request, const QString& launchFile = {},
                                 const QString& driveFile = {});

// Why a request is not started although its command can be built: a target
// is named but no file or folder is at that path, where DOSBox would start at
// Z:\ with nothing to run. Nothing when the target is empty or there.
std::optional<QString> missingTargetReason(const LaunchRequest& request);

// The status bar text of a launch: its outcome first, so that a narrow bar
// still shows it, then the command line and `notes` (each with a leading
// blank) after it.
QString launchStatusText(const QString& outcome, const LaunchCommand& command,
                         const QString& notes = {});
// The outcomes.
QString noDosboxChosenText();
QString runningOutcome();
QString notStartedOutcome(const QString& reason);
// `reason` says how it ended when that was not normally; empty otherwise.
QString endedOutcome(const QString& reason);

} // namespace kelvarin
