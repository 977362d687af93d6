#include "store/profile_settings.h"

namespace kelvarin {

ProfileSettings defaultSettings() {
    ProfileSettings settings;
    for (const SettingEntry& setting : settingTable)
        if (!setting.isFlag())
            settings.*setting.text = QString::fromLatin1(setting.defaultText);
    return settings;
}

} // namespace kelvarin
