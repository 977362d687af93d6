#include "emulator/project_config.h"

#include "emulator/emulator_keys.h"
#include "store/error.h"
#include "store/file_lookup.h"
#include "store/ini_document.h"
#include "store/ini_file.h"

namespace kelvarin {

namespace {

const QString dosbox = QStringLiteral("dosbox");
const QString languageKey = QStringLiteral("language");

void setStoredValue(IniDocument& document, const QString& section, const QString& key,
                    const QString& value, const QString& configPath) {
    if (!setShownValue(document, section, key, value))
        throw Error(cannotWriteMessage(resolveCaseInsensitive(configPath)));
}

// A hand-written file may hold a key twice, or a key in an emulator's own
// spelling: every copy is made to say what the settings say.
IniDocument keptEmulatorKeysInStep(const IniDocument& document, const ProfileSettings& settings) {
    return IniDocument(keptInStep(DosboxConf(document.bytes()), settings).bytes());
}

QString languageFileIn(const IniFileSection& dosboxSection) {
    return dosboxSection.readString(languageKey, QString::fromLatin1(noLanguageFile));
}

} // namespace

// The window shows what the emulator will use: the settings are read as
// DOSBox reads them (emulator/emulator_keys.h), from one read of the file.
ProjectConfig loadConfig(const ProjectStore& store, const QString& projectName) {
    QByteArray bytes = store.readConfig(projectName);
    QString languageFile = languageFileIn(IniFileSnapshot(IniDocument(bytes)).section(dosbox));
    return {settingsFromConf(DosboxConf(std::move(bytes))), std::move(languageFile)};
}

// The file's new bytes are made in memory in the order a new configuration
// file receives its sections and keys in: the stored keys through the
// private-profile rules, the emulator keys kept in step through DOSBox's
// rules, then the language. They replace the file once, so a failure or a
// kill leaves it whole as it was or as saved.
void saveProfile(const ProjectStore& store, const QString& projectName,
                 const ProfileSnapshot& snapshot) {
    const QString configPath = store.paths().configFilePath(projectName);
    const IniFile config(configPath);
    IniDocument document = config.readForWrite();
    for (const SettingEntry& setting : settingTable) {
        const QString section = QString::fromLatin1(setting.section);
        const QString key = QString::fromLatin1(setting.key);
        setStoredValue(document, section, key,
                       setting.isFlag() ? storedBooleanText(snapshot.settings.*setting.flag)
                                        : snapshot.settings.*setting.text,
                       configPath);
    }
    document = keptEmulatorKeysInStep(document, snapshot.settings);
    setStoredValue(document, dosbox, languageKey,
                   snapshot.useLanguage ? snapshot.languageFile : QString(), configPath);
    config.replace(document);
    store.saveIndexEntry(projectName, snapshot.target, snapshot.useLanguage, snapshot.dosboxPath);
}

QString saveProblem(const ProjectStore& store, const QString& projectName,
                    const ProfileSnapshot& snapshot) {
    const QString config = store.paths().configFilePath(projectName);
    QList<StoredValue> values;
    for (const SettingEntry& setting : settingTable) {
        if (!setting.isFlag())
            values.append({config, QString::fromLatin1(setting.section),
                           QString::fromLatin1(setting.key), snapshot.settings.*setting.text});
    }
    if (snapshot.useLanguage)
        values.append({config, dosbox, languageKey, snapshot.languageFile});
    values += store.indexValues(projectName, snapshot.target, snapshot.dosboxPath);
    return storeProblem(values);
}

} // namespace kelvarin
