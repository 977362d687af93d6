#pragma once
// The emulator choice: the default emulator and those the user added, each
// with what it is; the one an import preselects for a plan and the
// executable that verifies it; and what a project's chosen emulator will not
// apply of what Start would run, named before the Save.

#include "emulator/emulator_recognition.h"
#include "emulator/emulator_settings.h"
#include "import/import_planner.h"
#include "import/import_verify.h"
#include "store/store_paths.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvarin {

struct EmulatorListing {
    QString path;                // empty for the default
    QString program;             // what runs: the path, or the default's executable
    QString description;         // see emulatorDescription()
    Dialect dialect = Dosbox074; // what it was recognised as

    // "default (DOSBox 0.74-3)", "/usr/bin/dosbox-x (DOSBox-X 2026.08.02)"
    QString label() const;
};

// The default emulator and those added to the data folder of `paths`, each
// asked what it is; reads the index as stored and writes nothing.
QList<EmulatorListing> listEmulators(const StorePaths& paths, EmulatorRecognizer& recognizer);

// Adds the executable (from the picker or a drop) to the list.
void addListedEmulator(const StorePaths& paths, const QString& path);

// The emulator an import preselects for a plan: the first listed emulator of
// the kind its configuration file was written for; the default (an empty
// text) for 0.74's files, for games without one, and when the list has none
// of that kind.
QString emulatorMeantFor(const ImportPlan& plan, const QList<EmulatorListing>& emulators);

// How the plan's project is verified: with the executable of the plan's
// emulator among `emulators`, run in the data folder of `paths`.
VerifySetup verifySetup(const ImportPlan& plan, const QList<EmulatorListing>& emulators,
                        const StorePaths& paths);

// The emulator a project chose (`path`, empty for the default), the program
// Start runs for it, and what that program was recognised as.
struct ChosenEmulator {
    QString path;
    QString program;
    EmulatorIdentity identity;
};

// The status text of a choice: which settings of `projectFile` (with the
// window's `unsavedSettings` when they differ from those saved) the chosen
// emulator will not apply, from the launch file Start would write and the
// keys the emulator reports it reads, and what it runs differently.
QString emulatorChoiceText(const ChosenEmulator& chosen, const QString& projectName,
                           const std::optional<QByteArray>& projectFile,
                           const std::optional<EmulatorSettings>& unsavedSettings);

} // namespace kelvarin
