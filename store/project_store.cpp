#include "store/project_store.h"

#include "store/file_lookup.h"
#include "store/ini_file.h"
#include "store/list_file.h"

#include <QFile>
#include <QFileInfo>

namespace kelvarin {

namespace {

// Section and key names of the configuration file and the project index.
const QString cpu = QStringLiteral("cpu");
const QString sblaster = QStringLiteral("sblaster");
const QString speaker = QStringLiteral("speaker");
const QString dos = QStringLiteral("dos");
const QString sdl = QStringLiteral("sdl");
const QString dosbox = QStringLiteral("dosbox");
const QString defaultSection = QStringLiteral("default");
const QString global = QStringLiteral("global");
const QString languageKey = QStringLiteral("language");
const QString langKey = QStringLiteral("lang");
const QString filedirKey = QStringLiteral("filedir");
const QString filenameKey = QStringLiteral("filename");

// The caption of the language button while no language file is chosen.
const QString noLanguageFile = QStringLiteral("File");

} // namespace

ProjectStore::ProjectStore(StorePaths paths)
    : paths_(std::move(paths)) {}

QByteArrayList ProjectStore::loadProjectList() const {
    return loadListFile(paths_.projectListPath);
}

void ProjectStore::saveProjectList(const QByteArrayList& entries) const {
    saveListFile(paths_.projectListPath, entries);
}

ProfileSettings ProjectStore::loadSettings(const QString& projectName) const {
    const IniFile config(paths_.configFilePath(projectName));
    const auto text = [&](const QString& section, const QString& key, const QString& fallback) {
        return config.readString(section, key, fallback);
    };
    const auto boolean = [&](const QString& section, const QString& key) {
        return config.readBoolean(section, key);
    };
    ProfileSettings s;
    s.cycles = text(cpu, QStringLiteral("cycles"), QStringLiteral("40000"));
    s.sbBase = text(sblaster, QStringLiteral("base"), QStringLiteral("220"));
    s.sbIrq = text(sblaster, QStringLiteral("irq"), QStringLiteral("7"));
    s.sbDma = text(sblaster, QStringLiteral("dma"), QStringLiteral("1"));
    s.sbHdma = text(sblaster, QStringLiteral("hdma"), QStringLiteral("5"));
    s.sbEnabled = boolean(sblaster, QStringLiteral("enabled"));
    s.sbAdlib = boolean(sblaster, QStringLiteral("adlib"));
    s.sbCms = boolean(sblaster, QStringLiteral("cms"));
    s.speakerSinewave = boolean(speaker, QStringLiteral("sinewave"));
    s.speakerTandy = boolean(speaker, QStringLiteral("tandy"));
    s.emsSize = text(dos, QStringLiteral("emssize"), QStringLiteral("4"));
    s.xmsSize = text(dos, QStringLiteral("xmssize"), QStringLiteral("8"));
    s.fullscreen = boolean(sdl, QStringLiteral("fullscreen"));
    s.autolock = boolean(sdl, QStringLiteral("autolock"));
    s.sensitivity = text(sdl, QStringLiteral("sensitivity"), QStringLiteral("100"));
    return s;
}

bool ProjectStore::readLanguageFlag(const QString& projectName) const {
    return IniFile(paths_.projectIndexPath()).readFlag(projectName, langKey, false);
}

QString ProjectStore::readLanguageFile(const QString& projectName) const {
    return IniFile(paths_.configFilePath(projectName))
        .readString(dosbox, languageKey, noLanguageFile);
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
    const ProfileSettings& s = snapshot.settings;
    const IniFile config(paths_.configFilePath(projectName));
    config.writeString(cpu, QStringLiteral("cycles"), s.cycles);
    config.writeString(sblaster, QStringLiteral("base"), s.sbBase);
    config.writeString(sblaster, QStringLiteral("irq"), s.sbIrq);
    config.writeString(sblaster, QStringLiteral("dma"), s.sbDma);
    config.writeString(sblaster, QStringLiteral("hdma"), s.sbHdma);
    config.writeBoolean(sblaster, QStringLiteral("enabled"), s.sbEnabled);
    config.writeBoolean(sblaster, QStringLiteral("adlib"), s.sbAdlib);
    config.writeBoolean(sblaster, QStringLiteral("cms"), s.sbCms);
    config.writeBoolean(speaker, QStringLiteral("sinewave"), s.speakerSinewave);
    config.writeBoolean(speaker, QStringLiteral("tandy"), s.speakerTandy);
    config.writeString(dos, QStringLiteral("emssize"), s.emsSize);
    config.writeString(dos, QStringLiteral("xmssize"), s.xmsSize);
    config.writeString(sdl, QStringLiteral("sensitivity"), s.sensitivity);
    config.writeBoolean(sdl, QStringLiteral("fullscreen"), s.fullscreen);
    config.writeBoolean(sdl, QStringLiteral("autolock"), s.autolock);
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
