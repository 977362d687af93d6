#pragma once
// Runs the emulator and waits for its end without blocking the user
// interface: the wait is a local event loop, so every window keeps working,
// and a launch made during a wait runs nested inside it.

#include "launcher/launch_command.h"
#include "launcher/process_wait.h"

#include <QList>
#include <QString>
#include <functional>

class QProcess;

namespace kelvarin {

class EndSignals;

struct LaunchOutcome {
    bool started = false;
    QString failureReason;  // set when the emulator could not be started
    QString endReason;      // set when it ended by a signal or with a non-zero exit code
    QString lastErrorLines; // the end of what it wrote to its error stream
};

class EmulatorRunner {
public:
    // Starts the command in this process's current directory and
    // environment and returns when the emulator has ended. Waits nest:
    // a run started during another returns first. The emulator's output
    // goes where ours goes; its error stream too, and its last lines are
    // kept for the outcome. `started` is called once the emulator runs,
    // never when it could not be started.
    LaunchOutcome run(const LaunchCommand& command, const std::function<void()>& started);

    // From now on each emulator runs in a process group of its own, and the
    // end signals caught are passed on to it; one that outlasts a grace
    // period after them is killed.
    void relay(const EndSignals* signals) { endSignals_ = signals; }

    // How many runs are waiting at this moment (nested ones included).
    int waitDepth() const { return waits_.depth(); }

    // Asks every emulator this runner waits for to end (SIGTERM, as a window
    // manager's close does), and kills one that outlasts a grace period: the
    // user stopped it. Their runs then return as for any other end.
    void endRuns();

private:
    ProcessWait waits_;
    QList<QProcess*> running_; // innermost last
    const EndSignals* endSignals_ = nullptr;
};

// A short reason why the program of a command could not be started.
QString startFailureReason(const QString& program, const QString& processErrorText);

} // namespace kelvarin
