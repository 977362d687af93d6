// Running the emulator and waiting for its end, with a stand-in emulator.

#include "launcher/emulator_runner.h"
#include "launcher/stand_in_emulator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kelvarin;
using namespace kelvarin::test;

class TestEmulatorRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void passesArgumentsIntact_data();
    void passesArgumentsIntact();
    void findsPlainDosboxOnTheSearchPath();
    void nestedRunsEndInnermostFirst();
    void failedStartGivesAReason_data();
    void failedStartGivesAReason();
    void endReasonTellsAnAbnormalEnd_data();
    void endReasonTellsAnAbnormalEnd();
    void endRunsEndsTheEmulatorsWaitedFor_data();
    void endRunsEndsTheEmulatorsWaitedFor();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString savedCurrent_;
    QByteArray savedPath_;
};

void TestEmulatorRunner::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The tests change the current folder and PATH, which belong to the whole process, so both are
    // kept here for cleanup().
    savedCurrent_ = QDir::currentPath();
    savedPath_ = qgetenv("PATH");
}

void TestEmulatorRunner::cleanup() {
    // The current folder may lie inside the temporary one, so it is left before dir_ is removed.
    QDir::setCurrent(savedCurrent_);
    qputenv("PATH", savedPath_);
    dir_.reset();
}

void TestEmulatorRunner::passesArgumentsIntact_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("configName");
    QTest::addColumn<QString>("commands");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("plain words") << QStringLiteral("/dos/app.exe") << QStringLiteral("demo.ini")
                                 << QString() << 0;
    QTest::newRow("blanks everywhere")
        << QStringLiteral("/my games/big app.exe") << QStringLiteral("my demo.ini")
        << QStringLiteral("mount d /my data") << 0;
    QTest::newRow("empty target, blanks-only commands")
        << QString() << QStringLiteral("demo.ini") << QStringLiteral("   ") << 0;
    // Had a shell read the commands, a file named pwned would appear in the working folder. Exit
    // code 3 checks that a failing emulator still counts as started.
    QTest::newRow("shell characters, failing emulator")
        << QStringLiteral("/dos/a;b") << QStringLiteral("it's.ini")
        << QStringLiteral("x & y \"$(touch pwned)\" `touch pwned` | w > z") << 3;
}

void TestEmulatorRunner::passesArgumentsIntact() {
    QFETCH(QString, target);
    QFETCH(QString, configName);
    QFETCH(QString, commands);
    QFETCH(int, exitCode);

    const StandIn standIn = writeStandIn(dir_->path(), QStringLiteral("my dosbox"), {exitCode, {}});
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("work dir")));
    const QString workDir = dir_->filePath(QStringLiteral("work dir"));
    QVERIFY(QDir::setCurrent(workDir));
    const QString config = dir_->filePath(QStringLiteral("config/") + configName);

    EmulatorRunner runner;
    const LaunchCommand command =
        buildLaunchCommand({true, standIn.program, target, config, commands});
    int starts = 0;
    const LaunchOutcome outcome = runner.run(command, [&starts] { ++starts; });

    QVERIFY(outcome.started);
    QCOMPARE(starts, 1);
    QVERIFY(outcome.failureReason.isEmpty());
    QVERIFY(standIn.ended());
    QCOMPARE(standIn.receivedArguments(), command.arguments);
    QCOMPARE(standIn.workingDirectory(), QDir(workDir).canonicalPath());
    QVERIFY(!QFile::exists(QDir(workDir).filePath(QStringLiteral("pwned"))));
    QCOMPARE(runner.waitDepth(), 0);
}

void TestEmulatorRunner::findsPlainDosboxOnTheSearchPath() {
    const QString binDir = dir_->filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(binDir));
    const StandIn standIn = writeStandIn(binDir, plainDosboxProgram());
    qputenv("PATH", QFile::encodeName(binDir) + ':' + savedPath_);

    EmulatorRunner runner;
    const QString config = dir_->filePath(QStringLiteral("config/demo.ini"));
    const LaunchOutcome outcome =
        runner.run(buildLaunchCommand({false, {}, QStringLiteral("/dos/app"), config, {}}), [] {});

    QVERIFY(outcome.started);
    QCOMPARE(standIn.receivedArguments(),
             (QStringList{QStringLiteral("/dos/app"), QStringLiteral("-conf"), config}));
}

// The first emulator ends while the second still runs, yet its wait returns
// only after the second launch has returned.
void TestEmulatorRunner::nestedRunsEndInnermostFirst() {
    const QString secondArgs = dir_->filePath(QStringLiteral("second.args"));
    const QString firstDone = dir_->filePath(QStringLiteral("first.done"));
    const StandIn first = writeStandIn(dir_->path(), QStringLiteral("first"), {0, secondArgs});
    const StandIn second = writeStandIn(dir_->path(), QStringLiteral("second"), {0, firstDone});
    const QString config = dir_->filePath(QStringLiteral("config/demo.ini"));

    EmulatorRunner runner;
    QStringList returns;
    int depthDuringSecond = -1;
    bool firstEndedBeforeSecond = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { depthDuringSecond = runner.waitDepth(); });
        runner.run(buildLaunchCommand({true, second.program, {}, config, {}}), [] {});
        firstEndedBeforeSecond = first.ended();
        returns << QStringLiteral("second");
    });
    runner.run(buildLaunchCommand({true, first.program, {}, config, {}}), [] {});
    returns << QStringLiteral("first");

    QCOMPARE(returns, (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    QCOMPARE(depthDuringSecond, 2);
    QVERIFY(firstEndedBeforeSecond);
    QCOMPARE(runner.waitDepth(), 0);
}

void TestEmulatorRunner::failedStartGivesAReason_data() {
    QTest::addColumn<QString>("program"); // relative to the temporary folder
    QTest::addColumn<QString>("reason");  // with "@" for the program as given

    QTest::newRow("missing file") << QStringLiteral("no/dosbox")
                                  << QStringLiteral("\"@\" not found");
    QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("\"@\" is a folder");
    QTest::newRow("not executable")
        << QStringLiteral("plain.txt") << QStringLiteral("\"@\" is not executable");
    // The only name with no slash and no file in the temporary folder, so it is passed on bare and
    // looked up in PATH.
    QTest::newRow("not on the search path") << QStringLiteral("kelvarin-no-such-dosbox")
                                            << QStringLiteral("\"@\" not found on the search path");
}

void TestEmulatorRunner::failedStartGivesAReason() {
    QFETCH(QString, program);
    QFETCH(QString, reason);

    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));
    touch(dir_->filePath(QStringLiteral("plain.txt")));
    const QString given =
        program.contains(QLatin1Char('/')) || QFile::exists(dir_->filePath(program))
            ? dir_->filePath(program)
            : program;

    EmulatorRunner runner;
    int starts = 0;
    const LaunchOutcome outcome =
        runner.run(buildLaunchCommand(
                       {true, given, {}, dir_->filePath(QStringLiteral("config/demo.ini")), {}}),
                   [&starts] { ++starts; });

    QVERIFY(!outcome.started);
    QCOMPARE(starts, 0);
    QCOMPARE(outcome.failureReason, QString(reason).replace(QLatin1Char('@'), given));
    QCOMPARE(runner.waitDepth(), 0);
}

void TestEmulatorRunner::endReasonTellsAnAbnormalEnd_data() {
    // The exit code counts only when the signal is 0, because a signal ends the script before its
    // exit line.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("reason");

    QTest::newRow("normal end") << 0 << 0 << QString();
    QTest::newRow("exit code 3") << 3 << 0 << QStringLiteral("exit code 3");
    QTest::newRow("exit code 255") << 255 << 0 << QStringLiteral("exit code 255");
    QTest::newRow("segmentation fault") << 0 << 11 << QStringLiteral("signal 11");
    QTest::newRow("killed") << 0 << 9 << QStringLiteral("signal 9");
    QTest::newRow("aborted") << 0 << 6 << QStringLiteral("signal 6");
}

void TestEmulatorRunner::endReasonTellsAnAbnormalEnd() {
    QFETCH(int, exitCode);
    QFETCH(int, signal);
    QFETCH(QString, reason);

    const StandIn standIn =
        writeStandIn(dir_->path(), QStringLiteral("dosbox"), {exitCode, {}, signal});
    EmulatorRunner runner;
    const LaunchOutcome outcome = runner.run(
        buildLaunchCommand(
            {true, standIn.program, {}, dir_->filePath(QStringLiteral("config/demo.ini")), {}}),
        [] {});

    QVERIFY(standIn.ended());
    QVERIFY(outcome.started);
    QVERIFY(outcome.failureReason.isEmpty());
    QCOMPARE(outcome.endReason, reason);
}

void TestEmulatorRunner::endRunsEndsTheEmulatorsWaitedFor_data() {
    QTest::addColumn<bool>("ignoresEndSignals");
    QTest::addColumn<QByteArray>("endSignal"); // what the emulator records
    QTest::newRow("ends on SIGTERM") << false << QByteArray("TERM");
    QTest::newRow("killed when it outlasts the grace") << true << QByteArray();
}

// Both runs of a nested pair return although their emulators would wait for
// ever, and the emulators are gone.
void TestEmulatorRunner::endRunsEndsTheEmulatorsWaitedFor() {
    QFETCH(bool, ignoresEndSignals);
    QFETCH(QByteArray, endSignal);
    const QString never = dir_->filePath(QStringLiteral("never"));
    StandInOptions options{0, never};
    options.ignoresEndSignals = ignoresEndSignals;
    const StandIn first = writeStandIn(dir_->path(), QStringLiteral("first"), options);
    const StandIn second = writeStandIn(dir_->path(), QStringLiteral("second"), options);
    const QString config = dir_->filePath(QStringLiteral("config/demo.ini"));

    EmulatorRunner runner;
    LaunchOutcome secondOutcome;
    // The end is asked for once both scripts have set their traps (just after
    // their argument records).
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        if (first.started() && second.started()) {
            poll.stop();
            QTimer::singleShot(100, [&] { runner.endRuns(); });
        }
    });
    QTimer::singleShot(0, [&] {
        secondOutcome = runner.run(buildLaunchCommand({true, second.program, {}, config, {}}),
                                   [&] { poll.start(10); });
    });
    const LaunchOutcome firstOutcome =
        runner.run(buildLaunchCommand({true, first.program, {}, config, {}}), [] {});

    QVERIFY(firstOutcome.started);
    QVERIFY(secondOutcome.started);
    QVERIFY(!firstOutcome.endReason.isEmpty()); // not a normal end
    QCOMPARE(first.endSignal(), endSignal);
    QCOMPARE(second.endSignal(), endSignal);
    QVERIFY(!first.ended());
    QCOMPARE(runner.waitDepth(), 0);
}

QTEST_GUILESS_MAIN(TestEmulatorRunner)
#include "tst_emulator_runner.moc"
