/*
 * Times a window's start-up from inside the child process and turns the result into one line of
 * text. The watch has to be installed before the window is shown, or the first activation passes
 * unseen. From there control runs through the event loop: the filter queues the stamp, the stamp
 * starts the idle timer, and the timer's end fills in the report, writes it and ends the process.
 * Encoding and decoding share one fixed field order, so a change to one needs the same change in
 * the other.
 */
#include "scale_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <ctime>
#include <unistd.h>

namespace kelvarin::bench {

namespace {

struct Memory {
    qint64 rssKb = 0;
    qint64 pssKb = 0;
};

// "Rss:    5120 kB" simplifies to "Rss: 5120 kB", whose second word gives 5120; a missing or
// non-numeric word gives 0.
qint64 kilobytesOf(const QByteArray& line) {
    return line.simplified().split(' ').value(1).toLongLong();
}

Memory memoryNow() {
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    Memory memory;
    // Without the file both figures stay 0, and the report is still sent.
    if (!rollup.open(QIODevice::ReadOnly))
        return memory;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        // The colon is part of the match, so that lines such as "Pss_Anon:" don't overwrite the
        // total.
        if (line.startsWith("Rss:"))
            memory.rssKb = kilobytesOf(line);
        else if (line.startsWith("Pss:"))
            memory.pssKb = kilobytesOf(line);
    }
    return memory;
}

// Posts the stamp when the window receives its first activation. An event
// filter sees the event before the window does, so the posted call runs only
// after the window's own handling of it, the start-up load included.
class ActivationWatch : public QObject {
public:
    ActivationWatch(QWidget& window, int reportFd, int idleMs, std::function<qint64()> entries)
        : QObject(&window)
        , window_(window)
        , reportFd_(reportFd)
        , idleMs_(idleMs)
        , entries_(std::move(entries)) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Later activations are ignored; a second stamp would overwrite the time and start another
        // timer.
        if (watched == &window_ && event->type() == QEvent::WindowActivate && !seen_) {
            seen_ = true;
            QMetaObject::invokeMethod(
                this, [this] { stamp(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void stamp() {
        report_.activatedAtNs = monotonicNs();
        QTimer::singleShot(idleMs_, this, [this] { finish(); });
    }

    void finish() {
        // Read before the entries are counted and the line is built, so that their allocations
        // stay out of the figures.
        const Memory memory = memoryNow();
        report_.rssKb = memory.rssKb;
        report_.pssKb = memory.pssKb;
        report_.listEntries = entries_();
        report_.width = window_.width();
        report_.height = window_.height();
        const QByteArray line = report_.encode();
        // A short or failed write counts as failure and shows in the exit code.
        const bool written =
            ::write(reportFd_, line.constData(), static_cast<size_t>(line.size())) == line.size();
        ::_exit(written ? 0 : 1);
    }

    QWidget& window_;
    int reportFd_;
    int idleMs_;
    std::function<qint64()> entries_;
    bool seen_ = false;
    ChildReport report_;
};

} // namespace

QByteArray ChildReport::encode() const {
    QByteArray line;
    for (const qint64 field :
         {activatedAtNs, rssKb, pssKb, listEntries, qint64{width}, qint64{height}})
        line += QByteArray::number(field) + ' ';
    // Every number is followed by a space, and the last space becomes the line's end: "5 100 80 -1
    // 640 480\n".
    line.back() = '\n';
    return line;
}

std::optional<ChildReport> ChildReport::decode(const QByteArray& line) {
    const QList<QByteArray> fields = line.trimmed().split(' ');
    // Only the number of fields is checked; one that isn't a number reads as 0.
    if (fields.size() != 6)
        return std::nullopt;
    ChildReport report;
    report.activatedAtNs = fields[0].toLongLong();
    report.rssKb = fields[1].toLongLong();
    report.pssKb = fields[2].toLongLong();
    report.listEntries = fields[3].toLongLong();
    report.width = fields[4].toInt();
    report.height = fields[5].toInt();
    return report;
}

qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void reportAfterActivation(QWidget& window, int reportFd, int idleMs,
                           std::function<qint64()> entries) {
    new ActivationWatch(window, reportFd, idleMs, std::move(entries));
}

} // namespace kelvarin::bench
