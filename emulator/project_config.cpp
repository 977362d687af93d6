#include "emulator/project_config.h"

#include "emulator/emulator_keys.h"
#include "emulator/project_file.h"
#include "store/emulator_list.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/ini_document.h"
#include "store/ini_file.h"
#include "store/list_update.h"

#include <QCoreApplication>

#include <utility>

namespace kelvarin {

namespace {

const QString dosbox = QStringLiteral("dosbox");
const QString languageKey = QStringLiteral("language");

// What a Save puts into the file.
ProjectFileContent savedContent(const ProjectSave& snapshot) {
    return {snapshot.settings, snapshot.useLanguage ? snapshot.languageFile : QString(), {}, {}};
}

// The values a Save writes into the stored keys of the configuration file
// `config`: every setting as its row stores it, then the language file
// (empty when unticked), for the check before a Save.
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
    values.language = {config, dosbox, languageKey, savedContent(snapshot).language};
    return values;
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
    const std::optional<QByteArray> saved =
        writtenProjectFile(config.readForWrite().bytes(), savedContent(snapshot), saveWriting);
    if (!saved)
        throw Error(cannotWriteMessage(resolveCaseInsensitive(path)));
    list.files().write(resolveCaseInsensitive(path), *saved);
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
    const QByteArray stored = store.readConfig(projectName);
    return writtenProjectFile(stored, savedContent(snapshot), saveWriting).value_or(stored);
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
            throw Error(
                QCoreApplication::translate("kelvarin", "Nothing was saved: %1.").arg(problem));
    ListUpdate lock(store.paths());
    const QString path = resolveCaseInsensitive(store.paths().configFilePath(projectName));
    const std::optional<QByteArray> changed = writtenProjectFile(
        store.readConfig(projectName), {{}, {}, changes, {}}, settingsViewWriting);
    if (!changed)
        throw Error(cannotWriteMessage(path));
    store.createConfigFolder();
    lock.files().write(path, *changed);
    lock.files().commit();
}

} // namespace kelvarin
