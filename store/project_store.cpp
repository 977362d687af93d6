#include "store/project_store.h"

#include "store/drive_keys.h"
#include "store/emulator_list.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/ini_document.h"
#include "store/ini_file.h"
#include "store/list_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace kelvarin {

namespace {

// Section and key names of the configuration file and the project index.
const QString defaultSection = QString::fromLatin1(defaultProjectName);
const QString global = QStringLiteral("global");
const QString langKey = QStringLiteral("lang");
const QString filedirKey = QStringLiteral("filedir");
const QString filenameKey = QStringLiteral("filename");

QByteArray configBytes(const QString& configPath) {
    return readWholeFile(resolveCaseInsensitive(configPath)).value_or(QByteArray());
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

QByteArray ProjectStore::readConfig(const QString& projectName) const {
    return configBytes(paths_.configFilePath(projectName));
}

ProjectEntry ProjectStore::readProjectEntry(const QString& projectName) const {
    const IniFileSection section = IniFile(paths_.projectIndexPath()).readSection(projectName);
    const bool useLanguage = section.readFlag(langKey, false);
    return {section.readString(filedirKey, QString()), projectEmulatorIn(section), useLanguage,
            section.holdsFlag(langKey, useLanguage), readDrives(section.iniSection())};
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

void ProjectStore::writeDrives(const QString& projectName, const ProjectDrives& drives) const {
    if (const QString problem = drivesStoreProblem(drives); !problem.isEmpty())
        throw Error(QStringLiteral("The drives were not saved: ") + problem + QLatin1Char('.'));
    const QString path = resolveCaseInsensitive(paths_.projectIndexPath());
    std::optional<QByteArray> bytes = QFileInfo::exists(path) ? readWholeFile(path) : QByteArray();
    if (!bytes)
        throw Error(cannotWriteMessage(path));
    IniDocument index(std::move(*bytes));
    kelvarin::writeDrives(index, projectName.toLocal8Bit(), drives);
    if (!replaceFile(path, index.bytes()))
        throw Error(cannotWriteMessage(path));
}

void ProjectStore::saveIndexEntry(const QString& projectName, const QString& target,
                                  bool useLanguage, const QString& dosboxPath) const {
    const IniFile index(paths_.projectIndexPath());
    // The executable path is only loaded while "Dir from DOSBOX" is ticked; an
    // empty one must not wipe the stored path.
    if (!dosboxPath.isEmpty())
        index.writeString(global, filenameKey, dosboxPath);
    index.writeString(projectName, filedirKey, target);
    index.writeFlag(projectName, langKey, useLanguage);
}

QList<StoredValue> ProjectStore::indexValues(const QString& projectName, const QString& target,
                                             const QString& dosboxPath) const {
    const QString index = paths_.projectIndexPath();
    return {{index, global, filenameKey, dosboxPath}, {index, projectName, filedirKey, target}};
}

void ProjectStore::deleteConfigFile(const QString& projectName) const {
    const QString path = resolveCaseInsensitive(paths_.configFilePath(projectName));
    if (QFileInfo(path).isFile())
        QFile::remove(path);
}

namespace {

// Tried on an empty document: the same rules as the real write, none of its
// cost.
bool storable(const StoredValue& stored) {
    IniDocument trial;
    return trial.setValue(stored.section.toLocal8Bit(), stored.key.toLocal8Bit(),
                          stored.value.toLocal8Bit());
}

} // namespace

QString storeProblem(const QList<StoredValue>& values) {
    for (const StoredValue& stored : values) {
        if (!storable(stored))
            return QStringLiteral("Nothing was saved: the value of \"%1\" in [%2] of %3 cannot be "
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
