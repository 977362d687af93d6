#pragma once
// Start: a project's launch plan (session/launch_plan.h) carried out. The
// launch and drive files are written to the cache folder, the record of the
// session begun, the emulator run and waited for (the windows keep working
// meanwhile, so a Start may run again; that one returns first), and every
// outcome told through the status text. The session uses it for the window,
// `--start` without one.

#include "emulator/emulator_recognition.h"
#include "launcher/emulator_runner.h"
#include "launcher/launch_files.h"
#include "session/launch_plan.h"
#include "store/store_paths.h"

#include <QObject>
#include <QStringList>

namespace kelvarin {

class ProjectLaunch : public QObject {
    Q_OBJECT
public:
    // Asks `recognizer` what each emulator is.
    explicit ProjectLaunch(EmulatorRecognizer& recognizer, QObject* parent = nullptr);

    // Runs project `name` of the data folder of `paths` as `inputs` plan it,
    // and returns when its emulator has ended. False, with the reason in the
    // status text, when the emulator was not started.
    bool start(const StorePaths& paths, const QString& name, const LaunchInputs& inputs);

    // Whether a Start of project `name` is waiting for its emulator.
    bool isRunning(const QString& name) const { return runningProjects_.contains(name); }
    // Emulators being run.
    int waitDepth() const { return emulators_.waitDepth(); }
    // For a Start without the window: the end signals caught are passed on
    // to the emulator (launcher/end_signals.h).
    void relayEndSignals(const EndSignals* signals) { emulators_.relay(signals); }

Q_SIGNALS:
    void statusChanged(const QString& text);
    // The last lines an emulator that failed wrote to its error stream;
    // empty once another Start begins.
    void emulatorErrorLinesChanged(const QString& lines);

private:
    bool showEnd(const LaunchOutcome& outcome, const LaunchCommand& command, const QString& notes,
                 const QString& changes);

    EmulatorRecognizer& recognizer_;
    EmulatorRunner emulators_;
    LaunchFiles launchFiles_;
    QStringList runningProjects_; // one entry per Start waiting for its emulator
};

// For a Start without the window: the inputs of project `name` of the data
// folder of `paths` as saved, with no extra commands, once a change that a
// killed run left is finished. Only reads the data folder. Throws Error when
// `name` cannot name a project.
LaunchInputs savedLaunchInputs(const StorePaths& paths, const QString& name);

} // namespace kelvarin
