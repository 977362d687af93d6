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

const QByteArray projectFile = "[cpu]\r\ncycles=3000\r\n[sblaster]\r\nbase=220\r\nsbtyp=sb16\r\n";

qsizetype rowOf(const SettingsTable& table, const char* key) {
    for (qsizetype row = 0; row < table.size(); ++row)
        if (table.row(row).key == key)
            return row;
    return -1;
}

} // namespace

class TestSettingsTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsEveryKeyAndTheFilesUnknownOnes();
    void saveChangesOnlyWhatWasEdited();
    void resetRemovesTheKey();
    void warnsAboutUnlistedWordsOnly_data();
    void warnsAboutUnlistedWordsOnly();
    void searchesKeysSectionsAndHelp_data();
    void searchesKeysSectionsAndHelp();
};

void TestSettingsTable::listsEveryKeyAndTheFilesUnknownOnes() {
    const SettingsTable table(sample(), projectFile);
    QCOMPARE(table.size(), 7);
    const qsizetype cycles = rowOf(table, "cycles");
    QCOMPARE(table.value(cycles), "3000");
    QVERIFY(table.isSet(cycles));
    QCOMPARE(table.row(cycles).emulatorDefault, "auto");
    QCOMPARE(table.row(cycles).choices, (QByteArrayList{"auto", "fixed", "max"}));
    const qsizetype machine = rowOf(table, "machine");
    QCOMPARE(table.value(machine), "svga_s3");
    QVERIFY(!table.isSet(machine));
    for (const char* unknown : {"base", "sbtyp"}) {
        const qsizetype row = rowOf(table, unknown);
        QVERIFY2(row >= 5, unknown); // after the emulator's own keys
        QVERIFY(!table.row(row).known);
        QVERIFY(table.isSet(row));
    }
    QCOMPARE(table.value(rowOf(table, "sbtyp")), "sb16");
}

void TestSettingsTable::saveChangesOnlyWhatWasEdited() {
    SettingsTable table(sample(), projectFile);
    table.edit(rowOf(table, "machine"), "vgaonly");
    table.edit(rowOf(table, "memsize"), "32");
    table.edit(rowOf(table, "output"), "opengl");
    table.edit(rowOf(table, "cycles"), "max");
    table.edit(rowOf(table, "scaler"), "normal2x"); // the value in force already
    table.edit(rowOf(table, "sbtyp"), "sb16");      // the file's own value
    QCOMPARE(table.changes(), (QList<KeyChange>{{"sdl", "output", "opengl"},
                                                {"dosbox", "machine", "vgaonly"},
                                                {"dosbox", "memsize", "32"},
                                                {"cpu", "cycles", "max"}}));
    QVERIFY(table.isSet(rowOf(table, "machine")));
}

void TestSettingsTable::resetRemovesTheKey() {
    SettingsTable table(sample(), projectFile);
    const qsizetype cycles = rowOf(table, "cycles");
    table.reset(cycles);
    QCOMPARE(table.value(cycles), "auto");
    QVERIFY(!table.isSet(cycles));
    table.reset(rowOf(table, "machine")); // not in the file: nothing to remove
    table.edit(rowOf(table, "memsize"), "64");
    table.reset(rowOf(table, "memsize")); // an edit taken back
    QCOMPARE(table.changes(), (QList<KeyChange>{{"cpu", "cycles", std::nullopt}}));
}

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

    SettingsTable table(sample(), projectFile);
    const qsizetype row = rowOf(table, key.constData());
    table.edit(row, value);
    QCOMPARE(table.warning(row), warning);
    QCOMPARE(table.changes().size(), 1); // warned, never refused
}

void TestSettingsTable::searchesKeysSectionsAndHelp_data() {
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QByteArrayList>("found");

    QTest::newRow("empty") << QString() << QByteArrayList{"output", "machine", "memsize", "cycles",
                                                          "scaler", "base",    "sbtyp"};
    QTest::newRow("key") << u"MEM"_s << QByteArrayList{"memsize"};
    QTest::newRow("section") << u"sblaster"_s << QByteArrayList{"base", "sbtyp"};
    QTest::newRow("help") << u"millisecond"_s << QByteArrayList{"cycles"};
    QTest::newRow("none") << u"joystick"_s << QByteArrayList{};
}

void TestSettingsTable::searchesKeysSectionsAndHelp() {
    QFETCH(QString, needle);
    QFETCH(QByteArrayList, found);

    const SettingsTable table(sample(), projectFile);
    const QList<bool> matching = table.matchingRows(needle);
    QCOMPARE(matching.size(), table.size());
    QByteArrayList matched;
    for (qsizetype row = 0; row < table.size(); ++row)
        if (matching[row])
            matched.append(table.row(row).key);
    QCOMPARE(matched, found);
}

QTEST_GUILESS_MAIN(TestSettingsTable)
#include "tst_settings_table.moc"
