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
// only where it no longer means what `shown` says; memsize stays while the
// pools shown are those the file gives, else it grows to what they need. No
// key is added or removed.
DosboxConf keptInStep(const DosboxConf& conf, const EmulatorSettings& shown);

// The text a Save stores for the setting.
QByteArray storedText(const SettingEntry& setting, const EmulatorSettings& settings);

// Whether the emulator's memory can hold both pools at the sizes shown.
bool memoryFits(const EmulatorSettings& settings, Dialect dialect);

// Staging 0.82 and later read the cycles from their own keys, cpu_cycles and
// cpu_cycles_protected, while the file's cycles is blank or missing.
inline constexpr unsigned stagingWithCycleKeys = Staging082 | Staging083;
// The cycles a file gives in Staging's keys, as the window shows them:
// "max", "auto", "auto N" or "N" where the cycles key would say the same, else
// "N, protected mode M"; nothing when the file's cycles decides or the file
// holds neither key.
std::optional<QString> stagingCycles(const DosboxConf& conf);
// The values of cpu_cycles and cpu_cycles_protected that mean the cycles
// shown, or nothing when those keys cannot say them ("max 80%", "auto
// limit 50000").
std::optional<std::pair<QByteArray, QByteArray>> stagingCycleKeys(const QString& cycles);
// Whether a Save leaves the stored cycles key out of the file: the file gives
// the cycles in Staging's keys and they still say what is shown (the stored
// key, which Staging reads first, would override them), or the stored key
// cannot say what is shown.
bool cyclesLeftToStagingKeys(const DosboxConf& conf, const QString& shownCycles);

// Staging (0.82 and later) shuts its second DMA controller (channels 4-7)
// down for any Tandy setting, and Tandy's DAC takes 8-bit DMA 1, each time
// shutting the Sound Blaster down on them. With both ticked...
bool tandyBesideBlaster(const EmulatorSettings& settings, Dialect dialect);
// ...an SB16's high DMA above 3 becomes its 8-bit one, which the SB16 then
// uses for both (nothing when the high DMA stays)...
std::optional<QByteArray> hdmaBesideTandy(const EmulatorSettings& settings, Dialect dialect);
// ...and Tandy goes without its DAC ("psg") where the card is on DMA 1.
bool tandyWithoutDac(const EmulatorSettings& settings, Dialect dialect);

} // namespace kelvarin
