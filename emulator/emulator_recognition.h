#pragma once
// Which emulator an executable is: its family and version, from what it
// prints for --version. The answer decides the keys and values its launch
// file is written in (emulator/emulator_settings.h).

#include "emulator/emulator_settings.h"
#include "launcher/process_wait.h"

#include <QDateTime>
#include <QHash>
#include <QString>

namespace kelvarin {

struct EmulatorIdentity {
    QString family;  // "DOSBox", "DOSBox Staging", "DOSBox-X"; empty when not recognised
    QString version; // as printed, e.g. "0.74-3", "0.82.2", "2026.08.02"
    Dialect dialect = Dosbox074;

    bool recognised() const { return !family.isEmpty(); }
    // The name for the status bar, e.g. "DOSBox-X 2026.08.02".
    QString label() const;

    friend bool operator==(const EmulatorIdentity&, const EmulatorIdentity&) = default;
};

// What an executable of the emulator list is, for the user: its name and
// version, "unknown, treated as DOSBox 0.74", or why it cannot run ("missing"
// for a file that has gone, "not a file" for a folder).
QString emulatorDescription(const QString& path, const EmulatorIdentity& identity);

// The identity in the text an executable printed for --version (its output
// and error streams together). Text that names no known emulator gives an
// unrecognised identity, read as DOSBox 0.74.
EmulatorIdentity parseVersionOutput(QByteArrayView output);

// How long --version may take before the executable is taken as unknown.
inline constexpr int versionTimeoutMs = 4000;

// Runs `<program> --version` once per executable while its path, size and
// modification time stay the same. The wait is a local event loop
// (launcher/process_wait.h), so the windows keep working.
class EmulatorRecognizer {
public:
    // `program` as Start runs it: a path, or a name looked up on the search path.
    EmulatorIdentity recognise(const QString& program);

    int waitDepth() const { return waits_.depth(); }
    int runs() const { return runs_; } // --version runs made so far

private:
    struct Known {
        qint64 size;
        QDateTime modified;
        EmulatorIdentity identity;
    };
    QByteArray versionOutput(const QString& executable);

    QHash<QString, Known> known_;
    ProcessWait waits_;
    int runs_ = 0;
};

} // namespace kelvarin
