// With the real DOSBox 0.74-3, headless: a project's drives, stored in the
// index and started through the session, are what DOSBox sees. Images are
// made by the test (xorriso, mkfs.fat, mtools); a batch file on a drive
// writes the listing of every drive into a mounted folder. One DOSBox run
// checks several drives at once.

#include "session/project_session.h"
#include "support/file_bytes.h"
#include "support/headless_environment.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::HeadlessEnvironment;
using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;

namespace {

void run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(60000) && process.exitCode() == 0,
             qPrintable(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))));
}

ProjectDrive drive(char letter, DriveKind kind, QList<QByteArray> paths) {
    ProjectDrive result;
    result.letter = letter;
    result.kind = kind;
    result.paths = std::move(paths);
    return result;
}

// A data folder with the project "game" (its file holding `autoexec`), the
// folders for the images and DOSBox's home.
class GameFolder {
public:
    explicit GameFolder(const QByteArray& autoexec)
        : headless_(path(QStringLiteral("home"))) {
        for (const char* sub : {"config", "home", "out", "src"})
            QDir(data_.path()).mkpath(QLatin1String(sub));
        writeBytes(path(QStringLiteral("projekt.dat")), "game\r\n");
        writeBytes(path(QStringLiteral("config/game.ini")), "[autoexec]\r\n" + autoexec);
    }

    QString folder() const { return data_.path(); }
    QString path(const QString& relative) const { return QDir(data_.path()).filePath(relative); }
    QByteArray bytes(const QString& relative) const { return QFile::encodeName(path(relative)); }
    QByteArray read(const QString& relative) const { return readBytes(path(relative)); }

    // A folder of files (name, text) under src/.
    QString sourceFolder(const QString& name, const QList<std::pair<QString, QByteArray>>& files) {
        const QString folder = path(QStringLiteral("src/") + name);
        QDir().mkpath(folder);
        for (const auto& [file, text] : files)
            writeBytes(QDir(folder).filePath(file), text);
        return folder;
    }
    void makeIso(const QString& image, const QString& source) {
        QDir().mkpath(QFileInfo(path(image)).absolutePath());
        run(QStringLiteral("xorriso"),
            {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"),
             QStringLiteral("-o"), path(image), source});
    }
    // A FAT file system of `kilobytes`, `sectorsBefore` sectors into the
    // image, holding `file`.
    void makeFat(const QString& image, int kilobytes, int sectorsBefore, const QString& file) {
        QDir().mkpath(QFileInfo(path(image)).absolutePath());
        QStringList arguments{QStringLiteral("-C")};
        if (sectorsBefore > 0)
            arguments << QStringLiteral("--offset") << QString::number(sectorsBefore);
        run(QStringLiteral("mkfs.fat"), arguments << path(image) << QString::number(kilobytes));
        run(QStringLiteral("mcopy"),
            {QStringLiteral("-i"),
             path(image) + QStringLiteral("@@") + QString::number(sectorsBefore * 512), file,
             QStringLiteral("::")});
    }

    // Starts "game" as --start does; the status texts in `statuses`.
    bool start(const ProjectDrives& drives, const QString& target) {
        ProjectStore store(StorePaths::fromStartDir(data_.path()));
        store.writeDrives(QStringLiteral("game"), drives);
        ProjectSession session;
        QObject::connect(&session, &ProjectSession::statusChanged,
                         [this](const QString& text) { statuses << text; });
        session.openForStart(data_.path(), QStringLiteral("game"));
        session.setTarget(target);
        return session.start(QString());
    }

    QStringList statuses;

private:
    QTemporaryDir data_;
    HeadlessEnvironment headless_;
};

// The first line of a listing that names a file: "DISC1    TXT ...".
bool lists(const QByteArray& listing, const QByteArray& name, const QByteArray& extension) {
    const QByteArray padded = name.leftJustified(9, ' ') + extension;
    return listing.contains(padded);
}

} // namespace

class TestDrivesDosbox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void imagesAndFoldersOnTheirDrives();
    void targetOnADisc();
    void missingImageIsNotStarted();
    void unsavedDrivesOfANewProjectAreMounted();
};

void TestDrivesDosbox::initTestCase() {
    for (const char* tool : {"dosbox", "xorriso", "mkfs.fat", "mcopy"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
}

// C: is a drive, so the target in its folder runs from the lines; the
// project's own line finds D: mounted before it.
void TestDrivesDosbox::imagesAndFoldersOnTheirDrives() {
    GameFolder game("dir D: > O:\\PROJD.TXT\r\n");
    const QString cdrive = game.sourceFolder(
        QStringLiteral("c drive"),
        {{QStringLiteral("PROBE.BAT"), "dir A: > O:\\DIRA.TXT\r\ndir D: > O:\\DIRD.TXT\r\n"
                                       "dir E: > O:\\DIRE.TXT\r\ndir G: > O:\\DIRG.TXT\r\n"
                                       "exit\r\n"}});
    game.makeIso(QStringLiteral("discs/a b%PATH%ü/disc1.iso"),
                 game.sourceFolder(QStringLiteral("one"), {{QStringLiteral("DISC1.TXT"), "1"}}));
    game.makeIso(QStringLiteral("discs/disc2.iso"),
                 game.sourceFolder(QStringLiteral("two"), {{QStringLiteral("DISC2.TXT"), "2"}}));
    // A .cue/.bin pair, the .cue naming its .bin beside it.
    game.makeIso(QStringLiteral("discs/disc3.bin"),
                 game.sourceFolder(QStringLiteral("three"), {{QStringLiteral("DISC3.TXT"), "3"}}));
    writeBytes(game.path(QStringLiteral("discs/disc3.cue")),
               "FILE \"disc3.bin\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");
    const QString floppyFile =
        QDir(game.sourceFolder(QStringLiteral("f"), {{QStringLiteral("FLOPPY.TXT"), "f"}}))
            .filePath(QStringLiteral("FLOPPY.TXT"));
    game.makeFat(QStringLiteral("it\"s/floppy.img"), 1440, 0, floppyFile);
    const QString hardDiskFile =
        QDir(game.sourceFolder(QStringLiteral("h"), {{QStringLiteral("HARDDISK.TXT"), "h"}}))
            .filePath(QStringLiteral("HARDDISK.TXT"));
    // 512 bytes, 63 sectors, 16 heads, 20 cylinders, the file system after
    // the first track.
    game.makeFat(QStringLiteral("hd.img"), (63 * 16 * 20 - 63) / 2, 63, hardDiskFile);
    ProjectDrive hardDisk = drive('G', DriveKind::HardDiskImage, {game.bytes(u"hd.img"_s)});
    hardDisk.geometry = "512,63,16,20";

    const bool started = game.start(
        {drive('C', DriveKind::Folder, {QFile::encodeName(cdrive)}),
         drive('D', DriveKind::CdromImages,
               {game.bytes(u"discs/a b%PATH%ü/disc1.iso"_s), game.bytes(u"discs/disc2.iso"_s)}),
         drive('E', DriveKind::CdromImages, {game.bytes(u"discs/disc3.cue"_s)}),
         drive('A', DriveKind::FloppyImage, {game.bytes(u"it\"s/floppy.img"_s)}), hardDisk,
         drive('O', DriveKind::Folder, {game.bytes(u"out"_s)})},
        QDir(cdrive).filePath(QStringLiteral("PROBE.BAT")));
    QVERIFY2(started, qPrintable(game.statuses.join(QLatin1Char('\n'))));
    // The first disc of the two is in the drive.
    QVERIFY2(lists(game.read(u"out/DIRD.TXT"_s), "DISC1", "TXT"),
             game.read(u"out/DIRD.TXT"_s).constData());
    QVERIFY2(lists(game.read(u"out/PROJD.TXT"_s), "DISC1", "TXT"),
             game.read(u"out/PROJD.TXT"_s).constData());
    QVERIFY2(lists(game.read(u"out/DIRE.TXT"_s), "DISC3", "TXT"),
             game.read(u"out/DIRE.TXT"_s).constData());
    QVERIFY2(lists(game.read(u"out/DIRA.TXT"_s), "FLOPPY", "TXT"),
             game.read(u"out/DIRA.TXT"_s).constData());
    QVERIFY2(lists(game.read(u"out/DIRG.TXT"_s), "HARDDISK", "TXT"),
             game.read(u"out/DIRG.TXT"_s).constData());
}

// "D:\SETUP\RUN.BAT" is on the disc: Start changes to D: and runs it.
void TestDrivesDosbox::targetOnADisc() {
    GameFolder game("echo project> O:\\PROJECT.TXT\r\n");
    const QString disc = game.sourceFolder(QStringLiteral("disc"), {});
    game.sourceFolder(QStringLiteral("disc/SETUP"),
                      {{QStringLiteral("RUN.BAT"), "echo ran> O:\\RAN.TXT\r\nexit\r\n"}});
    game.makeIso(QStringLiteral("disc.iso"), disc);
    QVERIFY2(game.start({drive('D', DriveKind::CdromImages, {game.bytes(u"disc.iso"_s)}),
                         drive('O', DriveKind::Folder, {game.bytes(u"out"_s)})},
                        QStringLiteral("D:\\SETUP\\RUN.BAT")),
             qPrintable(game.statuses.join(QLatin1Char('\n'))));
    QCOMPARE(game.read(u"out/PROJECT.TXT"_s), QByteArray("project\r\n"));
    QCOMPARE(game.read(u"out/RAN.TXT"_s), QByteArray("ran\r\n"));
}

void TestDrivesDosbox::missingImageIsNotStarted() {
    GameFolder game("echo started> O:\\STARTED.TXT\r\nexit\r\n");
    const QByteArray missing = game.bytes(u"discs/Disc 2.cue"_s);
    QVERIFY(!game.start({drive('D', DriveKind::CdromImages, {missing}),
                         drive('O', DriveKind::Folder, {game.bytes(u"out"_s)})},
                        QString()));
    QVERIFY2(game.statuses.last().startsWith(QStringLiteral("not started: drive D: not found: ") +
                                             QFile::decodeName(missing) + QStringLiteral("  ")),
             qPrintable(game.statuses.last()));
    QVERIFY(QDir(game.path(u"out"_s)).isEmpty());
}

// Start runs what the window shows: the drives of a New not saved yet are
// mounted, though no file holds them.
void TestDrivesDosbox::unsavedDrivesOfANewProjectAreMounted() {
    GameFolder game("");
    const QString cdrive =
        game.sourceFolder(QStringLiteral("c drive"),
                          {{QStringLiteral("PROBE.BAT"), "dir D: > O:\\DIRD.TXT\r\nexit\r\n"}});
    const QString ddrive =
        game.sourceFolder(QStringLiteral("d drive"), {{QStringLiteral("DATA.TXT"), "d"}});
    ProjectSession session;
    QObject::connect(&session, &ProjectSession::statusChanged,
                     [&game](const QString& text) { game.statuses << text; });
    session.startUp(game.folder());
    QVERIFY(session.select(0));
    session.beginNewProject(QStringLiteral("fresh"));
    session.setDrives({drive('C', DriveKind::Folder, {QFile::encodeName(cdrive)}),
                       drive('D', DriveKind::Folder, {QFile::encodeName(ddrive)}),
                       drive('O', DriveKind::Folder, {game.bytes(u"out"_s)})});
    session.setTarget(QDir(cdrive).filePath(QStringLiteral("PROBE.BAT")));

    QVERIFY2(session.start(QString()), qPrintable(game.statuses.join(QLatin1Char('\n'))));

    QVERIFY2(lists(game.read(u"out/DIRD.TXT"_s), "DATA", "TXT"),
             game.read(u"out/DIRD.TXT"_s).constData());
    QVERIFY2(game.statuses.last().contains(QStringLiteral("(unsaved settings used)")),
             qPrintable(game.statuses.last()));
    QVERIFY(!QFileInfo::exists(game.path(u"projekt.INI"_s)));
    QCOMPARE(game.read(u"projekt.dat"_s), QByteArray("game\r\n"));
}

QTEST_GUILESS_MAIN(TestDrivesDosbox)
#include "tst_drives_dosbox.moc"
