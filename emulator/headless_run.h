#pragma once
// One emulator run with no window, no sound and nothing of the user's: a
// private home and configuration folders, a temporary folder as working
// directory mounted as a drive for the answers, commands in a generated
// [autoexec] that ends in exit, stdin from the null device and a time limit.
// Every file of the run is removed when it returns.

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvarin {

// The drive the answer folder is mounted as; the project's own drives are not
// mounted during a check, so any letter is free.
inline constexpr char headlessAnswerDrive = 'Y';

// How long a headless run may take: the emulator's own start-up takes about a
// second.
inline constexpr int headlessTimeLimitMs = 10000;

// Answer files larger than this are not read whole (a configuration file of
// today is a few ten kilobytes).
inline constexpr qsizetype maxAnswerBytes = 4 * 1024 * 1024;

struct HeadlessRun {
    QString program;            // a path, or a name looked up on the search path
    QByteArrayList configFiles; // texts passed as -conf files, in this order
    QByteArrayList commands;    // DOS commands, run on the answer drive before exit
    QStringList answerFiles;    // files the commands write there, as the emulator names them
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

struct HeadlessAnswer {
    QString failure;                  // why there is no answer; empty when the run ended
    QHash<QString, QByteArray> files; // the answer files found, at most maxAnswerBytes + 1 each

    bool answered() const { return failure.isEmpty(); }
};

// The wait is a local event loop, so windows keep working meanwhile.
HeadlessAnswer runHeadless(const HeadlessRun& run);

} // namespace kelvarin
