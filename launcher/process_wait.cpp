/*
 * Holds the caller in a nested event loop, which the process's change to NotRunning or a
 * single-shot timer ends; the timer's flag decides the result.
 */
#include "launcher/process_wait.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace kelvarin {

bool ProcessWait::untilEnd(QProcess& process, std::optional<std::chrono::milliseconds> limit) {
    if (process.state() == QProcess::NotRunning)
        return true;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::stateChanged, &loop,
                     [&loop](QProcess::ProcessState state) {
                         if (state == QProcess::NotRunning)
                             loop.quit();
                     });
    QTimer timeLimit;
    timeLimit.setSingleShot(true);
    bool expired = false;
    QObject::connect(&timeLimit, &QTimer::timeout, &loop, [&expired, &loop] {
        expired = true;
        loop.quit();
    });
    if (limit)
        timeLimit.start(*limit);
    // Counted around exec(), because a handler run inside it can call untilEnd on this object
    // again.
    ++depth_;
    loop.exec();
    --depth_;
    return !expired;
}

} // namespace kelvarin
