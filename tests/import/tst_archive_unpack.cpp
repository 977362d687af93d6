// Archives unpacked for an import: a game's zip planned from its members and
// unpacked into the games folder; hostile archives (members outside the
// folder, links out, a size bomb) refused before anything is written; a full
// disk or a cancel leaves no partial folder behind.

#include "import/archive_unpack.h"
#include "import/import_planner.h"
#include "import_fixtures.h"
#include "support/file_size_limit.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using kelvarin::test::ArchiveMember;
using kelvarin::test::fileMember;
using kelvarin::test::filesUnder;
using kelvarin::test::linkMember;
using kelvarin::test::readBytes;
using kelvarin::test::writeZip;
using kelvarin::test::zerosMember;

// Builds small zip archives in a temporary folder and runs them through two calls: planImport,
// which works out where the game would go, and unpackArchive, which writes it there. Both report
// trouble as text, and an empty text means success. After a failure the tests look at the file
// system as well as at the message. The metatype declaration lets a list of members travel through
// a QTest data column.
Q_DECLARE_METATYPE(QList<ArchiveMember>)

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
