#include "emulator/project_file.h"

#include "emulator/autoexec_lines.h"
#include "emulator/dosbox_conf.h"
#include "emulator/emulator_keys.h"
#include "store/byte_text.h"
#include "store/ini_document.h"
#include "store/ini_file.h"

namespace kelvarin {

namespace {

const QString languageKey = QStringLiteral("language");

// Whether an emulator takes `spelling` as a switch's word (on, off, auto),
// which the stored spelling (true, false) is not to 0.74-3's tandy.
bool isSwitchWord(const QByteArray& spelling) {
    const QByteArray word = spelling.trimmed().toLower();
    return word == "on" || word == "off" || word == "auto";
}

// `written` with each flag the original holds in a switch's word that reads
// as the flag shown given back that word.
QByteArray withFlagSpellingsOf(const QByteArray& original, const QByteArray& written,
                               const EmulatorSettings& shown) {
    const DosboxConf originalConf(original);
    const EmulatorSettings originalSettings = settingsFromConf(originalConf);
    DosboxConf result(written);
    for (const SettingEntry& setting : settingTable) {
        const std::optional<QByteArray> spelling = originalConf.value(setting.section, setting.key);
        if (setting.isFlag() && spelling && isSwitchWord(*spelling) &&
            originalSettings.*setting.flag == shown.*setting.flag)
            result = result.withValueEverywhere(setting.section, setting.key, *spelling);
    }
    return result.bytes();
}

// `written` with the memsize the original gives.
QByteArray withMemsizeOf(const QByteArray& original, const QByteArray& written) {
    const std::optional<QByteArray> memsize = DosboxConf(original).value("dosbox", "memsize");
    return memsize ? DosboxConf(written).withValueEverywhere("dosbox", "memsize", *memsize).bytes()
                   : written;
}

// The settings in the stored keys, then every emulator key kept in step
// with them, then the language, wherever DOSBox reads one and in the stored
// key. False when a value cannot be stored.
bool writeSettings(QByteArray& file, const ProjectFileContent& content,
                   const ProjectFilePolicy& policy) {
    IniDocument document(file);
    const bool cyclesLeftOut = policy.leavesCyclesToStagingKeys &&
                               cyclesLeftToStagingKeys(DosboxConf(file), content.settings.cycles);
    bool complete = true;
    for (const SettingEntry& setting : settingTable) {
        if (cyclesLeftOut && setting.text == &EmulatorSettings::cycles)
            continue;
        complete &= writeShownText(
            document, QString::fromLatin1(setting.section), QString::fromLatin1(setting.key),
            setting.isFlag() ? QString::fromLatin1(storedText(setting, content.settings))
                             : content.settings.*setting.text);
    }
    const QByteArray language = content.language.toLocal8Bit();
    IniDocument kept(keptInStep(DosboxConf(document.bytes()), content.settings)
                         .withValueEverywhere("dosbox", "language", language,
                                              [&](QByteArrayView stored) {
                                                  return shownText(withoutOuterQuotes(stored)) ==
                                                         content.language;
                                              })
                         .bytes());
    complete &= writeShownText(kept, QStringLiteral("dosbox"), languageKey, content.language);
    QByteArray written = kept.bytes();
    if (policy.keepsFlagSpellings)
        written = withFlagSpellingsOf(file, written, content.settings);
    if (policy.keepsMemsize)
        written = withMemsizeOf(file, written);
    file = written;
    return complete;
}

// The file with its last line ended as its first line is (CR LF when no
// line is ended); a file whose last line is ended stays as it is.
QByteArray withLastLineEnded(QByteArray file) {
    if (file.isEmpty() || file.back() == '\n')
        return file;
    const qsizetype firstEnd = file.indexOf('\n');
    const bool lfOnly = firstEnd > 0 && file[firstEnd - 1] != '\r';
    return file + (lfOnly ? QByteArray("\n") : QByteArray("\r\n"));
}

} // namespace

std::optional<QByteArray> writtenProjectFile(const QByteArray& file,
                                             const ProjectFileContent& content,
                                             const ProjectFilePolicy& policy) {
    QByteArray bytes = content.autoexec ? autoexec::rewriteSection(file, *content.autoexec) : file;
    if (policy.writesSettings && !writeSettings(bytes, content, policy))
        return std::nullopt;
    if (!content.keys.isEmpty()) {
        const std::optional<QByteArray> changed = withChanges(bytes, content.keys);
        if (!changed)
            return std::nullopt;
        bytes = *changed;
    }
    return policy.endsLastLine ? withLastLineEnded(std::move(bytes)) : bytes;
}

} // namespace kelvarin
