#include "store/profile_settings.h"

namespace kelvarin {

ProfileSettings defaultSettings() {
    ProfileSettings settings;
    for (const SettingSpec& spec : settingTable)
        if (!spec.isFlag())
            settings.*spec.text = QString::fromLatin1(spec.defaultText);
    return settings;
}

} // namespace kelvarin
