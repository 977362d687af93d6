// The settings view's changes to single keys of a configuration file: where a
// value goes, what a removal takes, and that every other byte stays.
#include "emulator/key_changes.h"

#include <QTest>

using namespace kelvarin;

// Puts the list into Qt's meta-type system, through which addColumn and QFETCH store the "changes"
// column in a row and take it out again.
Q_DECLARE_METATYPE(QList<KeyChange>)

namespace {

// Mixes what a careless rewrite would lose: a comment, CR LF line ends, blanks around only one of
// the equals signs and an unknown key. The rows derive the expected file from this text by a
// replace, so any other byte that moves fails the comparison.
const QByteArray handWritten = "# my notes\r\n"
                               "[sdl]\r\n"
                               "fullscreen = false\r\n"
                               "output=surface\r\n"
                               "[cpu]\r\n"
                               "cycles=3000\r\n"
                               "mystery=kept as it is\r\n"
                               "[autoexec]\r\n"
                               "mount c /dos\r\n";

KeyChange set(const char* section, const char* key, const QByteArray& value) {
    return {section, key, value};
}

// std::nullopt in the place of the value makes the change a removal. An empty QByteArray would
// still be a value to set.
KeyChange removal(const char* section, const char* key) {
    return {section, key, std::nullopt};
}

} // namespace

class TestKeyChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changesOnlyTheKeys_data();
    void changesOnlyTheKeys();
    void refusesValuesItCannotStore_data();
    void refusesValuesItCannotStore();
};

// The rows call replace on a copy because QByteArray::replace changes the object it is called on.
void TestKeyChanges::changesOnlyTheKeys_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<KeyChange>>("changes");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("value replaced, blanks around it kept")
        << handWritten << QList{set("sdl", "fullscreen", "true")}
        << QByteArray(handWritten).replace("fullscreen = false", "fullscreen = true");
    QTest::newRow("words of a value written as typed")
        << handWritten << QList{set("cpu", "cycles", "max 80%")}
        << QByteArray(handWritten).replace("cycles=3000", "cycles=max 80%");
    // output is the last key of [sdl], so the added line lands between it and [cpu]. It ends in CR
    // LF like its neighbours and gets no blanks around its equals sign.
    QTest::newRow("missing key added after its section's last key")
        << handWritten
        << QList{set("sdl", "output", "opengl"), set("sdl", "fullresolution", "desktop")}
        << QByteArray(handWritten)
               .replace("output=surface\r\n", "output=opengl\r\nfullresolution=desktop\r\n");
    // Both changes share one new header and keep the order of the list.
    QTest::newRow("missing section added before [autoexec]")
        << handWritten << QList{set("dosbox", "machine", "vgaonly"), set("dosbox", "memsize", "32")}
        << QByteArray(handWritten)
               .replace("[autoexec]", "[dosbox]\r\nmachine=vgaonly\r\nmemsize=32\r\n[autoexec]");
    QTest::newRow("removal takes the key's line only")
        << handWritten << QList{removal("sdl", "output")}
        << QByteArray(handWritten).replace("output=surface\r\n", "");
    // The second [cpu] header stays although no key is left below it.
    QTest::newRow("removal of a key written twice takes both")
        << QByteArray("[cpu]\ncycles=1\ncore=auto\n[cpu]\ncycles=2\n")
        << QList{removal("cpu", "cycles")} << QByteArray("[cpu]\ncore=auto\n[cpu]\n");
    // Names match without regard to case, and each line keeps its own indentation, spelling and
    // blanks.
    QTest::newRow("a key written twice gets the value at both")
        << QByteArray("[cpu]\ncycles=1\n[cpu]\n  CYCLES  =  2\n")
        << QList{set("cpu", "cycles", "max")}
        << QByteArray("[cpu]\ncycles=max\n[cpu]\n  CYCLES  =  max\n");
    QTest::newRow("removal of a missing key changes nothing")
        << handWritten << QList{removal("dosbox", "machine")} << handWritten;
    // "set cycles=5" would split into a key "set cycles" and a value, so it is the section that
    // protects the line.
    QTest::newRow("autoexec lines are no keys")
        << QByteArray("[autoexec]\nset cycles=5\n") << QList{removal("autoexec", "set cycles")}
        << QByteArray("[autoexec]\nset cycles=5\n");
}

void TestKeyChanges::changesOnlyTheKeys() {
    QFETCH(QByteArray, file);
    QFETCH(QList<KeyChange>, changes);
    QFETCH(QByteArray, expected);

    QCOMPARE(withChanges(file, changes), std::optional(expected));
}

void TestKeyChanges::refusesValuesItCannotStore_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("problem");

    // Written as it stands, this value would end its line early and start a second [cpu] section.
    QTest::newRow("line break") << QByteArray("max\r\n[cpu]")
                                << "the value of \"cycles\" contains a line break";
    QTest::newRow("one megabyte") << QByteArray(1024 * 1024, '9')
                                  << "the value of \"cycles\" is longer than 2047 characters";
}

void TestKeyChanges::refusesValuesItCannotStore() {
    QFETCH(QByteArray, value);
    QFETCH(QString, problem);

    const KeyChange change = set("cpu", "cycles", value);
    QCOMPARE(keyChangeProblem(change), problem);
    // The first change is valid on its own, yet the result is std::nullopt: one refused value
    // stops the whole list, so no half-changed file comes out.
    QCOMPARE(withChanges(handWritten, {set("sdl", "output", "opengl"), change}), std::nullopt);
}

QTEST_GUILESS_MAIN(TestKeyChanges)
#include "tst_key_changes.moc"
