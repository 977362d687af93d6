// The check of a project with the real DOSBox 0.74-3, headless: the table it
// gives for a project with every setting changed and for one with every kind
// of problem (each run checks several verdicts), kelvarin --check with its
// exit codes, and what a run leaves behind: nothing but the cache file.

#include "emulator/configuration_harvest.h"
#include "emulator/emulator_scripts.h"
#include "emulator/project_check.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;

namespace {

QString dataFile(const char* name) {
    return QFINDTESTDATA(QStringLiteral("data/") + QString::fromLatin1(name));
}

// Every entry below `folder` with its bytes and modification time.
QMap<QString, QByteArray> folderState(const QString& folder) {
    QMap<QString, QByteArray> state;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        state[QDir(folder).relativeFilePath(entry.filePath())] =
            (entry.isFile() ? readBytes(entry.filePath()) : QByteArray("<folder>")) + " @" +
            QByteArray::number(entry.lastModified().toMSecsSinceEpoch());
    }
    return state;
}

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

class TestProjectCheck : public QObject {
    Q_OBJECT

private:
    QTemporaryDir scratch_;
    QString home_;
    QString temporary_;
    QString cache_;

    QString path(const char* relative) const {
        return QDir(scratch_.path()).filePath(QString::fromLatin1(relative));
    }

    Run runKelvarin(const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        // "dosbox" is a wrapper that counts its runs.
        environment.insert(QStringLiteral("PATH"),
                           path("bin") + QLatin1Char(':') + qEnvironmentVariable("PATH"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KELVARIN_PROGRAM), arguments);
        if (!process.waitForFinished(60000))
            qWarning("kelvarin did not end");
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // A data folder with the projects `name`=file bytes.
    QString dataFolder(const char* name, const QList<std::pair<QByteArray, QByteArray>>& projects,
                       const QByteArray& index = {}) const {
        const QString folder = path(name);
        QDir().mkpath(QDir(folder).filePath(QStringLiteral("config")));
        QByteArray list;
        for (const auto& [project, bytes] : projects) {
            list += project + "\r\n";
            writeBytes(QDir(folder).filePath(QStringLiteral("config/") +
                                             QString::fromLatin1(project) + QStringLiteral(".ini")),
                       bytes);
        }
        writeBytes(QDir(folder).filePath(QStringLiteral("projekt.dat")), list);
        if (!index.isEmpty())
            writeBytes(QDir(folder).filePath(QStringLiteral("projekt.INI")), index);
        return folder;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        home_ = path("home");
        temporary_ = path("tmp");
        cache_ = path("cache");
        for (const QString& folder : {home_, temporary_, path("bin")})
            QVERIFY(QDir().mkpath(folder));
        const QString dosbox = QStandardPaths::findExecutable(QStringLiteral("dosbox"));
        QVERIFY(!dosbox.isEmpty());
        writeEmulatorScript(path("bin"), QStringLiteral("dosbox"),
                            "exec " + shellQuoted(dosbox) + " \"$@\"");
        qputenv("HOME", QFile::encodeName(home_));
        qputenv("TMPDIR", QFile::encodeName(temporary_));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_));
    }

    // Nothing of a run stays behind but the cache file, and nothing reaches
    // the user's home.
    void cleanup() {
        QCOMPARE(entriesOf(temporary_), QStringList());
        QCOMPARE(entriesOf(home_), QStringList());
        // The learned keys of each program that asked (this test and
        // kelvarin), and what kelvarin's last Check of each project found
        // (for the library), nothing else.
        QDirIterator files(cache_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = QDir(cache_).relativeFilePath(files.next());
            const QString folder = QFileInfo(file).dir().dirName();
            QVERIFY2(folder == QLatin1String("learned") || folder == QLatin1String("checks"),
                     qPrintable(file));
        }
    }

    void tables_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("table");
        QTest::addColumn<qsizetype>("problems");
        // Every setting changed from its default: all applied, and the
        // sinewave DOSBox has no equivalent for named. Its [autoexec] does not run.
        QTest::newRow("every setting changed")
            << dataFile("all-changed.ini") << dataFile("all-changed.txt") << qsizetype(1);
        // A replaced value, one kept outside the listed ones, a misspelled key,
        // a key of an unknown section, a key written twice.
        QTest::newRow("every problem")
            << dataFile("problems.ini") << dataFile("problems.txt") << qsizetype(5);
    }

    void tables() {
        QFETCH(QString, project);
        QFETCH(QString, table);
        QFETCH(qsizetype, problems);
        const QByteArray file =
            readBytes(project).replace("@SCRATCH@", QFile::encodeName(scratch_.path()));
        const ProjectCheck check = checkProject(QStringLiteral("dosbox"), file);
        QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
        if (qEnvironmentVariableIsSet("KELVARIN_WRITE_GOLDEN"))
            writeBytes(table, checkTableText(check).toUtf8());
        QCOMPARE(checkTableText(check), QString::fromUtf8(readBytes(table)));
        QCOMPARE(check.problems(), problems);
        QVERIFY(!QFileInfo::exists(path("RAN.TXT")));
    }

    // The table on standard output and the exit code; the data folder is
    // only read.
    void checkCommand_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("lastLine");
        QTest::addColumn<QByteArray>("message");
        const QString projects = dataFolder(
            "data", {{"Plain", "[sblaster]\r\nirq=5\r\n"}, {"Noisy", "[sblaster]\r\nirq=99\r\n"}});
        QTest::newRow("applied") << projects << QStringLiteral("plain") << 0
                                 << QByteArray("Check with DOSBox 0.74-3: no problems")
                                 << QByteArray();
        QTest::newRow("a problem")
            << projects << QStringLiteral("Noisy") << 3
            << QByteArray("Check with DOSBox 0.74-3: 1 problem") << QByteArray();
        // DOSBox reads on past a Ctrl-Z and runs every [autoexec] section of
        // the file: none of their lines runs in the check, so the "exit" does
        // not end DOSBox before it answers.
        const QByteArray noProblems("Check with DOSBox 0.74-3: no problems");
        const QList<std::pair<const char*, QByteArray>> autoexecs{
            {"after a Ctrl-Z", "[sblaster]\r\nirq=5\r\n\x1a\r\n[autoexec]\r\nexit\r\n"},
            {"past a Ctrl-Z in the section", "[autoexec]\r\nmount c .\r\n\x1a\r\nexit\r\n"},
            {"a second section",
             "[autoexec]\r\nmount c .\r\n[sblaster]\r\nirq=5\r\n[autoexec]\r\nexit"}};
        for (const auto& [row, bytes] : autoexecs)
            QTest::newRow(row) << dataFolder(row, {{"Plain", bytes}}) << QStringLiteral("Plain")
                               << 0 << noProblems << QByteArray();
        // DOSBox takes the last of a key written twice; the window shows one
        // value, so the second is named, for a window setting as for any key.
        const QByteArray oneProblem("Check with DOSBox 0.74-3: 1 problem");
        const QList<std::pair<const char*, QByteArray>> twice{
            {"cycles written twice", "[cpu]\r\ncycles=3000\r\ncycles=4000\r\n"},
            {"the same IRQ written twice", "[sblaster]\r\nirq=5\r\nirq=5\r\n"},
            {"a flag written twice", "[sdl]\r\nfullscreen=false\r\n[sdl]\r\nfullscreen=true\r\n"}};
        for (const auto& [row, bytes] : twice)
            QTest::newRow(row) << dataFolder(row, {{"Twice", bytes}}) << QStringLiteral("Twice")
                               << 3 << oneProblem << QByteArray();
        QTest::newRow("not listed") << projects << QStringLiteral("Other") << 2 << QByteArray()
                                    << QByteArray("kelvarin: no project \"Other\" in the list of ");
        const QString hangs =
            writeEmulatorScript(path("bin"), QStringLiteral("hangs"), "sleep 300");
        QTest::newRow("no answer")
            << dataFolder("hanging", {{"Plain", "[sblaster]\r\nirq=5\r\n"}},
                          "[default]\r\nfile=1\r\n[global]\r\nfilename=" +
                              QFile::encodeName(hangs) + "\r\n")
            << QStringLiteral("Plain") << 1 << QByteArray()
            << "kelvarin: could not read the configuration of \"" + QFile::encodeName(hangs) +
                   "\": \"" + QFile::encodeName(hangs) + "\": no answer within 10 s\n";
    }

    void checkCommand() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, lastLine);
        QFETCH(QByteArray, message);
        const QMap<QString, QByteArray> before = folderState(folder);
        const Run run =
            runKelvarin({QStringLiteral("--data-dir"), folder, QStringLiteral("--check"), name});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.startsWith(message), run.err.constData());
        if (!lastLine.isEmpty())
            QVERIFY2(run.out.endsWith(lastLine + '\n'), run.out.constData());
        else
            QCOMPARE(run.out, QByteArray());
        QCOMPARE(folderState(folder), before);
    }

    // A file of binary junk cannot drive the terminal: its control bytes
    // are printed escaped, bytes that are no UTF-8 as U+FFFD, letters as
    // they are.
    void checkCommandEscapesControls_data() {
        QTest::addColumn<QByteArray>("project");
        QTest::addColumn<QByteArray>("line"); // a line of the table, without its blanks
        QTest::newRow("a value") << QByteArray("[dos]\r\nkeyboardlayout=de\x1b[2J\r\n")
                                 << QByteArray("keyboardlayout de\\x1b[2J de\\x1b[2J applied");
        QTest::newRow("a key") << QByteArray("[sblaster]\r\n\x1b]0;title\x07=1\r\n")
                               << QByteArray(
                                      "\\x1b]0;title\\x07 1 unknown key (\\x1b]0;title\\x07: "
                                      "did you mean timed in [joystick]?)");
        QTest::newRow("C1 and no UTF-8")
            << QByteArray("[dos]\r\nkeyboardlayout=\xc2\x9b\xff\x01\r\n")
            << QByteArray("keyboardlayout \\xc2\\x9b\xef\xbf\xbd\\x01 \\xc2\\x9b\xef\xbf\xbd\\x01 "
                          "applied");
        QTest::newRow("letters") << QByteArray("[dos]\r\nkeyboardlayout=\xc3\xa4\xc3\xb6\r\n")
                                 << QByteArray("keyboardlayout \xc3\xa4\xc3\xb6 \xc3\xa4\xc3\xb6 "
                                               "applied");
    }

    void checkCommandEscapesControls() {
        QFETCH(QByteArray, project);
        QFETCH(QByteArray, line);
        const QString folder = dataFolder(QTest::currentDataTag(), {{"Junk", project}});
        const Run run = runKelvarin({QStringLiteral("--data-dir"), folder,
                                     QStringLiteral("--check"), QStringLiteral("Junk")});
        QVERIFY2(run.exitCode == 0 || run.exitCode == 3, run.err.constData());
        QStringDecoder utf8(QStringDecoder::Utf8);
        utf8.decode(run.out);
        QVERIFY2(!utf8.hasError(), run.out.constData());
        QList<QByteArray> lines;
        for (const QByteArray& printed : run.out.split('\n')) {
            for (const char byte : printed)
                QVERIFY2(static_cast<uchar>(byte) >= 0x20 && byte != 0x7f, printed.constData());
            lines << printed.simplified();
        }
        QVERIFY2(lines.contains(line), run.out.constData());
    }

    // The answers come through a folder in the temporary folder, mounted by
    // an autoexec line: DOSBox runs those as a batch file, where "%" starts
    // a variable.
    void checkWithPercentInTheTemporaryPath_data() {
        QTest::addColumn<QString>("folderName");
        QTest::newRow("a variable") << QStringLiteral("tmp%PATH%");
        QTest::newRow("a lone percent") << QStringLiteral("100% tmp");
        QTest::newRow("two percents") << QStringLiteral("tmp%%");
    }

    void checkWithPercentInTheTemporaryPath() {
        QFETCH(QString, folderName);
        const QString temporary = QDir(scratch_.path()).filePath(folderName);
        QVERIFY(QDir().mkpath(temporary));
        qputenv("TMPDIR", QFile::encodeName(temporary));
        const Run run = runKelvarin({QStringLiteral("--data-dir"), path("data"),
                                     QStringLiteral("--check"), QStringLiteral("Plain")});
        qputenv("TMPDIR", QFile::encodeName(temporary_));
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY2(run.out.endsWith("Check with DOSBox 0.74-3: no problems\n"), run.out.constData());
        QCOMPARE(entriesOf(temporary), QStringList());
    }

    // Another process asks no more for the keys: one run, the check's.
    void cacheFileSharedBetweenRuns() {
        const QString wrapper = QDir(path("bin")).filePath(QStringLiteral("dosbox"));
        const int before = scriptRuns(wrapper);
        QVERIFY(before >= 2);
        const Run run = runKelvarin({QStringLiteral("--data-dir"), path("data"),
                                     QStringLiteral("--check"), QStringLiteral("Plain")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(scriptRuns(wrapper), before + 1);
    }
};

QTEST_GUILESS_MAIN(TestProjectCheck)
#include "tst_project_check.moc"
