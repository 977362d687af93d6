/*
 * Fills and checks settings by walking settingTable, reaching each field through the member
 * pointer of its row.
 */
#include "store/profile_settings.h"

namespace kelvarin {

ProfileSettings defaultSettings() {
    ProfileSettings settings;
    for (const SettingSpec& spec : settingTable) {
        if (spec.isFlag())
            settings.*spec.flag = spec.defaultFlag;
        else
            settings.*spec.text = QString::fromLatin1(spec.defaultText);
    }
    return settings;
}

bool isAtDefault(const SettingSpec& spec, const ProfileSettings& settings) {
    if (spec.isFlag())
        return settings.*spec.flag == spec.defaultFlag;
    // Blanks around the text do not count, so " 220 " is still at a default of "220".
    return (settings.*spec.text).trimmed() == QLatin1String(spec.defaultText);
}

} // namespace kelvarin
