#pragma once
// Stand-ins for emulators asked headless: shell scripts that answer
// --version as a chosen emulator and otherwise run a given body in the
// working directory the run gives them, counting their runs.

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>

namespace kelvarin::test {

inline const QByteArray dosbox074Version =
    "DOSBox version 0.74-3, copyright 2002-2019 DOSBox Team.";

inline QByteArray shellQuoted(const QString& text) {
    QByteArray bytes = QFile::encodeName(text);
    bytes.replace('\'', "'\\''");
    return '\'' + bytes + '\'';
}

// The script `name` in `dir`: prints `version` for --version, else appends a
// line to `name`.runs and runs `body`.
inline QString writeEmulatorScript(const QString& dir, const QString& name, const QByteArray& body,
                                   const QByteArray& version = dosbox074Version) {
    const QString path = QDir(dir).filePath(name);
    writeBytes(path, "#!/bin/sh\nif [ \"$1\" = --version ]; then echo " +
                         shellQuoted(QString::fromUtf8(version)) + "; exit 0; fi\necho run >> " +
                         shellQuoted(path + QStringLiteral(".runs")) + "\n" + body + "\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

// How often the script ran other than for --version.
inline int scriptRuns(const QString& script) {
    QFile runs(script + QStringLiteral(".runs"));
    return runs.open(QIODevice::ReadOnly) ? static_cast<int>(runs.readAll().count('\n')) : 0;
}

} // namespace kelvarin::test
