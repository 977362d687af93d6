// The picture of each project, from what is on the disk, and the cache of
// scaled pictures: which file is chosen, a changed picture scaled again,
// and files that are broken, huge or not pictures at all shown as none.

#include "library_fixture.h"
#include "library_window/picture_cache.h"
#include "session/project_picture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

// Bounds that scaled pictures must fit, not a size forced on them: a 320 x 200 picture halves
// exactly, other shapes come out smaller on one side.
const QSize shown{160, 100};

// This is a high-water mark that never falls, so memory taken and released between two readings
// still counts once it passes the earlier peak. Linux reports it in kilobytes.
qint64 peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// Qt Test runs a slot ending in _data first, then its partner once per row. The slots share no
// state: each run makes its own temporary folder, so rows may reuse file names.
class TestLibraryPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pictureRule_data();
    void pictureRule();
    void sourcesFollowTheIndex_data();
    void sourcesFollowTheIndex();
    void pictureIsScaledOnceAndAgainWhenItChanges();
    void unreadablePictureIsNone_data();
    void unreadablePictureIsNone();
};

// Each row makes the files it names in a game folder and a capture folder
// of its own; `expected` names the file chosen ("" for none). Files are
// named "folder/name", the chosen file "chosen.png" beside them.
void TestLibraryPictures::pictureRule_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("files"); // "name:age in seconds"
    QTest::addColumn<QString>("expected");

    // Both have age 0, so where they appear together the kind of file decides, not its time.
    const QString shot = u"captures/game_000.png:0"_s;
    const QString cover = u"game/cover.jpg:0"_s;
    QTest::newRow("chosen") << u"chosen.png"_s << QStringList{shot, cover, u"chosen.png:0"_s}
                            << u"chosen.png"_s;
    QTest::newRow("screenshot") << QString() << QStringList{shot, cover}
                                << u"captures/game_000.png"_s;
    QTest::newRow("cover in the game's folder")
        << QString() << QStringList{cover, u"game/GAME.EXE:0"_s} << u"game/cover.jpg"_s;
    // A picture in the game's folder is not enough: map.png carries no word that marks it as a
    // cover or title.
    QTest::newRow("none") << QString() << QStringList{u"game/GAME.EXE:0"_s, u"game/map.png:0"_s}
                          << QString();
    // The newest, 10 seconds old, sits between the others by name, so taking the first or last
    // name would fail.
    QTest::newRow("the newest screenshot")
        << QString()
        << QStringList{u"captures/game_000.png:300"_s, u"captures/game_001.png:10"_s,
                       u"captures/game_002.png:200"_s}
        << u"captures/game_001.png"_s;
    QTest::newRow("a chosen file that is gone")
        << u"chosen.png"_s << QStringList{shot} << u"captures/game_000.png"_s;
    // The title is listed first and has the same age. Capitals in the name and suffix must not
    // matter, and the path returned keeps them.
    QTest::newRow("a cover before a title")
        << QString() << QStringList{u"game/Title Screen.png:0"_s, u"game/Box-Front.PNG:0"_s}
        << u"game/Box-Front.PNG"_s;
    QTest::newRow("a title") << QString() << QStringList{u"game/title.gif:0"_s}
                             << u"game/title.gif"_s;
    // "discover" contains "cover" and "subtitles" contains "title", so a plain substring search
    // would wrongly accept both.
    QTest::newRow("words only, not parts of them")
        << QString() << QStringList{u"game/discover.png:0"_s, u"game/subtitles.bmp:0"_s}
        << QString();
    // These files do hold PNG bytes, as writePicture ignores the name, so only the suffix can rule
    // them out.
    QTest::newRow("no recordings or text files")
        << QString() << QStringList{u"captures/game_000.avi:0"_s, u"game/cover.txt:0"_s}
        << QString();
    // The trailing "/x" turns shot.png and cover.png into folders, each with a file inside.
    QTest::newRow("a folder named like a picture")
        << QString() << QStringList{u"captures/shot.png/x:0"_s, u"game/cover.png/x:0"_s}
        << QString();
}

void TestLibraryPictures::pictureRule() {
    QFETCH(QString, chosen);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    for (const QString& file : files) {
        // "captures/game_000.png:300" splits at the colon into the path and an age of 300 seconds.
        const QString name = file.section(u':', 0, 0);
        QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path());
        writePicture(dir.filePath(name), Qt::red, file.section(u':', 1).toInt());
    }
    // An empty name must stay empty: filePath would turn it into the temporary folder's own path.
    // The same holds for the expected value below.
    const PictureSources sources{chosen.isEmpty() ? QString() : dir.filePath(chosen),
                                 dir.filePath(u"captures"_s), dir.filePath(u"game"_s)};
    QCOMPARE(projectPicture(sources), expected.isEmpty() ? QString() : dir.filePath(expected));
}

// The capture folder Start gives the emulator, and the game's folder: the
// target's, else the one mounted as C:.
void TestLibraryPictures::sourcesFollowTheIndex_data() {
    // "@" in a row stands for the temporary folder. The first three columns are input, the last
    // two the folders expected.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("captures");
    QTest::addColumn<QString>("cDrive");
    QTest::addColumn<QString>("captureFolder");
    QTest::addColumn<QString>("gameFolder");

    QTest::newRow("target file") << u"@/game/GAME.EXE"_s << QString() << QString()
                                 << u"@/data/captures/Keen"_s << u"@/game"_s;
    QTest::newRow("target folder, own capture folder")
        << u"@/game"_s << u"@/shots"_s << QString() << u"@/shots"_s << u"@/game"_s;
    // A DOS path names nothing on the host, so the game's folder has to come from the drive.
    QTest::newRow("DOS target, folder as C:") << u"C:\\GAME.EXE"_s << QString() << u"@/game"_s
                                              << u"@/data/captures/Keen"_s << u"@/game"_s;
    QTest::newRow("nothing") << QString() << QString() << QString() << u"@/data/captures/Keen"_s
                             << QString();
}

void TestLibraryPictures::sourcesFollowTheIndex() {
    QFETCH(QString, target);
    QFETCH(QString, captures);
    QFETCH(QString, cDrive);
    QFETCH(QString, captureFolder);
    QFETCH(QString, gameFolder);
    QTemporaryDir dir;
    // The folder and the file must exist, as the rows name one or the other as target and both
    // expect the folder.
    QDir(dir.path()).mkpath(u"game"_s);
    writeBytes(dir.filePath(u"game/GAME.EXE"_s), "MZ");
    // The path is taken by value because replace changes it in place. Empty strings and DOS paths
    // have no "@" and pass unchanged.
    const auto at = [&dir](QString path) { return path.replace(u'@', dir.path()); };
    ProjectEntry entry;
    entry.target = at(target);
    entry.captureFolder = at(captures);
    if (!cDrive.isEmpty())
        entry.drives.append(
            {'C', DriveKind::Folder, {QFile::encodeName(at(cDrive))}, {}, {}, false});
    const PictureSources sources = pictureSources(StorePaths::fromStartDir(dir.filePath(u"data"_s)),
                                                  u"Keen"_s, entry, u"/chosen.png"_s);
    QCOMPARE(sources.chosen, u"/chosen.png"_s);
    QCOMPARE(QDir::cleanPath(sources.captureFolder), QDir::cleanPath(at(captureFolder)));
    QCOMPARE(sources.gameFolder, at(gameFolder));
}

// Scaled once: a second showing reads the cache's file, not the picture.
// A picture written anew is scaled anew.
void TestLibraryPictures::pictureIsScaledOnceAndAgainWhenItChanges() {
    QTemporaryDir dir;
    const QString picture = dir.filePath(u"shot.png"_s);
    // The age of 100 seconds makes the later rewrite differ in time even on a coarse clock.
    writePicture(picture, Qt::red, 100);
    const PictureCache cache(dir.filePath(u"cache"_s), shown);
    const QImage first = cache.scaled(picture);
    QCOMPARE(first.size(), QSize(160, 100));
    QVERIFY(showsColour(first, Qt::red));
    const QString kept = cache.cacheFile(QFileInfo(picture));
    QVERIFY(QFileInfo(kept).isFile());

    // The picture itself is still red, so green can only come from the cache's file.
    writeBytes(kept, pictureBytes(Qt::green, {160, 100}, "jpg")); // what the cache holds is shown
    QVERIFY(showsColour(cache.scaled(picture), Qt::green));

    writePicture(picture, Qt::blue);
    const QImage changed = cache.scaled(picture);
    QVERIFY(showsColour(changed, Qt::blue));
    // The cache file's name follows the state of the picture, so an outdated entry is not found
    // again. A new QFileInfo is needed each time, since one keeps the details it has read.
    QVERIFY(cache.cacheFile(QFileInfo(picture)) != kept);
    QVERIFY(QFileInfo(cache.cacheFile(QFileInfo(picture))).isFile());

    // The same size, another time; and the same time, another size.
    const QString bitmap = dir.filePath(u"shot.bmp"_s);
    // An uncompressed bitmap's length depends on its dimensions, not its colour, so time and file
    // size can be varied separately. ReadWrite keeps the bytes just written, where WriteOnly alone
    // would empty the file.
    const auto writeBitmap = [&bitmap](QColor colour, QSize size, const QDateTime& time) {
        writeBytes(bitmap, pictureBytes(colour, size, "bmp"));
        QFile file(bitmap);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(time, QFileDevice::FileModificationTime);
    };
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-50);
    writeBitmap(Qt::red, {320, 200}, earlier.addSecs(-10));
    QVERIFY(showsColour(cache.scaled(bitmap), Qt::red));
    // Same length as the red one, ten seconds later: only the time tells them apart.
    writeBitmap(Qt::green, {320, 200}, earlier);
    QVERIFY(showsColour(cache.scaled(bitmap), Qt::green));
    // Forty more rows lengthen the file while its time stays exactly the same.
    writeBitmap(Qt::blue, {320, 240}, earlier);
    QVERIFY(showsColour(cache.scaled(bitmap), Qt::blue));

    // A large picture is scaled down to the size shown, keeping its shape.
    writeBytes(picture, pictureBytes(Qt::yellow, {1600, 1200}));
    // The height limits: 100 / 1200 is a smaller factor than 160 / 1600, and 1600 x 100 / 1200
    // gives 133.
    QCOMPARE(cache.scaled(picture).size(), QSize(133, 100));
}

void TestLibraryPictures::unreadablePictureIsNone_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = pictureBytes(Qt::red);
    QTest::newRow("cut short") << whole.first(whole.size() / 2);
    // 33 bytes are the 8 of the signature and the 25 of the header chunk: length 4, type 4, data
    // 13, checksum 4.
    QTest::newRow("header only") << whole.first(33);
    QTest::newRow("50,000 x 50,000 declared") << pngDeclaring(50'000, 50'000);
    // At 4 bytes a pixel this would take 324,000,000 bytes decoded, several times the growth
    // allowed below, though the file itself is tiny.
    QTest::newRow("9,000 x 9,000 declared") << pngDeclaring(9'000, 9'000);
    QTest::newRow("0 x 0 declared") << pngDeclaring(0, 0);
    // The length is given because the bytes include zeros, at which a plain C string would end.
    QTest::newRow("not a picture") << QByteArray("MZ\x90\0\3\0\0\0", 8);
    QTest::newRow("empty") << QByteArray();
}

// Nothing is kept in the cache either, and memory stays bounded.
void TestLibraryPictures::unreadablePictureIsNone() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString picture = dir.filePath(u"shot.png"_s);
    writeBytes(picture, bytes);
    const PictureCache cache(dir.filePath(u"cache"_s), shown);
    // Read before scaling, so that the limit of 64 MiB covers only what this picture adds to the
    // peak.
    const qint64 before = peakResidentKb();
    QVERIFY(cache.scaled(picture).isNull());
    QVERIFY(!QFileInfo::exists(cache.cacheFile(QFileInfo(picture))));
    QVERIFY2(peakResidentKb() - before < 64 * 1024,
             qPrintable(u"%1 kB more"_s.arg(peakResidentKb() - before)));
}

// No display is needed: QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestLibraryPictures)
#include "tst_library_pictures.moc"
