// How a save replaces a file: through a symbolic link to its target, with
// the file's permissions kept, and with temporaries of killed writes removed
// while files that only look like them stay.

#include "autoexec/section_file.h"
#include "crash/save_plan.h"
#include "store/error.h"
#include "store/list_file.h"
#include "support/file_bytes.h"
#include "support/list_save.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using kelvarin::test::entriesOf;
using kelvarin::test::readBytes;
using kelvarin::test::saveList;
using kelvarin::test::writeBytes;

// Checks saves by doing one whole iteration of the save plan in a throwaway data folder, then
// reading the files back and comparing them with what the plan gives for the same number. An
// iteration writes the project list, the settings, the project index and the autoexec section, so
// one call exercises every kind of file. The tests share only the temporary folder, which must
// exist before a path or a store is asked for.
class TestAtomicSaves : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before every test function and again before each data row, so no row sees
    // the files or links of another.
    void init();
    void linkStaysLinkAndTargetGetsTheSave_data();
    void linkStaysLinkAndTargetGetsTheSave();
    void permissionsOfTheFileStay();
    void temporariesOfKilledWritesGoLookalikesStay();
    void failedSaveLeavesNoTemporary();

private:
    QString dataPath(const QString& name) const {
        return dir_->filePath(QStringLiteral("data/") + name);
    }
    // Builds a new store for each call, from the data folder's path alone.
    ProjectStore store() const {
        return ProjectStore(StorePaths::fromStartDir(dir_->filePath(QStringLiteral("data"))));
    }

    // Assigning a new folder in init() destroys the previous one, which removes its files from the
    // disk.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestAtomicSaves::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // mkpath makes the missing parents too, so this creates data as well as data/config.
    QVERIFY(QDir().mkpath(dataPath(QStringLiteral("config"))));
    // Lies beside data, not in it, so a link to it leads out of the data folder.
    QVERIFY(QDir().mkpath(dir_->filePath(QStringLiteral("elsewhere"))));
}

void TestAtomicSaves::linkStaysLinkAndTargetGetsTheSave_data() {
    QTest::addColumn<QString>("file");      // in the data folder
    QTest::addColumn<QStringList>("links"); // the link at `file` first, each pointing to the next
    QTest::addColumn<bool>("targetExists");

    // Relative to data itself; rows whose link lies in data/config put one more "../" in front.
    const QString elsewhere = QStringLiteral("../elsewhere/");
    QTest::newRow("settings file")
        << QStringLiteral("config/demo.ini")
        << QStringList{QStringLiteral("../") + elsewhere + QStringLiteral("demo.ini")} << true;
    QTest::newRow("project index")
        << QStringLiteral("projekt.INI") << QStringList{elsewhere + QStringLiteral("projekt.INI")}
        << true;
    QTest::newRow("list file") << QStringLiteral("projekt.dat")
                               << QStringList{elsewhere + QStringLiteral("projekt.dat")} << true;
    // Here data/config/demo.ini points to elsewhere/link.ini, which points to demo.ini in its own
    // folder, so the save must land in elsewhere/demo.ini.
    QTest::newRow("chain of two links")
        << QStringLiteral("config/demo.ini")
        << QStringList{QStringLiteral("../") + elsewhere + QStringLiteral("link.ini"),
                       QStringLiteral("demo.ini")}
        << true;
    QTest::newRow("dangling link")
        << QStringLiteral("config/demo.ini")
        << QStringList{QStringLiteral("../") + elsewhere + QStringLiteral("demo.ini")} << false;
}

void TestAtomicSaves::linkStaysLinkAndTargetGetsTheSave() {
    QFETCH(QString, file);
    QFETCH(QStringList, links);
    QFETCH(bool, targetExists);
    QString link = dataPath(file);
    for (const QString& next : links) {
        QVERIFY(QFile::link(next, link));
        // A relative link counts from the folder that holds it, so the next path is built from
        // there. After the last round this is the final target, which is not a link.
        link =
            QFileInfo(QFileInfo(link).absolutePath() + QLatin1Char('/') + next).absoluteFilePath();
    }
    const QString target = link;
    if (targetExists)
        writeBytes(target, "; kept\r\n");

    crash::saveIteration(store(), 7);

    // Renaming a new file onto the link's own path would leave a plain file here.
    QVERIFY(QFileInfo(dataPath(file)).isSymLink());
    const QByteArray saved = readBytes(target);
    QVERIFY2(saved.contains("7"), saved.constData());
    // The settings file and the index keep a foreign first line. The list does not, as
    // changeProjectList drops every entry that iteration 7 does not want, and a dangling link had
    // no earlier text to keep.
    QCOMPARE(saved.startsWith("; kept\r\n"), targetExists && file != QStringLiteral("projekt.dat"));
    QCOMPARE(store().loadProjectList(), crash::projectListFor(7));
    QCOMPARE(loadConfig(store(), crash::projectName).settings, crash::snapshotFor(7).settings);
    QCOMPARE(store().readTarget(crash::projectName), crash::snapshotFor(7).target);
    QCOMPARE(autoexec::readSectionFile(store().paths().configFilePath(crash::projectName)),
             std::optional(crash::autoexecLinesFor(7)));
}

void TestAtomicSaves::permissionsOfTheFileStay() {
    const QString config = dataPath(QStringLiteral("config/demo.ini"));
    writeBytes(config, "[cpu]\r\ncycles=1\r\n");
    QVERIFY(QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // Read back instead of reusing the flags set above, because Qt also reports flags for the
    // current user.
    const QFile::Permissions permissions = QFile::permissions(config);

    crash::saveIteration(store(), 3);

    QCOMPARE(QFile::permissions(config), permissions);
    // Proves that the file was really written; unchanged permissions on an untouched file would
    // show nothing.
    QCOMPARE(loadConfig(store(), crash::projectName).settings, crash::snapshotFor(3).settings);
}

void TestAtomicSaves::temporariesOfKilledWritesGoLookalikesStay() {
    const QStringList leftovers = {QStringLiteral(".projekt.dat.k3x9a.kelvarin-tmp"),
                                   QStringLiteral("config/.demo.ini.zz01.kelvarin-tmp")};
    // Each lacks part of the leftovers' pattern of leading dot, file name, random part and closing
    // .kelvarin-tmp; notes.kelvarin-tmp, for one, has no leading dot.
    const QStringList lookalikes = {QStringLiteral("projekt.dat.backup"),
                                    QStringLiteral("config/demo.ini.AbCdEf"),
                                    QStringLiteral("config/demo.ini.kelvarin-tmp.txt"),
                                    QStringLiteral("config/notes.kelvarin-tmp")};
    for (const QString& name : leftovers + lookalikes)
        writeBytes(dataPath(name), "[cpu]\r\ncycles=junk\r\n");

    // Loads see the files only, never what lies next to them.
    QCOMPARE(store().loadProjectList(), QByteArrayList());
    // There is no demo.ini yet, so the value comes from no file; "junk" here would mean a
    // neighbour had been read.
    QCOMPARE(loadConfig(store(), crash::projectName).settings.cycles, QStringLiteral("40000"));

    crash::saveIteration(store(), 5);

    for (const QString& name : leftovers)
        QVERIFY2(!QFileInfo::exists(dataPath(name)), qPrintable(name));
    for (const QString& name : lookalikes)
        QCOMPARE(readBytes(dataPath(name)), QByteArray("[cpu]\r\ncycles=junk\r\n"));
    // Compares the whole listing, so demo.ini must be the only newcomer.
    QCOMPARE(entriesOf(dataPath(QStringLiteral("config"))),
             (QStringList{QStringLiteral("demo.ini"), QStringLiteral("demo.ini.AbCdEf"),
                          QStringLiteral("demo.ini.kelvarin-tmp.txt"),
                          QStringLiteral("notes.kelvarin-tmp")}));
}

// A folder standing where the list file belongs makes the save fail, and afterwards the data
// folder must list just what it held before.
void TestAtomicSaves::failedSaveLeavesNoTemporary() {
    QVERIFY(QDir().mkdir(dataPath(QStringLiteral("projekt.dat"))));
    QVERIFY_THROWS_EXCEPTION(Error,
                             saveList(store().paths(), store().paths().projectListPath, {"demo"}));
    QCOMPARE(entriesOf(dataPath(QString())),
             (QStringList{QStringLiteral("config"), QStringLiteral("projekt.dat")}));
}

QTEST_GUILESS_MAIN(TestAtomicSaves)
#include "tst_atomic_saves.moc"
