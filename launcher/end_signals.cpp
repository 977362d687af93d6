/*
 * Brings signals into the Qt event loop: the handler writes the signal's number to a pipe, a
 * socket notifier wakes the loop, and readArrivals emits arrived for each byte. The pipe and the
 * saved actions are shared by the whole process, so a second object would overwrite those of the
 * first.
 */
#include "launcher/end_signals.h"

#include <QSocketNotifier>
#include <array>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kelvarin {

#ifdef Q_OS_UNIX

namespace {

constexpr std::array endSignals{SIGTERM, SIGINT, SIGHUP};

// The handler may only write: the signal's number goes through a pipe to the
// event loop, which does the rest.
int pipeEnds[2] = {-1, -1};
struct sigaction previousActions[endSignals.size()];

extern "C" void noteSignal(int signal) {
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
}

} // namespace

EndSignals::EndSignals(QObject* parent)
    : QObject(parent) {
    // Made before the handlers are installed, so that a signal finds the pipe open. Non-blocking,
    // so the handler cannot stall on a full pipe and readArrivals stops at an empty one. On
    // failure notifier_ stays null, which tells the destructor there is nothing to restore.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readArrivals);
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < endSignals.size(); ++i)
        sigaction(endSignals[i], &action, &previousActions[i]);
}

EndSignals::~EndSignals() {
    if (!notifier_)
        return;
    // The old actions go back first, so that noteSignal cannot write to a closed pipe.
    for (std::size_t i = 0; i < endSignals.size(); ++i)
        sigaction(endSignals[i], &previousActions[i], nullptr);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void EndSignals::readArrivals() {
    unsigned char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1) {
        // Set before the emit, so that a slot already sees it; later signals are emitted but do
        // not replace it.
        if (received_ == 0)
            received_ = number;
        Q_EMIT arrived(number);
    }
}

void EndSignals::endAsReceived() const {
    if (received_ == 0)
        return;
    // With noteSignal still in place, raise would only write another byte to the pipe.
    std::signal(received_, SIG_DFL);
    std::raise(received_);
}

#else

EndSignals::EndSignals(QObject* parent)
    : QObject(parent) {}
EndSignals::~EndSignals() = default;
void EndSignals::readArrivals() {}
void EndSignals::endAsReceived() const {}

#endif

} // namespace kelvarin
