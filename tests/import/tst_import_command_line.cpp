// kelvarin --import run as the built program: what it prints, its exit
// codes, a data folder left as it was when nothing can be imported, the
// written file's last line ended and run by DOSBox; and the
// real DOSBox 0.74-3 starting an imported shop bundle with its drives
// mounted and its settings applied (a probe writes what DOSBox reports into
// a mounted folder).

#include "autoexec/autoexec_section.h"
#include "import_fixtures.h"
#include "launcher/stand_in_emulator.h"
#include "session/project_session.h"
#include "session/session_recorder.h"
#include "store/file_io.h"
#include "store/project_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

// What one run of the program left behind. An exit code of -1 stands for a run that crashed or was
// killed, and differs from the codes 0 to 3 the tests expect.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built program to its end and collects both its streams. HOME and the working folder are
// both the test's temporary folder, so relative arguments such as "data" or "Game" resolve inside
// it and the user's own settings stay out of play. SDL's dummy drivers let the DOSBox started by
// the program run without a screen or a sound card, since a child process inherits the
// environment.
Run runKelvarin(const QStringList& arguments, const QString& home) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("dummy"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    process.start(QStringLiteral(KELVARIN_PROGRAM), arguments);
    // A run that does not end by itself, such as a DOSBox left at its prompt, is killed after 60
    // seconds. The kill counts as a crash, so the caller gets -1 and its exit code comparison
    // fails instead of the test hanging.
    if (!process.waitForFinished(60000))
        process.kill();
    // After a kill this waits until the process is really gone, so that its exit status is settled
    // before it is read. When the process has already finished it returns at once.
    process.waitForFinished();
    // QProcess gives a meaningful exit code only after a normal exit, so the status is asked
    // first.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// A shop bundle: the base file sets the cycles and a Sound Blaster, the
// game's file mounts the folder above DOSBox's and a CD image.
void makeBundle(const QString& root) {
    // The values are chosen to be told apart from DOSBox's defaults: 12345 cycles, sbpro1 in place
    // of sb16 and IRQ 5 in place of 7. A setting lost on the way to the project therefore shows in
    // the probe's output.
    makeFile(root, QStringLiteral("dosbox_quest.conf"),
             "[cpu]\r\ncycles=12345\r\n[sblaster]\r\nsbtype=sbpro1\r\nirq=5\r\n");
    // The paths are relative to the DOSBOX folder the launcher changes into, not to the folder of
    // this file. From there ".." is the bundle's root, so C: holds the game folder and the image
    // is found at cd/quest.iso.
    makeFile(root, QStringLiteral("dosbox_quest_single.conf"),
             "[autoexec]\r\nmount C \"..\"\r\nimgmount D \"..\\cd\\quest.iso\" -t iso\r\n"
             "c:\r\ncd game\r\nquest.exe\r\nexit\r\n");
    // The order of the two -conf options matters to DOSBox: it reads them one after the other, so
    // the base file comes first and the game's file adds to it.
    makeFile(root, QStringLiteral("Launch Quest.bat"),
             "cd DOSBOX\r\ndosbox.exe -conf \"..\\dosbox_quest.conf\" -conf "
             "\"..\\dosbox_quest_single.conf\" -noconsole -c \"exit\"\r\n");
    // The file is upper case while the configuration says "quest.exe" in lower case, so on a file
    // system that tells case apart the import has to match names as DOS does.
    makeFile(root, QStringLiteral("game/QUEST.EXE"));
    // A QVERIFY that fails here leaves only this helper. The calling test runs on with an
    // incomplete bundle, although it is already marked as failed.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/DOSBOX")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/cd")));
    // The member's name is what realDosboxRunsAnImportedBundle looks for in the listing of D:, so
    // renaming it here means changing the check there.
    makeIso(root + QStringLiteral("/cd/quest.iso"), QStringLiteral("DISC1.DAT"), "disc");
}

} // namespace

// Each test builds its own temporary home folder, runs the program on it as a child process and
// then looks at the output, the exit code and the files left. Nothing is shared between tests or
// rows, so they can run in any order or alone. A function ending in _data supplies the rows for
// the test of the same name. Tests that need the real DOSBox skip themselves where no "dosbox" is
// found on the PATH.
class TestImportCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // HOME in the expected texts stands for the temporary folder, whose path is known only once
    // the test runs; exitCodesAndOutput puts the real path in.
    void exitCodesAndOutput_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("one folder, named")
            << texts({"--import", "Game", "--name", "My Game"}) << 0
            << QByteArray("Created \"My Game\" from HOME/Game\n") << QByteArray();
        // The exit code is 3 although a project was created: one skipped path is enough. The
        // report is split, with the project named on standard output and the skipped path on
        // standard error.
        QTest::newRow("one missing path skipped")
            << texts({"--import", "Game", "Missing"}) << 3
            << QByteArray("Created \"Game\" from HOME/Game\n")
            << QByteArray("kelvarin: skipped HOME/Missing: it does not exist\n");
        // Mistakes in the command line itself give exit code 2, print nothing on standard output
        // and end with the hint at --help.
        QTest::newRow("no path") << texts({"--import"}) << 2 << QByteArray()
                                 << QByteArray("kelvarin: --import needs the paths to import\n"
                                               "Try 'kelvarin --help' for more information.\n");
        // The same folder is given twice on purpose: two arguments count as two paths, even when
        // they name the same folder.
        QTest::newRow("--name with two paths")
            << texts({"--import", "Game", "Game", "--name", "X"}) << 2 << QByteArray()
            << QByteArray("kelvarin: --name can be given with one path to import only\n"
                          "Try 'kelvarin --help' for more information.\n");
        QTest::newRow("a name the rules refuse")
            << texts({"--import", "Game", "--name", "a/b"}) << 2 << QByteArray()
            << QByteArray(
                   "kelvarin: the name \"a/b\" cannot name a project: The name must not "
                   "contain \"\\\" or \"/\".\nTry 'kelvarin --help' for more information.\n");
    }

    // Compares both streams whole, so an extra line fails as much as a missing one. Standard error
    // comes first, because the first failing QCOMPARE ends the test and the program's own message
    // says more than a wrong exit code.
    void exitCodesAndOutput() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QTemporaryDir home;
        makeFile(home.path(), QStringLiteral("Game/GAME.EXE"));
        // The "data" given to --data-dir is relative and resolves against the home folder, which
        // runKelvarin makes the working folder.
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("data")));
        const Run run = runKelvarin(texts({"--data-dir", "data"}) + arguments, home.path());
        const QByteArray homePath = QFile::encodeName(home.path());
        // replace() changes the array it is called on, so it is given a copy of the fetched text.
        // encodeName yields the path in the bytes the file system uses, for comparison with the
        // raw output.
        QCOMPARE(run.err, QByteArray(err).replace("HOME", homePath));
        QCOMPARE(run.out, QByteArray(out).replace("HOME", homePath));
        QCOMPARE(run.exitCode, exitCode);
    }

    // Two sources that fail for different reasons, one by its content and one by where it would
    // write, go into a single run. Both have to be reported, so the first failure must not end the
    // import. The data folder already holds a project list and an index, which gives the run
    // something it could damage.
    void nothingImportableLeavesDataFolderAsItWas() {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        makeFile(data, QStringLiteral("projekt.dat"), "Old\r\n");
        makeFile(data, QStringLiteral("projekt.INI"), "[Old]\r\nfiledir=/x\r\n");
        // The length is given because the data contains a zero byte: taken as a plain C string it
        // would end after two bytes, and the file would lack both the zero and the text "junk".
        makeFile(home.path(), QStringLiteral("junk.conf"), QByteArray("\x01\x02\0junk", 7));
        writeZip(home.filePath(QStringLiteral("evil.zip")), {fileMember("../escape.txt", "x")});
        // Taken after the fixtures are written and before the run. The map holds names and
        // contents, so a rewritten file shows as well as a new one.
        const auto before = filesUnder(data);
        const Run run = runKelvarin(
            texts({"--data-dir", "data", "--import", "junk.conf", "evil.zip"}), home.path());
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.out, QByteArray());
        QVERIFY(run.err.contains("junk.conf: it holds binary data"));
        QVERIFY(
            run.err.contains("evil.zip: the member \"../escape.txt\" would be written outside"));
        QCOMPARE(filesUnder(data), before);
        // No default folder appears beside the one named by --data-dir, and the archive's member
        // did not land above its own folder in the home folder.
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("Kelvarin"))));
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("escape.txt"))));
    }

    // The archives unpack, then the projects cannot be created: the games
    // unpacked go, and so does the games folder the import made for them;
    // a games folder that was there stays with what it held.
    void failedImportLeavesNoGameBehind_data() {
        QTest::addColumn<QString>("blocked");  // a folder where this data file belongs
        QTest::addColumn<bool>("gamesBefore"); // the games folder holds a game already
        // The index and the list are blocked in turn because a project needs both. Whichever of
        // the two cannot be written, the unpacked games have to go again.
        QTest::newRow("index blocked, first import") << u"projekt.INI"_s << false;
        QTest::newRow("list blocked, first import") << u"projekt.dat"_s << false;
        QTest::newRow("index blocked, games folder there") << u"projekt.INI"_s << true;
    }

    // Puts a folder in the place of a data file, which makes writing that file fail at the file
    // system. Unlike a removed write permission, this also stops a run as root. The test then
    // checks that the two unpacked archives left no trace in the home folder.
    void failedImportLeavesNoGameBehind() {
        QFETCH(QString, blocked);
        QFETCH(bool, gamesBefore);
        QTemporaryDir home;
        const QString data = home.filePath(u"data"_s);
        makeFile(data, u"projekt.dat"_s, "Old\r\n");
        makeFile(data, u"projekt.INI"_s, "[Old]\r\nfiledir=/x\r\n");
        // The file has to go first, since mkdir fails when the name is already taken.
        QVERIFY(QFile::remove(data + u'/' + blocked));
        QVERIFY(QDir(data).mkdir(blocked));
        if (gamesBefore)
            makeFile(home.path(), u"data/games/Other/OTHER.EXE"_s, "MZ other");
        // The two archives differ in layout: the first holds its own top folder, the second has
        // the program at its root. Both kinds of unpacked folder must be removed again.
        writeZip(home.filePath(u"First.zip"_s), {fileMember("FIRST/FIRST.EXE", "MZ first")});
        writeZip(home.filePath(u"Second.zip"_s), {fileMember("SECOND.EXE", "MZ second")});
        // What the user has in the home folder; the per-user cache (the
        // emulator's learned keys) may grow.
        const auto userFolders = [&home] {
            // Folders are compared apart from files, because an empty folder left in the home
            // folder would not appear in a map of files. removeOne does nothing when there is no
            // cache folder.
            QStringList folders = entriesOf(home.path(), QDir::Dirs);
            folders.removeOne(u".cache"_s);
            return folders;
        };
        const auto userFiles = [&home] {
            auto files = filesUnder(home.path());
            // The slash belongs to the pattern: it limits the exception to what lies inside the
            // cache folder and keeps a file whose name merely begins with ".cache" in the
            // comparison.
            files.removeIf([](const auto& file) { return file.key().startsWith(u".cache/"_s); });
            return files;
        };
        const auto before = userFiles();
        const QStringList folders = userFolders();
        const Run run = runKelvarin(
            texts({"--data-dir", "data", "--import", "First.zip", "Second.zip"}), home.path());
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.out, QByteArray());
        QVERIFY2(run.err.contains("First.zip: ") && run.err.contains("Second.zip: "),
                 run.err.constData());
        QCOMPARE(userFiles(), before);
        QCOMPARE(userFolders(), folders);
        // Only here was there a games folder before the import. It has to survive, holding the
        // earlier game and neither of the new ones.
        if (gamesBefore)
            QCOMPARE(entriesOf(home.filePath(u"data/games"_s)), QStringList{u"Other"_s});
    }

    void emulatorMeantForTheFileIsStored_data() {
        QTest::addColumn<QStringList>("listed"); // stand-ins, in the emulator list's order
        QTest::addColumn<QStringList>("chosen"); // for Plain, Staged, Xed; empty: the default
        // Both "staging" and "staging 2" are DOSBox Staging, and the one listed first is taken for
        // Staged. Plain has no configuration file and keeps the default, which the index stores as
        // an empty choice.
        QTest::newRow("every kind listed") << texts({"classic", "staging", "staging 2", "dosbox-x"})
                                           << texts({"", "staging", "dosbox-x"});
        // With the list turned round, "staging 2" comes first and is chosen, so it is the position
        // in the list that decides and not the higher version. Xed finds no emulator of its kind
        // and falls back to the default.
        QTest::newRow("no DOSBox-X listed")
            << texts({"staging 2", "classic", "staging"}) << texts({"", "staging 2", ""});
    }

    // As the import window preselects: the first listed emulator of the kind
    // a game's configuration file was written for, stored as its choice; a
    // game without one, or of a kind not listed, keeps the default.
    void emulatorMeantForTheFileIsStored() {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, chosen);
        QTemporaryDir home;
        const QHash<QString, QString> versions = {
            {u"classic"_s, u"DOSBox version 0.74-3, copyright 2002-2019 DOSBox Team."_s},
            {u"staging"_s, u"dosbox-staging, version 0.82.0"_s},
            {u"staging 2"_s, u"dosbox-staging, version 0.81.1"_s},
            {u"dosbox-x"_s, u"DOSBox-X version 2026.08.02"_s}};
        // Writes the emulator list as numbered keys counted from 1, so the order of the row
        // becomes emulator1, emulator2 and so on. For the second row emulator1 is "staging 2",
        // emulator2 "classic" and emulator3 "staging".
        QByteArray index = "[global]\r\n";
        for (qsizetype i = 0; i < listed.size(); ++i)
            index += "emulator" + QByteArray::number(i + 1) + '=' +
                     QFile::encodeName(home.filePath(listed[i])) + "\r\n";
        for (auto standIn = versions.cbegin(); standIn != versions.cend(); ++standIn)
            writeStandIn(home.path(), standIn.key(), {.versionText = standIn.value()});
        makeFile(home.filePath(u"data"_s), u"projekt.INI"_s, index);
        makeFile(home.path(), u"games/Plain/PLAIN.EXE"_s);
        makeFile(home.path(), u"games/Staged/STAGED.EXE"_s);
        // The name dosbox.conf says nothing about the kind of emulator, so here it has to be told
        // from the content: the heading comment and a setting of DOSBox Staging. Xed's file below
        // differs in its name as well.
        makeFile(home.path(), u"games/Staged/dosbox.conf"_s,
                 "# This is the configuration file for DOSBox Staging (0.82.0).\n"
                 "[mouse]\nmouse_sensitivity = 50\n");
        makeFile(home.path(), u"games/Xed/XED.EXE"_s);
        makeFile(home.path(), u"games/Xed/dosbox-x.conf"_s,
                 "[sdl]\nautolock=true\n[pc98]\npc-98 fm board=auto\n");
        // The stand-ins run no configuration, so nothing is verified.
        const Run run = runKelvarin(
            texts({"--data-dir", "data", "--import", "games", "--no-verify"}), home.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        const ProjectStore store(StorePaths::fromStartDir(home.filePath(u"data"_s)));
        const QStringList games = texts({"Plain", "Staged", "Xed"});
        for (qsizetype i = 0; i < games.size(); ++i)
            QCOMPARE(store.readProjectEntry(games[i]).emulator,
                     chosen[i].isEmpty() ? QString() : home.filePath(chosen[i]));
    }

    // The written file ends its last line, once, in its CR LF; DOSBox runs
    // the project's lines to the last, "exit", which ends it.
    void importedFileEndsItsLastLine_data() {
        // The four rows cross the two line endings with a last line that is ended or left open.
        // The content is the same in all of them, so the written file has to end alike for each.
        QTest::addColumn<QByteArray>("conf");
        const QByteArrayList lines{"[cpu]", "cycles=3000",       "[autoexec]", "mount c .",
                                   "c:",    "echo ran> RAN.TXT", "exit"};
        QTest::newRow("CR LF, last line ended") << lines.join("\r\n") + "\r\n";
        QTest::newRow("CR LF, last line open") << lines.join("\r\n");
        QTest::newRow("LF, last line ended") << lines.join('\n') + '\n';
        QTest::newRow("LF, last line open") << lines.join('\n');
    }

    void importedFileEndsItsLastLine() {
        QFETCH(QByteArray, conf);
        if (QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
            QSKIP("DOSBox 0.74-3 is not installed");
        QTemporaryDir home;
        makeFile(home.path(), QStringLiteral("Game/dosbox.conf"), conf);
        makeFile(home.path(), QStringLiteral("Game/GAME.EXE"));
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("data")));
        const Run imported = runKelvarin(
            texts({"--data-dir", "data", "--import", "Game/dosbox.conf", "--name", "Game"}),
            home.path());
        QCOMPARE(imported.err, QByteArray());
        const QByteArray written = readBytes(home.filePath(QStringLiteral("data/config/Game.ini")));
        // The check covers the line before the last as well. A doubled ending would leave
        // "exit\r\n\r\n" and fail, and so would a last line without an ending or one with a bare
        // LF.
        QVERIFY2(written.endsWith("\r\necho ran> RAN.TXT\r\nexit\r\n"), written.constData());
        const Run started =
            runKelvarin(texts({"--data-dir", "data", "--start", "Game"}), home.path());
        // Exit code 0 shows that DOSBox ended by itself, so "exit" was read as a whole command.
        // Had it been lost, DOSBox would wait at its prompt until runKelvarin's time limit.
        QCOMPARE(started.exitCode, 0);
        // The redirected echo ends its line, and trimmed() drops that ending before the
        // comparison.
        QCOMPARE(readBytes(home.filePath(QStringLiteral("Game/RAN.TXT"))).trimmed(),
                 QByteArray("ran"));
    }

    // A project DOSBox would run otherwise than the original is not
    // created: the differences are named and the exit code is 3; with
    // --no-verify nothing is run and it is created.
    void differingProjectIsNotCreated_data() {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        // The folder mounted is the same on both sides; what differs is the volume label. DOSBox
        // labels a drive mounted with "-t floppy" C_FLOPPY and an ordinary one C_DRIVE, and that
        // is how the lost drive type shows.
        QTest::newRow("verified") << true << 3 << QByteArray()
                                  << QByteArray("kelvarin: skipped HOME/Game/dosbox.conf: the "
                                                "emulator would apply to the project other than "
                                                "to the original: drive C: the original has local "
                                                "directory HOME/Game/ C_FLOPPY, the project local "
                                                "directory HOME/Game/ C_DRIVE\n");
        QTest::newRow("--no-verify")
            << false << 0 << QByteArray("Created \"Game\" from HOME/Game/dosbox.conf\n")
            << QByteArray();
    }

    void differingProjectIsNotCreated() {
        QFETCH(bool, verify);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        if (QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
            QSKIP("DOSBox 0.74-3 is not installed");
        QTemporaryDir home;
        makeFile(home.path(), QStringLiteral("Game/dosbox.conf"),
                 "[autoexec]\nmount c . -t floppy\nc:\ngame\n");
        makeFile(home.path(), QStringLiteral("Game/GAME.BAT"), "@echo off\r\n");
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("data")));
        const auto before = filesUnder(home.filePath(QStringLiteral("data")));
        QStringList arguments = texts({"--data-dir", "data", "--import", "Game/dosbox.conf"});
        if (!verify)
            arguments << QStringLiteral("--no-verify");
        const Run run = runKelvarin(arguments, home.path());
        const QByteArray homePath = QFile::encodeName(home.path());
        QCOMPARE(run.err, QByteArray(err).replace("HOME", homePath));
        QCOMPARE(run.out, QByteArray(out).replace("HOME", homePath));
        QCOMPARE(run.exitCode, exitCode);
        // Only the refused import has to leave the data folder alone; the row with --no-verify
        // creates a project there.
        if (verify)
            QCOMPARE(filesUnder(home.filePath(QStringLiteral("data"))), before);
    }

    // The index remembers where an import took each project from: the same
    // source again is skipped, naming the project it made, unless --again.
    void secondImportOfTheSameSourceIsSkipped() {
        QTemporaryDir home;
        makeFile(home.path(), QStringLiteral("Game/GAME.EXE"));
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("data")));
        const QStringList import = texts({"--data-dir", "data", "--import", "Game"});
        QCOMPARE(runKelvarin(import, home.path()).exitCode, 0);
        // Taken after the first import, so it holds the project already made. The skipped second
        // run must not rewrite the index or any other file.
        const auto before = filesUnder(home.filePath(QStringLiteral("data")));
        const Run again = runKelvarin(import, home.path());
        QCOMPARE(again.out, QByteArray());
        QCOMPARE(again.err, "kelvarin: skipped " + QFile::encodeName(home.filePath(u"Game"_s)) +
                                ": already imported as \"Game\" (--again imports it again)\n");
        QCOMPARE(again.exitCode, 3);
        QCOMPARE(filesUnder(home.filePath(QStringLiteral("data"))), before);
        // With --again the same source makes a second project. The name "Game" is taken by then,
        // so the new one becomes "Game (2)" and the first is not replaced.
        const Run forced = runKelvarin(import + texts({"--again"}), home.path());
        QCOMPARE(forced.out,
                 "Created \"Game (2)\" from " + QFile::encodeName(home.filePath(u"Game"_s)) + '\n');
        QCOMPARE(forced.exitCode, 0);
    }

    // A drive whose path does not resolve is named, as the preview marks
    // it, and --import exits 3.
    void unresolvedPathsAreNamed() {
        // The project is created and the problem reported in the same run: the "Created" line goes
        // to standard output, the path to standard error, and the exit code is 3 and not 0. No cd
        // folder is made here, so the image is missing. Its DOS path "cd\quest.iso" is resolved
        // against the folder of the configuration file and reported with the host's slashes.
        QTemporaryDir home;
        makeFile(home.path(), QStringLiteral("Quest/dosbox_quest.conf"),
                 "[autoexec]\nmount c .\nimgmount d \"cd\\quest.iso\" -t iso\nc:\n");
        makeFile(home.path(), QStringLiteral("Quest/QUEST.EXE"));
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("data")));
        const Run run = runKelvarin(
            texts({"--data-dir", "data", "--import", "Quest/dosbox_quest.conf", "--no-verify"}),
            home.path());
        const QByteArray conf = QFile::encodeName(home.filePath(u"Quest/dosbox_quest.conf"_s));
        QCOMPARE(run.out, "Created \"Quest\" from " + conf + '\n');
        QCOMPARE(run.err, "kelvarin: " + conf + ": these paths do not resolve: " +
                              QFile::encodeName(home.filePath(u"Quest/cd/quest.iso"_s)) + '\n');
        QCOMPARE(run.exitCode, 3);
    }

    // An archive unpacks into the games folder of the data folder --data-dir
    // names, or into the folder --unpack-to names.
    void archiveUnpacksIntoTheDataFolder_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("unpacked"); // relative to the home folder
        // The archive has no folder of its own at the top, so its content goes into one named
        // after the archive: quest.zip becomes quest/QUEST.EXE.
        QTest::newRow("the data folder's games folder")
            << QStringList() << QStringLiteral("data/games/quest/QUEST.EXE");
        QTest::newRow("--unpack-to")
            << texts({"--unpack-to", "elsewhere"}) << QStringLiteral("elsewhere/quest/QUEST.EXE");
    }

    void archiveUnpacksIntoTheDataFolder() {
        QFETCH(QStringList, options);
        QFETCH(QString, unpacked);
        QTemporaryDir home;
        writeZip(home.filePath(QStringLiteral("quest.zip")), {fileMember("QUEST.EXE", "MZ")});
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("data")));
        const Run run = runKelvarin(
            texts({"--data-dir", "data", "--import", "quest.zip"}) + options, home.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFileInfo(home.filePath(unpacked)).isFile());
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("Kelvarin"))));
        const ProjectStore store(StorePaths::fromStartDir(home.filePath(u"data"_s)));
        // The project has to point at the program where it was really unpacked, as a full path,
        // also when --unpack-to moved it out of the data folder.
        QCOMPARE(store.readProjectEntry(QStringLiteral("quest")).target, home.filePath(unpacked));
    }

    // A project imported from an archive keeps the files as unpacked as
    // its version 0: --sessions names it, and a restore of record 0 brings
    // the unpacked folder back byte for byte after a game changed it.
    void archiveStateIsVersionZero() {
        QTemporaryDir home;
        const QString archive = home.filePath(u"quest.zip"_s);
        writeZip(archive, {fileMember("QUEST.EXE", "MZ quest"), fileMember("QUEST.CFG", "cfg"),
                           fileMember("SAVES/SLOT1.SAV", "slot one")});
        QVERIFY(QDir(home.path()).mkdir(u"data"_s));
        const Run run =
            runKelvarin(texts({"--data-dir", "data", "--import", "quest.zip"}), home.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.exitCode, 0);
        const QString game = home.filePath(u"data/games/quest"_s);
        const QMap<QString, QByteArray> unpacked = filesUnder(game);
        QCOMPARE(unpacked.size(), 3);
        const StorePaths paths = StorePaths::fromStartDir(home.filePath(u"data"_s));
        const ProjectHistory history(paths.historyFolder(u"quest"_s));
        const QList<SessionRecord> records = history.records();
        // The import alone leaves exactly one record, numbered 0, before the game has been started
        // at all.
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].number, 0);
        QCOMPARE(records[0].unpackedFrom, archive);
        QCOMPARE(records[0].files.size(), 3);
        // The sizes of the three members: "MZ quest" has 8 bytes, "cfg" has 3 and "slot one" has
        // 8, together 19. Changing a member's text above changes this sum.
        QCOMPARE(history.keptBytes(), qint64(8 + 3 + 8));
        const Run sessions =
            runKelvarin(texts({"--data-dir", "data", "--sessions", "quest"}), home.path());
        QVERIFY2(sessions.out.startsWith("Record 0: the files as unpacked from " +
                                         QFile::encodeName(archive)),
                 sessions.out.constData());

        // Damages the folder in two ways, one file overwritten and one deleted, and leaves
        // QUEST.EXE as it was. The restore should therefore report 2 files and not 3.
        writeBytes(game + u"/SAVES/SLOT1.SAV"_s, "overwritten");
        QVERIFY(QFile::remove(game + u"/QUEST.CFG"_s));
        // Makes sure the folder really differs before the restore; otherwise the comparison after
        // it would hold even if the restore did nothing.
        QVERIFY(filesUnder(game) != unpacked);
        const RestoreOutcome restored = restoreRecord(paths, u"quest"_s, 0, {}, qint64(1) << 30);
        QCOMPARE(restored.restored, 2);
        QCOMPARE(filesUnder(game), unpacked);
    }

    // The launcher's -c commands, unquoted as its shell would, are the
    // project's own; started on the real DOSBox the project's "exit" ends it
    // when the game's lines (which end without one) are done.
    void launcherCommandsAreKept_data() {
        QTest::addColumn<QString>("launcherName");
        QTest::addColumn<QByteArray>("launcher");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<bool>("startOnDosbox");
        // Two raw strings that the compiler joins into one, with the quotes and backslashes
        // exactly as the launcher's command line has them.
        const QByteArray arguments = R"(-conf "..\dosbox_run.conf" -conf )"
                                     R"("..\dosbox_run_single.conf" -noconsole -c "exit")";
        const QJsonObject task{{u"category"_s, u"game"_s},
                               {u"isPrimary"_s, true},
                               {u"path"_s, uR"(DOSBOX\dosbox.exe)"_s},
                               {u"workingDir"_s, u"DOSBOX"_s},
                               {u"arguments"_s, QString::fromLatin1(arguments)}};
        QTest::newRow("GOG info file")
            << u"goggame-1207.info"_s
            << QJsonDocument(QJsonObject{{u"playTasks"_s, QJsonArray{task}}}).toJson()
            << texts({"exit"}) << false;
        // One command is quoted and the other is not. Both have to arrive without quotes and in
        // the order given, with the redirection inside the quotes kept as part of the command.
        QTest::newRow(".bat, two commands")
            << u"Launch.bat"_s
            << QByteArray("cd DOSBOX\r\ndosbox.exe -conf \"..\\dosbox_run.conf\" -conf "
                          "\"..\\dosbox_run_single.conf\" -c \"echo done> DONE.TXT\" -c exit\r\n")
            << texts({"echo done> DONE.TXT", "exit"}) << false;
        QTest::newRow(".bat, started on DOSBox")
            << u"Launch.bat"_s
            << QByteArray("cd DOSBOX\r\ndosbox.exe -conf \"..\\dosbox_run.conf\" -conf "
                          "\"..\\dosbox_run_single.conf\" -noconsole -c \"exit\"\r\n")
            << texts({"exit"}) << true;
    }

    void launcherCommandsAreKept() {
        QFETCH(QString, launcherName);
        QFETCH(QByteArray, launcher);
        QFETCH(QStringList, commands);
        QFETCH(bool, startOnDosbox);
        // Only the row that starts DOSBox needs it installed. The others import with --no-verify
        // and just read the stored commands, so they run everywhere.
        if (startOnDosbox && QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
            QSKIP("DOSBox 0.74-3 is not installed");
        QTemporaryDir home;
        const QString bundle = home.filePath(QStringLiteral("Run"));
        makeFile(bundle, QStringLiteral("dosbox_run.conf"), "[cpu]\r\ncycles=3000\r\n");
        // These lines end without an "exit", so only the launcher's own -c command can end DOSBox.
        // If the import dropped it, the started project would stay at the prompt until the time
        // limit and the exit code check would fail.
        makeFile(bundle, QStringLiteral("dosbox_run_single.conf"),
                 "[autoexec]\r\nmount C \"..\"\r\nc:\r\necho ran> RAN.TXT\r\n");
        makeFile(bundle, launcherName, launcher);
        makeFile(bundle, QStringLiteral("RUN.EXE"));
        QVERIFY(QDir().mkpath(bundle + QStringLiteral("/DOSBOX")));
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("data")));
        const Run imported = runKelvarin(
            texts({"--data-dir", "data", "--import", "Run", "--no-verify"}), home.path());
        QCOMPARE(imported.err, QByteArray());
        QCOMPARE(imported.exitCode, 0);
        const ProjectStore store(StorePaths::fromStartDir(home.filePath(u"data"_s)));
        QCOMPARE(store.readProjectEntry(u"Run"_s).commands, commands);
        if (!startOnDosbox)
            return;
        const Run started =
            runKelvarin(texts({"--data-dir", "data", "--start", "Run"}), home.path());
        QCOMPARE(started.exitCode, 0);
        // The file lies in the bundle's root because ".." was taken from the DOSBOX folder, the
        // launcher's working folder, when C: was mounted.
        QCOMPARE(readBytes(bundle + QStringLiteral("/RAN.TXT")).trimmed(), QByteArray("ran"));
    }

    // A GOG bundle's Setup task becomes the project's setup program, which
    // `--start NAME --program setup` runs with the project's drives in the
    // game's place; the real 0.74-3 runs each batch file, which writes its
    // file into the mounted game folder and ends DOSBox (a batch file started
    // from another never returns to it, so the launcher's exit would not run).
    void setupTaskIsStartedByProgram() {
        if (QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
            QSKIP("DOSBox 0.74-3 is not installed");
        QTemporaryDir home;
        const QString bundle = home.filePath(QStringLiteral("Quest"));
        makeFile(bundle, QStringLiteral("dosbox_quest.conf"), "[cpu]\r\ncycles=3000\r\n");
        makeFile(bundle, QStringLiteral("dosbox_quest_single.conf"),
                 "[autoexec]\r\nmount C \"..\"\r\nc:\r\ncd GAME\r\nQUEST.BAT\r\nexit\r\n");
        // Same drives and folder as the game's file, with only the program to run replaced. The
        // import can therefore keep one set of drives and store SETUP.BAT beside the target.
        makeFile(bundle, QStringLiteral("dosbox_quest_settings.conf"),
                 "[autoexec]\r\nmount C \"..\"\r\nc:\r\ncd GAME\r\nSETUP.BAT\r\nexit\r\n");
        makeFile(bundle, QStringLiteral("GAME/QUEST.BAT"), "echo game> GAME.TXT\r\nexit\r\n");
        makeFile(bundle, QStringLiteral("GAME/SETUP.BAT"), "echo setup> SETUP.TXT\r\nexit\r\n");
        QVERIFY(QDir().mkpath(bundle + QStringLiteral("/DOSBOX")));
        // Builds one task as a GOG info file describes it. Tasks differ only in name, primary flag
        // and second configuration file; the paths start with ".." because the working folder is
        // DOSBOX, one level below the files.
        const auto task = [](const char* name, const char* file, bool primary) {
            return QJsonObject{{u"name"_s, QString::fromLatin1(name)},
                               {u"isPrimary"_s, primary},
                               {u"workingDir"_s, u"DOSBOX"_s},
                               {u"arguments"_s, QStringLiteral("-conf \"..\\dosbox_quest.conf\" "
                                                               "-conf \"..\\%1\" -c \"exit\"")
                                                    .arg(QLatin1String(file))}};
        };
        // The Setup task first: the primary one is still the game.
        const QJsonArray tasks{task("Setup", "dosbox_quest_settings.conf", false),
                               task("Quest", "dosbox_quest_single.conf", true),
                               QJsonObject{{u"name"_s, u"Manual"_s}, {u"path"_s, u"manual.pdf"_s}}};
        makeFile(bundle, QStringLiteral("goggame-1.info"),
                 QJsonDocument(QJsonObject{{u"playTasks"_s, tasks}}).toJson());
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("data")));
        const Run imported =
            runKelvarin(texts({"--data-dir", "data", "--import", "Quest"}), home.path());
        QCOMPARE(imported.err, QByteArray());
        QCOMPARE(imported.exitCode, 0);
        const ProjectEntry entry = ProjectStore(StorePaths::fromStartDir(home.filePath(u"data"_s)))
                                       .readProjectEntry(u"Quest"_s);
        QCOMPARE(entry.target, bundle + QStringLiteral("/GAME/QUEST.BAT"));
        QCOMPARE(entry.setupProgram, bundle + QStringLiteral("/GAME/SETUP.BAT"));

        const Run setup = runKelvarin(
            texts({"--data-dir", "data", "--start", "Quest", "--program", "setup"}), home.path());
        QCOMPARE(setup.exitCode, 0);
        QCOMPARE(readBytes(bundle + QStringLiteral("/GAME/SETUP.TXT")).trimmed(),
                 QByteArray("setup"));
        // Has to be checked before the game is started below, since that run writes GAME.TXT. Its
        // absence here shows that --program setup ran the setup program instead of the game and
        // not in addition to it.
        QVERIFY(!QFileInfo::exists(bundle + QStringLiteral("/GAME/GAME.TXT")));
        const Run game =
            runKelvarin(texts({"--data-dir", "data", "--start", "Quest"}), home.path());
        QCOMPARE(game.exitCode, 0);
        QCOMPARE(readBytes(bundle + QStringLiteral("/GAME/GAME.TXT")).trimmed(),
                 QByteArray("game"));

        // A name that is not among the project's programs is a mistake in the command line, hence
        // exit code 2, and the message lists the names that would have worked.
        const Run unknown = runKelvarin(
            texts({"--data-dir", "data", "--start", "Quest", "--program", "Editor"}), home.path());
        QCOMPARE(unknown.exitCode, 2);
        QVERIFY2(unknown.err.contains("no program \"Editor\"; its programs: Setup"),
                 unknown.err.constData());
    }

    // An imported project loaded and saved in the window without a change
    // keeps every byte of its files: its memory, its spellings, its pools.
    // The import itself was verified by the real 0.74-3 (exit code 0).
    void importedProjectSavesUnchanged_data() {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QByteArray>("pools"); // what the import shows in the pool fields
        const QByteArray run = "[autoexec]\nmount c .\nc:\nkeen4e\n";
        // With memsize given, the expected pools are one megabyte less than it: 8 gives 7 and 7,
        // 64 gives 63 and 63. The first number is EMS, the second XMS. With 2 MB and ems=false,
        // EMS is 0 and XMS 1. Rows without a memsize line expect 4 and 8.
        QTest::newRow("8 MB of memory") << "[dosbox]\nmemsize=8\n" + run << QByteArray("7 7");
        QTest::newRow("64 MB of memory") << "[dosbox]\nmemsize=64\n" + run << QByteArray("63 63");
        QTest::newRow("2 MB, no EMS")
            << "[dosbox]\nmemsize=2\n[dos]\nems=false\n" + run << QByteArray("0 1");
        QTest::newRow("tandy off") << "[speaker]\ntandy=off\n" + run << QByteArray("4 8");
        QTest::newRow("only [autoexec]") << run << QByteArray("4 8");
    }

    void importedProjectSavesUnchanged() {
        QFETCH(QByteArray, conf);
        QFETCH(QByteArray, pools);
        if (QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
            QSKIP("DOSBox 0.74-3 is not installed");
        QTemporaryDir home;
        makeFile(home.path(), QStringLiteral("keen/KEEN4E.BAT"), "@echo off\r\n");
        makeFile(home.path(), QStringLiteral("keen/dosbox.conf"), conf);
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("data")));
        const Run imported =
            runKelvarin(texts({"--data-dir", "data", "--import", "keen/dosbox.conf"}), home.path());
        QCOMPARE(imported.err, QByteArray());
        QCOMPARE(imported.exitCode, 0);
        const QString data = home.filePath(QStringLiteral("data"));
        // Both files are read after the import and before the session opens them, so the
        // comparison at the end covers loading as well as saving.
        const QByteArray config = readBytes(data + QStringLiteral("/config/keen.ini"));
        const QByteArray index = readBytes(data + QStringLiteral("/projekt.INI"));

        // From here the test works in its own process, with the session class in place of the
        // program. The spy has to exist before startUp and select, because it records only signals
        // sent after it was connected.
        ProjectSession session;
        QSignalSpy loaded(&session, &ProjectSession::settingsLoaded);
        session.startUp(data);
        QVERIFY(session.select(0));
        // The latest signal is the one that counts, should loading have sent more than one. The
        // settings it carries are handed back to save() untouched, as when the user changes
        // nothing.
        const auto shown = loaded.constLast().at(0).value<EmulatorSettings>();
        QCOMPARE(shown.emsSize.trimmed() + u' ' + shown.xmsSize.trimmed(),
                 QString::fromLatin1(pools));
        session.save(shown, 0);
        QCOMPARE(readBytes(data + QStringLiteral("/config/keen.ini")), config);
        QCOMPARE(readBytes(data + QStringLiteral("/projekt.INI")), index);
    }

    // A relative language file stays relative in the project's file, and
    // Start gives DOSBox the file beside the original, as 0.74-3 resolves
    // it against the folder of the file naming it; when it is gone, Start
    // and Check name it (DOSBox would end with "Can't load messages").
    void relativeLanguageResolvesAgainstTheOriginal() {
        if (QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
            QSKIP("DOSBox 0.74-3 is not installed");
        QTemporaryDir home;
        makeFile(home.path(), QStringLiteral("keen/german.lng"), ":SHELL_CMD_ECHO_ON\nAN.\n.\n");
        makeFile(home.path(), QStringLiteral("keen/KEEN.BAT"), "echo ran> RAN.TXT\r\nexit\r\n");
        // The language file is named without a folder. Once the project's own file lies in
        // data/config, the same text would point to a different place, so Start has to resolve it
        // against the keen folder.
        makeFile(home.path(), QStringLiteral("keen/dosbox.conf"),
                 "[dosbox]\nlanguage=german.lng\n[autoexec]\nmount c .\nc:\nkeen\n");
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("data")));
        const Run imported =
            runKelvarin(texts({"--data-dir", "data", "--import", "keen/dosbox.conf"}), home.path());
        QCOMPARE(imported.err, QByteArray());
        QCOMPARE(imported.exitCode, 0);
        const QString data = home.filePath(QStringLiteral("data"));
        // The line break in front ties the match to the start of a line, so a full path ending in
        // german.lng would not pass. The CR LF behind it shows that the LF file was written with
        // the project's own line endings.
        QVERIFY(readBytes(data + QStringLiteral("/config/keen.ini"))
                    .contains("\nlanguage=german.lng\r\n"));

        const Run started =
            runKelvarin(texts({"--data-dir", "data", "--start", "keen"}), home.path());
        QCOMPARE(started.exitCode, 0);
        QCOMPARE(readBytes(home.filePath(QStringLiteral("keen/RAN.TXT"))).trimmed(),
                 QByteArray("ran"));

        // Removed only after the successful start above, so the refusals that follow can have no
        // other cause than the missing file.
        QVERIFY(QFile::remove(home.filePath(QStringLiteral("keen/german.lng"))));
        const QByteArray missing = "the language file " +
                                   QFile::encodeName(home.filePath(u"keen/german.lng"_s)) +
                                   " is not there";
        // The refusal comes from the program itself, with exit code 1 and the full path of the
        // file. Check below gives the same text after "Not checked:".
        const Run refused =
            runKelvarin(texts({"--data-dir", "data", "--start", "keen"}), home.path());
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(missing), refused.err.constData());
        const Run checked =
            runKelvarin(texts({"--data-dir", "data", "--check", "keen"}), home.path());
        QVERIFY2(checked.err.contains("Not checked: " + missing), checked.err.constData());
    }

    // Takes the bundle the whole way: import, a changed [autoexec] section, and a start on the
    // real DOSBox. What DOSBox reports about itself is written to a host folder mounted as P: and
    // read back here, so the settings are judged by their effect and not by the project's file.
    void realDosboxRunsAnImportedBundle() {
        if (QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
            QSKIP("DOSBox 0.74-3 is not installed");
        QTemporaryDir home;
        const QString bundle = home.filePath(QStringLiteral("Quest"));
        makeBundle(bundle);
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("data")));
        const Run imported =
            runKelvarin(texts({"--data-dir", "data", "--import", "Quest"}), home.path());
        QCOMPARE(imported.err, QByteArray());
        QCOMPARE(imported.exitCode, 0);

        // The probe replaces the project's own lines: it runs before the
        // target, records and ends DOSBox.
        const QString probe = home.filePath(QStringLiteral("probe"));
        QVERIFY(QDir().mkpath(probe));
        const QString config = home.filePath(QStringLiteral("data/config/Quest.ini"));
        // Only the [autoexec] lines are exchanged; the cycles, the Sound Blaster and the project's
        // drives still come from the import. The closing "exit" is needed, as DOSBox would
        // otherwise go on to the game's placeholder program.
        const QByteArray probed = autoexec::rewriteSection(
            readBytes(config), {"mount p \"" + QFile::encodeName(probe) + "\"",
                                "config -get cpu cycles > P:\\CYCLES.TXT",
                                "config -get sblaster sbtype > P:\\SBTYPE.TXT", "set > P:\\SET.TXT",
                                "dir D:\\ > P:\\DIRD.TXT", "dir C:\\GAME > P:\\DIRC.TXT", "exit"});
        QVERIFY(replaceFile(config, probed));
        const Run started =
            runKelvarin(texts({"--data-dir", "data", "--start", "Quest"}), home.path());
        QCOMPARE(started.exitCode, 0);
        QCOMPARE(readBytes(probe + QStringLiteral("/CYCLES.TXT")).trimmed(), QByteArray("12345"));
        QCOMPARE(readBytes(probe + QStringLiteral("/SBTYPE.TXT")).trimmed(), QByteArray("sbpro1"));
        // DOSBox sets BLASTER from the sound card it emulates. A220 is its default address, while
        // I5 comes from the bundle's irq=5; with the setting lost it would read I7.
        QVERIFY(readBytes(probe + QStringLiteral("/SET.TXT")).contains("BLASTER=A220 I5"));
        // The name comes from inside the image, so D: really is quest.iso and not just any drive.
        // The listing of C:\GAME likewise shows that C: is the bundle's root.
        QVERIFY(readBytes(probe + QStringLiteral("/DIRD.TXT")).contains("DISC1"));
        QVERIFY(readBytes(probe + QStringLiteral("/DIRC.TXT")).contains("QUEST"));
    }
};

// The test needs only a core application and no display of its own; the programs it starts get
// SDL's dummy drivers from runKelvarin. As the class with Q_OBJECT is declared in a .cpp file, the
// moc output has to be included after it.
QTEST_GUILESS_MAIN(TestImportCommandLine)
#include "tst_import_command_line.moc"
