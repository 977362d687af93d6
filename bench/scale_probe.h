#pragma once
// What the start-up children of the scale benchmark report to it, and how
// they find the moment a window's first activation has been handled.
//
// A child is started with the write end of a pipe as its first argument. When
// its window has handled its first activation it writes the monotonic clock
// to the pipe; after a pause with the event loop idle it adds its memory and
// exits. The parent measures from the moment before it forked.

#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <optional>

class QWidget;

namespace kelvarin::bench {

struct ChildReport {
    qint64 activatedAtNs = 0; // CLOCK_MONOTONIC when the activation had been handled
    qint64 rssKb = 0;         // idle memory from /proc/self/smaps_rollup
    qint64 pssKb = 0;
    qint64 listEntries = -1; // what the window's list holds; -1 without a list
    int width = 0;
    int height = 0;

    QByteArray encode() const;
    static std::optional<ChildReport> decode(const QByteArray& line);
};

qint64 monotonicNs();

// Watches `window` for its first activation. Once everything the activation
// runs has returned, stamps the time; after `idleMs` of the idle event loop
// measures the memory, writes the report to `reportFd` and ends the process
// at once (no teardown to wait for). `entries` tells the list's size then.
void reportAfterActivation(QWidget& window, int reportFd, int idleMs,
                           std::function<qint64()> entries);

} // namespace kelvarin::bench
