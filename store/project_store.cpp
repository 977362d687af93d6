#include "store/project_store.h"

#include "store/emulator_keys.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/ini_file.h"
#include "store/list_file.h"

#include <QFile>
#include <QFileInfo>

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

void ProjectStore::saveProjectList(const QByteArrayList& entries) const {
    saveListFile(paths_.projectListPath, entries);
}

// The window shows what the emulator will use: the file is read as DOSBox
// reads it (store/emulator_keys.h).
ProfileSettings ProjectStore::loadSettings(const QString& projectName) const {
    const QString path = resolveCaseInsensitive(paths_.configFilePath(projectName));
    return settingsFromConf(DosboxConf(readWholeFile(path).value_or(QByteArray())));
}

bool ProjectStore::readLanguageFlag(const QString& projectName) const {
    return IniFile(paths_.projectIndexPath()).readFlag(projectName, langKey, false);
}

QString ProjectStore::readLanguageFile(const QString& projectName) const {
    return IniFile(paths_.configFilePath(projectName))
        .readString(dosbox, languageKey, QString::fromLatin1(noLanguageFile));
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
    return IniFile(paths_.projectIndexPath()).readString(projectName, filedirKey, QString());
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
    for (const SettingSpec& spec : settingTable) {
        const QString section = QString::fromLatin1(spec.section);
        const QString key = QString::fromLatin1(spec.key);
        if (spec.isFlag())
            config.writeBoolean(section, key, snapshot.settings.*spec.flag);
        else
            config.writeString(section, key, snapshot.settings.*spec.text);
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

} // namespace kelvarin
