// Projects created from import plans: new projects only, under free names,
// each file written once, read back by the store as the window shows them;
// a failed creation leaves the data folder byte for byte as it was.

#include "autoexec/autoexec_section.h"
#include "emulator/project_config.h"
#include "import/import_planner.h"
#include "import_fixtures.h"
#include "store/error.h"
#include "store/project_name.h"
#include "store/project_store.h"
#include "support/file_size_limit.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using kelvarin::test::entriesOf;
using kelvarin::test::filesUnder;
using kelvarin::test::makeFile;
using kelvarin::test::readBytes;
using kelvarin::test::texts;
using kelvarin::test::writeBytes;

namespace {

// Builds the input that createProjects takes. The target is made from the requested name, not the
// one finally given, and nothing creates that path. So a project stored as "Game (2)" still has
// filedir=/games/Game/GAME.EXE in the expected index.
NewProject newProject(const QString& name, const QByteArray& config = "[cpu]\r\ncycles=1\r\n") {
    NewProject project;
    project.name = name;
    project.config = config;
    project.target = QStringLiteral("/games/") + name + QStringLiteral("/GAME.EXE");
    return project;
}

} // namespace

// Each test works in a QTemporaryDir of its own, so no names or files carry over from one to the
// next.
class TestImportCreate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A name can be taken in two ways here: "Game" by its line in projekt.dat, "Stale" by a mere
    // file in the config folder. The 39-character name is free and must come back unchanged.
    void listedNamesGetFreeVariants() {
        QTemporaryDir data;
        writeBytes(data.filePath(QStringLiteral("projekt.dat")), "Game\r\n");
        writeBytes(data.filePath(QStringLiteral("projekt.INI")), "[Game]\r\nfiledir=/old\r\n");
        QVERIFY(QDir(data.path()).mkdir(QStringLiteral("config")));
        writeBytes(data.filePath(QStringLiteral("config/Game.ini")), "old project");
        writeBytes(data.filePath(QStringLiteral("config/Stale.ini")), "unlisted file");
        const ProjectStore store(StorePaths::fromStartDir(data.path()));
        // All four go in through one call, so a name given to an earlier project must count as
        // taken for the later ones.
        const QStringList names = store.createProjects(
            {newProject(QStringLiteral("Game")), newProject(QStringLiteral("GAME")),
             newProject(QStringLiteral("Stale")), newProject(QString(39, QLatin1Char('x')))});
        // Names are compared without regard to case. "GAME" meets the listed "Game", then "Game
        // (2)" handed out just before it, and so ends at (3).
        QCOMPARE(names, texts({"Game (2)", "GAME (3)", "Stale (2)"})
                            << QString(39, QLatin1Char('x')));
        // The old line stays first and the new names follow in the order they were passed, each
        // ended by CRLF.
        QCOMPARE(readBytes(data.filePath(QStringLiteral("projekt.dat"))),
                 QByteArray("Game\r\nGame (2)\r\nGAME (3)\r\nStale (2)\r\n") + QByteArray(39, 'x') +
                     "\r\n");
        // The old section must stay as it was, without gaining a lang line; the new sections are
        // appended with filedir and lang=0.
        QCOMPARE(readBytes(data.filePath(QStringLiteral("projekt.INI"))),
                 QByteArray("[Game]\r\nfiledir=/old\r\n"
                            "[Game (2)]\r\nfiledir=/games/Game/GAME.EXE\r\nlang=0\r\n"
                            "[GAME (3)]\r\nfiledir=/games/GAME/GAME.EXE\r\nlang=0\r\n"
                            "[Stale (2)]\r\nfiledir=/games/Stale/GAME.EXE\r\nlang=0\r\n[") +
                     QByteArray(39, 'x') + "]\r\nfiledir=/games/" + QByteArray(39, 'x') +
                     "/GAME.EXE\r\nlang=0\r\n");
        QCOMPARE(readBytes(data.filePath(QStringLiteral("config/Game.ini"))),
                 QByteArray("old project"));
        QCOMPARE(readBytes(data.filePath(QStringLiteral("config/Stale.ini"))),
                 QByteArray("unlisted file"));
        QCOMPARE(readBytes(data.filePath(QStringLiteral("config/Game (2).ini"))),
                 QByteArray("[cpu]\r\ncycles=1\r\n"));
        // The longest name's variant is shortened to the longest a name may be.
        QCOMPARE(freeNameVariant(QString(maxProjectNameLength, QLatin1Char('y')),
                                 [](const QString& name) {
                                     // This predicate answers "taken" for the full-length name of
                                     // y's. The variant drops 4 characters to make room for the 4
                                     // of " (2)", so it is just as long; the check for the closing
                                     // bracket is what lets it count as free.
                                     return name.size() == maxProjectNameLength &&
                                            !name.endsWith(QLatin1Char(')'));
                                 }),
                 QString(maxProjectNameLength - 4, QLatin1Char('y')) + QStringLiteral(" (2)"));
    }

    // A project named as the index's own section would share it: the first
    // import of a folder named "global" into an empty data folder, before any
    // [global] section exists, gets a free variant all the same.
    void indexOwnSectionNameGetsAFreeVariant() {
        QTemporaryDir data;
        const ProjectStore store(StorePaths::fromStartDir(data.path()));
        // "global" is refused with nothing on disk to clash with, and "GLOBAL" then finds "global
        // (2)" taken as well, whatever its case, and moves on to (3).
        QCOMPARE(store.createProjects(
                     {newProject(QStringLiteral("global")), newProject(QStringLiteral("GLOBAL"))}),
                 texts({"global (2)", "GLOBAL (3)"}));
        const QByteArray index = readBytes(data.filePath(QStringLiteral("projekt.INI")));
        // Lowering the case also catches a [GLOBAL] section. The section [global (2)] does not
        // match, because the bracket must follow the word directly. On failure the whole index is
        // printed.
        QVERIFY2(!index.toLower().contains("[global]"), index.constData());
    }

    // An unlisted file that a new project's file would match in another
    // letter case (copied from Windows) keeps its bytes, and the project
    // takes the next free name.
    void unlistedFilesTakeNamesInAnyCase_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("project");
        QTest::newRow("file upper case") << "config"
                                         << "STALE.INI"
                                         << "Stale";
        // Here the folder differs in case too. The new file is expected inside the existing
        // CONFIG, not in a second folder named config beside it.
        QTest::newRow("folder upper case") << "CONFIG"
                                           << "stale.ini"
                                           << "Stale";
        // É and é match only under Unicode case rules; folding ASCII letters alone would miss this
        // clash.
        QTest::newRow("accents") << "config" << QStringLiteral("\u00c9T\u00c9.ini")
                                 << QStringLiteral("\u00e9t\u00e9");
    }

    void unlistedFilesTakeNamesInAnyCase() {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, project);
        QTemporaryDir data;
        QVERIFY(QDir(data.path()).mkdir(folder));
        const QString configFolder = data.filePath(folder);
        writeBytes(configFolder + QLatin1Char('/') + file, "unlisted file");
        const ProjectStore store(StorePaths::fromStartDir(data.path()));
        QCOMPARE(store.createProjects({newProject(project)}),
                 QStringList{project + QStringLiteral(" (2)")});
        // The whole folder is compared, so a stray extra file fails the test just as a changed one
        // does.
        const QMap<QString, QByteArray> expected{
            {file, "unlisted file"},
            {project + QStringLiteral(" (2).ini"), "[cpu]\r\ncycles=1\r\n"}};
        QCOMPARE(filesUnder(configFolder), expected);
    }

    // The configuration files fit under the lowered size limit; the index
    // does not, and its write fails after theirs, or the list does not, and
    // its write fails after the index's.
    void failedCreationChangesNothing_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QByteArray>("index"); // empty: none
        QTest::addColumn<qint64>("limit");
        // The old index alone is 4024 bytes, far over the limit of 1024, while each configuration
        // file is 17 bytes.
        QTest::newRow("index too large")
            << QByteArray("Game\r\n")
            << "[Game]\r\nfiledir=/old\r\n" + QByteArray(4000, ';') + "\r\n"
            << qint64(1024);
        // Ten lines of 12 bytes and seventy of 13 make 1030 bytes, so the limit is 1038. With
        // "First" and "Second" added the list needs 1045 and fails, while the index, about 120
        // bytes, still fits.
        QByteArray longList;
        for (int i = 0; i < 80; ++i)
            longList += "Old game " + QByteArray::number(i) + "\r\n";
        // The new entries take 15 bytes.
        QTest::newRow("list too large, after the index")
            << longList << QByteArray("[Game]\r\nfiledir=/old\r\n") << qint64(longList.size() + 8);
        // With no index beforehand, undoing the creation means removing the new one, not putting
        // old bytes back.
        QTest::newRow("list too large, after the first index")
            << longList << QByteArray() << qint64(longList.size() + 8);
    }

    void failedCreationChangesNothing() {
        QFETCH(QByteArray, list);
        QFETCH(QByteArray, index);
        QFETCH(qint64, limit);
        QTemporaryDir data;
        writeBytes(data.filePath(QStringLiteral("projekt.dat")), list);
        // An empty column must leave the file absent, since an empty projekt.INI would be a
        // different starting state.
        if (!index.isEmpty())
            writeBytes(data.filePath(QStringLiteral("projekt.INI")), index);
        // Both snapshots are taken before the store is constructed, so anything its construction
        // left behind would show up as well.
        const auto before = filesUnder(data.path());
        const QStringList entries = entriesOf(data.path());
        const ProjectStore store(StorePaths::fromStartDir(data.path()));
        {
            // The inner block ends this object's life before the folder is read again for the
            // comparison.
            const kelvarin::test::FileSizeLimit lowered(static_cast<rlim_t>(limit));
            QVERIFY_THROWS_EXCEPTION(Error,
                                     store.createProjects({newProject(QStringLiteral("First")),
                                                           newProject(QStringLiteral("Second"))}));
        }
        QCOMPARE(filesUnder(data.path()), before);
        QCOMPARE(entriesOf(data.path()), entries);
    }

    // Follows one game the whole way: folder to plan, plan to NewProject, then store to disk and
    // back through the loading functions.
    void importedBundleReadsBackAsPlanned() {
        QTemporaryDir temp;
        const QString root = temp.filePath(QStringLiteral("Game"));
        makeFile(root, QStringLiteral("dosbox.conf"),
                 "[sblaster]\nsbtype=sb16\nirq=5\n[mouse]\nmouse_sensitivity=70\n"
                 "[autoexec]\nmount c .\nc:\necho ready\nGAME.EXE\nexit\n");
        makeFile(root, QStringLiteral("GAME.EXE"));
        // constFirst needs a non-empty list; the folder made above holds one game and so yields a
        // plan.
        const ImportPlan plan =
            planImport(root, temp.filePath(QStringLiteral("games"))).constFirst();
        NewProject project;
        project.name = plan.name;
        project.config = projectConfig(plan);
        project.target = plan.target;
        const QString dataFolder = temp.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(dataFolder));
        const ProjectStore store(StorePaths::fromStartDir(dataFolder));
        QCOMPARE(store.createProjects({project}), QStringList{QStringLiteral("Game")});
        const ProjectConfig config = loadConfig(store, QStringLiteral("Game"));
        QCOMPARE(config.settings.sbIrq, QStringLiteral("5"));
        QCOMPARE(config.settings.sensitivity, QStringLiteral("70"));
        QVERIFY(config.settings.sbEnabled);
        QCOMPARE(store.readTarget(QStringLiteral("Game")), root + QStringLiteral("/GAME.EXE"));
        // Of the five autoexec lines, the mount, the program and the exit are not among those read
        // back; the program is checked above as the target instead.
        QCOMPARE(autoexec::readSection(readBytes(dataFolder + QStringLiteral("/config/Game.ini"))),
                 QByteArrayList({"c:", "echo ready"}));
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestImportCreate)
#include "tst_import_create.moc"
