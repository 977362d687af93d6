#pragma once
// The fifteen emulator settings of a project and the one table that declares
// each of them: its section and key in the configuration file, its default,
// its stored form, and the masked edit or check box that shows it. Loading,
// saving, showing and reading back all walk this table.

#include <QString>
#include <array>

namespace kelvarin {

// The settings in their stored text forms; a flag is stored as "true"/"false".
struct ProfileSettings {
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

    friend bool operator==(const ProfileSettings&, const ProfileSettings&) = default;
};

// One setting. Exactly one of `text` and `flag` is set: a text setting is
// shown in a masked edit, a flag in a check box.
struct SettingEntry {
    const char* section;
    const char* key;
    QString ProfileSettings::*text = nullptr;
    bool ProfileSettings::*flag = nullptr;
    // The value of a missing key: a text setting's text; a flag is then unset.
    const char* defaultText = "";
    const char* mask = "";  // the masked edit's mask (text settings)
    const char* objectName; // the control that shows the setting

    bool isFlag() const { return flag != nullptr; }
};

// In the order a new configuration file receives its keys.
inline constexpr std::array<SettingEntry, 15> settingTable{{
    {"cpu", "cycles", &ProfileSettings::cycles, nullptr, "40000", "99999999;0;_", "MaskEdit2"},
    {"sblaster", "base", &ProfileSettings::sbBase, nullptr, "220", "999;0;_", "MaskEdit3"},
    {"sblaster", "irq", &ProfileSettings::sbIrq, nullptr, "7", "99;0;_", "MaskEdit4"},
    {"sblaster", "dma", &ProfileSettings::sbDma, nullptr, "1", "99;0;_", "MaskEdit5"},
    {"sblaster", "hdma", &ProfileSettings::sbHdma, nullptr, "5", "99;0;_", "MaskEdit6"},
    {"sblaster", "enabled", nullptr, &ProfileSettings::sbEnabled, "", "", "CheckBox5"},
    {"sblaster", "adlib", nullptr, &ProfileSettings::sbAdlib, "", "", "CheckBox6"},
    {"sblaster", "cms", nullptr, &ProfileSettings::sbCms, "", "", "CheckBox7"},
    {"speaker", "sinewave", nullptr, &ProfileSettings::speakerSinewave, "", "", "CheckBox8"},
    {"speaker", "tandy", nullptr, &ProfileSettings::speakerTandy, "", "", "CheckBox9"},
    {"dos", "emssize", &ProfileSettings::emsSize, nullptr, "4", "9999;1;_", "MaskEdit7"},
    {"dos", "xmssize", &ProfileSettings::xmsSize, nullptr, "8", "9999;1;_", "MaskEdit8"},
    {"sdl", "sensitivity", &ProfileSettings::sensitivity, nullptr, "100", "99999999;1;_",
     "MaskEdit1"},
    {"sdl", "fullscreen", nullptr, &ProfileSettings::fullscreen, "", "", "CheckBox1"},
    {"sdl", "autolock", nullptr, &ProfileSettings::autolock, "", "", "CheckBox4"},
}};

// Every setting at the value a missing key gives.
ProfileSettings defaultSettings();

// The stored forms of a flag.
inline constexpr char storedTrue[] = "true";
inline constexpr char storedFalse[] = "false";

} // namespace kelvarin
