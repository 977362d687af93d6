// The command a launch is made of: the text in the status bar and the
// argument list the emulator receives.

#include "launcher/launch_command.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Makes the request a type the test tables can hold: addColumn and QFETCH look a column's type up
// in Qt's meta-type system. The macro specialises a Qt template, so it stands outside the
// namespaces and spells the type in full.
Q_DECLARE_METATYPE(kelvarin::LaunchRequest)

using namespace kelvarin;

namespace {

#ifdef Q_OS_WIN
// The expected programs and texts below are built from this name, so one set of rows serves both
// platforms.
const QString plainDosbox = QStringLiteral("dosbox.exe");
#else
const QString plainDosbox = QStringLiteral("dosbox");
#endif

// Nothing creates this file. The command tests compare strings, and in missingTargetReason its
// absence must not count as a missing target.
const QString demoConfig = QStringLiteral("/front/config/demo.ini");

// A request with the box unticked. It still carries a DOSBox path, so a builder that used the path
// without looking at the box would return "/emu/ignored" and fail the row.
LaunchRequest plain(const QString& target, const QString& config, const QString& commands) {
    return {false, QStringLiteral("/emu/ignored"), target, config, commands};
}

// A request with the box ticked. The braces fill LaunchRequest by position: the box, the DOSBox
// path, target, configuration file, commands. Members left out keep their defaults, so a new
// member in between would shift these values.
LaunchRequest chosen(const QString& dosbox, const QString& target, const QString& config,
                     const QString& commands) {
    return {true, dosbox, target, config, commands};
}

// The words a POSIX shell makes of `line`, as it would pass them to a program.
QStringList wordsOfShell(const QString& line) {
    QProcess shell;
    // printf repeats its format for each word and ends each with a zero byte, which no argument
    // can contain, so words with blanks or line breaks come back whole. The line a 'b c' gives
    // "a", zero, "b c", zero.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("printf '%s\\0' ") + line});
    // The marker in place of the words makes the caller's comparison fail with the cause in its
    // output. The exit code catches a line the shell cannot parse, such as one with an open quote.
    if (!shell.waitForFinished() || shell.exitCode() != 0)
        return {QStringLiteral("<shell failed>")};
    QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split(QChar(0));
    words.removeLast(); // after the last terminator
    return words;
}

} // namespace

// Each slot with a _data partner runs once for every row its partner adds. The tests share no
// members; what they have in common are the request builders and constants above.
class TestLaunchCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildsTextAndArguments_data();
    void buildsTextAndArguments();
    void driveFileBeforeTheProjectsFile();
    void lacksChosenDosbox_data();
    void lacksChosenDosbox();
    void missingTargetReason_data();
    void missingTargetReason();
};

void TestLaunchCommand::buildsTextAndArguments_data() {
    QTest::addColumn<LaunchRequest>("request");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("launchFile"); // none when empty

    // 305 characters in all, so a shorter limit on either the argument or the shown text would cut
    // it and fail the row.
    const QString longCommand = QStringLiteral("echo ") + QString(300, QLatin1Char('x'));

    QTest::newRow("plain") << plain(QStringLiteral("/dos/app"), demoConfig, {}) << plainDosbox
                           << QStringList{QStringLiteral("/dos/app"), QStringLiteral("-conf"),
                                          demoConfig}
                           << plainDosbox + QStringLiteral(" /dos/app -conf /front/config/demo.ini")
                           << QString();
    // The project's own emulator wins over both other sources: ticked, "/emu/dosbox" would be the
    // wrong answer, and unticked, the plain name would be. Both rows therefore expect
    // "/emu/staging".
    for (const bool ticked : {false, true}) {
        LaunchRequest request =
            chosen(QStringLiteral("/emu/dosbox"), QStringLiteral("/dos/app"), demoConfig, {});
        request.useChosenDosbox = ticked;
        request.projectEmulator = QStringLiteral("/emu/staging");
        QTest::addRow("the project's own emulator, Dir from DOSBOX %s", ticked ? "on" : "off")
            << request << QStringLiteral("/emu/staging")
            << QStringList{QStringLiteral("/dos/app"), QStringLiteral("-conf"), demoConfig}
            << QStringLiteral("/emu/staging /dos/app -conf /front/config/demo.ini") << QString();
    }
    // The commands travel as a single argument after -c. The quotes belong to the shown text
    // alone; the argument list holds the bare words "mount d /data".
    QTest::newRow("chosen with commands")
        << chosen(QStringLiteral("/emu/dosbox"), QStringLiteral("/dos/app"), demoConfig,
                  QStringLiteral("mount d /data"))
        << QStringLiteral("/emu/dosbox")
        << QStringList{QStringLiteral("/dos/app"), QStringLiteral("-conf"), demoConfig,
                       QStringLiteral("-c"), QStringLiteral("mount d /data")}
        << QStringLiteral("/emu/dosbox /dos/app -conf /front/config/demo.ini -c 'mount d /data'")
        << QString();
    // An empty target adds no argument, since an empty one would reach the emulator as a word of
    // its own. The text keeps the blank on each side of the target's place, hence two blanks
    // before -conf.
    QTest::newRow("empty target") << plain({}, demoConfig, {}) << plainDosbox
                                  << QStringList{QStringLiteral("-conf"), demoConfig}
                                  << plainDosbox + QStringLiteral("  -conf /front/config/demo.ini")
                                  << QString();
    QTest::newRow("blanks in paths")
        << chosen(QStringLiteral("/my emu/dos box"), QStringLiteral("/my games/big app.exe"),
                  QStringLiteral("/front end/config/my demo.ini"), {})
        << QStringLiteral("/my emu/dos box")
        << QStringList{QStringLiteral("/my games/big app.exe"), QStringLiteral("-conf"),
                       QStringLiteral("/front end/config/my demo.ini")}
        << QStringLiteral("'/my emu/dos box' '/my games/big app.exe' -conf '/front "
                          "end/config/my demo.ini'")
        << QString();
    // Commands are neither trimmed nor treated as empty when they consist of blanks: three blanks
    // still give a -c with a three-blank argument.
    QTest::newRow("commands of blanks only")
        << plain(QStringLiteral("/dos/app"), demoConfig, QStringLiteral("   ")) << plainDosbox
        << QStringList{QStringLiteral("/dos/app"), QStringLiteral("-conf"), demoConfig,
                       QStringLiteral("-c"), QStringLiteral("   ")}
        << plainDosbox + QStringLiteral(" /dos/app -conf /front/config/demo.ini -c '   '")
        << QString();
    QTest::newRow("name with a dot")
        << plain(QStringLiteral("/dos/app"), QStringLiteral("/front/config/demo.v2.ini"), {})
        << plainDosbox
        << QStringList{QStringLiteral("/dos/app"), QStringLiteral("-conf"),
                       QStringLiteral("/front/config/demo.v2.ini")}
        << plainDosbox + QStringLiteral(" /dos/app -conf /front/config/demo.v2.ini") << QString();
    QTest::newRow("long command kept whole")
        << plain(QStringLiteral("/dos/app"), demoConfig, longCommand) << plainDosbox
        << QStringList{QStringLiteral("/dos/app"), QStringLiteral("-conf"), demoConfig,
                       QStringLiteral("-c"), longCommand}
        << plainDosbox + QStringLiteral(" /dos/app -conf /front/config/demo.ini -c '") +
               longCommand + QLatin1Char('\'')
        << QString();
    // Unquoted, the shell would end the command at the semicolon, run z for $(z) and pipe into w.
    // Single quotes keep all of it literal, the double quotes included.
    QTest::newRow("shell characters stay one argument")
        << plain(QStringLiteral("/dos/a;b"), demoConfig, QStringLiteral("x & y \"$(z)\" | w"))
        << plainDosbox
        << QStringList{QStringLiteral("/dos/a;b"), QStringLiteral("-conf"), demoConfig,
                       QStringLiteral("-c"), QStringLiteral("x & y \"$(z)\" | w")}
        << plainDosbox +
               QStringLiteral(" '/dos/a;b' -conf /front/config/demo.ini -c 'x & y \"$(z)\" | w'")
        << QString();
    // The builder does not interpret "none"; it becomes the program's name as it stands.
    // Recognising it as no choice is the task of lacksChosenDosbox, tested below.
    QTest::newRow("chosen none used unchanged")
        << chosen(QStringLiteral("none"), {}, demoConfig, {}) << QStringLiteral("none")
        << QStringList{QStringLiteral("-conf"), demoConfig}
        << QStringLiteral("none  -conf /front/config/demo.ini") << QString();
    // A target with a leading dash gets "./" in front, which names the same file in the current
    // folder but cannot be read as an option. Text and arguments both carry the prefix.
    QTest::newRow("target that looks like an option")
        << plain(QStringLiteral("-version"), demoConfig, {}) << plainDosbox
        << QStringList{QStringLiteral("./-version"), QStringLiteral("-conf"), demoConfig}
        << plainDosbox + QStringLiteral(" ./-version -conf /front/config/demo.ini") << QString();
    QTest::newRow("a lone dash") << plain(QStringLiteral("-"), demoConfig, {}) << plainDosbox
                                 << QStringList{QStringLiteral("./-"), QStringLiteral("-conf"),
                                                demoConfig}
                                 << plainDosbox +
                                        QStringLiteral(" ./- -conf /front/config/demo.ini")
                                 << QString();
    // Fixes the order target, project file, launch file, commands. The launch file has its own
    // -conf, and its plain path and the one-word command "dir" stay unquoted in the text.
    QTest::newRow("launch file after the configuration file, before the commands")
        << plain(QStringLiteral("/dos/app"), demoConfig, QStringLiteral("dir")) << plainDosbox
        << QStringList{QStringLiteral("/dos/app"),
                       QStringLiteral("-conf"),
                       demoConfig,
                       QStringLiteral("-conf"),
                       QStringLiteral("/cache/launch-1-1.conf"),
                       QStringLiteral("-c"),
                       QStringLiteral("dir")}
        << plainDosbox + QStringLiteral(" /dos/app -conf /front/config/demo.ini -conf "
                                        "/cache/launch-1-1.conf -c dir")
        << QStringLiteral("/cache/launch-1-1.conf");
}

void TestLaunchCommand::buildsTextAndArguments() {
    QFETCH(LaunchRequest, request);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QFETCH(QString, launchFile);

    const LaunchCommand command = buildLaunchCommand(request, launchFile);
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, arguments);
    QCOMPARE(command.displayText, text);
    // Ties the two results together: pasted into a shell, the text must yield the very words the
    // emulator is given. This catches a quoting mistake even where the row's expected text repeats
    // it.
    QCOMPARE(wordsOfShell(command.displayText), QStringList{program} + arguments);
}

// The drive lines run before the project's own; a target on a drive runs
// after the extra commands, where the target argument would.
void TestLaunchCommand::driveFileBeforeTheProjectsFile() {
    // The target stays empty because targetCommands takes its place: the program is reached by
    // commands on a mounted drive, not by a path argument.
    LaunchRequest request = plain({}, demoConfig, QStringLiteral("echo hi"));
    request.targetCommands = {QStringLiteral("D:"), QStringLiteral("cd \\SETUP"),
                              QStringLiteral("RUN.BAT")};
    // The launch file is the second parameter and the drive file the third, yet on the command
    // line the drive file comes first. Swapping the two here would swap launch-1 and launch-2 in
    // the expectation.
    const LaunchCommand command = buildLaunchCommand(request, QStringLiteral("/c/launch-1.conf"),
                                                     QStringLiteral("/c/launch-2.conf"));
    // Three -conf pairs in the order drive, project, launch, then a -c for each command. The
    // user's "echo hi" precedes the target commands, and those keep their order: switch to D:,
    // enter the folder, run the file.
    QCOMPARE(command.arguments,
             QStringList({QStringLiteral("-conf"), QStringLiteral("/c/launch-2.conf"),
                          QStringLiteral("-conf"), demoConfig, QStringLiteral("-conf"),
                          QStringLiteral("/c/launch-1.conf"), QStringLiteral("-c"),
                          QStringLiteral("echo hi"), QStringLiteral("-c"), QStringLiteral("D:"),
                          QStringLiteral("-c"), QStringLiteral("cd \\SETUP"), QStringLiteral("-c"),
                          QStringLiteral("RUN.BAT")}));
    // The empty target again leaves two blanks after the program. "D:" and "RUN.BAT" need no
    // quotes; "cd \SETUP" has a blank and a backslash, so it is quoted.
    QCOMPARE(command.displayText,
             plainDosbox +
                 QStringLiteral("  -conf /c/launch-2.conf -conf /front/config/demo.ini "
                                "-conf /c/launch-1.conf -c 'echo hi' -c D: -c 'cd \\SETUP' "
                                "-c RUN.BAT"));
    QCOMPARE(wordsOfShell(command.displayText), QStringList{command.program} + command.arguments);
}

void TestLaunchCommand::lacksChosenDosbox_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("dosboxPath");
    QTest::addColumn<QString>("projectEmulator");
    QTest::addColumn<bool>("lacks");

    // A choice is lacking when the box is ticked and the path is empty or exactly "none".
    // "/emu/none" is a real path and counts as chosen, and with the box unticked the path does not
    // matter.
    QTest::newRow("ticked, empty") << true << QString() << QString() << true;
    QTest::newRow("ticked, none") << true << QStringLiteral("none") << QString() << true;
    QTest::newRow("ticked, a path") << true << QStringLiteral("/emu/dosbox") << QString() << false;
    QTest::newRow("ticked, a file named none in a folder")
        << true << QStringLiteral("/emu/none") << QString() << false;
    QTest::newRow("unticked, empty") << false << QString() << QString() << false;
    QTest::newRow("unticked, none") << false << QStringLiteral("none") << QString() << false;
    // The project's own emulator replaces the chosen one, so nothing is lacking even though the
    // path says "none".
    QTest::newRow("ticked, none, the project's own emulator")
        << true << QStringLiteral("none") << QStringLiteral("/emu/staging") << false;
}

void TestLaunchCommand::lacksChosenDosbox() {
    QFETCH(bool, ticked);
    QFETCH(QString, dosboxPath);
    QFETCH(QString, projectEmulator);
    QFETCH(bool, lacks);

    const LaunchRequest request{ticked,     dosboxPath, QStringLiteral("/dos/app"),
                                demoConfig, {},         projectEmulator};
    // The qualification is needed: inside this class the plain name finds the test slot, which
    // takes no arguments and hides the function.
    QCOMPARE(kelvarin::lacksChosenDosbox(request), lacks);
}

// Targets in a temporary folder ("@"), which holds the file "game.exe", the
// file "-game" and the folder "my games"; relative targets are taken from
// that folder as the current one, as the emulator takes them.
void TestLaunchCommand::missingTargetReason_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason"); // null for none

    QTest::newRow("empty target") << QString() << QString();
    QTest::newRow("a file") << QStringLiteral("@/game.exe") << QString();
    QTest::newRow("a folder") << QStringLiteral("@/my games") << QString();
    QTest::newRow("a folder with a closing slash") << QStringLiteral("@/my games/") << QString();
    QTest::newRow("relative file") << QStringLiteral("game.exe") << QString();
    // The check looks for the target as the user wrote it, while the command line would say
    // "./-game".
    QTest::newRow("relative file named like an option") << QStringLiteral("-game") << QString();
    QTest::newRow("missing file") << QStringLiteral("@/gone.exe")
                                  << QStringLiteral("target not found: @/gone.exe");
    QTest::newRow("missing file in a folder with blanks")
        << QStringLiteral("@/my games/big app.exe")
        << QStringLiteral("target not found: @/my games/big app.exe");
    QTest::newRow("missing folder") << QStringLiteral("@/no/such/folder")
                                    << QStringLiteral("target not found: @/no/such/folder");
    // The folder holds "game.exe", so the letter case has to match for the target to be found.
    QTest::newRow("relative, missing")
        << QStringLiteral("GAME.EXE") << QStringLiteral("target not found: GAME.EXE");
    // A blank is a target, not an empty one. The reason ends in two blanks: the message's own and
    // the target itself.
    QTest::newRow("only a blank") << QStringLiteral(" ") << QStringLiteral("target not found:  ");
}

void TestLaunchCommand::missingTargetReason() {
    QFETCH(QString, target);
    QFETCH(QString, reason);

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char* name : {"game.exe", "-game"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("my games")));
    // The current folder belongs to the whole process, so it is remembered here and set back
    // before the result is checked.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));

    // Puts the temporary folder in place of "@". Relative targets have no "@" and pass unchanged,
    // to be resolved against the current folder set above.
    const LaunchRequest request =
        plain(target.replace(QLatin1Char('@'), dir.path()), demoConfig, {});
    const std::optional<QString> given = kelvarin::missingTargetReason(request);
    // Comes before the checks because a failing check returns at once, which would leave later
    // tests in a folder that is about to be deleted.
    QDir::setCurrent(previous);
    // A null reason means the target is accepted and the optional must be empty; the message then
    // shows the unexpected reason. Otherwise an empty optional becomes an empty string and fails
    // the comparison.
    if (reason.isNull())
        QVERIFY2(!given, qPrintable(given.value_or(QString())));
    else
        QCOMPARE(given.value_or(QString()), reason.replace(QLatin1Char('@'), dir.path()));
}

// No widgets are used, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestLaunchCommand)
#include "tst_launch_command.moc"
