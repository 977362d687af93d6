// kelvarin --install run as the built program with the real DOSBox 0.74-3:
// what it prints (the installer and the target it chose, the proof, every
// refusal by name, names escaped for the terminal), its exit codes, the time
// limit, and what a SIGTERM or SIGKILL of Kelvarin, or of its DOSBox, during
// the install leaves in the data folder: nothing but what a finished
// install makes.

#include "support/disc_images.h"
#include "support/file_bytes.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

// Each test row builds an ISO image from a small batch-file disc, starts the program on it as a
// separate process, and judges it from outside: by exit code, output streams, the process table
// and the files left on disk. A Folders object made anew for each row holds the data folder, the
// home and the images, so rows share nothing but the constant discs. Table slots supply the rows.
// The signal test needs a fixed order: see the installer's folder appear, look up the DOSBox
// process, send the signal, wait for both ends, and only then list the data folder.
const QByteArray questSetup =
    "@echo off\r\nmd C:\\QUEST\r\n"
    "copy D:\\GAME\\DATA.TXT C:\\QUEST\\DATA.TXT\r\n"
    "echo copy D:\\GAME\\DATA.TXT C:\\QUEST\\RAN.TXT> C:\\QUEST\\QUEST.BAT\r\n"
    "echo exit>> C:\\QUEST\\QUEST.BAT\r\n";
// QUEST.BAT copies DATA.TXT to RAN.TXT and exits, so RAN.TXT exists only once the installed game
// itself has been run, not merely installed.
const DiscFiles questDisc{{u"SETUP.BAT"_s, questSetup}, {u"GAME/DATA.TXT"_s, "data\r\n"}};
// The installer makes C:\HANG and then loops for ever. The folder is the sign installerRuns()
// waits for, so the md has to come before the loop.
const DiscFiles hangingDisc{{u"SETUP.BAT"_s, "md C:\\HANG\r\n:again\r\ngoto again\r\n"}};

// Writes a single file, PLAY.BAT, that exits at once: the row for the second game therefore
// expects "1 file(s) installed".
QByteArray collectionSetup(const QByteArray& game) {
    return "md C:\\" + game + "\r\necho exit> C:\\" + game + "\\PLAY.BAT\r\n";
}

const DiscFiles collectionDisc{{u"GAME1/SETUP.BAT"_s, collectionSetup("GAME1")},
                               {u"GAME2/SETUP.BAT"_s, collectionSetup("GAME2")}};

// A data folder, DOSBox's home, and the discs.
class Folders {
public:
    QString data() const { return data_.path(); }
    QString home() const { return home_.path(); }
    QString disc(const QString& name) const { return QDir(discs_.path()).filePath(name); }
    // Where makeIso() may work. It lies outside the data folder, so nothing put here can show up
    // in entriesBelow(data()).
    QString scratch() const { return discs_.path(); }

    // The caller owns the returned process. The program's working directory is the data folder,
    // which is why a relative --into such as "mine" is expected below data().
    QProcess* start(const QStringList& arguments) {
        auto* process = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A home of its own keeps the user's DOSBox settings out of the run; the dummy SDL drivers
        // below let DOSBox run without a display or sound device.
        environment.insert(u"HOME"_s, home());
        environment.insert(u"SDL_VIDEODRIVER"_s, u"dummy"_s);
        environment.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(data());
        process->start(QStringLiteral(KELVARIN_PROGRAM), arguments);
        process->waitForStarted();
        return process;
    }

    // An exitCode of -1 stands for a process that crashed or was killed, since QProcess gives a
    // meaningful exit code only after a normal exit.
    struct Run {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    Run run(const QStringList& arguments) {
        std::unique_ptr<QProcess> process(start(arguments));
        // Two minutes is the bound for a whole run. After a kill the second wait is what collects
        // the process's end, so that the exit status and the output are final when read.
        if (!process->waitForFinished(120000))
            process->kill();
        process->waitForFinished();
        return {process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                process->readAllStandardOutput(), process->readAllStandardError()};
    }

private:
    // Each folder is deleted with its contents when Folders goes, so a Folders must outlive the
    // processes started from it.
    QTemporaryDir data_;
    QTemporaryDir home_;
    QTemporaryDir discs_;
};

QStringList entriesBelow(const QString& folder) {
    QStringList entries;
    // Hidden and System entries are listed too, so that a leftover dot file or broken link also
    // fails a comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order. Sorting is case-sensitive, so an expected list has to stand
    // in that order: "projekt.INI" comes before "projekt.dat".
    entries.sort();
    return entries;
}

// What a finished install of the quest disc as `name` makes.
QStringList questInstalled(const QString& name) {
    return {u"config"_s,
            u"config/"_s + name + u".ini"_s,
            u"games"_s,
            u"games/"_s + name,
            u"games/"_s + name + u"/QUEST"_s,
            u"games/"_s + name + u"/QUEST/DATA.TXT"_s,
            u"games/"_s + name + u"/QUEST/QUEST.BAT"_s,
            u"games/"_s + name + u"/QUEST/RAN.TXT"_s,
            u"projekt.INI"_s,
            u"projekt.dat"_s};
}

// The DOSBox that the process `parent` runs, or 0.
qint64 childOf(qint64 parent) {
    // Takes the first process whose parent is the given one. This relies on Linux's /proc.
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        const QByteArray stat = readBytes(u"/proc/"_s + entry + u"/stat"_s);
        // The program name stands in parentheses and may itself hold spaces or parentheses, so
        // fields are counted from the last one. "812 (dosbox) S 790 ..." leaves "S 790 ...", whose
        // second field, 790, is the parent.
        const qsizetype end = stat.lastIndexOf(')');
        if (end > 0 && stat.mid(end + 2).split(' ').value(1).toLongLong() == parent)
            return entry.toLongLong();
    }
    return 0;
}

// Waits until the hanging installer has made its folder.
bool installerRuns(const QString& data) {
    // Looks every 50 ms for up to 30 s; false means the folder never appeared.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30000) {
        for (const QString& entry : entriesBelow(data))
            if (entry.endsWith(u"/HANG"_s))
                return true;
        QTest::qWait(50);
    }
    return false;
}

} // namespace

class TestInstallCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void installs_data();
    void installs();
    void refusals_data();
    void refusals();
    void namesAreEscapedForTheTerminal();
    void endsDuringTheInstall_data();
    void endsDuringTheInstall();
};

void TestInstallCommandLine::installs_data() {
    QTest::addColumn<DiscFiles>("disc");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("folder"); // the game folder, below the data folder
    QTest::addColumn<QStringList>("out");
    // "%1" stands for the game folder's full path, known only when the test runs. Two files are
    // counted, DATA.TXT and QUEST.BAT: RAN.TXT comes later, from the proof run.
    QTest::newRow("quest, named")
        << questDisc << QStringList{u"--name"_s, u"Quest"_s} << u"games/Quest"_s
        << QStringList{u"Disc: programs to install from: 1"_s,
                       u"Installer: D:\\SETUP.BAT"_s,
                       u"2 file(s) installed into %1"_s,
                       u"Target: C:\\QUEST\\QUEST.BAT"_s,
                       u"Created \"Quest\""_s,
                       u"Check with DOSBox 0.74-3: no problems"_s,
                       u"Started: DOSBox found C:\\QUEST\\QUEST.BAT on its drive and began it"_s};
    // The installer is named in lower case and without its drive, yet is reported as on the disc.
    // With no --name, the game is called "disc" after disc.iso.
    QTest::newRow("collection, its second game, into a folder of my own")
        << collectionDisc
        << QStringList{u"--program"_s, u"game2\\setup.bat"_s, u"--into"_s, u"mine"_s}
        << u"mine/disc"_s
        << QStringList{u"Disc: a disc of several games: choose the installer"_s,
                       u"Installer: D:\\GAME2\\SETUP.BAT"_s,
                       u"1 file(s) installed into %1"_s,
                       u"Target: C:\\GAME2\\PLAY.BAT"_s,
                       u"Created \"disc\""_s,
                       u"Check with DOSBox 0.74-3: no problems"_s,
                       u"Started: DOSBox found C:\\GAME2\\PLAY.BAT on its drive and began it"_s};
}

void TestInstallCommandLine::installs() {
    QFETCH(DiscFiles, disc);
    QFETCH(QStringList, options);
    QFETCH(QString, folder);
    QFETCH(QStringList, out);
    Folders folders;
    makeIso(folders.disc(u"disc.iso"_s), folders.scratch(), disc);
    const Folders::Run run =
        folders.run(QStringList{u"--install"_s, folders.disc(u"disc.iso"_s)} + options);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QString gameFolder = QDir(folders.data()).filePath(folder);
    // The whole output is compared line by line, so an extra or reordered line fails as well.
    // Skipping empty parts drops the piece after the last newline.
    QCOMPARE(QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts),
             out.replaceInStrings(u"%1"_s, gameFolder));
    QVERIFY(QFileInfo(gameFolder).isDir());
}

void TestInstallCommandLine::refusals_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<DiscFiles>("disc");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");
    // Rows expect 2 where the command line has to change, and 4 where the disc or its installer
    // stands in the way.
    QTest::newRow("collection without --program")
        << u"iso"_s << collectionDisc << QStringList() << 2
        << QByteArray("kelvarin: the disc holds several games: name the installer with "
                      "--program; its programs: D:\\GAME1\\SETUP.BAT, D:\\GAME2\\SETUP.BAT\n");
    QTest::newRow("an installer the disc does not have")
        << u"iso"_s << questDisc << QStringList{u"--program"_s, u"INSTALL.EXE"_s} << 2
        << QByteArray("kelvarin: the disc has no installer \"INSTALL.EXE\"; its programs: "
                      "D:\\SETUP.BAT\n");
    QTest::newRow("hanging installer, time limit")
        << u"iso"_s << hangingDisc << QStringList{u"--time-limit"_s, u"2"_s} << 4
        << QByteArray("kelvarin: The installer did not end within 2 s and was stopped; nothing "
                      "was kept.\n");
    QTest::newRow("installer that creates nothing")
        << u"iso"_s << DiscFiles{{u"INSTALL.BAT"_s, "echo done\r\n"}} << QStringList() << 4
        << QByteArray("kelvarin: The installer created nothing in the game folder. The game "
                      "folder was removed.\n");
    // DOS names have at most three letters in the extension, so DOSBOX.CONF is reported as
    // D:\DOSBOX.CON.
    QTest::newRow("a dosbox.conf on the disc")
        << u"iso"_s << DiscFiles{{u"SETUP.BAT"_s, questSetup}, {u"DOSBOX.CONF"_s, "[cpu]\r\n"}}
        << QStringList() << 4
        << QByteArray("kelvarin: the disc holds a DOSBox configuration file (D:\\DOSBOX.CON): "
                      "import it instead; it is not run\n");
    QTest::newRow("bad time limit")
        << u"iso"_s << questDisc << QStringList{u"--time-limit"_s, u"soon"_s} << 2
        << QByteArray("kelvarin: --time-limit needs a number of "
                      "seconds above 0\nTry 'kelvarin --help' for "
                      "more information.\n");
}

// Each refusal names its reason, and the data folder stays empty.
void TestInstallCommandLine::refusals() {
    QFETCH(QString, format);
    QFETCH(DiscFiles, disc);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    Folders folders;
    makeIso(folders.disc(u"disc.iso"_s), folders.scratch(), disc);
    QElapsedTimer elapsed;
    elapsed.start();
    const Folders::Run run =
        folders.run(QStringList{u"--install"_s, folders.disc(u"disc.iso"_s)} + options);
    QCOMPARE(run.err, err);
    QCOMPARE(run.exitCode, exitCode);
    // Far below the 120 s of run(), so the hanging installer must have been stopped by its own
    // limit of 2 s.
    QVERIFY(elapsed.elapsed() < 30000);
    QCOMPARE(entriesBelow(folders.data()), QStringList());
}

// A folder's name with an escape sequence reaches the terminal escaped.
void TestInstallCommandLine::namesAreEscapedForTheTerminal() {
    Folders folders;
    makeIso(folders.disc(u"quest.iso"_s), folders.scratch(), questDisc);
    const Folders::Run run = folders.run(
        {u"--install"_s, folders.disc(u"quest.iso"_s), u"--into"_s, u"red\x1b[31m"_s});
    QCOMPARE(run.exitCode, 0);
    // On disk the name keeps its real escape byte; only the printed path shows it as the four
    // characters \x1b.
    QVERIFY(QFileInfo(QDir(folders.data()).filePath(u"red\x1b[31m/quest"_s)).isDir());
    QVERIFY(!run.out.contains('\x1b'));
    QVERIFY2(run.out.contains("/red\\x1b[31m/quest\n"), run.out.constData());
}

void TestInstallCommandLine::endsDuringTheInstall_data() {
    QTest::addColumn<bool>("ofDosbox"); // the signal goes to DOSBox, not to Kelvarin
    QTest::addColumn<int>("signal");
    QTest::newRow("Kelvarin terminated") << false << SIGTERM;
    QTest::newRow("Kelvarin killed") << false << SIGKILL;
    QTest::newRow("DOSBox killed") << true << SIGKILL;
}

// Whatever ends during the install, the data folder holds nothing
// afterwards, or (after a kill of Kelvarin, which cannot clean up) nothing
// that the next install does not remove: then only what it makes.
void TestInstallCommandLine::endsDuringTheInstall() {
    QFETCH(bool, ofDosbox);
    QFETCH(int, signal);
    Folders folders;
    makeIso(folders.disc(u"hang.iso"_s), folders.scratch(), hangingDisc);
    // Declared after folders, so if a check below returns early the process is destroyed, and
    // thereby killed, before its folders are removed.
    std::unique_ptr<QProcess> kelvarin(
        folders.start({u"--install"_s, folders.disc(u"hang.iso"_s)}));
    // Without this wait the signal could arrive before the install has written anything, and the
    // clean-up would go untested.
    QVERIFY(installerRuns(folders.data()));
    // Must be looked up before the signal: once Kelvarin is dead its DOSBox gets another parent
    // and could not be found this way.
    const qint64 dosbox = childOf(kelvarin->processId());
    // Also guards the kill: process number 0 would signal the test's whole process group.
    QVERIFY(dosbox > 0);
    ::kill(pid_t(ofDosbox ? dosbox : kelvarin->processId()), signal);
    // The check after this wait also takes a zombie, state Z, as ended: a DOSBox orphaned by
    // Kelvarin's death stays listed until its new parent collects it.
    QVERIFY(kelvarin->waitForFinished(30000));
    // No DOSBox outlives the install.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(u"/proc/%1/stat"_s.arg(dosbox)) ||
                                 readBytes(u"/proc/%1/stat"_s.arg(dosbox)).contains(") Z "),
                             10000);
    if (ofDosbox)
        QVERIFY2(kelvarin->readAllStandardError().startsWith(
                     "kelvarin: DOSBox ended with an error; nothing was kept"),
                 "the end of DOSBox is named");
    // In these cases Kelvarin lives long enough to clean up, so the folder must already be empty.
    if (signal != SIGKILL || ofDosbox) {
        QCOMPARE(entriesBelow(folders.data()), QStringList());
        return;
    }
    // A second install in the same data folder must clear what the killed one left: the exact list
    // has no room for anything of "hang".
    makeIso(folders.disc(u"quest.iso"_s), folders.scratch(), questDisc);
    QCOMPARE(folders.run({u"--install"_s, folders.disc(u"quest.iso"_s)}).exitCode, 0);
    QCOMPARE(entriesBelow(folders.data()), questInstalled(u"quest"_s));
}

QTEST_GUILESS_MAIN(TestInstallCommandLine)
#include "tst_install_command_line.moc"
