#include "launcher/launch_command.h"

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
           (request.dosboxPath.isEmpty() || request.dosboxPath == QLatin1String("none"));
}

QString launchProgram(const LaunchRequest& request) {
    return request.useChosenDosbox ? request.dosboxPath : plainDosboxProgram();
}

LaunchCommand buildLaunchCommand(const LaunchRequest& request, const QString& launchFile) {
    LaunchCommand command;
    command.program = launchProgram(request);
    if (!request.target.isEmpty())
        command.arguments << request.target;
    command.arguments << QStringLiteral("-conf") << request.configFilePath;
    // An empty target still leaves its place in the text: two blanks before
    // -conf, as users know the line.
    command.displayText = command.program + QLatin1Char(' ') + request.target +
                          QStringLiteral(" -conf ") + request.configFilePath;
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

QString failedStartText(const LaunchCommand& command, const QString& reason) {
    return command.displayText + QStringLiteral("  (not started: ") + reason + QLatin1Char(')');
}

} // namespace kelvarin
