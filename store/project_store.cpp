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

namespace {

ProfileSettings settingsIn(const IniFileSnapshot& config) {
    const IniFileSection cpuSection = config.section(cpu);
    const IniFileSection sblasterSection = config.section(sblaster);
    const IniFileSection speakerSection = config.section(speaker);
    const IniFileSection dosSection = config.section(dos);
    const IniFileSection sdlSection = config.section(sdl);
    ProfileSettings s;
    s.cycles = cpuSection.readString(QStringLiteral("cycles"), QStringLiteral("40000"));
    s.sbBase = sblasterSection.readString(QStringLiteral("base"), QStringLiteral("220"));
    s.sbIrq = sblasterSection.readString(QStringLiteral("irq"), QStringLiteral("7"));
    s.sbDma = sblasterSection.readString(QStringLiteral("dma"), QStringLiteral("1"));
    s.sbHdma = sblasterSection.readString(QStringLiteral("hdma"), QStringLiteral("5"));
    s.sbEnabled = sblasterSection.readBoolean(QStringLiteral("enabled"));
    s.sbAdlib = sblasterSection.readBoolean(QStringLiteral("adlib"));
    s.sbCms = sblasterSection.readBoolean(QStringLiteral("cms"));
    s.speakerSinewave = speakerSection.readBoolean(QStringLiteral("sinewave"));
    s.speakerTandy = speakerSection.readBoolean(QStringLiteral("tandy"));
    s.emsSize = dosSection.readString(QStringLiteral("emssize"), QStringLiteral("4"));
    s.xmsSize = dosSection.readString(QStringLiteral("xmssize"), QStringLiteral("8"));
    s.fullscreen = sdlSection.readBoolean(QStringLiteral("fullscreen"));
    s.autolock = sdlSection.readBoolean(QStringLiteral("autolock"));
    s.sensitivity = sdlSection.readString(QStringLiteral("sensitivity"), QStringLiteral("100"));
    return s;
}

QString languageFileIn(const IniFileSection& dosboxSection) {
    return dosboxSection.readString(languageKey, noLanguageFile);
}

} // namespace

ProjectConfig ProjectStore::loadConfig(const QString& projectName) const {
    const IniFileSnapshot config = IniFile(paths_.configFilePath(projectName)).read();
    return {settingsIn(config), languageFileIn(config.section(dosbox))};
}

ProjectEntry ProjectStore::readProjectEntry(const QString& projectName) const {
    const IniFileSection section = IniFile(paths_.projectIndexPath()).readSection(projectName);
    return {section.readString(filedirKey, QString()), section.readFlag(langKey, false)};
}

ProfileSettings ProjectStore::loadSettings(const QString& projectName) const {
    return settingsIn(IniFile(paths_.configFilePath(projectName)).read());
}

bool ProjectStore::readLanguageFlag(const QString& projectName) const {
    return readProjectEntry(projectName).useLanguage;
}

QString ProjectStore::readLanguageFile(const QString& projectName) const {
    return languageFileIn(IniFile(paths_.configFilePath(projectName)).readSection(dosbox));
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
