// INI files on disk: defaults, the read limit, flags in both stored forms,
// names in another letter case, and writes that fail leaving the file whole.

#include "store/error.h"
#include "store/ini_file.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace kelvarin;
using kelvarin::test::entriesOf;
using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;

// Tests IniFile through real files. Qt Test calls init() before every test and every row of a
// table, so each starts in an empty folder and no file carries over from one row to the next.
class TestIniFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readsStringsWithDefaults_data();
    void readsStringsWithDefaults();
    void readsAtMostTheLimit();
    void readsFlags_data();
    void readsFlags();
    void readsBooleans_data();
    void readsBooleans();
    void writesFlagsAndBooleans();
    void createsAMissingFile();
    void usesTheFileOfAnotherLetterCase();
    void convertsNonAsciiNamesAndValues();
    void failedWriteNamesTheFileAndKeepsIt_data();
    void readsSectionsAcrossBlocks_data();
    void readsSectionsAcrossBlocks();
    void readsOneSectionForManyKeys_data();
    void readsOneSectionForManyKeys();
    void eachReadSeesTheFileAsItIsThen();
    void writeOfTheStoredTextTouchesNothing_data();
    void writeOfTheStoredTextTouchesNothing();
    void failedWriteNamesTheFileAndKeepsIt();

private:
    // Builds the path and creates nothing; each test decides whether a file, a folder or nothing
    // stands there.
    QString path(const QString& name) const { return dir_->filePath(name); }
    // Held by pointer so that init() can replace it; a QTemporaryDir deletes its folder with all
    // content when it is destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Assigning the new folder destroys the one of the test before. If the folder cannot be made, the
// check fails here and Qt Test skips the test itself.
void TestIniFile::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestIniFile::readsStringsWithDefaults_data() {
    QTest::addColumn<QByteArray>("content"); // "<none>" for no file, "<dir>" for a folder
    QTest::addColumn<QString>("expected");

    QTest::newRow("present") << QByteArray("[global]\r\nfilename=/usr/bin/dosbox\r\n")
                             << "/usr/bin/dosbox";
    // A key that is there with no value gives the empty string. The default is for a key, section
    // or file that is missing.
    QTest::newRow("present but empty") << QByteArray("[global]\r\nfilename=\r\n") << "";
    QTest::newRow("missing key") << QByteArray("[global]\r\nlangname=x\r\n") << "none";
    QTest::newRow("missing section") << QByteArray("[default]\r\nfile=1\r\n") << "none";
    QTest::newRow("missing file") << QByteArray("<none>") << "none";
    // Something that cannot be read as a file counts as missing: the read gives the default and
    // does not throw. A write to the same path does throw, as failedWriteNamesTheFileAndKeepsIt
    // shows.
    QTest::newRow("folder at the file's path") << QByteArray("<dir>") << "none";
}

void TestIniFile::readsStringsWithDefaults() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    const QString file = path(QStringLiteral("projekt.INI"));
    // The two markers are told apart by content, so a row can ask for a folder or for nothing at
    // all; any other content is written as the file.
    if (content == "<dir>")
        QVERIFY(QDir().mkdir(file));
    else if (content != "<none>")
        writeBytes(file, content);
    const QString value = IniFile(file).readString(
        QStringLiteral("global"), QStringLiteral("filename"), QStringLiteral("none"));
    QCOMPARE(value, expected);
}

void TestIniFile::readsAtMostTheLimit() {
    const QString file = path(QStringLiteral("long.ini"));
    // 5000 characters are more than a read returns. The value is cut to its first
    // maxIniValueLength characters, with no error and no fall back to the default.
    writeBytes(file, "[s]\r\nk=" + QByteArray(5000, 'x') + "\r\n");
    const QString value = IniFile(file).readString(QStringLiteral("s"), QStringLiteral("k"), {});
    QCOMPARE(value, QString(maxIniValueLength, QLatin1Char('x')));
}

void TestIniFile::readsFlags_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    // For the rows with a number the default is the opposite of the expected result, so a reader
    // that just returned the default would fail.
    QTest::newRow("1") << QByteArray("[demo]\r\nlang=1\r\n") << false << true;
    QTest::newRow("0") << QByteArray("[demo]\r\nlang=0\r\n") << true << false;
    QTest::newRow("2 counts as set") << QByteArray("[demo]\r\nlang=2\r\n") << false << true;
    QTest::newRow("0x10 counts as set") << QByteArray("[demo]\r\nlang=0x10\r\n") << false << true;
    QTest::newRow("0x0 is clear") << QByteArray("[demo]\r\nlang=0x0\r\n") << true << false;
    QTest::newRow("quoted number") << QByteArray("[demo]\r\nlang=\"1\"\r\n") << false << true;
    // A word gives whichever default was passed, so it takes this row and the next to show that it
    // is not simply read as clear.
    QTest::newRow("no number gives the default, clear")
        << QByteArray("[demo]\r\nlang=yes\r\n") << false << false;
    QTest::newRow("no number gives the default, set")
        << QByteArray("[demo]\r\nlang=yes\r\n") << true << true;
    // An empty value is no number and gives the default; it does not count as 0.
    QTest::newRow("empty gives the default") << QByteArray("[demo]\r\nlang=\r\n") << true << true;
    QTest::newRow("missing gives the default") << QByteArray("[demo]\r\n") << true << true;
}

void TestIniFile::readsFlags() {
    QFETCH(QByteArray, content);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);

    const QString file = path(QStringLiteral("projekt.INI"));
    writeBytes(file, content);
    QCOMPARE(IniFile(file).readFlag(QStringLiteral("demo"), QStringLiteral("lang"), defaultValue),
             expected);
}

void TestIniFile::readsBooleans_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("expected");

    QTest::newRow("true") << QByteArray("[sdl]\r\nfullscreen=true\r\n") << true;
    QTest::newRow("true among blanks") << QByteArray("[sdl]\r\nfullscreen = true \r\n") << true;
    // Just the lower-case word counts as true. There is no default to pass: any other text, and a
    // missing key, reads as false.
    QTest::newRow("capitals") << QByteArray("[sdl]\r\nfullscreen=TRUE\r\n") << false;
    QTest::newRow("capital first") << QByteArray("[sdl]\r\nfullscreen=True\r\n") << false;
    // A flag stored as 1 is set for readFlag but false for readBoolean, so a key has to be read in
    // the form it was written in.
    QTest::newRow("digit one") << QByteArray("[sdl]\r\nfullscreen=1\r\n") << false;
    QTest::newRow("false") << QByteArray("[sdl]\r\nfullscreen=false\r\n") << false;
    QTest::newRow("missing") << QByteArray("[sdl]\r\n") << false;
}

void TestIniFile::readsBooleans() {
    QFETCH(QByteArray, content);
    QFETCH(bool, expected);

    const QString file = path(QStringLiteral("demo.ini"));
    writeBytes(file, content);
    QCOMPARE(IniFile(file).readBoolean(QStringLiteral("sdl"), QStringLiteral("fullscreen")),
             expected);
}

void TestIniFile::writesFlagsAndBooleans() {
    const QString file = path(QStringLiteral("flags.ini"));
    // The object is const and every write goes to the file, so each call builds on what the one
    // before left there.
    const IniFile ini(file);
    ini.writeFlag(QStringLiteral("default"), QStringLiteral("file"), true);
    ini.writeBoolean(QStringLiteral("sdl"), QStringLiteral("fullscreen"), false);
    ini.writeFlag(QStringLiteral("demo"), QStringLiteral("lang"), false);
    // The sdl section was made two calls earlier and [demo] now follows it. The key has to go into
    // the existing section after fullscreen, not into a second [sdl] at the end.
    ini.writeBoolean(QStringLiteral("sdl"), QStringLiteral("autolock"), true);
    QCOMPARE(readBytes(file), QByteArray("[default]\r\nfile=1\r\n"
                                         "[sdl]\r\nfullscreen=false\r\nautolock=true\r\n"
                                         "[demo]\r\nlang=0\r\n"));
}

void TestIniFile::createsAMissingFile() {
    const QString file = path(QStringLiteral("projekt.INI"));
    IniFile(file).writeString(QStringLiteral("global"), QStringLiteral("filename"),
                              QStringLiteral("/usr/bin/dosbox"));
    QCOMPARE(readBytes(file), QByteArray("[global]\r\nfilename=/usr/bin/dosbox\r\n"));
}

void TestIniFile::usesTheFileOfAnotherLetterCase() {
    writeBytes(path(QStringLiteral("DEMO.INI")), "[CPU]\nCYCLES=3000\n");
    // The path differs from the file's name in letter case. Where the file system tells the two
    // apart, opening the path as given would find nothing.
    const IniFile ini(path(QStringLiteral("demo.ini")));
    QCOMPARE(ini.readString(QStringLiteral("cpu"), QStringLiteral("cycles"), {}),
             QStringLiteral("3000"));
    ini.writeString(QStringLiteral("cpu"), QStringLiteral("cycles"), QStringLiteral("max"));
    // The value changes in the existing file, while the key's spelling and the LF line ends stay.
    // The list of files then shows that no demo.ini was made next to it.
    QCOMPARE(readBytes(path(QStringLiteral("DEMO.INI"))), QByteArray("[CPU]\nCYCLES=max\n"));
    QCOMPARE(entriesOf(dir_->path(), QDir::Files), QStringList{QStringLiteral("DEMO.INI")});
}

void TestIniFile::convertsNonAsciiNamesAndValues() {
    const QString file = path(QStringLiteral("projekt.INI"));
    const IniFile ini(file);
    ini.writeString(QStringLiteral("Spiel Ä"), QStringLiteral("filedir"),
                    QStringLiteral("/home/jö/spiel"));
    // Names and values are stored as UTF-8: the capital letter becomes C3 84 and the o with two
    // dots C3 B6. The read below asks for the section in small letters and has to find it all the
    // same.
    QCOMPARE(readBytes(file), QByteArray("[Spiel \xc3\x84]\r\nfiledir=/home/j\xc3\xb6/spiel\r\n"));
    QCOMPARE(ini.readString(QStringLiteral("spiel ä"), QStringLiteral("FILEDIR"), {}),
             QStringLiteral("/home/jö/spiel"));
}

void TestIniFile::failedWriteNamesTheFileAndKeepsIt_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folderAtPath");
    QTest::addColumn<QString>("value");

    QTest::newRow("folder at the file's path") << "projekt.INI" << true << "1";
    // The folder config does not exist, and a write must not create it.
    QTest::newRow("missing folder") << "config/demo.ini" << false << "1";
    // Written as it is, this value would end its line and start a section named x. The write is
    // refused although the file itself could be written.
    QTest::newRow("value with a line break") << "demo.ini" << false << "1\r\n[x]";
}

void TestIniFile::failedWriteNamesTheFileAndKeepsIt() {
    QFETCH(QString, name);
    QFETCH(bool, folderAtPath);
    QFETCH(QString, value);

    const QString file = path(name);
    const QByteArray before = "[s]\r\nk=0\r\n";
    // Sets up a folder at the path, or a file with known bytes, or nothing at all when the folder
    // that would hold the file is missing.
    if (folderAtPath)
        QVERIFY(QDir().mkdir(file));
    else if (QFileInfo(file).dir().exists())
        writeBytes(file, before);
    const QStringList entriesBefore = entriesOf(dir_->path());

    try {
        IniFile(file).writeString(QStringLiteral("s"), QStringLiteral("k"), value);
        // Reached only when nothing was thrown; without it, a write that wrongly succeeded would
        // skip the checks in the catch block.
        QFAIL("the write did not fail");
    } catch (const Error& error) {
        // The first check ties the error to the shared message function, the second fixes the
        // wording and the path in it, so a change to that function is noticed too.
        QCOMPARE(error.message(), cannotWriteMessage(file));
        QCOMPARE(error.message(), QStringLiteral("Cannot write to %1").arg(file));
    }
    QCOMPARE(QFileInfo(file).isDir(), folderAtPath);
    // The row with the missing folder has no file to compare, and the row with a folder at the
    // path has none either.
    if (QFileInfo(file).isFile())
        QCOMPARE(readBytes(file), before);
    QCOMPARE(entriesOf(dir_->path()), entriesBefore);
}

namespace {

// Lines of filler up to `size` bytes, ending with `lineEnd`.
QByteArray fillerLines(qsizetype size, const QByteArray& lineEnd) {
    QByteArray filler;
    while (filler.size() < size) {
        // With size 250 and CR LF the lines take 101, 101 and 48 bytes, which fits exactly. With
        // size 102, one byte is left after the first line, so left is -1 and is raised to 0; the
        // bare line end makes 103 bytes.
        const qsizetype left = size - filler.size() - lineEnd.size();
        filler += QByteArray(std::clamp<qsizetype>(left, 0, 99), ';') + lineEnd;
    }
    // Cuts any surplus off the front, so the result has exactly the wanted size and still ends
    // with a line end, and what follows starts on a new line.
    return filler.right(size);
}

} // namespace

// A section read block by block is found wherever a block ends: inside its
// header, between its CR and LF, inside its keys, behind a line longer than
// a block.
void TestIniFile::readsSectionsAcrossBlocks_data() {
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<qsizetype>("fillerSize");

    // Where the reader's first block and its second, a larger one, end.
    const std::pair<const char*, qsizetype> blockEnds[] = {
        {"first", iniFirstReadBlockSize}, {"second", iniFirstReadBlockSize + iniReadBlockSize}};
    for (const QByteArray& lineEnd : {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r")}) {
        // Gives a printable form such as %0D%0A for the row's name, since the raw line ends would
        // break up the test output.
        const QByteArray shown = lineEnd.toPercentEncoding();
        for (const auto& [block, end] : blockEnds) {
            // The section starts at fillerSize minus the shift, so with end - 40 the block ends 40
            // to 79 bytes into the section. The row below uses end itself and covers bytes 0 to
            // 39.
            QTest::addRow("%s, %s block ends in the section's next 40 bytes", shown.constData(),
                          block)
                << lineEnd << end - 40;
            QTest::addRow("%s, %s block ends in the section's first 40 bytes", shown.constData(),
                          block)
                << lineEnd << end;
        }
        // A negative size marks one unbroken line of that many bytes instead of many short ones,
        // so the reader has to pass whole blocks without a line end.
        QTest::addRow("%s, filler of three blocks in one line", shown.constData())
            << lineEnd << -3 * iniReadBlockSize;
    }
}

void TestIniFile::readsSectionsAcrossBlocks() {
    QFETCH(QByteArray, lineEnd);
    QFETCH(qsizetype, fillerSize);

    const QString file = path(QStringLiteral("projekt.INI"));
    const QByteArray section = "[ Project099999 ]" + lineEnd + "filedir=/dos/A.EXE" + lineEnd +
                               "lang=1" + lineEnd + "[next]" + lineEnd + "lang=0";
    // The filler is semicolons, so its lines are comments and can hold neither a header nor a key.
    const QByteArray filler =
        fillerSize < 0 ? QByteArray(-fillerSize, ';') + lineEnd : fillerLines(fillerSize, lineEnd);
    // Moves the block's end through the section's first 40 bytes.
    for (qsizetype shift = 0; shift < 40; ++shift) {
        // Bytes are dropped from the front, which keeps the line end right before the section.
        // With CR LF the header takes bytes 0 to 16, so at a shift of 18 in the "first 40 bytes"
        // rows the block ends between its CR and LF. The filler has to hold at least 39 bytes for
        // sliced() to be valid.
        writeBytes(file, filler.sliced(shift) + section);
        const IniFileSection project = IniFile(file).readSection(QStringLiteral("project099999"));
        QVERIFY2(project.readString(QStringLiteral("filedir"), {}) == u"/dos/A.EXE",
                 qPrintable(QStringLiteral("shift %1").arg(shift)));
        QCOMPARE(project.readFlag(QStringLiteral("lang"), false), true);
        // The same key stands in both sections with different values. This one is at the very end
        // of the file without a line end, and the default of true shows that the 0 was really
        // read.
        QCOMPARE(IniFile(file).readFlag(QStringLiteral("next"), QStringLiteral("lang"), true),
                 false);
    }
}

void TestIniFile::readsOneSectionForManyKeys_data() {
    QTest::addColumn<QByteArray>("content"); // "<none>" for no file
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("language");
    QTest::addColumn<bool>("fullscreen");

    const QByteArray text = "[global]\r\nfilename=x\r\n[demo]\r\nfiledir=/d/A.EXE\r\nlang=1\r\n"
                            "fullscreen=true\r\n[other]\r\nfiledir=/o\r\n";
    QTest::newRow("all keys") << text << "/d/A.EXE" << true << true;
    // The wanted section is there but empty. Its keys must come out as defaults, although the very
    // next section holds all of them.
    QTest::newRow("keys of the next section are not its")
        << QByteArray("[demo]\r\n[other]\r\nfiledir=/o\r\nlang=1\r\nfullscreen=true\r\n") << "-"
        << false << false;
    QTest::newRow("missing section")
        << QByteArray("[other]\r\nlang=1\r\n") << "-" << false << false;
    QTest::newRow("missing file") << QByteArray("<none>") << "-" << false << false;
}

void TestIniFile::readsOneSectionForManyKeys() {
    QFETCH(QByteArray, content);
    QFETCH(QString, target);
    QFETCH(bool, language);
    QFETCH(bool, fullscreen);

    const QString file = path(QStringLiteral("projekt.INI"));
    if (content != "<none>")
        writeBytes(file, content);
    const IniFileSection section = IniFile(file).readSection(QStringLiteral("DEMO"));
    // A section can be read alone or taken from a snapshot of the whole file. Both have to give
    // the same answers, so each row runs through both.
    const IniFileSection inSnapshot = IniFile(file).read().section(QStringLiteral("DEMO"));
    for (const IniFileSection& demo : {section, inSnapshot}) {
        QCOMPARE(demo.readString(QStringLiteral("filedir"), QStringLiteral("-")), target);
        QCOMPARE(demo.readFlag(QStringLiteral("lang"), false), language);
        QCOMPARE(demo.readBoolean(QStringLiteral("fullscreen")), fullscreen);
    }
}

// Nothing is kept from one read to the next: a section read or a snapshot
// shows the file as it was when read, a new one shows the file as it is now.
void TestIniFile::eachReadSeesTheFileAsItIsThen() {
    const QString file = path(QStringLiteral("projekt.INI"));
    const IniFile ini(file);
    writeBytes(file, "[demo]\r\nfiledir=/old\r\n");
    // Taken before the write and asked again after it; it has to go on answering with the old
    // text.
    const IniFileSnapshot before = ini.read();
    QCOMPARE(ini.readSection(QStringLiteral("demo")).readString(QStringLiteral("filedir"), {}),
             QStringLiteral("/old"));

    ini.writeString(QStringLiteral("demo"), QStringLiteral("filedir"), QStringLiteral("/new"));
    QCOMPARE(ini.readSection(QStringLiteral("demo")).readString(QStringLiteral("filedir"), {}),
             QStringLiteral("/new"));
    QCOMPARE(ini.read().section(QStringLiteral("demo")).readString(QStringLiteral("filedir"), {}),
             QStringLiteral("/new"));
    QCOMPARE(before.section(QStringLiteral("demo")).readString(QStringLiteral("filedir"), {}),
             QStringLiteral("/old"));

    // The file is swapped for one whose name differs in letter case, while ini stays the same
    // object. A file name remembered from an earlier read would now lead nowhere, so the name has
    // to be looked up on each read.
    QVERIFY(QFile::remove(file));
    writeBytes(path(QStringLiteral("PROJEKT.ini")), "[demo]\r\nfiledir=/other\r\n");
    QCOMPARE(ini.readSection(QStringLiteral("demo")).readString(QStringLiteral("filedir"), {}),
             QStringLiteral("/other"));
}

// A write of the text a read gives for the key leaves the file as it is, in
// whatever form the value is stored, wherever the section stands: no byte
// changes and the file is not replaced (same inode, same time).
void TestIniFile::writeOfTheStoredTextTouchesNothing_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("text");

    // More than three blocks of comment lines, with 17 bytes over so that the section does not
    // start on a multiple of the block size.
    const QByteArray far = fillerLines(3 * iniReadBlockSize + 17, "\r\n");
    QTest::newRow("same bytes") << QByteArray("[demo]\r\nlang=1\r\n") << "1";
    // The stored bytes differ from the text, but a read gives 1. Comparing the raw line with the
    // text to write would miss this and rewrite the line without its quotes.
    QTest::newRow("blanks and quotes")
        << QByteArray("[demo]\r\n lang =\t\"1\" \r\n[next]\r\nlang=0\r\n") << "1";
    QTest::newRow("first of two sections") << QByteArray("[Demo]\nlang=1\n[demo]\nlang=0\n") << "1";
    // Neither byte is valid UTF-8, so each reads as U+FFFD. Writing that text out would store EF
    // BF BD twice and lose the original bytes.
    QTest::newRow("bytes that are no UTF-8")
        << QByteArray("[demo]\r\nfiledir=/sp\xe4\xdf\r\n") << QStringLiteral("/sp\ufffd\ufffd");
    // 2047 has to be exactly what a read gives for the 3000 stored characters, so this number
    // follows maxIniValueLength. A write here would cut the stored value short.
    QTest::newRow("longer than a read gives")
        << "[demo]\r\nfiledir=" + QByteArray(3000, 'a') + "\r\n"
        << QString(2047, u'a');
    QTest::newRow("behind blocks of other lines") << far + "[demo]\r\nlang=1\r\n"
                                                  << "1";
}

void TestIniFile::writeOfTheStoredTextTouchesNothing() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, text);
    const QString file = path(QStringLiteral("projekt.INI"));
    writeBytes(file, stored);
    const QFileInfo before(file);
    // The table has no column for the key; the stored bytes tell which of the two keys a row is
    // about.
    const QString key =
        stored.contains("filedir") ? QStringLiteral("filedir") : QStringLiteral("lang");

    IniFile(file).writeString(QStringLiteral("demo"), key, text);

    QCOMPARE(readBytes(file), stored);
    const QFileInfo after(file);
    QCOMPARE(after.fileTime(QFileDevice::FileModificationTime),
             before.fileTime(QFileDevice::FileModificationTime));
    QCOMPARE(after.fileTime(QFileDevice::FileMetadataChangeTime),
             before.fileTime(QFileDevice::FileMetadataChangeTime));
    // No second file may be left in the folder either, such as a helper file of a write.
    QCOMPARE(entriesOf(dir_->path()), QStringList{QStringLiteral("projekt.INI")});
}

// Needs no display, since the tests use files and no windows.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_ini_file.moc"
