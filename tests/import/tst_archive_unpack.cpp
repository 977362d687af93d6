// Archives unpacked for an import: a game's zip planned from its members and
// unpacked into the games folder; hostile archives (members outside the
// folder, links out, a size bomb) refused before anything is written; a full
// disk or a cancel leaves no partial folder behind. The unpacker, called on
// its own, refuses what a listing may not show: a folder that exists, a
// duplicated name, a member that yields more than it declares, too many
// members, hard links, an archive larger than the free space of a small file
// system the test mounts.

#include "import/archive_unpack.h"
#include "import/import_planner.h"
#include "import_fixtures.h"
#include "support/file_size_limit.h"

#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using namespace kelvarin;
using kelvarin::test::ArchiveFormat;
using kelvarin::test::ArchiveMember;
using kelvarin::test::entriesOf;
using kelvarin::test::fileMember;
using kelvarin::test::filesUnder;
using kelvarin::test::folderMember;
using kelvarin::test::hardLinkMember;
using kelvarin::test::linkMember;
using kelvarin::test::readBytes;
using kelvarin::test::writeArchive;
using kelvarin::test::writeBytes;
using kelvarin::test::writeLyingZip;
using kelvarin::test::writeZip;
using kelvarin::test::zerosMember;

Q_DECLARE_METATYPE(QList<ArchiveMember>)
Q_DECLARE_METATYPE(ArchiveFormat)

namespace {

// A tmpfs of `bytes` mounted on a folder while it lives, for a full disk
// that is a real one; unmounted lazily when it goes, also when a failed
// check returns through it. Mounting needs root.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, qint64 bytes)
        : folder_(QFile::encodeName(folder)) {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        mounted_ = QDir().mkpath(folder) && ::mount("tmpfs", folder_.constData(), "tmpfs",
                                                    MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// `count` members made by `member` from their number.
QList<ArchiveMember> manyMembers(int count, ArchiveMember (*member)(int)) {
    QList<ArchiveMember> members;
    members.reserve(count);
    for (int i = 0; i < count; ++i)
        members.append(member(i));
    return members;
}

// What an unpacking reported through its progress: how often, and the most
// bytes it had written.
struct ProgressSeen {
    qint64 calls = 0;
    qint64 mostWritten = 0;
};

} // namespace

class TestArchiveUnpack : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void zipOfGameFolderIsPlannedThenUnpacked() {
        QTemporaryDir temp;
        const QString zip = temp.filePath(QStringLiteral("Keen Dreams.zip"));
        writeZip(zip, {fileMember("KDREAMS/KDREAMS.EXE", "MZ game"),
                       fileMember("KDREAMS/SETUP.EXE", "MZ setup"),
                       fileMember("KDREAMS/DATA/LEVEL1.DAT", "level")});
        const QString games = temp.filePath(QStringLiteral("games"));
        // The plan's name and folder come from the archive's file name without its extension, so
        // "Keen Dreams.zip" gives games/Keen Dreams; the archive's own KDREAMS folder stays one
        // level below.
        const QList<ImportPlan> plans = planImport(zip, games);
        QCOMPARE(plans.size(), 1);
        const ImportPlan& plan = plans.constFirst();
        QCOMPARE(plan.problem, QString());
        QCOMPARE(plan.name, QStringLiteral("Keen Dreams"));
        QCOMPARE(plan.folder, games + QStringLiteral("/Keen Dreams"));
        QCOMPARE(plan.target, games + QStringLiteral("/Keen Dreams/KDREAMS/KDREAMS.EXE"));
        QVERIFY(!QFileInfo::exists(games)); // planning writes nothing

        QCOMPARE(unpackArchive(zip, plan.folder), QString());
        QCOMPARE(readBytes(plan.target), QByteArray("MZ game"));
        QCOMPARE(readBytes(plan.folder + QStringLiteral("/KDREAMS/DATA/LEVEL1.DAT")),
                 QByteArray("level"));
    }

    void hostileArchivesAreRefused_data() {
        QTest::addColumn<QList<ArchiveMember>>("members");
        QTest::addColumn<QString>("problem");
        // From games/hostile two steps up lead to the temporary folder, so a write here would show
        // as evil.txt beside the archive. The ordinary GAME.EXE ahead of it must not be left
        // behind either.
        QTest::newRow("../ member")
            << QList<ArchiveMember>{fileMember("GAME.EXE", "MZ"), fileMember("../../evil.txt", "x")}
            << QStringLiteral("\"../../evil.txt\" would be written outside");
        QTest::newRow("absolute member")
            << QList<ArchiveMember>{fileMember("/tmp/kelvarin-evil.txt", "x")}
            << QStringLiteral("would be written outside");
        QTest::newRow("Windows .. member")
            << QList<ArchiveMember>{fileMember("a\\..\\..\\evil.txt", "x")}
            << QStringLiteral("would be written outside");
        QTest::newRow("link out") << QList<ArchiveMember>{linkMember("out", "../../..")}
                                  << QStringLiteral("is a link pointing out of the folder");
        // The link points at the folder itself and does not leave it; the member reached through
        // the link is what gets refused.
        QTest::newRow("member below a link")
            << QList<ArchiveMember>{linkMember("here", "."), fileMember("here/x.txt", "x")}
            << QStringLiteral("lies below a link");
        QTest::newRow("size bomb")
            << QList<ArchiveMember>{zerosMember("ZEROS.DAT", 96 * 1024 * 1024)}
            << QStringLiteral("far beyond its own");
    }

    void hostileArchivesAreRefused() {
        QFETCH(QList<ArchiveMember>, members);
        QFETCH(QString, problem);
        QTemporaryDir temp;
        const QString zip = temp.filePath(QStringLiteral("hostile.zip"));
        writeZip(zip, members);
        const QString games = temp.filePath(QStringLiteral("games"));
        const QList<ImportPlan> plans = planImport(zip, games);
        QCOMPARE(plans.size(), 1);
        QVERIFY2(plans[0].problem.contains(problem), qPrintable(plans[0].problem));
        // Unpacking gets the same archive although planning has refused it: unpackArchive must
        // find the problem by itself, whatever its caller did with the plan.
        const QString failure = unpackArchive(zip, games + QStringLiteral("/hostile"));
        QVERIFY2(failure.contains(problem), qPrintable(failure));
        // The archive must be the sole entry, so a leftover games folder fails the test just as a
        // stray member does.
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("hostile.zip")});
    }

    // What a game folder the user has already keeps: nothing of the
    // archive is written into it, nothing of it is removed.
    void existingFolderIsLeftAsItWas_data() {
        QTest::addColumn<QStringList>("files"); // in the folder that exists
        QTest::newRow("holding a member's name and another file")
            << QStringList{QStringLiteral("GAME.EXE"), QStringLiteral("SAVE.DAT")};
        QTest::newRow("holding another file") << QStringList{QStringLiteral("SAVE.DAT")};
        QTest::newRow("empty") << QStringList{};
    }

    void existingFolderIsLeftAsItWas() {
        QFETCH(QStringList, files);
        QTemporaryDir temp;
        const QString zip = temp.filePath(QStringLiteral("game.zip"));
        writeZip(zip, {fileMember("GAME.EXE", "MZ from the archive"),
                       fileMember("DATA/LEVEL.DAT", "level")});
        const QString folder = temp.filePath(QStringLiteral("games/game"));
        QVERIFY(QDir().mkpath(folder));
        for (const QString& file : std::as_const(files))
            writeBytes(folder + QLatin1Char('/') + file, "the user's " + file.toLatin1());
        const auto before = filesUnder(folder);
        const QString failure = unpackArchive(zip, folder);
        QVERIFY2(failure.contains(QStringLiteral("exists already")), qPrintable(failure));
        QCOMPARE(filesUnder(folder), before);
        QCOMPARE(entriesOf(folder), files);
    }

    // Members the listing cannot judge or that only the unpacker meets; the
    // unpacker is called on its own, as an import calls it after its plan.
    void unpackerRefusesHostileMembers_data() {
        QTest::addColumn<QList<ArchiveMember>>("members");
        QTest::addColumn<ArchiveFormat>("format");
        QTest::addColumn<QString>("problem");
        const auto zip = ArchiveFormat::Zip;
        QTest::newRow("link one level out")
            << QList<ArchiveMember>{fileMember("GAME.EXE", "MZ"), linkMember("x", "..")} << zip
            << QStringLiteral("\"x\" is a link pointing out of the folder");
        QTest::newRow("link one level out through its own folder")
            << QList<ArchiveMember>{linkMember("a/x", "./../..")} << zip
            << QStringLiteral("\"a/x\" is a link pointing out of the folder");
        QTest::newRow("link out after a climb down")
            << QList<ArchiveMember>{linkMember("a/x", "../b/../..")} << zip
            << QStringLiteral("\"a/x\" is a link pointing out of the folder");
        QTest::newRow("the same name twice")
            << QList<ArchiveMember>{fileMember("GAME.EXE", "MZ first"),
                                    fileMember("GAME.EXE", "MZ second")}
            << zip << QStringLiteral("GAME.EXE");
        QTest::newRow("a folder over a file")
            << QList<ArchiveMember>{fileMember("DATA", "a file"), fileMember("DATA/X.DAT", "x")}
            << zip << QStringLiteral("DATA");
        QTest::newRow("hard link in a cpio named .zip")
            << QList<ArchiveMember>{fileMember("GAME.EXE", "MZ"),
                                    hardLinkMember("COPY.EXE", "GAME.EXE")}
            << ArchiveFormat::Cpio << QStringLiteral("\"COPY.EXE\" is a hard link");
        QTest::newRow("hard link in a tar named .zip")
            << QList<ArchiveMember>{fileMember("GAME.EXE", "MZ"),
                                    hardLinkMember("COPY.EXE", "GAME.EXE")}
            << ArchiveFormat::Tar << QStringLiteral("\"COPY.EXE\" is a hard link");
        QTest::newRow("more folders than the limit")
            << manyMembers(int(maxArchiveMembers) + 1,
                           [](int i) { return folderMember("D" + QByteArray::number(i) + '/'); })
            << zip << QStringLiteral("more than %1 members").arg(maxArchiveMembers);
        QTest::newRow("files in as many folders, more than the limit together")
            << manyMembers(int(maxArchiveMembers) / 2 + 1,
                           [](int i) { return fileMember("D" + QByteArray::number(i) + "/F", ""); })
            << zip << QStringLiteral("more than %1 members").arg(maxArchiveMembers);
    }

    void unpackerRefusesHostileMembers() {
        QFETCH(QList<ArchiveMember>, members);
        QFETCH(ArchiveFormat, format);
        QFETCH(QString, problem);
        QTemporaryDir temp;
        const QString archive = temp.filePath(QStringLiteral("hostile.zip"));
        writeArchive(archive, members, format);
        const QString failure =
            unpackArchive(archive, temp.filePath(QStringLiteral("games/hostile")));
        QVERIFY2(failure.contains(problem), qPrintable(failure));
        QCOMPARE(entriesOf(temp.path()), QStringList{QStringLiteral("hostile.zip")});
    }

    // The other side of the links' boundary: a link that climbs back to the
    // top stays inside and is unpacked as a link.
    void linksThatStayInsideAreUnpacked_data() {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("to its own folder's parent") << QByteArray("a/x") << QByteArray("..");
        QTest::newRow("to a sibling") << QByteArray("a/x") << QByteArray("../GAME.EXE");
        QTest::newRow("to itself's folder") << QByteArray("x") << QByteArray(".");
    }

    void linksThatStayInsideAreUnpacked() {
        QFETCH(QByteArray, link);
        QFETCH(QByteArray, target);
        QTemporaryDir temp;
        const QString zip = temp.filePath(QStringLiteral("game.zip"));
        writeZip(zip, {fileMember("GAME.EXE", "MZ"), folderMember("a/"), linkMember(link, target)});
        const QString folder = temp.filePath(QStringLiteral("games/game"));
        QCOMPARE(unpackArchive(zip, folder), QString());
        const QFileInfo unpacked(folder + QLatin1Char('/') + QFile::decodeName(link));
        QVERIFY(unpacked.isSymLink());
        QCOMPARE(unpacked.symLinkTarget(),
                 QFileInfo(unpacked.path() + QLatin1Char('/') + QFile::decodeName(target))
                     .absoluteFilePath());
    }

    // A member whose data runs on past the size its headers declare is
    // stopped at the declared size: neither the disk nor the progress shown
    // goes beyond it.
    void memberLargerThanDeclaredIsStopped_data() {
        QTest::addColumn<quint32>("declared");
        QTest::addColumn<qint64>("actual");
        QTest::addColumn<QString>("problem");
        QTest::newRow("1 KB declared, 32 MB inside")
            << quint32(1024) << qint64(32 * 1024 * 1024)
            << QStringLiteral("more than the 1024 bytes it declares");
        // libarchive finds a small excess itself, in the read that meets it.
        QTest::newRow("one byte more")
            << quint32(200 * 1024) << qint64(200 * 1024 + 1) << QStringLiteral("wrong size");
    }

    void memberLargerThanDeclaredIsStopped() {
        QFETCH(quint32, declared);
        QFETCH(qint64, actual);
        QFETCH(QString, problem);
        QTemporaryDir temp;
        const QString zip = temp.filePath(QStringLiteral("liar.zip"));
        writeLyingZip(zip, "ZEROS.DAT", QByteArray(actual, '\0'), declared);
        QCOMPARE(listArchive(zip).unpackedSize, qint64(declared));
        ProgressSeen seen;
        const QString failure = unpackArchive(
            zip, temp.filePath(QStringLiteral("games/liar")), [&seen](qint64 written, qint64) {
                ++seen.calls;
                seen.mostWritten = std::max(seen.mostWritten, written);
                return true;
            });
        QVERIFY2(failure.contains(problem), qPrintable(failure));
        QVERIFY2(seen.mostWritten <= declared,
                 qPrintable(QStringLiteral("%1 bytes written").arg(seen.mostWritten)));
        QCOMPARE(entriesOf(temp.path()), QStringList{QStringLiteral("liar.zip")});
    }

    // An archive that needs more than the file system has free is refused
    // before its first byte is written, on a real small file system.
    void archiveLargerThanTheFreeSpaceIsRefused_data() {
        QTest::addColumn<qint64>("memberSize");
        QTest::newRow("twice the free space") << qint64(2 * 1024 * 1024);
        QTest::newRow("a little more than the free space") << qint64(1024 * 1024 + 64 * 1024);
    }

    void archiveLargerThanTheFreeSpaceIsRefused() {
        QFETCH(qint64, memberSize);
        QTemporaryDir temp;
        const QString zip = temp.filePath(QStringLiteral("big.zip"));
        writeZip(zip, {fileMember("GAME.EXE", "MZ"), zerosMember("BIG.DAT", memberSize)});
        const QString disk = temp.filePath(QStringLiteral("disk"));
        const SmallFileSystem small(disk, 1024 * 1024);
        if (!small.mounted())
            QSKIP("a small file system cannot be mounted here (it needs root)");
        ProgressSeen seen;
        const QString failure =
            unpackArchive(zip, disk + QStringLiteral("/games/big"), [&seen](qint64, qint64) {
                ++seen.calls;
                return true;
            });
        QVERIFY2(failure.contains(QStringLiteral("free")), qPrintable(failure));
        QCOMPARE(seen.calls, qint64(0));
        QCOMPARE(entriesOf(disk), QStringList());
    }

    // An archive that fits the free space as declared but not in the
    // blocks the file system gives its files (each small file takes a
    // whole page): the disk fills while it unpacks, and the failure names
    // the full disk.
    void diskThatFillsWhileUnpackingIsNamed() {
        QTemporaryDir temp;
        const QString zip = temp.filePath(QStringLiteral("pages.zip"));
        QList<ArchiveMember> members =
            manyMembers(200, [](int i) { return zerosMember("S" + QByteArray::number(i), 2049); });
        members.append(zerosMember("BIG.DAT", 500 * 1024));
        writeZip(zip, members);
        const QString disk = temp.filePath(QStringLiteral("disk"));
        const SmallFileSystem small(disk, 1024 * 1024);
        if (!small.mounted())
            QSKIP("a small file system cannot be mounted here (it needs root)");
        const QString failure = unpackArchive(zip, disk + QStringLiteral("/games/pages"));
        QVERIFY2(failure.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(failure));
        QCOMPARE(entriesOf(disk), QStringList());
    }

    void fullDiskAndCancelRemoveThePartialFolder_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("disk full") << false;
        QTest::newRow("cancelled") << true;
    }

    void fullDiskAndCancelRemoveThePartialFolder() {
        QFETCH(bool, cancel);
        QTemporaryDir temp;
        const QString zip = temp.filePath(QStringLiteral("game.zip"));
        writeZip(zip, {fileMember("A.EXE", "MZ small"),
                       fileMember("BIG.DAT", QByteArray(256 * 1024, 'b'))});
        const QString games = temp.filePath(QStringLiteral("games"));
        QString failure;
        if (cancel) {
            // The callback cancels by returning false. The members hold 8 and 262144 bytes, so
            // A.EXE alone cannot reach the mark of 102400 and the stop comes with BIG.DAT.
            failure = unpackArchive(zip, games + QStringLiteral("/game"),
                                    [](qint64 written, qint64) { return written < 100 * 1024; });
        } else {
            // A limit of 65536 bytes lets A.EXE through and stops BIG.DAT, which imitates a disk
            // filling up midway.
            const kelvarin::test::FileSizeLimit limit(64 * 1024);
            failure = unpackArchive(zip, games + QStringLiteral("/game"));
        }
        QVERIFY(!failure.isEmpty());
        QVERIFY2(failure.contains(cancel ? QStringLiteral("cancelled")
                                         : QStringLiteral("could not be written")),
                 qPrintable(failure));
        // The games folder did not exist before the call, so it has to go too, not just games/game
        // inside it.
        QVERIFY(!QFileInfo::exists(games));
    }
};

QTEST_GUILESS_MAIN(TestArchiveUnpack)
#include "tst_archive_unpack.moc"
