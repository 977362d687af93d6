/*
 * Builds the configuration text that is passed after the project's own file, and the texts that
 * name what the emulator does differently. buildLaunchFile walks emulatorKeyTable, gathers key
 * lines by section and leaves out the keys the project file already gives in an accepted form;
 * from the same settings come the names of those not applied and the changes to expect.
 * startedKeys runs that builder and looks each key up in its output first and in the project file
 * second.
 */
#include "emulator/launch_file.h"

#include "emulator/dosbox_conf.h"
#include "emulator/emulator_keys.h"
#include "store/byte_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace kelvarin {

namespace {

// Staging 0.83 reads only .po language files.
bool languageNotApplied(const DosboxConf& project, Dialect dialect) {
    // Quotes go and letter case is folded before the ending is tested, so a quoted "German.LNG"
    // counts as well. A project without the key gives an empty text, which has no such ending.
    const QByteArray language =
        withoutOuterQuotes(project.value("dosbox", "language").value_or(QByteArray()))
            .toByteArray()
            .toLower();
    return dialect == Staging083 && language.endsWith(".lng");
}

// A setting is representable when at least one key of the dialect carries it and none of those
// keys fails to encode it. One failure decides at once; with no key for it in this dialect,
// `carried` stays false.
bool representable(unsigned bit, const EmulatorSettings& settings, Dialect dialect) {
    bool carried = false;
    for (const EmulatorKeyEntry& key : emulatorKeyTable) {
        if ((key.dialects & dialect) == 0 || (key.settings & bit) == 0)
            continue;
        if (!key.encode(settings, dialect))
            return false;
        carried = true;
    }
    // The EMS and XMS sizes must also pass memoryFits: each key encoding by itself is not enough
    // for them.
    const bool pool = (bit & (settingBit("emssize") | settingBit("xmssize"))) != 0;
    return carried && (!pool || memoryFits(settings, dialect));
}

// Where the project file gives the cycles in Staging's own keys, Staging is
// given them in those keys too: the cycles key would override every one.
bool answeredInStagingKeys(const DosboxConf& project, Dialect dialect) {
    return (dialect & stagingWithCycleKeys) != 0 && stagingCycles(project).has_value();
}

// The cycles in Staging's keys, or nothing when those keys cannot say them;
// no lines when the project file's keys say them already.
std::optional<QByteArray> stagingCycleLines(const DosboxConf& project,
                                            const EmulatorSettings& settings) {
    if (stagingCycles(project) == settings.cycles)
        return QByteArray();
    const auto keys = stagingCycleKeys(settings.cycles);
    if (!keys)
        return std::nullopt;
    return "cpu_cycles=" + keys->first + "\ncpu_cycles_protected=" + keys->second + '\n';
}

QStringList notAppliedSettings(const DosboxConf& project, const EmulatorSettings& settings,
                               Dialect dialect) {
    // Cycles that Staging's own keys can say are exempt from the table's test below, since
    // buildLaunchFile writes them in those keys and not through the cycles key.
    const unsigned stagingCarried =
        answeredInStagingKeys(project, dialect) && stagingCycleLines(project, settings)
            ? settingBit("cycles")
            : 0u;
    QStringList names;
    for (std::size_t i = 0; i < settingTable.size(); ++i) {
        const SettingEntry& setting = settingTable[i];
        // The bit is the setting's place in settingTable, so the entry at index 3 has 1u << 3 = 8.
        // The table cannot have more entries than an unsigned has bits.
        const unsigned bit = 1u << i;
        if (!isAtDefault(setting, settings) && (bit & stagingCarried) == 0 &&
            !representable(bit, settings, dialect))
            names << QString::fromLatin1(setting.key);
    }
    // The language is judged from the project file, not from the settings, so it is added by hand.
    // checkProject finds the file's key line by this same name.
    if (languageNotApplied(project, dialect))
        names << QStringLiteral("language");
    return names;
}

} // namespace

std::pair<const char*, const char*> captureKey(Dialect dialect) {
    return (dialect & stagingWithMouse) != 0 ? std::pair("capture", "capture_dir")
                                             : std::pair("dosbox", "captures");
}

// Sections in the order of emulatorKeyTable, each once. Unsaved settings are
// compared with the project file as a Save of them would leave it: a key the
// emulator reads from the project file is left to it only where that Save
// would not change it.
namespace {

// The project file's language as written, without quotes; empty: none.
QString languageWritten(const QByteArray& projectFile) {
    // Blanks are trimmed first, so that the quotes are the outermost characters when they are
    // taken off.
    return QString::fromLocal8Bit(withoutOuterQuotes(
        DosboxConf(projectFile).value("dosbox", "language").value_or(QByteArray()).trimmed()));
}

} // namespace

QString resolvedLanguageFile(const QByteArray& projectFile, const QString& languageFolder) {
    const QString written = languageWritten(projectFile);
    if (written.isEmpty() || (QDir::isRelativePath(written) && languageFolder.isEmpty()))
        return {};
    // An absolute path comes through absoluteFilePath unchanged, which is why it needs no folder.
    // With the folder /games/orig, "german.lng" becomes /games/orig/german.lng and "../german.lng"
    // becomes /games/german.lng.
    return QDir::cleanPath(QDir(languageFolder).absoluteFilePath(written));
}

QString missingLanguageReason(const QByteArray& projectFile, const QString& languageFolder) {
    const QString language = resolvedLanguageFile(projectFile, languageFolder);
    if (language.isEmpty() || QFileInfo(language).isFile())
        return {};
    return QCoreApplication::translate(
               "kelvarin", "the language file %1 is not there, and DOSBox ends at start-up "
                           "without it (\"Can't load messages\")")
        .arg(language);
}

LaunchFile buildLaunchFile(const std::optional<QByteArray>& projectFile, Dialect dialect,
                           const std::optional<EmulatorSettings>& unsaved,
                           const QString& captureFolder, const QString& languageFolder) {
    const DosboxConf project(projectFile.value_or(QByteArray()));
    const EmulatorSettings settings = unsaved.value_or(settingsFromConf(project));
    // `project` is what the emulator will read from the file on disk, `saved` what the file would
    // hold after a Save; without unsaved settings the two are the same.
    const DosboxConf saved = unsaved ? keptInStep(project, *unsaved) : project;
    QList<std::pair<QByteArray, QByteArray>> sections; // name, key lines
    // The reference points into the list, and a later call may insert a section and move the
    // elements, so it is used up within one statement. A section is created only to receive a
    // line, hence no header is written without keys.
    const auto linesOf = [&sections](const char* name) -> QByteArray& {
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [name](const auto& s) { return s.first == name; });
        if (section == sections.end())
            section = sections.insert(sections.end(), {QByteArray(name), QByteArray()});
        return section->second;
    };
    for (const EmulatorKeyEntry& key : emulatorKeyTable) {
        if ((key.dialects & dialect) == 0)
            continue;
        // Three outcomes: lines to write, an empty text when the project file says the same cycles
        // already, or nothing when Staging's keys cannot say them. Only the last falls through to
        // the ordinary handling of the cycles key.
        if (key.settings == settingBit("cycles") && answeredInStagingKeys(project, dialect)) {
            if (const std::optional<QByteArray> lines = stagingCycleLines(project, settings)) {
                if (!lines->isEmpty())
                    linesOf(key.section) += *lines;
                continue;
            }
        }
        // A hand-written Tandy or high DMA that would shut the Sound Blaster
        // down is not left to the project file.
        const bool besideTandy =
            (key.settings == settingBit("tandy") && tandyWithoutDac(settings, dialect)) ||
            (key.settings == settingBit("hdma") && hdmaBesideTandy(settings, dialect));
        // A key is left to the project file only if it is there, accepted in this dialect and the
        // same after a Save. If keptInStep turns irq=7 into irq=5, the two differ and the key is
        // written here.
        const std::optional<QByteArray> handWritten = project.value(key.section, key.key);
        if (handWritten && key.accepts(*handWritten, dialect) &&
            handWritten == saved.value(key.section, key.key) && !besideTandy)
            continue;
        if (const std::optional<QByteArray> value = key.encode(settings, dialect))
            linesOf(key.section) += QByteArray(key.key) + '=' + *value + '\n';
    }
    const auto [captureSection, captureName] = captureKey(dialect);
    const QByteArray folder = QFile::encodeName(captureFolder);
    // A line end in the folder's name would end the value early.
    if (!folder.isEmpty() && !folder.contains('\n') && !folder.contains('\r') &&
        !project.value(captureSection, captureName))
        linesOf(captureSection) += QByteArray(captureName) + '=' + folder + '\n';
    const QByteArray written = projectFile.value_or(QByteArray());
    // An absolute path is left to the project file. Where no language is named,
    // resolvedLanguageFile returns an empty text and no line is added.
    if (!languageFolder.isEmpty() && QDir::isRelativePath(languageWritten(written)))
        if (const QByteArray language =
                QFile::encodeName(resolvedLanguageFile(written, languageFolder));
            !language.isEmpty() && !language.contains('\n') && !language.contains('\r'))
            linesOf("dosbox") += "language=" + language + '\n';
    LaunchFile launch;
    for (const auto& [name, lines] : sections)
        launch.bytes += '[' + name + "]\n" + lines;
    launch.notApplied = notAppliedSettings(project, settings, dialect);
    launch.changes = emulatorChanges(settings, dialect);
    return launch;
}

QList<StartedKey> startedKeys(const std::optional<QByteArray>& projectFile, Dialect dialect) {
    const DosboxConf project(projectFile.value_or(QByteArray()));
    // Built without unsaved settings or folders, so the keys are those of the file as saved.
    const DosboxConf launch(buildLaunchFile(projectFile, dialect).bytes);
    QList<StartedKey> keys;
    for (const EmulatorKeyEntry& key : emulatorKeyTable) {
        if ((key.dialects & dialect) == 0)
            continue;
        // The launch file is read after the project's, so its value wins. A key found in neither
        // is left out.
        std::optional<QByteArray> value = launch.value(key.section, key.key);
        if (!value)
            value = project.value(key.section, key.key);
        if (value)
            keys.append({key.section, key.key, *value, key.settings});
    }
    return keys;
}

// Measured on Staging 0.82.2 and 0.83.0-RC1 and DOSBox-X 2026.08.02.
QStringList emulatorChanges(const EmulatorSettings& settings, Dialect dialect) {
    QStringList changes;
    // Beside a lost DAC, at most one DMA text is given: a replaced high DMA or, without CMS, the
    // loss of the card when its DMA is above 3, such as 5. A DMA that is no number converts to 0
    // and adds no text.
    if (tandyBesideBlaster(settings, dialect)) {
        if (tandyWithoutDac(settings, dialect))
            changes << QCoreApplication::translate("kelvarin", "Tandy without its DAC, which would "
                                                               "shut the Sound Blaster down");
        if (const std::optional<QByteArray> hdma = hdmaBesideTandy(settings, dialect))
            changes << QCoreApplication::translate(
                           "kelvarin", "the Sound Blaster's high DMA on %1 (Tandy stops DMA 4-7)")
                           .arg(QString::fromLatin1(*hdma));
        else if (!settings.sbCms && settings.sbDma.trimmed().toInt() > 3)
            changes << QCoreApplication::translate("kelvarin",
                                                   "no Sound Blaster: Tandy stops its DMA channel");
    }
    if ((dialect & (stagingWithCms | DosboxX)) != 0 && settings.sbEnabled && settings.sbCms)
        changes << QCoreApplication::translate(
            "kelvarin", "CMS makes the Sound Blaster an SB 2.0 with OPL2 FM and no high DMA");
    // The size is taken from the encoder, in the form meant for this dialect. 31 MB passes without
    // a text, 32 gets one.
    const std::optional<QByteArray> memory = emulatorKeys::memsize(settings, dialect);
    if ((dialect & anyStaging) != 0 && memory && memory->toInt() > stagingMemoryAdvised)
        changes << QCoreApplication::translate("kelvarin",
                                               "memsize %1 MB, above the %2 MB Staging advises")
                       .arg(QString::fromLatin1(*memory))
                       .arg(stagingMemoryAdvised);
    return changes;
}

QString emulatorChangesText(const QString& emulatorLabel, const QStringList& changes) {
    if (changes.isEmpty())
        return {};
    // Both texts are filled in by one call, so a "%2" inside the emulator's label is not taken for
    // a placeholder.
    return QCoreApplication::translate("kelvarin", "  (%1 runs: %2)")
        .arg(emulatorLabel, changes.join(QStringLiteral("; ")));
}

QString notAppliedText(const QString& emulatorLabel, const QStringList& settings) {
    if (settings.isEmpty())
        return {};
    return QCoreApplication::translate("kelvarin", "  (not applied by %1: %2)")
        .arg(emulatorLabel, settings.join(QStringLiteral(", ")));
}

QString unsavedSettingsText() {
    return QCoreApplication::translate("kelvarin", "  (unsaved settings used)");
}

} // namespace kelvarin
