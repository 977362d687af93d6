#include "emulator/headless_run.h"

#include "launcher/emulator_runner.h"
#include "launcher/process_wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace kelvarin {

namespace {

constexpr char answerDrive = headlessAnswerDrive;

// How often a run asks whether it is cancelled.
constexpr std::chrono::milliseconds cancelPoll(50);

// Autoexec lines run as a batch file: "%" in a path would expand.
QByteArray batchQuoted(const QString& path) {
    QByteArray bytes = QFile::encodeName(QDir::toNativeSeparators(path));
    bytes.replace('%', "%%");
    return '"' + bytes + '"';
}

QByteArray answerMount(const QString& folder) {
    return "mount " + QByteArray(1, answerDrive) + ' ' + batchQuoted(folder) + '\n';
}

QByteArray probeFile(const QString& folder, const QByteArrayList& commands, bool mounted) {
    QByteArray text = "[autoexec]\n" + (mounted ? QByteArray() : answerMount(folder)) +
                      QByteArray(1, answerDrive) + ":\n";
    for (const QByteArray& command : commands)
        text += command + '\n';
    return text + "exit\n";
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Nothing of the user's own folders: 0.74-3 creates ~/.dosbox when a -conf
// file is missing, Staging writes a primary configuration.
QProcessEnvironment privateEnvironment(const QDir& folder,
                                       const QHash<QString, QString>& overrides) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto inside = [&folder](const char* name) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        return QDir::toNativeSeparators(path);
    };
    environment.insert(QStringLiteral("HOME"), inside("home"));
    environment.insert(QStringLiteral("USERPROFILE"), inside("home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), inside("config"));
    environment.insert(QStringLiteral("APPDATA"), inside("config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), inside("data"));
    environment.insert(QStringLiteral("LOCALAPPDATA"), inside("data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), inside("cache"));
    environment.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("dummy"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

QByteArray readAnswer(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(maxAnswerBytes + 1);
}

// The emulator leads a process group of its own, so that what it started
// ends with it when the time is up.
void startInOwnGroup(QProcess& process) {
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
#else
    Q_UNUSED(process);
#endif
}

void killGroup(QProcess& process) {
#ifdef Q_OS_UNIX
    if (const qint64 id = process.processId(); id > 0)
        ::kill(-static_cast<pid_t>(id), SIGKILL);
#endif
    process.kill();
    process.waitForFinished(headlessTimeLimitMs);
}

QString endFailure(const QProcess& process, const QString& program) {
    if (process.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("\"%1\" ended by signal %2 (it may not run without a window)")
            .arg(program)
            .arg(process.exitCode());
    return {};
}

// Whether the process ended within the run's time limit and before the run
// was cancelled.
bool waitForEnd(QProcess& process, const HeadlessRun& run) {
    using std::chrono::milliseconds;
    const milliseconds limit(run.timeLimitMs);
    if (!run.cancelled)
        return ProcessWait().untilEnd(process, limit);
    QElapsedTimer elapsed;
    elapsed.start();
    for (milliseconds left = limit; left > milliseconds(0) && !run.cancelled();
         left = limit - milliseconds(elapsed.elapsed()))
        if (ProcessWait().untilEnd(process, std::min(cancelPoll, left)))
            return true;
    return false;
}

} // namespace

HeadlessAnswer runHeadless(const HeadlessRun& run) {
    QTemporaryDir temporary(QDir(QDir::tempPath()).filePath(QStringLiteral("kelvarin-run-XXXXXX")));
    const QDir folder(temporary.path());
    QStringList arguments;
    QByteArrayList texts = run.configFiles;
    if (run.answerDriveFirst)
        texts.prepend("[autoexec]\n" + answerMount(folder.path()));
    texts << probeFile(folder.path(), run.commands, run.answerDriveFirst);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("kelvarin-%1.conf").arg(i + 1));
        if (!temporary.isValid() || !writeFile(path, texts[i]))
            return {QStringLiteral("cannot write the files of a run into %1").arg(QDir::tempPath()),
                    {}};
        arguments << QStringLiteral("-conf") << path;
    }

    QProcess process;
    process.setProgram(run.program);
    process.setArguments(arguments);
    process.setWorkingDirectory(run.workingDir.isEmpty() ? folder.path() : run.workingDir);
    process.setProcessEnvironment(privateEnvironment(folder, run.environment));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    startInOwnGroup(process);

    process.start();
    if (!waitForEnd(process, run)) {
        killGroup(process);
        if (run.cancelled && run.cancelled())
            return {QStringLiteral("cancelled"), {}};
        return {QStringLiteral("\"%1\": no answer within %2 s")
                    .arg(run.program)
                    .arg(run.timeLimitMs / 1000.0),
                {}};
    }
    if (process.error() == QProcess::FailedToStart)
        return {startFailureReason(run.program, process.errorString()), {}};
    if (const QString failure = endFailure(process, run.program); !failure.isEmpty())
        return {failure, {}};
    HeadlessAnswer answer;
    for (const QString& name : run.answerFiles)
        if (const QString path = folder.filePath(name); QFile::exists(path))
            answer.files.insert(name, readAnswer(path));
    return answer;
}

} // namespace kelvarin
