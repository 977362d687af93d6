#include "emulator/project_config.h"

#include "emulator/emulator_keys.h"
#include "store/emulator_list.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/ini_document.h"
#include "store/ini_file.h"
#include "store/list_update.h"

#include <utility>

namespace kelvarin {

namespace {

const QString dosbox = QStringLiteral("dosbox");
const QString languageKey = QStringLiteral("language");

// The values a Save writes into the configuration file `config`: every
// setting as its row stores it, then the language file (empty when
// unticked). Built once, for the check before a Save and for its write.
struct ConfigValues {
    QList<StoredValue> settings;
    StoredValue language;
};

ConfigValues configValues(const QString& config, const ProjectSave& snapshot) {
    ConfigValues values;
    for (const SettingEntry& setting : settingTable)
        values.settings.append(
            {config, QString::fromLatin1(setting.section), QString::fromLatin1(setting.key),
             setting.isFlag() ? QString::fromLatin1(storedText(setting, snapshot.settings))
                              : snapshot.settings.*setting.text});
    values.language = {config, dosbox, languageKey,
                       snapshot.useLanguage ? snapshot.languageFile : QString()};
    return values;
}

bool writeValue(IniDocument& document, const StoredValue& value) {
    return writeShownText(document, value.section, value.key, value.value);
}

// saveProject's changes in its order, on the file's bytes in memory: the
// settings through the private-profile rules, the emulator keys kept in
// step through DOSBox's rules (a hand-written file may hold a key twice, or a
// key in an emulator's own spelling: every copy is made to say what the
// settings say), then the language. Cycles the file gives in Staging's own
// keys stay there (emulator/emulator_keys.h). `complete` turns false when a value
// cannot be stored (saveProblem names it before a Save).
IniDocument afterSave(const IniDocument& stored, const ConfigValues& values,
                      const EmulatorSettings& settings, bool& complete) {
    IniDocument document = stored;
    const bool cyclesLeftOut = cyclesLeftToStagingKeys(DosboxConf(stored.bytes()), settings.cycles);
    // values.settings holds one value per row of the settings table, in its order.
    qsizetype row = 0;
    for (const SettingEntry& setting : settingTable) {
        const StoredValue& value = values.settings.at(row++);
        if (!(cyclesLeftOut && setting.text == &EmulatorSettings::cycles))
            complete &= writeValue(document, value);
    }
    IniDocument kept(keptInStep(DosboxConf(document.bytes()), settings).bytes());
    complete &= writeValue(kept, values.language);
    return kept;
}

// As a private-profile read shows it: without outer quotes.
QString languageFileIn(const DosboxConf& conf) {
    const std::optional<QByteArray> language = conf.value("dosbox", "language");
    return language ? shownText(withoutOuterQuotes(*language))
                    : QString::fromLatin1(noLanguageFile);
}

} // namespace

// The window shows what the emulator will use: the settings and the
// language are read as DOSBox reads them (emulator/emulator_keys.h), from
// one read of the file.
ProjectConfig loadConfig(const ProjectStore& store, const QString& projectName) {
    const DosboxConf conf(store.readConfig(projectName));
    return {settingsFromConf(conf), languageFileIn(conf)};
}

// Each file is read under the list lock, as it is now, and written once.
QByteArrayList saveProject(const ProjectStore& store, const QString& projectName,
                           const ProjectSave& snapshot,
                           const std::function<void(QByteArrayList&)>& changeList) {
    ListUpdate list(store.paths());
    if (changeList)
        changeList(list.entries());
    const QString path = store.paths().configFilePath(projectName);
    const IniFile config(path);
    bool complete = true;
    const IniDocument saved =
        afterSave(config.readForWrite(), configValues(path, snapshot), snapshot.settings, complete);
    if (!complete)
        throw Error(cannotWriteMessage(resolveCaseInsensitive(path)));
    list.files().write(resolveCaseInsensitive(path), saved.bytes());
    store.saveIndexEntry(list.files(), projectName, snapshot.target, snapshot.useLanguage,
                         snapshot.dosboxPath, snapshot.drives, snapshot.emulator);
    if (changeList)
        list.write();
    else
        list.files().commit();
    return list.entries();
}

QByteArray configAfterSave(const ProjectStore& store, const QString& projectName,
                           const ProjectSave& snapshot) {
    bool complete = true;
    return afterSave(IniDocument(store.readConfig(projectName)),
                     configValues(store.paths().configFilePath(projectName), snapshot),
                     snapshot.settings, complete)
        .bytes();
}

QString saveProblem(const ProjectStore& store, const QString& projectName,
                    const ProjectSave& snapshot) {
    ConfigValues config = configValues(store.paths().configFilePath(projectName), snapshot);
    QList<StoredValue> values = std::move(config.settings);
    values.append(config.language);
    values +=
        store.indexValues(projectName, snapshot.target, snapshot.useLanguage, snapshot.dosboxPath);
    if (snapshot.emulator)
        values.append(projectEmulatorValue(store.paths(), projectName, *snapshot.emulator));
    return storeProblem(values);
}

void changeKeys(const ProjectStore& store, const QString& projectName,
                const QList<KeyChange>& changes) {
    for (const KeyChange& change : changes)
        if (const QString problem = keyChangeProblem(change); !problem.isEmpty())
            throw Error(QStringLiteral("Nothing was saved: %1.").arg(problem));
    ListUpdate lock(store.paths());
    const QString path = resolveCaseInsensitive(store.paths().configFilePath(projectName));
    const std::optional<QByteArray> changed = withChanges(store.readConfig(projectName), changes);
    if (!changed)
        throw Error(cannotWriteMessage(path));
    store.createConfigFolder();
    lock.files().write(path, *changed);
    lock.files().commit();
}

} // namespace kelvarin
