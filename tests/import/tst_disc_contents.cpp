// What a disc holds, read from images the test makes (xorriso, mkfs.fat,
// mtools): names as DOS sees them, folders whose entries span several
// clusters or sectors, a CUE sheet's raw 2352-byte track, and images that
// are none, refused by name without blocking.

#include "import/disc_contents.h"
#include "support/disc_images.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

// Many files in one folder: its entries need several clusters of a floppy
// and several sectors of a CD.
DiscFiles crowdedFolder() {
    DiscFiles files{{u"GAME/SUB/SETUP.BAT"_s, "rem\r\n"}};
    for (int i = 0; i < 60; ++i)
        files.append({u"GAME/FILE%1.TXT"_s.arg(i, 2, 10, QLatin1Char('0')), "x"});
    return files;
}

// The image's 2048-byte sectors as a MODE1/2352 track: sync, header, data,
// and room for the error codes.
QByteArray rawTrack(const QByteArray& iso) {
    QByteArray raw;
    for (qsizetype at = 0; at < iso.size(); at += 2048)
        raw += QByteArray(12, '\xff') + QByteArray(4, '\1') + iso.mid(at, 2048) +
               QByteArray(288, '\0');
    return raw;
}

} // namespace

class TestDiscContents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsWhatDosSees_data();
    void listsWhatDosSees();
    void refusesWhatIsNoImage_data();
    void refusesWhatIsNoImage();
};

void TestDiscContents::listsWhatDosSees_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<DiscFiles>("files");
    QTest::newRow("floppy, a folder over several clusters") << u"floppy"_s << crowdedFolder();
    QTest::newRow("CD, a folder over several sectors") << u"iso"_s << crowdedFolder();
    QTest::newRow("CUE sheet, raw track") << u"raw"_s << crowdedFolder();
    QTest::newRow("CD, deep and long names")
        << u"iso"_s << DiscFiles{{u"A/B/C/D/INSTALL.EXE"_s, "x"}, {u"readme.txt"_s, "x"}};
}

void TestDiscContents::listsWhatDosSees() {
    QFETCH(QString, format);
    QFETCH(DiscFiles, files);
    QTemporaryDir scratch;
    QString image = scratch.filePath(u"disc.iso"_s);
    if (format == u"floppy"_s) {
        image = scratch.filePath(u"disc.img"_s);
        makeFloppy(image, scratch.path(), files);
    } else {
        makeIso(image, scratch.path(), files);
    }
    if (format == u"raw"_s) {
        writeBytes(scratch.filePath(u"disc.bin"_s), rawTrack(readBytes(image)));
        writeBytes(
            scratch.filePath(u"disc.cue"_s),
            "FILE \"DISC.BIN\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n");
        QFile::remove(image);
        image = scratch.filePath(u"disc.cue"_s);
    }
    const DiscContents contents = readDisc(image);
    QCOMPARE(contents.problem, QString());
    QVERIFY(!contents.cut);
    QStringList expected;
    for (const auto& [path, bytes] : files)
        expected << path.toUpper();
    expected.sort();
    QStringList listed = contents.files;
    listed.sort();
    QCOMPARE(listed, expected);
}

void TestDiscContents::refusesWhatIsNoImage_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: a fifo
    QTest::addColumn<QString>("problem");
    QTest::newRow("random bytes named .iso")
        << u"x.iso"_s << QByteArray(40000, 'z') << u"it holds no ISO 9660 file system"_s;
    QTest::newRow("a fifo named .iso") << u"f.iso"_s << QByteArray() << u"it is not a file"_s;
    QTest::newRow("zeros named .img") << u"x.img"_s << QByteArray(1474560, '\0')
                                      << u"it holds no FAT file system and does not boot"_s;
    QTest::newRow("CUE sheet without a data track")
        << u"x.cue"_s << QByteArray("FILE \"x.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n")
        << u"its CUE sheet names no data track"_s;
    QTest::newRow("a text file") << u"x.txt"_s << QByteArray("hello")
                                 << u"it is neither a folder nor a CD or floppy image (.iso, "
                                    ".cue, .img, .ima, .vfd, .flp)"_s;
}

void TestDiscContents::refusesWhatIsNoImage() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QTemporaryDir scratch;
    const QString path = scratch.filePath(name);
    if (bytes.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        writeBytes(path, bytes);
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(readDisc(path).problem, problem);
    QVERIFY(elapsed.elapsed() < 5000);
}

QTEST_GUILESS_MAIN(TestDiscContents)
#include "tst_disc_contents.moc"
