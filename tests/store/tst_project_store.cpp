// A project's settings in its configuration file and the project index: what
// a load gives, what a save writes and in which order, and what a failing
// save leaves behind.

#include "emulator/project_config.h"
#include "store/error.h"
#include "store/list_update.h"
#include "store/project_store.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using kelvarin::test::filesUnder;
using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;
using namespace Qt::StringLiterals;

// Saves and loads projects in a fresh temporary folder and compares both the values read and the
// bytes left on disk. init gives each row its own folder and store, so no test depends on another.
// Rows of file contents and expected values reach the tests through QFETCH, which is why
// EmulatorSettings is made a metatype. sampleSnapshot and newConfigFile are two sides of one save,
// the input and the configuration file it produces, and describe turns settings into text that can
// be compared.
Q_DECLARE_METATYPE(EmulatorSettings)

namespace {

// The settings a project has before anything is stored for it.
EmulatorSettings storedDefaults() {
    EmulatorSettings s;
    s.cycles = QStringLiteral("40000");
    s.sbBase = QStringLiteral("220");
    s.sbIrq = QStringLiteral("7");
    s.sbDma = QStringLiteral("1");
    s.sbHdma = QStringLiteral("5");
    s.emsSize = QStringLiteral("4");
    s.xmsSize = QStringLiteral("8");
    s.sensitivity = QStringLiteral("100");
    // The flags not named here keep the value a newly made EmulatorSettings has.
    s.sbEnabled = true;
    s.sbAdlib = true;
    return s;
}

// A save as the main window makes it: masked fields padded where their mask
// keeps blanks.
ProjectSave sampleSnapshot() {
    ProjectSave snapshot;
    EmulatorSettings& s = snapshot.settings;
    s.cycles = QStringLiteral("3000");
    s.sbBase = QStringLiteral("220");
    s.sbIrq = QStringLiteral("7");
    s.sbDma = QStringLiteral("1");
    s.sbHdma = QStringLiteral("5");
    s.sbEnabled = true;
    s.sbAdlib = false;
    s.sbCms = true;
    s.speakerSinewave = false;
    s.speakerTandy = true;
    // The padding goes into the file as it stands: newConfigFile has emssize=4 followed by three
    // blanks. A load drops it, so a test that compares loaded settings with this snapshot has to
    // replace the three padded fields first.
    s.emsSize = QStringLiteral("4   ");
    s.xmsSize = QStringLiteral("8   ");
    s.fullscreen = true;
    s.autolock = false;
    s.sensitivity = QStringLiteral("100     ");
    snapshot.useLanguage = true;
    snapshot.languageFile = QStringLiteral("/usr/share/dosbox/de.lng");
    snapshot.target = QStringLiteral("/games/demo/DEMO.EXE");
    snapshot.dosboxPath = QStringLiteral("/usr/bin/dosbox");
    return snapshot;
}

// Joins the fields in a fixed order, so that a failing comparison prints both sets whole;
// storedDefaults begins 40000|220|7|1|5|on|on. A field added to EmulatorSettings has to be added
// here as well, or the tests would pass whatever value it holds.
QString describe(const EmulatorSettings& s) {
    const auto flag = [](bool set) { return set ? QStringLiteral("on") : QStringLiteral("off"); };
    return QStringList{s.cycles,
                       s.sbBase,
                       s.sbIrq,
                       s.sbDma,
                       s.sbHdma,
                       flag(s.sbEnabled),
                       flag(s.sbAdlib),
                       flag(s.sbCms),
                       flag(s.speakerSinewave),
                       flag(s.speakerTandy),
                       s.emsSize,
                       s.xmsSize,
                       flag(s.fullscreen),
                       flag(s.autolock),
                       s.sensitivity}
        .join(QLatin1Char('|'));
}

// The configuration file that saving sampleSnapshot makes for a new project, byte for byte. Order
// of sections and keys, CRLF line ends and trailing blanks all count, so a change to the order in
// which a save writes has to be made here too. The loading tests also use it as input.
const QByteArray newConfigFile =
    "[cpu]\r\ncycles=3000\r\n"
    "[sblaster]\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma=5\r\n"
    "enabled=true\r\nadlib=false\r\ncms=true\r\n"
    "[speaker]\r\nsinewave=false\r\ntandy=true\r\n"
    "[dos]\r\nemssize=4   \r\nxmssize=8   \r\n"
    "[sdl]\r\nsensitivity=100     \r\nfullscreen=true\r\nautolock=false\r\n"
    "[dosbox]\r\nlanguage=/usr/share/dosbox/de.lng\r\n";

// A file of data/, beside this test; a missing one ends the run.
QByteArray golden(const char* name) {
    const QByteArray bytes =
        readBytes(QFINDTESTDATA(QStringLiteral("data/") + QLatin1String(name)));
    // readBytes answers a missing file with a marker instead of failing; without this check the
    // marker would be written and compared as if it were file content.
    if (bytes == kelvarin::test::missingFileBytes)
        qFatal("golden file %s missing", name);
    return bytes;
}

} // namespace

// Qt Test fills a table from the slot ending in _data and then runs the slot of the same name once
// for each row, with init before every run.
class TestProjectStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void savesANewProjectInWriteOrder();
    void handWrittenConfigKeepsAllButTheWrittenKeys();
    void byteOrderMarkIsSkippedAndKept();
    void loadsSettings_data();
    void loadsSettings();
    void saveThenLoadGivesTheSettings();
    void unrecognisedBooleanIsSavedAsFalse();
    void savesTheLanguageChoice_data();
    void savesTheLanguageChoice();
    void readsTheLanguageFile_data();
    void readsTheLanguageFile();
    void readsTheLanguageFlag_data();
    void readsTheLanguageFlag();
    void readsTheDosboxLocation_data();
    void readsTheDosboxLocation();
    void readsTheTarget_data();
    void readsTheTarget();
    void loadsAProjectWithOneReadOfEachFile_data();
    void loadsAProjectWithOneReadOfEachFile();
    void secondLoadSeesFilesChangedSinceTheFirst();
    void writesIndexItems();
    void defaultProjectSharesItsSectionWithTheFileFlag();
    void emptyDosboxPathKeepsTheStoredExecutable();
    void missingConfigFolderFailsBeforeAnyWrite();
    void failingIndexWriteSavesNothing();
    void dottedNameUsesOneFile();
    void usesFilesSpelledInAnotherLetterCase();
    void deletesTheConfigFile_data();
    void findsTheFileHoldingAName_data();
    void findsTheFileHoldingAName();
    void deletesTheConfigFile();

private:
    // Both paths come from the store's own StorePaths, so a test touches the file the store itself
    // names. Tests about other spellings build their paths from the folder instead.
    QString configFile(const QString& name) const { return store_->paths().configFilePath(name); }
    QString indexFile() const { return store_->paths().projectIndexPath(); }
    // As Delete removes it: in a change under the list's lock.
    void deleteConfigFile(const QString& name) const {
        // Lives to the end of the function, so the lock covers both calls below. The list's own
        // write() is not called, so the project list is not rewritten.
        ListUpdate change(store_->paths());
        store_->deleteConfigFile(change.files(), name);
        change.files().commit();
    }

    // Declared before store_, so that destruction runs the other way: first the store, then the
    // folder its paths lead into.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ProjectStore> store_;
};

void TestProjectStore::init() {
    // The new folder is made before the old one is released, so the two paths differ; releasing
    // the old one deletes it with what the previous run left in it.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // A save does not make this folder but fails without it, so each run starts with one;
    // missingConfigFolderFailsBeforeAnyWrite takes it away again.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("config")));
    store_ = std::make_unique<ProjectStore>(StorePaths::fromStartDir(dir_->path()));
}

void TestProjectStore::savesANewProjectInWriteOrder() {
    saveProject(*store_, QStringLiteral("demo"), sampleSnapshot());
    QCOMPARE(readBytes(configFile(QStringLiteral("demo"))), newConfigFile);
    // A section the index lacks is added at its end, so the order shows the order of writing: the
    // executable under [global] first, then the project's target and language flag.
    QCOMPARE(readBytes(indexFile()),
             QByteArray("[global]\r\nfilename=/usr/bin/dosbox\r\n"
                        "[demo]\r\nfiledir=/games/demo/DEMO.EXE\r\nlang=1\r\n"));
}

void TestProjectStore::handWrittenConfigKeepsAllButTheWrittenKeys() {
    writeBytes(configFile(QStringLiteral("demo")), golden("hand_written.ini"));
    saveProject(*store_, QStringLiteral("demo"), sampleSnapshot());
    // The whole file is compared, so a byte changed outside the keys that a save writes fails the
    // test as well.
    QCOMPARE(readBytes(configFile(QStringLiteral("demo"))), golden("hand_written.expected"));
}

// Files that an editor saved with a UTF-8 byte-order mark: their first
// section is read, and a save writes its keys there and keeps the mark.
void TestProjectStore::byteOrderMarkIsSkippedAndKept() {
    // In both files the section after the mark holds a value checked below. If the mark were taken
    // as part of the first line, that header would not be recognised: the file flag would read as
    // false and cycles would fall back to 40000.
    const QByteArray mark = "\xef\xbb\xbf";
    writeBytes(indexFile(), mark + "[default]\r\nfile=1\r\n[demo]\r\nfiledir=/g\r\nlang=0\r\n");
    writeBytes(configFile(QStringLiteral("demo")), mark + "[cpu]\r\ncycles=1234\r\n");

    QVERIFY(store_->readUseChosenDosbox());
    QCOMPARE(loadConfig(*store_, QStringLiteral("demo")).settings.cycles, QStringLiteral("1234"));
    QCOMPARE(store_->readTarget(QStringLiteral("demo")), QStringLiteral("/g"));
    saveProject(*store_, QStringLiteral("demo"), sampleSnapshot());

    // The existing [demo] is updated where it stands, while [global], which this index lacked,
    // goes to the end. The configuration file held nothing but [cpu], the first section of a new
    // file, so it comes out as newConfigFile behind the mark. The map also proves that no lock or
    // temporary is left.
    QCOMPARE(filesUnder(dir_->path()),
             (QMap<QString, QByteArray>{
                 {QStringLiteral("config/demo.ini"), mark + newConfigFile},
                 {QStringLiteral("projekt.INI"),
                  mark + "[default]\r\nfile=1\r\n[demo]\r\nfiledir=/games/demo/DEMO.EXE\r\n"
                         "lang=1\r\n[global]\r\nfilename=/usr/bin/dosbox\r\n"}}));
}

void TestProjectStore::loadsSettings_data() {
    QTest::addColumn<QByteArray>("content"); // "<none>": no file
    QTest::addColumn<EmulatorSettings>("expected");

    QTest::newRow("no file gives the defaults") << QByteArray("<none>") << storedDefaults();
    QTest::newRow("empty file gives the defaults") << QByteArray() << storedDefaults();

    EmulatorSettings all = sampleSnapshot().settings;
    // The blanks that the save put after these three values are gone once they are loaded.
    all.emsSize = QStringLiteral("4");
    all.xmsSize = QStringLiteral("8");
    all.sensitivity = QStringLiteral("100");
    QTest::newRow("every field") << newConfigFile << all;

    // Text other than true turns a flag off instead of leaving the default: enabled=TRUE and
    // adlib=1 switch off two flags that storedDefaults has on. The lines of this row end in a bare
    // LF, which is read as well as CRLF.
    EmulatorSettings booleans = storedDefaults();
    booleans.sbEnabled = false;
    booleans.sbAdlib = false;
    booleans.sbCms = true;
    QTest::newRow("booleans set only for exactly true")
        << QByteArray("[sblaster]\nenabled=TRUE\nadlib=1\ncms=true\n[sdl]\nfullscreen=True\n")
        << booleans;

    // A key that is present counts as stored even with nothing after the equals sign, so the 40000
    // of the defaults does not come back.
    EmulatorSettings emptyCycles = storedDefaults();
    emptyCycles.cycles = QString();
    QTest::newRow("present but empty cycles read empty")
        << QByteArray("[cpu]\r\ncycles=\r\n") << emptyCycles;

    EmulatorSettings capitals = storedDefaults();
    capitals.cycles = QStringLiteral("max");
    capitals.fullscreen = true;
    QTest::newRow("sections and keys in capitals")
        << QByteArray("[CPU]\r\nCYCLES=max\r\n[SDL]\r\nFullScreen=true\r\n") << capitals;

    // Defaults apply key by key, not section by section: [sdl] is there, yet sensitivity still
    // reads as 100.
    EmulatorSettings noSensitivity = storedDefaults();
    noSensitivity.autolock = true;
    QTest::newRow("sdl without sensitivity")
        << QByteArray("[sdl]\r\nautolock=true\r\n") << noSensitivity;
}

void TestProjectStore::loadsSettings() {
    QFETCH(QByteArray, content);
    QFETCH(EmulatorSettings, expected);

    if (content != "<none>")
        writeBytes(configFile(QStringLiteral("demo")), content);
    QCOMPARE(describe(loadConfig(*store_, QStringLiteral("demo")).settings), describe(expected));
}

void TestProjectStore::saveThenLoadGivesTheSettings() {
    ProjectSave snapshot = sampleSnapshot();
    snapshot.settings.emsSize = QStringLiteral("16");
    snapshot.settings.xmsSize = QStringLiteral("32");
    snapshot.settings.sensitivity = QStringLiteral("50");
    // Off here but on in the defaults, so the comparison holds only if the load takes the flag
    // from the file.
    snapshot.settings.sbEnabled = false;
    snapshot.settings.autolock = true;
    saveProject(*store_, QStringLiteral("demo"), snapshot);
    QCOMPARE(describe(loadConfig(*store_, QStringLiteral("demo")).settings),
             describe(snapshot.settings));
}

void TestProjectStore::unrecognisedBooleanIsSavedAsFalse() {
    writeBytes(configFile(QStringLiteral("demo")), "[sblaster]\r\nenabled=TRUE\r\n");
    ProjectSave snapshot = sampleSnapshot();
    // The load has already turned TRUE into off, so what is saved back is false, and the user's
    // spelling is overwritten in the file. The line stays at the top because a save edits a
    // section where it finds it.
    snapshot.settings = loadConfig(*store_, QStringLiteral("demo")).settings;
    saveProject(*store_, QStringLiteral("demo"), snapshot);
    QVERIFY(readBytes(configFile(QStringLiteral("demo")))
                .startsWith("[sblaster]\r\nenabled=false\r\n"));
}

void TestProjectStore::savesTheLanguageChoice_data() {
    QTest::addColumn<bool>("useLanguage");
    QTest::addColumn<QString>("languageFile");
    QTest::addColumn<QByteArray>("languageLine");
    QTest::addColumn<QByteArray>("langLine");

    QTest::newRow("ticked with a file")
        << true << "/l/de.lng" << QByteArray("language=/l/de.lng\r\n") << QByteArray("lang=1\r\n");
    // "File" is also what loadConfig gives when no language is stored. A save writes it out like a
    // path, and the flag in the index is still set.
    QTest::newRow("ticked without a file")
        << true << "File" << QByteArray("language=File\r\n") << QByteArray("lang=1\r\n");
    // Unticking empties the stored language as well as clearing the flag, so the path is not kept
    // for a later tick: the next load gives an empty text.
    QTest::newRow("unticked") << false << "/l/de.lng" << QByteArray("language=\r\n")
                              << QByteArray("lang=0\r\n");
}

void TestProjectStore::savesTheLanguageChoice() {
    QFETCH(bool, useLanguage);
    QFETCH(QString, languageFile);
    QFETCH(QByteArray, languageLine);
    QFETCH(QByteArray, langLine);

    ProjectSave snapshot = sampleSnapshot();
    snapshot.useLanguage = useLanguage;
    snapshot.languageFile = languageFile;
    saveProject(*store_, QStringLiteral("demo"), snapshot);
    // In a new project [dosbox] is the last section of the configuration file and lang the last
    // key of the index, so the ends of both files are enough to check.
    QVERIFY(readBytes(configFile(QStringLiteral("demo"))).endsWith("[dosbox]\r\n" + languageLine));
    QVERIFY(readBytes(indexFile()).endsWith(langLine));
    QCOMPARE(store_->readProjectEntry(QStringLiteral("demo")).useLanguage, useLanguage);
}

void TestProjectStore::readsTheLanguageFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("stored") << QByteArray("[dosbox]\r\nlanguage=/l/de.lng\r\n") << "/l/de.lng";
    QTest::newRow("stored empty") << QByteArray("[dosbox]\r\nlanguage=\r\n") << "";
    // Absence gives the word File, whether the key or the whole file is missing; a stored empty
    // value, as in the row above, stays empty. Code that tests for "no language" has to expect
    // both.
    QTest::newRow("missing key") << QByteArray("[dosbox]\r\nmachine=svga_s3\r\n") << "File";
    QTest::newRow("missing file") << QByteArray("<none>") << "File";
}

void TestProjectStore::readsTheLanguageFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    if (content != "<none>")
        writeBytes(configFile(QStringLiteral("demo")), content);
    QCOMPARE(loadConfig(*store_, QStringLiteral("demo")).languageFile, expected);
}

// "as written": the stored text is what a write of the flag read would
// store ("1" or "0"), so a load may leave it unwritten.
void TestProjectStore::readsTheLanguageFlag_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<bool>("asWritten");

    QTest::newRow("1") << QByteArray("[demo]\r\nlang=1\r\n") << true << true;
    // Read as a number with its prefix, this is 16, and a number other than 0 means on. A write
    // would store "1", so the text does not count as written.
    QTest::newRow("0x10") << QByteArray("[demo]\r\nlang=0x10\r\n") << true << false;
    QTest::newRow("2") << QByteArray("[demo]\r\nlang=2\r\n") << true << false;
    QTest::newRow("0") << QByteArray("[demo]\r\nlang=0\r\n") << false << true;
    // The value is 0 and the flag off, but the text differs from the "0" a write would store.
    QTest::newRow("00") << QByteArray("[demo]\r\nlang=00\r\n") << false << false;
    // Blanks around the key and the value are dropped before the text is compared with "1".
    QTest::newRow("blanks around 1") << QByteArray("[demo]\r\nlang = 1 \r\n") << true << true;
    QTest::newRow("no number") << QByteArray("[demo]\r\nlang=on\r\n") << false << false;
    // Without a flag under [demo] the answer is off and not as written, the same as for text that
    // is no number, so a load cannot take the stored state for a finished one.
    QTest::newRow("other project's flag") << QByteArray("[other]\r\nlang=1\r\n") << false << false;
    QTest::newRow("no index") << QByteArray("<none>") << false << false;
}

void TestProjectStore::readsTheLanguageFlag() {
    QFETCH(QByteArray, content);
    QFETCH(bool, expected);
    QFETCH(bool, asWritten);

    if (content != "<none>")
        writeBytes(indexFile(), content);
    const ProjectEntry entry = store_->readProjectEntry(QStringLiteral("demo"));
    QCOMPARE(entry.useLanguage, expected);
    QCOMPARE(entry.useLanguageStoredAsWritten, asWritten);
}

void TestProjectStore::readsTheDosboxLocation_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("useChosen");
    QTest::addColumn<QString>("dosboxPath");

    QTest::newRow("chosen") << QByteArray(
                                   "[default]\r\nfile=1\r\n[global]\r\nfilename=/x/dosbox\r\n")
                            << true << "/x/dosbox";
    // An empty path that is stored stays empty; the word none in the rows below stands for a
    // filename key that is not there at all.
    QTest::newRow("stored empty path")
        << QByteArray("[default]\r\nfile=0\r\n[global]\r\nfilename=\r\n") << false << "";
    QTest::newRow("nothing stored")
        << QByteArray("[global]\r\nlangname=/l/de.lng\r\n") << false << "none";
    QTest::newRow("no index") << QByteArray("<none>") << false << "none";
}

void TestProjectStore::readsTheDosboxLocation() {
    QFETCH(QByteArray, content);
    QFETCH(bool, useChosen);
    QFETCH(QString, dosboxPath);

    if (content != "<none>")
        writeBytes(indexFile(), content);
    QCOMPARE(store_->readUseChosenDosbox(), useChosen);
    QCOMPARE(store_->readDosboxPath(), dosboxPath);
}

void TestProjectStore::readsTheTarget_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("stored") << QByteArray("[demo]\r\nfiledir=/games/demo\r\n") << "/games/demo";
    QTest::newRow("section in other letter case") << QByteArray("[DEMO]\r\nFILEDIR=/g\r\n") << "/g";
    // A target that is not stored reads as an empty text, with no placeholder word like the none
    // of the DOSBox path.
    QTest::newRow("missing") << QByteArray("[demo]\r\nlang=1\r\n") << "";
}

void TestProjectStore::readsTheTarget() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    writeBytes(indexFile(), content);
    QCOMPARE(store_->readTarget(QStringLiteral("demo")), expected);
}

void TestProjectStore::loadsAProjectWithOneReadOfEachFile_data() {
    QTest::addColumn<QByteArray>("config"); // "<none>": no file
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<EmulatorSettings>("settings");
    QTest::addColumn<QString>("languageFile");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("useLanguage");

    EmulatorSettings all = sampleSnapshot().settings;
    all.emsSize = QStringLiteral("4");
    all.xmsSize = QStringLiteral("8");
    all.sensitivity = QStringLiteral("100");
    QTest::newRow("everything stored")
        << newConfigFile
        << QByteArray("[global]\r\nfilename=/usr/bin/dosbox\r\n"
                      "[demo]\r\nfiledir=/games/demo/DEMO.EXE\r\nlang=1\r\n[other]\r\nlang=0\r\n")
        << all << "/usr/share/dosbox/de.lng"
        << "/games/demo/DEMO.EXE" << true;
    QTest::newRow("nothing stored")
        << QByteArray("<none>") << QByteArray("[other]\r\nlang=1\r\n") << storedDefaults() << "File"
        << "" << false;
    EmulatorSettings capitals = storedDefaults();
    capitals.cycles = QStringLiteral("max");
    // [DOSBOX] has no key of its own, and language=/l belongs to [sdl], so the language file falls
    // back to File. In the index [x] likewise ends the empty [DEMO], and its filedir and lang are
    // not taken for the project's.
    QTest::newRow("capitals, keys of the next sections not taken")
        << QByteArray("[CPU]\r\nCYCLES=max\r\n[DOSBOX]\r\n[sdl]\r\nlanguage=/l\r\n")
        << QByteArray("[DEMO]\r\n[x]\r\nfiledir=/x\r\nlang=1\r\n") << capitals << "File"
        << "" << false;
    // DOSBox files the keys after the header of a section it does not know
    // under the section before it.
    QTest::newRow("capitals, a key under an unknown section read under the one before")
        << QByteArray("[CPU]\r\nCYCLES=max\r\n[DOSBOX]\r\n[x]\r\nlanguage=/l\r\n")
        << QByteArray("[DEMO]\r\n[x]\r\nfiledir=/x\r\nlang=1\r\n") << capitals << "/l"
        << "" << false;
}

void TestProjectStore::loadsAProjectWithOneReadOfEachFile() {
    QFETCH(QByteArray, config);
    QFETCH(QByteArray, index);
    QFETCH(EmulatorSettings, settings);
    QFETCH(QString, languageFile);
    QFETCH(QString, target);
    QFETCH(bool, useLanguage);

    if (config != "<none>")
        writeBytes(configFile(QStringLiteral("demo")), config);
    writeBytes(indexFile(), index);
    // One call gives everything the configuration file holds for the project, settings and
    // language file together; readProjectEntry below does the same for the target and the flag in
    // the index.
    const ProjectConfig loaded = loadConfig(*store_, QStringLiteral("demo"));
    QCOMPARE(describe(loaded.settings), describe(settings));
    QCOMPARE(loaded.languageFile, languageFile);
    const ProjectEntry entry = store_->readProjectEntry(QStringLiteral("demo"));
    QCOMPARE(entry.target, target);
    QCOMPARE(entry.useLanguage, useLanguage);
}

// Each load reads the files afresh: a configuration file made, changed or
// spelled anew between two loads, in a config folder of many files, is seen
// by the second.
void TestProjectStore::secondLoadSeesFilesChangedSinceTheFirst() {
    for (int i = 0; i < 200; ++i)
        writeBytes(configFile(QStringLiteral("other%1").arg(i)), "[cpu]\r\ncycles=1\r\n");
    writeBytes(indexFile(), "[demo]\r\nfiledir=/a\r\nlang=0\r\n");
    const QString demo = QStringLiteral("demo");
    // None of the 200 files belongs to demo, so the defaults apply. This load comes first so that
    // anything the store remembered about the folder would be out of date from here on.
    QCOMPARE(loadConfig(*store_, demo).settings.cycles, QStringLiteral("40000"));
    QCOMPARE(store_->readProjectEntry(demo).target, QStringLiteral("/a"));

    // Written past the store, and in capitals: the second load has to look into the folder again
    // and match the name without regard to letter case. The index, in contrast, is changed through
    // the store itself.
    writeBytes(dir_->filePath(QStringLiteral("config/DEMO.INI")), "[cpu]\r\ncycles=max\r\n");
    store_->writeLanguageFlag(demo, true);
    QCOMPARE(loadConfig(*store_, demo).settings.cycles, QStringLiteral("max"));
    QVERIFY(store_->readProjectEntry(demo).useLanguage);

    QVERIFY(QDir(dir_->path())
                .rename(QStringLiteral("config/DEMO.INI"), QStringLiteral("config/Demo.ini")));
    // Name and content have both changed since the last load, so neither a remembered path nor
    // remembered settings would give 3000.
    writeBytes(dir_->filePath(QStringLiteral("config/Demo.ini")), "[cpu]\r\ncycles=3000\r\n");
    QCOMPARE(loadConfig(*store_, demo).settings.cycles, QStringLiteral("3000"));
    // Loaded once more with nothing changed in between: a repeated load has to give the same
    // answer.
    QCOMPARE(loadConfig(*store_, demo).settings.cycles, QStringLiteral("3000"));
}

void TestProjectStore::writesIndexItems() {
    store_->writeUseChosenDosbox(true);
    store_->writeDosboxPath(QStringLiteral("/x/dosbox"));
    store_->writeLanguageFileChoice(QStringLiteral("/l/de.lng"));
    store_->writeLanguageFlag(QStringLiteral("demo"), true);
    // The second write replaces file=1 on its own line; [default] keeps its place at the top and
    // no second file key appears.
    store_->writeUseChosenDosbox(false);
    QCOMPARE(readBytes(indexFile()),
             QByteArray("[default]\r\nfile=0\r\n"
                        "[global]\r\nfilename=/x/dosbox\r\nlangname=/l/de.lng\r\n"
                        "[demo]\r\nlang=1\r\n"));
}

// The index keeps the file flag in [default], which is also the section of a project named
// default. Saving that project has to add filedir and lang behind file=1 and leave the flag
// readable.
void TestProjectStore::defaultProjectSharesItsSectionWithTheFileFlag() {
    store_->writeUseChosenDosbox(true);
    saveProject(*store_, QStringLiteral("default"), sampleSnapshot());
    QCOMPARE(readBytes(indexFile()),
             QByteArray("[default]\r\nfile=1\r\nfiledir=/games/demo/DEMO.EXE\r\nlang=1\r\n"
                        "[global]\r\nfilename=/usr/bin/dosbox\r\n"));
    QVERIFY(store_->readUseChosenDosbox());
}

void TestProjectStore::emptyDosboxPathKeepsTheStoredExecutable() {
    const QByteArray index = "[global]\r\nfilename=/x/dosbox\r\n";
    writeBytes(indexFile(), index);
    ProjectSave snapshot = sampleSnapshot();
    // With no path in the snapshot the save leaves filename out altogether. Writing it empty would
    // wipe the executable stored earlier for all projects, since [global] is not tied to one of
    // them.
    snapshot.dosboxPath.clear();
    saveProject(*store_, QStringLiteral("demo"), snapshot);
    QCOMPARE(readBytes(indexFile()),
             index + "[demo]\r\nfiledir=/games/demo/DEMO.EXE\r\nlang=1\r\n");
}

void TestProjectStore::missingConfigFolderFailsBeforeAnyWrite() {
    QVERIFY(QDir(store_->paths().configDir).removeRecursively());
    const QByteArray index = "[demo]\r\nfiledir=/old\r\nlang=0\r\n";
    writeBytes(indexFile(), index);
    try {
        saveProject(*store_, QStringLiteral("demo"), sampleSnapshot());
        // Reached only if the save returned normally; QFAIL records the failure and leaves the
        // test function.
        QFAIL("the save did not fail");
    } catch (const Error& error) {
        QCOMPARE(error.message(), cannotWriteMessage(configFile(QStringLiteral("demo"))));
    }
    // Nothing stood in the way of writing the index itself, so its old bytes show that the save
    // gave up without touching it. The check below shows that the missing folder was not made on
    // the way either.
    QCOMPARE(readBytes(indexFile()), index);
    QVERIFY(!QFileInfo::exists(store_->paths().configDir));
}

// The Save is one change: an index that cannot be written keeps the
// configuration file as it was too.
void TestProjectStore::failingIndexWriteSavesNothing() {
    // A file cannot take the place of a folder, whatever rights the test runs with, so the write
    // of the index is sure to fail while the configuration file could be written.
    QVERIFY(QDir().mkdir(indexFile()));
    const QByteArray oldConfig = "[cpu]\r\ncycles=max\r\n";
    writeBytes(configFile(QStringLiteral("demo")), oldConfig);
    try {
        saveProject(*store_, QStringLiteral("demo"), sampleSnapshot());
        QFAIL("the save did not fail");
    } catch (const Error& error) {
        QCOMPARE(error.message(), cannotWriteMessage(indexFile()));
    }
    QCOMPARE(readBytes(configFile(QStringLiteral("demo"))), oldConfig);
    QVERIFY(QFileInfo(indexFile()).isDir());
    // Hidden entries are listed too, because a change keeps its temporaries beside the files under
    // names that begin with a dot; one left behind would show up here.
    QCOMPARE(QDir(store_->paths().configDir)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("demo.ini")});
}

void TestProjectStore::dottedNameUsesOneFile() {
    const QString name = QStringLiteral("my.game");
    saveProject(*store_, name, sampleSnapshot());
    // The ending is added to the whole name. If .game were taken for a file ending and replaced,
    // the project would land in my.ini and share it with a project named my.
    QCOMPARE(QDir(store_->paths().configDir).entryList(QDir::Files),
             QStringList{QStringLiteral("my.game.ini")});
    QCOMPARE(loadConfig(*store_, name).settings.cycles, QStringLiteral("3000"));
    QCOMPARE(loadConfig(*store_, name).languageFile, QStringLiteral("/usr/share/dosbox/de.lng"));
    deleteConfigFile(name);
    QCOMPARE(QDir(store_->paths().configDir).entryList(QDir::Files), QStringList());
}

void TestProjectStore::usesFilesSpelledInAnotherLetterCase() {
    // init built the store while the folder was still called config, so the store has to find the
    // present spelling when it is used, not when it is made.
    QVERIFY(QDir(dir_->path()).rename(QStringLiteral("config"), QStringLiteral("CONFIG")));
    const QString config = dir_->filePath(QStringLiteral("CONFIG/DEMO.INI"));
    const QString index = dir_->filePath(QStringLiteral("Projekt.ini"));
    writeBytes(config, "[CPU]\r\nCYCLES=max\r\n");
    writeBytes(index, "[DEMO]\r\nFILEDIR=/g\r\n");

    QCOMPARE(loadConfig(*store_, QStringLiteral("demo")).settings.cycles, QStringLiteral("max"));
    QCOMPARE(store_->readTarget(QStringLiteral("demo")), QStringLiteral("/g"));
    saveProject(*store_, QStringLiteral("demo"), sampleSnapshot());
    // Section and key names keep the spelling found in the file, with the new value put in; what
    // the file lacked is added in the store's own lower case.
    QVERIFY(readBytes(config).startsWith("[CPU]\r\nCYCLES=3000\r\n[sblaster]\r\n"));
    QVERIFY(readBytes(index).startsWith("[DEMO]\r\nFILEDIR=/games/demo/DEMO.EXE\r\nlang=1\r\n"));
    // The two listings prove that the save went into the existing files: no demo.ini beside
    // DEMO.INI, and no second config folder or index beside the ones found.
    QCOMPARE(QDir(dir_->filePath(QStringLiteral("CONFIG"))).entryList(QDir::Files),
             QStringList{QStringLiteral("DEMO.INI")});
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("CONFIG"), QStringLiteral("Projekt.ini")}));
}

void TestProjectStore::deletesTheConfigFile_data() {
    QTest::addColumn<QString>("existing"); // ending in "/": a folder
    QTest::addColumn<QStringList>("left");

    QTest::newRow("exact spelling") << "demo.ini" << QStringList();
    QTest::newRow("other letter case") << "Demo.INI" << QStringList();
    QTest::newRow("other project's file stays")
        << "demo2.ini" << QStringList{QStringLiteral("demo2.ini")};
    // Deleting takes away files only. A folder of that name is left where it is, and the call does
    // not fail over it, just as it does not when nothing is there.
    QTest::newRow("folder at the path stays")
        << "demo.ini/" << QStringList{QStringLiteral("demo.ini")};
    QTest::newRow("nothing there") << "" << QStringList();
}

void TestProjectStore::deletesTheConfigFile() {
    QFETCH(QString, existing);
    QFETCH(QStringList, left);

    const QDir config(store_->paths().configDir);
    if (existing.endsWith(QLatin1Char('/')))
        QVERIFY(config.mkdir(existing.chopped(1)));
    else if (!existing.isEmpty())
        writeBytes(config.filePath(existing), "[cpu]\r\ncycles=1\r\n");
    deleteConfigFile(QStringLiteral("demo"));
    QCOMPARE(config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), left);
}

void TestProjectStore::findsTheFileHoldingAName_data() {
    QTest::addColumn<QString>("existing"); // in the config folder; ending in "/": a folder
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("holder"); // relative to the data folder; empty: none

    // Holds [global] and a project alpha, neither of which matches a name looked for below, so a
    // row finds a holder only through what it adds.
    const QByteArray index = "[global]\r\nfilename=/usr/bin/dosbox\r\n[alpha]\r\nfiledir=/a\r\n";
    QTest::newRow("configuration file") << "Keen.ini" << index << "Keen"
                                        << "config/Keen.ini";
    QTest::newRow("file in other letters") << "KEEN (2).INI" << index << "keen (2)"
                                           << "config/KEEN (2).INI";
    QTest::newRow("file in other accented letters")
        << u"\u00c9CLAIR.ini"_s << index << u"\u00e9clair"_s << u"config/\u00c9CLAIR.ini"_s;
    // Unlike for a delete, a folder counts here: it occupies the path where the project's file
    // would have to go.
    QTest::newRow("folder where the file would be") << "keen.ini/" << index << "Keen"
                                                    << "config/keen.ini";
    QTest::newRow("index section in other letters") << "" << index + "[KEEN]\r\nfiledir=/k\r\n"
                                                    << "keen"
                                                    << "projekt.INI";
    // With both present the configuration file is the one reported, not the index.
    QTest::newRow("file before the index") << "keen.ini" << index + "[keen]\r\n"
                                           << "keen"
                                           << "config/keen.ini";
    // Neither is a match: the file belongs to the project Keen (2), and keen=1 is a key that falls
    // under [alpha], not a section.
    QTest::newRow("another name's file and key") << "Keen (2).ini" << index + "keen=1\r\n"
                                                 << "Keen"
                                                 << "";
    QTest::newRow("nothing at all") << "" << QByteArray() << "Keen"
                                    << "";
}

void TestProjectStore::findsTheFileHoldingAName() {
    QFETCH(QString, existing);
    QFETCH(QByteArray, index);
    QFETCH(QString, name);
    QFETCH(QString, holder);

    const QDir config(store_->paths().configDir);
    if (existing.endsWith(QLatin1Char('/')))
        QVERIFY(config.mkdir(existing.chopped(1)));
    else if (!existing.isEmpty())
        writeBytes(config.filePath(existing), "[cpu]\r\ncycles=1\r\n");
    // A row with empty bytes gets no index file at all, so "nothing at all" asks a store that has
    // neither file.
    if (!index.isEmpty())
        writeBytes(dir_->filePath(u"projekt.INI"_s), index);
    // An empty holder must not go through filePath, which would turn it into the path of the data
    // folder itself.
    const QString expected = holder.isEmpty() ? QString() : dir_->filePath(holder);
    // projectFileHolder returns a callable, which is then asked for the name. cleanPath evens out
    // the separators, so that the comparison is about the file and not about how its path was
    // joined.
    QCOMPARE(QDir::cleanPath(store_->projectFileHolder()(name)), expected);
}

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestProjectStore)
#include "tst_project_store.moc"
