/*
 * Runs an executable with --version, reads the family, version and dialect from what it prints,
 * and words the result for the user. recognise() resolves the program to a path and answers from
 * known_ while the file's size and modification time are unchanged; otherwise versionOutput() runs
 * it and parseVersionOutput() reads the text. A run without a usable line is remembered too, as an
 * unrecognised identity whose dialect stays Dosbox074.
 */
#include "emulator/emulator_recognition.h"

#include "launcher/program_path.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace kelvarin {

namespace {

// The Staging line of the version: 0.80 moved the mouse settings, 0.82
// brought the cms key, 0.83 reads only .po language files.
Dialect stagingDialect(const QString& version) {
    // A missing part counts as 0 and parts after the second are ignored: "0.82.2" gives major 0
    // and minor 82, so Staging082.
    const QStringList parts = version.split(QLatin1Char('.'));
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    // From 1.0 on the minor starts again at 0, so the major has to decide first.
    if (major > 0 || minor >= 83)
        return Staging083;
    if (minor >= 82)
        return Staging082;
    if (minor >= 80)
        return Staging080;
    return StagingBefore080;
}

} // namespace

QString EmulatorIdentity::label() const {
    if (!recognised())
        return QCoreApplication::translate("kelvarin",
                                           "an unrecognised emulator (taken as DOSBox 0.74)");
    return version.isEmpty() ? family : family + QLatin1Char(' ') + version;
}

QString emulatorDescription(const QString& path, const EmulatorIdentity& identity) {
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
        return QStringLiteral("missing");
    if (!file.isFile())
        return QCoreApplication::translate("kelvarin", "not a file");
    return identity.recognised()
               ? identity.label()
               : QCoreApplication::translate("kelvarin", "unknown, treated as DOSBox 0.74");
}

// Checked line by line from the first: X's name starts with DOSBox's, so it
// is tried before it.
EmulatorIdentity parseVersionOutput(QByteArrayView output) {
    static const QRegularExpression x(QStringLiteral(R"(^DOSBox-X version (\S+))"));
    static const QRegularExpression staging(
        QStringLiteral(R"(^(?:dosbox-staging|DOSBox Staging),? version (\d+\.\d+[^\s,]*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression classic(QStringLiteral(R"(^DOSBox version ([^\s,]+))"));
    const QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Trimming drops the carriage return of Windows line ends and any indent, which the ^ of
        // the patterns would not match.
        const QString text = line.trimmed();
        if (const QRegularExpressionMatch m = x.match(text); m.hasMatch())
            return {QStringLiteral("DOSBox-X"), m.captured(1), DosboxX};
        if (const QRegularExpressionMatch m = staging.match(text); m.hasMatch())
            return {QStringLiteral("DOSBox Staging"), m.captured(1), stagingDialect(m.captured(1))};
        if (const QRegularExpressionMatch m = classic.match(text); m.hasMatch())
            return {QStringLiteral("DOSBox"), m.captured(1), Dosbox074};
    }
    return {};
}

EmulatorIdentity EmulatorRecognizer::recognise(const QString& program) {
    const QString path = executablePath(program);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return {};
    // The wait inside versionOutput() keeps events running, so another call may change known_
    // meanwhile; this iterator must not be used after it.
    const auto cached = known_.constFind(path);
    if (cached != known_.constEnd() && cached->size == file.size() &&
        cached->modified == file.lastModified())
        return cached->identity;
    const EmulatorIdentity identity = parseVersionOutput(versionOutput(path));
    known_.insert(path, {file.size(), file.lastModified(), identity});
    return identity;
}

// Never -v: DOSBox 0.74 then starts the emulator. X prints to its error
// stream and ends with 1, so both streams are read and the exit code is not.
QByteArray EmulatorRecognizer::versionOutput(const QString& executable) {
    ++runs_;
    QProcess process;
    process.setProgram(executable);
    process.setArguments({QStringLiteral("--version")});
    // A program that reads its input gets end of file at once instead of waiting for typing.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    // After a timeout the second wait lets the killed process end before `process` is destroyed.
    // What it printed until then is still returned and parsed.
    if (!waits_.untilEnd(process, std::chrono::milliseconds(versionTimeoutMs))) {
        process.kill();
        waits_.untilEnd(process);
    }
    return process.readAll();
}

} // namespace kelvarin
