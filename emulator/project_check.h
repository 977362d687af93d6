#pragma once
// The check of a project against the emulator that runs it: the emulator
// reads the project file (its [autoexec] left out) and the launch file as
// Start passes them, and a probe asks it with `config -get` for every key it
// read from them. Each setting of the window and each other key of the file
// gets a verdict from what the emulator answered and what it lists.

#include "emulator/configuration_harvest.h"
#include "emulator/emulator_settings.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelvarin {

enum class Verdict {
    Applied,       // the emulator uses what the window shows
    Replaced,      // it refused the value and uses another
    OutsideListed, // it kept a value outside the values it lists
    UnknownKey,    // it does not know the key and ignores it
    OtherSection,  // it reads the key under another section
    WrittenTwice,  // the file holds the key more than once
    NotApplicable, // the emulator has no equivalent of the setting
};

// The verdict as the table shows it, e.g. "outside listed values".
QString verdictText(Verdict verdict);

struct CheckRow {
    QString setting;  // a setting of the window by its stored key, or a key of the file
    QString window;   // what the window shows (the file's value for other keys)
    QString emulator; // what the emulator answered, "key=value" for each key a setting becomes
    Verdict verdict = Verdict::Applied;
    QString detail; // e.g. "sbtyp: did you mean sbtype?"; empty when applied
};

struct ProjectCheck {
    QString emulator; // e.g. "DOSBox 0.74-3"
    QList<CheckRow> rows;
    QString error; // why there is no check: the emulator could not be run or gave no answer

    qsizetype problems() const;
};

// Checks `projectFile` (the project's configuration file as the emulator
// would read it) with `program`, a path or a name on the search path.
// With a `captureFolder`, the launch file names it, and a row says whether
// the emulator took it. A relative language file resolves against
// `languageFolder` (emulator/launch_file.h); one that is not there is named
// as the check's error, since the emulator would end at start-up.
ProjectCheck checkProject(const QString& program, const QByteArray& projectFile,
                          const QString& captureFolder = QString(),
                          const QString& languageFolder = QString());

// What a Save tells of the settings changed from `stored` to `shown`, from
// what `learned` lists for the keys they are written in: each value it would
// replace or does not list, e.g. "irq: 99 is not one of 7, 5, 3, 9, 10, 11,
// 12". Nothing is refused.
QStringList unlistedValues(const Learned& learned, const EmulatorSettings& stored,
                           const EmulatorSettings& shown);

// The check as a text table: a heading line, one line per row, and a last
// line naming the count of problems; control characters of the file and of
// the emulator's answers printed escaped.
QString checkTableText(const ProjectCheck& check);

// The status bar text after a check, e.g. "Check with DOSBox 0.74-3: 2 problems".
QString checkSummaryText(const ProjectCheck& check);

} // namespace kelvarin
