#include "emulator/headless_run.h"

#include "launcher/emulator_runner.h"
#include "launcher/process_wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace kelvarin {

namespace {

bool isStaging(Dialect dialect) {
    return (dialect & anyStaging) != 0;
}

// How often a run asks whether it is cancelled.
constexpr std::chrono::milliseconds cancelPoll(50);

// Autoexec lines run as a batch file: "%" in a path would expand.
QByteArray batchQuoted(const QString& path) {
    // Quotes hold a path with blanks together; a folder named a%b is written as "a%%b" and read
    // back as a%b.
    QByteArray bytes = QFile::encodeName(QDir::toNativeSeparators(path));
    bytes.replace('%', "%%");
    return '"' + bytes + '"';
}

QByteArray answerMount(const QString& folder) {
    return "mount " + QByteArray(1, headlessAnswerDrive) + ' ' + batchQuoted(folder) + '\n';
}

// Staging ends through --exit instead: 0.82 refuses an exit that comes within
// a tenth of a second of its start and stays up.
QByteArray probeFile(const QString& folder, const QByteArrayList& commands, bool mounted,
                     Dialect dialect) {
    QByteArray text = dialect == Staging082 ? "[mouse]\nmouse_capture=nomouse\n" : "";
    text += "[autoexec]\n" + (mounted ? QByteArray() : answerMount(folder)) +
            QByteArray(1, headlessAnswerDrive) + ":\n";
    for (const QByteArray& command : commands)
        text += command + '\n';
    return isStaging(dialect) ? text : text + "exit\n";
}

// Staging 0.82 aborts under the dummy driver (no OpenGL), DOSBox-X crashes
// under it with fullscreen=true; both run under the offscreen driver.
QString videoDriver(Dialect dialect) {
    return dialect == Staging082 || dialect == DosboxX ? QStringLiteral("offscreen")
                                                       : QStringLiteral("dummy");
}

// DOSBox-X asks for a folder to run in, for ever on an input that is no
// terminal, unless told not to.
QStringList runOptions(Dialect dialect) {
    if (isStaging(dialect))
        return {QStringLiteral("--exit")};
    if (dialect == DosboxX)
        return {QStringLiteral("-nopromptfolder")};
    return {};
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Nothing of the user's own folders: 0.74-3 creates ~/.dosbox when a -conf
// file is missing, Staging writes a primary configuration.
QProcessEnvironment privateEnvironment(const QDir& folder, Dialect dialect,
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
    environment.insert(QStringLiteral("SDL_VIDEODRIVER"), videoDriver(dialect));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

// DOSBox-X writes a configuration file named without a folder into its own
// configuration folder; the other emulators write it into the working
// directory, as the answers of DOS commands go onto the answer drive.
QStringList answerFolders(const QDir& folder, Dialect dialect) {
    QStringList folders{folder.path()};
    if (dialect == DosboxX)
        folders << folder.filePath(QStringLiteral("config/dosbox-x"))
                << folder.filePath(QStringLiteral("home/.config/dosbox-x"));
    return folders;
}

QByteArray readAnswer(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The extra byte shows that a file was cut: 4194305 bytes returned means it is larger than the
    // limit of 4194304.
    return file.read(maxAnswerBytes + 1);
}

// The emulator leads a process group of its own, so that what it started
// ends with it when the time is up; and it ends with Kelvarin, so that a
// Kelvarin killed while it waits leaves no emulator running.
void startInOwnGroup(QProcess& process) {
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
#ifdef Q_OS_LINUX
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    });
#else
    Q_UNUSED(process);
#endif
}

void killGroup(QProcess& process) {
#ifdef Q_OS_UNIX
    // A negative id addresses the whole group. The id is 0 once the process has ended, and kill
    // with 0 would hit this program's own group.
    if (const qint64 id = process.processId(); id > 0)
        ::kill(-static_cast<pid_t>(id), SIGKILL);
#endif
    process.kill();
    // The process must be gone before its QProcess and the temporary folder are destroyed.
    process.waitForFinished(headlessTimeLimitMs);
}

// The last line of what the emulator wrote to its error stream, kept while it
// runs: it says why an emulator ended without an answer.
class LastErrorLine {
public:
    void take(const QByteArray& bytes) { tail_ = (tail_ + bytes).right(kept); }
    QString line() const {
        const QByteArray trimmed = tail_.trimmed();
        return QString::fromLocal8Bit(trimmed.mid(trimmed.lastIndexOf('\n') + 1)).trimmed();
    }

private:
    static constexpr qsizetype kept = 1024;
    QByteArray tail_;
};

QString endFailure(const QProcess& process, const QString& program) {
    if (process.exitStatus() == QProcess::CrashExit)
        return QCoreApplication::translate("kelvarin", "\"%1\" ended by signal %2")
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

QString withCause(const QString& failure, const QString& lastErrorLine) {
    return lastErrorLine.isEmpty() ? failure : failure + QStringLiteral(": ") + lastErrorLine;
}

bool headlessRunSets(Dialect dialect, QByteArrayView section, QByteArrayView key) {
    return dialect == Staging082 && section.compare("mouse", Qt::CaseInsensitive) == 0 &&
           key.compare("mouse_capture", Qt::CaseInsensitive) == 0;
}

HeadlessAnswer runHeadless(const HeadlessRun& run) {
    QTemporaryDir temporary(QDir(QDir::tempPath()).filePath(QStringLiteral("kelvarin-run-XXXXXX")));
    const QDir folder(temporary.path());
    QStringList arguments = runOptions(run.dialect);
    QByteArrayList texts = run.configFiles;
    if (run.answerDriveFirst)
        texts.prepend("[autoexec]\n" + answerMount(folder.path()));
    texts << probeFile(folder.path(), run.commands, run.answerDriveFirst, run.dialect);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("kelvarin-%1.conf").arg(i + 1));
        if (!temporary.isValid() || !writeFile(path, texts[i]))
            return {
                QCoreApplication::translate("kelvarin", "cannot write the files of a run into %1")
                    .arg(QDir::tempPath()),
                false,
                {},
                {}};
        arguments << QStringLiteral("-conf") << path;
    }

    QProcess process;
    process.setProgram(run.program);
    process.setArguments(arguments);
    process.setWorkingDirectory(run.workingDir.isEmpty() ? folder.path() : run.workingDir);
    process.setProcessEnvironment(privateEnvironment(folder, run.dialect, run.environment));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    LastErrorLine errors;
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                     [&] { errors.take(process.readAllStandardError()); });
    startInOwnGroup(process);

    process.start();
    if (!waitForEnd(process, run)) {
        killGroup(process);
        if (run.cancelled && run.cancelled())
            return {QStringLiteral("cancelled"), false, {}, {}};
        errors.take(process.readAllStandardError());
        return {withCause(QCoreApplication::translate("kelvarin", "\"%1\": no answer within %2 s")
                              .arg(run.program)
                              .arg(run.timeLimitMs / 1000.0),
                          errors.line()),
                true,
                errors.line(),
                {}};
    }
    errors.take(process.readAllStandardError());
    if (process.error() == QProcess::FailedToStart)
        return {startFailureReason(run.program, process.errorString()), false, {}, {}};
    if (const QString failure = endFailure(process, run.program); !failure.isEmpty())
        return {withCause(failure, errors.line()), false, errors.line(), {}};
    HeadlessAnswer answer{{}, false, errors.line(), {}};
    for (const QString& name : run.answerFiles)
        for (const QString& place : answerFolders(folder, run.dialect))
            if (const QString path = QDir(place).filePath(name);
                !answer.files.contains(name) && QFileInfo(path).isFile())
                answer.files.insert(name, readAnswer(path));
    return answer;
}

} // namespace kelvarin
