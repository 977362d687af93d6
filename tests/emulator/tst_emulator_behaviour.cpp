// DOSBox Staging 0.83 and 0.82 and DOSBox-X as they were measured to behave,
// one row each: learning their keys and checking a project work with the
// models of support/model_emulator.h, or with a real one where
// KELVARIN_TEST_STAGING / KELVARIN_TEST_DOSBOX_X name it. The reader of
// learned keys against the emulators' own files, where the folder of their
// outputs is at hand.

#include "emulator/configuration_harvest.h"
#include "emulator/configuration_reader.h"
#include "emulator/project_check.h"
#include "support/model_emulator.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;

namespace {

QString dataFile(const QString& name) {
    return QFINDTESTDATA(QStringLiteral("data/") + name);
}

// A project as a Save of a new one writes it, every setting at its default,
// with `extra` lines after it.
QByteArray defaultProject(const QByteArray& extra = {}) {
    // The last lines here belong to [sdl], so extra has to open with its own section header. A row
    // may repeat a section this way: with [dos] and xms=true added, the project holds [dos] twice,
    // first with the two sizes, then with the flags.
    return "[cpu]\r\ncycles=40000\r\n[sblaster]\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma=5\r\n"
           "enabled=true\r\nadlib=true\r\ncms=false\r\n[speaker]\r\nsinewave=false\r\n"
           "tandy=false\r\n[dos]\r\nemssize=4\r\nxmssize=8\r\n[sdl]\r\nsensitivity=100\r\n"
           "fullscreen=false\r\nautolock=false\r\n" +
           extra;
}

// The real emulator of the row's kind, when one is named and is of it.
QString realEmulator(const QByteArray& profile) {
    // Both Staging versions share one variable, so the path alone does not tell which of them it
    // is; the dialect recognised below decides.
    const char* variable =
        profile == "dosbox-x" ? "KELVARIN_TEST_DOSBOX_X" : "KELVARIN_TEST_STAGING";
    const QString program = qEnvironmentVariable(variable);
    if (program.isEmpty())
        return {};
    const Dialect wanted = profile == "dosbox-x"       ? DosboxX
                           : profile == "staging-0.83" ? Staging083
                                                       : Staging082;
    // A program of another dialect counts as none named. With a Staging 0.83 in the variable, the
    // 0.82 rows get an empty path here and go on with the model.
    return EmulatorRecognizer().recognise(program).dialect == wanted ? program : QString();
}

// The environment variable wins over the folder built in under the same name, so a built test can
// be pointed at other outputs. The macro has to expand to a string literal, as QStringLiteral
// takes nothing else.
QString outputsFolder() {
    const QString named = qEnvironmentVariable("KELVARIN_EMULATOR_OUTPUTS");
    return named.isEmpty() ? QStringLiteral(KELVARIN_EMULATOR_OUTPUTS) : named;
}

} // namespace

class TestEmulatorBehaviour : public QObject {
    Q_OBJECT

private:
    // Holds the model programs and the home folder the tests run with. QTemporaryDir deletes the
    // folder and its contents when the test object is destroyed.
    QTemporaryDir scratch_;
    // Shared by the tests that write models, so each model needs a file name of its own: own-keys-
    // and the profile in one test, the row's tag in the other.
    QString bin_;

private Q_SLOTS:
    // Child processes inherit the environment, so the variables have to be set before a test
    // starts an emulator. What it then looks up under HOME, TMPDIR or XDG_CACHE_HOME lies in the
    // scratch folder and not among the user's own files.
    void initTestCase() {
        // An invalid QTemporaryDir has an empty path, which QDir takes as the current folder;
        // going on would make bin, home and tmp there.
        QVERIFY(scratch_.isValid());
        const QDir root(scratch_.path());
        bin_ = root.filePath(QStringLiteral("bin"));
        for (const char* folder : {"bin", "home", "tmp"})
            QVERIFY(root.mkpath(QLatin1String(folder)));
        qputenv("HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
        qputenv("TMPDIR", QFile::encodeName(root.filePath(QStringLiteral("tmp"))));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath(QStringLiteral("cache"))));
    }

    // Each row streams its values in the order of the columns and with their types; QFETCH later
    // picks them up by column name.
    void learnsAndChecksAsTheEmulatorRuns_data() {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QByteArray>("project");
        QTest::addColumn<QByteArray>("key"); // section/key the sample holds
        QTest::addColumn<QString>("help");   // how its help starts
        QTest::addColumn<QByteArrayList>("values");

        const QString staging083 = QStringLiteral("staging-0.83-sample.conf");
        const QString staging082 = QStringLiteral("staging-0.82-sample.conf");
        const QString x = QStringLiteral("dosbox-x-names-sample.conf");
        const QByteArrayList cards{"gb", "sb2", "sb16", "none", "off"};
        QTest::newRow("Staging 0.83 mounts Y: itself")
            << QByteArray("staging-0.83") << staging083 << defaultProject()
            << QByteArray("sblaster/sbtype") << QStringLiteral("The card to emulate ('sb16' by")
            << cards;
        // The project writes its flags as true and false while this emulator answers on and off.
        // The row holds the check to treating the two spellings as the same value, or it would
        // report a problem.
        QTest::newRow("Staging 0.83 answers flags as on/off")
            << QByteArray("staging-0.83") << staging083
            << defaultProject("[dos]\r\nxms=true\r\numb=false\r\n") << QByteArray("dos/xms")
            << QStringLiteral("XMS memory ('on' by default).") << QByteArrayList();
        // An empty list is a claim here: the test compares the model's values without looking
        // whether any are expected, so cycles must be learned with no possible values at all.
        QTest::newRow("Staging 0.83 still applies cycles")
            << QByteArray("staging-0.83") << staging083 << defaultProject()
            << QByteArray("cpu/cycles") << QStringLiteral("Deprecated, still applied")
            << QByteArrayList();
        QTest::newRow("Staging 0.83 writes help above each key")
            << QByteArray("staging-0.83") << staging083 << defaultProject()
            << QByteArray("sdl/windowsize") << QStringLiteral("How large the window opens.")
            << QByteArrayList{"small", "large"};
        QTest::newRow("Staging 0.82 aborts without OpenGL or with the mouse")
            << QByteArray("staging-0.82") << staging082 << defaultProject()
            << QByteArray("sblaster/irq") << QStringLiteral("The card's IRQ (7 by default).")
            << QByteArrayList{"3", "5", "7", "9", "10", "11", "12"};
        QTest::newRow("Staging 0.82 refuses an early exit")
            << QByteArray("staging-0.82") << staging082
            << defaultProject("[mouse]\r\nmouse_capture=onstart\r\n")
            << QByteArray("mouse/mouse_capture") << QStringLiteral("When the mouse is captured")
            << QByteArrayList{"seamless", "onclick", "onstart", "nomouse"};
        QTest::newRow("DOSBox-X writes -wc into its configuration folder")
            << QByteArray("dosbox-x") << x << defaultProject() << QByteArray("sblaster/sbtype")
            << QStringLiteral("The card to emulate.")
            << QByteArrayList{"sb1", "sb2", "sb16", "gb", "none"};
        // Blanks and + are part of a key's name. The slash separates section and key in these
        // rows, so joystick/joy1deadzone0+ is looked up as joy1deadzone0+ in joystick.
        QTest::newRow("DOSBox-X names keys with blanks and +")
            << QByteArray("dosbox-x") << x << defaultProject()
            << QByteArray("joystick/joy1deadzone0+")
            << QStringLiteral("Dead zone of the first axis upwards.") << QByteArrayList();
        // This project changes a default instead of adding lines: fullscreen=true goes in where
        // defaultProject has false, so [sdl] is still there once.
        QTest::newRow("DOSBox-X crashes under dummy with fullscreen")
            << QByteArray("dosbox-x") << x
            << QByteArray(defaultProject()).replace("fullscreen=false", "fullscreen=true")
            << QByteArray("sdl/gamelink master") << QStringLiteral("Let a game link program")
            << QByteArrayList{"true", "false"};
    }

    void defaultProjectChecksCleanWithTheEmulatorsOwnKeys_data() {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("file");
        QTest::newRow("Staging 0.83")
            << QByteArray("staging-0.83") << QStringLiteral("staging-0.83.0-RC1.wc.conf");
        QTest::newRow("Staging 0.82")
            << QByteArray("staging-0.82") << QStringLiteral("staging-0.82.2.wc.conf");
        QTest::newRow("DOSBox-X") << QByteArray("dosbox-x")
                                  << QStringLiteral("dosbox-x-2026.08.02.all-wc.conf");
    }

    // The models answer -wc with the file the real emulator wrote: a
    // project at its defaults checks clean against its keys, defaults and
    // lists.
    void defaultProjectChecksCleanWithTheEmulatorsOwnKeys() {
        QFETCH(QByteArray, profile);
        QFETCH(QString, file);
        const QString written = QDir(outputsFolder()).filePath(file);
        // A missing file skips the row instead of failing it, and does so before a model is
        // written that would have nothing to answer -wc with.
        if (!QFileInfo::exists(written))
            QSKIP(qPrintable(QStringLiteral("the emulators' outputs are not at hand (%1); set "
                                            "KELVARIN_EMULATOR_OUTPUTS to their folder")
                                 .arg(written)));
        const ModelEmulator model =
            writeModelEmulator(bin_, QStringLiteral("own-keys-") + QString::fromLatin1(profile),
                               profile.constData(), written);
        const ProjectCheck check = checkProject(model.program, defaultProject());
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QVERIFY2(check.problems() == 0, qPrintable(checkTableText(check)));
    }

    // The keys are learned, their help and values with them, and a project
    // at its defaults (or with what the row adds) checks without problems.
    void learnsAndChecksAsTheEmulatorRuns() {
        QFETCH(QByteArray, profile);
        QFETCH(QString, sample);
        QFETCH(QByteArray, project);
        QFETCH(QByteArray, key);
        QFETCH(QString, help);
        QFETCH(QByteArrayList, values);
        QString program = realEmulator(profile);
        const bool real = !program.isEmpty();
        // The tag becomes a file name: blanks turn into hyphens and slashes go, since a slash
        // would name a folder. "Staging 0.83 answers flags as on/off" becomes
        // Staging-0.83-answers-flags-as-onoff. Tags have to stay different after this change, as
        // the models share one folder.
        if (!real)
            program = writeModelEmulator(bin_,
                                         QString::fromLatin1(QTest::currentDataTag())
                                             .replace(QLatin1Char(' '), QLatin1Char('-'))
                                             .remove(QLatin1Char('/')),
                                         profile.constData(), dataFile(sample))
                          .program;
        const Learned learned = learnConfiguration(program);
        QVERIFY2(learned.ok(), qPrintable(learned.error));
        // Help and values are compared with the model alone, whose answers come from the sample
        // file. A real emulator has its own wording, so for it the row asks just that learning
        // succeeds and the project checks without problems.
        if (!real) {
            const LearnedKey* found =
                learned.configuration.find(key.split('/')[0], key.split('/')[1]);
            // QVERIFY2 leaves the slot when it fails, so the lines below do not reach through a
            // null pointer when the key was not learned.
            QVERIFY2(found != nullptr, key.constData());
            QVERIFY2(found->help.startsWith(help), qPrintable(found->help));
            QCOMPARE(found->possibleValues, values);
        }
        const ProjectCheck check = checkProject(program, project);
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        QVERIFY2(check.problems() == 0, qPrintable(checkTableText(check)));
        // No problems would also be true of a check that compared nothing, so the table must hold
        // at least one row.
        QVERIFY(!check.rows.isEmpty());
    }

    // The rows of one file repeat its counts: 191 keys in 25 sections for Staging 0.83, 169 in 22
    // for 0.82, 904 in 42 for DOSBox-X. Outputs taken anew may need new counts in each of that
    // file's rows.
    void readsTheEmulatorsOwnFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("sections");
        QTest::addColumn<QByteArray>("key"); // section/key
        QTest::addColumn<QString>("help");   // how its help starts
        QTest::addColumn<QByteArrayList>("values");
        QTest::newRow("Staging 0.83: comment blocks above each key")
            << QStringLiteral("staging-0.83.0-RC1.wc.conf") << 191 << 25
            << QByteArray("speaker/tandy") << QStringLiteral("Set the Tandy/PCjr 3 Voice")
            << QByteArrayList{"auto", "on", "psg", "off"};
        QTest::newRow("Staging 0.83: a comma list")
            << QStringLiteral("staging-0.83.0-RC1.wc.conf") << 191 << 25
            << QByteArray("sblaster/sbbase") << QStringLiteral("The IO address of the Sound")
            << QByteArrayList{"220", "240", "260", "280", "2a0", "2c0", "2e0", "300"};
        QTest::newRow("Staging 0.83: the words before notes")
            << QStringLiteral("staging-0.83.0-RC1.wc.conf") << 191 << 25
            << QByteArray("sblaster/sbtype") << QStringLiteral("Sound Blaster model to emulate")
            << QByteArrayList{"gb", "sb1", "sb2", "sbpro1", "sbpro2", "sb16", "ess", "none", "off"};
        QTest::newRow("Staging 0.82: help at the head of each section")
            << QStringLiteral("staging-0.82.2.wc.conf") << 169 << 22 << QByteArray("sblaster/irq")
            << QStringLiteral("The IRQ number of the Sound Blaster")
            << QByteArrayList{"3", "5", "7", "9", "10", "11", "12"};
        QTest::newRow("Staging 0.82: a key without help")
            << QStringLiteral("staging-0.82.2.wc.conf") << 169 << 22 << QByteArray("ipx/ipx")
            << QString() << QByteArrayList();
        QTest::newRow("DOSBox-X: a name with blanks")
            << QStringLiteral("dosbox-x-2026.08.02.all-wc.conf") << 904 << 42
            << QByteArray("sdl/gamelink master") << QStringLiteral("Allow Game Link connections")
            << QByteArrayList();
        QTest::newRow("DOSBox-X: a name with +")
            << QStringLiteral("dosbox-x-2026.08.02.all-wc.conf") << 904 << 42
            << QByteArray("mapper/joy1deadzone0+")
            << QStringLiteral("deadzone for joystick 1 axis 0+") << QByteArrayList();
    }

    // Counted keys and sections; every key's help is its own: none holds
    // the first line of another key's help in its section.
    void readsTheEmulatorsOwnFiles() {
        QFETCH(QString, file);
        QFETCH(int, keys);
        QFETCH(int, sections);
        QFETCH(QByteArray, key);
        QFETCH(QString, help);
        QFETCH(QByteArrayList, values);
        QFile outputs(QDir(outputsFolder()).filePath(file));
        if (!outputs.open(QIODevice::ReadOnly))
            QSKIP(qPrintable(QStringLiteral("the emulators' outputs are not at hand (%1); set "
                                            "KELVARIN_EMULATOR_OUTPUTS to their folder")
                                 .arg(outputs.fileName())));
        const std::optional<LearnedConfiguration> read =
            readLearnedConfiguration(outputs.readAll());
        QVERIFY(read.has_value());
        QCOMPARE(read->keys.size(), keys);
        // The sections are counted through the keys, so a section without keys does not count.
        QSet<QByteArray> named;
        for (const LearnedKey& learned : read->keys)
            named.insert(learned.section);
        QCOMPARE(named.size(), sections);
        const LearnedKey* found = read->find(key.split('/')[0], key.split('/')[1]);
        QVERIFY2(found != nullptr, key.constData());
        QVERIFY2(found->help.startsWith(help), qPrintable(found->help));
        // startsWith is true for an empty text whatever the key holds, so a row that expects no
        // help needs this exact comparison.
        if (help.isEmpty())
            QCOMPARE(found->help, QString());
        // An empty list in a row of this test claims nothing about the values, unlike in the rows
        // that run the models.
        if (!values.isEmpty())
            QCOMPARE(found->possibleValues, values);
        // Compares the keys pairwise within a section, splitting each help once in the outer loop,
        // to catch a comment block taken too far, into another key's help. Keys with the same help
        // are let through, which also covers a key met with itself, and a key without help has no
        // first line to look for.
        for (const LearnedKey& one : read->keys) {
            const QStringList lines = one.help.split(QLatin1Char('\n'));
            for (const LearnedKey& other : read->keys)
                if (other.section == one.section && !other.help.isEmpty() && other.help != one.help)
                    QVERIFY2(!lines.contains(other.help.section(QLatin1Char('\n'), 0, 0)),
                             (one.key + " holds the help of " + other.key).constData());
        }
    }
};

// The guiless main makes a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestEmulatorBehaviour)
#include "tst_emulator_behaviour.moc"
