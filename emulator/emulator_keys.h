#pragma once
// What a configuration file means to the emulator that reads it, in the
// settings of the main window, and how a Save keeps the keys the emulators
// read in step with the settings it stores. The keys are those of
// emulatorKeyTable (emulator/emulator_settings.h).

#include "emulator/dosbox_conf.h"
#include "emulator/emulator_settings.h"

namespace kelvarin {

// The settings as the window shows them: for each setting the value decoded
// from an emulator's own key when the file holds one (the last occurrence),
// else the stored key, else the default.
EmulatorSettings settingsFromConf(const DosboxConf& conf);

// The file after a Save of `shown`: every occurrence of each stored key holds
// the stored value, and each emulator key already in the file is rewritten
// only where it no longer means what `shown` says. No key is added or removed.
DosboxConf keptInStep(const DosboxConf& conf, const EmulatorSettings& shown);

// The text a Save stores for the setting.
QByteArray storedText(const SettingEntry& setting, const EmulatorSettings& settings);

// Whether the emulator's memory can hold both pools at the sizes shown.
bool memoryFits(const EmulatorSettings& settings, Dialect dialect);

} // namespace kelvarin
