#pragma once
// The fifteen emulator settings of a project and the one table that declares
// each of them: its section and key in the configuration file, its default
// and its stored form. Loading, saving, showing and reading back all walk
// this table. Beside it, the table of the keys the emulators of today read
// for these settings.

#include "store/ini_file.h" // storedTrue, storedFalse

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace kelvarin {

// The settings in their stored text forms; a flag is stored as "true"/"false".
struct EmulatorSettings {
    QString cycles;
    QString sbBase;
    QString sbIrq;
    QString sbDma;
    QString sbHdma;
    bool sbEnabled = false;
    bool sbAdlib = false;
    bool sbCms = false;
    bool speakerSinewave = false;
    bool speakerTandy = false;
    QString emsSize;
    QString xmsSize;
    QString sensitivity;
    bool fullscreen = false;
    bool autolock = false;

    friend bool operator==(const EmulatorSettings&, const EmulatorSettings&) = default;
};

// One setting. Exactly one of `text` and `flag` is set.
struct SettingEntry {
    const char* section;
    const char* key;
    QString EmulatorSettings::*text = nullptr;
    bool EmulatorSettings::*flag = nullptr;
    // The value of a missing key.
    const char* defaultText = ""; // text settings
    bool defaultFlag = false;     // flags

    bool isFlag() const { return flag != nullptr; }
};

// In the order a new configuration file receives its keys. The Sound Blaster
// and its FM chip are ticked when their keys are missing, as in the DOSBox
// these keys come from.
inline constexpr std::array<SettingEntry, 15> settingTable{{
    {"cpu", "cycles", &EmulatorSettings::cycles, nullptr, "40000", false},
    {"sblaster", "base", &EmulatorSettings::sbBase, nullptr, "220", false},
    {"sblaster", "irq", &EmulatorSettings::sbIrq, nullptr, "7", false},
    {"sblaster", "dma", &EmulatorSettings::sbDma, nullptr, "1", false},
    {"sblaster", "hdma", &EmulatorSettings::sbHdma, nullptr, "5", false},
    {"sblaster", "enabled", nullptr, &EmulatorSettings::sbEnabled, "", true},
    {"sblaster", "adlib", nullptr, &EmulatorSettings::sbAdlib, "", true},
    {"sblaster", "cms", nullptr, &EmulatorSettings::sbCms, "", false},
    {"speaker", "sinewave", nullptr, &EmulatorSettings::speakerSinewave, "", false},
    {"speaker", "tandy", nullptr, &EmulatorSettings::speakerTandy, "", false},
    {"dos", "emssize", &EmulatorSettings::emsSize, nullptr, "4", false},
    {"dos", "xmssize", &EmulatorSettings::xmsSize, nullptr, "8", false},
    {"sdl", "sensitivity", &EmulatorSettings::sensitivity, nullptr, "100", false},
    {"sdl", "fullscreen", nullptr, &EmulatorSettings::fullscreen, "", false},
    {"sdl", "autolock", nullptr, &EmulatorSettings::autolock, "", false},
}};

// The default of the text setting `text`, as its row in settingTable says.
constexpr const char* defaultOf(QString EmulatorSettings::*text) {
    for (const SettingEntry& setting : settingTable) {
        if (setting.text == text)
            return setting.defaultText;
    }
    return "";
}

// Every setting at the value a missing key gives.
EmulatorSettings defaultSettings();

// Whether the setting has the value a missing key gives (texts compared
// without the blanks a masked edit pads them with).
bool isAtDefault(const SettingEntry& setting, const EmulatorSettings& settings);

// The emulators that read these settings under different keys or values,
// as bits of a set. An emulator that is not recognised is read as DOSBox 0.74.
enum Dialect : unsigned {
    Dosbox074 = 1u << 0,        // DOSBox 0.74 and SVN builds
    StagingBefore080 = 1u << 1, // DOSBox Staging before 0.80
    Staging080 = 1u << 2,       // DOSBox Staging 0.80 and 0.81
    Staging082 = 1u << 3,       // DOSBox Staging 0.82
    Staging083 = 1u << 4,       // DOSBox Staging 0.83 and later
    DosboxX = 1u << 5,
};
inline constexpr unsigned anyStaging = StagingBefore080 | Staging080 | Staging082 | Staging083;
inline constexpr unsigned anyDialect = Dosbox074 | anyStaging | DosboxX;
// Staging with the [mouse] section and cms key of today.
inline constexpr unsigned stagingWithMouse = Staging080 | Staging082 | Staging083;
inline constexpr unsigned stagingWithCms = Staging082 | Staging083;

// The bit of a setting of settingTable, named by its stored key.
constexpr unsigned settingBit(std::string_view key) {
    for (std::size_t i = 0; i < settingTable.size(); ++i)
        if (key == settingTable[i].key)
            return 1u << i;
    throw "no such setting"; // a misspelt name stops the build
}

// One key an emulator reads: in which emulators, which settings it carries,
// how the settings are written under it, and which values it accepts. A key
// of the same name as the stored one (cycles, irq, ...) is listed too: its
// accepted values differ between emulators.
struct EmulatorKeyEntry {
    unsigned dialects;
    const char* section;
    const char* key;
    unsigned settings; // settingBit()s
    // The value for `dialect`; nothing when the emulator cannot take the
    // settings as they are.
    std::optional<QByteArray> (*encode)(const EmulatorSettings& settings, Dialect dialect);
    // Whether the emulator takes `value` (as written in the file) under this key.
    bool (*accepts)(QByteArrayView value, Dialect dialect);
};

namespace emulatorKeys {
std::optional<QByteArray> cycles(const EmulatorSettings&, Dialect);
std::optional<QByteArray> sbBase(const EmulatorSettings&, Dialect);
std::optional<QByteArray> sbIrq(const EmulatorSettings&, Dialect);
std::optional<QByteArray> sbDma(const EmulatorSettings&, Dialect);
std::optional<QByteArray> sbHdma(const EmulatorSettings&, Dialect);
std::optional<QByteArray> sbType(const EmulatorSettings&, Dialect);
std::optional<QByteArray> oplMode(const EmulatorSettings&, Dialect);
std::optional<QByteArray> cms(const EmulatorSettings&, Dialect);
std::optional<QByteArray> tandy(const EmulatorSettings&, Dialect);
std::optional<QByteArray> ems(const EmulatorSettings&, Dialect);
std::optional<QByteArray> xms(const EmulatorSettings&, Dialect);
std::optional<QByteArray> memsize(const EmulatorSettings&, Dialect);
std::optional<QByteArray> sensitivity(const EmulatorSettings&, Dialect);
std::optional<QByteArray> mouseSensitivity(const EmulatorSettings&, Dialect);
std::optional<QByteArray> fullscreen(const EmulatorSettings&, Dialect);
std::optional<QByteArray> autolock(const EmulatorSettings&, Dialect);
std::optional<QByteArray> mouseCapture(const EmulatorSettings&, Dialect);

bool acceptsCycles(QByteArrayView, Dialect);
bool acceptsSbBase(QByteArrayView, Dialect);
bool acceptsIrq(QByteArrayView, Dialect);
bool acceptsDma(QByteArrayView, Dialect);
bool acceptsSbType(QByteArrayView, Dialect);
bool acceptsOplMode(QByteArrayView, Dialect);
bool acceptsOnOffAuto(QByteArrayView, Dialect);
bool acceptsEms(QByteArrayView, Dialect);
bool acceptsBoolean(QByteArrayView, Dialect);
bool acceptsMemsize(QByteArrayView, Dialect);
bool acceptsSensitivity(QByteArrayView, Dialect);
bool acceptsMouseCapture(QByteArrayView, Dialect);
} // namespace emulatorKeys

inline constexpr std::array<EmulatorKeyEntry, 17> emulatorKeyTable{{
    {anyDialect, "cpu", "cycles", settingBit("cycles"), emulatorKeys::cycles,
     emulatorKeys::acceptsCycles},
    {anyDialect, "sblaster", "sbbase", settingBit("base"), emulatorKeys::sbBase,
     emulatorKeys::acceptsSbBase},
    {anyDialect, "sblaster", "irq", settingBit("irq"), emulatorKeys::sbIrq,
     emulatorKeys::acceptsIrq},
    {anyDialect, "sblaster", "dma", settingBit("dma"), emulatorKeys::sbDma,
     emulatorKeys::acceptsDma},
    {anyDialect, "sblaster", "hdma", settingBit("hdma"), emulatorKeys::sbHdma,
     emulatorKeys::acceptsDma},
    {anyDialect, "sblaster", "sbtype", settingBit("enabled") | settingBit("cms"),
     emulatorKeys::sbType, emulatorKeys::acceptsSbType},
    {anyDialect, "sblaster", "oplmode", settingBit("adlib") | settingBit("cms"),
     emulatorKeys::oplMode, emulatorKeys::acceptsOplMode},
    {stagingWithCms | DosboxX, "sblaster", "cms", settingBit("cms"), emulatorKeys::cms,
     emulatorKeys::acceptsOnOffAuto},
    {anyDialect, "speaker", "tandy", settingBit("tandy"), emulatorKeys::tandy,
     emulatorKeys::acceptsOnOffAuto},
    {anyDialect, "dos", "ems", settingBit("emssize"), emulatorKeys::ems, emulatorKeys::acceptsEms},
    {anyDialect, "dos", "xms", settingBit("xmssize"), emulatorKeys::xms,
     emulatorKeys::acceptsBoolean},
    {anyDialect, "dosbox", "memsize", settingBit("emssize") | settingBit("xmssize"),
     emulatorKeys::memsize, emulatorKeys::acceptsMemsize},
    {Dosbox074 | StagingBefore080 | DosboxX, "sdl", "sensitivity", settingBit("sensitivity"),
     emulatorKeys::sensitivity, emulatorKeys::acceptsSensitivity},
    {stagingWithMouse, "mouse", "mouse_sensitivity", settingBit("sensitivity"),
     emulatorKeys::mouseSensitivity, emulatorKeys::acceptsSensitivity},
    {anyDialect, "sdl", "fullscreen", settingBit("fullscreen"), emulatorKeys::fullscreen,
     emulatorKeys::acceptsBoolean},
    {Dosbox074 | StagingBefore080 | DosboxX, "sdl", "autolock", settingBit("autolock"),
     emulatorKeys::autolock, emulatorKeys::acceptsBoolean},
    {stagingWithMouse, "mouse", "mouse_capture", settingBit("autolock"), emulatorKeys::mouseCapture,
     emulatorKeys::acceptsMouseCapture},
}};

} // namespace kelvarin
