// The Start button of the main window, with a stand-in emulator: what the
// emulator receives, nested launches, closing during a wait, failed starts.

#include "launcher/stand_in_emulator.h"
#include "main_window/main_window_fixture.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using namespace kelvarin::test;

namespace {

// Resolves symbolic links, so that a temporary folder reached through a link compares equal to the
// working directory the emulator reports. A path that does not exist gives an empty string.
QString canonical(const QString& path) {
    return QDir(path).canonicalPath();
}

// With nothing left to append, the colon is dropped too: an empty entry in PATH stands for the
// current folder, which would then be searched as well. The change affects the whole process until
// cleanup() undoes it.
void putFirstOnSearchPath(const QString& dir, const QByteArray& restOfPath) {
    qputenv("PATH", QFile::encodeName(dir) + (restOfPath.isEmpty() ? "" : ":" + restOfPath));
}

// Expected texts name the data folder "@" and the launch file, whose name
// differs from launch to launch, by this mark.
const QString launchFileMark = QStringLiteral("<launch file>");

// Takes the text by value because replace() works in place. The folder goes in first, so an "@" in
// the launch file's own path is left alone.
QString filledIn(QString expected, const QString& dataFolder, const QString& launchFile) {
    return expected.replace(QLatin1Char('@'), dataFolder).replace(launchFileMark, launchFile);
}

// The same for an argument list, entry by entry; the call inside the loop picks the overload for a
// single text.
QStringList filledIn(QStringList expected, const QString& dataFolder, const QString& launchFile) {
    for (QString& text : expected)
        text = filledIn(text, dataFolder, launchFile);
    return expected;
}

// A launch file's path: in the per-user cache folder, named for its launch.
QString launchFilePattern() {
    // The folder is escaped so that dots and other special characters in it match literally; the
    // two numbers vary by launch. The pattern has no anchors because launchFileIn() searches for
    // it inside a longer text, and checkLaunchFile() adds them.
    return QRegularExpression::escape(
               QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
               QStringLiteral("/launch-")) +
           QStringLiteral("[0-9]+-[0-9]+\\.conf");
}

// The launch file a status text names; empty when it names none.
QString launchFileIn(const QString& status) {
    return QRegularExpression(launchFilePattern()).match(status).captured();
}

// The launch file Start passed: in the per-user cache folder, and removed
// once the emulator has ended.
void checkLaunchFile(const QString& path) {
    // Anchored, so the argument must be the path and nothing else. A failed check here records the
    // failure but returns from this helper alone; the calling test goes on.
    const QRegularExpression whole(QRegularExpression::anchoredPattern(launchFilePattern()));
    QVERIFY2(whole.match(path).hasMatch(), qPrintable(path));
    // Valid only after the launch has returned, since the file exists while the emulator runs.
    QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
}

// The launch file Start passed after the project's configuration file.
QString receivedLaunchFile(const StandIn& standIn) {
    // The launch file follows the last -conf. With drives the list is -conf, drive file, -conf,
    // project file, -conf, launch file: the last -conf is at 4 and the path at 5. Without any
    // -conf the search gives -1, so the first argument is returned and checkLaunchFile() rejects
    // it.
    const QStringList arguments = standIn.receivedArguments();
    return arguments.value(arguments.lastIndexOf(QStringLiteral("-conf")) + 1);
}

// An index that ticks the box for "default" and stores `program` as the chosen DOSBox. It ends
// with a line break, so callers can append further sections directly.
QByteArray chosenDosboxIndex(const QString& program) {
    return "[default]\r\nfile=1\r\n[global]\r\nfilename=" + QFile::encodeName(program) + "\r\n";
}

} // namespace

class TestMainWindowLaunch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startPassesTheWindowsState_data();
    void startPassesTheWindowsState();
    void doubleClickLaunchesTheClickedProject();
    void startAfterStartUpMountsTheDrivesStoredForDefault_data();
    void startAfterStartUpMountsTheDrivesStoredForDefault();
    void nestedLaunchEndsInnermostFirst();
    void failedStartShowsAReason_data();
    void failedStartShowsAReason();
    void missingTargetIsNotStarted_data();
    void missingTargetIsNotStarted();
    void abnormalEndIsShown_data();
    void abnormalEndIsShown();
    // Last: it runs and ends the application's event loop.
    void closeDuringWaitEndsTheProgramAfterIt();

private:
    // PATH as it was before the current row; also used as the remainder when a test puts its own
    // folder in front.
    QByteArray savedPath_;
};

void TestMainWindowLaunch::init() {
    savedPath_ = qgetenv("PATH");
}

// Runs after a failed row as well, so a search path pointing into one row's data folder never
// reaches the next.
void TestMainWindowLaunch::cleanup() {
    qputenv("PATH", savedPath_);
}

void TestMainWindowLaunch::startPassesTheWindowsState_data() {
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QString>("configOnDisk"); // the spelling of an existing file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("status");

    // Targets are files made in the data folder ("@"); the chosen DOSBox is
    // "@/bin/my dosbox", the plain one "dosbox" in "@/bin" on the search path.
    QTest::newRow("plain, target and commands")
        << false << QStringLiteral("@/dos/app.exe") << QStringLiteral("mount d /data") << QString()
        << 0 << QStringList{QStringLiteral("@/dos/app.exe"),
                            QStringLiteral("-conf"),
                            QStringLiteral("@/config/default.ini"),
                            QStringLiteral("-conf"),
                            launchFileMark,
                            QStringLiteral("-c"),
                            QStringLiteral("mount d /data")}
        << QStringLiteral("DOSBox ended  dosbox @/dos/app.exe -conf @/config/default.ini -conf "
                          "<launch file> -c 'mount d /data'");
    // The same target appears bare in the arguments and quoted in the status text, as does the
    // emulator, whose name has a blank.
    QTest::newRow("chosen, blanks in the target")
        << true << QStringLiteral("@/my games/big app.exe") << QString() << QString() << 0
        << QStringList{QStringLiteral("@/my games/big app.exe"), QStringLiteral("-conf"),
                       QStringLiteral("@/config/default.ini"), QStringLiteral("-conf"),
                       launchFileMark}
        << QStringLiteral("DOSBox ended  '@/bin/my dosbox' '@/my games/big app.exe' -conf "
                          "@/config/default.ini -conf <launch file>");
    // The project's file exists as "DEFAULT.INI" and must be passed in that spelling. The three
    // blanks typed as commands are passed on too, and the missing target leaves two blanks in the
    // text.
    QTest::newRow("config file in other letter case")
        << true << QString() << QStringLiteral("   ") << QStringLiteral("DEFAULT.INI") << 0
        << QStringList{QStringLiteral("-conf"), QStringLiteral("@/config/DEFAULT.INI"),
                       QStringLiteral("-conf"), launchFileMark,
                       QStringLiteral("-c"),    QStringLiteral("   ")}
        << QStringLiteral("DOSBox ended  '@/bin/my dosbox'  -conf @/config/DEFAULT.INI -conf "
                          "<launch file> -c '   '");
    // A non-zero exit code changes the start of the status text, while the command after it reads
    // as for a normal end.
    QTest::newRow("failing emulator")
        << true << QStringLiteral("@/dos/app") << QString() << QStringLiteral("default.ini") << 7
        << QStringList{QStringLiteral("@/dos/app"), QStringLiteral("-conf"),
                       QStringLiteral("@/config/default.ini"), QStringLiteral("-conf"),
                       launchFileMark}
        << QStringLiteral("DOSBox ended: exit code 7  '@/bin/my dosbox' @/dos/app -conf "
                          "@/config/default.ini -conf <launch file>");
}

void TestMainWindowLaunch::startPassesTheWindowsState() {
    QFETCH(bool, chosen);
    QFETCH(QString, target);
    QFETCH(QString, commands);
    QFETCH(QString, configOnDisk);
    QFETCH(int, exitCode);
    QFETCH(QStringList, arguments);
    QFETCH(QString, status);

    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    data.makeFolder(QStringLiteral("bin"));
    // The target has to exist or Start refuses it. mid(2) drops the leading "@/", so
    // "@/dos/app.exe" is written as "dos/app.exe" inside the data folder; this must happen before
    // "@" is replaced by the full path.
    if (!target.isEmpty()) {
        data.write(target.mid(2), "game");
        target.replace(QLatin1Char('@'), data.path());
    }
    // Rows with no spelling leave the config folder empty: the emulator is still given the path of
    // default.ini.
    if (!configOnDisk.isEmpty())
        data.write(QStringLiteral("config/") + configOnDisk, "[cpu]\r\ncycles=3000\r\n");
    const StandIn standIn = writeStandIn(
        data.path(QStringLiteral("bin")),
        chosen ? QStringLiteral("my dosbox") : QStringLiteral("dosbox"), {exitCode, {}});
    // The two ways to find the emulator: by full path from the index, which must be on disk before
    // the window loads it, or by the name "dosbox" on the search path.
    if (chosen)
        data.write(QStringLiteral("projekt.INI"), chosenDosboxIndex(standIn.program));
    else
        putFirstOnSearchPath(data.path(QStringLiteral("bin")), savedPath_);

    MainWindowHarness window;
    QVERIFY(window.start());
    // Confirms that the index reached the box, so that a row cannot pass by launching the other
    // emulator.
    QCOMPARE(window.box(Names::chosenDosboxBox)->isChecked(), chosen);
    window.form.session().setTarget(target);
    QTest::keyClicks(window.find<QLineEdit>(Names::commandsEdit), commands);
    // The click handler waits for the emulator and keeps events going meanwhile, so everything
    // below sees a finished launch.
    QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);

    QVERIFY(standIn.ended());
    // The launch file's name is not known beforehand. It is taken from the recorded arguments,
    // checked on its own and then filled into the expected texts.
    const QString launchFile = receivedLaunchFile(standIn);
    checkLaunchFile(launchFile);
    QCOMPARE(standIn.receivedArguments(), filledIn(arguments, data.path(), launchFile));
    // The emulator runs in the data folder, not in its own or the target's; both sides are
    // compared with links resolved.
    QCOMPARE(standIn.workingDirectory(), canonical(data.path()));
    QCOMPARE(window.statusText(), filledIn(status, data.path(), launchFile));
    QVERIFY(window.messages.errors().isEmpty());
}

void TestMainWindowLaunch::doubleClickLaunchesTheClickedProject() {
    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    const StandIn standIn = writeStandIn(data.path(), QStringLiteral("dosbox-stand-in"));
    data.makeFolder(QStringLiteral("dos/demo app"));
    const QString target = data.path(QStringLiteral("dos/demo app"));
    // "demo" is the second entry, row 1, while "default" is active after start-up. The double
    // click therefore has to select the project as well as launch it.
    data.write(QStringLiteral("projekt.dat"), "default\r\ndemo\r\n");
    // The target comes from the project's stored section, and its blank must not split the
    // argument.
    data.write(QStringLiteral("projekt.INI"), chosenDosboxIndex(standIn.program) +
                                                  "[demo]\r\nfiledir=" + QFile::encodeName(target) +
                                                  "\r\n");

    MainWindowHarness window;
    QVERIFY(window.start());
    window.doubleClickEntry(1);

    QCOMPARE(window.caption(Names::activeProjectPanel), QStringLiteral("demo"));
    const QStringList received = standIn.receivedArguments();
    // The launch file's name varies, so the received value stands in its own place here and is
    // checked below. value() gives an empty string for a list that is too short, and the differing
    // lengths then fail the comparison.
    QCOMPARE(received, (QStringList{target, QStringLiteral("-conf"),
                                    data.path(QStringLiteral("config/demo.ini")),
                                    QStringLiteral("-conf"), received.value(4)}));
    checkLaunchFile(received.value(4));
    QVERIFY(window.messages.errors().isEmpty());
}

void TestMainWindowLaunch::startAfterStartUpMountsTheDrivesStoredForDefault_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("driveKeys"); // in [default], @ the data folder
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("driveFile"); // empty: none passed

    // One drive, D, of the kind "folder", with a single path; the text is spliced into [default].
    const QByteArray dataDrive = "drives=1\r\ndrive1=D,folder\r\ndrive1path1=\"@/data\"\r\n";
    // "<drive file>" holds the place of a second file with a varying name; the test overwrites
    // entry 1 with the path received. This file comes before the project's own.
    const QStringList withDrives{QStringLiteral("-conf"), QStringLiteral("<drive file>"),
                                 QStringLiteral("-conf"), QStringLiteral("@/config/default.ini"),
                                 QStringLiteral("-conf"), launchFileMark};
    const QByteArray mountData = "[autoexec]\r\nmount D \"@/data\"\r\n";
    QTest::newRow("listed") << QByteArray("default\r\n") << dataDrive << withDrives << mountData;
    // An empty list means projekt.dat is not written at all; the drives in the section that
    // remains must be mounted all the same.
    QTest::newRow("not listed, its section kept")
        << QByteArray() << dataDrive << withDrives << mountData;
    // Without drive keys no drive file may be passed: the command begins with the project's own
    // -conf.
    QTest::newRow("old data folder without drive keys")
        << QByteArray("default\r\n") << QByteArray()
        << QStringList{QStringLiteral("-conf"), QStringLiteral("@/config/default.ini"),
                       QStringLiteral("-conf"), launchFileMark}
        << QByteArray();
}

// Start right after start-up runs "default" with the drives stored for it,
// as saved (nothing named unsaved); its stored target stays unloaded until
// it is selected, as it always was. Nothing is written.
void TestMainWindowLaunch::startAfterStartUpMountsTheDrivesStoredForDefault() {
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, driveKeys);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, driveFile);

    DataFolder data;
    data.makeFolder(QStringLiteral("data"));
    data.write(QStringLiteral("config/default.ini"), "[cpu]\r\ncycles=3000\r\n");
    data.write(QStringLiteral("dos/app.exe"), "game");
    const StandIn standIn = writeStandIn(data.path(), QStringLiteral("dosbox-stand-in"));
    if (!list.isEmpty())
        data.write(QStringLiteral("projekt.dat"), list);
    const QByteArray folder = QFile::encodeName(data.path());
    // The drive keys must stand before [global] to belong to [default]. They are copied first
    // because replace() changes the array it is called on. The stored target is there to show that
    // it is not used.
    const QByteArray index = "[default]\r\nfile=1\r\nfiledir=" + folder + "/dos/app.exe\r\n" +
                             QByteArray(driveKeys).replace('@', folder) +
                             "[global]\r\nfilename=" + QFile::encodeName(standIn.program) + "\r\n";
    data.write(QStringLiteral("projekt.INI"), index);
    // Taken after the last file is written and before the window exists, so that changes made by
    // start-up count as well.
    const QMap<QString, QByteArray> before = data.snapshot();

    MainWindowHarness window;
    QVERIFY(window.start());
    QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);

    QVERIFY(standIn.ended());
    const QStringList received = standIn.receivedArguments();
    const QString launchFile = receivedLaunchFile(standIn);
    checkLaunchFile(launchFile);
    QStringList expected = filledIn(arguments, data.path(), launchFile);
    if (!driveFile.isEmpty()) {
        expected.replace(1, received.value(1));
        checkLaunchFile(received.value(1));
        QCOMPARE(standIn.firstConfText(), driveFile.replace('@', folder));
    }
    QCOMPARE(received, expected);
    // An exact match, so a note about unsaved settings after the command would fail it. Joining
    // with single blanks assumes that no argument here needs quotes; the two blanks before it mark
    // the empty target.
    QCOMPARE(window.statusText(), QStringLiteral("DOSBox ended  ") + standIn.program +
                                      QStringLiteral("  ") + received.join(QLatin1Char(' ')));
    QMap<QString, QByteArray> after = data.snapshot();
    after.removeIf([](const auto& file) {
        return file.key().startsWith(QStringLiteral("dosbox-stand-in.")) ||
               file.key().startsWith(QStringLiteral("sessions/"));
    });
    QCOMPARE(after, before);
    QVERIFY(window.messages.errors().isEmpty());
}

// A second Start while the first emulator runs: the first emulator ends
// before the second, yet the first launch returns only after the second.
void TestMainWindowLaunch::nestedLaunchEndsInnermostFirst() {
    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    data.makeFolder(QStringLiteral("bin"));
    const QString bin = data.path(QStringLiteral("bin"));
    // These two files force the order of events without relying on timing: the first emulator
    // waits for the second's record of its arguments, the second for the first's end mark.
    const QString secondArgs = QDir(bin).filePath(QStringLiteral("second.args"));
    const QString firstDone = QDir(bin).filePath(plainDosboxProgram() + QStringLiteral(".done"));
    const StandIn first = writeStandIn(bin, plainDosboxProgram(), {0, secondArgs});
    const StandIn second = writeStandIn(bin, QStringLiteral("second"), {0, firstDone});
    putFirstOnSearchPath(bin, savedPath_);
    // The index chooses the second emulator; the first is found on the search path under the plain
    // name. Ticking or unticking the box thus decides which of the two a Start runs.
    data.write(QStringLiteral("projekt.INI"), chosenDosboxIndex(second.program));
    data.makeFolder(QStringLiteral("dos/first"));
    data.makeFolder(QStringLiteral("dos/second"));
    const QString firstTarget = data.path(QStringLiteral("dos/first"));
    const QString secondTarget = data.path(QStringLiteral("dos/second"));

    MainWindowHarness window;
    QVERIFY(window.start());
    window.box(Names::chosenDosboxBox)->click(); // the first launch uses the plain form
    window.form.session().setTarget(firstTarget);

    QStringList returns;
    int secondStartQuestions = 0;
    bool firstEndedBeforeSecondReturned = false;
    // The second Start comes once the first emulator runs (not while Start
    // asks it for its version).
    QTimer whenFirstRuns;
    // Polls every 5 ms. The callback runs from the events the first Start handles while it waits,
    // so the second Start is nested inside the first.
    whenFirstRuns.setInterval(5);
    whenFirstRuns.callOnTimeout(&window.form, [&] {
        if (!first.started())
            return;
        // Must come before the second Start, which handles events too: a timer still running would
        // fire again in there and start a third launch.
        whenFirstRuns.stop();
        window.form.session().setTarget(secondTarget);
        window.box(Names::chosenDosboxBox)->click();
        {
            // The project runs already: Start asks, and the user wants another copy.
            const kelvarin::test::ModalAnswerer answerer(QMessageBox::Yes, {});
            // Returns when the second emulator has ended, which in turn waits for the first. The
            // count of questions is read while the answerer is still in scope.
            QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);
            secondStartQuestions = answerer.questions;
        }
        // Recorded at this moment, because by the end of the test the first emulator has ended in
        // any case.
        firstEndedBeforeSecondReturned = first.ended();
        returns << QStringLiteral("second");
    });
    whenFirstRuns.start();
    QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);
    // Reached after the outer click returns, that is, after the callback has added "second". The
    // list shows the nesting: innermost first.
    returns << QStringLiteral("first");

    QCOMPARE(returns, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    QCOMPARE(secondStartQuestions, 1);
    QVERIFY(firstEndedBeforeSecondReturned);
    QCOMPARE(first.receivedArguments().value(0), firstTarget);
    QCOMPARE(second.receivedArguments().value(0), secondTarget);
    // The first launch returns last: its end is what the status bar says.
    QVERIFY(window.statusText().startsWith(QStringLiteral("DOSBox ended  ") + plainDosboxProgram() +
                                           QLatin1Char(' ') + firstTarget + QLatin1Char(' ')));
    QVERIFY(window.form.isVisible());
    QVERIFY(window.messages.errors().isEmpty());
}

void TestMainWindowLaunch::failedStartShowsAReason_data() {
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<bool>("dosboxOffSearchPath");
    QTest::addColumn<QString>("status");

    // Refused before a command is put together, so this text names neither a command line nor a
    // launch file, unlike the two rows after it.
    const QString noneChosen = QStringLiteral(
        "Not started: \"Dir from DOSBOX\" is ticked but no DOSBox executable is chosen");
    QTest::newRow("chosen file missing")
        << chosenDosboxIndex(QStringLiteral("@/no/dosbox")) << false
        << QStringLiteral("not started: \"@/no/dosbox\" not found  @/no/dosbox  -conf "
                          "@/config/default.ini -conf <launch file>");
    // The plain program gets a reason that mentions the search path; the chosen one is reported by
    // its full path. Both still show the command that was tried.
    QTest::newRow("plain, not on the search path")
        << QByteArray() << true
        << QStringLiteral("not started: \"dosbox\" not found on the search path  dosbox  -conf "
                          "@/config/default.ini -conf <launch file>");
    // A missing file name and an empty one, in the next row, count alike as no choice.
    QTest::newRow("chosen, none stored")
        << QByteArray("[default]\r\nfile=1\r\n") << false << noneChosen;
    QTest::newRow("chosen, empty")
        << QByteArray("[default]\r\nfile=1\r\n[global]\r\nfilename=\r\n") << false << noneChosen;
}

void TestMainWindowLaunch::failedStartShowsAReason() {
    QFETCH(QByteArray, index);
    QFETCH(bool, dosboxOffSearchPath);
    QFETCH(QString, status);

    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    data.makeFolder(QStringLiteral("empty"));
    data.write(QStringLiteral("projekt.INI"), index.replace('@', QFile::encodeName(data.path())));
    // The search path becomes one empty folder, so that a DOSBox installed on the machine cannot
    // be found.
    if (dosboxOffSearchPath)
        putFirstOnSearchPath(data.path(QStringLiteral("empty")), {});

    MainWindowHarness window;
    QVERIFY(window.start());
    QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);

    // No emulator ran to record its arguments, so the launch file's name is read from the status
    // text. For the rows without one this is empty and fills nothing in.
    const QString launchFile = launchFileIn(window.statusText());
    QCOMPARE(window.statusText(), filledIn(status, data.path(), launchFile));
    // The launch file had been named in the command when the start failed; it has to be removed on
    // this path too.
    if (status.contains(launchFileMark))
        checkLaunchFile(launchFile);
    // A failed start is told in the status bar and must not open an error box or close the window.
    QVERIFY(window.messages.errors().isEmpty());
    QVERIFY(window.form.isVisible());
}

// The data folder ("@") holds the file "game.exe" and the folder "games".
void TestMainWindowLaunch::missingTargetIsNotStarted_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("starts");

    QTest::newRow("no target") << QString() << true;
    QTest::newRow("a file") << QStringLiteral("@/game.exe") << true;
    QTest::newRow("a folder") << QStringLiteral("@/games") << true;
    QTest::newRow("missing file") << QStringLiteral("@/gone.exe") << false;
    // The folder exists but does not hold the file. "game.exe" lies one level up, so the row also
    // fails if the check looks at the folder or the bare name alone.
    QTest::newRow("missing file in a folder") << QStringLiteral("@/games/GAME.EXE") << false;
    QTest::newRow("missing folder with a blank") << QStringLiteral("@/old games") << false;
}

void TestMainWindowLaunch::missingTargetIsNotStarted() {
    QFETCH(QString, target);
    QFETCH(bool, starts);

    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    data.makeFolder(QStringLiteral("games"));
    data.write(QStringLiteral("game.exe"), "game");
    // Beside the game, the stand-in's own files would be what the session changed.
    const QTemporaryDir bin;
    const StandIn standIn = writeStandIn(bin.path(), QStringLiteral("dosbox-stand-in"));
    data.write(QStringLiteral("projekt.INI"), chosenDosboxIndex(standIn.program));
    target.replace(QLatin1Char('@'), data.path());

    MainWindowHarness window;
    QVERIFY(window.start());
    // Sets the target directly in the session, so a missing path gets there without a file dialog.
    window.form.session().setTarget(target);
    QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);

    // Asks whether the emulator ran at all; the status text alone would not prove that nothing was
    // started.
    QCOMPARE(standIn.started(), starts);
    // As a shell reads it: the target with a blank quoted.
    const QString shownTarget = target.contains(QLatin1Char(' ')) ? u'\'' + target + u'\'' : target;
    // The part both outcomes share, up to the project's configuration file. A launch that took
    // place adds the launch file; a refused one stops here, since none is passed.
    const QString commandLine = standIn.program + QLatin1Char(' ') + shownTarget +
                                QStringLiteral(" -conf ") +
                                data.path(QStringLiteral("config/default.ini"));
    if (starts) {
        checkLaunchFile(receivedLaunchFile(standIn));
        QCOMPARE(window.statusText(), QStringLiteral("DOSBox ended  ") + commandLine +
                                          QStringLiteral(" -conf ") + receivedLaunchFile(standIn));
    } else {
        // The reason shows the target bare, the command after it quoted: with a blank in the path
        // the same target appears in two forms.
        QCOMPARE(window.statusText(), QStringLiteral("not started: target not found: ") + target +
                                          QStringLiteral("  ") + commandLine);
    }
    QVERIFY(window.messages.errors().isEmpty());
    QVERIFY(window.form.isVisible());
}

void TestMainWindowLaunch::abnormalEndIsShown_data() {
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("details"); // what the details box shows; empty: no button

    QTest::newRow("normal end") << 0 << 0 << QStringLiteral("DOSBox ended") << QString();
    QTest::newRow("exit code 3") << 3 << 0 << QStringLiteral("DOSBox ended: exit code 3")
                                 << QStringLiteral(
                                        "cut line\nSDL: no audio\nExit to error: CPU failed");
    // An end by signal is reported by the signal's number; the exit code is not mentioned.
    QTest::newRow("segmentation fault")
        << 0 << 11 << QStringLiteral("DOSBox ended: signal 11")
        << QStringLiteral("cut line\nSDL: no audio\nExit to error: CPU failed");
}

void TestMainWindowLaunch::abnormalEndIsShown() {
    QFETCH(int, exitCode);
    QFETCH(int, signal);
    QFETCH(QString, outcome);
    QFETCH(QString, details);

    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    // Filled by position: exit code, the file to wait for (none here), the signal to end by.
    StandInOptions options{exitCode, {}, signal};
    // Ends with a line break that the expected details lack, so the text must arrive trimmed at
    // its end.
    options.errorText = "cut line\nSDL: no audio\nExit to error: CPU failed\n";
    const StandIn standIn = writeStandIn(data.path(), QStringLiteral("dosbox-stand-in"), options);
    data.write(QStringLiteral("projekt.INI"), chosenDosboxIndex(standIn.program));

    MainWindowHarness window;
    QVERIFY(window.start());
    QTest::keyClicks(window.find<QLineEdit>(Names::commandsEdit), QStringLiteral("exit"));
    QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);

    QVERIFY(standIn.ended());
    checkLaunchFile(receivedLaunchFile(standIn));
    const QString status =
        outcome + QStringLiteral("  ") + standIn.program + QStringLiteral("  -conf ") +
        data.path(QStringLiteral("config/default.ini")) + QStringLiteral(" -conf ") +
        receivedLaunchFile(standIn) + QStringLiteral(" -c exit");
    QCOMPARE(window.statusText(), status);
    // The tooltip carries the whole text, which can be longer than the status bar is wide.
    QCOMPARE(window.find<QLabel>(Names::statusMessage)->toolTip(), status);
    QPushButton* detailsButton = window.button(Names::statusDetails);
    QCOMPARE(detailsButton->isVisible(), !details.isEmpty());
    if (!details.isEmpty()) {
        detailsButton->click();
        // Compares the complete list: one box of the details kind, with the status as its text and
        // the emulator's output as details. A second box of any kind would fail the test.
        QCOMPARE(window.messages.messages,
                 (QList<ui::Message>{{ui::BoxKind::Details,
                                      QStringLiteral("DOSBox's last messages"), status, details}}));
    }
    QVERIFY(window.messages.errors().isEmpty());
    QVERIFY(window.form.isVisible());
}

// Run from the application's event loop, as in the program: the loop ends
// when the window closes, which must wait for the emulator.
void TestMainWindowLaunch::closeDuringWaitEndsTheProgramAfterIt() {
    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    const QString gate = data.path(QStringLiteral("gate"));
    const StandIn standIn = writeStandIn(data.path(), QStringLiteral("dosbox-stand-in"), {0, gate});
    data.write(QStringLiteral("projekt.INI"), chosenDosboxIndex(standIn.program));

    MainWindowHarness window;
    QVERIFY(window.start());
    bool openAfterClose = false;
    QString closeQuestion;
    QString typedDuringWait;
    // Two steps, because the click on Start does not return until the emulator ends. The outer
    // call, run once the loop is going, queues the inner one and then presses Start; the inner one
    // fires from the events handled during that wait.
    QTimer::singleShot(0, &window.form, [&] {
        QTimer::singleShot(0, &window.form, [&] {
            {
                // Kelvarin says it closes when DOSBox ends; the user agrees.
                const kelvarin::test::ModalAnswerer answerer(QMessageBox::Yes, {});
                // Must not close the window at once: after the user agrees, closing is put off
                // until the emulator ends.
                window.button(Names::closeButton)->click();
                closeQuestion = answerer.questionText;
            }
            // Recorded here, during the wait, since the window will be gone by the time the checks
            // run.
            openAfterClose = window.form.isVisible();
            QTest::keyClicks(window.find<QLineEdit>(Names::commandsEdit),
                             QStringLiteral("still usable"));
            // Shows that the window still takes input after the close was asked for.
            typedDuringWait = window.find<QLineEdit>(Names::commandsEdit)->text();
            // Lets the emulator end, and with it the wait, the window and the event loop, in that
            // order.
            touch(gate);
        });
        QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);
    });
    bool endedByTheWindow = true;
    // A way out if the window never closes: after 60 seconds it notes the failure, releases the
    // emulator and ends the loop, so the test fails instead of hanging.
    QTimer::singleShot(60000, qApp, [&] {
        endedByTheWindow = false;
        touch(gate);
        QCoreApplication::quit();
    });
    // Returns when the last window has closed or the fallback above quits; the first check below
    // tells the two apart.
    QApplication::exec();

    QVERIFY(endedByTheWindow);
    QVERIFY(standIn.ended());
    QVERIFY(openAfterClose);
    QCOMPARE(closeQuestion,
             QStringLiteral("DOSBox is still running. Kelvarin closes when it ends."));
    QCOMPARE(typedDuringWait, QStringLiteral("still usable"));
    QVERIFY(!window.form.isVisible());
}

// Creates a full widget application, which the window and the event loop of the last test need.
QTEST_MAIN(TestMainWindowLaunch)
#include "tst_main_window_launch.moc"
