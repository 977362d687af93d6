// Start on DOSBox Staging 0.83 and 0.82 and DOSBox-X as they were measured
// to behave (the models of support/model_emulator.h), one row each: what the
// emulator ran, the Sound Blaster it kept and what the status bar named
// before it ran.

#include "session/project_session.h"
#include "store/project_store.h"
#include "store/store_paths.h"
#include "support/file_bytes.h"
#include "support/model_emulator.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;

namespace {

// A project at its defaults, with `extra` lines after it.
QByteArray defaultProject(const QByteArray& extra = {}) {
    // The table's rows change this text with replace(), which swaps every match, so a pattern has
    // to occur once. "dma=1" does, because the other DMA line reads "hdma=5"; with hdma=1 a
    // replacement of "dma=1" would change both lines.
    return "[cpu]\r\ncycles=40000\r\n[sblaster]\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma=5\r\n"
           "enabled=true\r\nadlib=true\r\ncms=false\r\n[speaker]\r\nsinewave=false\r\n"
           "tandy=false\r\n[dos]\r\nemssize=4\r\nxmssize=8\r\n[sdl]\r\nsensitivity=100\r\n"
           "fullscreen=false\r\nautolock=false\r\n" +
           extra;
}

} // namespace

class TestEmulatorStarts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Start runs the emulator as on the user's desktop, not without a window.
    void initTestCase() { qunsetenv("SDL_VIDEODRIVER"); }

    // The BLASTER text in a record mirrors the [sblaster] lines of the project: base=220, irq=7,
    // dma=1 and hdma=5 give A220 I7 D1 H5. A row where the two differ shows what the emulator kept
    // instead of what was asked for.
    void startRunsWhatTheProjectSays_data() {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QByteArray>("project");
        QTest::addColumn<bool>("gameOnDrive"); // the game folder is the project's C:
        QTest::addColumn<QString>("commands"); // the Commands field
        QTest::addColumn<QByteArrayList>("record");
        QTest::addColumn<QString>("named"); // what the status bar names; empty: nothing more

        // The Commands field names a program on C:, so it can only run once the drive is mounted.
        // The record wants SETUP first and the target after it.
        QTest::newRow("Staging runs -c commands before the drives")
            << QByteArray("staging-0.83") << defaultProject() << true << QStringLiteral("C:\\SETUP")
            << QByteArrayList{"BLASTER=A220 I7 D1 H5 T6", "ran C:\\SETUP", "ran C:\\GAME.EXE"}
            << QString();
        // No drive is stored here, yet the target still has to run as C:\GAME.EXE.
        QTest::newRow("DOSBox-X asks for a folder without -nopromptfolder")
            << QByteArray("dosbox-x") << defaultProject() << false << QString()
            << QByteArrayList{"BLASTER=A220 I7 D1 H5 T6", "ran C:\\GAME.EXE"} << QString();
        QTest::newRow("DOSBox-X after the drives too")
            << QByteArray("dosbox-x") << defaultProject() << true << QStringLiteral("C:\\SETUP")
            << QByteArrayList{"BLASTER=A220 I7 D1 H5 T6", "ran C:\\SETUP", "ran C:\\GAME.EXE"}
            << QString();
        // The project asks for hdma=5, but Tandy stops DMA 4-7, so the high channel falls back to
        // the low one: H1 beside D1. Both changes have to be named in the status.
        QTest::newRow("Staging's Tandy shuts down the Sound Blaster on DMA 1 and 5")
            << QByteArray("staging-0.83")
            << QByteArray(defaultProject()).replace("tandy=false", "tandy=true") << false
            << QString() << QByteArrayList{"BLASTER=A220 I7 D1 H1 T6", "ran C:\\GAME.EXE"}
            << QStringLiteral("(DOSBox Staging 0.83.0-RC1 runs: Tandy without its DAC, which "
                              "would shut the Sound Blaster down; the Sound Blaster's high DMA "
                              "on 1 (Tandy stops DMA 4-7))");
        // The same fallback with dma=3 gives H3. The status names only the high DMA, since the DAC
        // stays on in this row.
        QTest::newRow("Staging 0.82 keeps Tandy's DAC beside DMA 3")
            << QByteArray("staging-0.82")
            << QByteArray(defaultProject())
                   .replace("tandy=false", "tandy=true")
                   .replace("dma=1", "dma=3")
            << false << QString() << QByteArrayList{"BLASTER=A220 I7 D3 H3 T6", "ran C:\\GAME.EXE"}
            << QStringLiteral("(DOSBox Staging 0.82.2 runs: the Sound Blaster's high DMA on 3 "
                              "(Tandy stops DMA 4-7))");
    }

    void startRunsWhatTheProjectSays() {
        QFETCH(QByteArray, profile);
        QFETCH(QByteArray, project);
        QFETCH(bool, gameOnDrive);
        QFETCH(QString, commands);
        QFETCH(QByteArrayList, record);
        QFETCH(QString, named);
        const QTemporaryDir data;
        const QDir root(data.path());
        for (const char* folder : {"config", "bin", "game"})
            QVERIFY(root.mkpath(QLatin1String(folder)));
        writeBytes(root.filePath(QStringLiteral("game/GAME.EXE")), "MZ");
        writeBytes(root.filePath(QStringLiteral("game/SETUP.EXE")), "MZ");
        // Written before the index, which needs the path of the program made here.
        const ModelEmulator model =
            writeModelEmulator(root.filePath(QStringLiteral("bin")), QStringLiteral("emulator"),
                               profile.constData(), QString(), true);
        writeBytes(root.filePath(QStringLiteral("projekt.dat")), "game\r\n");
        writeBytes(root.filePath(QStringLiteral("config/game.ini")), project);
        // The emulator is the project's own choice, an entry in its section of the index. The path
        // is written in the file system's encoding, as the drive paths below are.
        writeBytes(root.filePath(QStringLiteral("projekt.INI")),
                   "[game]\r\nemulator=" + QFile::encodeName(model.program) + "\r\n");
        // The drives go into the index as well, so they are added after the file above is written
        // and before the session reads it. No letter is set: the row relies on a new ProjectDrive
        // being C:.
        if (gameOnDrive) {
            ProjectDrive drive;
            drive.paths = {QFile::encodeName(root.filePath(QStringLiteral("game")))};
            ProjectStore(StorePaths::fromStartDir(data.path()))
                .writeDrives(QStringLiteral("game"), {drive});
        }

        // Connected before the project is opened, so that messages from opening are collected too.
        // The check at the end reads the last one and needs the list not to be empty.
        ProjectSession session;
        QStringList statuses;
        connect(&session, &ProjectSession::statusChanged,
                [&statuses](const QString& text) { statuses << text; });
        QVERIFY(session.openForStart(data.path(), QStringLiteral("game")));
        // The index written above has no target, so it is set on the open project, after
        // openForStart and before start.
        session.setTarget(root.filePath(QStringLiteral("game/GAME.EXE")));
        QVERIFY(session.start(commands));
        QCOMPARE(model.recorded(), record);
        // An empty `named` still checks something: the last status must not contain " runs: ", the
        // words that introduce a deviation. Otherwise only the end of the status is compared,
        // whatever text stands before it.
        QVERIFY2(named.isEmpty() ? !statuses.constLast().contains(QStringLiteral(" runs: "))
                                 : statuses.constLast().endsWith(named),
                 qPrintable(statuses.constLast()));
    }
};

QTEST_GUILESS_MAIN(TestEmulatorStarts)
#include "tst_emulator_starts.moc"
