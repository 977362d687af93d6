#pragma once
// A stand-in for DOSBox in tests: a shell script that records the arguments it
// was given (one per line), its working directory and the text of the last
// configuration file it was given (the launch file), optionally waits until a
// file appears, marks its end and exits with a chosen code or kills itself
// with a chosen signal, as a crashing emulator ends. Asked for its version,
// it answers at once as DOSBox 0.74-3 does (or with a chosen text) and
// records nothing.

#include <QString>
#include <QStringList>

namespace kelvarin::test {

struct StandIn {
    QString program;  // the script
    QString argsFile; // its arguments, one per line, written at start
    QString cwdFile;  // its working directory
    QString doneFile; // created just before it exits
    QString lastConf; // a copy of the file of its last -conf option

    bool started() const;
    bool ended() const;
    QStringList receivedArguments() const;
    QString workingDirectory() const;
    QByteArray lastConfText() const;
};

struct StandInOptions {
    int exitCode = 0;
    QString waitFor; // when set, the script ends only once this file exists
    int signal = 0;  // when set, the script ends by this signal, not by exiting
    QString versionText = QStringLiteral("DOSBox version 0.74-3, copyright 2002-2019 DOSBox Team.");
};

// Writes the script `fileName` into `dir`, with its records beside it.
StandIn writeStandIn(const QString& dir, const QString& fileName,
                     const StandInOptions& options = {});

// Creates an empty file (a gate a waiting stand-in is held by).
void touch(const QString& path);

} // namespace kelvarin::test
