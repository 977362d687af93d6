// A project's drives in its section of the project index: what a write
// stores, that paths come back byte for byte, that a rewrite leaves no key of
// the drives before it, and that a Save of the project's other keys keeps them.

#include "store/drive_keys.h"
#include "store/error.h"
#include "store/list_update.h"
#include "store/project_store.h"
#include "support/file_bytes.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;

namespace {

// Sets what every test drive needs and leaves label, geometry and boot as ProjectDrive starts
// them.
ProjectDrive drive(char letter, DriveKind kind, QList<QByteArray> paths) {
    ProjectDrive result;
    result.letter = letter;
    result.kind = kind;
    result.paths = std::move(paths);
    return result;
}

// Between them the three drives use every optional part: several paths, geometry, boot and label.
// The letters run D, C, E, so a store that sorted by letter would fail the comparisons.
ProjectDrives sampleDrives() {
    ProjectDrive hardDisk = drive('C', DriveKind::HardDiskImage, {"/games/hd.img"});
    hardDisk.geometry = "512,63,16,142";
    hardDisk.boot = true;
    ProjectDrive folder = drive('E', DriveKind::Folder, {"/games/data"});
    folder.label = "GAMES";
    return {drive('D', DriveKind::CdromImages, {"/games/disc 1.cue", "/games/disc 2.cue"}),
            hardDisk, folder};
}

} // namespace

// Most tests work on an IniDocument in memory; the last two go through ProjectStore and a real
// index file in a temporary folder.
class TestDriveKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writtenKeys();
    void pathsComeBackByteForByte_data();
    void pathsComeBackByteForByte();
    void rewriteRemovesTheKeysBefore();
    void junkIsLeftOut();
    void unstorablePathIsRefused();
    void storeWritesOnceAndSaveKeepsDrives();
};

void TestDriveKeys::writtenKeys() {
    IniDocument index("[game]\r\nfiledir=/games/GAME.EXE\r\n[other]\r\nlang=0\r\n");
    writeDrives(index, "game", sampleDrives());
    // The new keys go to the end of [game], ahead of [other]. Drives and paths are numbered from
    // 1, paths and labels are quoted, and boot is a word on the drive's own line.
    QCOMPARE(index.bytes(), QByteArray("[game]\r\nfiledir=/games/GAME.EXE\r\n"
                                       "drives=3\r\n"
                                       "drive1=D,cdrom-images\r\n"
                                       "drive1path1=\"/games/disc 1.cue\"\r\n"
                                       "drive1path2=\"/games/disc 2.cue\"\r\n"
                                       "drive2=C,harddisk-image,boot\r\n"
                                       "drive2path1=\"/games/hd.img\"\r\n"
                                       "drive2geometry=512,63,16,142\r\n"
                                       "drive3=E,folder\r\n"
                                       "drive3path1=\"/games/data\"\r\n"
                                       "drive3label=\"GAMES\"\r\n"
                                       "[other]\r\nlang=0\r\n"));
    QCOMPARE(readDrives(index.section("game")), sampleDrives());
}

// Each path holds something an INI line could lose or misread.
void TestDriveKeys::pathsComeBackByteForByte_data() {
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("blanks at both ends") << QByteArray("  /x/a b.iso\t ");
    // Without the quotes written around a path, blanks at its ends could be trimmed on reading.
    QTest::newRow("quotes") << QByteArray("\"/x/\"q'.iso\"");
    // The path's own quotes must survive when the written pair is taken off.
    QTest::newRow("one quote") << QByteArray("\"");
    QTest::newRow("percent and equals") << QByteArray("/x/%PATH%=b;c.iso");
    QTest::newRow("UTF-8") << QByteArray("/x/Spiele/Größe ü.iso");
    // Not valid UTF-8, so a detour through QString would change it. The literal is split because
    // the e after \xdf would count as another hex digit.
    QTest::newRow("Latin-1 byte") << QByteArray("/x/gr\xf6\xdf"
                                                "e.iso");
    // Looks like a section header, which must not end [game] early.
    QTest::newRow("brackets") << QByteArray("[drive]");
    QTest::newRow("long") << QByteArray(5000, 'a');
}

void TestDriveKeys::pathsComeBackByteForByte() {
    QFETCH(QByteArray, path);
    IniDocument index;
    // The plain second path shows that an odd first one does not disturb the key after it.
    writeDrives(index, "game", {drive('D', DriveKind::CdromImages, {path, "/y"})});
    // value(0) gives an empty drive if none was read, so the comparison fails instead of an index
    // running out of range.
    QCOMPARE(readDrives(index.section("game")).value(0).paths, QList<QByteArray>({path, "/y"}));
}

void TestDriveKeys::rewriteRemovesTheKeysBefore() {
    IniDocument index("[game]\r\nfiledir=x\r\n");
    writeDrives(index, "game", sampleDrives());
    // Going from three drives to one must remove drive2 and drive3 with their paths, and also
    // drive1path2, which would otherwise join the new drive A.
    writeDrives(index, "game", {drive('A', DriveKind::FloppyImage, {"/f.img"})});
    QCOMPARE(index.bytes(),
             QByteArray("[game]\r\nfiledir=x\r\ndrives=1\r\ndrive1=A,floppy-image\r\n"
                        "drive1path1=\"/f.img\"\r\n"));
    // With no drives the count goes too, leaving the section as it was before the first write.
    writeDrives(index, "game", {});
    QCOMPARE(index.bytes(), QByteArray("[game]\r\nfiledir=x\r\n"));
}

// drive1 has a letter of two characters and drive3 an unknown kind, so both are dropped without
// ending the list. drive2 is kept: its small e becomes E, and a path without quotes is accepted.
void TestDriveKeys::junkIsLeftOut() {
    IniDocument index("[game]\r\ndrives=3\r\ndrive1=DD,folder\r\ndrive1path1=/a\r\n"
                      "drive2=e,cdrom-folder\r\ndrive2path1=/b\r\ndrive3=F,tape\r\n");
    QCOMPARE(readDrives(index.section("game")),
             ProjectDrives({drive('E', DriveKind::CdromFolder, {"/b"})}));
    // The count does not fit in 32 bits and no drive keys follow it; the result is an empty list.
    QCOMPARE(readDrives(IniDocument("[game]\r\ndrives=99999999999\r\n").section("game")),
             ProjectDrives());
}

void TestDriveKeys::unstorablePathIsRefused() {
    QTemporaryDir folder;
    const StorePaths paths = StorePaths::fromStartDir(folder.path());
    const QByteArray before = "[game]\r\nfiledir=x\r\n";
    writeBytes(paths.projectIndexPath(), before);
    try {
        ProjectStore(paths).writeDrives(QStringLiteral("game"),
                                        {drive('D', DriveKind::Folder, {"/a\nb"})});
        // Reached only if the write did not throw. An exception of another type than Error is not
        // caught here and fails the test as well.
        QFAIL("a path with a line break was stored");
    } catch (const Error& error) {
        QVERIFY2(error.message().contains(QStringLiteral("line break")),
                 qPrintable(error.message()));
    }
    // The refused write must leave the index byte for byte as it was.
    QCOMPARE(readBytes(paths.projectIndexPath()), before);
}

void TestDriveKeys::storeWritesOnceAndSaveKeepsDrives() {
    QTemporaryDir folder;
    const StorePaths paths = StorePaths::fromStartDir(folder.path());
    writeBytes(paths.projectIndexPath(), "[game]\r\nfiledir=/old\r\nlang=0\r\n");
    const ProjectStore store(paths);
    store.writeDrives(QStringLiteral("game"), sampleDrives());
    {
        // The update lives in its own block, so it is finished before the entry is read back.
        ListUpdate save(paths);
        store.saveIndexEntry(save.files(), QStringLiteral("game"), QStringLiteral("/new"), false,
                             QString(), std::nullopt);
        save.files().commit();
    }
    const ProjectEntry entry = store.readProjectEntry(QStringLiteral("game"));
    QCOMPARE(entry.target, QStringLiteral("/new"));
    QCOMPARE(entry.drives, sampleDrives());
    // The Save replaced filedir in place and kept lang ahead of the drive keys, so the order of
    // the section did not change.
    QVERIFY(readBytes(paths.projectIndexPath())
                .startsWith("[game]\r\nfiledir=/new\r\nlang=0\r\ndrives=3\r\n"));
}

QTEST_GUILESS_MAIN(TestDriveKeys)
#include "tst_drive_keys.moc"
