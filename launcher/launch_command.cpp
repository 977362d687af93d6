#include "launcher/launch_command.h"

#include "store/project_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace kelvarin {

QString plainDosboxProgram() {
#ifdef Q_OS_WIN
    return QStringLiteral("dosbox.exe");
#else
    return QStringLiteral("dosbox");
#endif
}

// A project with its own emulator never lacks one, whatever is ticked.
bool lacksChosenDosbox(const LaunchRequest& request) {
    return request.projectEmulator.isEmpty() && request.useChosenDosbox &&
           (request.dosboxPath.isEmpty() || request.dosboxPath == QLatin1String(noDosboxChosen));
}

namespace {

// DOSBox reads an argument that begins with "-" as one of its options
// ("-version" prints the version and ends), so such a target is handed over
// as a path relative to the current folder, which it names all the same.
QString targetArgument(const QString& target) {
    return target.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + target : target;
}

} // namespace

QString launchProgram(const LaunchRequest& request) {
    if (!request.projectEmulator.isEmpty())
        return request.projectEmulator;
    // dosboxPath is handed out as it is, even when empty or noDosboxChosen; lacksChosenDosbox is
    // the test for those cases.
    return request.useChosenDosbox ? request.dosboxPath : plainDosboxProgram();
}

namespace {

// An argument as a POSIX shell reads it back: as it is when it holds only
// characters no shell treats specially, else in single quotes (a quote in it
// written '\''), so that the status bar's line can be pasted into a shell.
QString shellWord(const QString& argument) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_@%+=:,./\\-]+$"));
    if (plain.match(argument).hasMatch())
        return argument;
    QString quoted = argument;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

void addArguments(LaunchCommand& command, const QString& option, const QString& value) {
    command.arguments << option << value;
    command.displayText += QLatin1Char(' ') + option + QLatin1Char(' ') + shellWord(value);
}

} // namespace

LaunchCommand buildLaunchCommand(const LaunchRequest& request, const QString& launchFile,
                                 const QString& driveFile) {
    LaunchCommand command;
    command.program = launchProgram(request);
    const QString target = targetArgument(request.target);
    if (!target.isEmpty())
        command.arguments << target;
    // An empty target still leaves its place in the text: two blanks before
    // -conf, as users know the line.
    command.displayText = shellWord(command.program) + QLatin1Char(' ') +
                          (target.isEmpty() ? target : shellWord(target));
    const QString conf = QStringLiteral("-conf");
    if (!driveFile.isEmpty())
        addArguments(command, conf, driveFile);
    addArguments(command, conf, request.configFilePath);
    if (!launchFile.isEmpty())
        addArguments(command, conf, launchFile);
    if (!request.extraCommands.isEmpty())
        addArguments(command, QStringLiteral("-c"), request.extraCommands);
    for (const QString& commandLine : request.targetCommands + request.projectCommands)
        addArguments(command, QStringLiteral("-c"), commandLine);
    for (const QString& option : request.emulatorOptions) {
        command.arguments << option;
        command.displayText += QLatin1Char(' ') + option;
    }
    return command;
}

QString noDosboxChosenText() {
    return QCoreApplication::translate("kelvarin",
                                       "Not started: \"Dir from DOSBOX\" is ticked but no DOSBox "
                                       "executable is chosen");
}

// A folder counts as present too, and a relative target is looked up from the current directory.
std::optional<QString> missingTargetReason(const LaunchRequest& request) {
    if (request.target.isEmpty() || QFileInfo::exists(request.target))
        return std::nullopt;
    return QCoreApplication::translate("kelvarin", "target not found: ") + request.target;
}

QString launchStatusText(const QString& outcome, const LaunchCommand& command,
                         const QString& notes) {
    return outcome + QStringLiteral("  ") + command.displayText + notes;
}

QString runningOutcome() {
    return QCoreApplication::translate("kelvarin", "DOSBox running");
}

QString notStartedOutcome(const QString& reason) {
    return QCoreApplication::translate("kelvarin", "not started: ") + reason;
}

QString endedOutcome(const QString& reason) {
    return reason.isEmpty() ? QCoreApplication::translate("kelvarin", "DOSBox ended")
                            : QCoreApplication::translate("kelvarin", "DOSBox ended: ") + reason;
}

} // namespace kelvarin
