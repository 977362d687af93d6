#pragma once
// The wait for a started process to end, in a local event loop: every window
// keeps working, and a wait begun meanwhile runs nested inside this one and
// returns first.

#include <chrono>
#include <optional>

class QProcess;

namespace kelvarin {

class ProcessWait {
public:
    // Returns when the process has ended (at once when it is not running),
    // true; or, false, when `limit` has passed first: the process then
    // still runs.
    bool untilEnd(QProcess& process, std::optional<std::chrono::milliseconds> limit = {});

    // How many waits are running at this moment (nested ones included).
    int depth() const { return depth_; }

private:
    int depth_ = 0;
};

} // namespace kelvarin
