// Install from disc with the real DOSBox 0.74-3, headless: the discs are
// made by the test, their installers are batch files or a tiny DOS program,
// and each installable disc must end as a project whose first Start runs
// the installed program with the disc on the letter the installer saw (the
// program copies a file of the disc into a marker). Every other disc ends in
// a named message, with the data folder as it was.

#include "session/disc_install.h"
#include "session/project_session.h"
#include "store/drive_keys.h"
#include "store/error.h"
#include "store/project_store.h"
#include "support/disc_images.h"
#include "support/file_bytes.h"
#include "support/headless_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

// A disc of the table: its format ("iso", "cue", "floppy", "booter",
// "bootcd", "folder") and its files.
struct DiscRecipe {
    // The word picks the branch in makeDiscs; a word that matches none of the named formats ends
    // up there as a plain folder.
    QString format;
    // Path on the disc, with forward slashes, and content. The "booter" format ignores these
    // files, because its image comes whole from booterFloppy().
    DiscFiles files;
};

// The installer of the quest disc: it makes C:\QUEST, copies a file from
// the CD and writes the CD's letter into its configuration; the program it
// installs copies the same file again, so it runs only where D: is the CD.
const QByteArray questSetup =
    "@echo off\r\nmd C:\\QUEST\r\n"
    "copy D:\\GAME\\DATA.TXT C:\\QUEST\\DATA.TXT\r\n"
    "echo CDPATH=D:\\GAME> C:\\QUEST\\QUEST.CFG\r\n"
    "echo copy D:\\GAME\\DATA.TXT C:\\QUEST\\RAN.TXT> C:\\QUEST\\QUEST.BAT\r\n"
    "echo exit>> C:\\QUEST\\QUEST.BAT\r\n";

// An installer in folder `game` of a collection: C:\<game>\PLAY.BAT.
QByteArray collectionSetup(const QByteArray& game) {
    return "@echo off\r\nmd C:\\" + game + "\r\necho copy D:\\" + game + "\\DATA.TXT C:\\" + game +
           "\\RAN.TXT> C:\\" + game + "\\PLAY.BAT\r\necho exit>> C:\\" + game + "\\PLAY.BAT\r\n";
}

// The surroundings of one test: a data folder for the projects, a scratch folder for the discs and
// a home for DOSBox. They are kept apart so that entriesBelow(data()) sees neither disc images nor
// files written to the home.
class Installs {
public:
    // headless_ reads home_.path() here, which works because home_ is declared before it and
    // members are built in order of declaration. Moving headless_ up would hand it a path from an
    // unbuilt object.
    Installs()
        : headless_(home_.path()) {}

    QString data() const { return data_.path(); }
    QString scratch() const { return scratch_.path(); }

    // Returns one path per recipe, in the order of the recipes, as the list that DiscInstall
    // takes.
    QStringList makeDiscs(const QList<DiscRecipe>& recipes) {
        QStringList paths;
        for (qsizetype i = 0; i < recipes.size(); ++i) {
            const DiscRecipe& recipe = recipes[i];
            // Numbered from 1: the first recipe becomes disc1.iso, disc1.img and so on, the second
            // disc2. The expected drive texts in the tables depend on these names.
            const QString base = QDir(scratch_.path()).filePath(u"disc%1"_s.arg(i + 1));
            if (recipe.format == u"iso"_s) {
                makeIso(base + u".iso"_s, scratch_.path(), recipe.files);
                paths << base + u".iso"_s;
            } else if (recipe.format == u"cue"_s) {
                makeIso(base + u".bin"_s, scratch_.path(), recipe.files);
                // The sheet names its track by the bare file name, disc1.bin, because both lie in
                // the same folder. The sheet's path alone is returned, so the install has to find
                // the track through it.
                writeBytes(base + u".cue"_s, cueSheet(QFileInfo(base + u".bin"_s).fileName()));
                paths << base + u".cue"_s;
            } else if (recipe.format == u"floppy"_s) {
                makeFloppy(base + u".img"_s, scratch_.path(), recipe.files);
                paths << base + u".img"_s;
            } else if (recipe.format == u"booter"_s) {
                writeBytes(base + u".img"_s, booterFloppy());
                paths << base + u".img"_s;
            } else if (recipe.format == u"bootcd"_s) {
                // The boot image is added as an ordinary file of the disc and then named as the
                // one to boot. Its bytes are those of booterFloppy(), which discsThatBoot compares
                // with the copy in the game folder.
                makeIso(base + u".iso"_s, scratch_.path(),
                        recipe.files + DiscFiles{{u"BOOT.IMG"_s, booterFloppy()}}, u"BOOT.IMG"_s);
                paths << base + u".iso"_s;
            } else {
                // The disc is a directory, so its path has no extension: disc1.
                writeTree(base, recipe.files);
                paths << base;
            }
        }
        return paths;
    }

    // Each call opens the data folder anew, so a test reads what was written to disk and not what
    // a DiscInstall object remembers.
    ProjectStore store() const { return ProjectStore(StorePaths::fromStartDir(data())); }

    // The first Start of project `name`, as --start makes it.
    bool start(const QString& name) {
        ProjectSession session;
        // The texts are kept so that a failed start can be explained in the test's message. The
        // connection ends with the local session, before this object can go.
        QObject::connect(&session, &ProjectSession::statusChanged,
                         [this](const QString& text) { statuses << text; });
        // The start is tried only when the project could be opened; either failure gives false.
        return session.openForStart(data(), name) && session.start(QString());
    }

    // Grows with each start() and is not emptied between calls.
    QStringList statuses;

private:
    QTemporaryDir data_;
    QTemporaryDir scratch_;
    QTemporaryDir home_;
    HeadlessEnvironment headless_;
};

// One line per drive for comparing with the tables, such as "D: cdrom-images disc1.iso" or "A:
// floppy-image boot BOOT.IMG". Folders are cut from the paths because the temporary ones differ on
// each run; several paths are joined by blanks.
QString driveText(const ProjectDrive& drive) {
    QStringList paths;
    for (const QByteArray& path : drive.paths)
        paths << QFileInfo(QFile::decodeName(path)).fileName();
    return QString(QLatin1Char(drive.letter)) + u": "_s +
           QString::fromLatin1(driveKindWord(drive.kind)) + (drive.boot ? u" boot "_s : u" "_s) +
           paths.join(QLatin1Char(' '));
}

// Keeps the order of the drives, so a comparison fails on a changed order as well as on a changed
// drive.
QStringList drivesText(const ProjectDrives& drives) {
    QStringList lines;
    for (const ProjectDrive& drive : drives)
        lines << driveText(drive);
    return lines;
}

// What a data folder holds besides the discs: nothing but `expected`.
QStringList entriesBelow(const QString& folder) {
    QStringList entries;
    // Hidden and System are asked for so that a leftover dot file or a broken link also counts as
    // something left behind. Folders are listed as entries of their own, beside the files in them.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order, so the list is sorted; a list compared with it has to be
    // sorted the same way.
    entries.sort();
    return entries;
}

} // namespace

// Lets a list of recipes be a column of a test table. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace and after the complete type.
Q_DECLARE_METATYPE(DiscRecipe)

class TestDiscInstall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this slot first and, when it fails, runs none of the tests.
    void initTestCase();
    // A slot named like a test with _data added fills that test's table; the test then runs once
    // for each row. Renaming one means renaming the other.
    void installableDiscs_data();
    void installableDiscs();
    void discsThatInstallNothing_data();
    void discsThatInstallNothing();
    void discsThatBoot_data();
    void discsThatBoot();
    void hangingInstallerIsStoppedAtTheTimeLimit();
    void cancelLeavesNothing();
    void failedProjectWriteLeavesNothing();
};

// A missing tool fails the run instead of skipping it, with the tool's name as the message.
void TestDiscInstall::initTestCase() {
    for (const char* tool : {"dosbox", "xorriso", "mkfs.fat", "mcopy"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
}

// Each row has to give its values in the order of these columns. Neighbours of the same type, such
// as installers and created, can be swapped without an error from the type check.
void TestDiscInstall::installableDiscs_data() {
    QTest::addColumn<QList<DiscRecipe>>("discs");
    QTest::addColumn<QString>("installer"); // the one to pick; empty: the first ranked
    QTest::addColumn<DiscNature>("nature");
    // As shown to the user, best ranked first; the whole list and its order are compared.
    QTest::addColumn<QStringList>("installers");
    // Files without their folders, relative to the game folder, as they stand after the installer
    // and before the program first runs. The marker is therefore not among them.
    QTest::addColumn<QStringList>("created");
    QTest::addColumn<QString>("target");
    // The first entry is a placeholder: the test replaces it with the real name of the game
    // folder, so the folder name written in a row is not checked. The other entries are compared
    // as they stand.
    QTest::addColumn<QStringList>("drives");
    QTest::addColumn<QString>("marker"); // written by the installed program
    QTest::addColumn<QByteArray>("markerBytes");
    QTest::addColumn<QString>("setup"); // the project's setup program; empty: none

    // Shared by three rows, so that an image, a CUE sheet and a folder with the same content must
    // give the same installed files.
    const DiscFiles quest{{u"SETUP.BAT"_s, questSetup}, {u"GAME/DATA.TXT"_s, "quest data\r\n"}};
    // The installer copies DATA.TXT and writes QUEST.CFG and QUEST.BAT, hence three created files.
    // RAN.TXT appears when QUEST.BAT runs and can copy from D:.
    QTest::newRow("CD whose SETUP.BAT writes the CD letter")
        << QList<DiscRecipe>{{u"iso"_s, quest}} << QString() << DiscNature::Installers
        << QStringList{u"D:\\SETUP.BAT"_s}
        << QStringList{u"QUEST/DATA.TXT"_s, u"QUEST/QUEST.BAT"_s, u"QUEST/QUEST.CFG"_s}
        << u"QUEST/QUEST.BAT"_s << QStringList{u"C: folder quest"_s, u"D: cdrom-images disc1.iso"_s}
        << u"QUEST/RAN.TXT"_s << QByteArray("quest data\r\n") << QString();
    // The drive must name the sheet and not the .bin file beside it.
    QTest::newRow("CUE sheet and its track")
        << QList<DiscRecipe>{{u"cue"_s, quest}} << QString() << DiscNature::Installers
        << QStringList{u"D:\\SETUP.BAT"_s}
        << QStringList{u"QUEST/DATA.TXT"_s, u"QUEST/QUEST.BAT"_s, u"QUEST/QUEST.CFG"_s}
        << u"QUEST/QUEST.BAT"_s << QStringList{u"C: folder quest"_s, u"D: cdrom-images disc1.cue"_s}
        << u"QUEST/RAN.TXT"_s << QByteArray("quest data\r\n") << QString();
    // The disc is a directory here, so D: becomes a cdrom-folder drive while the installer sees
    // the same letter as before.
    QTest::newRow("disc folder") << QList<DiscRecipe>{{u"folder"_s, quest}} << QString()
                                 << DiscNature::Installers << QStringList{u"D:\\SETUP.BAT"_s}
                                 << QStringList{u"QUEST/DATA.TXT"_s, u"QUEST/QUEST.BAT"_s,
                                                u"QUEST/QUEST.CFG"_s}
                                 << u"QUEST/QUEST.BAT"_s
                                 << QStringList{u"C: folder disc1"_s, u"D: cdrom-folder disc1"_s}
                                 << u"QUEST/RAN.TXT"_s << QByteArray("quest data\r\n") << QString();
    // INSTALL ranks before the game's own program and a README.
    QTest::newRow("INSTALL.EXE, a DOS program, makes a folder of its own")
        << QList<DiscRecipe>{{u"iso"_s,
                              {{u"INSTALL.EXE"_s,
                                dosProgramWriting(
                                    "C:\\GAMEX", "C:\\GAMEX\\GAMEX.BAT",
                                    "copy D:\\README.TXT C:\\GAMEX\\RAN.TXT\r\nexit\r\n")},
                               {u"README.TXT"_s, "read me\r\n"},
                               {u"GAMEX.EXE"_s, "not run"}}}}
        << QString() << DiscNature::Installers
        << QStringList{u"D:\\INSTALL.EXE"_s, u"D:\\GAMEX.EXE"_s}
        << QStringList{u"GAMEX/GAMEX.BAT"_s} << u"GAMEX/GAMEX.BAT"_s
        << QStringList{u"C: folder disc1"_s, u"D: cdrom-images disc1.iso"_s} << u"GAMEX/RAN.TXT"_s
        << QByteArray("read me\r\n") << QString();
    // The second floppy is not needed; DOSBox 0.74 swaps floppies only when
    // they boot, so it goes on B:. The installer leaves a setup program.
    QTest::newRow("two floppies, the installer on the first")
        << QList<DiscRecipe>{{u"floppy"_s,
                              {{u"INSTALL.BAT"_s,
                                "md C:\\FLOP\r\ncopy A:\\DISK1.TXT C:\\FLOP\r\n"
                                "echo copy A:\\DISK1.TXT C:\\FLOP\\RAN.TXT> C:\\FLOP\\FLOP.BAT\r\n"
                                "echo exit>> C:\\FLOP\\FLOP.BAT\r\n"
                                "echo exit> C:\\FLOP\\SETUP.BAT\r\n"},
                               {u"DISK1.TXT"_s, "disk one\r\n"}}},
                             {u"floppy"_s, {{u"DISK2.TXT"_s, "disk two\r\n"}}}}
        << QString() << DiscNature::Installers << QStringList{u"A:\\INSTALL.BAT"_s}
        << QStringList{u"FLOP/DISK1.TXT"_s, u"FLOP/FLOP.BAT"_s, u"FLOP/SETUP.BAT"_s}
        << u"FLOP/FLOP.BAT"_s
        << QStringList{u"C: folder disc1"_s, u"A: floppy-image disc1.img"_s,
                       u"B: floppy-image disc2.img"_s}
        << u"FLOP/RAN.TXT"_s << QByteArray("disk one\r\n") << u"FLOP/SETUP.BAT"_s;
    // Picking the second installer shows that the choice is followed and not the ranking: GAME2
    // alone is installed, and the marker holds "two" instead of "one".
    QTest::newRow("collection: the second game chosen")
        << QList<DiscRecipe>{{u"iso"_s,
                              {{u"GAME1/SETUP.BAT"_s, collectionSetup("GAME1")},
                               {u"GAME1/DATA.TXT"_s, "one\r\n"},
                               {u"GAME2/SETUP.BAT"_s, collectionSetup("GAME2")},
                               {u"GAME2/DATA.TXT"_s, "two\r\n"}}}}
        << u"D:\\GAME2\\SETUP.BAT"_s << DiscNature::Collection
        << QStringList{u"D:\\GAME1\\SETUP.BAT"_s, u"D:\\GAME2\\SETUP.BAT"_s}
        << QStringList{u"GAME2/PLAY.BAT"_s} << u"GAME2/PLAY.BAT"_s
        << QStringList{u"C: folder disc1"_s, u"D: cdrom-images disc1.iso"_s} << u"GAME2/RAN.TXT"_s
        << QByteArray("two\r\n") << QString();
}

// Install, project, proof and first Start of each disc.
void TestDiscInstall::installableDiscs() {
    QFETCH(QList<DiscRecipe>, discs);
    QFETCH(QString, installer);
    QFETCH(DiscNature, nature);
    QFETCH(QStringList, installers);
    QFETCH(QStringList, created);
    QFETCH(QString, target);
    QFETCH(QStringList, drives);
    QFETCH(QString, marker);
    QFETCH(QByteArray, markerBytes);
    QFETCH(QString, setup);
    Installs installs;
    const QStringList paths = installs.makeDiscs(discs);
    // The discs are examined on construction: problem, nature and installers are asked for before
    // anything has run.
    DiscInstall install(StorePaths::fromStartDir(installs.data()), {paths, {}, {}});
    QCOMPARE(install.problem(), QString());
    QCOMPARE(install.nature(), nature);
    QStringList shown;
    for (const DiscProgram& program : install.installers())
        shown << program.shown();
    QCOMPARE(shown, installers);
    // An empty installer means index 0. Otherwise the name is looked up in the list just compared;
    // it has to be one of that row's installers, since indexOf gives -1 for an unknown name and
    // at() does not accept that.
    const DiscProgram chosen =
        install.installers().at(installer.isEmpty() ? 0 : shown.indexOf(installer));
    // The limit is in milliseconds, so 30 seconds; it is there to end a stuck DOSBox, not to
    // measure speed.
    const InstallerEnd end = install.runInstaller(chosen, 30000);
    QVERIFY2(end.ok(), qPrintable(end.failure));
    const InstallFindings found = install.findings();
    QCOMPARE(found.problem, QString());
    QCOMPARE(found.created, created);
    // value(0) gives an empty string when no program was found, so the test fails here with a
    // message, before first() is called on an empty list below.
    QCOMPARE(found.programs.value(0), target);

    const QString name = install.createProject(found.programs.first());
    const QString folder = install.projectFolder();
    QCOMPARE(QFileInfo(folder).path(), QDir(installs.data()).filePath(u"games"_s));
    const ProjectEntry entry = installs.store().readProjectEntry(name);
    // The table gives the target relative to the game folder; the project stores it with the
    // folder in front.
    QCOMPARE(entry.target, QDir(folder).filePath(target));
    // The empty case is handled apart because filePath of an empty name gives the folder itself,
    // which would not equal an empty setup program.
    QCOMPARE(entry.setupProgram, setup.isEmpty() ? QString() : QDir(folder).filePath(setup));
    QStringList expectedDrives = drives;
    // Puts the real folder name in place of the row's first drive, which is C: in each row.
    expectedDrives[0] = u"C: folder "_s + QFileInfo(folder).fileName();
    QCOMPARE(drivesText(entry.drives), expectedDrives);
    // Nothing in the data folder but the project and its game folder.
    QStringList expected{u"config"_s,      u"config/"_s + name + u".ini"_s,
                         u"games"_s,       u"games/"_s + QFileInfo(folder).fileName(),
                         u"projekt.INI"_s, u"projekt.dat"_s};
    // Adds each file and, once, the folder it lies in: QUEST/DATA.TXT brings in QUEST, and
    // QUEST/QUEST.BAT finds it already there. Just the direct parent is added, which is enough for
    // files one folder deep; a row with deeper files would need the folders between as well.
    for (const QString& file : created) {
        const QString relative = u"games/"_s + QFileInfo(folder).fileName() + u'/' + file;
        if (!expected.contains(QFileInfo(relative).path()))
            expected << QFileInfo(relative).path();
        expected << relative;
    }
    expected.sort();
    // Checked before the proof, because running the program adds the marker to the game folder.
    QCOMPARE(entriesBelow(installs.data()), expected);

    const InstallProof proof = install.prove();
    QVERIFY2(proof.started(), qPrintable(proof.failure));
    QCOMPARE(proof.check.error, QString());
    QCOMPARE(proof.check.problems(), 0);

    // The removal succeeds only if the marker exists, so it also shows that the proof really ran
    // the program. Without it the check below could be met by the proof's marker instead of one
    // from the first Start.
    QVERIFY(QFile::remove(QDir(folder).filePath(marker)));
    QVERIFY2(installs.start(name), qPrintable(installs.statuses.join(u'\n')));
    // These bytes come from the disc, so a match means the program found the disc on the expected
    // letter.
    QCOMPARE(readBytes(QDir(folder).filePath(marker)), markerBytes);
}

void TestDiscInstall::discsThatInstallNothing_data() {
    QTest::addColumn<QList<DiscRecipe>>("discs");
    // The row does not say which of the two it is; the test finds out from whether problem() is
    // empty.
    QTest::addColumn<QString>("message"); // the disc's problem, or what the installer left
    QTest::newRow("installer that creates nothing")
        << QList<DiscRecipe>{{u"iso"_s, {{u"SETUP.BAT"_s, "echo nothing to do\r\n"}}}}
        << u"The installer created nothing in the game folder."_s;
    QTest::newRow("installer that creates no program")
        << QList<DiscRecipe>{{u"iso"_s, {{u"SETUP.BAT"_s, "echo x> C:\\README.TXT\r\n"}}}}
        << u"The installer created files but no program to start."_s;
    // A working installer is on the disc too, so this row shows that the configuration file stops
    // the install in spite of it.
    QTest::newRow("disc with a dosbox.conf")
        << QList<DiscRecipe>{{u"iso"_s,
                              {{u"SETUP.BAT"_s, questSetup},
                               {u"DOSBOX.CONF"_s, "[autoexec]\r\nmount c /\r\n"}}}}
        << u"the disc holds a DOSBox configuration file (D:\\DOSBOX.CON): import it instead; it "
           "is not run"_s;
    QTest::newRow("disc with nothing to run")
        << QList<DiscRecipe>{{u"iso"_s, {{u"README.TXT"_s, "hello"}}}}
        << u"the disc holds no program to install from and does not boot"_s;
}

// Each ends in its message, and the data folder holds nothing afterwards.
void TestDiscInstall::discsThatInstallNothing() {
    QFETCH(QList<DiscRecipe>, discs);
    QFETCH(QString, message);
    Installs installs;
    const QStringList paths = installs.makeDiscs(discs);
    {
        // The inner block ends the DiscInstall before the data folder is listed, so its destructor
        // has run by then.
        DiscInstall install(StorePaths::fromStartDir(installs.data()), {paths, {}, {}});
        // A disc refused on examination has no installer run; its message is compared at once.
        if (!install.problem().isEmpty()) {
            QCOMPARE(install.problem(), message);
        } else {
            const InstallerEnd end = install.runInstaller(install.installers().first(), 30000);
            QVERIFY2(end.ok(), qPrintable(end.failure));
            QCOMPARE(install.findings().problem, message);
            // The game folder is still there after a run that left nothing useful, so its absence
            // two lines on is the work of abandon().
            QVERIFY(QFileInfo(install.gameFolder()).isDir());
            install.abandon();
            QVERIFY(!QFileInfo::exists(install.gameFolder()));
        }
    }
    // An empty list means that even the games folder is gone, not just the game's own folder
    // inside it.
    QCOMPARE(entriesBelow(installs.data()), QStringList());
}

void TestDiscInstall::discsThatBoot_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<DiscNature>("nature");
    QTest::addColumn<QStringList>("drives");
    // The image itself is the boot drive on A:, and no C: drive is expected.
    QTest::newRow("booter floppy") << u"booter"_s << DiscNature::BooterFloppy
                                   << QStringList{u"A: floppy-image boot disc1.img"_s};
    // Two drives come from one disc: the CD on D:, and its boot image on A:, which alone carries
    // the boot mark.
    QTest::newRow("bootable CD") << u"bootcd"_s << DiscNature::BootableCd
                                 << QStringList{u"D: cdrom-images disc1.iso"_s,
                                                u"A: floppy-image boot BOOT.IMG"_s};
}

// A disc that boots becomes a project that boots it; a CD's boot image is
// kept in the game folder, byte for byte.
void TestDiscInstall::discsThatBoot() {
    QFETCH(QString, format);
    QFETCH(DiscNature, nature);
    QFETCH(QStringList, drives);
    Installs installs;
    // README.TXT reaches the bootable CD but not the booter floppy, whose recipe files are
    // ignored.
    const QStringList paths = installs.makeDiscs({{format, {{u"README.TXT"_s, "hello"}}}});
    DiscInstall install(StorePaths::fromStartDir(installs.data()), {paths, {}, {}});
    QCOMPARE(install.problem(), QString());
    QCOMPARE(install.nature(), nature);
    // No installer is run before this call; the examination of the disc is enough for a project
    // that boots.
    const QString name = install.createBootProject();
    const ProjectEntry entry = installs.store().readProjectEntry(name);
    QCOMPARE(drivesText(entry.drives), drives);
    // The target stays empty because the boot drive takes the place of a program to start.
    QCOMPARE(entry.target, QString());
    if (nature == DiscNature::BootableCd)
        QCOMPARE(readBytes(QDir(install.projectFolder()).filePath(u"BOOT.IMG"_s)), booterFloppy());
}

// The installer waits for ever; the time limit stops it and nothing stays.
void TestDiscInstall::hangingInstallerIsStoppedAtTheTimeLimit() {
    Installs installs;
    const QStringList paths = installs.makeDiscs(
        {{u"iso"_s, {{u"SETUP.BAT"_s, "md C:\\HANG\r\n:again\r\ngoto again\r\n"}}}});
    {
        DiscInstall install(StorePaths::fromStartDir(installs.data()), {paths, {}, {}});
        QElapsedTimer elapsed;
        elapsed.start();
        const InstallerEnd end = install.runInstaller(install.installers().first(), 2000);
        // The limit is 2 seconds; the other 6 leave room for DOSBox to start and to be stopped on
        // a slow machine.
        QVERIFY(elapsed.elapsed() < 8000);
        QVERIFY(end.timedOut);
        QVERIFY(!end.ok());
        // The text is given the same limit as the run: 2000 milliseconds are shown as "2 s".
        QCOMPARE(installerEndText(end, 2000),
                 u"The installer did not end within 2 s and was stopped; nothing was kept."_s);
    }
    // abandon() is not called here, so the folder must be emptied by the stopped run or by the end
    // of the DiscInstall object.
    QCOMPARE(entriesBelow(installs.data()), QStringList());
}

// A cancel while the installer runs ends DOSBox; nothing stays.
void TestDiscInstall::cancelLeavesNothing() {
    Installs installs;
    const QStringList paths = installs.makeDiscs(
        {{u"iso"_s, {{u"SETUP.BAT"_s, "md C:\\HANG\r\n:again\r\ngoto again\r\n"}}}});
    {
        DiscInstall install(StorePaths::fromStartDir(installs.data()), {paths, {}, {}});
        QElapsedTimer elapsed;
        elapsed.start();
        // Returning true asks for the cancel. It waits for the HANG folder, which the installer
        // makes just before its endless loop, so the cancel meets a DOSBox that is running the
        // installer and not one still starting.
        const InstallerEnd end = install.runInstaller(install.installers().first(), 30000, [&] {
            return QFileInfo::exists(QDir(install.gameFolder()).filePath(u"HANG"_s));
        });
        QVERIFY(end.cancelled);
        // Well below the 30 second limit, so a cancel that was noticed only when the time ran out
        // would fail here.
        QVERIFY(elapsed.elapsed() < 20000);
        QCOMPARE(installerEndText(end, 30000), u"The install was cancelled; nothing was kept."_s);
    }
    QCOMPARE(entriesBelow(installs.data()), QStringList());
}

// A project that cannot be written (a folder where the list belongs)
// leaves neither a game folder nor a project.
void TestDiscInstall::failedProjectWriteLeavesNothing() {
    Installs installs;
    const QStringList paths = installs.makeDiscs(
        {{u"iso"_s, {{u"SETUP.BAT"_s, questSetup}, {u"GAME/DATA.TXT"_s, "quest data\r\n"}}}});
    // A folder with the name of the list file blocks the writing of that file. It is made before
    // the install so that the installer itself still succeeds and the failure comes in
    // createProject.
    QVERIFY(QDir(installs.data()).mkpath(u"projekt.dat"_s));
    {
        DiscInstall install(StorePaths::fromStartDir(installs.data()), {paths, {}, {}});
        QVERIFY(install.runInstaller(install.installers().first(), 30000).ok());
        // The project's name is never returned here, so what was already made has to be taken back
        // without the caller's help.
        QVERIFY_THROWS_EXCEPTION(Error, install.createProject(install.findings().programs.first()));
    }
    // The blocking folder made by the test is the sole entry left: neither config nor games
    // remains.
    QCOMPARE(entriesBelow(installs.data()), QStringList{u"projekt.dat"_s});
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDiscInstall)
#include "tst_disc_install.moc"
