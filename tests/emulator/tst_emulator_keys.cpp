// A configuration file read as DOSBox reads it: what the window shows for a
// file that holds the emulators' own keys (or a key twice), and how a Save
// keeps those keys in step without adding or removing any.

#include "emulator/emulator_keys.h"

#include <QTest>

using namespace kelvarin;

namespace {

// The defaults with "key=value" edits by stored key.
EmulatorSettings settingsWith(const QStringList& edits) {
    // Starts from the defaults and applies the edits in turn. An edit's key has to be spelled as
    // in settingTable: one that matches no entry changes nothing, and the row would then expect
    // plain defaults.
    EmulatorSettings settings = defaultSettings();
    for (const QString& edit : edits) {
        const QString key = edit.section(QLatin1Char('='), 0, 0);
        const QString value = edit.section(QLatin1Char('='), 1);
        for (const SettingEntry& setting : settingTable) {
            if (key != QLatin1String(setting.key))
                continue;
            if (setting.isFlag())
                settings.*setting.flag = value == QLatin1String("true");
            else
                settings.*setting.text = value;
        }
    }
    return settings;
}

// Puts the settings into one line of key=value in the table's order. Comparing these lines lets a
// failure print both sides as text, and a change to a listed setting the row does not mention
// fails it too.
QString describe(const EmulatorSettings& settings) {
    QStringList fields;
    for (const SettingEntry& setting : settingTable)
        fields << QLatin1String(setting.key) + QLatin1Char('=') +
                      (setting.isFlag() ? QLatin1String(settings.*setting.flag ? "true" : "false")
                                        : settings.*setting.text);
    return fields.join(QLatin1Char(' '));
}

} // namespace

class TestEmulatorKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsWhatTheEmulatorUses_data();
    void showsWhatTheEmulatorUses();
    void saveKeepsTheEmulatorKeysInStep_data();
    void saveKeepsTheEmulatorKeysInStep();
};

// Each row gives a file and how its settings differ from the defaults; edits({}) therefore means
// the defaults exactly.
void TestEmulatorKeys::showsWhatTheEmulatorUses_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown"); // edits of the defaults

    const auto edits = [](std::initializer_list<const char*> items) {
        QStringList texts;
        for (const char* item : items)
            texts << QString::fromLatin1(item);
        return texts;
    };
    QTest::newRow("no keys: the defaults, SB and FM ticked") << QByteArray() << edits({});
    QTest::newRow("sbbase") << QByteArray("[sblaster]\nbase=220\nsbbase=240\n")
                            << edits({"base=240"});
    // sbbase=2a0 does not replace the stored base here: the window goes on showing 260, while the
    // 240 of the row above does win over 220.
    QTest::newRow("hex sbbase stays stored")
        << QByteArray("[sblaster]\nbase=260\nsbbase=2a0\n") << edits({"base=260"});
    // The card the emulator reads decides: sbpro2 ticks the Sound Blaster although the stored flag
    // says false, which leaves no difference from the defaults.
    QTest::newRow("sbtype wins over enabled")
        << QByteArray("[sblaster]\nenabled=false\nsbtype=sbpro2\n") << edits({});
    QTest::newRow("sbtype none") << QByteArray("[sblaster]\nsbtype=none\n")
                                 << edits({"enabled=false", "adlib=false"});
    QTest::newRow("oplmode none") << QByteArray("[sblaster]\noplmode=none\n")
                                  << edits({"adlib=false"});
    QTest::newRow("oplmode opl2 brings CMS")
        << QByteArray("[sblaster]\noplmode=opl2\n") << edits({"cms=true"});
    QTest::newRow("Game Blaster") << QByteArray("[sblaster]\nsbtype=gb\n")
                                  << edits({"enabled=false", "adlib=false", "cms=true"});
    // Section, key and value are matched without regard to case, and the blanks around the equals
    // sign do not count.
    QTest::newRow("sb1 has FM and CMS")
        << QByteArray("[SBlaster]\nSBType = SB1\n") << edits({"cms=true"});
    QTest::newRow("Staging's cms=on")
        << QByteArray("[sblaster]\nsbtype=sb2\ncms=on\n") << edits({"cms=true"});
    QTest::newRow("Staging's cms=auto on sb16")
        << QByteArray("[sblaster]\ncms=auto\n") << edits({});
    QTest::newRow("tandy=on") << QByteArray("[speaker]\ntandy=on\n") << edits({"tandy=true"});
    QTest::newRow("tandy=auto") << QByteArray("[speaker]\ntandy=auto\n") << edits({});
    QTest::newRow("stored tandy=true")
        << QByteArray("[speaker]\ntandy=true\n") << edits({"tandy=true"});
    // A pool that is switched off shows as size 0 whatever size is stored. The next row goes the
    // other way: ems=true with size 0 gives the default 4.
    QTest::newRow("ems off") << QByteArray("[dos]\nemssize=8\nems=false\n") << edits({"emssize=0"});
    QTest::newRow("ems on with no size")
        << QByteArray("[dos]\nemssize=0\nems=true\n") << edits({"emssize=4"});
    QTest::newRow("xms off, ems on keeps its size")
        << QByteArray("[dos]\nemssize=12\nems=on\nxms=off\n") << edits({"emssize=12", "xmssize=0"});
    // The [mouse] keys win over the one in [sdl]: seamless unticks autolock in spite of
    // autolock=true. Of the two axes in 30,40 the window shows the first.
    QTest::newRow("Staging's mouse section")
        << QByteArray("[mouse]\nmouse_sensitivity=30,40\nmouse_capture=seamless\n[sdl]\n"
                      "autolock=true\n")
        << edits({"sensitivity=30"});
    QTest::newRow("X's N,N") << QByteArray("[sdl]\nsensitivity=50,50\n")
                             << edits({"sensitivity=50"});
    QTest::newRow("the last of a key twice")
        << QByteArray("[cpu]\ncycles=1000\ncycles=2000\n") << edits({"cycles=2000"});
    QTest::newRow("a section twice merges, later wins")
        << QByteArray("[cpu]\ncycles=1000\n[sdl]\nfullscreen=true\n[cpu]\ncycles=3000\n")
        << edits({"cycles=3000", "fullscreen=true"});
    QTest::newRow("DOSBox comments")
        << QByteArray("[cpu]\n# cycles=1\n%cycles=2\ncycles=3\n") << edits({"cycles=3"});
    QTest::newRow("quotes removed for the window")
        << QByteArray("[sblaster]\nsbbase=\"240\"\nsbtype='none'\n")
        << edits({"base=240", "enabled=false", "adlib=false"});
    // QByteArrayLiteral takes the length from the literal; a QByteArray made from the bare text
    // would end at the first zero byte and test an empty file.
    QTest::newRow("binary junk") << QByteArrayLiteral("\x00\xff[cpu\x00]\ncycles\x00=\x01\n")
                                 << edits({});
    // Cycles as DOSBox users write them, and Staging's own keys, which count
    // only while cycles is blank or missing.
    struct CyclesRow {
        const char* name;
        const char* cpuSection;
        const char* shown;
    };
    // In Staging's rows a missing protected speed counts as 60000 beside a fixed one, and auto
    // there means the real mode speed. Where one cycles value cannot say both speeds the text
    // spells them out, as in 8000, protected mode 40000. A fixed speed with protected max reads as
    // DOSBox's auto: 20000 gives auto 20000, and with the real mode speed missing it is plain
    // auto. The unreadable fast counts as 3000.
    constexpr CyclesRow cyclesRows[] = {
        {"cycles auto", "cycles=auto\n", "auto"},
        {"cycles max", "cycles=max\n", "max"},
        {"cycles max 80%", "cycles=max 80%\n", "max 80%"},
        {"cycles fixed", "cycles=fixed 20000\n", "fixed 20000"},
        {"cycles number", "cycles=20000\n", "20000"},
        {"cycles auto with limit", "cycles=auto 5000 90% limit 50000\n",
         "auto 5000 90% limit 50000"},
        {"cycles wins over Staging's keys", "cycles=fixed 20000\ncpu_cycles=max\n", "fixed 20000"},
        {"Staging max", "cpu_cycles=max\n", "max"},
        {"Staging max beside protected max", "cpu_cycles=max\ncpu_cycles_protected=max\n", "max"},
        {"Staging: a fixed protected speed beside max is auto",
         "cpu_cycles=max\ncpu_cycles_protected=30000\n", "max"},
        {"Staging fixed in both modes", "cpu_cycles=20000\ncpu_cycles_protected=auto\n", "20000"},
        {"Staging the same fixed speed twice", "cpu_cycles=25000\ncpu_cycles_protected=25000\n",
         "25000"},
        {"Staging protected mode at its default", "cpu_cycles=20000\n",
         "20000, protected mode 60000"},
        {"Staging different fixed speeds", "cpu_cycles=8000\ncpu_cycles_protected=40000\n",
         "8000, protected mode 40000"},
        {"Staging protected max", "cpu_cycles=20000\ncpu_cycles_protected=max\n", "auto 20000"},
        {"Staging real mode at its default, protected max", "cpu_cycles_protected=max\n", "auto"},
        {"Staging unreadable real mode speed", "cpu_cycles=fast\ncpu_cycles_protected=auto\n",
         "3000"},
        {"Staging keys beside a blank cycles", "cycles=\ncpu_cycles=max\n", "max"},
        {"Staging keys in capitals, quoted", "CPU_Cycles = \"MAX\"\n", "max"},
    };
    for (const CyclesRow& row : cyclesRows)
        QTest::newRow(row.name) << QByteArray("[cpu]\n") + row.cpuSection
                                << QStringList{QStringLiteral("cycles=") +
                                               QLatin1String(row.shown)};
}

void TestEmulatorKeys::showsWhatTheEmulatorUses() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    QCOMPARE(describe(settingsFromConf(DosboxConf(file))), describe(settingsWith(shown)));
}

// The settings saved are the defaults with the row's edits, so a row with an empty list saves the
// defaults themselves: Sound Blaster and FM ticked, 4 MB EMS, 8 MB XMS.
void TestEmulatorKeys::saveKeepsTheEmulatorKeysInStep_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QByteArray>("after");

    const QByteArray sb = "[sblaster]\r\nenabled=true\r\nadlib=true\r\ncms=false\r\n";
    QTest::newRow("sbtype=sbpro2 stays while SB is ticked")
        << QByteArray(sb + "sbtype=sbpro2\r\n") << QStringList()
        << QByteArray(sb + "sbtype=sbpro2\r\n");
    // sbpro2 already stands for a ticked Sound Blaster, so the hand-chosen model is not replaced;
    // oplmode=none contradicts the ticked FM and becomes auto.
    QTest::newRow("sbtype=sbpro2 stays when FM is ticked: oplmode alone changes")
        << QByteArray("[sblaster]\nsbtype=sbpro2\noplmode=none\n") << QStringList()
        << QByteArray("[sblaster]\nsbtype=sbpro2\noplmode=auto\n");
    QTest::newRow("sbtype becomes none when SB is unticked")
        << QByteArray(sb + "sbtype=sbpro2\r\n") << QStringList{QStringLiteral("enabled=false")}
        << QByteArray("[sblaster]\r\nenabled=false\r\nadlib=true\r\ncms=false\r\nsbtype=none\r\n");
    QTest::newRow("oplmode alone changes for CMS")
        << QByteArray("[sblaster]\nsbtype=sb16\noplmode=auto\n")
        << QStringList{QStringLiteral("cms=true")}
        << QByteArray("[sblaster]\nsbtype=sb16\noplmode=opl2\n");
    // Without Sound Blaster and FM, CMS is left to the Game Blaster: the card turns to gb, and the
    // opl3 that would keep FM gives way to auto.
    QTest::newRow("both change for CMS alone")
        << QByteArray("[sblaster]\nsbtype=sb16\noplmode=opl3\n")
        << QStringList{QStringLiteral("enabled=false"), QStringLiteral("adlib=false"),
                       QStringLiteral("cms=true")}
        << QByteArray("[sblaster]\nsbtype=gb\noplmode=auto\n");
    // Both copies change, so the one that counts is right whichever it is. Line endings,
    // indentation, the key's capitals and the blanks before the value stay; the blanks after it
    // go.
    QTest::newRow("every copy of a key, other lines kept")
        << QByteArray("[cpu]\ncycles=1000\r\ncore=auto\n[cpu]\n  Cycles =  2000  \n")
        << QStringList{QStringLiteral("cycles=3000")}
        << QByteArray("[cpu]\ncycles=3000\r\ncore=auto\n[cpu]\n  Cycles =  3000\n");
    QTest::newRow("ems off") << QByteArray("[dos]\nems=true\nxms=true\n")
                             << QStringList{QStringLiteral("emssize=0")}
                             << QByteArray("[dos]\nems=false\nxms=true\n");
    // 60 MB XMS, the default 4 MB EMS and the first 2 MB come to 66, above the limit of 63 that is
    // written instead. The defaults need 4 + 8 + 2 = 14, which is why the 32 in the next row is
    // left alone.
    QTest::newRow("memsize grows, capped")
        << QByteArray("[dosbox]\nmemsize=16\n") << QStringList{QStringLiteral("xmssize=60")}
        << QByteArray("[dosbox]\nmemsize=63\n");
    QTest::newRow("a larger memsize stays") << QByteArray("[dosbox]\nmemsize=32\n") << QStringList()
                                            << QByteArray("[dosbox]\nmemsize=32\n");
    QTest::newRow("sbbase follows the base")
        << QByteArray("[sblaster]\nsbbase=240\n") << QStringList{QStringLiteral("base=260")}
        << QByteArray("[sblaster]\nsbbase=260\n");
    QTest::newRow("mouse_capture onstart stays while autolock")
        << QByteArray("[mouse]\nmouse_capture=onstart\n")
        << QStringList{QStringLiteral("autolock=true")}
        << QByteArray("[mouse]\nmouse_capture=onstart\n");
    // onstart does not fit an unticked autolock, so seamless takes its place. The sensitivity goes
    // from 50 to 100 because the row saves the default.
    QTest::newRow("mouse_capture seamless without autolock")
        << QByteArray("[mouse]\nmouse_capture=onstart\nmouse_sensitivity=50\n")
        << QStringList{QStringLiteral("autolock=false")}
        << QByteArray("[mouse]\nmouse_capture=seamless\nmouse_sensitivity=100\n");
    // The file already shows max through cpu_cycles, so the blank cycles need not be filled. The
    // next row saves something else, and writing cycles is enough there because a cycles with a
    // value wins over Staging's keys.
    QTest::newRow("a blank cycles stays beside Staging's keys")
        << QByteArray("[cpu]\ncycles=\ncpu_cycles=max\n")
        << QStringList{QStringLiteral("cycles=max")}
        << QByteArray("[cpu]\ncycles=\ncpu_cycles=max\n");
    QTest::newRow("a changed cycles fills a blank one beside Staging's keys")
        << QByteArray("[cpu]\ncycles=\ncpu_cycles=max\n")
        << QStringList{QStringLiteral("cycles=fixed 20000")}
        << QByteArray("[cpu]\ncycles=fixed 20000\ncpu_cycles=max\n");
    // A key that the file lacks is not put in, neither an emulator's nor a stored one: the section
    // stays empty.
    QTest::newRow("nothing added")
        << QByteArray("[sblaster]\r\n") << QStringList{} << QByteArray("[sblaster]\r\n");
}

void TestEmulatorKeys::saveKeepsTheEmulatorKeysInStep() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, after);

    const EmulatorSettings settings = settingsWith(shown);
    const DosboxConf saved = keptInStep(DosboxConf(before), settings);
    // Compared byte for byte, so a lost carriage return or a moved line fails the row as much as a
    // wrong value.
    QCOMPARE(saved.bytes(), after);
}

QTEST_GUILESS_MAIN(TestEmulatorKeys)
#include "tst_emulator_keys.moc"
