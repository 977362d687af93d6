#include "store/project_store.h"

#include "store/emulator_keys.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/ini_document.h"
#include "store/ini_file.h"
#include "store/list_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace kelvarin {

namespace {

// Section and key names of the configuration file and the project index.
const QString dosbox = QStringLiteral("dosbox");
const QString defaultSection = QString::fromLatin1(defaultProjectName);
const QString global = QStringLiteral("global");
const QString languageKey = QStringLiteral("language");
const QString langKey = QStringLiteral("lang");
const QString filedirKey = QStringLiteral("filedir");
const QString filenameKey = QStringLiteral("filename");

QByteArray configBytes(const QString& configPath) {
    return readWholeFile(resolveCaseInsensitive(configPath)).value_or(QByteArray());
}

// A hand-written file may hold a key twice, or a key in an emulator's own
// spelling: every copy is made to say what the settings say.
void keepEmulatorKeysInStep(const QString& configPath, const ProfileSettings& settings) {
    const QString path = resolveCaseInsensitive(configPath);
    const DosboxConf before(readWholeFile(path).value_or(QByteArray()));
    const DosboxConf after = keptInStep(before, settings);
    if (after.bytes() != before.bytes() && !replaceFile(path, after.bytes()))
        throw Error(cannotWriteMessage(path));
}

} // namespace

ProjectStore::ProjectStore(StorePaths paths)
    : paths_(std::move(paths)) {}

QByteArrayList ProjectStore::loadProjectList() const {
    return loadListFile(paths_.projectListPath);
}

QByteArray ProjectStore::loadProjectListText() const {
    return loadListText(paths_.projectListPath);
}

void ProjectStore::saveProjectList(const QByteArrayList& entries) const {
    saveListFile(paths_.projectListPath, entries);
}

namespace {

QString languageFileIn(const IniFileSection& dosboxSection) {
    return dosboxSection.readString(languageKey, QString::fromLatin1(noLanguageFile));
}

} // namespace

// The window shows what the emulator will use: the settings are read as
// DOSBox reads them (store/emulator_keys.h), from one read of the file.
ProjectConfig ProjectStore::loadConfig(const QString& projectName) const {
    QByteArray bytes = configBytes(paths_.configFilePath(projectName));
    QString languageFile = languageFileIn(IniFileSnapshot(IniDocument(bytes)).section(dosbox));
    return {settingsFromConf(DosboxConf(std::move(bytes))), std::move(languageFile)};
}

ProjectEntry ProjectStore::readProjectEntry(const QString& projectName) const {
    const IniFileSection section = IniFile(paths_.projectIndexPath()).readSection(projectName);
    const bool useLanguage = section.readFlag(langKey, false);
    return {section.readString(filedirKey, QString()), useLanguage,
            section.holdsFlag(langKey, useLanguage)};
}

bool ProjectStore::readUseChosenDosbox() const {
    return IniFile(paths_.projectIndexPath())
        .readFlag(defaultSection, QStringLiteral("file"), false);
}

QString ProjectStore::readDosboxPath() const {
    return IniFile(paths_.projectIndexPath())
        .readString(global, filenameKey, QStringLiteral("none"));
}

QString ProjectStore::readTarget(const QString& projectName) const {
    return readProjectEntry(projectName).target;
}

void ProjectStore::writeLanguageFlag(const QString& projectName, bool set) const {
    IniFile(paths_.projectIndexPath()).writeFlag(projectName, langKey, set);
}

void ProjectStore::writeUseChosenDosbox(bool set) const {
    IniFile(paths_.projectIndexPath()).writeFlag(defaultSection, QStringLiteral("file"), set);
}

void ProjectStore::writeDosboxPath(const QString& path) const {
    IniFile(paths_.projectIndexPath()).writeString(global, filenameKey, path);
}

void ProjectStore::writeLanguageFileChoice(const QString& path) const {
    IniFile(paths_.projectIndexPath()).writeString(global, QStringLiteral("langname"), path);
}

// The order of the writes is the order a new configuration file receives its
// sections and keys in. Each write reaches the file before the next, so a
// failing write stops the save and keeps what came before it.
void ProjectStore::saveProfile(const QString& projectName, const ProfileSnapshot& snapshot) const {
    const IniFile config(paths_.configFilePath(projectName));
    for (const SettingEntry& setting : settingTable) {
        const QString section = QString::fromLatin1(setting.section);
        const QString key = QString::fromLatin1(setting.key);
        if (setting.isFlag())
            config.writeBoolean(section, key, snapshot.settings.*setting.flag);
        else
            config.writeString(section, key, snapshot.settings.*setting.text);
    }
    keepEmulatorKeysInStep(paths_.configFilePath(projectName), snapshot.settings);
    config.writeString(dosbox, languageKey,
                       snapshot.useLanguage ? snapshot.languageFile : QString());

    const IniFile index(paths_.projectIndexPath());
    // The executable path is only loaded while "Dir from DOSBOX" is ticked; an
    // empty one must not wipe the stored path.
    if (!snapshot.dosboxPath.isEmpty())
        index.writeString(global, filenameKey, snapshot.dosboxPath);
    index.writeString(projectName, filedirKey, snapshot.target);
    index.writeFlag(projectName, langKey, snapshot.useLanguage);
}

void ProjectStore::deleteConfigFile(const QString& projectName) const {
    const QString path = resolveCaseInsensitive(paths_.configFilePath(projectName));
    if (QFileInfo(path).isFile())
        QFile::remove(path);
}

namespace {

// One value a Save writes, with where it goes.
struct StoredValue {
    QString file;
    QString section;
    QString key;
    QString value;
};

// Tried on an empty document: the same rules as the real write, none of its
// cost.
bool storable(const StoredValue& stored) {
    IniDocument trial;
    return trial.setValue(stored.section.toLocal8Bit(), stored.key.toLocal8Bit(),
                          stored.value.toLocal8Bit());
}

} // namespace

QString ProjectStore::saveProblem(const QString& projectName,
                                  const ProfileSnapshot& snapshot) const {
    const QString config = paths_.configFilePath(projectName);
    const QString index = paths_.projectIndexPath();
    QList<StoredValue> values;
    for (const SettingEntry& setting : settingTable) {
        if (!setting.isFlag())
            values.append({config, QString::fromLatin1(setting.section),
                           QString::fromLatin1(setting.key), snapshot.settings.*setting.text});
    }
    if (snapshot.useLanguage)
        values.append({config, dosbox, languageKey, snapshot.languageFile});
    values.append({index, global, filenameKey, snapshot.dosboxPath});
    values.append({index, projectName, filedirKey, snapshot.target});
    for (const StoredValue& stored : values) {
        if (!storable(stored))
            return QCoreApplication::translate(
                       "kelvarin", "Nothing was saved: the value of \"%1\" in [%2] of %3 cannot be "
                                   "stored, it contains a line break.")
                .arg(stored.key, stored.section, stored.file);
    }
    return {};
}

void ProjectStore::createConfigFolder() const {
    const QString folder = paths_.configDir.chopped(1);
    if (!QFileInfo::exists(resolveCaseInsensitive(folder)))
        QDir().mkpath(folder);
}

} // namespace kelvarin
