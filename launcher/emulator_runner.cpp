#include "launcher/emulator_runner.h"

#include "launcher/end_signals.h"
#include "launcher/process_wait.h"
#include "launcher/program_path.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <chrono>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace kelvarin {

namespace {

// How the emulator ended, when that is worth telling: by a signal (a crash;
// Qt keeps the signal's number as the exit code) or with a non-zero exit code.
// Empty for a normal end.
QString abnormalEndReason(const QProcess& process) {
    if (process.exitStatus() == QProcess::CrashExit)
        return QCoreApplication::translate("kelvarin", "signal %1").arg(process.exitCode());
    if (process.exitCode() != 0)
        return QCoreApplication::translate("kelvarin", "exit code %1").arg(process.exitCode());
    return {};
}

// The end of the emulator's error stream: what it wrote last says why it
// failed. Everything it writes is passed on to ours as it comes.
class ErrorTail {
public:
    void take(const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
        tail_ = (tail_ + bytes).right(kept);
    }
    QString lines() const {
        QByteArray text = tail_;
        if (tail_.size() == kept)
            text = text.mid(text.indexOf('\n') + 1); // no cut line at the start
        return QString::fromLocal8Bit(text).trimmed();
    }

private:
    static constexpr qsizetype kept = 2048;
    QByteArray tail_;
};

// How long an emulator is given to end after an end signal before it is
// killed.
constexpr std::chrono::seconds graceAfterSignal{3};

#ifdef Q_OS_UNIX
void signalGroup(const QProcess& process, int signal) {
    if (process.processId() > 0)
        ::kill(-static_cast<pid_t>(process.processId()), signal);
}
#endif

} // namespace

LaunchOutcome EmulatorRunner::run(const LaunchCommand& command,
                                  const std::function<void()>& started) {
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.setStandardInputFile(QProcess::nullDevice());
    ErrorTail errors;
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                     [&] { errors.take(process.readAllStandardError()); });

    QObject::connect(&process, &QProcess::started, &process, started);

    QTimer killTimer;
    killTimer.setSingleShot(true);
    const auto passOn = [&process, &killTimer]([[maybe_unused]] int signal) {
#ifdef Q_OS_UNIX
        signalGroup(process, signal);
#endif
        if (!killTimer.isActive())
            killTimer.start(graceAfterSignal);
    };
    if (endSignals_) {
#ifdef Q_OS_UNIX
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        QObject::connect(&killTimer, &QTimer::timeout, &process,
                         [&process] { signalGroup(process, SIGKILL); });
#endif
        QObject::connect(endSignals_, &EndSignals::arrived, &process, passOn);
    }
    process.start();
    // A signal caught before the emulator was there is passed on now.
    if (process.state() != QProcess::NotRunning && endSignals_ && endSignals_->received() != 0)
        passOn(endSignals_->received());
    running_.append(&process);
    waits_.untilEnd(process);
    running_.removeOne(&process);
    errors.take(process.readAllStandardError());
    if (process.error() == QProcess::FailedToStart)
        return {false, startFailureReason(command.program, process.errorString()), {}, {}};
    return {true, {}, abnormalEndReason(process), errors.lines()};
}

void EmulatorRunner::endRuns() {
    for (QProcess* process : std::as_const(running_)) {
        process->terminate();
        QTimer::singleShot(graceAfterSignal, process, [process] { process->kill(); });
    }
}

QString startFailureReason(const QString& program, const QString& processErrorText) {
    if (namesNoFolder(program)) {
        if (executablePath(program).isEmpty())
            return QCoreApplication::translate("kelvarin", "\"%1\" not found on the search path")
                .arg(program);
        return processErrorText;
    }
    const QFileInfo file(program);
    if (!file.exists())
        return QCoreApplication::translate("kelvarin", "\"%1\" not found").arg(program);
    if (file.isDir())
        return QCoreApplication::translate("kelvarin", "\"%1\" is a folder").arg(program);
    if (!file.isExecutable())
        return QCoreApplication::translate("kelvarin", "\"%1\" is not executable").arg(program);
    return processErrorText;
}

} // namespace kelvarin
