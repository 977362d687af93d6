#include "launcher/stand_in_emulator.h"

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>

namespace kelvarin::test {

namespace {

QByteArray shellQuoted(const QString& text) {
    QByteArray bytes = QFile::encodeName(text);
    // A single quote closes the quoting, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    bytes.replace('\'', "'\\''");
    return '\'' + bytes + '\'';
}

} // namespace

bool StandIn::started() const {
    return QFile::exists(argsFile);
}

bool StandIn::ended() const {
    return QFile::exists(doneFile);
}

QStringList StandIn::receivedArguments() const {
    QString text = QString::fromUtf8(readBytes(argsFile));
    // Only the newline after the last argument goes, so an empty last argument is kept: "a\n\n"
    // gives "a" and "".
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

qint64 StandIn::processId() const {
    return readBytes(pidFile).trimmed().toLongLong();
}

QByteArray StandIn::endSignal() const {
    return QFile::exists(endSignalFile) ? readBytes(endSignalFile).trimmed() : QByteArray();
}

QString StandIn::workingDirectory() const {
    return QString::fromUtf8(readBytes(cwdFile)).trimmed();
}

QByteArray StandIn::lastConfText() const {
    return readBytes(lastConf);
}

QByteArray StandIn::firstConfText() const {
    return readBytes(firstConf);
}

StandIn writeStandIn(const QString& dir, const QString& fileName, const StandInOptions& options) {
    const QString base = QDir(dir).filePath(fileName);
    StandIn standIn{base,
                    base + QStringLiteral(".args"),
                    base + QStringLiteral(".cwd"),
                    base + QStringLiteral(".done"),
                    base + QStringLiteral(".lastconf"),
                    base + QStringLiteral(".firstconf"),
                    base + QStringLiteral(".pid"),
                    base + QStringLiteral(".signal")};
    // The argument record appears complete or not at all: written aside, then
    // renamed, so a test seeing the file can read it whole.
    QByteArray script =
        "#!/bin/sh\n"
        "if [ \"$*\" = --version ]; then echo " +
        shellQuoted(options.versionText) +
        "; exit 0; fi\n"
        "args=" +
        shellQuoted(standIn.argsFile) +
        "\n"
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$args.part\"\n"
        "pwd -P > " +
        shellQuoted(standIn.cwdFile) + "\necho $$ > " + shellQuoted(standIn.pidFile) +
        "\n"
        "first=; conf=; previous=\n"
        "for a in \"$@\"; do\n"
        "  if [ \"$previous\" = -conf ]; then [ -z \"$first\" ] && first=$a; conf=$a; fi\n"
        "  previous=$a\n"
        "done\n"
        "[ -n \"$conf\" ] && cp \"$conf\" " +
        shellQuoted(standIn.lastConf) +
        "\n"
        "[ -n \"$first\" ] && cp \"$first\" " +
        shellQuoted(standIn.firstConf) +
        " 2>/dev/null\n"
        "mv \"$args.part\" \"$args\"\n";
    // The record, then the signal's own end: the trap is taken away and the
    // signal sent again.
    for (const char* name : {"TERM", "INT", "HUP"})
        script += QByteArray("trap \"echo ") + name + " > " + shellQuoted(standIn.endSignalFile) +
                  "; trap - " + name + "; kill -" + name + " $$\" " + name + "\n";
    if (options.ignoresEndSignals)
        script += "trap '' TERM INT HUP\n";
    if (!options.waitFor.isEmpty())
        script += "while [ ! -e " + shellQuoted(options.waitFor) + " ]; do sleep 0.01; done\n";
    script += "touch " + shellQuoted(standIn.doneFile) + "\n";
    if (!options.errorText.isEmpty())
        script += "printf '%s' " + shellQuoted(QString::fromUtf8(options.errorText)) + " >&2\n";
    // No core file is left behind by a signal that would write one.
    if (options.signal != 0)
        script += "ulimit -c 0\nkill -" + QByteArray::number(options.signal) + " $$\n";
    script += "exit " + QByteArray::number(options.exitCode) + "\n";
    QFile file(base);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        qFatal("cannot write the stand-in emulator %s", qPrintable(base));
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                        QFileDevice::ExeOther);
    return standIn;
}

void touch(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
}

} // namespace kelvarin::test
