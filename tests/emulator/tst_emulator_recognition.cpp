// Telling the emulators apart by what they print for --version: the texts of
// DOSBox 0.74-3, DOSBox Staging and DOSBox-X, read directly and from running
// executables that print them, once per executable.

#include "emulator/emulator_recognition.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kelvarin;

namespace {

// Exactly as DOSBox 0.74-3 (Debian 0.74-3-4+b1) prints it, on stdout.
const QByteArray dosbox0743 = "\nDOSBox version 0.74-3, copyright 2002-2019 DOSBox Team.\n\n"
                              "DOSBox is written by the DOSBox Team (See AUTHORS file))\n"
                              "DOSBox comes with ABSOLUTELY NO WARRANTY.  This is free software,\n"
                              "and you are welcome to redistribute it under certain conditions;\n"
                              "please read the COPYING file thoroughly before doing so.\n\n";
// The label must stop before the build hash in parentheses, but keep a suffix such as -RC1 in the
// next text.
const QByteArray staging0822 = "dosbox-staging, version 0.82.2 (9e8ea5e)\n";
const QByteArray staging0830 = "dosbox-staging, version 0.83.0-RC1 (0c1f2b3)\n";
// DOSBox-X prints it on stderr and ends with 1.
const QByteArray dosboxX = "DOSBox-X version 2026.08.02 SDL2, copyright 2011-2026 The DOSBox-X "
                           "Team.\nDOSBox-X project maintainer: joncampbell123 (The Great "
                           "Codeholio)\n";

// An executable that prints `text` for --version on the chosen stream, then
// exits with `exitCode`; started any other way it fails.
QString writeVersionScript(const QString& path, const QByteArray& text, bool onStderr,
                           int exitCode) {
    // The text lies in a file of its own beside the script. Its bytes need no shell escaping, and
    // a test can change the answer without touching the executable.
    QFile answer(path + QStringLiteral(".txt"));
    if (!answer.open(QIODevice::WriteOnly) || answer.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(answer.fileName()));
    // Any arguments other than exactly --version end with 9 and print nothing, so a wrong call
    // cannot pass as an answer. The path stands in single quotes, so it must not hold one itself.
    const QByteArray script = "#!/bin/sh\n"
                              "[ \"$*\" = --version ] || exit 9\n"
                              "cat '" +
                              QFile::encodeName(answer.fileName()) + "'" +
                              (onStderr ? " >&2" : "") + "\nexit " + QByteArray::number(exitCode) +
                              "\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        qFatal("cannot write %s", qPrintable(path));
    // Closing writes out what is still buffered, so the script is complete before anyone starts
    // it.
    file.close();
    // A newly created file has no execute permission, and without it the script could not be
    // started.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// Checks parsing on its own first, then EmulatorRecognizer with real processes: the streams it
// reads, the answers it keeps, the search path, and executables that are missing or silent. The
// scripts need a Unix shell.
class TestEmulatorRecognition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so each starts with an
    // empty folder and no script left from the row before.
    void init();
    void parsesVersionTexts_data();
    void parsesVersionTexts();
    void recognisesRunningExecutables_data();
    void recognisesRunningExecutables();
    void asksOncePerExecutableVersion();
    void findsAPlainNameOnTheSearchPath();
    void missingExecutableIsUnrecognised();
    void silentExecutableTimesOutWhileTheLoopRuns();

private:
    // Held by pointer so that init() can replace it; destroying the old object removes its folder.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestEmulatorRecognition::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestEmulatorRecognition::parsesVersionTexts_data() {
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QString>("label");
    QTest::addColumn<unsigned>("dialect");

    // The text opens with an empty line, so the name must be found at the start of a later line.
    // The comma after the version is not part of the label.
    QTest::newRow("DOSBox 0.74-3")
        << dosbox0743 << QStringLiteral("DOSBox 0.74-3") << unsigned{Dosbox074};
    // A version that is no number still counts as DOSBox, with the 0.74 dialect.
    QTest::newRow("DOSBox SVN build")
        << QByteArray("DOSBox version SVN-r4494, copyright 2002-2021 DOSBox Team.\n")
        << QStringLiteral("DOSBox SVN-r4494") << unsigned{Dosbox074};
    QTest::newRow("Staging 0.82.2")
        << staging0822 << QStringLiteral("DOSBox Staging 0.82.2") << unsigned{Staging082};
    QTest::newRow("Staging 0.83.0-RC1")
        << staging0830 << QStringLiteral("DOSBox Staging 0.83.0-RC1") << unsigned{Staging083};
    // A dialect covers a range of versions: 0.81.2 and 0.80.0 both give Staging080, while 0.78.1
    // falls below it.
    QTest::newRow("Staging 0.81.2")
        << QByteArray("dosbox-staging, version 0.81.2 (abc)\n")
        << QStringLiteral("DOSBox Staging 0.81.2") << unsigned{Staging080};
    QTest::newRow("Staging 0.80.0")
        << QByteArray("dosbox-staging, version 0.80.0\n") << QStringLiteral("DOSBox Staging 0.80.0")
        << unsigned{Staging080};
    QTest::newRow("Staging 0.78.1")
        << QByteArray("dosbox-staging, version 0.78.1\nCopyright (C) 2020-2022\n")
        << QStringLiteral("DOSBox Staging 0.78.1") << unsigned{StagingBefore080};
    // The major number has to be compared first. Judged by its minor number 0 alone, 1.0.0 would
    // count as older than 0.80; it belongs with the newest dialect.
    QTest::newRow("Staging 1.0") << QByteArray("dosbox-staging, version 1.0.0 (x)\n")
                                 << QStringLiteral("DOSBox Staging 1.0.0") << unsigned{Staging083};
    // This text also begins with "DOSBox", so it must be told apart from plain DOSBox. The label
    // ends before "SDL2".
    QTest::newRow("DOSBox-X 2026.08.02")
        << dosboxX << QStringLiteral("DOSBox-X 2026.08.02") << unsigned{DosboxX};
    // What cannot be recognised still gets a usable dialect, and the label tells the user which
    // one was assumed.
    const QString unknown = QStringLiteral("an unrecognised emulator (taken as DOSBox 0.74)");
    QTest::newRow("another program")
        << QByteArray("Usage: boxer [options]\n") << unknown << unsigned{Dosbox074};
    QTest::newRow("no output") << QByteArray() << unknown << unsigned{Dosbox074};
    // The literal macro keeps the zero bytes, so the parser really gets the bytes after them.
    QTest::newRow("binary junk") << QByteArrayLiteral("\x00\xff\xfe DOSBox\x00version") << unknown
                                 << unsigned{Dosbox074};
    // The name counts only at the start of a line, so a program that merely mentions DOSBox is not
    // taken for it.
    QTest::newRow("name later in a line")
        << QByteArray("running DOSBox version 0.74-3\n") << unknown << unsigned{Dosbox074};
}

void TestEmulatorRecognition::parsesVersionTexts() {
    QFETCH(QByteArray, output);
    QFETCH(QString, label);
    QFETCH(unsigned, dialect);

    const EmulatorIdentity identity = parseVersionOutput(output);
    QCOMPARE(identity.label(), label);
    QCOMPARE(unsigned{identity.dialect}, dialect);
}

void TestEmulatorRecognition::recognisesRunningExecutables_data() {
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("onStderr");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("label");

    QTest::newRow("DOSBox 0.74-3") << dosbox0743 << false << 0 << QStringLiteral("DOSBox 0.74-3");
    QTest::newRow("Staging 0.82") << staging0822 << false << 0
                                  << QStringLiteral("DOSBox Staging 0.82.2");
    QTest::newRow("Staging 0.83") << staging0830 << false << 0
                                  << QStringLiteral("DOSBox Staging 0.83.0-RC1");
    // The answer must be accepted from stderr and in spite of the exit code 1, as DOSBox-X gives
    // it.
    QTest::newRow("DOSBox-X on stderr, exit 1")
        << dosboxX << true << 1 << QStringLiteral("DOSBox-X 2026.08.02");
}

void TestEmulatorRecognition::recognisesRunningExecutables() {
    QFETCH(QByteArray, output);
    QFETCH(bool, onStderr);
    QFETCH(int, exitCode);
    QFETCH(QString, label);

    const QString program =
        writeVersionScript(dir_->filePath(QStringLiteral("emu")), output, onStderr, exitCode);
    // A new recognizer for each row holds no earlier answers, although the script has the same
    // file name every time.
    EmulatorRecognizer recognizer;
    QCOMPARE(recognizer.recognise(program).label(), label);
}

// The answer is kept while path, size and modification time stay; a changed
// executable (a new version installed over it) is asked again.
void TestEmulatorRecognition::asksOncePerExecutableVersion() {
    const QString program = dir_->filePath(QStringLiteral("emu"));
    writeVersionScript(program, dosbox0743, false, 0);
    // Rewrites only the text file, so the size and time of the script stay as they were. A failed
    // check in here leaves just the lambda, not the test.
    const auto answer = [&program](const QByteArray& text) {
        QFile file(program + QStringLiteral(".txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), text.size());
    };
    EmulatorRecognizer recognizer;
    QCOMPARE(recognizer.recognise(program).label(), QStringLiteral("DOSBox 0.74-3"));
    QCOMPARE(recognizer.recognise(program).label(), QStringLiteral("DOSBox 0.74-3"));
    // The count of started processes shows that the second call was answered from memory.
    QCOMPARE(recognizer.runs(), 1);

    const QString other = dir_->filePath(QStringLiteral("other"));
    writeVersionScript(other, staging0822, false, 0);
    QCOMPARE(recognizer.recognise(other).label(), QStringLiteral("DOSBox Staging 0.82.2"));
    QCOMPARE(recognizer.runs(), 2);

    answer(dosboxX); // the executable itself is unchanged: not asked again
    // The old label is the right answer here: it proves that nothing was started, and that asking
    // about the other program did not push this one out.
    QCOMPARE(recognizer.recognise(program).label(), QStringLiteral("DOSBox 0.74-3"));
    QCOMPARE(recognizer.runs(), 2);

    QFile script(program);
    // Setting the time needs an open file. ReadWrite leaves the content alone, where WriteOnly
    // would empty the script.
    QVERIFY(script.open(QIODevice::ReadWrite));
    // A full minute ahead differs from the old time even on a file system with coarse time stamps.
    QVERIFY(script.setFileTime(QDateTime::currentDateTime().addSecs(60),
                               QFileDevice::FileModificationTime));
    script.close();
    QCOMPARE(recognizer.recognise(program).label(), QStringLiteral("DOSBox-X 2026.08.02"));
    QCOMPARE(recognizer.runs(), 3);

    answer(staging0830);
    // Taken before the append, which changes the time, so that it can be put back afterwards.
    const QDateTime modified = QFileInfo(program).lastModified();
    QVERIFY(script.open(QIODevice::Append));
    // The comment comes after the exit line, so the script behaves as before and is only 16 bytes
    // longer.
    script.write("# another build\n");
    script.close();
    // Opened again after the close, so that the appended bytes are already written and cannot move
    // the time once it is set.
    QVERIFY(script.open(QIODevice::ReadWrite));
    QVERIFY(
        script.setFileTime(modified, QFileDevice::FileModificationTime)); // the size alone differs
    script.close();
    QCOMPARE(recognizer.recognise(program).label(), QStringLiteral("DOSBox Staging 0.83.0-RC1"));
    QCOMPARE(recognizer.runs(), 4);
}

void TestEmulatorRecognition::findsAPlainNameOnTheSearchPath() {
    const QByteArray savedPath = qgetenv("PATH");
    writeVersionScript(dir_->filePath(QStringLiteral("dosbox")), staging0822, false, 0);
    // The test folder goes first, so this script wins over an installed dosbox. The old path stays
    // behind it because the script itself needs cat.
    qputenv("PATH", QFile::encodeName(dir_->path()) + ':' + savedPath);
    EmulatorRecognizer recognizer;
    const QString label = recognizer.recognise(QStringLiteral("dosbox")).label();
    // PATH is restored before the comparison, since a failing QCOMPARE would return and leave it
    // changed for the tests that follow.
    qputenv("PATH", savedPath);
    QCOMPARE(label, QStringLiteral("DOSBox Staging 0.82.2"));
}

void TestEmulatorRecognition::missingExecutableIsUnrecognised() {
    EmulatorRecognizer recognizer;
    // Three ways to have nothing to run: a path with no file, a folder, and a plain name that is
    // not on the search path.
    for (const QString& program :
         {dir_->filePath(QStringLiteral("missing")), dir_->path(), QStringLiteral("no-such-emu")}) {
        const EmulatorIdentity identity = recognizer.recognise(program);
        QVERIFY2(!identity.recognised(), qPrintable(program));
        QCOMPARE(unsigned{identity.dialect}, unsigned{Dosbox074});
    }
    // All three are turned down before any process is started.
    QCOMPARE(recognizer.runs(), 0);
}

// An executable that never answers is given up after the timeout; meanwhile
// the event loop runs, as it does while the emulator runs.
void TestEmulatorRecognition::silentExecutableTimesOutWhileTheLoopRuns() {
    const QString program = dir_->filePath(QStringLiteral("silent"));
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // With exec, sleep takes the place of the shell, so ending the process ends the sleep too and
    // leaves no child behind.
    file.write("#!/bin/sh\nexec sleep 60\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);

    EmulatorRecognizer recognizer;
    int depthSeen = 0;
    // Fires only if recognise() runs the event loop while it waits. Otherwise depthSeen would stay
    // 0, since nothing else here runs the loop.
    QTimer::singleShot(50, [&] { depthSeen = recognizer.waitDepth(); });
    const EmulatorIdentity identity = recognizer.recognise(program);
    QVERIFY(!identity.recognised());
    QCOMPARE(depthSeen, 1);
    // The depth must fall back to 0 after a timeout as well, or the recognizer would seem to be
    // waiting still.
    QCOMPARE(recognizer.waitDepth(), 0);
}

// Processes and timers need an application object; the variant without a GUI provides one and runs
// without a display.
QTEST_GUILESS_MAIN(TestEmulatorRecognition)
#include "tst_emulator_recognition.moc"
