#pragma once
// Models of DOSBox Staging 0.83.0-RC1 and 0.82.2 and DOSBox-X 2026.08.02 as
// executables for tests (support/model_emulator.cpp says what each does):
// a script per test that runs the model as one of them, with a record of
// what it ran and the file its config -wc writes.

#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace kelvarin::test {

struct ModelEmulator {
    QString program; // the script
    QString record;  // "ran C:\GAME.EXE", "BLASTER=A220 I7 D1 H5 T6" or "no BLASTER", one a line

    QByteArrayList recorded() const {
        QByteArray text = readBytes(record);
        if (text == missingFileBytes)
            return {};
        text.chop(text.endsWith('\n') ? 1 : 0);
        return text.isEmpty() ? QByteArrayList() : text.split('\n');
    }
};

inline QByteArray modelQuoted(const QString& text) {
    QByteArray bytes = QFile::encodeName(text);
    bytes.replace('\'', "'\\''");
    return '\'' + bytes + '\'';
}

// `profile`: "staging-0.83", "staging-0.82" or "dosbox-x". Without
// `endsWhenIdle` the model stays up after its commands, as the emulators do,
// unless told to end (--exit, -exit, exit).
inline ModelEmulator writeModelEmulator(const QString& dir, const QString& name,
                                        const char* profile, const QString& wcSample,
                                        bool endsWhenIdle = false) {
    const QString path = QDir(dir).filePath(name);
    const ModelEmulator model{path, path + QStringLiteral(".record")};
    writeBytes(path, QByteArray("#!/bin/sh\n") +
                         (endsWhenIdle ? "KELVARIN_MODEL_ENDS_WHEN_IDLE=1; export "
                                         "KELVARIN_MODEL_ENDS_WHEN_IDLE\n"
                                       : "") +
                         "exec " + modelQuoted(QStringLiteral(KELVARIN_MODEL_EMULATOR)) + ' ' +
                         profile + ' ' + modelQuoted(model.record) + ' ' + modelQuoted(wcSample) +
                         " \"$@\"\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return model;
}

} // namespace kelvarin::test
