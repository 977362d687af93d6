// Every key from the emulator: the real DOSBox 0.74-3 asked headless, its
// answer cached per executable; stand-ins for junk, crashes, hangs and for
// the file formats of Staging and DOSBox-X.

#include "emulator/configuration_harvest.h"
#include "emulator/configuration_reader.h"
#include "emulator/emulator_scripts.h"
#include "emulator/headless_run.h"

#include <QDateTime>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace kelvarin;
using namespace kelvarin::test;

namespace {

// Runs learnConfiguration and runHeadless against shell scripts posing as emulators, and checks
// the keys learned, the error texts and how often a script was really run. HOME, TMPDIR and
// XDG_CACHE_HOME point into one scratch folder before the first test, so the home, temporary and
// cache folders can be inspected afterwards. The cache is dropped after each test row, while the
// scripts and their .runs counters stay, so a script name must not be reused between tests that
// count runs. One test needs a real dosbox on the PATH.
QString dataFile(const char* name) {
    return QFINDTESTDATA(QStringLiteral("data/") + QString::fromLatin1(name));
}

// Lists a section where its first key stands, so a comparison also checks the order of the
// sections. A section without keys does not appear.
QByteArrayList sectionsOf(const LearnedConfiguration& configuration) {
    QByteArrayList sections;
    for (const LearnedKey& key : configuration.keys)
        if (!sections.contains(key.section))
            sections << key.section;
    return sections;
}

} // namespace

// Qt Test finds the slots by name: initTestCase runs once before the tests, cleanup after each
// test or data row, and a slot ending in _data supplies the rows for the slot it is named after.
class TestConfigurationHarvest : public QObject {
    Q_OBJECT

private:
    // Owns the whole tree below it and deletes it with the test object; the four paths that follow
    // are set in initTestCase.
    QTemporaryDir scratch_;
    QString home_;
    QString temporary_;
    // Named but not created by the set-up, so that its mere existence shows that a cache was
    // written.
    QString cache_;
    QString bin_;

    // A script whose answer is a copy of `sample`, when the probe asks for it
    // with `command`.
    QString answeringScript(const QString& name, const char* sample, const QByteArray& command,
                            const QByteArray& version) {
        // The && makes the sample depend on the command: if no kelvarin-*.conf in the working
        // directory holds it, grep fails, nothing is copied and learning fails. The file pattern
        // stays outside the quotes so that the shell expands it, while the command is quoted to
        // reach grep as one argument.
        return writeEmulatorScript(bin_, name,
                                   "grep -q " + shellQuoted(QString::fromUtf8(command)) +
                                       " kelvarin-*.conf && cp " + shellQuoted(dataFile(sample)) +
                                       " LEARNED.CONF",
                                   version);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        const QDir root(scratch_.path());
        home_ = root.filePath(QStringLiteral("home"));
        temporary_ = root.filePath(QStringLiteral("tmp"));
        cache_ = root.filePath(QStringLiteral("cache"));
        bin_ = root.filePath(QStringLiteral("bin"));
        // The cache folder is left out: the tests for junk require that it does not exist.
        for (const QString& folder : {home_, temporary_, bin_})
            QVERIFY(QDir().mkpath(folder));
        // Set before any test starts a process, because child processes inherit the environment as
        // it is when they start.
        qputenv("HOME", QFile::encodeName(home_));
        qputenv("TMPDIR", QFile::encodeName(temporary_));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_));
    }

    // Nothing of a run stays behind, and nothing reaches the user's home.
    void cleanup() {
        // These checks run after every row, so a leftover is reported with the row that caused it.
        QCOMPARE(entriesOf(temporary_), QStringList());
        QCOMPARE(entriesOf(home_), QStringList());
        // Gives the next row an empty start. Where no cache was written there is nothing to
        // remove, which is no error.
        QDir(cache_).removeRecursively();
    }

    // One real run: the keys Kelvarin writes are there with 0.74-3's
    // defaults; the same executable is not asked again until its size or its
    // time changes.
    void realDosboxAskedOncePerIdentity() {
        // Searches the PATH and gives an empty string if nothing is found; the test then fails
        // rather than being skipped.
        const QString dosbox = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
        QVERIFY(!dosbox.isEmpty());
        // The wrapper allows runs to be counted and the file to be changed without touching the
        // installed emulator. It answers --version itself; for other calls exec replaces the shell
        // with DOSBox and "$@" passes the arguments on unchanged. The padding line stands after
        // exec, so the shell does not reach it.
        const QString wrapper =
            writeEmulatorScript(bin_, QStringLiteral("dosbox-wrapper"),
                                "exec " + shellQuoted(dosbox) + " \"$@\"\n# padding");
        const Learned learned = learnConfiguration(wrapper);
        QVERIFY2(learned.ok(), qPrintable(learned.error));
        QCOMPARE(learned.identity.label(), QStringLiteral("DOSBox 0.74-3"));
        const LearnedConfiguration& keys = learned.configuration;
        QCOMPARE(keys.keys.size(), 64);
        // The order counts here as well: it is the order of the sections in the emulator's answer.
        QCOMPARE(sectionsOf(keys),
                 (QByteArrayList{"sdl", "dosbox", "render", "cpu", "mixer", "midi", "sblaster",
                                 "gus", "speaker", "joystick", "serial", "dos", "ipx"}));
        const char* const expected[][3] = {
            {"cpu", "cycles", "auto"},       {"sblaster", "sbbase", "220"},
            {"sblaster", "irq", "7"},        {"sblaster", "dma", "1"},
            {"sblaster", "hdma", "5"},       {"sblaster", "sbtype", "sb16"},
            {"sblaster", "oplmode", "auto"}, {"speaker", "tandy", "auto"},
            {"dos", "ems", "true"},          {"dos", "xms", "true"},
            {"dosbox", "memsize", "16"},     {"sdl", "sensitivity", "100"},
            {"sdl", "fullscreen", "false"},  {"sdl", "autolock", "true"},
            {"dosbox", "language", ""},      {"sdl", "priority", "higher,normal"},
        };
        // The language row expects an empty value: a key written without a value must still be
        // found, which is different from a missing key.
        for (const auto& [section, key, value] : expected) {
            const LearnedKey* found = keys.find(section, key);
            // Guards the access below and names the missing key in the failure message.
            QVERIFY2(found != nullptr, key);
            QCOMPARE(found->value, QByteArray(value));
        }
        // The listed values are compared in order, and the default need not come first: sb16 is
        // the fifth of the types below.
        QCOMPARE(keys.find("sblaster", "irq")->possibleValues,
                 (QByteArrayList{"7", "5", "3", "9", "10", "11", "12"}));
        QCOMPARE(keys.find("sblaster", "sbtype")->possibleValues,
                 (QByteArrayList{"sb1", "sb2", "sbpro1", "sbpro2", "sb16", "gb", "none"}));
        QCOMPARE(keys.find("cpu", "cycles")->possibleValues,
                 (QByteArrayList{"auto", "fixed", "max"}));
        QVERIFY(keys.find("cpu", "cycles")
                    ->help.startsWith(QStringLiteral(
                        "Amount of instructions DOSBox tries to emulate each millisecond.\n")));
        // One letter short of sbtype: a lookup must match the whole name, not a beginning of it.
        QVERIFY(keys.find("sblaster", "sbtyp") == nullptr);
        // The --version call exits before the script writes to its counter, so this counts the
        // configuration run alone.
        QCOMPARE(scriptRuns(wrapper), 1);

        const Learned again = learnConfiguration(wrapper);
        QVERIFY2(again.ok(), qPrintable(again.error));
        QCOMPARE(again.configuration.keys.size(), 64);
        // Still one run, so the second answer came from the cache.
        QCOMPARE(scriptRuns(wrapper), 1);

        // Open for writing, a script cannot run: each change is closed first.
        const QDateTime modified = QFileInfo(wrapper).lastModified();
        {
            // ReadWrite keeps the content, where WriteOnly alone would empty the script. The time
            // moves 60 seconds back, so an older file must count as changed too, not just a newer
            // one.
            QFile file(wrapper);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(modified.addSecs(-60), QFileDevice::FileModificationTime));
        }
        QCOMPARE(learnConfiguration(wrapper).configuration.keys.size(), 64);
        QCOMPARE(scriptRuns(wrapper), 2);
        {
            QFile file(wrapper);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The last byte is the newline that writeEmulatorScript puts after the body, so the
            // commands stay whole.
            QVERIFY(file.resize(file.size() - 1)); // the padding comment, shorter
            // Resizing sets a new modification time. Putting back the time of the second run
            // leaves the size as the sole difference, so the third run is due to the size.
            QVERIFY(file.setFileTime(modified.addSecs(-60), QFileDevice::FileModificationTime));
        }
        QVERIFY(learnConfiguration(wrapper).ok());
        QCOMPARE(scriptRuns(wrapper), 3);
        // Three runs for three states of the file leave one entry: a new answer replaces the old
        // one for the same path.
        QCOMPARE(entriesOf(QFileInfo(learnedCachePath(wrapper)).path()).size(), 1);
    }

    void junkCachesNothing_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        // The %1 stays open until the test fills in the script's path; arg replaces every %1, so
        // rows that name the path twice need one call.
        const QString cannot = QStringLiteral("could not read the configuration of \"%1\"");
        const QString junk = cannot + QStringLiteral(": its answer is no configuration file");
        // Creates the file but writes nothing to it. The next row creates no file at all and gets
        // a different reason.
        QTest::newRow("empty") << QByteArray(": > LEARNED.CONF") << junk;
        QTest::newRow("none") << QByteArray("true")
                              << cannot + QStringLiteral(": it wrote no configuration file");
        // printf turns \000 into a zero byte in the middle of the key name.
        QTest::newRow("binary")
            << QByteArray("printf '[sdl]\\nfull\\000screen=true\\n[autoexec]\\n' > LEARNED.CONF")
            << junk;
        // The whole sample is accepted in samplesOfOtherEmulators, so the cut at 1200 bytes is
        // what makes it junk.
        QTest::newRow("cut short")
            << QByteArray("head -c 1200 " + shellQuoted(dataFile("dosbox-x-sample.conf")) +
                          " > LEARNED.CONF")
            << junk;
        QTest::newRow("no keys") << QByteArray("printf '[sdl]\\n[autoexec]\\n' > LEARNED.CONF")
                                 << junk;
        // One line that is neither section nor key spoils the whole answer, although a good key
        // stands before it.
        QTest::newRow("not a key line")
            << QByteArray(
                   "printf '[sdl]\\nfullscreen=false\\nsome words\\n[autoexec]\\n' > LEARNED.CONF")
            << junk;
        // tr turns five million zero bytes into one long line of # between a section and a good
        // key, so the size is what stands out.
        QTest::newRow("huge")
            << QByteArray("{ printf '[sdl]\\n'; head -c 5000000 /dev/zero | tr '\\0' '#'; "
                          "printf '\\nfullscreen=false\\n[autoexec]\\n'; } > LEARNED.CONF")
            << junk;
        // $$ is the script's own shell, so the started process itself dies of the signal, and
        // SIGSEGV is number 11.
        QTest::newRow("crash") << QByteArray("kill -SEGV $$")
                               << cannot + QStringLiteral(": \"%1\" ended by signal 11");
        QTest::newRow("not executable") << QByteArray("chmod a-x \"$0\"")
                                        << cannot + QStringLiteral(": \"%1\" is not executable");
    }

    // Also the "cannot" line: a configuration written without keys gives no
    // configuration. A cache is written for none of them.
    void junkCachesNothing() {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        // The row's name becomes the file name, "cut short" giving cut-short, so every row has its
        // own script.
        const QString script = writeEmulatorScript(bin_,
                                                   QString::fromLatin1(QTest::currentDataTag())
                                                       .replace(QLatin1Char(' '), QLatin1Char('-')),
                                                   body);
        // writeEmulatorScript makes the file executable, so the right is taken away before the
        // first call; the chmod in the row's body would take effect only once the script ran.
        if (QByteArray(QTest::currentDataTag()) == "not executable")
            QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const Learned learned = learnConfiguration(script);
        QCOMPARE(learned.error, reason.arg(script));
        QVERIFY(learned.configuration.keys.isEmpty());
        QVERIFY(!QFileInfo::exists(cache_));
    }

    // A folder where the executable should be, or one that vanished: nothing
    // is run, and the reason is named.
    void unusableExecutableAsksNothing_data() {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("reason");
        const QString cannot = QStringLiteral("could not read the configuration of \"%1\": ");
        QTest::newRow("a folder") << true << cannot + QStringLiteral("\"%1\" is a folder");
        QTest::newRow("vanished") << false << cannot + QStringLiteral("\"%1\" not found");
    }

    void unusableExecutableAsksNothing() {
        QFETCH(bool, folder);
        QFETCH(QString, reason);
        // Both rows use the same path, so the folder of the first must be gone before the second.
        const QString program = QDir(bin_).filePath(QStringLiteral("dosbox-unusable"));
        if (folder)
            QVERIFY(QDir().mkpath(program));
        const Learned learned = learnConfiguration(program);
        // Comes before the checks because a failed QCOMPARE returns at once and would leave the
        // folder for the next row.
        QDir(program).removeRecursively();
        QCOMPARE(learned.error, reason.arg(program));
        QVERIFY(learned.configuration.keys.isEmpty());
        QVERIFY(!QFileInfo::exists(cache_));
    }

    // A cache file that holds junk, or another executable's keys, is asked
    // again and replaced.
    void foreignOrJunkCacheRebuilt() {
        // Gives the loop a well-formed cache file that belongs to another executable.
        const QString other = answeringScript(QStringLiteral("other"), "dosbox-x-sample.conf",
                                              "config -writeconf LEARNED.CONF", dosbox074Version);
        QVERIFY(learnConfiguration(other).ok());
        int count = 0;
        // The length 13 is given because the literal holds zero bytes, at the first of which a
        // plain conversion would stop: ten characters, two zeros and a one. The other two cases
        // are a foreign cache and an empty file.
        for (const QByteArray& junk : {QByteArray("KLC1 junk \0\0\1", 13),
                                       readBytes(learnedCachePath(other)), QByteArray()}) {
            // The number gives each case a fresh script, whose run count starts at zero.
            const QString script =
                answeringScript(QStringLiteral("junk-cache-%1").arg(++count), "staging-sample.conf",
                                "config -writeconf LEARNED.CONF", dosbox074Version);
            const QString cache = learnedCachePath(script);
            writeBytes(cache, junk);
            const Learned learned = learnConfiguration(script);
            QVERIFY2(learned.ok(), qPrintable(learned.error));
            QCOMPARE(learned.configuration.find("sblaster", "cms")->value, QByteArray("auto"));
            // One run shows that the planted file was not believed; the count staying at one after
            // the next call shows that its replacement was.
            QCOMPARE(scriptRuns(script), 1);
            QVERIFY(learnConfiguration(script).ok());
            QCOMPARE(scriptRuns(script), 1);
            // The key name can be read in the raw bytes of the cache, so this also tells a real
            // answer from other junk.
            QVERIFY(readBytes(cache) != junk && readBytes(cache).contains("sbtype"));
        }
    }

    // The time limit kills the emulator and what it started.
    void hangKilledAtTheLimit() {
        const QString pidFile = QDir(bin_).filePath(QStringLiteral("child.pid"));
        // $! is the process id of the sleep in the background, and wait keeps the shell alive
        // beside it. Both must be gone after the limit, not just the shell that was started.
        const QString script =
            writeEmulatorScript(bin_, QStringLiteral("hangs"),
                                "sleep 300 & echo $! > " + shellQuoted(pidFile) + "\nwait");
        // Calls the run directly in order to set its limit: 300 milliseconds, which the message
        // gives as 0.3 s.
        const HeadlessAnswer answer = runHeadless({script, {}, {"exit"}, {}, Dosbox074, 300});
        QCOMPARE(answer.failure, QStringLiteral("\"%1\": no answer within 0.3 s").arg(script));
        const pid_t child = readBytes(pidFile).trimmed().toInt();
        // A missing or unreadable number gives 0, and kill with 0 would ask about the test's own
        // process group, which exists.
        QVERIFY(child > 0);
        // Signal 0 sends nothing and just asks whether the process exists. A killed process still
        // exists until its parent collects it, so the check is repeated for a while.
        QTRY_VERIFY(::kill(child, 0) != 0);
    }

    void samplesOfOtherEmulators_data() {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArrayList>("sections");
        QTest::addColumn<QByteArray>("key"); // section/key
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArrayList>("possibleValues");
        QTest::addColumn<QString>("help");
        // The version text decides which command the script must be asked with. The values are
        // expected as on, off, auto although the help explains off first, so their order is not
        // that of the help lines.
        QTest::newRow("Staging") << QByteArray("dosbox-staging, version 0.82.2 (abc123)")
                                 << QStringLiteral("staging-sample.conf")
                                 << QByteArray("config -wc LEARNED.CONF")
                                 << QByteArrayList{"sdl", "sblaster"} << QByteArray("sblaster/cms")
                                 << QByteArray("auto") << QByteArrayList{"on", "off", "auto"}
                                 << QStringLiteral(
                                        "Enable CMS emulation ('auto' by default).\n"
                                        "off:   Disable CMS emulation (except when the Game "
                                        "Blaster is selected).\n"
                                        "on:    Enable CMS emulation on Sound Blaster 1 and 2.\n"
                                        "auto:  Auto-enable CMS emulation for Sound Blaster 1 "
                                        "and Game Blaster.");
        QTest::newRow("DOSBox-X")
            << QByteArray(
                   "DOSBox-X version 2026.08.02 SDL2, copyright 2011-2026 The DOSBox-X Team.")
            << QStringLiteral("dosbox-x-sample.conf") << QByteArray("config -all -wc LEARNED.CONF")
            << QByteArrayList{"sdl", "sblaster"} << QByteArray("sblaster/sbtype")
            << QByteArray("sb16")
            << QByteArrayList{"sb1",       "sb2", "sbpro1", "sbpro2",       "sb16",
                              "sb16vibra", "gb",  "ess688", "reveal_sc400", "none"}
            << QStringLiteral("Type of Sound Blaster to emulate. 'gb' is Game Blaster.");
    }

    // Asked with each emulator's own command; the help and the listed values
    // of each key, multi-line ones included.
    void samplesOfOtherEmulators() {
        QFETCH(QByteArray, version);
        QFETCH(QString, sample);
        QFETCH(QByteArray, command);
        QFETCH(QByteArrayList, sections);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArrayList, possibleValues);
        QFETCH(QString, help);
        // A command other than the row's leaves the script without an answer, so the ok check
        // below covers the command too.
        const QString script = answeringScript(QString::fromLatin1(QTest::currentDataTag()),
                                               qPrintable(sample), command, version);
        const Learned learned = learnConfiguration(script);
        QVERIFY2(learned.ok(), qPrintable(learned.error));
        QCOMPARE(sectionsOf(learned.configuration), sections);
        const LearnedKey* found = learned.configuration.find(key.split('/')[0], key.split('/')[1]);
        QVERIFY(found != nullptr);
        QCOMPARE(found->value, value);
        QCOMPARE(found->possibleValues, possibleValues);
        QCOMPARE(found->help, help);
        // A key from the other section, so that one lookup in each of the two sections is checked.
        QCOMPARE(learned.configuration.find("sdl", "fullscreen")->value, QByteArray("false"));
    }
};

// Starts without a GUI application, so no display is needed. The moc file is included below
// because the Q_OBJECT class stands in this source file.
QTEST_GUILESS_MAIN(TestConfigurationHarvest)
#include "tst_configuration_harvest.moc"
