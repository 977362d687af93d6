// What an import plans for game folders, configuration files and bundles
// the tests build: the target and its ranking, the order of a bundle's files,
// settings of every emulator's spelling, drives with missing paths, the
// autoexec lines kept, and the refusal of files that are no configuration.

#include "import/import_planner.h"
#include "import/program_ranking.h"
#include "import_fixtures.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kelvarin;
using kelvarin::test::makeFile;
using kelvarin::test::makeIso;
using kelvarin::test::texts;
using namespace Qt::StringLiterals;

namespace {

// The tests that use this expect exactly one plan for the path they pass. A QCOMPARE cannot stand
// here, since on failure it returns without a value, so another count ends the whole test program
// through qFatal, not just the running test.
ImportPlan onlyPlan(const QString& path) {
    const QList<ImportPlan> plans = planImport(path, QStringLiteral("/nonexistent/games"));
    if (plans.size() != 1)
        qFatal("expected one plan, got %d", int(plans.size()));
    return plans.constFirst();
}

// Keeps the order of the paths, so a comparison with the result checks ranking as well as content.
// With root /tmp/x/Game, the path /tmp/x/Game/sub/EXTRA.EXE becomes sub/EXTRA.EXE.
QStringList relativeTo(const QString& root, const QStringList& paths) {
    QStringList relative;
    for (const QString& path : paths)
        relative.append(QDir(root).relativeFilePath(path));
    return relative;
}

// A drive holds its paths as bytes in the file system's encoding. Decoding them with
// QFile::decodeName lets the tests compare them with the QString paths they built.
QStringList drivePaths(const ProjectDrive& drive) {
    QStringList paths;
    for (const QByteArray& path : drive.paths)
        paths.append(QFile::decodeName(path));
    return paths;
}

// A shop bundle as GOG ships them: the base file, the game's file, the game
// in a folder and its CD image, DOSBox's own folder as working directory.
const QByteArray baseConf = "[sdl]\r\nfullscreen=true\r\n[cpu]\r\ncycles=20000\r\n"
                            "[autoexec]\r\n# base\r\n";
// The paths here fit the DOSBOX folder as the working directory: from there ".." is the bundle's
// root and "..\cd\TYRIAN.ISO" is the image in its cd folder. Read from the root itself, both would
// point outside the bundle. The program is named without its extension, as one types it in DOS.
const QByteArray gameConf = "[sblaster]\r\nsbbase=240\r\n[autoexec]\r\n@echo off\r\n"
                            "mount C \"..\"\r\nimgmount d \"..\\cd\\TYRIAN.ISO\" -t iso\r\n"
                            "c:\r\ncd game\r\ntyrian\r\nexit\r\n";

// Returns void because QVERIFY leaves the function with a plain return when it fails. The launch
// command is not part of the bundle, so a test adds the launcher file it wants to check.
void makeBundle(const QString& root) {
    makeFile(root, QStringLiteral("dosbox_tyrian.conf"), baseConf);
    makeFile(root, QStringLiteral("dosbox_tyrian_single.conf"), gameConf);
    makeFile(root, QStringLiteral("game/TYRIAN.EXE"));
    makeFile(root, QStringLiteral("DOSBOX/DOSBox.exe"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/cd")));
    makeIso(root + QStringLiteral("/cd/TYRIAN.ISO"), QStringLiteral("DISC.TXT"), "disc one");
}

} // namespace

// Each test builds its files in a QTemporaryDir of its own, which is removed when the test ends,
// so the tests share no state and can run alone or in any order. A slot whose name ends in _data
// is not a test: Qt Test calls it to fill the table for the test of the same name.
class TestImportPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What is not a file is never opened, and the preview says what each is;
    // a file that cannot be read is called unreadable, not too large.
    void entriesThatAreNoFilesAreNamed_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("kind"); // fifo, socket, link to nothing
        QTest::addColumn<QString>("named");
        QTest::newRow("fifo as the configuration file")
            << u"dosbox.conf"_s << u"fifo"_s << u"dosbox.conf: a fifo (a named pipe), not read"_s;
        QTest::newRow("fifo as a launcher")
            << u"Launch.bat"_s << u"fifo"_s << u"Launch.bat: a fifo (a named pipe), not read"_s;
        QTest::newRow("socket as a GOG info file")
            << u"goggame-1.info"_s << u"socket"_s << u"goggame-1.info: a socket, not read"_s;
        QTest::newRow("link to nothing as the configuration file")
            << u"dosbox.conf"_s << u"dangling"_s
            << u"dosbox.conf: not read, it cannot be read (No such file or directory)"_s;
    }

    // The odd entry always lies beside a real GAME.EXE. The plan must come out without a problem
    // and with that program as its target, so one unreadable entry costs a note and not the
    // import.
    void entriesThatAreNoFilesAreNamed() {
        QFETCH(QString, entry);
        QFETCH(QString, kind);
        QFETCH(QString, named);
        QTemporaryDir temp;
        const QString game = temp.filePath(u"Game"_s);
        makeFile(game, u"GAME.EXE"_s);
        const QByteArray path = QFile::encodeName(game + u'/' + entry);
        if (kind == u"fifo"_s) {
            // Opening a fifo for reading normally blocks until someone opens it for writing, and
            // nobody does here. A planner that opened it would hang the test instead of failing
            // it.
            QCOMPARE(::mkfifo(path.constData(), 0644), 0);
        } else if (kind == u"socket"_s) {
            const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // sun_path is a small fixed array, so a long temporary folder must fail here before
            // the copy overruns it. The comparison is strict because memcpy leaves out the
            // terminating zero: at least one byte of the zeroed address has to remain after the
            // path.
            QVERIFY(path.size() < qsizetype(sizeof address.sun_path));
            std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
            // It is bind that creates the socket's entry in the folder. Closing the descriptor
            // afterwards does not remove the entry, so the planner still finds a socket there,
            // with nobody listening.
            QCOMPARE(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(listening);
        } else {
            // A relative link target is looked up in the folder that holds the link. The test
            // makes no nowhere.conf there, so the link exists while opening it fails with "No such
            // file or directory".
            QCOMPARE(::symlink("nowhere.conf", path.constData()), 0);
        }
        const QList<ImportPlan> plans = planImport(game, temp.filePath(u"games"_s));
        QCOMPARE(plans.size(), 1);
        QCOMPARE(plans[0].problem, QString());
        // In the launcher row this also shows that Launch.bat, a batch file by its name, is not
        // taken as a program to start.
        QCOMPARE(plans[0].target, game + u"/GAME.EXE"_s);
        // contains on a list of strings compares whole entries, so the complete wording of the
        // note is checked. When it is absent, all notes are printed.
        QVERIFY2(plans[0].notUnderstood.contains(named),
                 qPrintable(plans[0].notUnderstood.join(u'\n')));
    }

    // Without a configuration file the plan takes its name from the folder, and no setting counts
    // as changed from its default. The data file must not be mistaken for a program.
    void plainFolderHasItsProgramAsTarget() {
        QTemporaryDir temp;
        const QString root = temp.filePath(QStringLiteral("Commander Keen"));
        makeFile(root, QStringLiteral("KEEN4E.EXE"));
        makeFile(root, QStringLiteral("GAMEDATA.CK4"), "data");
        const ImportPlan plan = onlyPlan(root);
        QCOMPARE(plan.problem, QString());
        QCOMPARE(plan.name, QStringLiteral("Commander Keen"));
        QCOMPARE(plan.target, root + QStringLiteral("/KEEN4E.EXE"));
        QVERIFY(!plan.hasConf());
        QCOMPARE(changedSettings(plan), QStringList());
    }

    // The files are made in a different order from the one expected, so the result has to come
    // from ranking. Programs in the folder itself come before one in a subfolder, and installers
    // come after both, even though they lie at the top. Here GAME.BAT leads GAME.EXE, the reverse
    // of the order in which DOS resolves a bare "game".
    void installersRankLast() {
        QTemporaryDir temp;
        const QString root = temp.filePath(QStringLiteral("Game"));
        for (const char* name :
             {"SETUP.EXE", "INSTALL.EXE", "GAME.EXE", "GAME.BAT", "sub/EXTRA.EXE"})
            makeFile(root, QString::fromLatin1(name));
        const ImportPlan plan = onlyPlan(root);
        QCOMPARE(relativeTo(root, plan.programs),
                 texts({"GAME.BAT", "GAME.EXE", "sub/EXTRA.EXE", "INSTALL.EXE", "SETUP.EXE"}));
        QCOMPARE(plan.target, root + QStringLiteral("/GAME.BAT"));
    }

    // The chosen folder holds no program itself, so each of its subfolders becomes a plan, in the
    // order of their names. A subfolder with nothing to run is not dropped: it keeps its place and
    // carries the reason in problem, which lets the caller show it.
    void folderOfGamesGivesOnePlanEach() {
        QTemporaryDir temp;
        makeFile(temp.path(), QStringLiteral("Alpha/ALPHA.EXE"));
        makeFile(temp.path(), QStringLiteral("Beta/BETA.COM"));
        makeFile(temp.path(), QStringLiteral("Empty/README.TXT"), "nothing to run");
        const QList<ImportPlan> plans = planImport(temp.path(), temp.filePath(QStringLiteral("g")));
        QCOMPARE(plans.size(), 3);
        QCOMPARE(plans[0].target, temp.filePath(QStringLiteral("Alpha/ALPHA.EXE")));
        QCOMPARE(plans[1].target, temp.filePath(QStringLiteral("Beta/BETA.COM")));
        QCOMPARE(plans[2].name, QStringLiteral("Empty"));
        QVERIFY(plans[2].problem.contains(QStringLiteral("no DOS program")));
    }

    void bundleFollowsItsLaunchCommand() {
        QTemporaryDir temp;
        const QString root = temp.filePath(QStringLiteral("Tyrian"));
        makeBundle(root);
        // The backslashes are escaped twice, once for C++ and once for JSON: four in this source
        // are two in the file and one in the argument DOSBox gets. The same holds for the quotes
        // around each path. With workingDir DOSBOX, "..\dosbox_tyrian.conf" then names the file in
        // the bundle's root.
        makeFile(root, QStringLiteral("goggame-1207658922.info"),
                 "{\"playTasks\": [{\"arguments\": \"-conf \\\"..\\\\dosbox_tyrian.conf\\\" "
                 "-conf \\\"..\\\\dosbox_tyrian_single.conf\\\" -noconsole -c \\\"exit\\\"\", "
                 "\"path\": \"DOSBOX\\\\dosbox.exe\", \"workingDir\": \"DOSBOX\"}]}");
        const ImportPlan plan = onlyPlan(root);
        QCOMPARE(plan.problem, QString());
        QCOMPARE(relativeTo(root, plan.confFiles),
                 texts({"dosbox_tyrian.conf", "dosbox_tyrian_single.conf"}));
        QCOMPARE(plan.confOrder, QStringLiteral("the launch command in goggame-1207658922.info"));
        QCOMPARE(plan.workingDir, root + QStringLiteral("/DOSBOX"));
        QCOMPARE(plan.reading.drives.size(), 2);
        const ProjectDrive& c = plan.reading.drives[0];
        QCOMPARE(c.letter, 'C');
        QCOMPARE(c.kind, DriveKind::Folder);
        // The mount of ".." is resolved from the working directory, so root/DOSBOX/.. has to be
        // stored in its cleaned form, the root itself.
        QCOMPARE(drivePaths(c), QStringList{root});
        const ProjectDrive& d = plan.reading.drives[1];
        QCOMPARE(d.letter, 'D');
        QCOMPARE(d.kind, DriveKind::CdromImages);
        QCOMPARE(drivePaths(d), QStringList{root + QStringLiteral("/cd/TYRIAN.ISO")});
        QCOMPARE(missingPaths(d, plan.tree), QStringList());
        QCOMPARE(plan.target, root + QStringLiteral("/game/TYRIAN.EXE"));
        // The autoexec sections of both files are joined in the order the files are loaded. The
        // mount and imgmount lines are gone because they became drives, "tyrian" because it became
        // the target, and "exit" is not kept either. "cd game" stays, and it is also what leads
        // the bare name to game/TYRIAN.EXE.
        QCOMPARE(plan.reading.autoexec, QByteArrayList({"# base", "@echo off", "c:", "cd game"}));
        // The list follows the order in which a project's settings are written, not that of the
        // files: fullscreen stands first in the base file and last here. sbbase appears under the
        // project's own key, base.
        QCOMPARE(changedSettings(plan), texts({"cycles=20000", "base=240", "fullscreen=true"}));
        QCOMPARE(plan.notUnderstood, QStringList());
    }

    void bundleOrder_data() {
        QTest::addColumn<QString>("launcherName");
        QTest::addColumn<QByteArray>("launcher");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("workingDir");
        // Without a launcher the order comes from the file names alone. The multi-player file
        // exists in every row, so its absence from the expected list shows that it was passed
        // over.
        QTest::newRow("names: base first, multi-player file left out")
            << QString() << QByteArray() << texts({"dosbox_base.conf", "dosbox_game.conf"})
            << QString();
        // The test makes no DOSBOX folder, so this working directory can come from nothing but the
        // cd line. It also has to be applied before the -conf paths are resolved, as
        // "..\dosbox_game.conf" reaches the root from DOSBOX. The order is the reverse of the one
        // the names would give.
        QTest::newRow("a batch file's order and cd")
            << QStringLiteral("Play.bat")
            << QByteArray("@echo off\r\ncd DOSBOX\r\ndosbox.exe -conf ..\\dosbox_game.conf "
                          "-conf \"..\\dosbox_base.conf\" -noconsole\r\n")
            << texts({"dosbox_game.conf", "dosbox_base.conf"}) << QStringLiteral("DOSBOX");
        // DOSBox takes its options in any letter case.
        QTest::newRow("-CONF in capitals")
            << QStringLiteral("PLAY.BAT")
            << QByteArray("CD DOSBOX\r\nDOSBOX.EXE -CONF ..\\dosbox_game.conf "
                          "-Conf ..\\dosbox_base.conf\r\n")
            << texts({"dosbox_game.conf", "dosbox_base.conf"}) << QStringLiteral("DOSBOX");
    }

    void bundleOrder() {
        QFETCH(QString, launcherName);
        QFETCH(QByteArray, launcher);
        QFETCH(QStringList, expected);
        QFETCH(QString, workingDir);
        QTemporaryDir temp;
        const QString root = temp.filePath(QStringLiteral("Game"));
        makeFile(root, QStringLiteral("dosbox_game.conf"), "[cpu]\ncycles=3000\n");
        makeFile(root, QStringLiteral("dosbox_base.conf"), "[cpu]\ncycles=9000\n");
        makeFile(root, QStringLiteral("dosbox_game_multi.conf"), "[ipx]\nipx=true\n");
        makeFile(root, QStringLiteral("GAME.EXE"));
        if (!launcherName.isEmpty())
            makeFile(root, launcherName, launcher);
        const ImportPlan plan = onlyPlan(root);
        QCOMPARE(relativeTo(root, plan.confFiles), expected);
        // In the row without a launcher workingDir is empty, and cleanPath removes the slash this
        // leaves, so the expected folder is the root.
        QCOMPARE(plan.workingDir, QDir::cleanPath(root + QLatin1Char('/') + workingDir));
        // Both files set cycles, and the one loaded last wins. Ordered base then game the value is
        // 3000; in the two rows where the launcher names the base file last it is 9000. This
        // proves the order was used for reading and not just listed.
        QCOMPARE(plan.reading.settings.cycles,
                 expected.constLast() == QLatin1String("dosbox_game.conf")
                     ? QStringLiteral("3000")
                     : QStringLiteral("9000"));
    }

    // A program named without its extension is the one DOS runs: a .COM
    // before an .EXE before a .BAT of the same name.
    void programWithoutExtensionIsTheOneDosRuns_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("target");
        QTest::newRow(".COM and .EXE") << texts({"GAME.EXE", "GAME.COM"}) << "GAME.COM";
        QTest::newRow(".EXE and .BAT") << texts({"GAME.BAT", "GAME.EXE"}) << "GAME.EXE";
        // The target keeps the spelling found on the disk, here lower case. In the rows above, the
        // "game" of the autoexec has to match upper-case files, so the search cannot depend on
        // letter case.
        QTest::newRow("all three, lower case")
            << texts({"game.bat", "game.exe", "game.com"}) << "game.com";
        // OTHER.COM has the extension DOS tries first but another base name, so it must not win
        // over the batch file that was actually named.
        QTest::newRow(".BAT only") << texts({"GAME.BAT", "OTHER.COM"}) << "GAME.BAT";
    }

    void programWithoutExtensionIsTheOneDosRuns() {
        QFETCH(QStringList, files);
        QFETCH(QString, target);
        QTemporaryDir temp;
        const QString root = temp.filePath(QStringLiteral("Game"));
        makeFile(root, QStringLiteral("dosbox.conf"), "[autoexec]\nmount c .\nc:\ngame\n");
        for (const QString& file : std::as_const(files))
            makeFile(root, file);
        const ImportPlan plan = onlyPlan(root + QStringLiteral("/dosbox.conf"));
        QCOMPARE(plan.target, root + QLatin1Char('/') + target);
    }

    // The program that sets an installed game up; installers and the game
    // itself are none. "programs": the launcher's other tasks, as name=path.
    void setupAndOtherPrograms_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("programs");
        QTest::newRow("SETUP.EXE beside the game")
            << texts({"GAME.EXE", "SETUP.EXE", "INSTALL.EXE"}) << "SETUP.EXE" << QStringList();
        QTest::newRow("a sound set-up deeper down")
            << texts({"GAME.EXE", "UTIL/SETSOUND.EXE"}) << "UTIL/SETSOUND.EXE" << QStringList();
        QTest::newRow("an installer only")
            << texts({"GAME.EXE", "INSTALL.EXE"}) << "" << QStringList();
        // The setup script leads to CONFIG.EXE, which is then the setup program. It is not listed
        // a second time among the other programs, so that list stays empty.
        QTest::newRow("scripts: the game's and a setup's")
            << texts({"GAME.EXE", "CONFIG.EXE", "play.sh=game.conf", "setup.sh=setup.conf"})
            << "CONFIG.EXE" << QStringList();
        // EDIT.EXE is neither the game nor a setup, so the second script becomes another program.
        // It is named after the script without its extension, and its path is the program the
        // script's configuration runs.
        QTest::newRow("scripts: the game's and a tool's")
            << texts({"GAME.EXE", "EDIT.EXE", "play.sh=game.conf", "tools.sh=edit.conf"}) << ""
            << texts({"tools=EDIT.EXE"});
    }

    void setupAndOtherPrograms() {
        QFETCH(QStringList, files);
        QFETCH(QString, setup);
        QFETCH(QStringList, programs);
        QTemporaryDir temp;
        const QString root = temp.filePath(QStringLiteral("Game"));
        for (const QString& file : std::as_const(files)) {
            // An entry is either a plain file or a script with its configuration, split at the
            // equals sign. "play.sh=game.conf" gives play.sh and game.conf; "GAME.EXE" has no
            // second part, so conf is empty and just the file is made.
            const QString name = file.section(QLatin1Char('='), 0, 0);
            const QString conf = file.section(QLatin1Char('='), 1);
            if (conf.isEmpty()) {
                makeFile(root, name);
                continue;
            }
            // A launcher script and the file it passes, which runs the
            // program named like it.
            const QString program = conf == QLatin1String("game.conf")    ? u"GAME"_s
                                    : conf == QLatin1String("setup.conf") ? u"CONFIG"_s
                                                                          : u"EDIT"_s;
            makeFile(root, name, "dosbox -conf " + conf.toLatin1() + " -c exit\n");
            makeFile(root, conf, "[autoexec]\nmount c .\nc:\n" + program.toLatin1() + "\n");
        }
        const ImportPlan plan = onlyPlan(root);
        QCOMPARE(plan.target, root + QStringLiteral("/GAME.EXE"));
        // An empty expectation stands for no setup program. It has to be handled apart, or it
        // would turn into the root with a slash at its end.
        QCOMPARE(plan.setupProgram, setup.isEmpty() ? QString() : root + QLatin1Char('/') + setup);
        QStringList others;
        // Each program is written back in the form the data rows use. The cut of root.size() + 1
        // characters takes off the root and the slash after it, so root/EDIT.EXE with the name
        // tools reads "tools=EDIT.EXE".
        for (const ProjectProgram& program : plan.otherPrograms)
            others.append(program.name + QLatin1Char('=') + program.path.mid(root.size() + 1));
        QCOMPARE(others, programs);
    }

    void workingDirDecidesRelativePaths() {
        QTemporaryDir temp;
        const QString root = temp.filePath(QStringLiteral("Bundle"));
        makeFile(root, QStringLiteral("dosbox.conf"),
                 "[autoexec]\nmount c game\nimgmount a disks\\boot.img -t floppy\nc:\nplay\n");
        makeFile(root, QStringLiteral("game/PLAY.EXE"));
        // Not const, because changeWorkingDir rewrites this plan in place further down. With no
        // launcher to say otherwise, the folder of the configuration file is the working
        // directory.
        ImportPlan plan = onlyPlan(root + QStringLiteral("/dosbox.conf"));
        QCOMPARE(plan.workingDir, root);
        QCOMPARE(plan.target, root + QStringLiteral("/game/PLAY.EXE"));
        QCOMPARE(missingPaths(plan.reading.drives[0], plan.tree), QStringList());
        // Drives stand in the order of their mount lines, so index 1 is the floppy A. Its image
        // was never made; the drive is kept all the same, with the missing path reported in full.
        QCOMPARE(missingPaths(plan.reading.drives[1], plan.tree),
                 QStringList{root + QStringLiteral("/disks/boot.img")});
        QCOMPARE(plan.reading.drives[1].kind, DriveKind::FloppyImage);

        // One level up, "game" means a folder that does not exist. The drive's paths, the paths
        // that are missing and the target must all follow the new directory, and none may keep its
        // earlier value.
        changeWorkingDir(plan, temp.path());
        QCOMPARE(drivePaths(plan.reading.drives[0]),
                 QStringList{temp.filePath(QStringLiteral("game"))});
        QCOMPARE(missingPaths(plan.reading.drives[0], plan.tree),
                 QStringList{temp.filePath(QStringLiteral("game"))});
        QCOMPARE(plan.target, QString());
        // With drive C missing, "play" can no longer be resolved to a program. The line goes back
        // into the autoexec instead of being lost, while the mount lines stay out because they are
        // still drives.
        QCOMPARE(plan.reading.autoexec, QByteArrayList({"c:", "play"}));
    }

    void emulatorSpellings_data() {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QString>("emulator");
        QTest::addColumn<QStringList>("changed");
        // One key can change several settings: sbtype=none switches off both the Sound Blaster and
        // the AdLib. ems=false has no switch in the project and is expressed as a size of 0.
        QTest::newRow("DOSBox 0.74")
            << QByteArray("[sblaster]\nsbtype=none\nirq=5\n[dos]\nems=false\n")
            << QStringLiteral("DOSBox 0.74")
            << texts({"irq=5", "enabled=false", "adlib=false", "emssize=0"});
        // Staging is recognised by its heading comment. Its mouse keys stand in a section of their
        // own and have to be carried over: mouse_capture = onclick becomes autolock=true, and
        // mouse_sensitivity becomes sensitivity.
        QTest::newRow("Staging")
            << QByteArray("# This is the configuration file for DOSBox Staging (0.82.0).\n"
                          "[mouse]\nmouse_capture = onclick\nmouse_sensitivity = 50\n"
                          "[speaker]\ntandy = on\n")
            << QStringLiteral("DOSBox Staging")
            << texts({"tandy=true", "sensitivity=50", "autolock=true"});
        // No comment names the emulator here, so the pc98 section has to give it away. Its
        // sensitivity has two values, 30,30, of which the project takes a single 30.
        QTest::newRow("DOSBox-X, known by its sections")
            << QByteArray("[sdl]\nautolock=true\nsensitivity=30,30\n[pc98]\npc-98 fm board=auto\n")
            << QStringLiteral("DOSBox-X") << texts({"sensitivity=30", "autolock=true"});
    }

    void emulatorSpellings() {
        QFETCH(QByteArray, conf);
        QFETCH(QString, emulator);
        QFETCH(QStringList, changed);
        QTemporaryDir temp;
        makeFile(temp.path(), QStringLiteral("dosbox.conf"), conf);
        const ImportPlan plan = onlyPlan(temp.filePath(QStringLiteral("dosbox.conf")));
        QCOMPARE(plan.problem, QString());
        QCOMPARE(emulatorName(plan.reading.emulator), emulator);
        // Joined into one string so that a failure prints both lists in full. QCOMPARE on two
        // lists reports just the first place where they differ.
        QCOMPARE(changedSettings(plan).join(QStringLiteral(", ")),
                 changed.join(QStringLiteral(", ")));
    }

    void refusedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        // The length is passed because the bytes include a zero. Without it QByteArray would stop
        // there, and the test would never see what follows.
        QTest::newRow("binary junk")
            << QByteArray("[cpu]\n\x01\x02\0\x7f\xfe junk", 15) << QStringLiteral("binary data");
        // 50 * 1024 * 1024 is 52428800 bytes, fifty times the limit of 1048576. The content is a
        // single comment line, so the size is the one thing to refuse it for.
        QTest::newRow("50 MB") << QByteArray(50 * 1024 * 1024, '#')
                               << QStringLiteral("larger than 1048576 bytes");
        QTest::newRow("no section of DOSBox")
            << QByteArray("[Desktop Entry]\nName=x\n") << QStringLiteral("none of the sections");
        QTest::newRow("only a logging section")
            << QByteArray("[log]\nlogfile=dosbox.log\n")
            << QStringLiteral("it holds only emulator sections Kelvarin does not read: [log]");
        // Desktop Entry alone gives the reason "none of the sections", as two rows above. Next to
        // a section that belongs to an emulator, the reason must be the more precise one, and the
        // repeated log section must not change it.
        QTest::newRow("only sections of the later emulators")
            << QByteArray("[log]\nlogfile=x\n[Desktop Entry]\nName=x\n[log]\n")
            << QStringLiteral("it holds only emulator sections Kelvarin does not read: [log]");
    }

    void refusedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QTemporaryDir temp;
        makeFile(temp.path(), QStringLiteral("dosbox.conf"), bytes);
        const ImportPlan plan = onlyPlan(temp.filePath(QStringLiteral("dosbox.conf")));
        QVERIFY2(plan.problem.contains(problem), qPrintable(plan.problem));
    }

    void missingMountPathsAreMarked() {
        QTemporaryDir temp;
        // Three cases in one file: an absolute path, which is reported as written, two relative
        // images on one drive, which are resolved from the file's folder, and an existing folder
        // mounted with an option the import does not take over.
        makeFile(temp.path(), QStringLiteral("dosbox.conf"),
                 "[autoexec]\nmount c /nonexistent/kelvarin/game\nimgmount d a.cue b.cue -t cdrom\n"
                 "mount e . -freesize 100\n");
        const ImportPlan plan = onlyPlan(temp.filePath(QStringLiteral("dosbox.conf")));
        QCOMPARE(plan.reading.drives.size(), 3);
        QCOMPARE(missingPaths(plan.reading.drives[0], plan.tree),
                 QStringList{QStringLiteral("/nonexistent/kelvarin/game")});
        QCOMPARE(missingPaths(plan.reading.drives[1], plan.tree),
                 QStringList({temp.filePath(QStringLiteral("a.cue")),
                              temp.filePath(QStringLiteral("b.cue"))}));
        // The option is reported together with its value, 100, so the number is not taken for a
        // path. The drive itself is kept, which is why three drives are counted above.
        QCOMPARE(plan.reading.notUnderstood,
                 QStringList{QStringLiteral(
                     "mount e . -freesize 100: the option \"-freesize 100\" was left out")});
    }

    void linkLoopsAndDeepTreesEnd() {
        QTemporaryDir temp;
        const QString root = temp.filePath(QStringLiteral("Deep"));
        makeFile(root, QStringLiteral("GAME.EXE"));
        // The link points back at the folder that holds it, so a walk that followed it freely
        // would find loop/loop/loop without end.
        QVERIFY(QFile::link(root, root + QStringLiteral("/loop")));
        QString deep = root;
        // 40 nested folders go well past the 12 levels the tree is read to, so the cut is certain
        // to happen while GAME.EXE at the top is still found.
        for (int level = 0; level < 40; ++level)
            deep += QStringLiteral("/d");
        QVERIFY(QDir().mkpath(deep));
        const ImportPlan plan = onlyPlan(root);
        QCOMPARE(plan.target, root + QStringLiteral("/GAME.EXE"));
        QVERIFY(plan.tree.wasCut());
        // The note about the cut stands first among the notes, so the reader learns that the tree
        // is incomplete before anything else.
        QVERIFY(plan.notUnderstood.constFirst().contains(QStringLiteral("deeper than 12 levels")));
    }

    void projectConfigHoldsSettingsKeptKeysAndAutoexec() {
        QTemporaryDir temp;
        makeFile(temp.path(), QStringLiteral("dosbox.conf"),
                 "[render]\nscaler=hq2x\n[cpu]\ncycles=max\n[autoexec]\nmount c .\nc:\necho hi\n");
        const ImportPlan plan = onlyPlan(temp.filePath(QStringLiteral("dosbox.conf")));
        // Every setting is written, also those left at their defaults, whereas changedSettings
        // lists just the differences. The keys scaler and cycles come from the file, its "\n"
        // endings become "\r\n", and "mount c ." is missing because the project keeps drives apart
        // from this text. A new setting or another order of sections has to be entered here too.
        QCOMPARE(
            projectConfig(plan),
            QByteArray("[render]\r\nscaler=hq2x\r\n[cpu]\r\ncycles=max\r\n"
                       "[sblaster]\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma=5\r\nenabled=true\r\n"
                       "adlib=true\r\ncms=false\r\n[speaker]\r\nsinewave=false\r\ntandy=false\r\n"
                       "[dos]\r\nemssize=4\r\nxmssize=8\r\n[sdl]\r\nsensitivity=100\r\n"
                       "fullscreen=false\r\nautolock=false\r\n[dosbox]\r\nlanguage=\r\n"
                       "[autoexec]\r\nc:\r\necho hi\r\n"));
    }
};

// The planner needs no window, so the test runs with a QCoreApplication and works without a
// display. The moc file is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestImportPlan)
#include "tst_import_plan.moc"
