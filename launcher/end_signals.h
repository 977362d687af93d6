#pragma once
// The signals that ask a run without the window to end (SIGTERM, SIGINT,
// SIGHUP), caught while it waits for the emulator so they can be passed on to
// the emulator's process group: a launcher's "Stop" or a Ctrl+C stops the
// game, and Kelvarin still removes its launch file before it ends as the
// signal asks. On systems without such signals nothing is caught.

#include <QObject>

class QSocketNotifier;

namespace kelvarin {

class EndSignals : public QObject {
    Q_OBJECT
public:
    // Catches the signals from now on, until destroyed. One at a time.
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The first signal caught, or 0.
    int received() const { return received_; }
    // After a signal was caught: its default action, which ends the process
    // as the signal asks. Does nothing when none was caught.
    void endAsReceived() const;

Q_SIGNALS:
    void arrived(int signal);

private:
    void readArrivals();

    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};

} // namespace kelvarin
