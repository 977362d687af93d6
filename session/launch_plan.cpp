#include "session/launch_plan.h"

#include "emulator/autoexec_lines.h"
#include "emulator/drive_lines.h"
#include "emulator/launch_file.h"
#include "emulator/start_order.h"

#include <algorithm>

namespace kelvarin {

namespace {

bool holdsAutoexecLines(const std::optional<QByteArray>& configFile) {
    const QByteArrayList lines = configFile ? autoexec::readSection(*configFile) : QByteArrayList();
    return std::any_of(lines.begin(), lines.end(),
                       [](const QByteArray& line) { return !line.trimmed().isEmpty(); });
}

// The plan refused for `reason`, worded with the command as planned so far.
LaunchPlan refused(LaunchPlan plan, const QString& reason) {
    plan.refusal = launchStatusText(notStartedOutcome(reason), buildLaunchCommand(plan.request));
    return plan;
}

} // namespace

// The emulator reads the project file as last saved and, after it, the
// launch file made from it for this emulator with the unsaved settings,
// which the project file does not get; before it, the file that mounts the
// project's drives.
LaunchPlan planLaunch(const LaunchInputs& inputs,
                      const std::function<EmulatorIdentity()>& emulator) {
    LaunchPlan plan;
    plan.request = inputs.request;
    LaunchRequest& request = plan.request;
    if (lacksChosenDosbox(request)) {
        plan.refusal = noDosboxChosenText();
        return plan;
    }
    // Without drives nothing is asked of the emulator before the target is
    // found; with them the lines depend on the emulator.
    if (inputs.drives.isEmpty())
        if (const std::optional<QString> reason = missingTargetReason(request))
            return refused(plan, *reason);
    // Only an imported project's own language file is looked for: a data
    // folder of an older version starts as it always did.
    if (const QString missing =
            inputs.languageFolder.isEmpty()
                ? QString()
                : missingLanguageReason(inputs.projectFile.value_or(QByteArray()),
                                        inputs.languageFolder);
        !missing.isEmpty())
        return refused(plan, missing);
    plan.emulator = emulator();
    const Dialect dialect = plan.emulator.dialect;
    const DriveStart drives =
        driveStart(inputs.drives,
                   {request.target, holdsAutoexecLines(inputs.projectFile),
                    !request.extraCommands.isEmpty() || !request.projectCommands.isEmpty()},
                   dialect);
    if (!drives.problem.isEmpty())
        return refused(plan, drives.problem);
    if (!drives.targetArgument) {
        request.target.clear();
        request.targetCommands = drives.targetCommands;
    }
    if (!inputs.drives.isEmpty())
        if (const std::optional<QString> reason = missingTargetReason(request))
            return refused(plan, *reason);
    plan.targetArgument = drives.targetArgument;
    plan.driveFile = drives.driveFile;
    LaunchFile launch = buildLaunchFile(inputs.projectFile, dialect, inputs.settings,
                                        inputs.captureFolder, inputs.languageFolder);
    request.emulatorOptions = startOptions(dialect);
    if (runsCommandsFirst(dialect)) {
        // The launch file comes last: its [autoexec] runs after the drives
        // and the project's own lines.
        QStringList commands = request.targetCommands + request.projectCommands;
        if (!request.extraCommands.isEmpty())
            commands.prepend(request.extraCommands);
        if (!commands.isEmpty())
            launch.bytes += commandsSection(commands);
        request.extraCommands.clear();
        request.targetCommands.clear();
        request.projectCommands.clear();
    }
    plan.launchFile = launch.bytes;
    plan.notes = notAppliedText(plan.emulator.label(), launch.notApplied) +
                 emulatorChangesText(plan.emulator.label(), launch.changes) +
                 (inputs.unsaved ? unsavedSettingsText() : QString());
    return plan;
}

} // namespace kelvarin
