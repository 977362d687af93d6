// The settings view's table: every key the emulator reported beside the
// project's file, what an edit and a reset make of a Save, the warnings for
// values the emulator does not list, and the search.
#include "session/settings_table.h"

#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;

namespace {

// A few keys as DOSBox 0.74-3 reports them.
LearnedConfiguration sample() {
    // Five keys, each holding its section, name, the emulator's own value, help text and the words
    // it lists. Tests rely on their order, since the table's rows follow it, and on each name
    // occurring once, since rowOf ignores sections. An empty word list, as for memsize, means
    // there is nothing to check a value against.
    LearnedConfiguration learned;
    learned.keys = {
        {"sdl",
         "output",
         "surface",
         u"What video system to use for output."_s,
         {"surface", "overlay", "opengl", "openglnb"}},
        {"dosbox",
         "machine",
         "svga_s3",
         u"The type of machine tries to emulate."_s,
         {"hercules", "cga", "tandy", "pcjr", "ega", "vgaonly", "svga_s3"}},
        {"dosbox", "memsize", "16", u"Amount of memory DOSBox has in megabytes."_s, {}},
        {"cpu",
         "cycles",
         "auto",
         u"Amount of instructions DOSBox tries to emulate each millisecond."_s,
         {"auto", "fixed", "max"}},
        {"render",
         "scaler",
         "normal2x",
         u"Scaler used to enlarge/enhance low resolution modes."_s,
         {"none", "normal2x", "normal3x", "advmame2x"}},
    };
    return learned;
}

// With a flag of the window's settings whose default differs from the window's.
LearnedConfiguration sampleWithAutolock() {
    LearnedConfiguration learned = sample();
    // Appended last, so the five sample rows keep their places. The emulator's value is true while
    // the window gives false, so a test can tell which of the two a row shows.
    learned.keys.append({"sdl", "autolock", "true",
                         u"Mouse will automatically lock, if you click on the screen."_s, {}});
    return learned;
}

// cycles is also in the sample and shares its row there. The two sblaster keys are not, so they
// add rows of their own: 5 + 2 = 7.
const QByteArray projectFile = "[cpu]\r\ncycles=3000\r\n[sblaster]\r\nbase=220\r\nsbtyp=sb16\r\n";

// Finds the first row with this key name, whatever its section. A missing key gives -1, which
// callers pass straight on as a row, so ask for keys the table is known to hold.
qsizetype rowOf(const SettingsTable& table, const char* key) {
    for (qsizetype row = 0; row < table.size(); ++row)
        if (table.row(row).key == key)
            return row;
    return -1;
}

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot once for each row of its
// matching _data slot. Each test builds its own table, so an edit in one cannot reach another.
class TestSettingsTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsEveryKeyAndTheFilesUnknownOnes();
    void saveChangesOnlyWhatWasEdited();
    void resetGivesTheEmulatorsOwnValue_data();
    void resetGivesTheEmulatorsOwnValue();
    void windowsOwnKeysShowWhatTheyBecome();
    void warnsAboutUnlistedWordsOnly_data();
    void warnsAboutUnlistedWordsOnly();
    void searchesKeysSectionsAndHelp_data();
    void searchesKeysSectionsAndHelp();
};

void TestSettingsTable::listsEveryKeyAndTheFilesUnknownOnes() {
    const SettingsTable table(sample(), projectFile, Dosbox074);
    QCOMPARE(table.size(), 7);
    const qsizetype cycles = rowOf(table, "cycles");
    // The file's 3000 wins over the emulator's auto, which stays available as the row's
    // emulatorDefault.
    QCOMPARE(table.value(cycles), "3000");
    QVERIFY(table.isSet(cycles));
    QCOMPARE(table.row(cycles).emulatorDefault, "auto");
    QCOMPARE(table.row(cycles).choices, (QByteArrayList{"auto", "fixed", "max"}));
    const qsizetype machine = rowOf(table, "machine");
    // The file has no machine key, so the row shows the emulator's value and does not count as
    // set.
    QCOMPARE(table.value(machine), "svga_s3");
    QVERIFY(!table.isSet(machine));
    // Plain C strings, because QVERIFY2 takes one as its message and so names the key that failed.
    for (const char* unknown : {"base", "sbtyp"}) {
        const qsizetype row = rowOf(table, unknown);
        // The sample's keys take rows 0 to 4. A key that was not found gives -1 and fails here
        // too, before the row is used.
        QVERIFY2(row >= 5, unknown); // after the emulator's own keys
        QVERIFY(!table.row(row).known);
        QVERIFY(table.isSet(row));
    }
    QCOMPARE(table.value(rowOf(table, "sbtyp")), "sb16");
}

void TestSettingsTable::saveChangesOnlyWhatWasEdited() {
    SettingsTable table(sample(), projectFile, Dosbox074);
    // The edits are made in another order than the rows, machine before output, to show that
    // changes() follows the table's order and not that of the edits.
    table.edit(rowOf(table, "machine"), "vgaonly");
    table.edit(rowOf(table, "memsize"), "32");
    table.edit(rowOf(table, "output"), "opengl");
    table.edit(rowOf(table, "cycles"), "max");
    table.edit(rowOf(table, "scaler"), "normal2x"); // the value in force already
    table.edit(rowOf(table, "sbtyp"), "sb16");      // the file's own value
    // Six edits give four changes. scaler is left out although the file lacks it, because normal2x
    // is what the row showed already, and sbtyp because the file holds sb16.
    QCOMPARE(table.changes(), (QList<KeyChange>{{"sdl", "output", "opengl"},
                                                {"dosbox", "machine", "vgaonly"},
                                                {"dosbox", "memsize", "32"},
                                                {"cpu", "cycles", "max"}}));
    // An edit alone makes a key count as set, before anything is saved.
    QVERIFY(table.isSet(rowOf(table, "machine")));
}

// Three outcomes of a reset are covered: std::nullopt removes the key from the file, an empty list
// leaves the file alone, and a value is written out when leaving the key out would bring back the
// window's default.
void TestSettingsTable::resetGivesTheEmulatorsOwnValue_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("edited"); // before the reset
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<QList<KeyChange>>("changes");

    QTest::newRow("a key of the file goes")
        << QByteArray("[dosbox]\r\nmachine=cga\r\n") << QByteArray("machine") << false
        << QByteArray("svga_s3") << QList<KeyChange>{{"dosbox", "machine", std::nullopt}};
    // The file never had the key, so once the edit is gone there is nothing to remove and no
    // change is left.
    QTest::newRow("an edit taken back") << QByteArray() << QByteArray("machine") << true
                                        << QByteArray("svga_s3") << QList<KeyChange>{};
    // Without the key the window would give its own default.
    QTest::newRow("a key of the window's settings")
        << QByteArray("[cpu]\r\ncycles=3000\r\n") << QByteArray("cycles") << false
        << QByteArray("auto") << QList<KeyChange>{{"cpu", "cycles", "auto"}};
    QTest::newRow("the window's flag the file sets")
        << QByteArray("[sdl]\r\nautolock=false\r\n") << QByteArray("autolock") << false
        << QByteArray("true") << QList<KeyChange>{{"sdl", "autolock", "true"}};
    // Even with an empty file the reset is a change: the row showed the window's false before it,
    // so true has to be written for the emulator's value to apply.
    QTest::newRow("the window's flag the file lacks")
        << QByteArray() << QByteArray("autolock") << false << QByteArray("true")
        << QList<KeyChange>{{"sdl", "autolock", "true"}};
}

void TestSettingsTable::resetGivesTheEmulatorsOwnValue() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, key);
    QFETCH(bool, edited);
    QFETCH(QByteArray, shown);
    QFETCH(QList<KeyChange>, changes);
    SettingsTable table(sampleWithAutolock(), file, Dosbox074);
    const qsizetype row = rowOf(table, key.constData());
    // The edit comes first so that the reset has something to undo. The value is a word of
    // machine's list, so set this column for machine rows alone.
    if (edited)
        table.edit(row, "vgaonly");
    table.reset(row);
    QCOMPARE(table.value(row), shown);
    QCOMPARE(table.changes(), changes);
}

// The window's own keys, which DOSBox does not read, say what Start gives it
// for them; what the window gives for a key the file lacks is shown as such.
void TestSettingsTable::windowsOwnKeysShowWhatTheyBecome() {
    const SettingsTable table(sampleWithAutolock(),
                              "[dos]\r\nemssize=0\r\nxmssize=32\r\nstray=1\r\n",
                              Dosbox074);
    const qsizetype ems = rowOf(table, "emssize");
    // window and known are separate marks: emssize belongs to the window, yet the emulator did not
    // report it.
    QVERIFY(table.row(ems).window);
    QVERIFY(!table.row(ems).known);
    QCOMPARE(table.row(ems).emulatorDefault, "4");
    // Both rows list the same memsize=34, because emssize=0 and xmssize=32 together decide that
    // one emulator key. Changing either can alter what the other row shows.
    QCOMPARE(table.row(ems).becomes, (QByteArrayList{"ems=false", "memsize=34"}));
    QCOMPARE(table.row(rowOf(table, "xmssize")).becomes,
             (QByteArrayList{"xms=true", "memsize=34"}));
    // The help text names the same entries as becomes, in the same order, joined with commas.
    QCOMPARE(table.help(ems),
             u"A setting of the main window, kept in this file; Start gives the emulator "
             "ems=false, memsize=34."_s);
    // stray stands in the same [dos] section as emssize and xmssize, so it is the key's name and
    // not its section that makes it one of the window's.
    QVERIFY(!table.row(rowOf(table, "stray")).window);
    // The file has no memsize key, so the row shows what the window would give, 34, and not the
    // emulator's 16.
    QCOMPARE(table.value(rowOf(table, "memsize")), "34");
    QCOMPARE(table.value(rowOf(table, "autolock")), "false"); // the window's, not DOSBox's true
    // A value supplied by the window does not count as set, since the file does not hold it.
    QVERIFY(!table.isSet(rowOf(table, "autolock")));
}

// An empty warning means the value is accepted silently. Numbers pass although cycles lists words
// only, and a listed first word passes with something after it, as in "max 80%".
void TestSettingsTable::warnsAboutUnlistedWordsOnly_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("warning");

    QTest::newRow("listed word") << QByteArray("cycles") << QByteArray("max") << QString();
    QTest::newRow("number") << QByteArray("cycles") << QByteArray("40000") << QString();
    QTest::newRow("word and percentage")
        << QByteArray("cycles") << QByteArray("max 80%") << QString();
    QTest::newRow("word and number")
        << QByteArray("cycles") << QByteArray("fixed 20000") << QString();
    QTest::newRow("word and option")
        << QByteArray("scaler") << QByteArray("normal2x forced") << QString();
    // memsize lists no words, so even "lots" brings no warning.
    QTest::newRow("no list") << QByteArray("memsize") << QByteArray("lots") << QString();
    QTest::newRow("unlisted word")
        << QByteArray("machine") << QByteArray("foo")
        << u"machine: \"foo\" is not one of hercules, cga, tandy, pcjr, ega, vgaonly, svga_s3; "
           "the emulator may use its default"_s;
}

void TestSettingsTable::warnsAboutUnlistedWordsOnly() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, warning);

    SettingsTable table(sample(), projectFile, Dosbox074);
    const qsizetype row = rowOf(table, key.constData());
    table.edit(row, value);
    QCOMPARE(table.warning(row), warning);
    // Each value in the data differs from the one the table starts with, so exactly one change is
    // expected. A new row that repeats the starting value, such as 3000 for cycles, would fail
    // here.
    QCOMPARE(table.changes().size(), 1); // warned, never refused
}

// The expected keys stand in table order, because the test collects them row by row.
void TestSettingsTable::searchesKeysSectionsAndHelp_data() {
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QByteArrayList>("found");

    QTest::newRow("empty") << QString() << QByteArrayList{"output", "machine", "memsize", "cycles",
                                                          "scaler", "base",    "sbtyp"};
    // Upper case on purpose: the search ignores case. The other needles are chosen to occur in one
    // place, so a row shows which text was searched.
    QTest::newRow("key") << u"MEM"_s << QByteArrayList{"memsize"};
    QTest::newRow("section") << u"sblaster"_s << QByteArrayList{"base", "sbtyp"};
    QTest::newRow("help") << u"millisecond"_s << QByteArrayList{"cycles"};
    QTest::newRow("none") << u"joystick"_s << QByteArrayList{};
}

void TestSettingsTable::searchesKeysSectionsAndHelp() {
    QFETCH(QString, needle);
    QFETCH(QByteArrayList, found);

    const SettingsTable table(sample(), projectFile, Dosbox074);
    const QList<bool> matching = table.matchingRows(needle);
    // Checked before the loop, which uses the row number as an index into this list; a failed
    // QCOMPARE leaves the test at once.
    QCOMPARE(matching.size(), table.size());
    QByteArrayList matched;
    for (qsizetype row = 0; row < table.size(); ++row)
        if (matching[row])
            matched.append(table.row(row).key);
    QCOMPARE(matched, found);
}

// Runs with a QCoreApplication and needs no display. The moc file is included after it because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSettingsTable)
#include "tst_settings_table.moc"
