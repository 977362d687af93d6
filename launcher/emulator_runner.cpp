#include "launcher/emulator_runner.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kelvarin {

namespace {

class DepthGuard {
public:
    explicit DepthGuard(int& depth)
        : depth_(depth) {
        ++depth_;
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool namesNoFolder(const QString& program) {
    return !program.contains(QLatin1Char('/')) && !program.contains(QLatin1Char('\\'));
}

// How the emulator ended, when that is worth telling: by a signal (a crash;
// Qt keeps the signal's number as the exit code) or with a non-zero exit code.
// Empty for a normal end.
QString abnormalEndReason(const QProcess& process) {
    if (process.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("signal %1").arg(process.exitCode());
    if (process.exitCode() != 0)
        return QStringLiteral("exit code %1").arg(process.exitCode());
    return {};
}

} // namespace

LaunchOutcome EmulatorRunner::run(const LaunchCommand& command) {
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    // The emulator's messages go where ours go; nothing of it is read.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());

    QEventLoop loop;
    QObject::connect(&process, &QProcess::stateChanged, &loop,
                     [&loop](QProcess::ProcessState state) {
                         if (state == QProcess::NotRunning)
                             loop.quit();
                     });
    process.start();
    if (process.state() != QProcess::NotRunning) {
        const DepthGuard guard(waitDepth_);
        loop.exec();
    }
    if (process.error() == QProcess::FailedToStart)
        return {false, startFailureReason(command.program, process.errorString()), {}};
    return {true, {}, abnormalEndReason(process)};
}

QString startFailureReason(const QString& program, const QString& processErrorText) {
    if (namesNoFolder(program)) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return quoted(program) + QStringLiteral(" not found on the search path");
        return processErrorText;
    }
    const QFileInfo file(program);
    if (!file.exists())
        return quoted(program) + QStringLiteral(" not found");
    if (file.isDir())
        return quoted(program) + QStringLiteral(" is a folder");
    if (!file.isExecutable())
        return quoted(program) + QStringLiteral(" is not executable");
    return processErrorText;
}

} // namespace kelvarin
