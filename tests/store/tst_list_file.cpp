// The project list file: how lines split into entries, how entries are
// written, and the errors of a list file that cannot be read or written.

#include "store/error.h"
#include "store/list_file.h"
#include "store/project_store.h"
#include "support/file_bytes.h"
#include "support/list_save.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using kelvarin::test::entriesOf;
using kelvarin::test::filesUnder;
using kelvarin::test::rawBytes;
using kelvarin::test::readBytes;
using kelvarin::test::saveList;
using kelvarin::test::writeBytes;

namespace {

// Each entry is read as a C string and so ends at its first NUL. Rows whose entries hold a NUL
// therefore build their list from rawBytes instead.
QByteArrayList list(std::initializer_list<const char*> entries) {
    QByteArrayList result;
    for (const char* entry : entries)
        result.append(entry);
    return result;
}

} // namespace

class TestListFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void loadsEntriesAndSavesThemWithCrLf_data();
    void loadsEntriesAndSavesThemWithCrLf();
    void entryWithNulKeepsEveryFileOfTheFolder();
    void missingFileGivesAnEmptyList();
    void usesTheFileOfAnotherLetterCase();
    void unreadableFileRaisesTheOpenError();
    void unwritableFileRaisesTheCreateErrorAndStays_data();
    void unwritableFileRaisesTheCreateErrorAndStays();

private:
    // Owns the folder of the current test. Replacing it deletes the previous folder with its
    // content, so no test or data row sees files of another.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Qt Test calls this before each test function and again before each data row. A failed check here
// keeps that test function from running.
void TestListFile::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// `content` is what stands on disk, `entries` what a load must make of it, and `saved` what a save
// of those entries must write. `saved` differs from `content` where a line ended in something
// other than CR LF or in nothing.
void TestListFile::loadsEntriesAndSavesThemWithCrLf_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("entries");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("CR LF") << QByteArray("default\r\ndemo\r\n") << list({"default", "demo"})
                           << QByteArray("default\r\ndemo\r\n");
    QTest::newRow("LF only") << QByteArray("default\ndemo\n") << list({"default", "demo"})
                             << QByteArray("default\r\ndemo\r\n");
    QTest::newRow("CR only") << QByteArray("default\rdemo\r") << list({"default", "demo"})
                             << QByteArray("default\r\ndemo\r\n");
    // CR ends "a", LF ends "b", CR LF ends "c", and "d" has no line end, yet counts as an entry
    // and gets CR LF when saved.
    QTest::newRow("mixed") << QByteArray("a\rb\nc\r\nd") << list({"a", "b", "c", "d"})
                           << QByteArray("a\r\nb\r\nc\r\nd\r\n");
    QTest::newRow("blank middle line")
        << QByteArray("a\r\n\r\nc\r\n") << list({"a", "", "c"}) << QByteArray("a\r\n\r\nc\r\n");
    // The first CR has no LF right after it, so it ends "a" alone. The CR LF that follows then
    // ends an empty line, which gives the entry "".
    QTest::newRow("CR then CR LF is two line ends")
        << QByteArray("a\r\r\nb") << list({"a", "", "b"}) << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("LF then CR is two line ends")
        << QByteArray("a\n\rb") << list({"a", "", "b"}) << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("last line without line end")
        << QByteArray("a\r\nb") << list({"a", "b"}) << QByteArray("a\r\nb\r\n");
    // One empty entry, unlike the empty file below, which has none. Saving keeps them apart: two
    // bytes here, no bytes there.
    QTest::newRow("only a line end") << QByteArray("\r\n") << list({""}) << QByteArray("\r\n");
    QTest::newRow("empty file") << QByteArray() << QByteArrayList() << QByteArray();
    QTest::newRow("NUL inside an entry kept")
        << rawBytes("a\r\nb\0c\r\nd\r\n") << QByteArrayList{"a", rawBytes("b\0c"), "d"}
        << rawBytes("a\r\nb\0c\r\nd\r\n");
    // An entry of NUL bytes alone is not empty: CR ends the first, LF ends "x" and its NUL, CR LF
    // ends the pair of NULs, and the last NUL has no line end.
    QTest::newRow("NUL entries and lone line ends")
        << rawBytes("\0\rx\0\n\0\0\r\n\0")
        << QByteArrayList{rawBytes("\0"), rawBytes("x\0"), rawBytes("\0\0"), rawBytes("\0")}
        << rawBytes("\0\r\nx\0\r\n\0\0\r\n\0\r\n");
    QTest::newRow("blanks and duplicates kept")
        << QByteArray(" a \r\ndemo\r\ndemo\r\n") << list({" a ", "demo", "demo"})
        << QByteArray(" a \r\ndemo\r\ndemo\r\n");
    // These bytes are not valid UTF-8, so a detour through QString would replace them and the
    // saved bytes would differ.
    QTest::newRow("bytes of any encoding kept")
        << QByteArray("Spiel \xc4\r\n\xff\xfe\r\n") << list({"Spiel \xc4", "\xff\xfe"})
        << QByteArray("Spiel \xc4\r\n\xff\xfe\r\n");
}

void TestListFile::loadsEntriesAndSavesThemWithCrLf() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, entries);
    QFETCH(QByteArray, saved);

    const ProjectStore store(StorePaths::fromStartDir(dir_->path()));
    const QString file = store.paths().projectListPath;
    writeBytes(file, content);
    QCOMPARE(store.loadProjectList(), entries);
    saveList(store.paths(), store.paths().projectListPath, entries);
    QCOMPARE(readBytes(file), saved);
    // The second load reads the normalised file, which shows that changing the line ends altered
    // no entry.
    QCOMPARE(store.loadProjectList(), entries);
}

// A list whose second entry holds a NUL: every entry is loaded, and a save of
// the loaded list leaves each file of the data folder as it was.
void TestListFile::entryWithNulKeepsEveryFileOfTheFolder() {
    // Keys are paths relative to the data folder, so the map can be compared directly with
    // filesUnder. The list already ends every line in CR LF, so its save must give the same bytes.
    // "gamma" stands after the NUL and has its own config file, which must outlast the save.
    const QMap<QString, QByteArray> files = {
        {QStringLiteral("projekt.dat"), rawBytes("alpha\r\nbe\0ta\r\ngamma\r\ndelta\r\n")},
        {QStringLiteral("config/alpha.ini"), "[cpu]\r\ncycles=1000\r\n"},
        {QStringLiteral("config/gamma.ini"), "[cpu]\r\ncycles=3000\r\n"},
        {QStringLiteral("projekt.INI"), "[alpha]\r\nfiledir=/games/alpha\r\n"}};
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("config")));
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        writeBytes(dir_->filePath(file.key()), file.value());
    const ProjectStore store(StorePaths::fromStartDir(dir_->path()));

    const QByteArrayList entries = store.loadProjectList();
    QCOMPARE(entries, (QByteArrayList{"alpha", rawBytes("be\0ta"), "gamma", "delta"}));
    saveList(store.paths(), store.paths().projectListPath, entries);

    QCOMPARE(filesUnder(dir_->path()), files);
}

void TestListFile::missingFileGivesAnEmptyList() {
    const ProjectStore store(StorePaths::fromStartDir(dir_->path()));
    QCOMPARE(store.loadProjectList(), QByteArrayList());
    // A load must not create the file it failed to find.
    QVERIFY(!QFileInfo::exists(store.paths().projectListPath));
}

void TestListFile::usesTheFileOfAnotherLetterCase() {
    const QString windowsSpelling = dir_->filePath(QStringLiteral("PROJEKT.DAT"));
    writeBytes(windowsSpelling, "default\r\n");
    const ProjectStore store(StorePaths::fromStartDir(dir_->path()));
    QCOMPARE(store.loadProjectList(), list({"default"}));
    saveList(store.paths(), store.paths().projectListPath, list({"default", "demo"}));
    QCOMPARE(readBytes(windowsSpelling), QByteArray("default\r\ndemo\r\n"));
    // Comparing the names shows that the save kept the existing spelling and put no second list
    // beside it.
    QCOMPARE(entriesOf(dir_->path(), QDir::Files), QStringList{QStringLiteral("PROJEKT.DAT")});
}

void TestListFile::unreadableFileRaisesTheOpenError() {
    const QString file = dir_->filePath(QStringLiteral("projekt.dat"));
    // A folder at the path makes the open fail even for a user whom file permissions do not stop.
    QVERIFY(QDir().mkdir(file));
    try {
        loadListFile(file);
        // QFAIL records the failure and returns from the test, so a load that raises nothing
        // cannot pass by skipping the catch block.
        QFAIL("the load did not fail");
    } catch (const Error& error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot open the file %1").arg(file));
    }
}

void TestListFile::unwritableFileRaisesTheCreateErrorAndStays_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folderAtPath");

    QTest::newRow("folder at the file's path") << "projekt.dat" << true;
    QTest::newRow("missing folder") << "gone/projekt.dat" << false;
}

void TestListFile::unwritableFileRaisesTheCreateErrorAndStays() {
    QFETCH(QString, name);
    QFETCH(bool, folderAtPath);

    const QString file = dir_->filePath(name);
    if (folderAtPath)
        QVERIFY(QDir().mkdir(file));
    try {
        // The target is passed apart from the store's paths, so the second row can aim at a folder
        // that does not exist.
        saveList(StorePaths::fromStartDir(dir_->path()), file, list({"default"}));
        QFAIL("the save did not fail");
    } catch (const Error& error) {
        QCOMPARE(error.message(), QStringLiteral("Cannot create the file %1").arg(file));
    }
    // In the first row the folder must outlast the failed save; in the second, no folder may have
    // appeared at the path.
    QCOMPARE(QFileInfo(file).isDir(), folderAtPath);
    QCOMPARE(entriesOf(dir_->path(), QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_list_file.moc"
