#pragma once
// A stand-in for DOSBox in tests: a shell script that records the arguments it
// was given (one per line), its working directory and the texts of the first
// and the last configuration file it was given (the drive file when the
// project has drives, and the launch file), optionally waits until a
// file appears, marks its end and exits with a chosen code or kills itself
// with a chosen signal, as a crashing emulator ends. An end signal (SIGTERM,
// SIGINT, SIGHUP) that reaches it is recorded by its name before it ends the
// script as it would have without the record. Asked for its version,
// it answers at once as DOSBox 0.74-3 does (or with a chosen text) and
// records nothing.

#include <QString>
#include <QStringList>

namespace kelvarin::test {

struct StandIn {
    QString program;       // the script
    QString argsFile;      // its arguments, one per line, written at start
    QString cwdFile;       // its working directory
    QString doneFile;      // created just before it exits
    QString lastConf;      // a copy of the file of its last -conf option
    QString firstConf;     // a copy of the file of its first -conf option, when it is there
    QString pidFile;       // its process id, written at start
    QString endSignalFile; // the name of the end signal that reached it: TERM, INT or HUP

    bool started() const;
    bool ended() const;
    QStringList receivedArguments() const;
    QString workingDirectory() const;
    QByteArray lastConfText() const;
    QByteArray firstConfText() const;
    qint64 processId() const;
    QByteArray endSignal() const; // empty while none reached it
};

struct StandInOptions {
    int exitCode = 0;
    QString waitFor = {};           // when set, the script ends only once this file exists
    int signal = 0;                 // when set, the script ends by this signal, not by exiting
    QByteArray errorText = {};      // written to its error stream before it ends
    bool ignoresEndSignals = false; // SIGTERM, SIGINT and SIGHUP do not end it
    QString versionText = QStringLiteral("DOSBox version 0.74-3, copyright 2002-2019 DOSBox Team.");
};

// Writes the script `fileName` into `dir`, with its records beside it.
StandIn writeStandIn(const QString& dir, const QString& fileName,
                     const StandInOptions& options = {});

// Creates an empty file (a gate a waiting stand-in is held by).
void touch(const QString& path);

} // namespace kelvarin::test
