/*
 * Runs one project from its inputs to the emulator's end. start() plans, begins the session
 * record, writes the launch files, waits for the emulator and then closes the record, telling each
 * stage through statusChanged; showEnd() words the last one. savedLaunchInputs() builds from the
 * data folder the inputs that start() takes.
 */
#include "session/project_launch.h"

#include "session/session_recorder.h"
#include "session/stored_project.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/project_name.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace kelvarin {

ProjectLaunch::ProjectLaunch(EmulatorRecognizer& recognizer, QObject* parent)
    : QObject(parent)
    , recognizer_(recognizer) {}

bool ProjectLaunch::start(const StorePaths& paths, const QString& name,
                          const LaunchInputs& inputs) {
    // Sent before planning, so that a refused Start clears the old lines too.
    Q_EMIT emulatorErrorLinesChanged(QString());
    const LaunchPlan plan = planLaunch(
        inputs, [this, &inputs] { return recognizer_.recognise(launchProgram(inputs.request)); });
    // A refusal returns before a record is begun or a file written, so there is nothing to undo.
    if (!plan.refusal.isEmpty()) {
        Q_EMIT statusChanged(plan.refusal);
        return false;
    }
    SessionRecorder recorder(paths, name);
    // Begun before the emulator runs, so that the record can start from the files as they were.
    // The shift turns megabytes into bytes: 5 becomes 5242880. When this gives false the game
    // still runs, and neither cancel() nor end() is called.
    const bool recorded = recorder.begin(
        writablePlaces(inputs.drives, plan.request.target, plan.targetArgument),
        plan.emulator.label(), ProjectStore(paths).readProjectEntry(name).versionLimitMb << 20,
        inputs.captureFolder);
    const QString launchFile = launchFiles_.write(plan.launchFile);
    const QString driveFile =
        plan.driveFile.isEmpty() ? QString() : launchFiles_.write(plan.driveFile);
    const LaunchCommand command = buildLaunchCommand(plan.request, launchFile, driveFile);
    // A second Start of the same project can begin while this one waits, so a name may stand here
    // twice. The guard therefore removes one entry, and does so on every way out, an exception
    // included.
    runningProjects_.append(name);
    const auto finished = qScopeGuard([this, name] { runningProjects_.removeOne(name); });
    const LaunchOutcome outcome = emulators_.run(command, [&] {
        Q_EMIT statusChanged(launchStatusText(runningOutcome(), command, plan.notes));
    });
    // The emulator was given these paths, so they are removed only once run() has returned,
    // whether it started or not.
    LaunchFiles::remove(launchFile);
    if (!driveFile.isEmpty())
        LaunchFiles::remove(driveFile);
    if (!outcome.started) {
        if (recorded)
            recorder.cancel();
        Q_EMIT statusChanged(
            launchStatusText(notStartedOutcome(outcome.failureReason), command, plan.notes));
        return false;
    }
    // Told before end() is called, so that the status no longer says the emulator is running while
    // the changes are gathered.
    if (recorded)
        Q_EMIT statusChanged(QCoreApplication::translate(
            "kelvarin", "DOSBox ended; noting what the session changed..."));
    const QString changes =
        recorded ? endSummary(recorder.end(endedOutcome(outcome.endReason))) : QString();
    return showEnd(outcome, command, plan.notes, changes);
}

bool ProjectLaunch::showEnd(const LaunchOutcome& outcome, const LaunchCommand& command,
                            const QString& notes, const QString& changes) {
    // The separator appears only between two texts that are both there: "exit code 1" and "2 files
    // changed" give "exit code 1; 2 files changed", and either one alone stands as it is.
    const QString reason = changes.isEmpty() || outcome.endReason.isEmpty()
                               ? outcome.endReason + changes
                               : outcome.endReason + QStringLiteral("; ") + changes;
    Q_EMIT statusChanged(launchStatusText(endedOutcome(reason), command, notes));
    if (!outcome.endReason.isEmpty())
        Q_EMIT emulatorErrorLinesChanged(outcome.lastErrorLines);
    // True even when the emulator ended with a failure, because the result tells only whether it
    // was started.
    return true;
}

// The state a Start reads, as a select loads it, but only read: without a
// window nothing is shown, and the data folder stays untouched.
LaunchInputs savedLaunchInputs(const StorePaths& paths, const QString& name) {
    // Comes before every read, so that the inputs are not taken from a half-finished change.
    finishEarlierChange(paths);
    // Checked before the name is used to build a path or find an entry.
    if (const QString problem = projectNameProblem(name); !problem.isEmpty())
        throw Error(cannotOpenMessage(name, problem));
    const ProjectStore store(paths);
    LaunchInputs inputs;
    LaunchRequest& request = inputs.request;
    request.useChosenDosbox = store.readUseChosenDosbox();
    if (request.useChosenDosbox)
        request.dosboxPath = store.readDosboxPath();
    const ProjectEntry entry = store.readProjectEntry(name);
    request.target = entry.target;
    // Finds the file also when its name on disk differs in letter case; the resolved path serves
    // both the request and the read below.
    request.configFilePath = resolveCaseInsensitive(paths.configFilePath(name));
    request.projectEmulator = entry.emulator;
    request.projectCommands = entry.commands;
    inputs.drives = entry.drives;
    inputs.projectFile = readWholeFile(request.configFilePath);
    inputs.captureFolder = captureFolderOf(paths, name, entry);
    inputs.languageFolder = entry.languageFolder;
    return inputs;
}

} // namespace kelvarin
