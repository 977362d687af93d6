#pragma once
// What is unsaved of the current project, in one place: the target, the
// drives, the emulator choice and the settings as the window shows them,
// each beside its copy as last loaded or saved. A Save makes the shown
// values the saved ones; a Discard shows the saved ones again.

#include "emulator/emulator_settings.h"
#include "store/project_drives.h"

#include <QString>
#include <optional>

namespace kelvarin {

struct ProjectDraft {
    QString target;
    QString savedTarget;
    ProjectDrives drives; // the drives shown, which Start mounts
    ProjectDrives savedDrives;
    QString emulator; // the executable the project chose; empty for the default
    QString savedEmulator;
    // The settings as the window's controls showed them after the last load
    // or Save: the controls' own reading of the file's values, which is what
    // an unchanged window shows again.
    EmulatorSettings shownAfterLoad;
    // The settings as last loaded from the file or saved: a Save warns only
    // of values the user changed.
    EmulatorSettings savedSettings;

    bool drivesUnsaved() const { return drives != savedDrives; }
    // Whether the target, the drives or the emulator choice are unsaved.
    bool hasUnsavedEdits() const {
        return target != savedTarget || drivesUnsaved() || emulator != savedEmulator;
    }
    // The settings `shown` when they differ from those shown after the load.
    std::optional<EmulatorSettings> unsavedSettings(const EmulatorSettings& shown) const {
        return shown != shownAfterLoad ? std::optional(shown) : std::nullopt;
    }
    // Whether anything the window shows with `shown` settings is unsaved.
    bool hasUnsavedChanges(const EmulatorSettings& shown) const {
        return shown != shownAfterLoad || hasUnsavedEdits();
    }
};

} // namespace kelvarin
