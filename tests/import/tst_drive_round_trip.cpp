// The mount grammar is one: the lines Start writes for each kind of drive,
// given to the import, give back the same drives.

#include "emulator/drive_lines.h"
#include "import/conf_reading.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;

Q_DECLARE_METATYPE(ProjectDrives)

class TestDriveRoundTrip : public QObject {
    Q_OBJECT

private:
    QTemporaryDir game_;

    QByteArray file(const char* name) const {
        return QFile::encodeName(QDir(game_.path()).filePath(QString::fromLatin1(name)));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(game_.isValid());
        for (const char* folder : {"data", "cd"})
            QVERIFY(QDir(game_.path()).mkdir(QString::fromLatin1(folder)));
        for (const char* image : {"disc 1.cue", "disc 2.cue", "boot.img", "hd.img"})
            writeBytes(QFile::decodeName(file(image)), "image");
    }

    void importReadsWhatStartWrites_data() {
        QTest::addColumn<ProjectDrives>("drives");
        QTest::newRow("folder with a label")
            << ProjectDrives{{'D', DriveKind::Folder, {file("data")}, "GAMES", {}, false}};
        QTest::newRow("CD-ROM folder")
            << ProjectDrives{{'E', DriveKind::CdromFolder, {file("cd")}, {}, {}, false}};
        QTest::newRow("CD-ROM images") << ProjectDrives{
            {'D', DriveKind::CdromImages, {file("disc 1.cue"), file("disc 2.cue")}, {}, {}, false}};
        QTest::newRow("floppy image")
            << ProjectDrives{{'A', DriveKind::FloppyImage, {file("boot.img")}, {}, {}, false}};
        QTest::newRow("hard-disk image with its geometry") << ProjectDrives{
            {'E', DriveKind::HardDiskImage, {file("hd.img")}, {}, "512,63,16,142", false}};
        QTest::newRow("booting floppy")
            << ProjectDrives{{'A', DriveKind::FloppyImage, {file("boot.img")}, {}, {}, true}};
    }

    void importReadsWhatStartWrites() {
        QFETCH(ProjectDrives, drives);
        const DriveLines lines = driveLines(drives, Dosbox074);
        QVERIFY2(lines.problem.isEmpty(), qPrintable(lines.problem));

        const ConfReading reading =
            readConfs({{QDir(game_.path()).filePath(QStringLiteral("dosbox.conf")),
                        autoexecFileText(lines.lines)}},
                      game_.path(), GameTree::fromFolder(game_.path()));

        QCOMPARE(reading.drives, drives);
        QVERIFY2(reading.notUnderstood.isEmpty(), qPrintable(reading.notUnderstood.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestDriveRoundTrip)
#include "tst_drive_round_trip.moc"
