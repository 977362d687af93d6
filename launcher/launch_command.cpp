#include "launcher/launch_command.h"

#include "store/project_store.h"

#include <QFileInfo>

namespace kelvarin {

QString plainDosboxProgram() {
#ifdef Q_OS_WIN
    return QStringLiteral("dosbox.exe");
#else
    return QStringLiteral("dosbox");
#endif
}

bool lacksChosenDosbox(const LaunchRequest& request) {
    return request.useChosenDosbox &&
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
    return request.useChosenDosbox ? request.dosboxPath : plainDosboxProgram();
}

LaunchCommand buildLaunchCommand(const LaunchRequest& request, const QString& launchFile) {
    LaunchCommand command;
    command.program = launchProgram(request);
    const QString target = targetArgument(request.target);
    if (!target.isEmpty())
        command.arguments << target;
    command.arguments << QStringLiteral("-conf") << request.configFilePath;
    // An empty target still leaves its place in the text: two blanks before
    // -conf, as users know the line.
    command.displayText = command.program + QLatin1Char(' ') + target + QStringLiteral(" -conf ") +
                          request.configFilePath;
    if (!launchFile.isEmpty()) {
        command.arguments << QStringLiteral("-conf") << launchFile;
        command.displayText += QStringLiteral(" -conf ") + launchFile;
    }
    if (!request.extraCommands.isEmpty()) {
        command.arguments << QStringLiteral("-c") << request.extraCommands;
        command.displayText += QStringLiteral(" -c ") + request.extraCommands;
    }
    return command;
}

QString noDosboxChosenText() {
    return QStringLiteral("Not started: \"Dir from DOSBOX\" is ticked but no DOSBox "
                          "executable is chosen");
}

std::optional<QString> missingTargetReason(const LaunchRequest& request) {
    if (request.target.isEmpty() || QFileInfo::exists(request.target))
        return std::nullopt;
    return QStringLiteral("target not found: ") + request.target;
}

QString failedStartText(const LaunchCommand& command, const QString& reason) {
    return command.displayText + QStringLiteral("  (not started: ") + reason + QLatin1Char(')');
}

QString abnormalEndText(const LaunchCommand& command, const QString& reason) {
    return command.displayText + QStringLiteral("  (DOSBox ended: ") + reason + QLatin1Char(')');
}

} // namespace kelvarin
