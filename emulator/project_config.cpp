#include "emulator/project_config.h"

#include "emulator/emulator_keys.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/ini_document.h"
#include "store/ini_file.h"

namespace kelvarin {

namespace {

const QString dosbox = QStringLiteral("dosbox");
const QString languageKey = QStringLiteral("language");

// A hand-written file may hold a key twice, or a key in an emulator's own
// spelling: every copy is made to say what the settings say.
void keepEmulatorKeysInStep(const QString& configPath, const ProfileSettings& settings) {
    const QString path = resolveCaseInsensitive(configPath);
    const DosboxConf before(readWholeFile(path).value_or(QByteArray()));
    const DosboxConf after = keptInStep(before, settings);
    if (after.bytes() != before.bytes() && !replaceFile(path, after.bytes()))
        throw Error(cannotWriteMessage(path));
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

// The order of the writes is the order a new configuration file receives its
// sections and keys in. Each write reaches the file before the next, so a
// failing write stops the save and keeps what came before it.
void saveProfile(const ProjectStore& store, const QString& projectName,
                 const ProfileSnapshot& snapshot) {
    const QString configPath = store.paths().configFilePath(projectName);
    const IniFile config(configPath);
    for (const SettingEntry& setting : settingTable) {
        const QString section = QString::fromLatin1(setting.section);
        const QString key = QString::fromLatin1(setting.key);
        if (setting.isFlag())
            config.writeBoolean(section, key, snapshot.settings.*setting.flag);
        else
            config.writeString(section, key, snapshot.settings.*setting.text);
    }
    keepEmulatorKeysInStep(configPath, snapshot.settings);
    config.writeString(dosbox, languageKey,
                       snapshot.useLanguage ? snapshot.languageFile : QString());
    store.saveIndexEntry(projectName, snapshot.target, snapshot.useLanguage, snapshot.dosboxPath);
}

// The writes of saveProfile, in its order, on the file's bytes in memory.
QByteArray configAfterSave(const ProjectStore& store, const QString& projectName,
                           const ProfileSnapshot& snapshot) {
    IniDocument stored(
        readWholeFile(resolveCaseInsensitive(store.paths().configFilePath(projectName)))
            .value_or(QByteArray()));
    for (const SettingEntry& setting : settingTable)
        writeShownText(
            stored, QString::fromLatin1(setting.section), QString::fromLatin1(setting.key),
            setting.isFlag() ? QString::fromLatin1(storedText(setting, snapshot.settings))
                             : snapshot.settings.*setting.text);
    IniDocument kept(keptInStep(DosboxConf(stored.bytes()), snapshot.settings).bytes());
    writeShownText(kept, dosbox, languageKey,
                   snapshot.useLanguage ? snapshot.languageFile : QString());
    return kept.bytes();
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

void changeKeys(const ProjectStore& store, const QString& projectName,
                const QList<KeyChange>& changes) {
    for (const KeyChange& change : changes)
        if (const QString problem = keyChangeProblem(change); !problem.isEmpty())
            throw Error(QStringLiteral("Nothing was saved: %1.").arg(problem));
    const QString path = resolveCaseInsensitive(store.paths().configFilePath(projectName));
    const std::optional<QByteArray> changed = withChanges(store.readConfig(projectName), changes);
    store.createConfigFolder();
    if (!changed || !replaceFile(path, *changed))
        throw Error(cannotWriteMessage(path));
}

} // namespace kelvarin
