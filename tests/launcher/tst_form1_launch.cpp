// The Start button of the main window, with a stand-in emulator: what the
// emulator receives, nested launches, closing during a wait, failed starts.

#include "launcher/stand_in_emulator.h"
#include "main_window/main_window_fixture.h"

#include <QFileInfo>
#include <QStandardPaths>

using namespace kelvarin;
using namespace kelvarin::test;

namespace {

// Resolves symbolic links, so a data folder reached through a link still compares equal to the
// folder the emulator ran in. The folder has to exist, because QDir gives an empty string for a
// missing one.
QString canonical(const QString& path) {
    return QDir(path).canonicalPath();
}

// Takes effect for the whole process until cleanup() puts the saved value back. With dir "/t/bin"
// and rest "/usr/bin", PATH becomes "/t/bin:/usr/bin"; with an empty rest the colon is left out
// too, since an empty entry would stand for the current folder.
void putFirstOnSearchPath(const QString& dir, const QByteArray& restOfPath) {
    qputenv("PATH", QFile::encodeName(dir) + (restOfPath.isEmpty() ? "" : ":" + restOfPath));
}

// The launch file Start passed: in the per-user cache folder, and removed
// once the emulator has ended.
void checkLaunchFile(const QString& path) {
    QCOMPARE(QFileInfo(path).absolutePath(),
             QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    QVERIFY2(QFileInfo(path).fileName().startsWith(QStringLiteral("launch-")), qPrintable(path));
    QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
}

// Index content that makes the window start with CheckBox10 ticked (file=1) and program as the
// chosen emulator. It ends with a line break, so further sections can be appended.
QByteArray chosenDosboxIndex(const QString& program) {
    return "[default]\r\nfile=1\r\n[global]\r\nfilename=" + QFile::encodeName(program) + "\r\n";
}

} // namespace

class TestForm1Launch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startPassesTheWindowsState_data();
    void startPassesTheWindowsState();
    void doubleClickLaunchesTheClickedProject();
    void nestedLaunchEndsInnermostFirst();
    void failedStartShowsAReason_data();
    void failedStartShowsAReason();
    // Last: it runs and ends the application's event loop.
    void closeDuringWaitEndsTheProgramAfterIt();

private:
    QByteArray savedPath_;
};

// Qt Test calls this before each test function and again before each data row, so a PATH changed
// by one row does not reach the next.
void TestForm1Launch::init() {
    savedPath_ = qgetenv("PATH");
}

void TestForm1Launch::cleanup() {
    qputenv("PATH", savedPath_);
}

void TestForm1Launch::startPassesTheWindowsState_data() {
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QString>("configOnDisk"); // the spelling of an existing file
    QTest::addColumn<int>("exitCode");

    QTest::newRow("plain, target and commands")
        << false << QStringLiteral("/dos/app.exe") << QStringLiteral("mount d /data") << QString()
        << 0;
    QTest::newRow("chosen, blanks in the target")
        << true << QStringLiteral("/my games/big app.exe") << QString() << QString() << 0;
    // Also covers an empty target, which must give no argument at all, and commands of three
    // blanks, which must still arrive after "-c".
    QTest::newRow("config file in other letter case")
        << true << QString() << QStringLiteral("   ") << QStringLiteral("DEFAULT.INI") << 0;
    // An exit code of 7 must change nothing: the same arguments, status text and empty error list
    // are expected as for 0.
    QTest::newRow("failing emulator")
        << true << QStringLiteral("/dos/app") << QString() << QStringLiteral("default.ini") << 7;
}

void TestForm1Launch::startPassesTheWindowsState() {
    QFETCH(bool, chosen);
    QFETCH(QString, target);
    QFETCH(QString, commands);
    QFETCH(QString, configOnDisk);
    QFETCH(int, exitCode);

    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    data.makeFolder(QStringLiteral("bin"));
    if (!configOnDisk.isEmpty())
        data.write(QStringLiteral("config/") + configOnDisk, "[cpu]\r\ncycles=3000\r\n");
    // A chosen emulator gets a name with a blank, to prove that its path is used whole; the plain
    // one must carry the name that is looked up on the search path.
    const StandIn standIn =
        writeStandIn(data.path(QStringLiteral("bin")),
                     chosen ? QStringLiteral("my dosbox") : plainDosboxProgram(), {exitCode, {}});
    if (chosen)
        data.write(QStringLiteral("projekt.INI"), chosenDosboxIndex(standIn.program));
    else
        putFirstOnSearchPath(data.path(QStringLiteral("bin")), savedPath_);

    MainWindowHarness window;
    QVERIFY(window.start());
    QCOMPARE(window.box("CheckBox10")->isChecked(), chosen);
    window.form.session().setTarget(target);
    QTest::keyClicks(window.find<QLineEdit>("Edit1"), commands);
    QTest::mouseClick(window.button("BitBtn1"), Qt::LeftButton);

    const QString config =
        data.path(QStringLiteral("config/") +
                  (configOnDisk.isEmpty() ? QStringLiteral("default.ini") : configOnDisk));
    QStringList expected;
    if (!target.isEmpty())
        expected << target;
    const QStringList received = standIn.receivedArguments();
    // The name of the launch file is not known beforehand, so it is taken from the received list:
    // at index 1 + 3 = 4 with a target, at index 3 without one. A list that is too short gives an
    // empty string, and the comparison below fails.
    const QString launchFile = received.value(expected.size() + 3);
    expected << QStringLiteral("-conf") << config << QStringLiteral("-conf") << launchFile;
    if (!commands.isEmpty())
        expected << QStringLiteral("-c") << commands;
    QVERIFY(standIn.ended());
    QCOMPARE(received, expected);
    checkLaunchFile(launchFile);
    QCOMPARE(standIn.workingDirectory(), canonical(data.path()));
    const LaunchRequest shown{chosen, standIn.program, target, config, commands};
    QCOMPARE(window.statusText(), buildLaunchCommand(shown, launchFile).displayText);
    QVERIFY(window.errors.isEmpty());
}

// The clicked project supplies both target and configuration: filedir in the index section [demo]
// gives the target, and the project's name gives config/demo.ini. The emulator still comes from
// the [global] section.
void TestForm1Launch::doubleClickLaunchesTheClickedProject() {
    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    const StandIn standIn = writeStandIn(data.path(), QStringLiteral("dosbox-stand-in"));
    data.write(QStringLiteral("projekt.dat"), "default\r\ndemo\r\n");
    data.write(QStringLiteral("projekt.INI"),
               chosenDosboxIndex(standIn.program) + "[demo]\r\nfiledir=/dos/demo app\r\n");

    MainWindowHarness window;
    QVERIFY(window.start());
    window.doubleClickEntry(1);

    QCOMPARE(window.caption("Panel4"), QStringLiteral("demo"));
    const QStringList received = standIn.receivedArguments();
    // The fifth argument is compared with itself here, so this line proves only the number and
    // order of the arguments; checkLaunchFile() then judges the name.
    QCOMPARE(received, (QStringList{QStringLiteral("/dos/demo app"), QStringLiteral("-conf"),
                                    data.path(QStringLiteral("config/demo.ini")),
                                    QStringLiteral("-conf"), received.value(4)}));
    checkLaunchFile(received.value(4));
    QVERIFY(window.errors.isEmpty());
}

// A second Start while the first emulator runs: the first emulator ends
// before the second, yet the first launch returns only after the second.
void TestForm1Launch::nestedLaunchEndsInnermostFirst() {
    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    data.makeFolder(QStringLiteral("bin"));
    const QString bin = data.path(QStringLiteral("bin"));
    const QString secondArgs = QDir(bin).filePath(QStringLiteral("second.args"));
    const QString firstDone = QDir(bin).filePath(plainDosboxProgram() + QStringLiteral(".done"));
    const StandIn first = writeStandIn(bin, plainDosboxProgram(), {0, secondArgs});
    const StandIn second = writeStandIn(bin, QStringLiteral("second"), {0, firstDone});
    putFirstOnSearchPath(bin, savedPath_);
    data.write(QStringLiteral("projekt.INI"), chosenDosboxIndex(second.program));

    MainWindowHarness window;
    QVERIFY(window.start());
    // file=1 in the index has ticked the box, so this click clears it; the click inside the timer
    // ticks it again and so selects the second emulator.
    window.box("CheckBox10")->click(); // the first launch uses the plain form
    window.form.session().setTarget(QStringLiteral("/dos/first"));

    QStringList returns;
    bool firstEndedBeforeSecondReturned = false;
    // The second Start comes once the first emulator runs (not while Start
    // asks it for its version).
    QTimer whenFirstRuns;
    whenFirstRuns.setInterval(5);
    whenFirstRuns.callOnTimeout(&window.form, [&] {
        if (!first.started())
            return;
        // The click below does not return until the second launch is over, so the timer has to be
        // stopped first; one tick does all the work.
        whenFirstRuns.stop();
        window.form.session().setTarget(QStringLiteral("/dos/second"));
        window.box("CheckBox10")->click();
        QTest::mouseClick(window.button("BitBtn1"), Qt::LeftButton);
        firstEndedBeforeSecondReturned = first.ended();
        returns << QStringLiteral("second");
    });
    whenFirstRuns.start();
    // The wait inside this click processes events, which is what lets the timer fire. The callback
    // runs within this call, so "first" can be added only after "second".
    QTest::mouseClick(window.button("BitBtn1"), Qt::LeftButton);
    returns << QStringLiteral("first");

    QCOMPARE(returns, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    QVERIFY(firstEndedBeforeSecondReturned);
    QCOMPARE(first.receivedArguments().value(0), QStringLiteral("/dos/first"));
    QCOMPARE(second.receivedArguments().value(0), QStringLiteral("/dos/second"));
    // The outer launch returns last, yet the status bar must still show the second command.
    QVERIFY(window.statusText().startsWith(second.program + QStringLiteral(" /dos/second ")));
    QVERIFY(window.form.isVisible());
    QVERIFY(window.errors.isEmpty());
}

void TestForm1Launch::failedStartShowsAReason_data() {
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<bool>("dosboxOffSearchPath");
    QTest::addColumn<QString>("commandShown"); // "@" for the data folder
    QTest::addColumn<QString>("reason");

    const QString missing = QStringLiteral("@/no/dosbox");
    // Two blanks stand before -conf because the target between them is empty.
    QTest::newRow("chosen file missing") << chosenDosboxIndex(missing) << false
                                         << missing + QStringLiteral("  -conf @/config/default.ini")
                                         << QStringLiteral("\"@/no/dosbox\" not found");
    QTest::newRow("plain, not on the search path")
        << QByteArray() << true
        << plainDosboxProgram() + QStringLiteral("  -conf @/config/default.ini")
        << QStringLiteral("not found on the search path");
    // commandShown is empty here and in the next row; any text starts with an empty string, so
    // only the reason is tested.
    QTest::newRow("chosen, none stored")
        << QByteArray("[default]\r\nfile=1\r\n") << false << QString()
        << QStringLiteral("no DOSBox executable is chosen");
    QTest::newRow("chosen, empty")
        << QByteArray("[default]\r\nfile=1\r\n[global]\r\nfilename=\r\n") << false << QString()
        << QStringLiteral("no DOSBox executable is chosen");
}

void TestForm1Launch::failedStartShowsAReason() {
    QFETCH(QByteArray, index);
    QFETCH(bool, dosboxOffSearchPath);
    QFETCH(QString, commandShown);
    QFETCH(QString, reason);

    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    data.makeFolder(QStringLiteral("empty"));
    data.write(QStringLiteral("projekt.INI"), index.replace('@', QFile::encodeName(data.path())));
    // The empty second argument drops the old PATH altogether, so a DOSBox installed on the
    // machine cannot be found.
    if (dosboxOffSearchPath)
        putFirstOnSearchPath(data.path(QStringLiteral("empty")), {});

    MainWindowHarness window;
    QVERIFY(window.start());
    QTest::mouseClick(window.button("BitBtn1"), Qt::LeftButton);

    const QString status = window.statusText();
    QVERIFY2(status.startsWith(commandShown.replace(QLatin1Char('@'), data.path())),
             qPrintable(status));
    QVERIFY2(status.contains(reason.replace(QLatin1Char('@'), data.path())), qPrintable(status));
    QVERIFY(window.errors.isEmpty());
    QVERIFY(window.form.isVisible());
}

// Run from the application's event loop, as in the program: the loop ends
// when the window closes, which must wait for the emulator.
void TestForm1Launch::closeDuringWaitEndsTheProgramAfterIt() {
    DataFolder data;
    data.makeFolder(QStringLiteral("config"));
    const QString gate = data.path(QStringLiteral("gate"));
    const StandIn standIn = writeStandIn(data.path(), QStringLiteral("dosbox-stand-in"), {0, gate});
    data.write(QStringLiteral("projekt.INI"), chosenDosboxIndex(standIn.program));

    MainWindowHarness window;
    QVERIFY(window.start());
    bool openAfterClose = false;
    QString typedDuringWait;
    // The outer callback runs once the event loop does. It queues the inner one before clicking
    // Start, because that click returns only after the emulator has ended; the inner callback
    // therefore runs during the wait.
    QTimer::singleShot(0, &window.form, [&] {
        QTimer::singleShot(0, &window.form, [&] {
            window.button("BitBtn2")->click();
            openAfterClose = window.form.isVisible();
            QTest::keyClicks(window.find<QLineEdit>("Edit1"), QStringLiteral("still usable"));
            typedDuringWait = window.find<QLineEdit>("Edit1")->text();
            // Only now may the emulator end; opening the gate earlier could let the window close
            // before the two values are read.
            touch(gate);
        });
        QTest::mouseClick(window.button("BitBtn1"), Qt::LeftButton);
    });
    bool endedByTheWindow = true;
    // After 60 seconds this opens the gate and quits the loop, so a window that never closes makes
    // the test fail instead of hang.
    QTimer::singleShot(60000, qApp, [&] {
        endedByTheWindow = false;
        touch(gate);
        QCoreApplication::quit();
    });
    QApplication::exec();

    QVERIFY(endedByTheWindow);
    QVERIFY(standIn.ended());
    QVERIFY(openAfterClose);
    QCOMPARE(typedDuringWait, QStringLiteral("still usable"));
    QVERIFY(!window.form.isVisible());
}

QTEST_MAIN(TestForm1Launch)
#include "tst_form1_launch.moc"
