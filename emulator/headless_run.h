#pragma once
// One emulator run with no window, no sound and nothing of the user's: a
// private home and configuration folders, a temporary folder as working
// directory mounted as a drive for the answers, commands in a generated
// [autoexec], stdin from the null device and a time limit. Each emulator is
// run the way it runs without a window (measured on DOSBox 0.74-3, Staging
// 0.82.2 and 0.83.0-RC1, DOSBox-X 2026.08.02): its video driver, the settings
// and options it needs to start and to end. Every file of the run is removed
// when it returns.

#include "emulator/emulator_settings.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvarin {

// How long a headless run may take: the emulator's own start-up takes about a
// second.
inline constexpr int headlessTimeLimitMs = 10000;

// Answer files larger than this are not read whole (a configuration file of
// today is a few ten kilobytes).
inline constexpr qsizetype maxAnswerBytes = 4 * 1024 * 1024;

// The drive the answer folder is mounted as: one that no emulator mounts by
// itself (every one has Z:, Staging its tools on a read-only Y:); the
// project's own drives are not mounted during a headless run.
inline constexpr char headlessAnswerDrive = 'K';

struct HeadlessRun {
    QString program;            // a path, or a name looked up on the search path
    QByteArrayList configFiles; // texts passed as -conf files, in this order
    QByteArrayList commands;    // DOS commands, run on the answer drive before exit
    QStringList answerFiles;    // files the commands write there, as the emulator names them
    Dialect dialect = Dosbox074;
    int timeLimitMs = headlessTimeLimitMs;
    // Where the emulator runs; empty: a temporary folder of the run.
    QString workingDir = {};
    // Variables set over the private environment (e.g. the user's HOME, for a
    // "~" the emulator is to resolve as its user's launcher would).
    QHash<QString, QString> environment = {};
    // The answer drive mounted before the files' own [autoexec] lines run, so
    // that those lines can write answers (as "Y:\\NAME") too.
    bool answerDriveFirst = false;
    // Asked while the emulator runs; true ends the run, which then fails.
    std::function<bool()> cancelled = {};
};

// Whether a headless run in `dialect` sets the key itself, whatever the
// configuration files say (Staging 0.82 starts without a window only when it
// does not capture the mouse): its answer says nothing of the files.
bool headlessRunSets(Dialect dialect, QByteArrayView section, QByteArrayView key);

struct HeadlessAnswer {
    QString failure;                  // why there is no answer, one line; empty when the run ended
    bool timedOut = false;            // the time limit ended the run
    QString lastErrorLine;            // what the emulator wrote last to its error stream
    QHash<QString, QByteArray> files; // the answer files found, at most maxAnswerBytes + 1 each

    bool answered() const { return failure.isEmpty(); }
};

// `failure` followed by the emulator's last error line, when it wrote one.
QString withCause(const QString& failure, const QString& lastErrorLine);

// The wait is a local event loop, so windows keep working meanwhile.
HeadlessAnswer runHeadless(const HeadlessRun& run);

} // namespace kelvarin
