// Path texts of the data folder, file-name lookup regardless of letter case,
// and which texts can name a project.

#include "store/file_lookup.h"
#include "store/project_name.h"
#include "store/store_paths.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using kelvarin::test::writeBytes;

class TestStorePaths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formsPathsFromStartDir_data();
    void formsPathsFromStartDir();
    void configFileKeepsTheWholeName_data();
    void configFileKeepsTheWholeName();
    void lookupIgnoresLetterCase_data();
    void lookupIgnoresLetterCase();
    void projectNameProblems_data();
    void projectNameProblems();
};

void TestStorePaths::formsPathsFromStartDir_data() {
    QTest::addColumn<QString>("startDir");
    QTest::addColumn<QString>("listPath");
    QTest::addColumn<QString>("indexBase");
    QTest::addColumn<QString>("indexPath");
    QTest::addColumn<QString>("configDir");

    QTest::newRow("plain") << "/data/games"
                           << "/data/games/projekt.dat"
                           << "/data/games/projekt"
                           << "/data/games/projekt.INI"
                           << "/data/games/config/";
    QTest::newRow("trailing separator kept") << "/data/"
                                             << "/data//projekt.dat"
                                             << "/data//projekt"
                                             << "/data//projekt.INI"
                                             << "/data//config/";
    QTest::newRow("dotted folder") << "/data/my.dir"
                                   << "/data/my.dir/projekt.dat"
                                   << "/data/my.dir/projekt"
                                   << "/data/my.dir/projekt.INI"
                                   << "/data/my.dir/config/";
    QTest::newRow("colon in folder") << "/mnt/a:b"
                                     << "/mnt/a:b/projekt.dat"
                                     << "/mnt/a:b/projekt"
                                     << "/mnt/a:b/projekt.INI"
                                     << "/mnt/a:b/config/";
}

void TestStorePaths::formsPathsFromStartDir() {
    QFETCH(QString, startDir);
    QFETCH(QString, listPath);
    QFETCH(QString, indexBase);
    QFETCH(QString, indexPath);
    QFETCH(QString, configDir);

    const StorePaths paths = StorePaths::fromStartDir(startDir);
    QCOMPARE(paths.startDir, startDir);
    QCOMPARE(paths.projectListPath, listPath);
    QCOMPARE(paths.projectIndexBase, indexBase);
    QCOMPARE(paths.projectIndexPath(), indexPath);
    QCOMPARE(paths.configDir, configDir);
}

void TestStorePaths::configFileKeepsTheWholeName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");

    QTest::newRow("plain") << "demo"
                           << "/d/config/demo.ini";
    QTest::newRow("dotted: one file for settings, launch and editor") << "my.game"
                                                                      << "/d/config/my.game.ini";
    QTest::newRow("trailing dot") << "game."
                                  << "/d/config/game..ini";
    QTest::newRow("blanks inside") << "Monkey Island 2"
                                   << "/d/config/Monkey Island 2.ini";
    QTest::newRow("empty") << ""
                           << "/d/config/.ini";
}

void TestStorePaths::configFileKeepsTheWholeName() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(StorePaths::fromStartDir(QStringLiteral("/d")).configFilePath(name), path);
}

void TestStorePaths::lookupIgnoresLetterCase_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("formed");
    QTest::addColumn<QString>("resolved");

    QTest::newRow("copied from Windows in capitals")
        << QStringList{QStringLiteral("DEMO.INI")} << "demo.ini"
        << "DEMO.INI";
    QTest::newRow("index in mixed case")
        << QStringList{QStringLiteral("Projekt.ini")} << "projekt.INI"
        << "Projekt.ini";
    QTest::newRow("exact spelling preferred")
        << QStringList{QStringLiteral("DEMO.INI"), QStringLiteral("demo.ini")} << "demo.ini"
        << "demo.ini";
    QTest::newRow("several spellings: first in code-point order")
        << QStringList{QStringLiteral("demo.Ini"), QStringLiteral("Demo.ini"),
                       QStringLiteral("DEMO.ini")}
        << "demo.INI"
        << "DEMO.ini";
    QTest::newRow("new file spelled as formed")
        << QStringList{QStringLiteral("other.ini")} << "projekt.INI"
        << "projekt.INI";
    QTest::newRow("hidden name of the empty project")
        << QStringList{QStringLiteral(".INI")} << ".ini"
        << ".INI";
    QTest::newRow("wildcard characters are plain characters")
        << QStringList{QStringLiteral("ab.ini")} << "a*.ini"
        << "a*.ini";
    QTest::newRow("folder of another spelling is found too")
        << QStringList{QStringLiteral("PROJEKT.DAT/")} << "projekt.dat"
        << "PROJEKT.DAT";
    QTest::newRow("config folder copied from Windows")
        << QStringList{QStringLiteral("CONFIG/DEMO.INI")} << "config/demo.ini"
        << "CONFIG/DEMO.INI";
    QTest::newRow("new file in a folder of another spelling")
        << QStringList{QStringLiteral("CONFIG/")} << "config/demo.ini"
        << "CONFIG/demo.ini";
    QTest::newRow("doubled separator kept")
        << QStringList{QStringLiteral("Config/Demo.ini")} << "/config/demo.ini"
        << "/Config/Demo.ini";
    QTest::newRow("missing folder keeps its spelling")
        << QStringList{QStringLiteral("other/")} << "config/demo.ini"
        << "config/demo.ini";
    QTest::newRow("missing folder in an empty data folder") << QStringList() << "config/demo.ini"
                                                            << "config/demo.ini";
}

void TestStorePaths::lookupIgnoresLetterCase() {
    QFETCH(QStringList, existing);
    QFETCH(QString, formed);
    QFETCH(QString, resolved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& name : existing) {
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path()));
        if (!name.endsWith(QLatin1Char('/')))
            writeBytes(dir.filePath(name), "x");
    }
    // Joined by hand: QDir::filePath would fold a doubled separator.
    const QString base = dir.path() + QLatin1Char('/');
    QCOMPARE(resolveCaseInsensitive(base + formed), base + resolved);
}

void TestStorePaths::projectNameProblems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");

    QTest::newRow("plain") << "demo" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks inside") << "Monkey Island 2" << false;
    QTest::newRow("dot") << "my.game" << false;
    QTest::newRow("umlaut") << QStringLiteral("Spiel ä") << false;
    QTest::newRow("opening bracket") << "[demo" << false;
    QTest::newRow("backslash") << "a\\b" << true;
    QTest::newRow("slash") << "a/b" << true;
    QTest::newRow("drive colon") << "c:game" << true;
    QTest::newRow("closing bracket") << "a]b" << true;
    QTest::newRow("leading blank") << " demo" << true;
    QTest::newRow("trailing blank") << "demo " << true;
    QTest::newRow("leading tab") << "\tdemo" << true;
    QTest::newRow("line feed") << "a\nb" << true;
    QTest::newRow("carriage return") << "a\rb" << true;
    QTest::newRow("NUL") << QString(QChar(0)) << true;
}

void TestStorePaths::projectNameProblems() {
    QFETCH(QString, name);
    QFETCH(bool, refused);
    QCOMPARE(!projectNameProblem(name).isEmpty(), refused);
}

QTEST_GUILESS_MAIN(TestStorePaths)
#include "tst_store_paths.moc"
