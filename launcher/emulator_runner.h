#pragma once
// Runs the emulator and waits for its end without blocking the user
// interface: the wait is a local event loop, so every window keeps working,
// and a launch made during a wait runs nested inside it.

#include "launcher/launch_command.h"

#include <QString>

namespace kelvarin {

struct LaunchOutcome {
    bool started = false;
    QString failureReason; // set when the emulator could not be started
    QString endReason;     // set when it ended by a signal or with a non-zero exit code
};

class EmulatorRunner {
public:
    // Starts the command in this process's current directory and
    // environment and returns when the emulator has ended. Waits nest:
    // a run started during another returns first.
    LaunchOutcome run(const LaunchCommand& command);

    // How many runs are waiting at this moment (nested ones included).
    int waitDepth() const { return waitDepth_; }

private:
    int waitDepth_ = 0;
};

// A short reason why the program of a command could not be started.
QString startFailureReason(const QString& program, const QString& processErrorText);

} // namespace kelvarin
