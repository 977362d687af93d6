// The built program run with its command-line options on real data folders:
// --help and --version, --list byte for byte, --start against a stand-in
// emulator (what it receives compared with a Start in the window, the wait,
// exit codes and messages, an untouched data folder), and desktop shortcuts
// that the desktop's own tools accept and that start their project.

#include "launcher/stand_in_emulator.h"
#include "main_window/main_window_fixture.h"
#include "session/desktop_shortcut.h"
#include "store/error.h"
#include "support/file_bytes.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

const QString program = QStringLiteral(KELVARIN_PROGRAM);

struct Run {
    // -1 stands for a run that did not end normally; a normal exit on a POSIX system gives 0 to
    // 255, so the two cannot be confused.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program's environment: no display at all, and a platform that would
// need one, so a run that created a QApplication would fail.
QProcessEnvironment withoutDisplay(const QString& searchPath) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    // Sets the search path of the child alone. This is how a test decides which dosbox the program
    // finds, while the PATH of the test process stays as it is.
    environment.insert(u"PATH"_s, searchPath);
    return environment;
}

// Runs one executable without a display and gathers its exit code and both streams. It serves the
// program under test as well as desktop-file-validate and gio, so those tools have no display
// either.
Run runProgram(const QString& executable, const QStringList& arguments,
               const QString& workingDirectory, const QString& searchPath) {
    QProcess process;
    process.setProcessEnvironment(withoutDisplay(searchPath));
    process.setWorkingDirectory(workingDirectory);
    process.start(executable, arguments);
    // Waits before anything is read, so the two streams below are complete. A run longer than 60
    // seconds is reported by a warning, which names the executable in the test log.
    if (!process.waitForFinished(60000))
        qWarning("%s did not end", qPrintable(executable));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

Run runKelvarin(const QStringList& arguments, const QString& workingDirectory,
                const QString& searchPath = qEnvironmentVariable("PATH")) {
    return runProgram(program, arguments, workingDirectory, searchPath);
}

// Every entry below `folder` with its bytes and its modification and change
// times: a file rewritten with the same bytes shows as changed too.
QMap<QString, QByteArray> folderState(const QString& folder);

// The state of the data folder but for the records and capture folders a
// Start adds.
QMap<QString, QByteArray> stateBesideSessions(const QString& folder) {
    QMap<QString, QByteArray> state = folderState(folder);
    // The keys are paths relative to the data folder, so testing the beginning covers both the
    // folder, "sessions", and what lies in it, such as "sessions/[played]". The data folder itself
    // has no entry, so its own time stamp, which changes when "sessions" is made in it, does not
    // show.
    state.removeIf([](const auto& entry) {
        return entry.key().startsWith(QStringLiteral("sessions")) ||
               entry.key().startsWith(QStringLiteral("captures"));
    });
    return state;
}

QMap<QString, QByteArray> folderState(const QString& folder) {
    QMap<QString, QByteArray> state;
    // Hidden entries are included, so a temporary file with a leading dot that a run left behind
    // shows up as a difference.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        QFile file(entry.filePath());
        // A folder has no bytes to compare and gets a fixed text instead; a file that cannot be
        // opened gets the same one.
        const QByteArray bytes =
            entry.isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : "<folder>";
        // An entry reads like "demo @1000/1000": bytes, modification time, change time, both in
        // milliseconds. The change time is there because a program can set a file's modification
        // time back, but on POSIX systems not its change time.
        state[QDir(folder).relativeFilePath(entry.filePath())] =
            bytes + " @" + QByteArray::number(entry.lastModified().toMSecsSinceEpoch()) + "/" +
            QByteArray::number(entry.metadataChangeTime().toMSecsSinceEpoch());
    }
    return state;
}

// Resolves symbolic links. The working directory a process reports can be spelled differently from
// the path the test was given when the temporary folder lies behind a link.
QString canonical(const QString& path) {
    return QDir(path).canonicalPath();
}

// "@DOSBOX@" in a fixture stands for the stand-in's path.
QByteArray withDosbox(QByteArray fixture, const StandIn& standIn) {
    // The path is put in as file name bytes, since the fixtures are bytes of the index file and
    // not text.
    return fixture.replace("@DOSBOX@", QFile::encodeName(standIn.program));
}

// The Exec value of a desktop entry as a desktop reads it, written from the
// freedesktop.org desktop entry format without the code under test: the string
// escapes of the file format first, then the quoting of the arguments, then
// the field codes (of which only "%%" may occur here).
QStringList execArguments(const QString& value) {
    // Undoes the layers in the order opposite to writing. A backslash in a path shows it: the file
    // has "a\\\\b" with four, the string escapes leave two, the quoting leaves one. Joining the
    // first two passes would give a wrong count.
    const QHash<QChar, QChar> escapes = {
        {u's', u' '}, {u'n', u'\n'}, {u't', u'\t'}, {u'r', u'\r'}, {u'\\', u'\\'}};
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept as it stands.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            unescaped += value[i];
            continue;
        }
        const QChar next = value[++i];
        unescaped += escapes.value(next, QChar());
        if (!escapes.contains(next))
            qWarning("unknown string escape \\%c", next.toLatin1());
    }
    QStringList words;
    QString word;
    // Tells an empty quoted argument from no argument: "" sets the flag and yields an empty word,
    // while two blanks in a row yield none.
    bool inWord = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (c == u' ') {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else if (c == u'"') {
            inWord = true;
            // Takes the quoted part up to the closing quote, blanks included, or to the end of the
            // value if there is none. The word is not closed here, so a"b c"d gives the one word
            // ab cd.
            for (++i; i < unescaped.size() && unescaped[i] != u'"'; ++i) {
                // Inside quotes a backslash escapes only the double quote, the backtick, the
                // dollar sign and the backslash. Before another character it is an ordinary
                // character and stays in the word.
                if (unescaped[i] == u'\\' && i + 1 < unescaped.size() &&
                    QStringLiteral("\"`$\\").contains(unescaped[i + 1]))
                    ++i;
                word += unescaped[i];
            }
        } else {
            inWord = true;
            word += c;
        }
    }
    // Only a blank stores a word inside the loop, so the last one is added here.
    if (inWord)
        words << word;
    for (QString& argument : words) {
        // "100%%" holds one pair and two signs, 1 * 2 = 2, and passes. "%f" holds no pair but one
        // sign and is reported as a field code, which a desktop would replace by something else.
        if (argument.contains(u'%') && argument.count(u"%%"_s) * 2 != argument.count(u'%'))
            qWarning("field code in %s", qPrintable(argument));
        argument.replace(u"%%"_s, u"%"_s);
    }
    return words;
}

// Start passes a launch file after the project's configuration file,
// "-conf <cache folder>/launch-<pid>-<n>.conf", removed once the emulator has
// ended. The arguments without it; with a note at the end when it is missing
// or was left behind.
// The words a POSIX shell makes of the command line after "DOSBox ended  "
// on standard error.
QStringList shellWordsOfEndedLine(const QByteArray& err) {
    // The two blanks at the end belong to the mark: the command line begins right after them.
    const QByteArray mark = "DOSBox ended  ";
    const qsizetype start = err.indexOf(mark);
    // Without the line the result is empty, so a caller looking for an argument in it fails.
    if (start < 0)
        return {};
    const qsizetype end = err.indexOf('\n', start);
    // When no line end follows, -1 makes mid take the rest of the output.
    const QByteArray line = err.mid(start + mark.size(), end < 0 ? -1 : end - start - mark.size());
    QProcess shell;
    // printf repeats its format for each word the shell made and ends each with a NUL byte. Words
    // holding blanks or line ends therefore come back whole, which a blank or a newline as
    // separator could not give.
    shell.start(u"/bin/sh"_s, {u"-c"_s, u"printf '%s\\0' "_s + QString::fromUtf8(line)});
    if (!shell.waitForFinished() || shell.exitCode() != 0)
        return {};
    QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0));
    // The output ends with a NUL too, so the split leaves an empty string behind the last word:
    // "a", NUL, "b", NUL splits into a, b and an empty one.
    words.removeLast();
    return words;
}

QStringList withoutLaunchFile(QStringList arguments) {
    // The last "-conf" is meant, because the project's own configuration file is passed with an
    // earlier one. For demo.ini followed by launch-12-1.conf, the pair with demo.ini stays and the
    // later pair is removed.
    const qsizetype option = arguments.lastIndexOf(u"-conf"_s);
    const QFileInfo file(arguments.value(option + 1));
    static const QRegularExpression launchName(u"^launch-[0-9]+-[0-9]+\\.conf$"_s);
    // The launch file's option can never be the first argument, since the project's "-conf" comes
    // before it. The file must be gone as well, so call this only after Kelvarin has removed it.
    // The added note makes the caller's comparison fail and says why.
    if (option < 1 || !launchName.match(file.fileName()).hasMatch() || file.exists())
        arguments << u"(no launch file, or one left behind)"_s;
    else
        arguments.remove(option, 2);
    return arguments;
}

// Gives the value of the first line that starts with the key and an equals sign, so "Name" does
// not match a line "Names=x". Without such a line the result is empty.
QString keyValue(const QByteArray& entry, const QByteArray& key) {
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    }
    return {};
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void helpAndVersion_data();
    void helpAndVersion();
    void helpFollowsTheLocale_data();
    void helpFollowsTheLocale();
    void refusalsFollowTheLocale_data();
    void refusalsFollowTheLocale();
    void listPrintsTheStoredBytes_data();
    void listPrintsTheStoredBytes();
    void listIntoAFullDevice();
    void verboseListShowsTheDrives();
    void listShowsAndFiltersTheLibraryFacts_data();
    void listShowsAndFiltersTheLibraryFacts();
    void startRunsWhatTheWindowRuns_data();
    void startRunsWhatTheWindowRuns();
    void startWaitsForTheEmulator();
    void endSignalsReachTheEmulator_data();
    void endSignalsReachTheEmulator();
    void startWithoutADisplayRefuses();
    void startFailures_data();
    void startFailures();
    void shortcutValues_data();
    void shortcutValues();
    void shortcutStartsItsProject();
    void secondShortcutReplacesTheFirst();
    void shortcutsThatCannotBeWritten();
};

// A failure here makes QtTest skip the remaining tests, so a program that was not built is
// reported once instead of by each of them.
void TestCommandLine::initTestCase() {
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
}

void TestCommandLine::helpAndVersion_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output"); // a part of standard output

    QTest::newRow("--help") << QStringList{u"--help"_s} << QByteArray("--start <name>");
    QTest::newRow("-h") << QStringList{u"-h"_s} << QByteArray("--data-dir <folder>");
    // Given together, --help is obeyed and --list is not run: the exit code is 0 and the option's
    // name is found in the help text.
    QTest::newRow("help wins over other options")
        << QStringList{u"--list"_s, u"--help"_s} << QByteArray("--list");
    QTest::newRow("--version") << QStringList{u"--version"_s}
                               << QByteArray("Kelvarin " KELVARIN_VERSION "\n");
    QTest::newRow("-v") << QStringList{u"-v"_s} << QByteArray("Kelvarin " KELVARIN_VERSION "\n");
}

void TestCommandLine::helpAndVersion() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    // The run starts in an empty folder that must still be empty at the end, so asking for help or
    // the version creates no file.
    const QTemporaryDir folder;
    const Run run = runKelvarin(arguments, folder.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(output), run.out.constData());
    QCOMPARE(run.err, QByteArray());
    QVERIFY(QDir(folder.path()).isEmpty());
}

void TestCommandLine::helpFollowsTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("shown");
    // Text of the other language that must be missing, so help that mixes both languages fails.
    QTest::addColumn<QByteArray>("notShown");
    QTest::newRow("German") << u"de_DE.UTF-8"_s << QByteArray("Zeigt diese Hilfe und endet.")
                            << QByteArray("Shows this help");
    // Another German-speaking country, and a sentence from another option's description: the
    // language decides, not the country.
    QTest::newRow("German, the descriptions too")
        << u"de_AT.UTF-8"_s << QByteArray("Startet das Projekt <name> in DOSBox")
        << QByteArray("Starts the project");
    QTest::newRow("English") << u"en_US.UTF-8"_s << QByteArray("Shows this help and ends.")
                             << QByteArray("Zeigt");
    // A language without a translation falls back to English.
    QTest::newRow("French: English")
        << u"fr_FR.UTF-8"_s << QByteArray("Starts the project <name> in DOSBox")
        << QByteArray("Startet");
}

void TestCommandLine::helpFollowsTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QByteArray, shown);
    QFETCH(QByteArray, notShown);
    const QTemporaryDir folder;
    QProcess process;
    QProcessEnvironment environment = withoutDisplay(qEnvironmentVariable("PATH"));
    // LC_ALL overrides LANG and the single LC_ variables, so the locale of the machine that runs
    // the test has no say in those.
    environment.insert(u"LC_ALL"_s, locale);
    environment.insert(u"LANG"_s, locale);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    process.start(program, {u"--help"_s});
    QVERIFY(process.waitForFinished(60000));
    const QByteArray out = process.readAllStandardOutput();
    QVERIFY2(out.contains(shown), out.constData());
    QVERIFY2(!out.contains(notShown), out.constData());
}

void TestCommandLine::refusalsFollowTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("shown"); // on standard error
    // Compares the whole refusal with the hint below it, since both lines have to be in the same
    // language.
    QTest::newRow("German") << u"de_DE.UTF-8"_s << QStringList{u"--verbose"_s}
                            << QByteArray("kelvarin: --verbose, --favourites und --tag gibt es nur "
                                          "mit --list\nMehr dazu mit 'kelvarin --help'.\n");
    // The working directory is an empty temporary folder, so "gone" names nothing and the import
    // is refused with a translated reason.
    QTest::newRow("German, an import's refusal")
        << u"de_DE.UTF-8"_s << QStringList{u"--import"_s, u"--no-verify"_s, u"gone"_s}
        << QByteArray("es gibt ihn nicht");
    QTest::newRow("English")
        << u"en_US.UTF-8"_s << QStringList{u"--verbose"_s}
        << QByteArray("kelvarin: --verbose, --favourites and --tag are given with --list only\nTry "
                      "'kelvarin --help' for more information.\n");
    QTest::newRow("French: English")
        << u"fr_FR.UTF-8"_s << QStringList{u"--import"_s, u"--no-verify"_s, u"gone"_s}
        << QByteArray("it does not exist");
}

void TestCommandLine::refusalsFollowTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, shown);
    const QTemporaryDir folder;
    QProcess process;
    QProcessEnvironment environment = withoutDisplay(qEnvironmentVariable("PATH"));
    environment.insert(u"LC_ALL"_s, locale);
    environment.insert(u"LANG"_s, locale);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(60000));
    // Only failure as such is asked for here, because the rows cover different kinds of refusal.
    QVERIFY(process.exitCode() != 0);
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.contains(shown), err.constData());
}

void TestCommandLine::listPrintsTheStoredBytes_data() {
    QTest::addColumn<QString>("listFile"); // empty: no list file
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("output");

    // A missing list file is no error: it gives the same empty output and exit code 0 as the empty
    // file in the next row.
    QTest::newRow("no list file") << QString() << QByteArray() << QByteArray();
    QTest::newRow("empty list file") << u"projekt.dat"_s << QByteArray() << QByteArray();
    QTest::newRow("CR LF, blanks in names")
        << u"projekt.dat"_s << QByteArray("Day of the Tentacle\r\ndoom\r\n")
        << QByteArray("Day of the Tentacle\ndoom\n");
    // These bytes are not valid UTF-8. Decoding them and writing them again as UTF-8 would change
    // them, so the row fails unless the stored bytes are passed through.
    QTest::newRow("Latin-1 bytes, not UTF-8")
        << u"projekt.dat"_s << QByteArray("K\xf6nig\r\nD\xfc\x6e\x65 II\r\n")
        << QByteArray("K\xf6nig\nD\xfc\x6e\x65 II\n");
    // The "b" and "e" are written as \x62 and \x65 because a hexadecimal escape takes in the
    // hexadecimal digits that follow it: "\x9cbe" would be one escape.
    QTest::newRow("UTF-8 bytes") << u"projekt.dat"_s << QByteArray("\xc3\x9c\x62\x65r\r\n")
                                 << QByteArray("\xc3\x9c\x62\x65r\n");
    // CR, LF and CR LF each end a line, and CR LF counts once. Output lines end with LF, including
    // the last one, which is open in the file.
    QTest::newRow("mixed line ends, last line open")
        << u"projekt.dat"_s << QByteArray("a\rb\nc\r\nd") << QByteArray("a\nb\nc\nd\n");
    QTest::newRow("empty lines are entries")
        << u"projekt.dat"_s << QByteArray("a\r\n\r\nb\r\n") << QByteArray("a\n\nb\n");
    // rawBytes is needed because a QByteArray made straight from the literal would end at the NUL
    // byte.
    QTest::newRow("a NUL byte is part of its entry, printed escaped")
        << u"projekt.dat"_s << rawBytes("a\r\nb\0c\r\n") << QByteArray("a\nb\\x00c\n");
    // A name cannot drive the terminal.
    QTest::newRow("control characters printed escaped")
        << u"projekt.dat"_s
        << QByteArray("\x1b]0;x\x07\x1b[2J\r\ntab\there\x7f\r\n\x9b\xc2\x9b\r\n")
        << QByteArray("\\x1b]0;x\\x07\\x1b[2J\ntab\\x09here\\x7f\n\\x9b\\xc2\\x9b\n");
    QTest::newRow("list file in capitals")
        << u"PROJEKT.DAT"_s << QByteArray("x\r\n") << QByteArray("x\n");
}

void TestCommandLine::listPrintsTheStoredBytes() {
    QFETCH(QString, listFile);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, output);
    const QTemporaryDir data;
    if (!listFile.isEmpty())
        writeBytes(QDir(data.path()).filePath(listFile), bytes);
    const auto before = folderState(data.path());

    // The list is read once from the working directory and once through --data-dir from elsewhere.
    // Both must print the same, and the state taken before the first run is compared after the
    // second, so it covers the two.
    const Run inFolder = runKelvarin({u"--list"_s}, data.path());
    QCOMPARE(inFolder.exitCode, 0);
    QCOMPARE(inFolder.out, output);
    QCOMPARE(inFolder.err, QByteArray());

    const QTemporaryDir elsewhere;
    const Run named = runKelvarin({u"--data-dir"_s, data.path(), u"--list"_s}, elsewhere.path());
    QCOMPARE(named.exitCode, 0);
    QCOMPARE(named.out, output);
    QCOMPARE(folderState(data.path()), before);
}

// Output that cannot be written is a failure, with a message.
void TestCommandLine::listIntoAFullDevice() {
    if (!QFile::exists(u"/dev/full"_s))
        QSKIP("no /dev/full on this system");
    const QTemporaryDir data;
    writeBytes(QDir(data.path()).filePath(u"projekt.dat"_s), "demo\r\n");
    QProcess process;
    process.setProcessEnvironment(withoutDisplay(qEnvironmentVariable("PATH")));
    // Standard output goes straight to the device, which refuses writes as if the disk were full.
    // The output is only "demo" and a line end, short enough to wait in a buffer, so the error may
    // show up only when that buffer is flushed.
    process.setStandardOutputFile(u"/dev/full"_s);
    process.start(program, {u"--data-dir"_s, data.path(), u"--list"_s});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardError(), QByteArray("kelvarin: cannot write the output\n"));
}

// Each entry followed by its project's drives, paths as stored but for
// control characters; an entry that cannot name a project is printed alone.
void TestCommandLine::verboseListShowsTheDrives() {
    const QTemporaryDir data;
    // Between them the entries cover a project without drives (doom), one with two, a name that is
    // no project name (../x), one of control characters, an empty line, and drives whose path
    // holds an escape byte.
    writeBytes(QDir(data.path()).filePath(u"projekt.dat"_s),
               "doom\r\nDay of the Tentacle\r\n../x\r\n\x1b[2J\r\nJunk\r\n");
    // A path is what stands between the outermost quotes: the value "/g/100% "2".cue" keeps the
    // inner pair. Drive D is stored before A and is printed before it, so the stored order counts
    // and not the letter.
    writeBytes(QDir(data.path()).filePath(u"projekt.INI"_s),
               "[Day of the Tentacle]\r\nfiledir=\r\ndrives=2\r\n"
               "drive1=D,cdrom-images\r\ndrive1path1=\"/g/disc 1.cue\"\r\n"
               "drive1path2=\"/g/100% \"2\".cue\"\r\n"
               "drive2=A,floppy-image,boot\r\ndrive2path1=\"/g/boot.img\"\r\n"
               "[Junk]\r\ndrives=1\r\ndrive1=C,folder\r\ndrive1path1=\"/g/\x1b[31m\xc3\xa4\"\r\n");
    const auto before = folderState(data.path());
    const Run run = runKelvarin({u"--list"_s, u"--verbose"_s}, data.path());
    QCOMPARE(run.exitCode, 0);
    // The boot flag is printed behind the path, though the index stores it in the drive's line
    // ahead of the paths. The escape byte becomes \x1b, while the UTF-8 bytes of "ä" pass
    // unchanged.
    QCOMPARE(run.out, QByteArray("doom\nDay of the Tentacle\n"
                                 "  D: cdrom-images \"/g/disc 1.cue\" \"/g/100% \"2\".cue\"\n"
                                 "  A: floppy-image \"/g/boot.img\" boot\n../x\n"
                                 "\\x1b[2J\nJunk\n  C: folder \"/g/\\x1b[31m\xc3\xa4\"\n"));
    QCOMPARE(folderState(data.path()), before);
    // These three options only shape a list; without --list they are a wrong call and give exit
    // code 2.
    QCOMPARE(runKelvarin({u"--verbose"_s}, data.path()).exitCode, 2);
    QCOMPARE(runKelvarin({u"--favourites"_s}, data.path()).exitCode, 2);
    QCOMPARE(runKelvarin({u"--tag"_s, u"x"_s}, data.path()).exitCode, 2);
}

void TestCommandLine::listShowsAndFiltersTheLibraryFacts_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    // Built in local time, turned into milliseconds and formatted back in local time, so the row
    // holds in whatever time zone the test runs.
    const qint64 last = QDateTime(QDate(2026, 12, 24), QTime(18, 30, 5)).toMSecsSinceEpoch();
    const QByteArray lastPlayed =
        QDateTime::fromMSecsSinceEpoch(last).toString(u"yyyy-MM-dd HH:mm:ss"_s).toLatin1();
    // The play summary stores 3 sessions and 3600000 ms of play; 3600000 / 60000 is 60 minutes,
    // shown as 1 h 0 min.
    const QByteArray quest = "Quest\n  favourite\n  tags: Adventure, Sierra\n"
                             "  play time: 1 h 0 min\n  last played: " +
                             lastPlayed + "\n  sessions: 3\n";
    // favourite=0 prints no favourite line, and a tag is escaped for the terminal just like a
    // name.
    const QByteArray racer = "Racer\n  tags: Racing, \\x1b[31mred\n";
    QTest::newRow("verbose") << QStringList{u"--verbose"_s} << quest + racer + "Puzzle\n";
    QTest::newRow("favourites") << QStringList{u"--favourites"_s} << QByteArray("Quest\n");
    QTest::newRow("tag, letter case ignored")
        << QStringList{u"--tag"_s, u"SIERRA"_s} << QByteArray("Quest\n");
    QTest::newRow("tag and verbose")
        << QStringList{u"--tag"_s, u"racing"_s, u"--verbose"_s} << racer;
    // Both filters must hold: Racer has the tag but is no favourite. An empty result is still a
    // success with exit code 0.
    QTest::newRow("tag and favourites")
        << QStringList{u"--tag"_s, u"Racing"_s, u"--favourites"_s} << QByteArray();
    // The argument without an option filters by a part of the name: "ues" is found in Quest.
    QTest::newRow("tag and name filter")
        << QStringList{u"--tag"_s, u"adventure"_s, u"ues"_s} << QByteArray("Quest\n");
    QTest::newRow("name filter misses") << QStringList{u"--favourites"_s, u"Rac"_s} << QByteArray();
    // Puzzle is a project's name but nobody's tag, so --tag does not look at names.
    QTest::newRow("no such tag") << QStringList{u"--tag"_s, u"Puzzle"_s} << QByteArray();
    // The tag is given with its real escape byte and compared with the stored one; the escaped
    // form exists only in the output.
    QTest::newRow("tag of markup")
        << QStringList{u"--tag"_s, u"\x1b[31mred"_s} << QByteArray("Racer\n");
}

// The facts come from the index's keys and the play summary as Kelvarin
// writes them; nothing is written.
void TestCommandLine::listShowsAndFiltersTheLibraryFacts() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    // Has to be the same moment as in the data method, which computes the expected "last played"
    // line from it.
    const qint64 last = QDateTime(QDate(2026, 12, 24), QTime(18, 30, 5)).toMSecsSinceEpoch();
    const QTemporaryDir data;
    const QDir folder(data.path());
    writeBytes(folder.filePath(u"projekt.dat"_s), "Quest\r\nRacer\r\nPuzzle\r\n");
    writeBytes(folder.filePath(u"projekt.INI"_s),
               "[Quest]\r\nfiledir=/g/q\r\nfavourite=1\r\ntag1=\"Adventure\"\r\n"
               "tag2=\"Sierra\"\r\n[Racer]\r\nfavourite=0\r\ntag1=\"Racing\"\r\n"
               "tag2=\"\x1b[31mred\"\r\n[Puzzle]\r\nfiledir=/g/p\r\n");
    folder.mkdir(u"sessions"_s);
    // One line holds the name, the number of sessions, the play time in milliseconds and the
    // moment of the last play. It is written before the folder's state is taken, so the run must
    // leave it untouched.
    writeBytes(folder.filePath(u"sessions/[played]"_s),
               "Quest 3 3600000 " + QByteArray::number(last) + "\n");
    const auto before = folderState(data.path());
    const Run run = runKelvarin(QStringList{u"--list"_s} + arguments, data.path());
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, output);
    QCOMPARE(folderState(data.path()), before);
}

// The same project started with --start and with a double click on its
// entry in the window (which Starts with the "Commands:" field empty, as
// it is at start-up): the emulator gets the same arguments in the same
// working directory.
void TestCommandLine::startRunsWhatTheWindowRuns_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("index");   // "@DOSBOX@": the stand-in's path
    QTest::addColumn<QString>("configFile"); // an existing file, as spelled on disk
    QTest::addColumn<int>("row");            // the entry the window starts
    QTest::addColumn<QString>("name");       // given to --start
    QTest::addColumn<bool>("dataDirOption"); // else run in the data folder
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("dosbox on the search path, target with blanks")
        << QByteArray("default\r\ndemo\r\n")
        << QByteArray("[demo]\r\nfiledir=@DATA@/my app/GAME.EXE\r\n") << QString() << 1 << u"demo"_s
        << true
        << QStringList{u"@DATA@/my app/GAME.EXE"_s, u"-conf"_s, u"@DATA@/config/demo.ini"_s};
    // Here the index names the executable. The target C:\GAMES is a relative path on this system,
    // so the test makes a file of that very name in the data folder.
    QTest::newRow("chosen dosbox, flags set, quotes and percent in the name")
        << QByteArray("Tom's \"Big\" Game 100%\r\n")
        << QByteArray("[default]\r\nfile=1\r\n[global]\r\nfilename=@DOSBOX@\r\n"
                      "[Tom's \"Big\" Game 100%]\r\nlang=1\r\nfiledir=C:\\GAMES\r\n")
        << QString() << 0 << u"Tom's \"Big\" Game 100%"_s << true
        << QStringList{u"C:\\GAMES"_s, u"-conf"_s, u"@DATA@/config/Tom's \"Big\" Game 100%.ini"_s};
    // "01" still counts as set: the executable named in the index is the one that runs.
    QTest::newRow("flags stored in a form no write gives")
        << QByteArray("demo\r\n")
        << QByteArray("[default]\r\nfile=01\r\n[global]\r\nfilename=@DOSBOX@\r\n"
                      "[demo]\r\nlang=2\r\nfiledir=@DATA@/app\r\n")
        << QString() << 0 << u"demo"_s << true
        << QStringList{u"@DATA@/app"_s, u"-conf"_s, u"@DATA@/config/demo.ini"_s};
    // The name is matched without regard to letter case, and the emulator gets the configuration
    // file as it is spelled on disk, DEMO.INI.
    QTest::newRow("name in other letter case, config file in capitals, no --data-dir")
        << QByteArray("Demo\r\n") << QByteArray("[Demo]\r\nfiledir=@DATA@/d\r\n")
        << u"config/DEMO.INI"_s << 0 << u"dEMO"_s << false
        << QStringList{u"@DATA@/d"_s, u"-conf"_s, u"@DATA@/config/DEMO.INI"_s};
    // The exact spelling decides the list entry and thus the file DOOM.ini. The index is looked up
    // without letter case, where the first section, [doom], answers, hence the target "small".
    QTest::newRow("exact spelling chosen over another letter case")
        << QByteArray("doom\r\nDOOM\r\n")
        << QByteArray("[doom]\r\nfiledir=@DATA@/small\r\n[DOOM]\r\nfiledir=@DATA@/big\r\n")
        << QString() << 1 << u"DOOM"_s << true
        << QStringList{u"@DATA@/small"_s, u"-conf"_s, u"@DATA@/config/DOOM.ini"_s};
    // With an empty index no index file is written. There is no target to pass, so the arguments
    // begin with "-conf".
    QTest::newRow("no target, non-ASCII name")
        << QByteArray("\xc3\x9c\x62\x65r\r\n") << QByteArray() << QString() << 0 << u"Über"_s
        << true << QStringList{u"-conf"_s, u"@DATA@/config/Über.ini"_s};
}

void TestCommandLine::startRunsWhatTheWindowRuns() {
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, index);
    QFETCH(QString, configFile);
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(bool, dataDirOption);
    QFETCH(QStringList, expected);

    const QTemporaryDir bin;
    const StandIn standIn = writeStandIn(
        bin.path(), index.contains("@DOSBOX@") ? u"my dosbox"_s : plainDosboxProgram());
    const QString searchPath = bin.path() + u':' + qEnvironmentVariable("PATH");
    DataFolder data;
    data.makeFolder(u"config"_s);
    data.write(u"projekt.dat"_s, list);
    if (!index.isEmpty())
        data.write(u"projekt.INI"_s,
                   withDosbox(index.replace("@DATA@", data.path().toUtf8()), standIn));
    if (!configFile.isEmpty())
        data.write(configFile, "[cpu]\r\ncycles=3000\r\n");
    expected.replaceInStrings(u"@DATA@"_s, data.path());
    // Start runs only a target that exists; a relative one names a file of the
    // data folder, the emulator's working directory.
    if (expected.constFirst() != u"-conf"_s)
        data.write(QDir(data.path()).relativeFilePath(expected.constFirst()), "target");
    // Taken once the list, index, configuration file and target are written. Anything the run
    // changes shows, apart from the sessions and captures that a Start adds.
    const auto before = folderState(data.path());

    const QTemporaryDir elsewhere;
    const Run run = dataDirOption ? runKelvarin({u"--data-dir"_s, data.path(), u"--start"_s, name},
                                                elsewhere.path(), searchPath)
                                  : runKelvarin({u"--start"_s, name}, data.path(), searchPath);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(standIn.ended());
    QCOMPARE(withoutLaunchFile(standIn.receivedArguments()), expected);
    QCOMPARE(standIn.workingDirectory(), canonical(data.path()));
    QCOMPARE(stateBesideSessions(data.path()), before);
    QCOMPARE(run.out, QByteArray());
    // The line shown can be pasted into a shell: it gives the arguments run.
    QVERIFY2(shellWordsOfEndedLine(run.err).contains(expected.constLast()), run.err.constData());

    const QStringList fromCommandLine = withoutLaunchFile(standIn.receivedArguments());
    const QString commandLineDirectory = standIn.workingDirectory();
    // Without removing the first run's records, ended() would hold at once below and the test
    // would compare the first run with itself.
    QFile::remove(standIn.argsFile);
    QFile::remove(standIn.doneFile);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", searchPath.toLocal8Bit());
    {
        // No folder is passed: DataFolder has made the data folder the working directory, and the
        // window opens that one.
        MainWindowHarness window;
        QVERIFY(window.start());
        window.doubleClickEntry(row);
        QVERIFY(window.messages.errors().isEmpty());
    }
    qputenv("PATH", savedPath);
    QVERIFY(standIn.ended());
    QCOMPARE(fromCommandLine, withoutLaunchFile(standIn.receivedArguments()));
    QCOMPARE(commandLineDirectory, standIn.workingDirectory());
}

void TestCommandLine::startWaitsForTheEmulator() {
    const QTemporaryDir bin;
    const QString gate = QDir(bin.path()).filePath(u"gate"_s);
    const StandIn standIn = writeStandIn(bin.path(), u"held dosbox"_s, {0, gate});
    const QTemporaryDir data;
    writeBytes(QDir(data.path()).filePath(u"projekt.dat"_s), "demo\r\n");
    writeBytes(QDir(data.path()).filePath(u"projekt.ini"_s),
               withDosbox("[default]\r\nfile=1\r\n[global]\r\nfilename=@DOSBOX@\r\n", standIn));

    QProcess process;
    process.setProcessEnvironment(withoutDisplay(qEnvironmentVariable("PATH")));
    process.start(program, {u"--data-dir"_s, data.path(), u"--start"_s, u"demo"_s});
    QTRY_VERIFY_WITH_TIMEOUT(standIn.started(), 30000);
    // A time-out is the wanted result: half a second after the emulator started, --start has not
    // returned. Only then is the gate opened, so the end that follows has one cause.
    QVERIFY(!process.waitForFinished(500));
    touch(gate);
    QVERIFY(process.waitForFinished(30000));
    QVERIFY(standIn.ended());
    QCOMPARE(process.exitCode(), 0);
}

void TestCommandLine::endSignalsReachTheEmulator_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignored");        // the emulator ignores it and is killed after a while
    QTest::addColumn<QByteArray>("received"); // the signal the emulator recorded
    QTest::newRow("SIGTERM") << int(SIGTERM) << false << QByteArray("TERM");
    QTest::newRow("SIGINT") << int(SIGINT) << false << QByteArray("INT");
    QTest::newRow("SIGHUP") << int(SIGHUP) << false << QByteArray("HUP");
    QTest::newRow("SIGTERM, ignored") << int(SIGTERM) << true << QByteArray();
}

// A launcher's Stop (SIGTERM) or a Ctrl+C (SIGINT) while --start waits: the
// emulator gets the same signal (and is killed when it ignores it) and ends
// with Kelvarin, its launch file goes, and Kelvarin ends by the signal it
// got, as a launcher expects.
void TestCommandLine::endSignalsReachTheEmulator() {
    QFETCH(int, signal);
    QFETCH(bool, ignored);
    QFETCH(QByteArray, received);
    const QTemporaryDir bin;
    const QString gate = QDir(bin.path()).filePath(u"gate"_s); // never opened
    StandInOptions options{0, gate};
    options.ignoresEndSignals = ignored;
    const StandIn standIn = writeStandIn(bin.path(), u"held dosbox"_s, options);
    const QTemporaryDir data;
    writeBytes(QDir(data.path()).filePath(u"projekt.dat"_s), "demo\r\n");
    writeBytes(QDir(data.path()).filePath(u"projekt.ini"_s),
               withDosbox("[default]\r\nfile=1\r\n[global]\r\nfilename=@DOSBOX@\r\n", standIn));

    QProcess process;
    process.setProcessEnvironment(withoutDisplay(qEnvironmentVariable("PATH")));
    process.start(program, {u"--data-dir"_s, data.path(), u"--start"_s, u"demo"_s});
    QTRY_VERIFY_WITH_TIMEOUT(standIn.started(), 30000);
    QTRY_VERIFY(standIn.processId() > 0);
    // Read while the emulator runs, because the launch file is named only in its arguments. Seeing
    // the file now gives its absence later a meaning.
    const QStringList arguments = standIn.receivedArguments();
    const QString launchFile = arguments.value(arguments.lastIndexOf(u"-conf"_s) + 1);
    QVERIFY(QFileInfo::exists(launchFile));
    ::kill(static_cast<pid_t>(process.processId()), signal);

    QVERIFY(process.waitForFinished(30000));
    // Qt reports a process ended by a signal as CrashExit, with the signal's number as exit code.
    // A Kelvarin that caught SIGTERM and then returned a code of its own would be a NormalExit and
    // fail here.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), signal);
    QVERIFY(!QFileInfo::exists(launchFile));
    // Signal 0 sends nothing and only asks whether the process exists. It is polled, since an
    // ended process still counts until its parent has collected it.
    QTRY_VERIFY(::kill(static_cast<pid_t>(standIn.processId()), 0) != 0);
    QVERIFY(!standIn.ended());
    // The emulator got the signal itself, not only the kill that follows
    // when it does not end.
    QCOMPARE(standIn.endSignal(), received);
}

// Without a display DOSBox would take the terminal over: --start refuses,
// unless the user names a video driver.
void TestCommandLine::startWithoutADisplayRefuses() {
    const QTemporaryDir bin;
    const StandIn standIn = writeStandIn(bin.path(), u"dosbox"_s);
    const QTemporaryDir data;
    writeBytes(QDir(data.path()).filePath(u"projekt.dat"_s), "demo\r\n");
    writeBytes(QDir(data.path()).filePath(u"projekt.ini"_s),
               withDosbox("[default]\r\nfile=1\r\n[global]\r\nfilename=@DOSBOX@\r\n", standIn));

    QProcess process;
    QProcessEnvironment environment = withoutDisplay(qEnvironmentVariable("PATH"));
    // A driver name inherited from the machine would count as the user's choice, and the program
    // would start instead of refusing.
    environment.remove(u"SDL_VIDEODRIVER"_s);
    process.setProcessEnvironment(environment);
    process.start(program, {u"--data-dir"_s, data.path(), u"--start"_s, u"demo"_s});
    QVERIFY(process.waitForFinished(30000));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(process.readAllStandardError().contains("there is no display to show DOSBox on"),
             "no reason given");
    // The refusal has to come before the emulator is launched, not after an attempt that failed.
    QVERIFY(!standIn.started());
}

void TestCommandLine::startFailures_data() {
    QTest::addColumn<QStringList>("arguments"); // "@DATA@": the data folder
    QTest::addColumn<QByteArray>("list");       // empty: no list file
    QTest::addColumn<QByteArray>("index");      // "@DOSBOX@": the stand-in's path
    QTest::addColumn<bool>("dosboxOnPath");
    // 2 is for a wrong call: bad options, a missing data folder, a name that is not listed. 1 is
    // for a listed project that could not be started, and 0 for an emulator that ran, whatever
    // code it ended with.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message"); // a part of standard error

    const QStringList startDemo{u"--data-dir"_s, u"@DATA@"_s, u"--start"_s, u"demo"_s};
    QTest::newRow("not listed") << QStringList{u"--data-dir"_s, u"@DATA@"_s, u"--start"_s,
                                               u"other"_s}
                                << QByteArray("demo\r\n") << QByteArray() << true << 2
                                << QByteArray("no project \"other\" in the list of ");
    QTest::newRow("no list file") << startDemo << QByteArray() << QByteArray() << true << 2
                                  << QByteArray("no project \"demo\"");
    QTest::newRow("dosbox not on the search path")
        << startDemo << QByteArray("demo\r\n") << QByteArray() << false << 1
        << QByteArray("not started: \"dosbox\" not found on the search path  dosbox");
    // The index asks for a chosen executable but names none. The dosbox on the search path is not
    // used in its place.
    QTest::newRow("Dir from DOSBOX ticked without an executable")
        << startDemo << QByteArray("demo\r\n") << QByteArray("[default]\r\nfile=1\r\n") << true << 1
        << QByteArray("no DOSBox executable is chosen");
    // Points at the config folder, which the test makes in the data folder before the run.
    QTest::newRow("chosen executable is a folder")
        << startDemo << QByteArray("demo\r\n")
        << QByteArray("[default]\r\nfile=1\r\n[global]\r\nfilename=@DATA@/config\r\n") << true << 1
        << QByteArray("config\" is a folder  ");
    // The entry is in the list, so this is exit code 1 and not the 2 of an unknown name; its "../"
    // would lead out of the configuration folder.
    QTest::newRow("entry that cannot name a project")
        << QStringList{u"--data-dir"_s, u"@DATA@"_s, u"--start"_s, u"../demo"_s}
        << QByteArray("../demo\r\n") << QByteArray() << true << 1
        << QByteArray("\"../demo\" cannot be opened");
    QTest::newRow("emulator ending with an error code: started all the same")
        << startDemo << QByteArray("demo\r\n") << QByteArray() << true << 0
        << QByteArray("/config/demo.ini");
    QTest::newRow("--start without a name")
        << QStringList{u"--start"_s} << QByteArray() << QByteArray() << true << 2
        << QByteArray("Missing value after '--start'");
    QTest::newRow("--list with --start")
        << QStringList{u"--list"_s, u"--start"_s, u"demo"_s} << QByteArray("demo\r\n")
        << QByteArray() << true << 2 << QByteArray("cannot be given together");
    QTest::newRow("unknown option")
        << QStringList{u"--stat"_s, u"demo"_s} << QByteArray() << QByteArray() << true << 2
        << QByteArray("Unknown option 'stat'");
    QTest::newRow("a name without its option")
        << QStringList{u"demo"_s} << QByteArray("demo\r\n") << QByteArray() << true << 2
        << QByteArray("unexpected argument \"demo\"");
    QTest::newRow("data folder missing")
        << QStringList{u"--data-dir"_s, u"@DATA@/gone"_s, u"--start"_s, u"demo"_s}
        << QByteArray("demo\r\n") << QByteArray() << true << 2
        << QByteArray("/gone\" does not exist");
    // Without --start or --list the program would open its window. The missing folder must be
    // noticed before that, since creating a QApplication without a display would end the run in
    // another way.
    QTest::newRow("data folder missing, window")
        << QStringList{u"--data-dir"_s, u"@DATA@/gone"_s} << QByteArray() << QByteArray() << true
        << 2 << QByteArray("/gone\" does not exist");
}

// Each failure: its exit code, its reason on standard error, nothing on
// standard output and the data folder as it was.
void TestCommandLine::startFailures() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, index);
    QFETCH(bool, dosboxOnPath);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);

    const QTemporaryDir bin;
    const StandIn standIn = writeStandIn(bin.path(), plainDosboxProgram(), {7, {}});
    const QTemporaryDir data;
    QDir(data.path()).mkdir(u"config"_s);
    if (!list.isEmpty())
        writeBytes(QDir(data.path()).filePath(u"projekt.dat"_s), list);
    if (!index.isEmpty())
        writeBytes(QDir(data.path()).filePath(u"projekt.INI"_s),
                   withDosbox(index, standIn).replace("@DATA@", QFile::encodeName(data.path())));
    arguments.replaceInStrings(u"@DATA@"_s, data.path());
    const auto before = folderState(data.path());

    const QTemporaryDir elsewhere;
    // "elsewhere" is an empty folder. As the only search path it hides a DOSBox installed on the
    // machine, too.
    const QString searchPath =
        dosboxOnPath ? bin.path() + u':' + qEnvironmentVariable("PATH") : elsewhere.path();
    // The run starts outside the data folder, so rows without --data-dir work on an empty folder
    // and have to fail by their options alone.
    const Run run = runKelvarin(arguments, elsewhere.path(), searchPath);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QCOMPARE(run.out, QByteArray());
    // A failed Start leaves the data folder as it was; a run that ended with
    // an error has its record.
    QCOMPARE(standIn.started() ? stateBesideSessions(data.path()) : folderState(data.path()),
             before);
    QCOMPARE(standIn.started(), exitCode == 0);
    // "DOSBox running" is said of an emulator that runs, never before a refusal.
    QCOMPARE(run.err.contains("DOSBox running"), exitCode == 0);
}

// The entry's Name and Exec lines for given names and paths, as the desktop
// entry format has them written.
void TestCommandLine::shortcutValues_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("nameLine");
    QTest::addColumn<QByteArray>("execLine");

    const QString bin = u"/usr/bin/kelvarin"_s;
    QTest::newRow("nothing to quote")
        << bin << u"/home/u/Games"_s << u"doom"_s << QByteArray("Name=doom")
        << QByteArray("Exec=/usr/bin/kelvarin --data-dir /home/u/Games --start doom");
    // Each argument is quoted for itself and only when it needs it: the program's path in this row
    // stays bare.
    QTest::newRow("blanks") << bin << u"/home/u/My Games"_s << u"Day of the Tentacle"_s
                            << QByteArray("Name=Day of the Tentacle")
                            << QByteArray("Exec=/usr/bin/kelvarin --data-dir \"/home/u/My Games\" "
                                          "--start \"Day of the Tentacle\"");
    // A percent sign is doubled in Exec, where a single one begins a field code, but not in Name.
    // By itself it is no reason to quote the argument.
    QTest::newRow("percent signs, bare and quoted")
        << bin << u"/g/100%"_s << u"50% off"_s << QByteArray("Name=50% off")
        << QByteArray("Exec=/usr/bin/kelvarin --data-dir /g/100%% --start \"50%% off\"");
    // Two layers: the quoting puts one backslash before the quote, the string escaping doubles it.
    // The file thus holds two backslashes and the quote, which is five backslashes and a quote in
    // this literal.
    QTest::newRow("quotes") << bin << u"/g"_s << u"Tom's \"Big\" Game"_s
                            << QByteArray("Name=Tom's \"Big\" Game")
                            << QByteArray("Exec=/usr/bin/kelvarin --data-dir /g --start "
                                          "\"Tom's \\\\\"Big\\\\\" Game\"");
    // One backslash in the folder becomes two by the quoting and four by the string escaping, so
    // the literal has eight. The backslash also forces the quotes.
    QTest::newRow("backslash in the folder")
        << bin << u"/data/a\\b"_s << u"x"_s << QByteArray("Name=x")
        << QByteArray("Exec=/usr/bin/kelvarin --data-dir \"/data/a\\\\\\\\b\" --start x");
    QTest::newRow("dollar and backtick")
        << bin << u"/g"_s << u"$HOME`ls`"_s << QByteArray("Name=$HOME`ls`")
        << QByteArray("Exec=/usr/bin/kelvarin --data-dir /g --start \"\\\\$HOME\\\\`ls\\\\`\"");
    // These characters need the quotes but no backslash inside them.
    QTest::newRow("other reserved characters")
        << bin << u"/g"_s << u"a&b;#1"_s << QByteArray("Name=a&b;#1")
        << QByteArray("Exec=/usr/bin/kelvarin --data-dir /g --start \"a&b;#1\"");
    // A tab is written as the string escape \t in both lines; in Exec the argument is quoted as
    // well.
    QTest::newRow("tab") << bin << u"/g"_s << u"a\tb"_s << QByteArray("Name=a\\tb")
                         << QByteArray("Exec=/usr/bin/kelvarin --data-dir /g --start \"a\\tb\"");
    QTest::newRow("non-ASCII") << bin << u"/home/jürgen"_s << u"Über Spiel"_s
                               << QByteArray("Name=\xc3\x9c\x62\x65r Spiel")
                               << QByteArray(
                                      "Exec=/usr/bin/kelvarin --data-dir /home/j\xc3\xbcrgen "
                                      "--start \"\xc3\x9c\x62\x65r Spiel\"");
    QTest::newRow("program in a folder with a blank")
        << u"/opt/my apps/kelvarin"_s << u"/g"_s << u"x"_s << QByteArray("Name=x")
        << QByteArray("Exec=\"/opt/my apps/kelvarin\" --data-dir /g --start x");
}

void TestCommandLine::shortcutValues() {
    QFETCH(QString, executable);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QByteArray, nameLine);
    QFETCH(QByteArray, execLine);
    // Split into lines so that a whole line has to match: an Exec line with something added at its
    // end does not pass.
    const QByteArrayList lines = desktopEntryText({executable, folder, name}).split('\n');
    QVERIFY2(lines.contains(nameLine), lines.join('\n').constData());
    QVERIFY2(lines.contains(execLine), lines.join('\n').constData());
    QVERIFY(lines.contains("[Desktop Entry]"));
    QVERIFY(lines.contains("Type=Application"));
}

// A name with blanks, quotes and a percent sign in a folder whose path has
// them too: desktop-file-validate accepts the entry, and its Exec line, read
// as the freedesktop.org desktop entry format says and by GLib's launcher, starts that project.
void TestCommandLine::shortcutStartsItsProject() {
    // "$HOME" is part of the name: if a shell or launcher expanded it, the name would no longer be
    // found in the list.
    const QString name = u"Tom's \"Big\" Game 100% $HOME"_s;
    const QTemporaryDir root;
    // The folder's path holds the characters that need care in an Exec line: blanks, percent sign,
    // quotes, a backslash and backticks.
    const QString dataPath = QDir(root.path()).filePath(u"my 50% \"games\" \\ `x`"_s);
    QVERIFY(QDir().mkpath(dataPath + u"/config"_s));
    const QTemporaryDir bin;
    const StandIn standIn = writeStandIn(bin.path(), u"my dosbox"_s);
    writeBytes(dataPath + u"/projekt.dat"_s, "doom\r\n" + name.toUtf8() + "\r\n");
    writeBytes(dataPath + u"/projekt.INI"_s,
               withDosbox("[default]\r\nfile=1\r\n[global]\r\nfilename=@DOSBOX@\r\n[" +
                              name.toUtf8() + "]\r\nfiledir=" + dataPath.toUtf8() + "/big game\r\n",
                          standIn));
    writeBytes(dataPath + u"/big game"_s, "target");
    const QStringList expected{dataPath + u"/big game"_s, u"-conf"_s,
                               dataPath + u"/config/"_s + name + u".ini"_s};
    const auto before = folderState(dataPath);

    // Not created by the test, so writeShortcut has to make the folder itself.
    const QString applications = QDir(root.path()).filePath(u"applications"_s);
    const QString entry = writeShortcut({program, dataPath, name}, applications);
    QCOMPARE(QFileInfo(entry).path(), applications);

    if (QStandardPaths::findExecutable(u"desktop-file-validate"_s).isEmpty())
        qWarning("desktop-file-validate is not installed (package desktop-file-utils)");
    else {
        const Run validation = runProgram(u"desktop-file-validate"_s, {entry}, root.path(),
                                          qEnvironmentVariable("PATH"));
        // The validator must also print nothing on standard output, so a remark fails the test
        // even when the exit code is 0.
        QVERIFY2(validation.exitCode == 0 && validation.out.isEmpty(), validation.out.constData());
    }

    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList command = execArguments(keyValue(file.readAll(), "Exec"));
    // The round trip: what execArguments reads back has to be exactly what was put in, character
    // for character.
    QCOMPARE(command, (QStringList{program, u"--data-dir"_s, dataPath, u"--start"_s, name}));
    // Runs the command as parsed, from the root folder, so the entry cannot depend on the working
    // directory it was made in.
    const Run run =
        runProgram(command.constFirst(), command.mid(1), u"/"_s, qEnvironmentVariable("PATH"));
    QCOMPARE(run.exitCode, 0);
    QVERIFY(standIn.ended());
    QCOMPARE(withoutLaunchFile(standIn.receivedArguments()), expected);

    if (!QStandardPaths::findExecutable(u"gio"_s).isEmpty()) {
        // The records of the run above have to go first, or the wait for ended() would be over
        // before gio has started anything.
        QFile::remove(standIn.argsFile);
        QFile::remove(standIn.doneFile);
        const Run launch =
            runProgram(u"gio"_s, {u"launch"_s, entry}, u"/"_s, qEnvironmentVariable("PATH"));
        QCOMPARE(launch.exitCode, 0);
        QTRY_VERIFY_WITH_TIMEOUT(standIn.ended(), 30000);
        // gio does not wait for Kelvarin, which removes the launch file only
        // after it has seen the emulator end.
        const QString launchFile = standIn.receivedArguments().value(expected.size() + 1);
        // The launch file follows the expected arguments and its "-conf": with 3 expected ones
        // that is index 3 + 1 = 4. Waiting for its removal is needed because withoutLaunchFile
        // counts a file that still exists as left behind.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(launchFile), 30000);
        QCOMPARE(withoutLaunchFile(standIn.receivedArguments()), expected);
    }
    QCOMPARE(stateBesideSessions(dataPath), before);
}

// One entry per project: the same folder and name (in any letter case)
// replace it, another folder or name gets its own.
void TestCommandLine::secondShortcutReplacesTheFirst() {
    const QTemporaryDir applications;
    const QString first = writeShortcut({program, u"/g"_s, u"Doom"_s}, applications.path());
    // The program's path is not part of what identifies a shortcut, so another executable and
    // "DOOM" for "Doom" still lead to the same file.
    QCOMPARE(writeShortcut({u"/other/kelvarin"_s, u"/g"_s, u"DOOM"_s}, applications.path()), first);
    // Hidden files are listed too, so a temporary file left by the replacement would show.
    const QStringList written = QDir(applications.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(written, QStringList{QFileInfo(first).fileName()});
    // The second call must have written its own content, not just found the file and left it.
    QVERIFY(readBytes(first).contains("Exec=/other/kelvarin "));
    QVERIFY(writeShortcut({program, u"/h"_s, u"Doom"_s}, applications.path()) != first);
    QVERIFY(writeShortcut({program, u"/g"_s, u"Doom II"_s}, applications.path()) != first);
    // Three entries remain: Doom in /g, Doom in /h, and Doom II in /g.
    QCOMPARE(QDir(applications.path()).entryList(QDir::Files).size(), 3);
    // The pattern covers the whole file name, so neither the blanks of a project's name nor the
    // slashes of its folder may get into it.
    QVERIFY(QFileInfo(first).fileName().contains(QRegularExpression(u"^[A-Za-z0-9_.-]+$"_s)));
}

// No applications folder (no home folder), a name with a control character
// that no desktop entry can hold, a directory where the entry belongs: an
// error, and no file anywhere else.
void TestCommandLine::shortcutsThatCannotBeWritten() {
    // An empty folder that is also the working directory: a file written by mistake to a relative
    // path would land in it and show in the snapshot.
    const DataFolder working;
    // An empty folder path must be refused; joined with a file name it could otherwise mean the
    // working directory or the root.
    QVERIFY_THROWS_EXCEPTION(Error, writeShortcut({program, u"/g"_s, u"x"_s}, QString()));
    // The escape takes the "b" as a further hexadecimal digit, so the name is "a" followed by the
    // control character U+001B.
    QVERIFY_THROWS_EXCEPTION(Error, writeShortcut({program, u"/g"_s, u"a\x01b"_s}, working.path()));
    const ProjectShortcut blocked{program, u"/g"_s, u"x"_s};
    // A folder occupies the very name the entry would get, so the file cannot be put in place.
    QVERIFY(QDir(working.path()).mkdir(shortcutFileName(blocked)));
    QVERIFY_THROWS_EXCEPTION(Error, writeShortcut(blocked, working.path()));
    // The blocking folder is still there but does not count in the snapshot, which is compared
    // with an empty map; a leftover temporary file would count.
    QCOMPARE(working.snapshot(), (QMap<QString, QByteArray>{}));
}

// QTEST_MAIN creates the application object that the window in startRunsWhatTheWindowRuns needs.
// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
