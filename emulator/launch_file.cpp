#include "emulator/launch_file.h"

#include "emulator/dosbox_conf.h"
#include "emulator/emulator_keys.h"

#include <QCoreApplication>
#include <algorithm>

namespace kelvarin {

namespace {

// Staging 0.83 reads only .po language files.
bool languageNotApplied(const DosboxConf& project, Dialect dialect) {
    const QByteArray language =
        withoutOuterQuotes(project.value("dosbox", "language").value_or(QByteArray()))
            .toByteArray()
            .toLower();
    return dialect == Staging083 && language.endsWith(".lng");
}

bool representable(unsigned bit, const EmulatorSettings& settings, Dialect dialect) {
    bool carried = false;
    for (const EmulatorKeyEntry& key : emulatorKeyTable) {
        if ((key.dialects & dialect) == 0 || (key.settings & bit) == 0)
            continue;
        if (!key.encode(settings, dialect))
            return false;
        carried = true;
    }
    const bool pool = (bit & (settingBit("emssize") | settingBit("xmssize"))) != 0;
    return carried && (!pool || memoryFits(settings, dialect));
}

QStringList notAppliedSettings(const DosboxConf& project, const EmulatorSettings& settings,
                               Dialect dialect) {
    QStringList names;
    for (std::size_t i = 0; i < settingTable.size(); ++i) {
        const SettingEntry& setting = settingTable[i];
        if (!isAtDefault(setting, settings) && !representable(1u << i, settings, dialect))
            names << QString::fromLatin1(setting.key);
    }
    if (languageNotApplied(project, dialect))
        names << QStringLiteral("language");
    return names;
}

} // namespace

// Sections in the order of emulatorKeyTable, each once. Unsaved settings are
// compared with the project file as a Save of them would leave it: a key the
// emulator reads from the project file is left to it only where that Save
// would not change it.
LaunchFile buildLaunchFile(const std::optional<QByteArray>& projectFile, Dialect dialect,
                           const std::optional<EmulatorSettings>& unsaved) {
    const DosboxConf project(projectFile.value_or(QByteArray()));
    const EmulatorSettings settings = unsaved.value_or(settingsFromConf(project));
    const DosboxConf saved = unsaved ? keptInStep(project, *unsaved) : project;
    QList<std::pair<QByteArray, QByteArray>> sections; // name, key lines
    for (const EmulatorKeyEntry& key : emulatorKeyTable) {
        if ((key.dialects & dialect) == 0)
            continue;
        const std::optional<QByteArray> handWritten = project.value(key.section, key.key);
        if (handWritten && key.accepts(*handWritten, dialect) &&
            handWritten == saved.value(key.section, key.key))
            continue;
        const std::optional<QByteArray> value = key.encode(settings, dialect);
        if (!value)
            continue;
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [&key](const auto& s) { return s.first == key.section; });
        if (section == sections.end())
            section = sections.insert(sections.end(), {QByteArray(key.section), QByteArray()});
        section->second += QByteArray(key.key) + '=' + *value + '\n';
    }
    LaunchFile launch;
    for (const auto& [name, lines] : sections)
        launch.bytes += '[' + name + "]\n" + lines;
    launch.notApplied = notAppliedSettings(project, settings, dialect);
    return launch;
}

QString notAppliedText(const QString& emulatorLabel, const QStringList& settings) {
    if (settings.isEmpty())
        return {};
    return QCoreApplication::translate("kelvarin", "  (not applied by %1: %2)")
        .arg(emulatorLabel, settings.join(QStringLiteral(", ")));
}

QString unsavedSettingsText() {
    return QCoreApplication::translate("kelvarin", "  (unsaved settings used)");
}

} // namespace kelvarin
