/*
 * Both functions reach the fields through the member pointers of settingTable, so a new row needs
 * no change here.
 */
#include "emulator/emulator_settings.h"

namespace kelvarin {

EmulatorSettings defaultSettings() {
    EmulatorSettings settings;
    for (const SettingEntry& setting : settingTable) {
        if (setting.isFlag())
            settings.*setting.flag = setting.defaultFlag;
        else
            settings.*setting.text = QString::fromLatin1(setting.defaultText);
    }
    return settings;
}

bool isAtDefault(const SettingEntry& setting, const EmulatorSettings& settings) {
    if (setting.isFlag())
        return settings.*setting.flag == setting.defaultFlag;
    // Text is compared, not numbers: "220 " equals the default "220", "0220" does not.
    return (settings.*setting.text).trimmed() == QLatin1String(setting.defaultText);
}

} // namespace kelvarin
