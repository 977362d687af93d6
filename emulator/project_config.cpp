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

// saveProject's changes in its order, on the file's bytes in memory: the
// stored keys through the private-profile rules, the emulator keys kept in
// step through DOSBox's rules (a hand-written file may hold a key twice, or a
// key in an emulator's own spelling: every copy is made to say what the
// settings say), then the language. Cycles the file gives in Staging's own
// keys stay there (emulator/emulator_keys.h). `complete` turns false when a value
// cannot be stored (saveProblem names it before a Save).
IniDocument afterSave(const IniDocument& stored, const ProjectSave& snapshot, bool& complete) {
    IniDocument document = stored;
    const bool cyclesLeftOut =
        cyclesLeftToStagingKeys(DosboxConf(stored.bytes()), snapshot.settings.cycles);
    for (const SettingEntry& setting : settingTable) {
        if (cyclesLeftOut && setting.text == &EmulatorSettings::cycles)
            continue;
        complete &= writeShownText(
            document, QString::fromLatin1(setting.section), QString::fromLatin1(setting.key),
            setting.isFlag() ? QString::fromLatin1(storedText(setting, snapshot.settings))
                             : snapshot.settings.*setting.text);
    }
    IniDocument kept(keptInStep(DosboxConf(document.bytes()), snapshot.settings).bytes());
    complete &= writeShownText(kept, dosbox, languageKey,
                               snapshot.useLanguage ? snapshot.languageFile : QString());
    return kept;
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

// The file is replaced once, so a failure or a kill leaves it whole as it
// was or as saved.
void saveProject(const ProjectStore& store, const QString& projectName,
                 const ProjectSave& snapshot) {
    const IniFile config(store.paths().configFilePath(projectName));
    bool complete = true;
    const IniDocument saved = afterSave(config.readForWrite(), snapshot, complete);
    if (!complete)
        throw Error(
            cannotWriteMessage(resolveCaseInsensitive(store.paths().configFilePath(projectName))));
    config.replace(saved);
    store.saveIndexEntry(projectName, snapshot.target, snapshot.useLanguage, snapshot.dosboxPath);
}

QByteArray configAfterSave(const ProjectStore& store, const QString& projectName,
                           const ProjectSave& snapshot) {
    bool complete = true;
    return afterSave(IniDocument(store.readConfig(projectName)), snapshot, complete).bytes();
}

QString saveProblem(const ProjectStore& store, const QString& projectName,
                    const ProjectSave& snapshot) {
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
