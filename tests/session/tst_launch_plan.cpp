// The launch plan of a Start, one row per kind of request: the refusal and
// the command line it names, or the command, the files and the notes of the
// run; and whether the emulator was asked what it is (a project without
// drives whose target is missing asks nothing). Then the inputs `--start`
// reads of a project as saved, without a session.

#include "session/launch_plan.h"
#include "session/project_launch.h"
#include "store/error.h"
#include "store/project_store.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;

// QTest matches addColumn and QFETCH by metatype, so the enum needs one to be a column. The macro
// has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(Dialect)

class TestLaunchPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In the expected texts $D is the temporary folder, whose path differs from run to run. The
    // test puts $D in place of the real path before it compares.
    void planOfEachRequest_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("extraCommands");
        // The first character is the letter and the text from the third on is the folder: "C:game"
        // gives the letter C and the folder "game" under the temporary one.
        QTest::addColumn<QString>("drive"); // "C:folder"; empty: no drives
        QTest::addColumn<bool>("chosenMissing");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<Dialect>("dialect");
        QTest::addColumn<int>("asked");          // how often the emulator was asked
        QTest::addColumn<QString>("refusal");    // empty: it runs
        QTest::addColumn<QString>("command");    // with the files "L" and "M"
        // Compared with endsWith, so an empty value accepts any launch file.
        QTest::addColumn<QString>("launchTail"); // how the launch file ends
        QTest::addColumn<QString>("notes");

        const QString none;
        // Refused before the target is looked at: GAME.EXE exists here. With no executable there
        // is no command line to name, so this refusal has none, unlike the ones below.
        QTest::newRow("no DOSBox chosen")
            << QStringLiteral("game/GAME.EXE") << none << none << true << false << Dosbox074 << 0
            << QStringLiteral("Not started: \"Dir from DOSBOX\" is ticked but no DOSBox "
                              "executable is chosen")
            << none << none << none;
        QTest::newRow("missing target without drives asks no emulator")
            << QStringLiteral("game/GONE.EXE") << none << none << false << false << Dosbox074 << 0
            << QStringLiteral("not started: target not found: $D/game/GONE.EXE  "
                              "emu $D/game/GONE.EXE -conf $D/config/game.ini")
            << none << none << none;
        // The drive makes the difference to the row above: a project with drives asks the emulator
        // once even though the Start is then refused.
        QTest::newRow("missing target beside a drive D:")
            << QStringLiteral("elsewhere/GONE.EXE") << none << QStringLiteral("D:game") << false
            << false << Dosbox074 << 1
            << QStringLiteral("not started: target not found: $D/elsewhere/GONE.EXE  "
                              "emu $D/elsewhere/GONE.EXE -conf $D/config/game.ini")
            << none << none << none;
        // The target exists, so this is not the refusal for a missing file. DOSBox mounts the
        // folder of a program given on its command line as C:, which the project's own drive
        // already occupies, and no folder drive contains the target.
        QTest::newRow("target outside every drive while C: is taken")
            << QStringLiteral("elsewhere/GAME.EXE") << none << QStringLiteral("C:game") << false
            << false << Dosbox074 << 1
            << QStringLiteral("not started: C: is a drive of the project, and the target "
                              "$D/elsewhere/GAME.EXE is on none of its folder drives  "
                              "emu $D/elsewhere/GAME.EXE -conf $D/config/game.ini")
            << none << none << none;
        // The project file of this test sets only autolock in [sdl]; the launch file ends with the
        // two other settings of that section.
        QTest::newRow("target on the command line")
            << QStringLiteral("game/GAME.EXE") << QStringLiteral("mixer") << none << false << false
            << Dosbox074 << 1 << none
            << QStringLiteral("emu $D/game/GAME.EXE -conf $D/config/game.ini -conf L -c mixer")
            << QStringLiteral("[sdl]\nsensitivity=100\nfullscreen=false\n") << none;
        // No program is passed, which leaves two spaces after "emu"; the target runs through three
        // -c commands that change to C:, go to its root and start it. M, the drive file, comes
        // before the project's own file, so the drives are there when the project's autoexec lines
        // run.
        QTest::newRow("target on a drive runs from commands")
            << QStringLiteral("C:\\GAME.EXE") << none << QStringLiteral("C:game") << false << true
            << Dosbox074 << 1 << none
            << QStringLiteral("emu  -conf M -conf $D/config/game.ini -conf L -c C: -c 'cd \\' "
                              "-c GAME.EXE")
            << QStringLiteral("[sdl]\nsensitivity=100\nfullscreen=false\n")
            << QStringLiteral("  (unsaved settings used)");
        // Staging runs -c commands before the drives are mounted, when C: does not exist yet. The
        // extra command and the three lines for the target therefore go into [autoexec] of the
        // launch file, in that order, and the command line has no -c.
        QTest::newRow("Staging runs the commands from the launch file")
            << QStringLiteral("C:\\GAME.EXE") << QStringLiteral("mixer") << QStringLiteral("C:game")
            << false << false << Staging083 << 1 << none
            << QStringLiteral("emu  -conf M -conf $D/config/game.ini -conf L")
            << QStringLiteral("[autoexec]\nmixer\nC:\ncd \\\nGAME.EXE\n") << none;
        // Without this switch DOSBox-X stops to ask for a folder.
        QTest::newRow("DOSBox-X gets -nopromptfolder")
            << QStringLiteral("game/GAME.EXE") << none << none << false << false << DosboxX << 1
            << none
            << QStringLiteral("emu $D/game/GAME.EXE -conf $D/config/game.ini -conf L "
                              "-nopromptfolder")
            << none << none;
    }

    void planOfEachRequest() {
        QFETCH(QString, target);
        QFETCH(QString, extraCommands);
        QFETCH(QString, drive);
        QFETCH(bool, chosenMissing);
        QFETCH(bool, unsaved);
        QFETCH(Dialect, dialect);
        QFETCH(int, asked);
        QFETCH(QString, refusal);
        QFETCH(QString, command);
        QFETCH(QString, launchTail);
        QFETCH(QString, notes);
        const QTemporaryDir data;
        const QDir root(data.path());
        // Only the two game folders are made. The plan takes the project file as bytes in the
        // inputs and uses its path just as text for the command, so config/game.ini need not
        // exist.
        QVERIFY(root.mkpath(QStringLiteral("game")));
        QVERIFY(root.mkpath(QStringLiteral("elsewhere")));
        writeBytes(root.filePath(QStringLiteral("game/GAME.EXE")), "MZ");
        writeBytes(root.filePath(QStringLiteral("elsewhere/GAME.EXE")), "MZ");
        LaunchInputs inputs;
        LaunchRequest& request = inputs.request;
        // The "no DOSBox chosen" case takes both fields: the chosen DOSBox is to be used while
        // dosboxPath stays empty, and the project names no emulator of its own.
        request.useChosenDosbox = chosenMissing;
        request.projectEmulator = chosenMissing ? QString() : QStringLiteral("emu");
        // A colon marks a DOS path such as C:\GAME.EXE, which is passed on unchanged; anything
        // else is taken relative to the temporary folder.
        request.target = target.contains(QLatin1Char(':')) ? target : root.filePath(target);
        request.configFilePath = root.filePath(QStringLiteral("config/game.ini"));
        request.extraCommands = extraCommands;
        if (!drive.isEmpty()) {
            ProjectDrive folder;
            folder.letter = drive.front().toLatin1();
            folder.paths = {QFile::encodeName(root.filePath(drive.mid(2)))};
            inputs.drives = {folder};
        }
        inputs.unsaved = unsaved;
        inputs.projectFile = QByteArray("[sdl]\r\nautolock=false\r\n");
        int emulatorAsked = 0;
        // The identity is asked for through a callback, so a plan that can be refused early never
        // has to query the emulator. The counter shows whether it did.
        const LaunchPlan plan = planLaunch(inputs, [&] {
            ++emulatorAsked;
            EmulatorIdentity identity;
            identity.dialect = dialect;
            return identity;
        });
        const auto shown = [&root](QString text) {
            return text.replace(root.path(), QStringLiteral("$D"));
        };
        // Compared before the return below, so that the refused rows check the count too.
        QCOMPARE(emulatorAsked, asked);
        QCOMPARE(shown(plan.refusal), refusal);
        if (!refusal.isEmpty())
            return;
        QCOMPARE(
            shown(buildLaunchCommand(plan.request, QStringLiteral("L"),
                                     plan.driveFile.isEmpty() ? QString() : QStringLiteral("M"))
                      .displayText),
            command);
        // There is a drive file exactly when the project has drives.
        QCOMPARE(plan.driveFile.isEmpty(), drive.isEmpty());
        QVERIFY2(QString::fromUtf8(plan.launchFile).endsWith(launchTail), plan.launchFile);
        QCOMPARE(shown(plan.notes), notes);
    }

    // What `--start` runs: the project as saved, read without a session and
    // without writing anything.
    void savedInputsAreTheProjectAsSaved() {
        const QTemporaryDir data;
        const QDir root(data.path());
        QVERIFY(root.mkpath(QStringLiteral("config")));
        writeBytes(root.filePath(QStringLiteral("projekt.dat")), "Game\r\n");
        // The project is called "Game" but its file is game.ini: the name is lowered for the file,
        // while its section in the index keeps the capital.
        writeBytes(root.filePath(QStringLiteral("config/game.ini")), "[cpu]\r\ncycles=9000\r\n");
        writeBytes(root.filePath(QStringLiteral("projekt.INI")),
                   "[Game]\r\nfiledir=/games/GAME.EXE\r\nemulator=/opt/x/dosbox-x\r\n");
        const StorePaths paths = StorePaths::fromStartDir(data.path());
        const ProjectStore store(paths);
        store.writeUseChosenDosbox(true);
        store.writeDosboxPath(QStringLiteral("/opt/dosbox"));
        // Read after the store's two writes, so that the comparison at the end shows only what
        // savedLaunchInputs would have changed.
        const QByteArray index = readBytes(root.filePath(QStringLiteral("projekt.INI")));

        const LaunchInputs inputs = savedLaunchInputs(paths, QStringLiteral("Game"));
        QCOMPARE(inputs.request.target, QStringLiteral("/games/GAME.EXE"));
        // The project's emulator and the chosen DOSBox are both handed over, along with
        // useChosenDosbox; the inputs do not settle which one runs.
        QCOMPARE(inputs.request.projectEmulator, QStringLiteral("/opt/x/dosbox-x"));
        QCOMPARE(inputs.request.dosboxPath, QStringLiteral("/opt/dosbox"));
        QCOMPARE(inputs.request.configFilePath, root.filePath(QStringLiteral("config/game.ini")));
        // Comparing with an optional checks that the file was found as well as its bytes.
        QCOMPARE(inputs.projectFile, std::optional(QByteArray("[cpu]\r\ncycles=9000\r\n")));
        QCOMPARE(inputs.captureFolder, paths.captureFolder(QStringLiteral("Game")));
        QVERIFY(!inputs.unsaved);
        QCOMPARE(readBytes(root.filePath(QStringLiteral("projekt.INI"))), index);
        // A name that would lead out of the config folder as a path is an Error, not a set of
        // empty inputs.
        QVERIFY_THROWS_EXCEPTION(Error, savedLaunchInputs(paths, QStringLiteral("../Game")));
    }
};

QTEST_GUILESS_MAIN(TestLaunchPlan)
#include "tst_launch_plan.moc"
