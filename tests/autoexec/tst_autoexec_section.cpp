// The section reader and the write-back on real files.

#include "autoexec/autoexec_section.h"
#include "autoexec/section_file.h"
#include "emulator/conf_reader.h"
#include "emulator/project_config.h"
#include "store/list_update.h"
#include "store/project_store.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

using namespace kelvarin;
using autoexec::WriteBack;
using kelvarin::test::filesUnder;
using test::readBytes;
using test::writeBytes;

namespace {

// Lines of printable and raw bytes, never a line end or an [autoexec] header.
QByteArray randomLine(QRandomGenerator& random) {
    // "[AUTOEXEC]" among these samples does read as a header, since case does not matter. Callers
    // that need a line without that meaning have to sort it out themselves: randomFile draws again
    // for its head lines, randomEditorLines puts "rem" in its place.
    static const QByteArrayList samples{"[cpu]",
                                        "cycles=3000",
                                        "",
                                        "nichts",
                                        "NICHTS",
                                        "[AUTOEXEC]",
                                        "rem [autoexe]",
                                        "set p=%PATH%;%1",
                                        "mount c /tmp",
                                        "rem [autoexec] here",
                                        "# [autoexec]",
                                        "  indented\t"};
    // Two draws in three take a sample, so the special lines turn up often; the rest are raw
    // bytes.
    if (random.bounded(3) != 0)
        return samples.at(random.bounded(samples.size()));
    QByteArray bytes;
    // The length is 0 to 199 before line ends are dropped, so a line can come out shorter or
    // empty.
    const int length = random.bounded(200);
    for (int i = 0; i < length; ++i) {
        // The full range 0 to 255 brings in NUL, Ctrl-Z and bytes that are no valid UTF-8.
        const char byte = static_cast<char>(random.bounded(256));
        if (byte != '\n' && byte != '\r')
            bytes += byte;
    }
    return bytes;
}

QByteArray randomLineEnd(QRandomGenerator& random) {
    // In "\r\r\n" one CR belongs to the line end and the other stays as the last byte of the line.
    static const QByteArrayList ends{"\r\n", "\n", "\r\r\n"};
    return ends.at(random.bounded(ends.size()));
}

// Asks the production parser rather than matching text here, so the generator and the code under
// test agree on what a header is. The check for an empty list comes first because front() needs an
// element.
bool isAutoexecHeader(const QByteArray& line) {
    const QList<ConfLine> lines = readConfLines(line);
    return !lines.isEmpty() && lines.front().isAutoexecHeader();
}

// One random file together with the two parts of it that a write-back has to leave alone. The
// trailer stays empty when the file gets no closing [sdl] section, and the check on it then passes
// for whatever the file ends in.
struct GeneratedFile {
    QByteArray head;    // the bytes before the first [autoexec] header
    QByteArray trailer; // the last bytes, from an emulator section's header on
    // The whole file as written to disk, with head at its start and trailer at its end.
    QByteArray content;
};

// Builds the file front to back: head lines, then in three files of four a marker with up to five
// lines after it, then in half of those a closing [sdl] section.
GeneratedFile randomFile(QRandomGenerator& random) {
    GeneratedFile file;
    const int headLines = random.bounded(6);
    for (int i = 0; i < headLines; ++i) {
        QByteArray line = randomLine(random);
        // A header in the head would open the section early, and the lines after it would be
        // replaced by the write-back although the test expects them to survive.
        while (isAutoexecHeader(line))
            line = randomLine(random);
        file.head += line + randomLineEnd(random);
    }
    file.content = file.head;
    // These are three spellings the reader accepts: plain, with a blank in front and mixed case,
    // and with text after the closing bracket.
    static const QByteArrayList markers{"[autoexec]", " [AutoExec]", "[autoexec]x"};
    // One file in four gets no marker line, so the write-back has to add the section. The head is
    // then the whole content, which must survive as the start of the result.
    if (random.bounded(4) == 0) {
        if (random.bounded(2) == 0)
            file.head = file.content += randomLine(random); // a last line without its end
        return file;
    }
    file.content += markers.at(random.bounded(markers.size())) + randomLineEnd(random);
    const int tailLines = random.bounded(6);
    for (int i = 0; i < tailLines; ++i) {
        // Of eight kinds, one is a further marker, one a line starting with Ctrl-Z and six are
        // random lines. A random "[cpu]" ends the section in the middle of the tail, and a later
        // marker opens it again.
        const int kind = random.bounded(8);
        file.content += kind == 0   ? markers.at(random.bounded(markers.size()))
                        : kind == 1 ? QByteArray("\x1a junk")
                                    : randomLine(random);
        // Only the last tail line can lose its line end, in one case of three. Without one between
        // two lines they would merge.
        if (i + 1 < tailLines || random.bounded(3) != 0)
            file.content += randomLineEnd(random);
    }
    if (random.bounded(2) == 0) {
        // The [sdl] header has to start a line of its own. Joined to an unfinished last line it
        // would be no header, and the write-back would treat it as part of the section.
        if (!file.content.endsWith('\n') && !file.content.endsWith('\r'))
            file.content += randomLineEnd(random);
        file.trailer = "[sdl]" + randomLineEnd(random) + randomLine(random) + randomLineEnd(random);
        file.content += file.trailer;
    }
    return file;
}

// True for a header of whatever section the parser recognises as one, not just [autoexec].
bool isHeader(const QByteArray& line) {
    const QList<ConfLine> lines = readConfLines(line);
    return !lines.isEmpty() && lines.front().kind == ConfLineKind::Header;
}

// Editor lines that read back as they are: no header of a section DOSBox
// knows, a last line that is not empty.
QByteArrayList randomEditorLines(QRandomGenerator& random) {
    QByteArrayList lines;
    const int count = random.bounded(5);
    for (int i = 0; i < count; ++i) {
        const QByteArray line = randomLine(random);
        // A line such as "[cpu]" would end the section when the file is read again, and
        // "[AUTOEXEC]" would be taken for a header, so neither would come back as an editor line.
        lines.append(isHeader(line) ? QByteArray("rem") : line);
    }
    // The last line is written without a line end when the file stops there. An empty one
    // therefore leaves only the line end of the line before it: "A" and "" give "A\r\n", which
    // reads back as "A" alone.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.back() = "exit";
    return lines;
}

// The settings that the saved sections below spell out. Flags not set here keep their defaults and
// show up as false there, such as adlib, sinewave and autolock. The target goes into the project
// list instead, as filedir.
ProjectSave saveOfDemo() {
    ProjectSave snapshot;
    EmulatorSettings& s = snapshot.settings;
    s.cycles = QStringLiteral("3000");
    s.sbBase = QStringLiteral("220");
    s.sbIrq = QStringLiteral("7");
    s.sbDma = QStringLiteral("1");
    s.sbHdma = QStringLiteral("5");
    s.sbEnabled = true;
    s.sbCms = true;
    s.speakerTandy = true;
    s.emsSize = QStringLiteral("4");
    s.xmsSize = QStringLiteral("8");
    s.fullscreen = true;
    s.sensitivity = QStringLiteral("100");
    snapshot.target = QStringLiteral("/g/GAME.EXE");
    return snapshot;
}

// What saveOfDemo writes into a file without those sections, apart from [sdl].
const QByteArray savedSectionsButSdl = "[cpu]\r\ncycles=3000\r\n"
                                       "[sblaster]\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma="
                                       "5\r\nenabled=true\r\nadlib=false\r\ncms=true\r\n"
                                       "[speaker]\r\nsinewave=false\r\ntandy=true\r\n"
                                       "[dos]\r\nemssize=4\r\nxmssize=8\r\n";
// Kept apart because a file that already has an [sdl] section gets these values inside that
// section, in another order. With fullscreen=false present, that line is changed in place and the
// other two are added after it.
const QByteArray savedSdl = "[sdl]\r\nsensitivity=100\r\nfullscreen=true\r\nautolock=false\r\n";
// The language is not set in saveOfDemo, so the key is written with an empty value.
const QByteArray savedDosbox = "[dosbox]\r\nlanguage=\r\n";

// Lines after an autoexec line, and whether DOSBox 0.74 takes each for the
// header of another section (measured with the installed DOSBox by
// dosboxEndsTheSectionWhereTheReaderDoes).
struct HeaderLine {
    QByteArray line;
    bool endsSection;
};

// Shared by the reader test and the test that runs DOSBox, so both judge the same lines. The
// position in the list also numbers the file that each line's command creates in the DOSBox run.
const QList<HeaderLine>& headerLines() {
    // Case, text after the closing bracket and blanks, tabs or a form feed in front make no
    // difference. Blanks inside the brackets, a missing bracket, a vertical tab or other text in
    // front make the line an ordinary one. A further [autoexec] header does not end the section,
    // as the lines after it still belong to it.
    static const QList<HeaderLine> lines = {
        {"[sdl]", true},     {"[dosbox]", true},    {"[render]", true},   {"[cpu]", true},
        {"[mixer]", true},   {"[midi]", true},      {"[sblaster]", true}, {"[gus]", true},
        {"[speaker]", true}, {"[joystick]", true},  {"[serial]", true},   {"[dos]", true},
        {"[ipx]", true},     {"[CPU]", true},       {"[SbLaster]", true}, {"  [cpu]  ", true},
        {"\t[dos]", true},   {"\f[gus]", true},     {"[cpu]junk", true},  {"[cpu]x]", true},
        {"[ cpu ]", false},  {"[cpu ]", false},     {"[cpu", false},      {"#[cpu]", false},
        {"\v[cpu]", false},  {"x [cpu]", false},    {"[demo]", false},    {"[pci]", false},
        {"[]", false},       {"[AUTOEXEC]", false}, {"[autoexec]", false}};
    return lines;
}

// Puts the line between "a" and "b" in a section. If it ends the section, "b" belongs to another
// one and is missing from the result; otherwise "b" is shown.
bool readerEndsSectionAt(const QByteArray& line) {
    return !autoexec::readSection("[autoexec]\r\na\r\n" + line + "\r\nb\r\n").contains("b");
}

} // namespace

// Qt Test pairs each function with the one of the same name ending in _data, which supplies its
// rows, and runs init before each row. The tests share nothing but the folder, which is new each
// time, so they can run alone or in another order.
class TestAutoexecSection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test function and data row gets a folder of its own.
    void init() {
        // Assigning the new folder destroys the previous QTemporaryDir, which removes its folder
        // and the files a test left there.
        dir_ = std::make_unique<QTemporaryDir>();
        // A failed check in init makes Qt Test skip the test function, so no test works on a
        // folder that does not exist.
        QVERIFY(dir_->isValid());
    }

    void readerShowsSectionLines_data();
    void readerShowsSectionLines();
    void sectionEndsAtHeadersOfEmulatorSections_data();
    void sectionEndsAtHeadersOfEmulatorSections();
    void dosboxEndsTheSectionWhereTheReaderDoes();
    void readerFailsOnUnreadableFile_data();
    void readerFailsOnUnreadableFile();

    void writeBackRewritesFile_data();
    void writeBackRewritesFile();
    void writeBackFailureKeepsFile_data();
    void writeBackFailureKeepsFile();
    void writeBackKeepsSymbolicLink_data();
    void writeBackKeepsSymbolicLink();
    void secondOkRewritesWhatFirstWrote();
    void realFilesShownAndRewritten_data();
    void realFilesShownAndRewritten();
    void saveBetweenEditorOksKeepsEveryLine_data();
    void saveBetweenEditorOksKeepsEveryLine();

    void editorTextRoundTrips_data();
    void editorTextRoundTrips();
    void editorLinesOfRawText_data();
    void editorLinesOfRawText();
    void codecKeepsUnchangedLinesExact();
    void projectWriteWaitsForTheListLock();

private:
    // Needs init to have run, as it reads through dir_.
    QString path(const QString& name) const { return dir_->filePath(name); }
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestAutoexecSection::readerShowsSectionLines_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArrayList>("shown");

    // Well past common fixed line buffers, to show that a long line is neither cut nor split.
    const QByteArray longLine(5000, 'x');
    QTest::newRow("no marker") << QByteArray("[cpu]\r\ncycles=3000\r\n") << QByteArrayList{};
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    QTest::newRow("marker last") << QByteArray("[cpu]\r\n[autoexec]\r\n") << QByteArrayList{};
    QTest::newRow("marker last, no line end")
        << QByteArray("[cpu]\r\n[autoexec]") << QByteArrayList{};
    // The header must be the first thing on its line apart from blanks. This file therefore has no
    // section, and the mount line is not shown.
    QTest::newRow("a line naming [autoexec] is no header")
        << QByteArray("rem see [autoexec]\r\nmount c .\r\n") << QByteArrayList{};
    QTest::newRow("a comment naming [autoexec] is no header")
        << QByteArray("[dosbox]\n# paths (except [autoexec] section).\nmachine=cga\n"
                      "[autoexec]\nmount c .\n")
        << QByteArrayList{"mount c ."};
    QTest::newRow("header in capitals")
        << QByteArray("[AUTOEXEC]\r\nmount c .\r\n") << QByteArrayList{"mount c ."};
    QTest::newRow("header with blanks around it and text after it")
        << QByteArray(" \t[autoexec] run these\r\nmount c .\r\n") << QByteArrayList{"mount c ."};
    QTest::newRow("header with blanks inside the brackets")
        << QByteArray("[ autoexec ]\r\nmount c .\r\n") << QByteArrayList{};
    QTest::newRow("header without closing bracket")
        << QByteArray("[autoexec\r\nmount c .\r\n") << QByteArrayList{};
    QTest::newRow("two headers") << QByteArray("[autoexec]\r\na\r\n[autoexec]\r\nb\r\n")
                                 << QByteArrayList{"a", "b"};
    QTest::newRow("later emulator section ends it")
        << QByteArray("[autoexec]\r\na\r\n[sdl]\r\nfullscreen=true\r\n") << QByteArrayList{"a"};
    // [demo] is not a section of the emulator, so its header and its keys count as commands and
    // are shown like the others.
    QTest::newRow("later section the emulator does not know stays in it")
        << QByteArray("[autoexec]\r\na\r\n[demo]\r\nx=1\r\n")
        << QByteArrayList{"a", "[demo]", "x=1"};
    QTest::newRow("settings saved after the editor's lines")
        << QByteArray("[autoexec]\r\nmount c /g\r\nc:\r\n[cpu]\r\ncycles=3000\r\n[sblaster]\r\n"
                      "base=220\r\n")
        << QByteArrayList{"mount c /g", "c:"};
    // The lines of both sections come back as one list with no sign of the [cpu] section between
    // them. The write-back has to work out again which section each line belongs to.
    QTest::newRow("a second section after an emulator section adds to the first")
        << QByteArray("[autoexec]\r\na\r\n[cpu]\r\ncycles=3000\r\n[autoexec]\r\nb\r\n")
        << QByteArrayList{"a", "b"};
    QTest::newRow("empty lines inside")
        << QByteArray("[autoexec]\r\na\r\n\r\n\r\nb\r\n") << QByteArrayList{"a", "", "", "b"};
    QTest::newRow("last line without line end")
        << QByteArray("[autoexec]\r\na\r\nb") << QByteArrayList{"a", "b"};
    QTest::newRow("LF line ends") << QByteArray("[cpu]\nx=1\n[autoexec]\na\n\nb\n")
                                  << QByteArrayList{"a", "", "b"};
    QTest::newRow("Ctrl-Z is a byte of its line")
        << QByteArray("[autoexec]\r\na\r\nb\x1a\r\nc\r\n") << QByteArrayList{"a", "b\x1a", "c"};
    // Ctrl-Z marks the end of text for many DOS programs, but here it is a plain byte, so "c"
    // after it is still shown.
    QTest::newRow("a line of only Ctrl-Z does not end the section")
        << QByteArray("[autoexec]\r\na\x1a\r\nb\r\n\x1a\r\nc\r\n")
        << QByteArrayList{"a\x1a", "b", "\x1a", "c"};
    QTest::newRow("Ctrl-Z at the start of the header hides it")
        << QByteArray("x=1\r\n\x1a[autoexec]\r\na\r\n") << QByteArrayList{};
    QTest::newRow("Ctrl-Z at the start of another header keeps the section open")
        << QByteArray("[autoexec]\r\na\r\n\x1a[cpu]\r\nb\r\n")
        << QByteArrayList{"a", "\x1a[cpu]", "b"};
    QTest::newRow("long line whole")
        << QByteArray("[autoexec]\r\n" + longLine + "\r\nb") << QByteArrayList{longLine, "b"};
    // The length is given because the text would otherwise stop at its NUL. Header 10, line end 2
    // and the three bytes a, NUL, b make 15, so the file stops right after the "b".
    QTest::newRow("NUL bytes") << QByteArray("[autoexec]\r\na\0b\r\n", 15)
                               << QByteArrayList{QByteArray("a\0b", 3)};
    QTest::newRow("a lone CR is no line end")
        << QByteArray("[autoexec]\r\na\rb\r\n") << QByteArrayList{"a\rb"};
    // The second line is two CRs with no LF after them. One CR is dropped from its end and the
    // other is shown.
    QTest::newRow("one CR before the LF is no part of the line")
        << QByteArray("[autoexec]\r\na\r\n\r\r") << QByteArrayList{"a", "\r"};
    // Without an LF the file is a single line. It starts with [cpu], the rest counts as text after
    // the bracket, and no section is ever opened.
    QTest::newRow("CR line ends throughout: one line, a header of [cpu]")
        << QByteArray("[cpu]\rcycles=3000\r[autoexec]\rmount c /g\rc:\r") << QByteArrayList{};
    // Again a single line, this time opening with [autoexec]: the section exists but has no lines,
    // and the [dos] inside it is no header.
    QTest::newRow("CR line ends after the header: one header line")
        << QByteArray("[autoexec]\rc:\r[dos]\rxms=true\r") << QByteArrayList{};
    // The mark's three bytes are skipped at the start of the file. Otherwise they would stand in
    // front of the bracket and hide the header, as Ctrl-Z does.
    QTest::newRow("byte-order mark before the marker")
        << QByteArray("\xef\xbb\xbf[autoexec]\r\nc:\r\n") << QByteArrayList{"c:"};
}

void TestAutoexecSection::readerShowsSectionLines() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArrayList, shown);
    writeBytes(path(QStringLiteral("demo.ini")), file);

    const std::optional<QByteArrayList> lines =
        autoexec::readSectionFile(path(QStringLiteral("demo.ini")));

    // A file without a section gives an empty list, while no value means the file could not be
    // read. This check also has to come before the list is taken out below.
    QVERIFY(lines.has_value());
    QCOMPARE(*lines, shown);
}

void TestAutoexecSection::sectionEndsAtHeadersOfEmulatorSections_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("endsSection");
    // Some lines hold tabs or other control characters, so the row name is percent-encoded to stay
    // readable in the test output.
    for (const HeaderLine& header : headerLines())
        QTest::newRow(header.line.toPercentEncoding().constData())
            << header.line << header.endsSection;
    // Not part of headerLines, because that list states what DOSBox 0.74 does and is checked
    // against the installed program.
    QTest::newRow("[mouse], a section of later DOSBox forks") << QByteArray("[mouse]") << true;
}

void TestAutoexecSection::sectionEndsAtHeadersOfEmulatorSections() {
    QFETCH(QByteArray, line);
    QFETCH(bool, endsSection);
    // The same answer is asked twice, once from the reader working on a whole text and once from
    // the test for a single line, so the two cannot drift apart.
    QCOMPARE(readerEndsSectionAt(line), endsSection);
    QCOMPARE(endsAutoexec(line), endsSection);
}

// Each header line stands after an [autoexec] header and before a command
// that leaves a file behind: DOSBox runs the command exactly when the reader
// shows it as a line of the section.
void TestAutoexecSection::dosboxEndsTheSectionWhereTheReaderDoes() {
    const QString dosbox = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
    if (dosbox.isEmpty())
        QSKIP("DOSBox is not installed");
    QDir folder(dir_->path());
    // The drive folder becomes C: and collects the files the commands create; the other serves as
    // an empty home folder.
    QVERIFY(folder.mkdir(QStringLiteral("drive")) && folder.mkdir(QStringLiteral("home")));
    // The quotes keep a folder name with blanks in one piece, and encodeName gives the bytes the
    // file system uses for it.
    QByteArray config = "[autoexec]\r\nmount c \"" +
                        QFile::encodeName(path(QStringLiteral("drive"))) + "\"\r\nc:\r\n";
    // For "[dosbox]" at position 1 the text is that line, then "echo x > F1.TXT", then a fresh
    // [autoexec] header. If the line ends the section, the echo belongs to [dosbox] and F1.TXT is
    // never created. The header after it opens the section again, so each line is tested from
    // inside it.
    for (qsizetype i = 0; i < headerLines().size(); ++i)
        config += headerLines()[i].line + "\r\necho x > F" + QByteArray::number(i) +
                  ".TXT\r\n[autoexec]\r\n";
    // Closes DOSBox once the commands have run; without it the wait below would end in a timeout.
    config += "exit\r\n";
    writeBytes(path(QStringLiteral("test.conf")), config);

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With an empty home folder, the configuration of whoever runs the test has no part in the
    // result.
    environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    // SDL's dummy drivers let DOSBox run without a screen, and the next line does the same for
    // sound.
    environment.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("dummy"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    run.setProcessEnvironment(environment);
    run.start(dosbox, {QStringLiteral("-conf"), path(QStringLiteral("test.conf"))});
    QVERIFY(run.waitForFinished(60000));

    for (qsizetype i = 0; i < headerLines().size(); ++i) {
        const QByteArray& line = headerLines()[i].line;
        const bool ran = QFileInfo::exists(path(QStringLiteral("drive/F%1.TXT").arg(i)));
        // The command ran when the reader says the section goes on, so the two values must differ.
        // If they are equal, DOSBox and the reader disagree about this line, which the message
        // then names.
        QVERIFY2(ran != readerEndsSectionAt(line), line.toPercentEncoding().constData());
    }
}

void TestAutoexecSection::readerFailsOnUnreadableFile_data() {
    QTest::addColumn<bool>("directoryInPlace");
    QTest::newRow("missing file") << false;
    QTest::newRow("directory in place of the file") << true;
}

// In both rows the reader has to report a failure. An empty list would look like a file without a
// section, and the editor would show it as such.
void TestAutoexecSection::readerFailsOnUnreadableFile() {
    QFETCH(bool, directoryInPlace);
    if (directoryInPlace)
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("demo.ini")));

    QVERIFY(!autoexec::readSectionFile(path(QStringLiteral("demo.ini"))).has_value());
}

// The rows share a few rules. Bytes outside a changed section stay as they are, a changed section
// gets CR LF from its header line on, and its last line has a line end only if something follows
// it in the file.
void TestAutoexecSection::writeBackRewritesFile_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArrayList>("editor");
    QTest::addColumn<QByteArray>("after");

    const QByteArrayList ab{"A", "B"};
    QTest::newRow("no marker") << true << QByteArray("[cpu]\r\ncycles=3000\r\n") << ab
                               << QByteArray("[cpu]\r\ncycles=3000\r\n[autoexec]\r\nA\r\nB");
    // The head's last line is closed first. Otherwise the new header would be joined to
    // "cycles=3000" and be no header.
    QTest::newRow("no marker, last line without end")
        << true << QByteArray("[cpu]\r\ncycles=3000") << ab
        << QByteArray("[cpu]\r\ncycles=3000\r\n[autoexec]\r\nA\r\nB");
    QTest::newRow("no marker, empty editor") << true << QByteArray("[cpu]\r\n") << QByteArrayList{}
                                             << QByteArray("[cpu]\r\n[autoexec]\r\n");
    QTest::newRow("empty file") << true << QByteArray() << ab << QByteArray("[autoexec]\r\nA\r\nB");
    QTest::newRow("marker last, empty editor")
        << true << QByteArray("[cpu]\r\ncycles=3000\r\n[autoexec]\r\n") << QByteArrayList{}
        << QByteArray("[cpu]\r\ncycles=3000\r\n[autoexec]\r\n");
    // There is no change to write into the section, so even the missing line end after the header
    // stays missing.
    QTest::newRow("marker last without end, empty editor")
        << true << QByteArray("[cpu]\r\n[autoexec]") << QByteArrayList{}
        << QByteArray("[cpu]\r\n[autoexec]");
    QTest::newRow("marker last without end, single line")
        << true << QByteArray("[cpu]\r\n[autoexec]") << QByteArrayList{"A"}
        << QByteArray("[cpu]\r\n[autoexec]\r\nA");
    QTest::newRow("old section replaced") << true << QByteArray("[autoexec]\r\nold\r\nold2\r\n")
                                          << ab << QByteArray("[autoexec]\r\nA\r\nB");
    QTest::newRow("a command naming [autoexec] is a line of the section")
        << true << QByteArray("h=1\r\n[autoexec]\r\nold\r\nrem [autoexec] too\r\nold2\r\n") << ab
        << QByteArray("h=1\r\n[autoexec]\r\nA\r\nB");
    QTest::newRow("a comment naming [autoexec] stays where it is")
        << true
        << QByteArray("[dosbox]\n# paths (except [autoexec] section).\nmachine=cga\n[cpu]\n"
                      "cycles=fixed 3000\n[autoexec]\nmount c .\nc:\nGAME.EXE\n")
        << QByteArrayList{"mount c .", "c:", "RUN.EXE"}
        << QByteArray("[dosbox]\n# paths (except [autoexec] section).\nmachine=cga\n[cpu]\n"
                      "cycles=fixed 3000\n[autoexec]\r\nmount c .\r\nc:\r\nRUN.EXE");
    QTest::newRow("later emulator sections kept")
        << true << QByteArray("[autoexec]\r\nold\r\n[sdl]\r\nfullscreen=true\r\n") << ab
        << QByteArray("[autoexec]\r\nA\r\nB\r\n[sdl]\r\nfullscreen=true\r\n");
    QTest::newRow("settings saved after the editor's lines kept")
        << true << QByteArray("[autoexec]\r\nmount c /g\r\n[cpu]\r\ncycles=3000\r\n")
        << QByteArrayList{"A"} << QByteArray("[autoexec]\r\nA\r\n[cpu]\r\ncycles=3000\r\n");
    QTest::newRow("empty editor before an emulator section")
        << true << QByteArray("[autoexec]\r\nold\r\n[sdl]\r\nx=1\r\n") << QByteArrayList{}
        << QByteArray("[autoexec]\r\n[sdl]\r\nx=1\r\n");
    // Something follows the section, so both editor lines get a line end and the empty one stays
    // visible as a line of its own. Compare the row "empty last line", where the file ends there.
    QTest::newRow("empty last line before an emulator section")
        << true << QByteArray("[autoexec]\r\n[cpu]\r\n") << QByteArrayList{"A", ""}
        << QByteArray("[autoexec]\r\nA\r\n\r\n[cpu]\r\n");
    // "A" matches neither "old" nor "more", so it takes the place of both in the first section.
    // The second one loses its line but keeps its header.
    QTest::newRow("two sections: every line replaced goes into the first")
        << true << QByteArray("[autoexec]\r\nold\r\n[cpu]\r\n[autoexec]\r\nmore\r\n")
        << QByteArrayList{"A"} << QByteArray("[autoexec]\r\nA\r\n[cpu]\r\n[autoexec]\r\n");
    // "old" and "more" are found again in their own sections and "A" follows "more". The first
    // section is unchanged and keeps its LF, while the second is changed and gets CR LF.
    QTest::newRow("two sections: a line added to the second stays there")
        << true << QByteArray("[autoexec]\nold\n[cpu]\n[autoexec]\nmore\n")
        << QByteArrayList{"old", "more", "A"}
        << QByteArray("[autoexec]\nold\n[cpu]\n[autoexec]\r\nmore\r\nA");
    // "more" is found again in the second section, so only "old" counts as changed. Just the first
    // section is rewritten, and the LF line ends from [cpu] on stay.
    QTest::newRow("two sections: a line changed in the first leaves the second alone")
        << true << QByteArray("[autoexec]\nold\n[cpu]\n[autoexec]\nmore\n[sdl]\n")
        << QByteArrayList{"new", "more"}
        << QByteArray("[autoexec]\r\nnew\r\n[cpu]\n[autoexec]\nmore\n[sdl]\n");
    QTest::newRow("two sections unchanged: the file unchanged")
        << true << QByteArray("[autoexec]\nold\n[cpu]\n[AutoExec]\nmore\n")
        << QByteArrayList{"old", "more"}
        << QByteArray("[autoexec]\nold\n[cpu]\n[AutoExec]\nmore\n");
    QTest::newRow("LF text after the section kept")
        << true << QByteArray("[autoexec]\nold\n[dos]\nxms=true\n") << ab
        << QByteArray("[autoexec]\r\nA\r\nB\r\n[dos]\nxms=true\n");
    // The file is one line that starts with [cpu], so it has no section to replace. That line is
    // closed with CR LF, and a new section follows it with the editor's lines.
    QTest::newRow("CR line ends: one line, the section after it")
        << true << QByteArray("[cpu]\rcycles=3000\r[autoexec]\rmount c /g\rc:\r")
        << QByteArrayList{"mount c /g", "c:"}
        << QByteArray("[cpu]\rcycles=3000\r[autoexec]\rmount c /g\rc:\r\r\n[autoexec]\r\nmount c "
                      "/g\r\nc:");
    // The CR at the end is part of the line, not its end, so a full CR LF is added after it and
    // "\r\r\n" results.
    QTest::newRow("no marker, head ending in a lone CR")
        << true << QByteArray("[cpu]\rcycles=3000\r") << ab
        << QByteArray("[cpu]\rcycles=3000\r\r\n[autoexec]\r\nA\r\nB");
    QTest::newRow("single line") << true << QByteArray("[autoexec]\r\nold\r\n")
                                 << QByteArrayList{"mount c /tmp"}
                                 << QByteArray("[autoexec]\r\nmount c /tmp");
    QTest::newRow("empty editor") << true << QByteArray("[autoexec]\r\nold\r\n") << QByteArrayList{}
                                  << QByteArray("[autoexec]\r\n");
    QTest::newRow("empty last line")
        << true << QByteArray("[autoexec]\r\n") << QByteArrayList{"A", ""}
        << QByteArray("[autoexec]\r\nA\r\n");
    QTest::newRow("LF input: head kept, rest CR LF")
        << true << QByteArray("[cpu]\ncycles=3000\n[autoexec]\nold\n") << ab
        << QByteArray("[cpu]\ncycles=3000\n[autoexec]\r\nA\r\nB");
    // Repeated empty lines and lines that differ only in case must all survive; nothing in the
    // head is merged or dropped as a duplicate.
    QTest::newRow("head repeats and nichts kept")
        << true << QByteArray("nichts\r\n\r\n\r\n# note\r\n# NOTE\r\n[autoexec]\r\n") << ab
        << QByteArray("nichts\r\n\r\n\r\n# note\r\n# NOTE\r\n[autoexec]\r\nA\r\nB");
    QTest::newRow("only nichts") << true << QByteArray("NICHTS") << ab
                                 << QByteArray("NICHTS\r\n[autoexec]\r\nA\r\nB");
    QTest::newRow("Ctrl-Z in the section: a line of it, kept where the editor keeps it")
        << true << QByteArray("[autoexec]\r\nold\r\n\x1a junk") << QByteArrayList{"A", "\x1a junk"}
        << QByteArray("[autoexec]\r\nA\r\n\x1a junk");
    // With Ctrl-Z in front the line is no header, so the old text stays as part of [cpu] and a
    // real section is added at the end.
    QTest::newRow("Ctrl-Z at the start of the header: a section added after it")
        << true << QByteArray("[cpu]\r\n\x1a[autoexec]\r\nold\r\n") << ab
        << QByteArray("[cpu]\r\n\x1a[autoexec]\r\nold\r\n[autoexec]\r\nA\r\nB");
    QTest::newRow("Ctrl-Z line with settings saved after it")
        << true << QByteArray("[sdl]\r\nfullscreen=false\r\n\x1a\r\n[cpu]\r\ncycles=3000\r\n") << ab
        << QByteArray("[sdl]\r\nfullscreen=false\r\n\x1a\r\n[cpu]\r\ncycles=3000\r\n[autoexec]\r\n"
                      "A\r\nB");
    // The Ctrl-Z counts as text after the bracket, so this is a valid header that keeps its extra
    // byte.
    QTest::newRow("Ctrl-Z right after the header")
        << true << QByteArray("[autoexec]\x1a") << QByteArrayList{"A"}
        << QByteArray("[autoexec]\x1a\r\nA");
    // Percent signs must reach the file unchanged, which would fail if a line were ever used as a
    // format string or as a pattern for arg().
    QTest::newRow("percent signs") << true << QByteArray("[autoexec]\r\n")
                                   << QByteArrayList{"set P=%PATH%;%1", "echo %s %d %n"}
                                   << QByteArray("[autoexec]\r\nset P=%PATH%;%1\r\necho %s %d %n");
    QTest::newRow("header in capitals")
        << true << QByteArray("[AUTOEXEC]\r\nold\r\n") << ab << QByteArray("[AUTOEXEC]\r\nA\r\nB");
    QTest::newRow("editor line with marker")
        << true << QByteArray("[autoexec]\r\n") << QByteArrayList{"A", "rem [autoexec]"}
        << QByteArray("[autoexec]\r\nA\r\nrem [autoexec]");
    QTest::newRow("missing file created")
        << false << QByteArray() << ab << QByteArray("[autoexec]\r\nA\r\nB");
}

void TestAutoexecSection::writeBackRewritesFile() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QByteArrayList, editor);
    QFETCH(QByteArray, after);
    const QString file = path(QStringLiteral("demo.ini"));
    if (exists)
        writeBytes(file, before);

    QCOMPARE(autoexec::writeSectionFile(file, editor), WriteBack::Written);

    QCOMPARE(readBytes(file), after);
    // The folder may hold nothing but the file itself. Hidden files are listed too, so a temporary
    // or lock file left behind fails the test.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("demo.ini")});
}

void TestAutoexecSection::writeBackFailureKeepsFile_data() {
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<WriteBack>("outcome");
    // A missing file alone is no failure, as the write-back creates it. Here the folder is missing
    // as well, so the attempt gets as far as saving and fails there.
    QTest::newRow("missing folder") << QStringLiteral("config/demo.ini") << WriteBack::CannotSave;
    QTest::newRow("directory in place of the file")
        << QStringLiteral("demo.ini") << WriteBack::CannotOpen;
}

void TestAutoexecSection::writeBackFailureKeepsFile() {
    QFETCH(QString, relativePath);
    QFETCH(WriteBack, outcome);
    QDir folder(dir_->path());
    // The expected outcome also picks the setup: only the row that cannot open its file needs a
    // directory of that name.
    if (outcome == WriteBack::CannotOpen)
        QVERIFY(folder.mkdir(relativePath));
    // Folders are listed too, so the comparison after the call also notices a created config
    // folder or a leftover temporary file.
    const QStringList entriesBefore = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QCOMPARE(autoexec::writeSectionFile(path(relativePath), {"mount c /tmp"}), outcome);

    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entriesBefore);
    if (outcome == WriteBack::CannotOpen)
        QVERIFY(QFileInfo(path(relativePath)).isDir());
}

void TestAutoexecSection::writeBackKeepsSymbolicLink_data() {
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("link to a file") << true << QByteArray("[cpu]\r\n[autoexec]\r\nA");
    QTest::newRow("dangling link") << false << QByteArray("[autoexec]\r\nA");
}

// A save that puts a new file in place of the old name would turn the link into a plain file and
// leave its target stale. The test therefore checks both the link and the bytes at its target.
void TestAutoexecSection::writeBackKeepsSymbolicLink() {
    QFETCH(bool, targetExists);
    QFETCH(QByteArray, after);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("real")));
    const QString target = path(QStringLiteral("real/demo.ini"));
    const QString link = path(QStringLiteral("demo.ini"));
    if (targetExists)
        writeBytes(target, "[cpu]\r\n[autoexec]\r\nold\r\n");
    // The target is relative and is resolved from the folder of the link. In the dangling row the
    // folder real exists but the file does not, so the write has to create it there.
    QVERIFY(QFile::link(QStringLiteral("real/demo.ini"), link));

    QCOMPARE(autoexec::writeSectionFile(link, {"A"}), WriteBack::Written);

    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(target), after);
}

// Pressing OK, then OK again on what the editor then shows, writes the same
// file twice; the bytes before the first marker line and those from a later
// emulator section on survive both.
void TestAutoexecSection::secondOkRewritesWhatFirstWrote() {
    // A fixed seed gives the same 250 files on each run, so a round named in a failure message can
    // be repeated.
    const quint32 seed = 20261215;
    QRandomGenerator random(seed);
    const QString file = path(QStringLiteral("demo.ini"));
    for (int round = 0; round < 250; ++round) {
        const GeneratedFile generated = randomFile(random);
        const QByteArrayList editor = randomEditorLines(random);
        writeBytes(file, generated.content);
        const QByteArray context =
            "seed " + QByteArray::number(seed) + " round " + QByteArray::number(round);

        QVERIFY2(autoexec::writeSectionFile(file, editor) == WriteBack::Written, context);
        // Read before the second write, as it is what the file is compared with afterwards.
        const QByteArray first = readBytes(file);
        const std::optional<QByteArrayList> shown = autoexec::readSectionFile(file);
        QVERIFY2(autoexec::writeSectionFile(file, shown.value()) == WriteBack::Written, context);

        // The head and trailer are checked on the first result only. The last check finds the
        // second result byte for byte the same, so it covers that one too.
        QVERIFY2(first.startsWith(generated.head), context);
        QVERIFY2(first.endsWith(generated.trailer), context);
        // Holds because randomEditorLines avoids the lines that cannot be read back as they were
        // written.
        QVERIFY2(shown == editor, context);
        QVERIFY2(readBytes(file) == first, context);
    }
}

// Configuration files as found on users' disks, in data/: NAME.ini is the
// file before OK, NAME.expected the file after OK on the editor's lines.
void TestAutoexecSection::realFilesShownAndRewritten_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArrayList>("shown");
    QTest::addColumn<QByteArrayList>("editor");
    // The two empty strings at the end stand for two empty lines that close the section in the
    // file; the reader does not trim them.
    QTest::newRow("written by DOSBox 0.74: LF, the section last with its comments")
        << QStringLiteral("dosbox_written")
        << QByteArrayList{"# Lines in this section will be run at startup.",
                          "# You can put your MOUNT lines here.", "", ""}
        << QByteArrayList{"mount c /home/user/dos", "c:", "cd KEEN", "keen1"};
    const QByteArrayList monkeyIsland{"@echo off",
                                      "mount c \"C:\\Spiele\\DOS\"",
                                      "mount d \"D:\\\" -t cdrom",
                                      "c:",
                                      "cd \\MI2",
                                      "monkey2.exe",
                                      ""};
    // The editor drops the second mount and the empty last line and adds "exit", so lines are
    // removed and added in one write.
    QTest::newRow("edited on Windows: CR LF, a section after it, which stays")
        << QStringLiteral("edited_on_windows") << monkeyIsland
        << QByteArrayList{
               "@echo off", "mount c \"C:\\Spiele\\DOS\"", "c:", "cd \\MI2", "monkey2.exe", "exit"};
    QTest::newRow("settings only: the section added")
        << QStringLiteral("settings_only") << QByteArrayList{}
        << QByteArrayList{"mount c /home/user/dos/prince", "c:", "prince megahit"};
}

void TestAutoexecSection::realFilesShownAndRewritten() {
    QFETCH(QString, name);
    QFETCH(QByteArrayList, shown);
    QFETCH(QByteArrayList, editor);
    // QFINDTESTDATA gives an empty string when it does not find the file, which the check below
    // turns into a clear failure.
    const QString before = QFINDTESTDATA(QStringLiteral("data/") + name + QStringLiteral(".ini"));
    const QString after =
        QFINDTESTDATA(QStringLiteral("data/") + name + QStringLiteral(".expected"));
    QVERIFY(!before.isEmpty() && !after.isEmpty());
    const QString file = path(QStringLiteral("demo.ini"));
    // The test works on a copy in its own folder, so the files in data/ stay unchanged.
    writeBytes(file, readBytes(before));

    // Comparing optionals makes a failed read fail the test as well, without a separate check.
    QCOMPARE(autoexec::readSectionFile(file), std::optional(shown));
    QCOMPARE(autoexec::writeSectionFile(file, editor), WriteBack::Written);

    QCOMPARE(readBytes(file), readBytes(after));
    QCOMPARE(autoexec::readSectionFile(file), std::optional(editor));
}

void TestAutoexecSection::saveBetweenEditorOksKeepsEveryLine_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QByteArrayList>("shown");
    QTest::addColumn<QByteArray>("afterOk");

    // A Save adds its missing sections in this order, and the [autoexec] section comes after them.
    const QByteArray settings = savedSectionsButSdl + savedSdl + savedDosbox;
    QTest::newRow("section written by the editor first")
        << QByteArray("[autoexec]\r\nmount c /g\r\nc:\r\n")
        << settings + "[autoexec]\r\nmount c /g\r\nc:\r\n"
        << QByteArrayList{"mount c /g", "c:"} << settings + "[autoexec]\r\nmount d /h\r\nd:";
    QTest::newRow("Ctrl-Z after the section: a line of it")
        << QByteArray("[autoexec]\r\nmount c /g\r\n\x1a")
        << settings + "[autoexec]\r\nmount c /g\r\n\x1a" << QByteArrayList{"mount c /g", "\x1a"}
        << settings + "[autoexec]\r\nmount d /h\r\nd:";
    // There is no [autoexec] section, so the Ctrl-Z line belongs to [sdl]. The Save changes
    // fullscreen in place, puts its two new keys before the Ctrl-Z line, closes that line and adds
    // the other sections after it. The editor's OK then adds its section at the very end.
    QTest::newRow("Ctrl-Z at the end, no section: the section after it")
        << QByteArray("[sdl]\r\nfullscreen=false\r\n\x1a")
        << "[sdl]\r\nfullscreen=true\r\nsensitivity=100\r\nautolock=false\r\n\x1a\r\n" +
               savedSectionsButSdl + savedDosbox
        << QByteArrayList{}
        << "[sdl]\r\nfullscreen=true\r\nsensitivity=100\r\nautolock=false\r\n\x1a\r\n" +
               savedSectionsButSdl + savedDosbox + "[autoexec]\r\nmount d /h\r\nd:";
}

// A Save between the editor's OKs, as a user makes them: the settings go in
// before the section, the editor shows only the section's lines, and its OKs
// keep the settings, the second one writing the same file as the first.
void TestAutoexecSection::saveBetweenEditorOksKeepsEveryLine() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, saved);
    QFETCH(QByteArrayList, shown);
    QFETCH(QByteArray, afterOk);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("config")));
    const QString config = path(QStringLiteral("config/demo.ini"));
    writeBytes(config, before);
    const ProjectStore store(StorePaths::fromStartDir(dir_->path()));
    // Gives the expected state of the whole folder, so a stray file or a changed project list
    // fails the test as much as wrong settings. The editor's OK must leave projekt.INI as the Save
    // wrote it.
    const auto folderWith = [](const QByteArray& configBytes) {
        return QMap<QString, QByteArray>{
            {QStringLiteral("config/demo.ini"), configBytes},
            {QStringLiteral("projekt.INI"), "[demo]\r\nfiledir=/g/GAME.EXE\r\nlang=0\r\n"}};
    };

    saveProject(store, QStringLiteral("demo"), saveOfDemo());
    QCOMPARE(filesUnder(dir_->path()), folderWith(saved));
    QCOMPARE(autoexec::readSectionFile(config), std::optional(shown));

    QCOMPARE(autoexec::writeSectionFile(config, {"mount d /h", "d:"}), WriteBack::Written);
    QCOMPARE(filesUnder(dir_->path()), folderWith(afterOk));
    // Writes back just what the editor would show now, which must leave the folder as it was.
    QCOMPARE(autoexec::writeSectionFile(config, autoexec::readSectionFile(config).value()),
             WriteBack::Written);
    QCOMPARE(filesUnder(dir_->path()), folderWith(afterOk));
}

void TestAutoexecSection::editorTextRoundTrips_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("none") << QStringList{};
    // The text for one empty line has to differ from the text for no lines, as an empty text reads
    // back as no lines at all.
    QTest::newRow("one empty") << QStringList{QString()};
    QTest::newRow("two") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("empty last") << QStringList{QStringLiteral("a"), QString()};
    QTest::newRow("empty inside") << QStringList{QStringLiteral("a"), QString(), QString(),
                                                 QStringLiteral("b")};
}

void TestAutoexecSection::editorTextRoundTrips() {
    QFETCH(QStringList, lines);
    // Takes the way of a text box: the lines become one text, its breaks become paragraph
    // separators, and the lines are read from that.
    QString raw = autoexec::editorTextOfLines(lines);
    raw.replace(QLatin1Char('\n'), QChar::ParagraphSeparator); // as a text box holds it
    QCOMPARE(autoexec::editorLinesOfText(raw), lines);
}

void TestAutoexecSection::editorLinesOfRawText_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QStringList>("lines");
    const QChar paragraph = QChar::ParagraphSeparator;
    QTest::newRow("empty") << QString() << QStringList{};
    // A break closes the line before it and does not open another, so no empty line follows "a".
    QTest::newRow("break at the end")
        << QStringLiteral("a") + paragraph << QStringList{QStringLiteral("a")};
    QTest::newRow("line separator breaks too")
        << QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("b")
        << QStringList{QStringLiteral("a"), QStringLiteral("b")};
    // The character is part of the user's text and must not turn into a plain blank on the way to
    // the file.
    QTest::newRow("no-break space kept")
        << QStringLiteral("a\u00a0b") << QStringList{QStringLiteral("a\u00a0b")};
}

void TestAutoexecSection::editorLinesOfRawText() {
    QFETCH(QString, raw);
    QFETCH(QStringList, lines);
    QCOMPARE(autoexec::editorLinesOfText(raw), lines);
}

// The codec remembers which bytes each decoded text came from, so decode and encode have to be
// called on the same object. Without that memory, bytes that are no valid UTF-8 would be lost as
// soon as a line was shown.
void TestAutoexecSection::codecKeepsUnchangedLinesExact() {
    const QByteArray umlaut("echo \x84\x94\x81"); // DOS code page bytes, no valid UTF-8
    const QByteArray other("echo \x8e\x99\x9a");  // decodes to the same replacement text
    autoexec::LineCodec codec;
    const QStringList texts = codec.decode({umlaut, "plain", QByteArray("a\0b", 3)});

    QCOMPARE(codec.encode(texts), (QByteArrayList{umlaut, "plain", QByteArray("a\0b", 3)}));
    // This text was not among the decoded lines, so there are no bytes to return and it is encoded
    // anew: U+00E4 becomes C3 A4.
    QCOMPARE(codec.encode({QStringLiteral("echo \u00e4")}), QByteArrayList{"echo \xc3\xa4"});

    // Both lines decode to "echo " and the same replacement characters, so the text no longer
    // tells which bytes it stood for. The codec then picks neither and encodes the text as it is
    // shown.
    const QStringList clash = codec.decode({umlaut, other});
    QCOMPARE(clash.at(0), clash.at(1));
    QCOMPARE(codec.encode({clash.at(0)}), QByteArrayList{clash.at(0).toLocal8Bit()});
}

// Another window's Save holds the list lock: the editor's OK writes only
// after it is released, so it cannot write between that Save's reads and writes.
void TestAutoexecSection::projectWriteWaitsForTheListLock() {
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("config")));
    const StorePaths paths = StorePaths::fromStartDir(dir_->path());
    const QString config = path(QStringLiteral("config/demo.ini"));
    writeBytes(config, "[autoexec]\r\nold\r\n");
    // Tells the main thread that the lock is taken. It is atomic because one thread sets it while
    // the other reads it in a loop.
    std::atomic<bool> held = false;
    QByteArray whileHeld;
    std::thread save([&] {
        // The lock lives inside the thread's function and is released when that ends, which is
        // after the file has been read into whileHeld.
        QLockFile lock(listLockPath(paths));
        if (!lock.tryLock(0))
            return;
        held = true;
        // Gives the main thread time to reach its write and wait there. A write that ignored the
        // lock would land within these 300 ms and show up in whileHeld.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        whileHeld = readBytes(config);
    });
    // The write must not start before the lock is held, or it could finish first and the test
    // would show nothing.
    while (!held)
        std::this_thread::yield();

    const WriteBack result = autoexec::writeProjectSection(paths, QStringLiteral("demo"), {"new"});
    // whileHeld is a plain variable filled by the other thread, so it may be read only after the
    // join.
    save.join();

    QCOMPARE(result, WriteBack::Written);
    QCOMPARE(whileHeld, QByteArray("[autoexec]\r\nold\r\n"));
    QCOMPARE(readBytes(config), QByteArray("[autoexec]\r\nnew"));
}

// Supplies main() with a QCoreApplication, so the tests need no display. The include after it
// brings in the moc code that a Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(TestAutoexecSection)
#include "tst_autoexec_section.moc"
