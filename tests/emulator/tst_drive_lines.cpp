// The lines a project's drives become: words quoted, % doubled, the types
// and the boot line as DOSBox 0.74-3 and DOSBox-X read them, and what cannot
// be written refused with its reason; where a target on a drive runs from.

#include "emulator/drive_lines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;

// Checks three steps from a project's drives to a DOSBox start: driveLines makes mount and boot
// lines or a problem, autoexecFileText joins lines into a file, and driveStart also looks at the
// disk and decides how the target is run. Most cases are table rows, with drives built by small
// nested helpers. Refusals are compared by their text, since a caller gets them as a problem
// string. ProjectDrives is registered here, at global scope and before its first use as a test
// column, because Qt Test stores row values by metatype.
Q_DECLARE_METATYPE(ProjectDrives)

namespace {

// Sets what every drive needs; boot, label and geometry keep their defaults until a helper below
// adds them. The order of the paths is kept, and it matters for discs and floppies.
ProjectDrive drive(char letter, DriveKind kind, QList<QByteArray> paths) {
    ProjectDrive result;
    result.letter = letter;
    result.kind = kind;
    result.paths = std::move(paths);
    return result;
}

// Works on its own copy and returns it, so the helpers can be nested around drive().
ProjectDrive booting(ProjectDrive drive) {
    drive.boot = true;
    return drive;
}

ProjectDrive labelled(ProjectDrive drive, QByteArray label) {
    drive.label = std::move(label);
    return drive;
}

// Takes the geometry as raw text without a check, so a malformed one can be handed to driveLines.
ProjectDrive withGeometry(ProjectDrive drive, QByteArray geometry) {
    drive.geometry = std::move(geometry);
    return drive;
}

} // namespace

class TestDriveLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void refused_data();
    void refused();
    void fileText();
    void start_data();
    void start();
    void missingPathIsNamed();
};

void TestDriveLines::lines_data() {
    QTest::addColumn<ProjectDrives>("drives");
    // The dialect travels as a plain number and is cast back in the test, so that the enum needs
    // no metatype of its own.
    QTest::addColumn<unsigned>("dialect");
    QTest::addColumn<QByteArrayList>("expected");
    // A value streamed into a row must have exactly the type of its column, so the enum value is
    // turned into unsigned once here and by a cast in other rows.
    const unsigned dosbox = Dosbox074;
    QTest::newRow("folder with label")
        << ProjectDrives{labelled(drive('D', DriveKind::Folder, {"/g/a b"}), "MY GAME")} << dosbox
        << QByteArrayList{"mount D \"/g/a b\" -label \"MY GAME\""};
    QTest::newRow("cd-rom folder") << ProjectDrives{drive('E', DriveKind::CdromFolder, {"/cd"})}
                                   << dosbox << QByteArrayList{"mount E \"/cd\" -t cdrom"};
    // The images are deliberately not in alphabetical order: they must come out as given, not
    // sorted.
    QTest::newRow("two discs in order")
        << ProjectDrives{drive('D', DriveKind::CdromImages, {"/g/2.cue", "/g/1.iso"})} << dosbox
        << QByteArrayList{"imgmount D \"/g/2.cue\" \"/g/1.iso\" -t iso"};
    // In a batch file %PATH% would be replaced by the variable's value; doubled signs stand for
    // single ones.
    QTest::newRow("percent doubled")
        << ProjectDrives{drive('D', DriveKind::CdromImages, {"/g/a%PATH%b.iso"})} << dosbox
        << QByteArrayList{"imgmount D \"/g/a%%PATH%%b.iso\" -t iso"};
    // Quotes around this word would end at the quote inside it. Without a blank it can go bare;
    // with one it is refused, as in the first row of refused_data.
    QTest::newRow("quote without blank left unquoted")
        << ProjectDrives{drive('D', DriveKind::CdromImages, {"/g/it\"s.iso"})} << dosbox
        << QByteArrayList{"imgmount D /g/it\"s.iso -t iso"};
    QTest::newRow("floppy") << ProjectDrives{drive('A', DriveKind::FloppyImage, {"/f.img"})}
                            << dosbox << QByteArrayList{"imgmount A \"/f.img\" -t floppy"};
    // Several floppies on a drive that does not boot are accepted for DOSBox-X and Staging, while
    // refused_data has the same drive refused for 0.74-3.
    QTest::newRow("two floppies on DOSBox-X")
        << ProjectDrives{drive('A', DriveKind::FloppyImage, {"/1.img", "/2.img"})}
        << unsigned(DosboxX) << QByteArrayList{"imgmount A \"/1.img\" \"/2.img\" -t floppy"};
    QTest::newRow("two floppies on Staging 0.82")
        << ProjectDrives{drive('A', DriveKind::FloppyImage, {"/1.img", "/2.img"})}
        << unsigned(Staging082) << QByteArrayList{"imgmount A \"/1.img\" \"/2.img\" -t floppy"};
    // The same two drives are refused for DOSBox-X in refused_data, so this rule depends on the
    // dialect.
    QTest::newRow("one image on two drives on Staging 0.83")
        << ProjectDrives{drive('A', DriveKind::FloppyImage, {"/1.img", "/2.img"}),
                         drive('B', DriveKind::FloppyImage, {"/2.img"})}
        << unsigned(Staging083)
        << QByteArrayList{"imgmount A \"/1.img\" \"/2.img\" -t floppy",
                          "imgmount B \"/2.img\" -t floppy"};
    // The booting drive is given first, but its line must come last because nothing runs after a
    // boot. It gets no imgmount line, as boot names the images itself.
    QTest::newRow("booting floppies last")
        << ProjectDrives{booting(drive('A', DriveKind::FloppyImage, {"/1.img", "/2.img"})),
                         drive('D', DriveKind::Folder, {"/d"})}
        << dosbox << QByteArrayList{"mount D \"/d\"", "boot \"/1.img\" \"/2.img\" -l A"};
    QTest::newRow("hard disk with geometry")
        << ProjectDrives{withGeometry(drive('E', DriveKind::HardDiskImage, {"/hd.img"}),
                                      "512,63,16,142")}
        << dosbox << QByteArrayList{"imgmount E \"/hd.img\" -t hdd -size 512,63,16,142"};
    // A booting hard disk is mounted by number instead of letter: counting from A as 0, C is 2.
    // The boot line then names it by letter.
    QTest::newRow("booting hard disk")
        << ProjectDrives{booting(drive('C', DriveKind::HardDiskImage, {"/hd.img"}))} << dosbox
        << QByteArrayList{"imgmount 2 \"/hd.img\" -t hdd", "boot -l c"};
}

void TestDriveLines::lines() {
    QFETCH(ProjectDrives, drives);
    QFETCH(unsigned, dialect);
    QFETCH(QByteArrayList, expected);
    const DriveLines result = driveLines(drives, Dialect(dialect));
    // Checked before the lines, so an unexpected refusal shows its reason instead of a mere
    // difference between lists.
    QCOMPARE(result.problem, QString());
    QCOMPARE(result.lines, expected);
}

void TestDriveLines::refused_data() {
    QTest::addColumn<ProjectDrives>("drives");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<unsigned>("dialect");
    QTest::newRow("quote and blank")
        << ProjectDrives{drive('D', DriveKind::Folder, {"/g/a \"b"})}
        << QStringLiteral("drive D: \"/g/a \"b\" holds a quote together with a blank")
        << unsigned(Dosbox074);
    QTest::newRow("two floppies without boot")
        << ProjectDrives{drive('A', DriveKind::FloppyImage, {"/1.img", "/2.img"})}
        << QStringLiteral("drive A: holds several floppy images: they swap only when they boot")
        << unsigned(Dosbox074);
    QTest::newRow("floppy booting from B:")
        << ProjectDrives{booting(drive('B', DriveKind::FloppyImage, {"/1.img"}))}
        << QStringLiteral("a floppy image boots from A: only") << unsigned(Dosbox074);
    // The kinds differ on purpose: the letter alone makes the clash.
    QTest::newRow("letter twice") << ProjectDrives{drive('D', DriveKind::Folder, {"/a"}),
                                                   drive('D', DriveKind::CdromFolder, {"/b"})}
                                  << QStringLiteral("drive D: is given twice")
                                  << unsigned(Dosbox074);
    // D: is the one CD-ROM drive before F:, hence the range "D: to D:". The next CD-ROM letter
    // would be E:, which a folder holds.
    QTest::newRow("CD-ROM letters apart")
        << ProjectDrives{drive('D', DriveKind::CdromImages, {"/a.iso"}),
                         drive('E', DriveKind::Folder, {"/e"}),
                         drive('F', DriveKind::CdromFolder, {"/f"})}
        << QStringLiteral("drive F: is a CD-ROM drive: its letter must follow the CD-ROM drives "
                          "before it (D: to D:)")
        << unsigned(Dosbox074);
    // Two numbers where four are needed.
    QTest::newRow("bad geometry")
        << ProjectDrives{withGeometry(drive('E', DriveKind::HardDiskImage, {"/hd.img"}), "512,63")}
        << QStringLiteral("the geometry of drive E: must be bytes,sectors,heads,cylinders")
        << unsigned(Dosbox074);
    QTest::newRow("label on an image")
        << ProjectDrives{labelled(drive('D', DriveKind::CdromImages, {"/a.iso"}), "X")}
        << QStringLiteral("drive D: is an image: only a folder drive takes a label")
        << unsigned(Dosbox074);
    QTest::newRow("one image on two drives on DOSBox-X")
        << ProjectDrives{drive('A', DriveKind::FloppyImage, {"/1.img", "/2.img"}),
                         drive('B', DriveKind::FloppyImage, {"/2.img"})}
        << QStringLiteral("drive B: holds /2.img, which another drive holds already: DOSBox-X "
                          "refuses it")
        << unsigned(DosboxX);
    QTest::newRow("no path") << ProjectDrives{drive('D', DriveKind::Folder, {})}
                             << QStringLiteral("drive D: has no path") << unsigned(Dosbox074);
}

void TestDriveLines::refused() {
    QFETCH(ProjectDrives, drives);
    QFETCH(QString, problem);
    QFETCH(unsigned, dialect);
    const DriveLines result = driveLines(drives, Dialect(dialect));
    // Compares the beginning, so a message may go on after it. Accepted drives give an empty
    // problem, which fails here because every row expects some text.
    QVERIFY2(result.problem.startsWith(problem), qPrintable(result.problem));
}

void TestDriveLines::fileText() {
    // Every line ends in CR LF as DOS expects, the last one included, and the quotes in the lines
    // pass through unchanged.
    QCOMPARE(autoexecFileText({"mount D \"/a\"", "imgmount E \"/b.iso\" -t iso"}),
             QByteArray("[autoexec]\r\nmount D \"/a\"\r\nimgmount E \"/b.iso\" -t iso\r\n"));
}

void TestDriveLines::start_data() {
    QTest::addColumn<ProjectDrives>("drives");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("hasAutoexecLines");
    QTest::addColumn<bool>("targetArgument");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("problem");
    // Relative paths: the test runs in a temporary folder holding them.
    const ProjectDrives cdrom{drive('D', DriveKind::CdromImages, {"disc.iso"})};
    // With the folder game as C:, the host path game/sub/PLAY.EXE is C:\sub\PLAY.EXE inside the
    // emulator.
    const ProjectDrives onC{drive('C', DriveKind::Folder, {"game"}),
                            drive('D', DriveKind::CdromImages, {"disc.iso"})};
    QTest::newRow("host target stays on the command line")
        << cdrom << QStringLiteral("game/PLAY.EXE") << true << true << QStringList() << QString();
    // The DOS path is split into three commands: change to the drive, change to the folder from
    // its root, then start the program by its bare name.
    QTest::newRow("target on a disc")
        << cdrom << QStringLiteral("D:\\SETUP\\INSTALL.EXE") << false << false
        << QStringList{QStringLiteral("D:"), QStringLiteral("cd \\SETUP"),
                       QStringLiteral("INSTALL.EXE")}
        << QString();
    QTest::newRow("target in the folder on C:")
        << onC << QStringLiteral("game/sub/PLAY.EXE") << false << false
        << QStringList{QStringLiteral("C:"), QStringLiteral("cd \\sub"), QStringLiteral("PLAY.EXE")}
        << QString();
    // disc.iso lies beside the folder game, not in it, so no path on C: leads to it. In this and
    // the other refused rows the target is still expected as an argument, with no commands.
    QTest::newRow("target outside while C: is taken")
        << onC << QStringLiteral("disc.iso") << false << true << QStringList()
        << QStringLiteral("C: is a drive of the project, and the target disc.iso is on none of "
                          "its folder drives");
    // The name has twelve letters before the dot, where DOS allows eight.
    QTest::newRow("long name on a drive")
        << cdrom << QStringLiteral("D:\\LONGFILENAME.EXE") << false << true << QStringList()
        << QStringLiteral("the target D:\\LONGFILENAME.EXE has a name longer than DOS names (8.3)");
    // The target is empty here: having [autoexec] lines is enough to be refused together with a
    // boot.
    QTest::newRow("lines after a boot")
        << ProjectDrives{booting(drive('A', DriveKind::FloppyImage, {"disc.iso"}))} << QString()
        << true << true << QStringList()
        << QStringLiteral("the project boots from a disk image, and nothing runs after the boot: "
                          "it can have no [autoexec] lines, commands or target");
}

void TestDriveLines::start() {
    QFETCH(ProjectDrives, drives);
    QFETCH(QString, target);
    QFETCH(bool, hasAutoexecLines);
    QFETCH(bool, targetArgument);
    QFETCH(QStringList, commands);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    // The current folder belongs to the whole process, so it is remembered and put back.
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder.path());
    QDir().mkpath(QStringLiteral("game/sub"));
    // Opening for writing creates the file, and empty files are enough: the row with a target on
    // the disc passes although disc.iso holds nothing, so that target is not looked up in the
    // image.
    QFile(QStringLiteral("disc.iso")).open(QIODevice::WriteOnly);
    QFile(QStringLiteral("game/sub/PLAY.EXE")).open(QIODevice::WriteOnly);
    const DriveStart start = driveStart(drives, {target, hasAutoexecLines, false}, Dosbox074);
    // Must follow driveStart, which resolves the relative paths, and come before the checks, as a
    // failed one returns at once and would leave later tests in a deleted folder.
    QDir::setCurrent(before);
    QCOMPARE(start.problem, problem);
    QCOMPARE(start.targetArgument, targetArgument);
    QCOMPARE(start.targetCommands, commands);
    // A drive file is given exactly when there is no problem, so a caller cannot start with half a
    // result.
    QCOMPARE(start.driveFile.isEmpty(), !problem.isEmpty());
}

void TestDriveLines::missingPathIsNamed() {
    // The tables for driveLines use paths without creating files for them; it is driveStart that
    // looks whether a path exists. The problem must give the path in full, blank included.
    const DriveStart start =
        driveStart({drive('D', DriveKind::CdromImages, {"/nowhere/Disc 2.cue"})}, {}, Dosbox074);
    QCOMPARE(start.problem, QStringLiteral("drive D: not found: /nowhere/Disc 2.cue"));
    QVERIFY(start.driveFile.isEmpty());
}

QTEST_GUILESS_MAIN(TestDriveLines)
#include "tst_drive_lines.moc"
