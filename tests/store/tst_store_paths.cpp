// Path texts of the data folder, file-name lookup regardless of letter case,
// and which texts can name a project.

#include "store/file_lookup.h"
#include "store/project_name.h"
#include "store/store_paths.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

using namespace kelvarin;
using kelvarin::test::writeBytes;

// Checks three functions against tables of rows: how path texts are joined, how a formed path is
// matched to the spelling on disk, and whether a name is refused. Qt Test pairs the slots by name:
// it calls the one ending in _data first to fill the table, then the plain one once per row, where
// QFETCH reads the columns by their names. The lookup tests make real entries in a new temporary
// folder and compare whole paths. Three of them differ in timing: a lookup just after the entries
// are made, one after an earlier lookup in the same settled folder, and one after the folder has
// changed.
class TestStorePaths : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formsPathsFromStartDir_data();
    void formsPathsFromStartDir();
    void configFileKeepsTheWholeName_data();
    void configFileKeepsTheWholeName();
    void lookupIgnoresLetterCase_data();
    void lookupIgnoresLetterCase();
    void rememberedListingFindsTheSameNames_data();
    void rememberedListingFindsTheSameNames();
    void lookupSeesChangesBetweenLookups_data();
    void lookupSeesChangesBetweenLookups();
    void projectNameProblems_data();
    void projectNameProblems();
};

// The expected texts pin plain joining: startDir comes back as passed in, one slash and a fixed
// name follow, and only configDir ends in a slash. The index suffix is in capitals, unlike the
// ".ini" of the config files.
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
    // The separator is added even when one is there, so "/data/" gives "/data//projekt.dat". The
    // lookup must then cope with such a path, which its row for the doubled separator covers.
    QTest::newRow("trailing separator kept") << "/data/"
                                             << "/data//projekt.dat"
                                             << "/data//projekt"
                                             << "/data//projekt.INI"
                                             << "/data//config/";
    // The index base has no suffix, so its last dot is in the folder name. Cutting a suffix off
    // the whole text would turn "/data/my.dir/projekt" into "/data/my".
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
    // Cutting at the dot would give "my.ini", and "my.game" would then share a file with any other
    // name starting in "my.".
    QTest::newRow("dotted: one file for settings, launch and editor") << "my.game"
                                                                      << "/d/config/my.game.ini";
    // The name's own dot stays and the suffix brings another, so "game." and "game" have different
    // files.
    QTest::newRow("trailing dot") << "game."
                                  << "/d/config/game..ini";
    QTest::newRow("blanks inside") << "Monkey Island 2"
                                   << "/d/config/Monkey Island 2.ini";
    // An empty name is legal, as the name rules further down confirm, and its file is ".ini", a
    // hidden file on Unix.
    QTest::newRow("empty") << ""
                           << "/d/config/.ini";
}

void TestStorePaths::configFileKeepsTheWholeName() {
    QFETCH(QString, name);
    QFETCH(QString, path);
    QCOMPARE(StorePaths::fromStartDir(QStringLiteral("/d")).configFilePath(name), path);
}

// Entries in "existing" are relative to the temporary folder, and a closing slash makes a folder.
// Rows with spellings that differ only in case need a file system that tells them apart; elsewhere
// they would be one file.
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
    // None of the three equals "demo.INI", so order decides: capitals come before small letters,
    // which puts "DEMO.ini" before "Demo.ini" and "demo.Ini". The entries are made in another
    // order, so taking the one made first would fail.
    QTest::newRow("several spellings: first in code-point order")
        << QStringList{QStringLiteral("demo.Ini"), QStringLiteral("Demo.ini"),
                       QStringLiteral("DEMO.ini")}
        << "demo.INI"
        << "DEMO.ini";
    QTest::newRow("new file spelled as formed")
        << QStringList{QStringLiteral("other.ini")} << "projekt.INI"
        << "projekt.INI";
    // The lookup has to see hidden entries: a listing without dot files would miss ".INI" and
    // return ".ini".
    QTest::newRow("hidden name of the empty project")
        << QStringList{QStringLiteral(".INI")} << ".ini"
        << ".INI";
    // Used as a name filter, "a*.ini" would match "ab.ini". The name has to come back unchanged
    // instead.
    QTest::newRow("wildcard characters are plain characters")
        << QStringList{QStringLiteral("ab.ini")} << "a*.ini"
        << "a*.ini";
    QTest::newRow("folder of another spelling is found too")
        << QStringList{QStringLiteral("PROJEKT.DAT/")} << "projekt.dat"
        << "PROJEKT.DAT";
    QTest::newRow("config folder copied from Windows")
        << QStringList{QStringLiteral("CONFIG/DEMO.INI")} << "config/demo.ini"
        << "CONFIG/DEMO.INI";
    // Each part of the path is matched by itself: the folder takes the spelling on disk, while the
    // file, not found in it, keeps the one asked for.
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
    // Case folding has to reach beyond ASCII: U+00C4 and U+00E4 are the same letter in capital and
    // small form.
    QTest::newRow("umlaut in capitals")
        << QStringList{QStringLiteral("\u00c4RGER.INI"), QStringLiteral("other.ini")}
        << QStringLiteral("\u00e4rger.ini") << QStringLiteral("\u00c4RGER.INI");
}

void TestStorePaths::lookupIgnoresLetterCase() {
    QFETCH(QStringList, existing);
    QFETCH(QString, formed);
    QFETCH(QString, resolved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& name : existing) {
        // For "CONFIG/DEMO.INI" path() gives the folder CONFIG, and for "PROJEKT.DAT/" it gives
        // PROJEKT.DAT itself, so one call makes both parent folders and folder entries.
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path()));
        if (!name.endsWith(QLatin1Char('/')))
            writeBytes(dir.filePath(name), "x");
    }
    // Joined by hand: QDir::filePath would fold a doubled separator.
    const QString base = dir.path() + QLatin1Char('/');
    QCOMPARE(resolveCaseInsensitive(base + formed), base + resolved);
}

namespace {

// Files, and folders for names ending in "/", in the folder `base`.
void makeEntries(const QString& base, const QStringList& names) {
    // The names are appended directly, so base must end in a slash.
    for (const QString& name : names) {
        QVERIFY(QDir(base).mkpath(QFileInfo(base + name).path()));
        if (!name.endsWith(QLatin1Char('/')))
            writeBytes(base + name, "x");
    }
}

// Long enough after the folders' last change for their listings to be kept.
void waitForListingsToSettle() {
    // The sum has the finer unit of its two terms, and qSleep takes milliseconds, so
    // listingSettleTime must not be declared in a finer unit than that.
    QTest::qSleep(int((listingSettleTime + std::chrono::milliseconds(50)).count()));
}

} // namespace

// A listing kept from an earlier lookup in the same folder gives the same
// answers as a fresh one.
void TestStorePaths::rememberedListingFindsTheSameNames_data() {
    // The same table serves both tests, so a row added there is checked with a fresh listing and
    // with a kept one.
    lookupIgnoresLetterCase_data();
}

void TestStorePaths::rememberedListingFindsTheSameNames() {
    QFETCH(QStringList, existing);
    QFETCH(QString, formed);
    QFETCH(QString, resolved);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = dir.path() + QLatin1Char('/');
    makeEntries(base, existing);
    waitForListingsToSettle();
    // Lists the folders on the way to `formed` and keeps their listings.
    const QString otherName = QFileInfo(base + formed).path() + QStringLiteral("/unlisted.ini");
    // No row makes "unlisted.ini", so its spelling must survive. Only the end is compared because
    // the folder may be respelled, as from "config" to "CONFIG".
    QVERIFY(resolveCaseInsensitive(otherName).endsWith(QStringLiteral("/unlisted.ini")));
    QCOMPARE(resolveCaseInsensitive(base + formed), base + resolved);
}

void TestStorePaths::lookupSeesChangesBetweenLookups_data() {
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("formed");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("from"); // renamed to `to`; removed when `to` is empty
    QTest::addColumn<QString>("to");   // made when `from` is empty, a folder when ending in "/"
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("settled");

    const auto rows = [](const char* name, const QStringList& existing, const char* formed,
                         const char* before, const char* from, const char* to, const char* after) {
        // Each call adds two rows with the same data, differing in whether the folder has settled
        // before the first lookup.
        for (const bool settled : {false, true}) {
            const QByteArray when = settled ? " (listing kept)" : " (right after a change)";
            QTest::newRow(name + when)
                << existing << QString::fromUtf8(formed) << QString::fromUtf8(before)
                << QString::fromUtf8(from) << QString::fromUtf8(to) << QString::fromUtf8(after)
                << settled;
        }
    };
    rows("file of another case made", {QStringLiteral("other.ini")}, "demo.ini", "demo.ini", "",
         "DEMO.INI", "DEMO.INI");
    rows("file renamed to another case", {QStringLiteral("DEMO.INI")}, "demo.ini", "DEMO.INI",
         "DEMO.INI", "Demo.ini", "Demo.ini");
    rows("file removed", {QStringLiteral("DEMO.INI")}, "demo.ini", "DEMO.INI", "DEMO.INI", "",
         "demo.ini");
    // The exact spelling wins as soon as it exists, although "DEMO.INI" is still there and sorts
    // first.
    rows("file of the exact name made", {QStringLiteral("DEMO.INI")}, "demo.ini", "DEMO.INI", "",
         "demo.ini", "demo.ini");
    // Finding the earlier match still in place is not enough: "DEMO.INI" sorts before "demo.Ini"
    // and must replace it as the answer.
    rows("earlier spelling made", {QStringLiteral("demo.Ini")}, "demo.ini", "demo.Ini", "",
         "DEMO.INI", "DEMO.INI");
    rows("config folder renamed", {QStringLiteral("CONFIG/DEMO.INI")}, "config/demo.ini",
         "CONFIG/DEMO.INI", "CONFIG", "Config", "Config/DEMO.INI");
    // Making this file changes the listing of CONFIG but not that of the folder above it, so
    // noticing changes in the top folder alone would not do.
    rows("file made in a config folder of another case", {QStringLiteral("CONFIG/")},
         "config/demo.ini", "CONFIG/demo.ini", "", "CONFIG/Demo.INI", "CONFIG/Demo.INI");
    rows("config folder of another case made", {QStringLiteral("other/")}, "config/demo.ini",
         "config/demo.ini", "", "CONFIG/", "CONFIG/demo.ini");
}

void TestStorePaths::lookupSeesChangesBetweenLookups() {
    QFETCH(QStringList, existing);
    QFETCH(QString, formed);
    QFETCH(QString, before);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, after);
    QFETCH(bool, settled);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = dir.path() + QLatin1Char('/');
    makeEntries(base, existing);
    // The wait comes before the first lookup and none follows the change. Without it, both changes
    // fall close together, and the folder's time stamp may be equal before and after the second
    // one.
    if (settled)
        waitForListingsToSettle();
    QCOMPARE(resolveCaseInsensitive(base + formed), base + before);
    // One of three changes is made: an entry is added, a file removed, or a file or folder
    // renamed. QFile::remove does not take folders, so a row with an empty "to" must name a file.
    if (from.isEmpty())
        makeEntries(base, {to});
    else if (to.isEmpty())
        QVERIFY(QFile::remove(base + from));
    else
        QVERIFY(QDir(base).rename(from, to));
    QCOMPARE(resolveCaseInsensitive(base + formed), base + after);
}

void TestStorePaths::projectNameProblems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");

    QTest::newRow("plain") << "demo" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks inside") << "Monkey Island 2" << false;
    QTest::newRow("dot") << "my.game" << false;
    QTest::newRow("umlaut") << QStringLiteral("Spiel ä") << false;
    // Brackets are not treated alike: an opening one is accepted, while the closing one in "a]b"
    // is refused.
    QTest::newRow("opening bracket") << "[demo" << false;
    QTest::newRow("backslash") << "a\\b" << true;
    QTest::newRow("slash") << "a/b" << true;
    QTest::newRow("drive colon") << "c:game" << true;
    QTest::newRow("closing bracket") << "a]b" << true;
    // Blanks are refused only at the ends; "Monkey Island 2" passes.
    QTest::newRow("leading blank") << " demo" << true;
    QTest::newRow("trailing blank") << "demo " << true;
    QTest::newRow("leading tab") << "\tdemo" << true;
    QTest::newRow("line feed") << "a\nb" << true;
    QTest::newRow("carriage return") << "a\rb" << true;
    // Built from a QChar because the literal "\0" would arrive as an empty string, which is an
    // accepted name.
    QTest::newRow("NUL") << QString(QChar(0)) << true;
}

void TestStorePaths::projectNameProblems() {
    QFETCH(QString, name);
    QFETCH(bool, refused);
    // An empty answer means the name can be used. The test checks only whether a problem is
    // reported, so the wording can change freely.
    QCOMPARE(!projectNameProblem(name).isEmpty(), refused);
}

// Starts a QCoreApplication, so no display is needed. The moc output is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStorePaths)
#include "tst_store_paths.moc"
