// The launch file Start passes after the project's configuration file: golden
// files for DOSBox Staging 0.82 and 0.83, DOSBox-X and DOSBox 0.74 written by
// hand from the emulators' tables, and the rules case by case.

#include "emulator/dosbox_conf.h"
#include "emulator/emulator_keys.h"
#include "emulator/launch_file.h"

#include <QFile>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;

namespace {

// qFatal ends the whole run: QVERIFY returns without a value and so cannot stand in a function
// that gives back bytes, and an empty result would show up as a puzzling difference. The file is
// opened without text mode, which keeps its line endings as they are.
QByteArray golden(const QString& name) {
    QFile file(QFINDTESTDATA(QStringLiteral("data/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("golden file %s missing", qPrintable(name));
    return file.readAll();
}

// "section/key=value" items the launch file holds, and "section/key" (or
// "section/" for the whole section) items it lacks.
void checkKeys(const DosboxConf& launch, const QStringList& present, const QStringList& absent) {
    // QCOMPARE and QVERIFY2 return from this helper alone, after marking the test as failed. The
    // first wrong item thus ends the list, but a caller would go on, so the tests call it as their
    // last step.
    for (const QString& item : present) {
        // sdl/sensitivity=50,50 is cut into sdl, sensitivity and 50,50. The cuts are made at every
        // slash and equals sign, so an expected value may hold neither.
        const QStringList parts = item.split(QLatin1Char('/'));
        const QStringList keyValue = parts[1].split(QLatin1Char('='));
        QCOMPARE(launch.value(parts[0].toLatin1(), keyValue[0].toLatin1()).value_or("<absent>"),
                 keyValue[1].toLatin1());
    }
    for (const QString& item : absent) {
        const QStringList parts = item.split(QLatin1Char('/'));
        // split keeps empty parts, so cpu/ gives cpu and an empty key, which asks for the whole
        // section to be missing. The header is searched for in the raw bytes, so a section that is
        // there without keys counts as present too.
        if (parts[1].isEmpty())
            QVERIFY2(!launch.bytes().contains("[" + parts[0].toLatin1() + "]"), qPrintable(item));
        else
            QVERIFY2(!launch.holds(parts[0].toLatin1(), parts[1].toLatin1()), qPrintable(item));
    }
}

} // namespace

// buildLaunchFile is tested from three sides: its bytes whole against a golden file, its keys
// after DosboxConf has read them back, and the settings it reports as not applied.
class TestLaunchFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matchesTheGoldenFile_data();
    void matchesTheGoldenFile();
    void writesEachSettingAsTheEmulatorReadsIt_data();
    void writesEachSettingAsTheEmulatorReadsIt();
    void namesOnlyTheSettingsNotApplied();
    void unsavedSettingsOverrideTheProjectFile_data();
    void unsavedSettingsOverrideTheProjectFile();
};

void TestLaunchFile::matchesTheGoldenFile_data() {
    QTest::addColumn<unsigned>("dialect");
    QTest::addColumn<QString>("goldenFile");
    QTest::addColumn<QStringList>("notApplied");

    QTest::newRow("DOSBox 0.74") << unsigned{Dosbox074} << QStringLiteral("dosbox-0.74.conf")
                                 << QStringList{QStringLiteral("sinewave")};
    QTest::newRow("Staging 0.82") << unsigned{Staging082} << QStringLiteral("staging-0.82.conf")
                                  << QStringList{QStringLiteral("sinewave")};
    // The project's language is a .lng file, which 0.83 does not take while 0.82 above does;
    // sinewave is reported for all four emulators.
    QTest::newRow("Staging 0.83") << unsigned{Staging083} << QStringLiteral("staging-0.83.conf")
                                  << QStringList{QStringLiteral("sinewave"),
                                                 QStringLiteral("language")};
    QTest::newRow("DOSBox-X 2026.08")
        << unsigned{DosboxX} << QStringLiteral("dosbox-x-2026.08.conf")
        << QStringList{QStringLiteral("sinewave")};
}

// The project file is one a Save wrote: SB with CMS but no FM, no EMS,
// 16 MB XMS, Tandy, sinewave, sensitivity 75, autolock, a .lng language.
void TestLaunchFile::matchesTheGoldenFile() {
    QFETCH(unsigned, dialect);
    QFETCH(QString, goldenFile);
    QFETCH(QStringList, notApplied);

    const LaunchFile launch =
        buildLaunchFile(golden(QStringLiteral("project.ini")), static_cast<Dialect>(dialect));
    QCOMPARE(launch.bytes, golden(goldenFile));
    QCOMPARE(launch.notApplied, notApplied);
}

void TestLaunchFile::writesEachSettingAsTheEmulatorReadsIt_data() {
    QTest::addColumn<QByteArray>("project"); // "<none>": the file does not exist
    QTest::addColumn<unsigned>("dialect");
    QTest::addColumn<QStringList>("present"); // "section/key=value"
    QTest::addColumn<QStringList>("absent");  // "section/key"

    const auto list = [](std::initializer_list<const char*> items) {
        QStringList texts;
        for (const char* item : items)
            texts << QString::fromLatin1(item);
        return texts;
    };

    // With no project file the defaults have to be written out. 0.74 has no cms key and no [mouse]
    // section, so neither may appear. Memory needs 4 + 8 + 2 = 14 MB, within the 16 written.
    QTest::newRow("no project file: Kelvarin's defaults")
        << QByteArray("<none>") << unsigned{Dosbox074}
        << list({"cpu/cycles=40000", "sblaster/sbbase=220", "sblaster/irq=7", "sblaster/dma=1",
                 "sblaster/hdma=5", "sblaster/sbtype=sb16", "sblaster/oplmode=auto",
                 "speaker/tandy=auto", "dos/ems=true", "dos/xms=true", "dosbox/memsize=16",
                 "sdl/sensitivity=100", "sdl/fullscreen=false", "sdl/autolock=false"})
        << list({"autoexec/", "sblaster/cms", "mouse/mouse_sensitivity"});
    // Blank cycles are not the same as missing ones: blank means auto, missing means the default
    // 40000 of the row above.
    QTest::newRow("empty cycles become auto")
        << QByteArray("[cpu]\r\ncycles=\r\n") << unsigned{Dosbox074} << list({"cpu/cycles=auto"})
        << list({});
    QTest::newRow("the last of two cycles counts")
        << QByteArray("[cpu]\ncycles=3000\n[sdl]\n[CPU]\nCycles = \n") << unsigned{Dosbox074}
        << list({"cpu/cycles=auto"}) << list({});
    // The emulator reads the project file first and the launch file after it, so a key written
    // here would override the user's. Leaving cycles out is what lets the project's max stand, and
    // this is what the absent column asks for in the hand-written rows.
    QTest::newRow("hand-written cycles win")
        << QByteArray("[cpu]\r\ncycles=max\r\n") << unsigned{Dosbox074} << list({})
        << list({"cpu/cycles"});
    QTest::newRow("hand-written fixed cycles win on Staging")
        << QByteArray("[cpu]\ncycles=fixed 20000\n") << unsigned{Staging082} << list({})
        << list({"cpu/cycles", "cpu/cpu_cycles", "cpu/cpu_cycles_protected"});
    QTest::newRow("hand-written max 80% wins on 0.74")
        << QByteArray("[cpu]\ncycles=max 80%\n") << unsigned{Dosbox074} << list({})
        << list({"cpu/cycles"});
    // This Staging reads the project's cpu_cycles itself. Writing cycles or the protected speed as
    // well could change what the project says, so the three keys stay out.
    QTest::newRow("Staging's cycle keys are left to Staging 0.82")
        << QByteArray("[cpu]\ncpu_cycles=max\n") << unsigned{Staging082} << list({})
        << list({"cpu/cycles", "cpu/cpu_cycles", "cpu/cpu_cycles_protected"});
    QTest::newRow("Staging's different speeds are left to Staging 0.83")
        << QByteArray("[cpu]\ncpu_cycles=20000\n") << unsigned{Staging083} << list({})
        << list({"cpu/"});
    // 0.74 does not know Staging's keys, so their meaning is put into cycles: a real mode speed of
    // 20000 with max in protected mode is auto 20000.
    QTest::newRow("Staging's cycle keys give 0.74 its cycles")
        << QByteArray("[cpu]\ncpu_cycles=20000\ncpu_cycles_protected=max\n") << unsigned{Dosbox074}
        << list({"cpu/cycles=auto 20000"}) << list({"cpu/cpu_cycles"});
    QTest::newRow("Staging 0.80 reads no cycle keys")
        << QByteArray("[cpu]\ncpu_cycles=max\n") << unsigned{Staging080} << list({"cpu/cycles=max"})
        << list({"cpu/cpu_cycles"});
    // A lone cpu_cycles=20000 means 20000 in real mode and 60000 in protected mode, which one
    // cycles value cannot say. Nothing is written, and notApplied reports cycles instead.
    QTest::newRow("different speeds cannot be given to 0.74")
        << QByteArray("[cpu]\ncpu_cycles=20000\n") << unsigned{Dosbox074} << list({})
        << list({"cpu/"});
    QTest::newRow("hand-written sbbase and sbtype win")
        << QByteArray("[sblaster]\nsbbase=240\nsbtype=sbpro1\nbase=220\n") << unsigned{Dosbox074}
        << list({"sblaster/oplmode=auto"}) << list({"sblaster/sbbase", "sblaster/sbtype"});
    // true is how a Save stores the box, not one of the words 0.74 lists for tandy, so the key is
    // written as on although the project holds it.
    QTest::newRow("stored tandy=true does not count on 0.74")
        << QByteArray("[speaker]\ntandy=true\n") << unsigned{Dosbox074}
        << list({"speaker/tandy=on"}) << list({});
    QTest::newRow("hand-written tandy=on wins")
        << QByteArray("[speaker]\ntandy=on\n") << unsigned{Dosbox074} << list({})
        << list({"speaker/tandy"});
    QTest::newRow("Staging is given tandy in the words it lists")
        << QByteArray("[sblaster]\nenabled=false\n[speaker]\ntandy=true\n") << unsigned{Staging082}
        << list({"speaker/tandy=on"}) << list({});
    // With the Sound Blaster ticked on DMA 1 Staging is given psg in place of on, and hdma moves
    // from the project's 5 to 1, the same channel as dma. The row above has the Sound Blaster off
    // and the row below has an sb2 on DMA 3; both get on.
    QTest::newRow("Staging keeps the Sound Blaster beside Tandy")
        << QByteArray("[sblaster]\ndma=1\nhdma=5\n[speaker]\ntandy=true\n") << unsigned{Staging083}
        << list({"speaker/tandy=psg", "sblaster/hdma=1", "sblaster/sbtype=sb16"}) << list({});
    QTest::newRow("Staging keeps Tandy's DAC beside an SB 2.0 on DMA 3")
        << QByteArray("[sblaster]\ndma=3\ncms=true\n[speaker]\ntandy=true\n")
        << unsigned{Staging082}
        << list({"speaker/tandy=on", "sblaster/sbtype=sb2"}) << list({"sblaster/dma"});
    QTest::newRow("DOSBox-X keeps its SB16 beside Tandy")
        << QByteArray("[speaker]\ntandy=true\n") << unsigned{DosboxX}
        << list({"speaker/tandy=on", "sblaster/hdma=5"}) << list({});
    // The window strips the quotes and shows 5, but 0.74 reads them as part of the value, so a
    // plain irq=5 has to follow.
    QTest::newRow("0.74 keeps quotes: a quoted irq does not count")
        << QByteArray("[sblaster]\nirq=\"5\"\n") << unsigned{Dosbox074} << list({"sblaster/irq=5"})
        << list({});
    // Every other key still follows a hand-written one.
    QTest::newRow("Staging enforces irq")
        << QByteArray("[sblaster]\nirq=4\n") << unsigned{Staging082}
        << list({"cpu/cycles=40000", "sblaster/sbbase=220", "sblaster/dma=1", "sblaster/hdma=5",
                 "sblaster/sbtype=sb16", "sblaster/oplmode=auto", "sblaster/cms=off",
                 "speaker/tandy=auto", "dos/ems=true", "dos/xms=true", "dosbox/memsize=16",
                 "mouse/mouse_sensitivity=100", "mouse/mouse_capture=seamless",
                 "sdl/fullscreen=false"})
        << list({"sblaster/irq"});
    QTest::newRow("X has no base 300") << QByteArray("[sblaster]\nbase=300\n") << unsigned{DosboxX}
                                       << list({}) << list({"sblaster/sbbase"});
    QTest::newRow("0.74 has base 300")
        << QByteArray("[sblaster]\nbase=300\n") << unsigned{Dosbox074}
        << list({"sblaster/sbbase=300"}) << list({});
    // 4 MB EMS, 57 MB XMS and the first 2 MB make 63, the most 0.74 is given. With 62 MB XMS the
    // sum is 68: 0.74 stays at 63 with both pools still on, and Staging gets the full 68.
    QTest::newRow("0.74: pools that fill 63 MB exactly")
        << QByteArray("[dos]\nemssize=4\nxmssize=57\n") << unsigned{Dosbox074}
        << list({"dosbox/memsize=63"}) << list({});
    QTest::newRow("0.74 caps memory at 63 MB")
        << QByteArray("[dos]\nemssize=4\nxmssize=62\n") << unsigned{Dosbox074}
        << list({"dosbox/memsize=63", "dos/ems=true", "dos/xms=true"}) << list({});
    QTest::newRow("Staging has room for both pools")
        << QByteArray("[dos]\nemssize=4\nxmssize=62\n") << unsigned{Staging082}
        << list({"dosbox/memsize=68"}) << list({});
    QTest::newRow("hand-written memsize wins")
        << QByteArray("[dosbox]\nmemsize=8\n") << unsigned{Dosbox074} << list({})
        << list({"dosbox/memsize"});
    // DOSBox-X takes a value for each axis, so the single 50 is written out as 50,50. The
    // project's 50,60 in the next row already has both and is left alone.
    QTest::newRow("X reads both axes of N,N")
        << QByteArray("[sdl]\nsensitivity=50\n") << unsigned{DosboxX}
        << list({"sdl/sensitivity=50,50"}) << list({});
    QTest::newRow("hand-written x,y wins on X")
        << QByteArray("[sdl]\nsensitivity=50,60\n") << unsigned{DosboxX} << list({})
        << list({"sdl/sensitivity"});
    // 0.80 reads the mouse settings from [mouse] under other names, so they are written there and
    // not to [sdl]; autolock=false becomes mouse_capture=seamless.
    QTest::newRow("Staging 0.80 mouse section")
        << QByteArray("[sdl]\nsensitivity=50\nautolock=false\n") << unsigned{Staging080}
        << list({"mouse/mouse_sensitivity=50", "mouse/mouse_capture=seamless"})
        << list({"sdl/sensitivity", "sdl/autolock", "sblaster/cms"});
    QTest::newRow("Staging before 0.80 reads sdl")
        << QByteArray("[sdl]\nsensitivity=x\n") << unsigned{StagingBefore080} << list({})
        << list({"sdl/sensitivity", "mouse/mouse_sensitivity"});
    QTest::newRow("hand-written mouse_capture wins")
        << QByteArray("[mouse]\nmouse_capture=onstart\n") << unsigned{Staging083} << list({})
        << list({"mouse/mouse_capture"});
    // The stored true is not a word DOSBox-X takes for cms, so on is written over it. CMS also
    // turns the card from sb16 to sb2.
    QTest::newRow("X rejects cms=true")
        << QByteArray("[sblaster]\ncms=true\n") << unsigned{DosboxX}
        << list({"sblaster/cms=on", "sblaster/sbtype=sb2"}) << list({});
    QTest::newRow("Staging 0.83 spells ems off")
        << QByteArray("[dos]\nemssize=0\n") << unsigned{Staging083} << list({"dos/ems=off"})
        << list({});
    // Both sound tables whole: the Sound Blaster, FM and CMS boxes as the card
    // model, FM mode and CMS key each emulator reads.
    struct SoundRow {
        const char* boxes; // enabled, adlib, cms
        const char* classicType;
        const char* classicMode;
        const char* modernType;
        const char* modernMode;
        const char* modernCms;
    };
    // Eight rows for the 2 x 2 x 2 states of the three boxes. 0.74 has no cms key, so beside a
    // Sound Blaster CMS goes into oplmode, as cms without FM and opl2 with it. DOSBox-X has the
    // key, and there CMS turns the ticked Sound Blaster into an sb2. Without a Sound Blaster both
    // use the gb card for CMS.
    constexpr SoundRow soundRows[] = {
        {"enabled=false\nadlib=false\ncms=false\n", "none", "none", "none", "none", "off"},
        {"enabled=false\nadlib=false\ncms=true\n", "gb", "auto", "gb", "none", "on"},
        {"enabled=false\nadlib=true\ncms=false\n", "none", "opl3", "none", "opl3", "off"},
        {"enabled=false\nadlib=true\ncms=true\n", "gb", "opl2", "gb", "opl2", "on"},
        {"enabled=true\nadlib=false\ncms=false\n", "sb16", "none", "sb16", "none", "off"},
        {"enabled=true\nadlib=false\ncms=true\n", "sb16", "cms", "sb2", "none", "on"},
        {"enabled=true\nadlib=true\ncms=false\n", "sb16", "auto", "sb16", "auto", "off"},
        {"enabled=true\nadlib=true\ncms=true\n", "sb16", "opl2", "sb2", "auto", "on"},
    };
    for (const SoundRow& sound : soundRows) {
        const QByteArray project = QByteArray("[sblaster]\n") + sound.boxes;
        // The boxes serve twice: with line breaks as the project's lines, with blanks as part of
        // the row's tag, which stays on one line.
        const QByteArray boxes = QByteArray(sound.boxes).replace('\n', ' ');
        QTest::addRow("0.74 sound, %s", boxes.constData())
            << project << unsigned{Dosbox074}
            << QStringList{QStringLiteral("sblaster/sbtype=") + QLatin1String(sound.classicType),
                           QStringLiteral("sblaster/oplmode=") + QLatin1String(sound.classicMode)}
            << list({"sblaster/cms"});
        QTest::addRow("DOSBox-X sound, %s", boxes.constData())
            << project << unsigned{DosboxX}
            << QStringList{QStringLiteral("sblaster/sbtype=") + QLatin1String(sound.modernType),
                           QStringLiteral("sblaster/oplmode=") + QLatin1String(sound.modernMode),
                           QStringLiteral("sblaster/cms=") + QLatin1String(sound.modernCms)}
            << list({});
    }
    // The [sblaster header is not closed and irq has no equals sign, so neither gives a setting,
    // and the defaults 7 and 40000 come out.
    QTest::newRow("binary junk gives the defaults")
        << QByteArrayLiteral("\x00\xff[\x01\n=\n[sblaster\nirq") << unsigned{Dosbox074}
        << list({"sblaster/irq=7", "cpu/cycles=40000"}) << list({});
}

void TestLaunchFile::writesEachSettingAsTheEmulatorReadsIt() {
    QFETCH(QByteArray, project);
    QFETCH(unsigned, dialect);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    const std::optional<QByteArray> file =
        project == "<none>" ? std::nullopt : std::optional(project);
    // Reading the result back through DosboxConf compares the values whatever their order or
    // spacing; the golden files fix those.
    const DosboxConf launch(buildLaunchFile(file, static_cast<Dialect>(dialect)).bytes);
    checkKeys(launch, present, absent);
}

// The settings the window shows unsaved win over the project file's, which the
// emulator reads first; a hand-written key a Save of them would keep stays
// the project file's.
void TestLaunchFile::unsavedSettingsOverrideTheProjectFile_data() {
    QTest::addColumn<QByteArray>("project");
    QTest::addColumn<unsigned>("dialect");
    QTest::addColumn<QString>("cycles"); // shown
    QTest::addColumn<bool>("sbEnabled"); // shown
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QByteArray handWritten = "[cpu]\ncycles=40000\n[sblaster]\nsbtype=sbpro2\n";
    // The project's sbpro2 still fits the ticked Sound Blaster, so a Save would keep it and it is
    // not written. The cycles differ from the project's 40000 and are. The next row is the
    // reverse: none overrides sbpro2 and the cycles stay out.
    QTest::newRow("changed cycles")
        << handWritten << unsigned{Dosbox074} << u"3000"_s << true
        << QStringList{u"cpu/cycles=3000"_s} << QStringList{u"sblaster/sbtype"_s};
    QTest::newRow("Sound Blaster switched off")
        << handWritten << unsigned{Dosbox074} << u"40000"_s << false
        << QStringList{u"sblaster/sbtype=none"_s} << QStringList{u"cpu/cycles"_s};
    QTest::newRow("no project file")
        << QByteArray("<none>") << unsigned{Dosbox074} << u"3000"_s << true
        << QStringList{u"cpu/cycles=3000"_s, u"sblaster/sbtype=sb16"_s} << QStringList{};
    QTest::newRow("changed cycles over a hand-written cycles on Staging")
        << QByteArray("[cpu]\ncycles=40000\ncpu_cycles=max\n") << unsigned{Staging082}
        << u"max 80%"_s << true << QStringList{u"cpu/cycles=max 80%"_s}
        << QStringList{u"cpu/cpu_cycles"_s};
    // A project that gives the cycles in Staging's keys is answered in them.
    const QByteArray stagingKeys = "[cpu]\ncpu_cycles=20000\ncpu_cycles_protected=auto\n";
    struct StagingRow {
        const char* shown;
        const char* cpuCycles;
        const char* cpuCyclesProtected;
    };
    // The reverse of reading these keys: one speed for both modes is written with protected auto,
    // auto 12000 becomes 12000 with protected max, and auto without a number takes 3000 as its
    // real mode speed. cycles has to stay out, because it would win over the two keys.
    constexpr StagingRow stagingRows[] = {
        {"30000", "30000", "auto"},     {"fixed 25000", "25000", "auto"},
        {"max", "max", "auto"},         {"auto", "3000", "max"},
        {"auto 12000", "12000", "max"}, {"8000, protected mode 40000", "8000", "40000"},
    };
    for (const StagingRow& row : stagingRows)
        QTest::addRow("Staging's keys: %s", row.shown)
            << stagingKeys << unsigned{Staging083} << QString::fromLatin1(row.shown) << true
            << QStringList{QStringLiteral("cpu/cpu_cycles=") + QLatin1String(row.cpuCycles),
                           QStringLiteral("cpu/cpu_cycles_protected=") +
                               QLatin1String(row.cpuCyclesProtected)}
            << QStringList{u"cpu/cycles"_s};
    // The percentage goes into cycles, which is enough since cycles wins over the project's
    // Staging keys.
    QTest::newRow("Staging's keys: a form only cycles can say")
        << stagingKeys << unsigned{Staging082} << u"max 80%"_s << true
        << QStringList{u"cpu/cycles=max 80%"_s} << QStringList{u"cpu/cpu_cycles"_s};
    QTest::newRow("Staging's keys: unchanged") << stagingKeys << unsigned{Staging082} << u"20000"_s
                                               << true << QStringList{} << QStringList{u"cpu/"_s};
    QTest::newRow("Staging's keys: changed cycles on 0.74")
        << stagingKeys << unsigned{Dosbox074} << u"30000"_s << true
        << QStringList{u"cpu/cycles=30000"_s} << QStringList{u"cpu/cpu_cycles"_s};
}

void TestLaunchFile::unsavedSettingsOverrideTheProjectFile() {
    QFETCH(QByteArray, project);
    QFETCH(unsigned, dialect);
    QFETCH(QString, cycles);
    QFETCH(bool, sbEnabled);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    const std::optional<QByteArray> file =
        project == "<none>" ? std::nullopt : std::optional(project);
    // Starts from what the project file shows, so the row's cycles and Sound Blaster box are the
    // only unsaved changes; starting from the defaults would override the rest of the project as
    // well.
    EmulatorSettings shown = settingsFromConf(DosboxConf(file.value_or(QByteArray())));
    shown.cycles = cycles;
    shown.sbEnabled = sbEnabled;
    const DosboxConf launch(buildLaunchFile(file, static_cast<Dialect>(dialect), shown).bytes);
    checkKeys(launch, present, absent);
}

// Settings at their defaults are never named, even where the emulator has no
// key for them.
void TestLaunchFile::namesOnlyTheSettingsNotApplied() {
    const auto named = [](const char* project, Dialect dialect) {
        return buildLaunchFile(QByteArray(project), dialect).notApplied;
    };
    QCOMPARE(named("", DosboxX), QStringList());
    QCOMPARE(named("[speaker]\nsinewave=false\n", Dosbox074), QStringList());
    // The names do not follow the order of the project, which has sinewave first.
    QCOMPARE(
        named("[speaker]\nsinewave=true\n[sblaster]\nbase=300\nirq=4\n", DosboxX),
        (QStringList{QStringLiteral("base"), QStringLiteral("irq"), QStringLiteral("sinewave")}));
    QCOMPARE(named("[sblaster]\nirq=4\ndma=2\n", Dosbox074), QStringList());
    // The same project for three emulators: 20000 with protected mode at 60000 cannot be put into
    // cycles for 0.74 and 0.80, so cycles is named, while 0.82 reads the key itself. In the check
    // after them max fits into cycles, so nothing is named.
    QCOMPARE(named("[cpu]\ncpu_cycles=20000\n", Dosbox074), QStringList{u"cycles"_s});
    QCOMPARE(named("[cpu]\ncpu_cycles=20000\n", Staging080), QStringList{u"cycles"_s});
    QCOMPARE(named("[cpu]\ncpu_cycles=20000\n", Staging082), QStringList());
    QCOMPARE(named("[cpu]\ncpu_cycles=max\n", Dosbox074), QStringList());
    QCOMPARE(named("[sblaster]\nirq=4\ndma=2\nhdma=4\n", Staging082),
             (QStringList{QStringLiteral("irq"), QStringLiteral("dma"), QStringLiteral("hdma")}));
    // The default 4 MB EMS, 62 MB XMS and the first 2 MB are 68 against 63; the shortage is
    // charged to XMS and not to EMS.
    QCOMPARE(named("[dos]\nxmssize=62\n", Dosbox074), QStringList{QStringLiteral("xmssize")});
    // 4 + 57 MB and the first 2 fill DOSBox 0.74's 63 MB exactly; 1 MB more does not fit.
    QCOMPARE(named("[dos]\nemssize=4\nxmssize=57\n", Dosbox074), QStringList());
    QCOMPARE(named("[dos]\nemssize=4\nxmssize=58\n", Dosbox074),
             QStringList{QStringLiteral("xmssize")});
    QCOMPARE(named("[sdl]\nsensitivity=1000\n", Staging083),
             QStringList{QStringLiteral("sensitivity")});
    // The quotes and the capitals in de.LNG do not hide its ending. 0.83 takes the .po file below
    // but not .lng, while 0.82 takes .lng.
    QCOMPARE(named("[dosbox]\nlanguage=\"de.LNG\"\n", Staging083),
             QStringList{QStringLiteral("language")});
    QCOMPARE(named("[dosbox]\nlanguage=de.lng\n", Staging082), QStringList());
    QCOMPARE(named("[dosbox]\nlanguage=de.po\n", Staging083), QStringList());
    // The text opens with two blanks and can follow other text on the same line. With nothing to
    // name it is empty, brackets included.
    QCOMPARE(notAppliedText(QStringLiteral("DOSBox-X 2026.08.02"),
                            {QStringLiteral("sinewave"), QStringLiteral("base")}),
             QStringLiteral("  (not applied by DOSBox-X 2026.08.02: sinewave, base)"));
    QCOMPARE(notAppliedText(QStringLiteral("DOSBox 0.74-3"), {}), QString());
}

QTEST_GUILESS_MAIN(TestLaunchFile)
#include "tst_launch_file.moc"
