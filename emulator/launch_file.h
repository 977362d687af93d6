#pragma once
// The second configuration file Start passes after the project's: every
// setting in the spelling of the emulator that runs, so that each takes
// effect there, and the names of those it cannot represent.

#include "emulator/emulator_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvarin {

struct LaunchFile {
    QByteArray bytes;       // configuration text, without [autoexec]
    QStringList notApplied; // stored keys of the settings the emulator cannot take as shown
    QStringList changes;    // what the emulator will run otherwise than shown, see emulatorChanges
};

// Staging warns of a memsize above this many MB.
inline constexpr int stagingMemoryAdvised = 31;

// What the emulator makes of settings it takes, where that is not what the
// window shows: Tandy beside the Sound Blaster on Staging, CMS turning the
// card into an SB 2.0, memory above what Staging advises. One text each.
QStringList emulatorChanges(const EmulatorSettings& settings, Dialect dialect);
// The text after the command line that names them, with a leading blank;
// empty when there are none.
QString emulatorChangesText(const QString& emulatorLabel, const QStringList& changes);

// The launch file for a project file (nothing: it does not exist) and the
// emulator's dialect. A key the project file already sets in the emulator's
// own spelling, in a form it accepts, is left to it. Settings at their
// defaults are never named as not applied. With `unsaved` settings the file
// makes the emulator run those instead of the project file's.
// With a `captureFolder` the emulator writes its captures (screenshots,
// recordings) there, unless the project file names a folder of its own in
// the emulator's spelling (captureKey()).
// With a `languageFolder` a relative language file the project file names
// is given resolved against it (resolvedLanguageFile).
LaunchFile buildLaunchFile(const std::optional<QByteArray>& projectFile, Dialect dialect,
                           const std::optional<EmulatorSettings>& unsaved = std::nullopt,
                           const QString& captureFolder = QString(),
                           const QString& languageFolder = QString());

// The language file `projectFile` names, as DOSBox finds it: 0.74-3 resolves
// a relative path against the folder of the configuration file that names
// it ("Can't load messages: <that folder>/german.lng"), which for an
// imported project is the original's, `languageFolder`. Empty when none is
// named, or when a relative one has no folder to resolve against.
QString resolvedLanguageFile(const QByteArray& projectFile, const QString& languageFolder);
// Why the emulator would end at start-up: the language file named is not a
// file. Empty when it is, or cannot be told.
QString missingLanguageReason(const QByteArray& projectFile, const QString& languageFolder);

// A key the main window's settings give the emulator (emulatorKeyTable), with
// the value it reads at Start: the launch file's, else the project file's own.
struct StartedKey {
    QByteArray section;
    QByteArray key;
    QByteArray value;
    unsigned settings; // settingBit()s of the settings it carries
};
// Every such key of `dialect` the emulator reads a value for at Start of the
// project file as saved.
QList<StartedKey> startedKeys(const std::optional<QByteArray>& projectFile, Dialect dialect);

// The section and key the emulator reads its capture folder from: 0.74,
// DOSBox-X and Staging before 0.80 [dosbox] captures, Staging since 0.80
// [capture] capture_dir.
std::pair<const char*, const char*> captureKey(Dialect dialect);

// The text after the command line that names the settings not applied, with
// a leading blank; empty when there are none.
QString notAppliedText(const QString& emulatorLabel, const QStringList& settings);
// The text after the command line of a run with settings not saved yet.
QString unsavedSettingsText();

} // namespace kelvarin
