#include "emulator/emulator_keys.h"

#include "store/ini_file.h"

#include <QRegularExpression>
#include <algorithm>
#include <initializer_list>

namespace kelvarin {

namespace {

using Words = std::initializer_list<const char*>;

// Compares bytes exactly, case included, so callers lower the word first where case must not
// matter.
bool isOneOf(QByteArrayView word, Words words) {
    return std::any_of(words.begin(), words.end(),
                       [word](const char* w) { return word == QByteArrayView(w); });
}

// Dialects are single bits, so a group such as anyStaging is a mask and one test covers all its
// members.
bool isStaging(Dialect dialect) {
    return (dialect & anyStaging) != 0;
}

// The value as the emulator compares it: DOSBox 0.74 keeps quotes (a quoted
// value then matches no word), Staging and X remove them.
QByteArray asCompared(QByteArrayView value, Dialect dialect) {
    // Trimming comes after the quotes are removed, so padding inside the quotes does not spoil the
    // comparison either.
    const QByteArrayView inner = dialect == Dosbox074 ? value : withoutOuterQuotes(value);
    return inner.trimmed().toByteArray().toLower();
}

// Decimal only: "2a0", an empty text and a number too large for int give nullopt. A sign is
// accepted, so callers that need a range check it themselves.
std::optional<int> wholeNumber(QByteArrayView text) {
    const QByteArray digits = text.trimmed().toByteArray();
    bool ok = false;
    const int number = digits.toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

QByteArray trimmedText(const QString& text) {
    return text.trimmed().toLocal8Bit();
}

// A text setting, or the emulator's own default when the field is empty.
QByteArray orDefault(const QString& text, const char* emulatorDefault) {
    // A field holding nothing but blanks counts as empty, because the text is trimmed before the
    // test.
    const QByteArray value = trimmedText(text);
    return value.isEmpty() ? QByteArray(emulatorDefault) : value;
}

// --- values of the emulators ---------------------------------------------

constexpr Words sbBases{"220", "240", "260", "280", "2a0", "2c0", "2e0", "300"};
// Matched as text, not as numbers: "7" is in the list, "07" is not.
constexpr Words enforcedIrqs{"3", "5", "7", "9", "10", "11", "12"};
constexpr Words enforcedDmas{"0", "1", "3", "5", "6", "7"};
constexpr Words sbTypes{"sb1", "sb2", "sbpro1", "sbpro2", "sb16", "gb", "none"};
// Also the modes DOSBox 0.74 is taken to know when a file is decoded; a word outside this list is
// treated there like auto.
constexpr Words classicOplModes{"auto", "cms", "opl2", "dualopl2", "opl3", "none"};
constexpr Words stagingOplModes{"auto", "opl2", "dualopl2", "opl3", "opl3gold", "esfm", "none"};
constexpr Words xOplModes{"auto", "opl2", "dualopl2", "opl3", "opl3gold", "none"};
constexpr Words stagingBooleans{"true", "on", "yes",      "enabled", "false",
                                "off",  "no", "disabled", "none"};
constexpr Words xBooleans{"1", "true", "on", "enabled", "0", "false", "off", "disabled"};
constexpr Words mouseCaptures{"seamless", "onclick", "onstart", "nomouse"};
// The modes that count as FM when a file is decoded; cms is left out because it gives CMS alone.
constexpr Words fmModes{"opl2", "dualopl2", "opl3", "opl3gold", "esfm"};
// Card types that leave the Sound Blaster setting off. gb belongs here although it makes sound: it
// stands for CMS without a Sound Blaster.
constexpr Words noSoundBlaster{"none", "gb", "false", "off", "no", "disabled", "0"};

// Sound Blaster, FM and CMS as sbtype / oplmode (/ cms), indexed by
// enabled * 4 + adlib * 2 + cms. DOSBox 0.74 as measured: oplmode cms gives
// CMS alone, opl2 gives FM and CMS, gb a Game Blaster (CMS alone).
struct SoundChoice {
    const char* sbType;
    const char* oplMode;
    // Null throughout classicSound, whose dialects are given no cms value.
    const char* cms;
};
constexpr std::array<SoundChoice, 8> classicSound{{
    {"none", "none", nullptr},
    {"gb", "auto", nullptr},
    {"none", "opl3", nullptr},
    {"gb", "opl2", nullptr},
    {"sb16", "none", nullptr},
    {"sb16", "cms", nullptr},
    {"sb16", "auto", nullptr},
    {"sb16", "opl2", nullptr},
}};
// Staging 0.82 and later and X: CMS exists only on sb1, sb2 and gb, so a
// Sound Blaster with CMS is an SB 2.0; X has no oplmode cms.
constexpr std::array<SoundChoice, 8> modernSound{{
    {"none", "none", "off"},
    {"gb", "none", "on"},
    {"none", "opl3", "off"},
    {"gb", "opl2", "on"},
    {"sb16", "none", "off"},
    {"sb2", "none", "on"},
    {"sb16", "auto", "off"},
    {"sb2", "auto", "on"},
}};

const SoundChoice& soundChoice(const EmulatorSettings& s, Dialect dialect) {
    const auto index =
        static_cast<std::size_t>((s.sbEnabled ? 4 : 0) + (s.sbAdlib ? 2 : 0) + (s.sbCms ? 1 : 0));
    const bool modern = (dialect & (stagingWithCms | DosboxX)) != 0;
    return modern ? modernSound[index] : classicSound[index];
}

// The memory DOSBox is given, in MB: both pools and the first megabyte with
// room to spare, never below DOSBox's default of 16.
constexpr int defaultMemsize = 16;

// Serves both as the limit memsize is cut to when written and as the largest value accepted from a
// file.
int memoryCap(Dialect dialect) {
    return dialect == Dosbox074 ? 63 : 3072;
}

// A pool size in MB; an empty field is the setting's default.
std::optional<int> poolSize(const QString& text, const char* defaultText) {
    return wholeNumber(orDefault(text, defaultText));
}

int memoryNeeded(const EmulatorSettings& s) {
    return std::max(
        defaultMemsize,
        std::max(0, poolSize(s.emsSize, defaultOf(&EmulatorSettings::emsSize)).value_or(0)) +
            std::max(0, poolSize(s.xmsSize, defaultOf(&EmulatorSettings::xmsSize)).value_or(0)) +
            2);
}

// The emulator's key only switches the pool, so the size is reduced to present or absent: 8 and 32
// both switch it on, 0 and negative sizes switch it off. A text that is no number gives nullopt
// rather than off.
std::optional<QByteArray> poolSwitch(const QString& size, const char* defaultSize, bool onOff) {
    const std::optional<int> megabytes = poolSize(size, defaultSize);
    if (!megabytes)
        return std::nullopt;
    if (onOff)
        return QByteArray(*megabytes > 0 ? "on" : "off");
    return QByteArray(*megabytes > 0 ? storedTrue : storedFalse);
}

// DOSBox-X has no port 300.
bool isSbBaseOf(const QByteArray& base, Dialect dialect) {
    return isOneOf(base, sbBases) && !(dialect == DosboxX && base == "300");
}

std::optional<QByteArray> inList(const QByteArray& value, Words words) {
    return isOneOf(value, words) ? std::optional(value) : std::nullopt;
}

// Checks the number but returns the text as it was typed, so leading zeros survive.
std::optional<QByteArray> integerValue(const QByteArray& value) {
    return wholeNumber(value) ? std::optional(value) : std::nullopt;
}

QByteArray flagText(bool set) {
    return set ? storedTrue : storedFalse;
}

// The three families differ: X takes 1 and 0 but not yes and no, Staging the reverse, and DOSBox
// 0.74 takes whatever is not empty.
bool acceptsBooleanWord(QByteArrayView value, Dialect dialect) {
    const QByteArray word = asCompared(value, dialect);
    if (dialect == DosboxX)
        return isOneOf(word, xBooleans);
    if (isStaging(dialect))
        return isOneOf(word, stagingBooleans);
    return !word.isEmpty(); // 0.74: anything not false is true
}

// A false value in any emulator's spelling.
bool meansOff(QByteArrayView value) {
    // No dialect is known here, so quotes are removed in any case. The first letter is enough for
    // 0, d and f, which covers false and disabled; words such as emsboard and emm386 pass as on.
    const QByteArray word = withoutOuterQuotes(value).trimmed().toByteArray().toLower();
    return word.isEmpty() || isOneOf(word, {"off", "no", "none", "disabled"}) ||
           word.startsWith('0') || word.startsWith('d') || word.startsWith('f');
}

// --- Staging's own cycle keys ---------------------------------------------

// Staging's speeds when its keys are missing or unreadable (cycles per
// millisecond), and the form the window shows for different fixed speeds in
// real and protected mode.
constexpr int stagingRealModeCycles = 3000;
constexpr int stagingProtectedModeCycles = 60000;
const QString protectedModeForm = QStringLiteral("%1, protected mode %2");

const QRegularExpression& protectedModePattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d+), protected mode (\d+)$)"));
    return pattern;
}

// "N, protected mode M": speeds the cycles key cannot give.
bool differentProtectedMode(const QString& cycles) {
    return protectedModePattern().match(cycles.trimmed()).hasMatch();
}

// A positive number of cycles, as Staging reads one.
std::optional<int> cycleCount(QByteArrayView text) {
    const std::optional<int> number = wholeNumber(text);
    return number && *number > 0 ? number : std::nullopt;
}

QByteArray stagingWord(const DosboxConf& conf, const char* key) {
    return withoutOuterQuotes(conf.value("cpu", key).value_or(QByteArray()))
        .trimmed()
        .toByteArray()
        .toLower();
}

} // namespace

std::optional<QString> stagingCycles(const DosboxConf& conf) {
    const bool cyclesDecides =
        !withoutOuterQuotes(conf.value("cpu", "cycles").value_or(QByteArray())).trimmed().isEmpty();
    if (cyclesDecides ||
        (!conf.holds("cpu", "cpu_cycles") && !conf.holds("cpu", "cpu_cycles_protected")))
        return std::nullopt;
    // Speeds in real and protected mode; nothing stands for max.
    const QByteArray realWord = stagingWord(conf, "cpu_cycles");
    const std::optional<int> real =
        realWord == "max" ? std::nullopt
                          : std::optional(cycleCount(realWord).value_or(stagingRealModeCycles));
    const QByteArray protectedWord = stagingWord(conf, "cpu_cycles_protected");
    std::optional<int> protectedMode = real; // "auto", and any fixed value beside max
    if (protectedWord == "max")
        protectedMode = std::nullopt;
    else if (real && protectedWord != "auto")
        protectedMode = cycleCount(protectedWord).value_or(stagingProtectedModeCycles);
    if (protectedMode == real)
        return real ? QString::number(*real) : QStringLiteral("max");
    if (!protectedMode)
        return *real == stagingRealModeCycles ? QStringLiteral("auto")
                                              : QStringLiteral("auto %1").arg(*real);
    return protectedModeForm.arg(*real).arg(*protectedMode);
}

// The forms the cycles key shares with Staging's keys: a number, "fixed N",
// "max" and "auto" with at most a real-mode speed.
std::optional<std::pair<QByteArray, QByteArray>> stagingCycleKeys(const QString& cycles) {
    if (const QRegularExpressionMatch pair = protectedModePattern().match(cycles.trimmed());
        pair.hasMatch())
        return std::pair(pair.captured(1).toLatin1(), pair.captured(2).toLatin1());
    const QList<QByteArray> words = trimmedText(cycles).toLower().simplified().split(' ');
    const auto count = [](const QByteArray& word) { return cycleCount(word).has_value(); };
    if (words.size() == 1 && count(words[0]))
        return std::pair(words[0], QByteArray("auto"));
    if (words.size() == 2 && words[0] == "fixed" && count(words[1]))
        return std::pair(words[1], QByteArray("auto"));
    if (words == QList<QByteArray>{"max"})
        return std::pair(QByteArray("max"), QByteArray("auto"));
    if (words == QList<QByteArray>{"auto"})
        return std::pair(QByteArray::number(stagingRealModeCycles), QByteArray("max"));
    if (words.size() == 2 && words[0] == "auto" && count(words[1]))
        return std::pair(words[1], QByteArray("max"));
    return std::nullopt;
}

bool cyclesLeftToStagingKeys(const DosboxConf& conf, const QString& shownCycles) {
    return differentProtectedMode(shownCycles) || stagingCycles(conf) == shownCycles;
}

// --- encodings and accepted values of emulatorKeyTable --------------------

namespace emulatorKeys {

std::optional<QByteArray> cycles(const EmulatorSettings& s, Dialect) {
    if (differentProtectedMode(s.cycles))
        return std::nullopt; // only Staging's own keys can say it
    return orDefault(s.cycles, "auto");
}

std::optional<QByteArray> sbBase(const EmulatorSettings& s, Dialect dialect) {
    const QByteArray base = orDefault(s.sbBase, defaultOf(&EmulatorSettings::sbBase)).toLower();
    return isSbBaseOf(base, dialect) ? std::optional(base) : std::nullopt;
}

std::optional<QByteArray> sbIrq(const EmulatorSettings& s, Dialect dialect) {
    const QByteArray irq = orDefault(s.sbIrq, defaultOf(&EmulatorSettings::sbIrq));
    return dialect == Dosbox074 ? integerValue(irq) : inList(irq, enforcedIrqs);
}

std::optional<QByteArray> sbDma(const EmulatorSettings& s, Dialect dialect) {
    const QByteArray dma = orDefault(s.sbDma, defaultOf(&EmulatorSettings::sbDma));
    return dialect == Dosbox074 ? integerValue(dma) : inList(dma, enforcedDmas);
}

std::optional<QByteArray> sbHdma(const EmulatorSettings& s, Dialect dialect) {
    const QByteArray hdma = orDefault(s.sbHdma, defaultOf(&EmulatorSettings::sbHdma));
    if (const std::optional<QByteArray> moved = hdmaBesideTandy(s, dialect))
        return moved;
    return dialect == Dosbox074 ? integerValue(hdma) : inList(hdma, enforcedDmas);
}

std::optional<QByteArray> sbType(const EmulatorSettings& s, Dialect dialect) {
    return QByteArray(soundChoice(s, dialect).sbType);
}

std::optional<QByteArray> oplMode(const EmulatorSettings& s, Dialect dialect) {
    return QByteArray(soundChoice(s, dialect).oplMode);
}

std::optional<QByteArray> cms(const EmulatorSettings& s, Dialect dialect) {
    return QByteArray(soundChoice(s, dialect).cms);
}

std::optional<QByteArray> tandy(const EmulatorSettings& s, Dialect dialect) {
    if (tandyWithoutDac(s, dialect))
        return QByteArray("psg");
    return QByteArray(s.speakerTandy ? "on" : "auto");
}

std::optional<QByteArray> ems(const EmulatorSettings& s, Dialect dialect) {
    return poolSwitch(s.emsSize, defaultOf(&EmulatorSettings::emsSize), dialect == Staging083);
}

std::optional<QByteArray> xms(const EmulatorSettings& s, Dialect) {
    return poolSwitch(s.xmsSize, defaultOf(&EmulatorSettings::xmsSize), false);
}

std::optional<QByteArray> memsize(const EmulatorSettings& s, Dialect dialect) {
    return QByteArray::number(std::min(memoryNeeded(s), memoryCap(dialect)));
}

std::optional<QByteArray> sensitivity(const EmulatorSettings& s, Dialect dialect) {
    const QByteArray value = orDefault(s.sensitivity, defaultOf(&EmulatorSettings::sensitivity));
    if (!wholeNumber(value))
        return std::nullopt;
    // X reads a single number as the horizontal axis alone.
    return dialect == DosboxX ? value + ',' + value : value;
}

std::optional<QByteArray> mouseSensitivity(const EmulatorSettings& s, Dialect) {
    const QByteArray value = orDefault(s.sensitivity, defaultOf(&EmulatorSettings::sensitivity));
    const std::optional<int> number = wholeNumber(value);
    return number && *number >= -999 && *number <= 999 ? std::optional(value) : std::nullopt;
}

std::optional<QByteArray> fullscreen(const EmulatorSettings& s, Dialect) {
    return flagText(s.fullscreen);
}

std::optional<QByteArray> autolock(const EmulatorSettings& s, Dialect) {
    return flagText(s.autolock);
}

std::optional<QByteArray> mouseCapture(const EmulatorSettings& s, Dialect) {
    return QByteArray(s.autolock ? "onclick" : "seamless");
}

// The quote test looks at the raw value, so a quoted text is refused even for the dialects where
// asCompared would remove the quotes.
bool acceptsCycles(QByteArrayView value, Dialect dialect) {
    return !asCompared(value, dialect).isEmpty() && !value.startsWith('"') &&
           !value.startsWith('\'');
}

bool acceptsSbBase(QByteArrayView value, Dialect dialect) {
    return isSbBaseOf(asCompared(value, dialect), dialect);
}

bool acceptsIrq(QByteArrayView value, Dialect dialect) {
    const QByteArray irq = asCompared(value, dialect);
    return dialect == Dosbox074 ? wholeNumber(irq).has_value() : isOneOf(irq, enforcedIrqs);
}

bool acceptsDma(QByteArrayView value, Dialect dialect) {
    const QByteArray dma = asCompared(value, dialect);
    return dialect == Dosbox074 ? wholeNumber(dma).has_value() : isOneOf(dma, enforcedDmas);
}

bool acceptsSbType(QByteArrayView value, Dialect dialect) {
    const QByteArray type = asCompared(value, dialect);
    return isOneOf(type, sbTypes) || (isStaging(dialect) && type == "ess");
}

// Staging before the cms key is held to the classic list: it may use cms but not opl3gold or esfm.
bool acceptsOplMode(QByteArrayView value, Dialect dialect) {
    const QByteArray mode = asCompared(value, dialect);
    if (dialect == DosboxX)
        return isOneOf(mode, xOplModes);
    if ((dialect & stagingWithCms) != 0)
        return isOneOf(mode, stagingOplModes);
    return isOneOf(mode, classicOplModes);
}

// Staging lists only these words for cms and tandy (and psg for tandy), and
// DOSBox-X refuses "true" for cms: a flag's word is not left to them.
bool acceptsOnOffAuto(QByteArrayView value, Dialect dialect) {
    const QByteArray word = asCompared(value, dialect);
    return isOneOf(word, {"on", "off", "auto"}) ||
           ((dialect & stagingWithCms) != 0 && word == "psg");
}

// DOSBox 0.74 already takes any word that is not empty as a boolean, so the two extra names matter
// to the other dialects alone.
bool acceptsEms(QByteArrayView value, Dialect dialect) {
    return acceptsBooleanWord(value, dialect) ||
           (dialect != Dosbox074 && isOneOf(asCompared(value, dialect), {"emsboard", "emm386"}));
}

bool acceptsBoolean(QByteArrayView value, Dialect dialect) {
    return acceptsBooleanWord(value, dialect);
}

// 0.74 lowers a larger memsize to its 63 MB by itself.
bool acceptsMemsize(QByteArrayView value, Dialect dialect) {
    const std::optional<int> megabytes = wholeNumber(asCompared(value, dialect));
    return megabytes && *megabytes >= 1 &&
           (dialect == Dosbox074 || *megabytes <= memoryCap(dialect));
}

// 0.74 reads "N,N" as N; X reads "x,y" and a single number for x alone.
bool acceptsSensitivity(QByteArrayView value, Dialect dialect) {
    // An empty part fails the number test, so "100," and an empty value are refused; "100,50,20"
    // fails on its length.
    const QList<QByteArray> axes = asCompared(value, dialect).split(',');
    if (axes.size() > 2 || (dialect == DosboxX && axes.size() != 2))
        return false;
    return std::all_of(axes.begin(), axes.end(),
                       [](const QByteArray& axis) { return wholeNumber(axis).has_value(); });
}

bool acceptsMouseCapture(QByteArrayView value, Dialect dialect) {
    return isOneOf(asCompared(value, dialect), mouseCaptures);
}

} // namespace emulatorKeys

bool tandyBesideBlaster(const EmulatorSettings& s, Dialect dialect) {
    return (dialect & stagingWithCms) != 0 && s.speakerTandy && s.sbEnabled;
}

std::optional<QByteArray> hdmaBesideTandy(const EmulatorSettings& s, Dialect dialect) {
    const std::optional<int> hdma =
        wholeNumber(orDefault(s.sbHdma, defaultOf(&EmulatorSettings::sbHdma)));
    const std::optional<int> dma =
        wholeNumber(orDefault(s.sbDma, defaultOf(&EmulatorSettings::sbDma)));
    if (!tandyBesideBlaster(s, dialect) || s.sbCms || !hdma || !dma || *hdma < 4 || *dma > 3)
        return std::nullopt;
    return QByteArray::number(*dma);
}

// The DAC leaves the card alone when neither of its channels is DMA 1; a
// CMS card (SB 2.0) has no high DMA.
bool tandyWithoutDac(const EmulatorSettings& s, Dialect dialect) {
    if (!tandyBesideBlaster(s, dialect))
        return false;
    const QByteArray dma = orDefault(s.sbDma, defaultOf(&EmulatorSettings::sbDma));
    const QByteArray hdma =
        hdmaBesideTandy(s, dialect)
            .value_or(orDefault(s.sbHdma, defaultOf(&EmulatorSettings::sbHdma)));
    return dma == "1" || (!s.sbCms && (hdma == "1" || hdma.toInt() > 3));
}

// --- what a file means ----------------------------------------------------

namespace {

// Decoding serves the window rather than one emulator, so quotes are removed without asking for a
// dialect.
std::optional<QByteArray> shownValue(const DosboxConf& conf, const char* section, const char* key) {
    const std::optional<QByteArray> value = conf.value(section, key);
    if (!value)
        return std::nullopt;
    return withoutOuterQuotes(*value).toByteArray();
}

EmulatorSettings storedSettings(const DosboxConf& conf) {
    EmulatorSettings settings;
    for (const SettingEntry& setting : settingTable) {
        const std::optional<QByteArray> value = shownValue(conf, setting.section, setting.key);
        if (setting.isFlag())
            settings.*setting.flag = value ? *value == storedTrue : setting.defaultFlag;
        else
            settings.*setting.text =
                value ? shownText(*value) : QString::fromLatin1(setting.defaultText);
    }
    return settings;
}

// The first number of "x" or "x,y".
std::optional<QString> firstAxis(const QByteArray& value) {
    const QByteArray axis = value.split(',').front().trimmed();
    return wholeNumber(axis) ? std::optional(QString::fromLatin1(axis)) : std::nullopt;
}

// DOSBox 0.74's choice of the FM mode when oplmode is auto (or unknown).
QByteArray resolvedOplMode(const QByteArray& type, const QByteArray& mode) {
    // A known mode wins over the card: type none with opl3 still means FM. Otherwise the card
    // decides: auto, or an unknown word such as esfm, gives opl3 on sb16, opl2 on sb2 and cms on
    // gb.
    if (isOneOf(mode, classicOplModes) && mode != "auto")
        return mode;
    if (isOneOf(type, noSoundBlaster))
        return type == "gb" ? "cms" : "none";
    if (isOneOf(type, {"sb1", "sb2"}))
        return "opl2";
    return type == "sbpro1" ? "dualopl2" : "opl3";
}

// A key absent from the file is what the launch file gives it: the stored
// settings in DOSBox 0.74's spelling.
void decodeSound(const DosboxConf& conf, EmulatorSettings& s) {
    const std::optional<QByteArray> typeKey = shownValue(conf, "sblaster", "sbtype");
    const std::optional<QByteArray> modeKey = shownValue(conf, "sblaster", "oplmode");
    const QByteArray type = typeKey.value_or(*emulatorKeys::sbType(s, Dosbox074)).toLower();
    if (typeKey || modeKey) {
        const QByteArray mode = modeKey.value_or(*emulatorKeys::oplMode(s, Dosbox074)).toLower();
        const QByteArray resolved = resolvedOplMode(type, mode);
        s.sbEnabled = !isOneOf(type, noSoundBlaster);
        s.sbAdlib = isOneOf(resolved, fmModes);
        s.sbCms = isOneOf(resolved, {"cms", "opl2"});
    }
    // The stored key holds true/false; Staging and X write on/off/auto.
    const QByteArray cmsWord = shownValue(conf, "sblaster", "cms").value_or("").toLower();
    if (cmsWord == "on" || cmsWord == "off")
        s.sbCms = cmsWord == "on";
    else if (cmsWord == "auto")
        s.sbCms = isOneOf(type, {"sb1", "sb2", "gb"});
}

// `size` must already hold the stored size, because the emulator's key tells only whether the pool
// exists. Off shows 0, on keeps a stored size above 0, and on with a stored 0 shows the default
// size.
void decodePool(const DosboxConf& conf, const char* key, QString& size, const char* defaultSize) {
    const std::optional<QByteArray> value = shownValue(conf, "dos", key);
    if (!value)
        return;
    const bool poolShown = poolSize(size, defaultSize).value_or(0) > 0;
    if (meansOff(*value))
        size = QStringLiteral("0");
    else if (!poolShown)
        size = QString::fromLatin1(defaultSize);
}

} // namespace

EmulatorSettings settingsFromConf(const DosboxConf& conf) {
    EmulatorSettings s = storedSettings(conf);
    if (std::optional<QString> cycles = stagingCycles(conf))
        s.cycles = *cycles;
    // The masked edit shows digits only: a base such as 2a0 stays stored.
    if (const auto base = shownValue(conf, "sblaster", "sbbase"); base && wholeNumber(*base))
        s.sbBase = QString::fromLatin1(base->trimmed());
    decodeSound(conf, s);
    const QByteArray tandyWord = shownValue(conf, "speaker", "tandy").value_or("").toLower();
    if (isOneOf(tandyWord, {"on", "off", "auto"}))
        s.speakerTandy = tandyWord == "on";
    decodePool(conf, "ems", s.emsSize, defaultOf(&EmulatorSettings::emsSize));
    decodePool(conf, "xms", s.xmsSize, defaultOf(&EmulatorSettings::xmsSize));
    if (s.sensitivity.contains(QLatin1Char(',')))
        s.sensitivity = firstAxis(s.sensitivity.toLatin1()).value_or(s.sensitivity);
    if (const auto mouse = shownValue(conf, "mouse", "mouse_sensitivity"))
        s.sensitivity = firstAxis(*mouse).value_or(s.sensitivity);
    if (const auto capture = shownValue(conf, "mouse", "mouse_capture"))
        s.autolock = isOneOf(capture->toLower(), {"onclick", "onstart"});
    return s;
}

QByteArray storedText(const SettingEntry& setting, const EmulatorSettings& settings) {
    if (setting.isFlag())
        return flagText(settings.*setting.flag);
    return (settings.*setting.text).toLocal8Bit();
}

bool memoryFits(const EmulatorSettings& settings, Dialect dialect) {
    return memoryNeeded(settings) <= memoryCap(dialect);
}

// --- Save ------------------------------------------------------------------

namespace {

// Whether two sets of settings mean the same to an emulator in the settings
// of `bits`: texts without padding, pools only as present or absent.
bool sameMeaning(const EmulatorSettings& a, const EmulatorSettings& b, unsigned bits) {
    for (std::size_t i = 0; i < settingTable.size(); ++i) {
        const SettingEntry& setting = settingTable[i];
        if ((bits & (1u << i)) == 0)
            continue;
        if (setting.isFlag()) {
            if (a.*setting.flag != b.*setting.flag)
                return false;
            continue;
        }
        const QString& x = a.*setting.text;
        const QString& y = b.*setting.text;
        if (bits & (1u << i) & (settingBit("emssize") | settingBit("xmssize"))) {
            if ((poolSize(x, setting.defaultText).value_or(0) > 0) !=
                (poolSize(y, setting.defaultText).value_or(0) > 0))
                return false;
        } else if (x.trimmed().compare(y.trimmed(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// The key must be in emulatorKeyTable: the result of the search is dereferenced without a test for
// the end.
const EmulatorKeyEntry& emulatorKey(std::string_view key) {
    return *std::find_if(emulatorKeyTable.begin(), emulatorKeyTable.end(),
                         [key](const EmulatorKeyEntry& setting) { return key == setting.key; });
}

// Some keys appear in both tables under the same section and name. keptInStep writes those as
// stored keys and must not encode them a second time.
bool isStoredKey(const EmulatorKeyEntry& setting) {
    return std::any_of(settingTable.begin(), settingTable.end(), [&setting](const SettingEntry& s) {
        return std::string_view(s.section) == setting.section &&
               std::string_view(s.key) == setting.key;
    });
}

// The dialect a key already in the file is rewritten for: DOSBox 0.74 where
// it reads the key, else the first that does.
Dialect rewriteDialect(const EmulatorKeyEntry& setting) {
    if (setting.dialects & Dosbox074)
        return Dosbox074;
    // Isolates the lowest set bit: for the bits 0110, ~0110 + 1 ends in 1010, and the two share
    // 0010.
    return static_cast<Dialect>(setting.dialects & (~setting.dialects + 1));
}

// sbtype and oplmode decide together: the fewest keys change, the FM mode
// before the card model, each to the value for the settings shown if that
// suffices, else to any value that means them.
DosboxConf soundInStep(const DosboxConf& conf, const EmulatorSettings& shown) {
    constexpr unsigned soundBits = settingBit("enabled") | settingBit("adlib") | settingBit("cms");
    if (sameMeaning(settingsFromConf(conf), shown, soundBits))
        return conf;
    struct Choice {
        const char* key;
        QList<QByteArray> values;
    };
    QList<Choice> present;
    if (conf.holds("sblaster", "oplmode"))
        present.append(Choice{"oplmode", {*emulatorKeys::oplMode(shown, Dosbox074)}});
    if (conf.holds("sblaster", "sbtype"))
        present.append(Choice{"sbtype", {*emulatorKeys::sbType(shown, Dosbox074)}});
    for (Choice& choice : present)
        for (const char* word :
             choice.key == std::string_view("sbtype") ? sbTypes : classicOplModes)
            choice.values.append(word);
    const auto meansShown = [&shown](const DosboxConf& candidate) {
        return sameMeaning(settingsFromConf(candidate), shown, soundBits);
    };
    for (const Choice& choice : present)
        for (const QByteArray& value : choice.values)
            if (DosboxConf c = conf.withValueEverywhere("sblaster", choice.key, value);
                meansShown(c))
                return c;
    if (present.size() == 2)
        for (const QByteArray& mode : present[0].values)
            for (const QByteArray& type : present[1].values) {
                const DosboxConf c = conf.withValueEverywhere("sblaster", "sbtype", type)
                                         .withValueEverywhere("sblaster", "oplmode", mode);
                if (meansShown(c))
                    return c;
            }
    DosboxConf written = conf;
    for (const Choice& choice : present)
        written = written.withValueEverywhere("sblaster", choice.key, choice.values.front());
    return written;
}

} // namespace

DosboxConf keptInStep(const DosboxConf& conf, const EmulatorSettings& shown) {
    DosboxConf result = conf;
    const bool cyclesLeftOut = cyclesLeftToStagingKeys(conf, shown.cycles);
    // A value shown as it is stored keeps its bytes, whatever their encoding.
    for (const SettingEntry& setting : settingTable) {
        if (cyclesLeftOut && setting.text == &EmulatorSettings::cycles)
            continue;
        const QByteArray text = storedText(setting, shown);
        const auto showsAsStored = [&](QByteArrayView stored) {
            return stored == text || (!setting.isFlag() &&
                                      shownText(withoutOuterQuotes(stored)) == shown.*setting.text);
        };
        result = result.withValueEverywhere(setting.section, setting.key, text, showsAsStored);
    }
    result = soundInStep(result, shown);
    // The file's memory is what its author gave the game: it changes only
    // with the pools the window shows, not because a Save wrote them again.
    const EmulatorSettings before = settingsFromConf(conf);
    const bool poolsAsStored = before.emsSize.trimmed() == shown.emsSize.trimmed() &&
                               before.xmsSize.trimmed() == shown.xmsSize.trimmed();
    const EmulatorKeyEntry& memsizeKey = emulatorKey("memsize");
    for (const EmulatorKeyEntry& setting : emulatorKeyTable) {
        const std::optional<QByteArray> value = result.value(setting.section, setting.key);
        if (!value || isStoredKey(setting) || std::string_view(setting.key) == "sbtype" ||
            std::string_view(setting.key) == "oplmode")
            continue;
        const Dialect dialect = rewriteDialect(setting);
        const bool inStep =
            &setting == &memsizeKey
                ? poolsAsStored || wholeNumber(*value).value_or(0) >=
                                       wholeNumber(*setting.encode(shown, dialect)).value_or(0)
                : sameMeaning(settingsFromConf(result), shown, setting.settings);
        if (inStep)
            continue;
        if (const std::optional<QByteArray> written = setting.encode(shown, dialect))
            result = result.withValueEverywhere(setting.section, setting.key, *written);
    }
    return result;
}

} // namespace kelvarin
