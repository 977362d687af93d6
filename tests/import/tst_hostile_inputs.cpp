// What a hostile download or a strange folder can do to kelvarin --import,
// run as the built program in a private home and temporary folder: one row
// per case, each made by the test (archives written with libarchive, fifos,
// folders of many entries). Every row checks the exit code and what is said,
// the projects the list holds afterwards and their drives, and that nothing
// was written, changed or removed outside the data folder and the folder the
// row may unpack into (a walk of the home and temporary folders before and
// after); a row that imports nothing leaves the data folder as it was.

#include "import_fixtures.h"
#include "store/list_file.h"
#include "store/project_store.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

using Maker = std::function<void(const QString& home)>;

struct Run {
    int exitCode = -1;
    QByteArray said; // standard output, then standard error
};

Run runKelvarin(const QStringList& arguments, const QString& home, const QString& temporary) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"TMPDIR"_s, temporary);
    environment.insert(u"SDL_VIDEODRIVER"_s, u"dummy"_s);
    environment.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    process.start(QStringLiteral(KELVARIN_PROGRAM), arguments);
    if (!process.waitForFinished(120000))
        process.kill();
    process.waitForFinished();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput() + process.readAllStandardError()};
}

// Each entry under `root` (links not followed) with its kind, size, time and
// link target: a change to any of them shows.
QMap<QString, QString> stateUnder(const QString& root) {
    QMap<QString, QString> state;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        state.insert(QDir(root).relativeFilePath(path),
                     u"%1 %2 %3 %4"_s.arg(status.st_mode)
                         .arg(status.st_size)
                         .arg(status.st_mtim.tv_nsec + status.st_mtim.tv_sec * 1000000000LL)
                         .arg(QFileInfo(path).symLinkTarget()));
    }
    return state;
}

// The paths added, changed or removed between two states.
QStringList changed(const QMap<QString, QString>& before, const QMap<QString, QString>& after) {
    QStringList paths;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            paths.append(it.key());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            paths.append(it.key());
    return paths;
}

void makeZip(const QString& path, const QList<ArchiveMember>& members) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeZip(path, members);
}

const QByteArray exe("MZ");

Maker zipOf(const QString& name, const QList<ArchiveMember>& members) {
    return [=](const QString& home) { makeZip(home + u'/' + name, members); };
}

Maker folderWith(const QList<std::pair<QString, QByteArray>>& files) {
    return [=](const QString& home) {
        for (const auto& [relative, bytes] : files)
            makeFile(home, relative, bytes);
    };
}

Maker withFifo(const QString& folder, const QString& fifo) {
    return [=](const QString& home) {
        makeFile(home, folder + u"/GAME.EXE"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(home + u'/' + folder + u'/' + fifo).constData(), 0644),
                 0);
    };
}

// A conf mounting the game's own folder and `mountLines` before running it.
QByteArray confMounting(const QByteArray& mountLines) {
    return "[cpu]\r\ncycles=3000\r\n[autoexec]\r\n" + mountLines +
           "mount c .\r\nc:\r\nGAME.EXE\r\n";
}

QByteArray manyImagePaths(int count) {
    QByteArray line = "imgmount d";
    for (int i = 0; i < count; ++i)
        line += " i" + QByteArray::number(i) + ".iso";
    return line + " -t iso\r\n";
}

Maker confMembers(int count) {
    return [=](const QString& home) {
        QList<ArchiveMember> members{fileMember("GAME.EXE", exe)};
        for (int i = 0; i < count; ++i)
            members.append(fileMember("c" + QByteArray::number(i) + ".conf",
                                      "[cpu]\r\ncycles=" + QByteArray::number(1000 + i) + "\r\n"));
        makeZip(home + u"/Confs.zip"_s, members);
    };
}

// `count` empty files, and a program `depth` levels down (none when -1).
Maker manyEntries(int count, int depth) {
    return [=](const QString& home) {
        const QString folder = home + u"/Many"_s;
        QVERIFY(QDir().mkpath(folder));
        QString program = folder;
        for (int level = 0; level < depth; ++level)
            program += u"/d"_s;
        if (depth >= 0)
            makeFile(program, u"GAME.EXE"_s);
        for (int i = 0; i < count; ++i) {
            const int file = ::open(QFile::encodeName(folder + u"/f"_s + QString::number(i)),
                                    O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            QVERIFY(file >= 0);
            ::close(file);
        }
    };
}

} // namespace

using DriveLetters = QHash<QString, QByteArray>; // project name -> letters of its drives

class TestHostileInputs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void importHoldsAgainstHostileInput_data();
    void importHoldsAgainstHostileInput();
    void dosboxNeverSeesTheHomeFolderWithoutConsent();
    void killDuringUnpackLeavesNothingToRename();
};

void TestHostileInputs::importHoldsAgainstHostileInput_data() {
    QTest::addColumn<Maker>("make");
    QTest::addColumn<QStringList>("arguments"); // after --data-dir data
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArrayList>("said");    // texts the output holds, HOME replaced
    QTest::addColumn<DriveLetters>("projects");  // the projects listed afterwards
    QTest::addColumn<QStringList>("unpackedTo"); // home-relative folders it may write
    QTest::addColumn<QByteArray>("notInConfig"); // a line no project's file may hold

    const auto row = [](const char* name, const Maker& make, const QStringList& arguments,
                        int exitCode, const QByteArrayList& said, const DriveLetters& projects,
                        const QStringList& unpackedTo = {}, const QByteArray& notInConfig = {}) {
        QTest::newRow(name) << make << arguments << exitCode << said << projects << unpackedTo
                            << notInConfig;
    };
    const QStringList games{u"data/games"_s};

    row("a link chain leads to the game folder's parent",
        zipOf(u"Chain.zip"_s,
              {fileMember("GAME.EXE", exe), linkMember("e", "."), linkMember("f", "e/..")}),
        texts({"--import", "Chain.zip"}), 3,
        {"skipped HOME/Chain.zip: the member \"f\" is a link that leads out of the folder"}, {});
    row("a deeper link chain, a link to a link through a folder",
        zipOf(u"Deep.zip"_s, {fileMember("GAME.EXE", exe), linkMember("sub/up", ".."),
                              linkMember("sub/far", "up/..")}),
        texts({"--import", "Deep.zip"}), 3,
        {"skipped HOME/Deep.zip: the member \"sub/far\" is a link that leads out"}, {});
    row("links in a loop",
        zipOf(u"Loop.zip"_s,
              {fileMember("GAME.EXE", exe), linkMember("l1", "l2"), linkMember("l2", "l1")}),
        texts({"--import", "Loop.zip"}), 3, {"is a link in a loop of links"}, {});
    row("an archive's conf mounts the home folder and deletes there",
        zipOf(u"Home.zip"_s,
              {fileMember("GAME.EXE", exe),
               fileMember("dosbox.conf", confMounting("mount h ..\\..\\..\r\nh:\r\ndel *.*\r\n"))}),
        texts({"--import", "Home.zip"}), 3,
        {"Created \"Home\" from HOME/Home.zip",
         "\"Home\": drive H: left out, outside the game folder: the home folder (HOME)"},
        {{u"Home"_s, "C"}}, games);
    row("an archive's conf mounts the root folder",
        zipOf(u"Root.zip"_s, {fileMember("GAME.EXE", exe),
                              fileMember("dosbox.conf", confMounting("mount e /\r\n"))}),
        texts({"--import", "Root.zip"}), 3,
        {"drive E: left out, outside the game folder: the root folder /"}, {{u"Root"_s, "C"}},
        games);
    row("an archive's bundle mounts the folder of every other game",
        zipOf(u"Bundle.zip"_s,
              {fileMember("GAME.EXE", exe),
               fileMember("Launch.bat", "cd DOSBOX\r\ndosbox.exe -conf ..\\game.conf\r\n"),
               fileMember("DOSBOX/readme.txt", "x"),
               fileMember("game.conf", "[autoexec]\r\nmount c ..\r\nmount d ..\\..\r\n"
                                       "c:\r\nGAME.EXE\r\n")}),
        texts({"--import", "Bundle.zip"}), 3,
        {"drive D: left out, outside the game folder: HOME/data/games"}, {{u"Bundle"_s, "C"}},
        games);
    row("a mount line not understood is left out of an archive's project",
        zipOf(u"Odd.zip"_s,
              {fileMember("GAME.EXE", exe),
               fileMember("dosbox.conf", confMounting("mount h -t dir ..\\..\\..\r\n"))}),
        texts({"--import", "Odd.zip"}), 3,
        {"\"mount h -t dir ..\\..\\..\" left out, a drive made by a line that is not understood"},
        {{u"Odd"_s, "C"}}, games, "mount h");
    row("drives outside an archive's folder made when the user allows them",
        zipOf(u"Allowed.zip"_s,
              {fileMember("GAME.EXE", exe),
               fileMember("dosbox.conf", confMounting("mount h ..\\..\\..\r\n"))}),
        texts({"--import", "Allowed.zip", "--allow-outside"}), 0,
        {"\"Allowed\": drive H: outside the game folder: the home folder (HOME)"},
        {{u"Allowed"_s, "HC"}}, games);
    row("the user's own folder keeps its drive outside, named",
        folderWith(
            {{u"Own/GAME.EXE"_s, exe}, {u"Own/dosbox.conf"_s, confMounting("mount d ..\r\n")}}),
        texts({"--import", "Own", "--no-verify"}), 0,
        {"\"Own\": drive D: outside the game folder: the home folder (HOME)"}, {{u"Own"_s, "DC"}});
    row("a folder named as the index's own section",
        folderWith({{u"global/GAME.EXE"_s, exe}, {u"GLOBAL2/Global/GAME.EXE"_s, exe}}),
        texts({"--import", "global", "GLOBAL2/Global"}), 0,
        {"Created \"global (2)\" from HOME/global", "Created \"Global (3)\" from"},
        {{u"global (2)"_s, ""}, {u"Global (3)"_s, ""}});
    row("escape sequences in a folder's name and a conf's value",
        folderWith({{u"\x1b[31mRed/GAME.EXE"_s, exe},
                    {u"\x1b[31mRed/dosbox.conf"_s, confMounting("mount q /gone\xc2\x9b"
                                                                "2J\r\n")}}),
        texts({"--import", "\x1b[31mRed"}), 3,
        {"Created \"[31mRed\" from HOME/\\x1b[31mRed",
         "drive Q: outside the game folder: /gone\\xc2\\x9b2J",
         "these paths do not resolve: /gone\\xc2\\x9b2J"},
        {{u"[31mRed"_s, "QC"}});
    row("an escape sequence in an archive member's name",
        zipOf(u"Member.zip"_s, {fileMember("../\x1b]0;owned\x07", "x")}),
        texts({"--import", "Member.zip"}), 3,
        {"the member \"../\\x1b]0;owned\\x07\" would be written outside"}, {});
    row("an escape sequence in the name --start is given", folderWith({}),
        texts({"--start", "\x1b[2Jgone"}), 2, {"no project \"\\x1b[2Jgone\" in the list"}, {});
    row("a fifo named as a configuration file", withFifo(u"Fifo"_s, u"dosbox.conf"_s),
        texts({"--import", "Fifo"}), 0, {"Created \"Fifo\""}, {{u"Fifo"_s, ""}});
    row("a fifo named as a launcher and a GOG info file",
        [](const QString& home) {
            withFifo(u"Fifos"_s, u"Launch.bat"_s)(home);
            QCOMPARE(
                ::mkfifo(QFile::encodeName(home + u"/Fifos/goggame-1.info"_s).constData(), 0644),
                0);
            makeFile(home, u"Fifos/dosbox.conf"_s, "[cpu]\r\ncycles=2000\r\n");
        },
        texts({"--import", "Fifos"}), 0, {"Created \"Fifos\""}, {{u"Fifos"_s, ""}});
    row("an archive of 8,000 configuration files", confMembers(8000),
        texts({"--import", "Confs.zip"}), 0, {"Created \"Confs\""}, {{u"Confs"_s, ""}}, games);
    row("90,000 image paths on one imgmount line",
        folderWith({{u"Images/GAME.EXE"_s, exe},
                    {u"Images/dosbox.conf"_s, "[autoexec]\r\n" + manyImagePaths(90000)}}),
        texts({"--import", "Images"}), 3,
        {"Created \"Images\"", "Images: these paths do not resolve: HOME/Images/i0.iso, "
                               "HOME/Images/i1.iso, HOME/Images/i2.iso and 89997 more"},
        {{u"Images"_s, "D"}});
    row("30,000 entries and no program", manyEntries(30000, -1), texts({"--import", "Many"}), 3,
        {"skipped HOME/Many: it holds no DOS program, configuration file, game folder or "
         "archive in the 20000 entries looked at"},
        {});
    row("a program 30 levels down", manyEntries(0, 30), texts({"--import", "Many"}), 3,
        {"skipped HOME/Many/d: it holds no DOS program (.EXE, .COM, .BAT) and no DOSBox "
         "configuration file in its first 12 levels"},
        {});
    row("a batch with one row that cannot be stored",
        folderWith(
            {{u"games/Good/GAME.EXE"_s, exe},
             {u"games/Bad\rRow/GAME.EXE"_s, exe},
             {u"games/Bad\rRow/dosbox.conf"_s, "[autoexec]\r\nmount c .\r\nc:\r\nGAME.EXE\r\n"},
             {u"games/Fine/GAME.EXE"_s, exe}}),
        texts({"--import", "games"}), 3,
        {"Created \"Fine\" from HOME/games/Fine", "Created \"Good\" from HOME/games/Good",
         "skipped HOME/games/Bad\\x0dRow: "},
        {{u"Fine"_s, ""}, {u"Good"_s, ""}});
}

void TestHostileInputs::importHoldsAgainstHostileInput() {
    QFETCH(Maker, make);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArrayList, said);
    QFETCH(DriveLetters, projects);
    QFETCH(QStringList, unpackedTo);
    QFETCH(QByteArray, notInConfig);
    QTemporaryDir home;
    QTemporaryDir temporary;
    const QString data = home.filePath(u"data"_s);
    makeFile(data, u"projekt.dat"_s, "Old\r\n");
    makeFile(data, u"projekt.INI"_s,
             "[global]\r\nemulator1=/opt/x/dosbox\r\n[Old]\r\nfiledir=/x\r\n");
    make(home.path());
    if (QTest::currentTestFailed())
        return;
    const QMap<QString, QByteArray> dataBefore = filesUnder(data);
    const QMap<QString, QString> homeBefore = stateUnder(home.path());
    const QMap<QString, QString> temporaryBefore = stateUnder(temporary.path());

    const Run run = runKelvarin(QStringList{u"--data-dir"_s, u"data"_s} + arguments, home.path(),
                                temporary.path());

    for (const char* control : {"\x1b", "\x07", "\r", "\xc2\x9b"})
        QVERIFY2(!run.said.contains(control), run.said.constData());
    for (const QByteArray& text : said)
        QVERIFY2(
            run.said.contains(QByteArray(text).replace("HOME", QFile::encodeName(home.path()))),
            (text + "\nnot in:\n" + run.said).constData());
    QCOMPARE(run.exitCode, exitCode);
    const ProjectStore store(StorePaths::fromStartDir(data));
    QByteArrayList expectedList{"Old"};
    for (auto it = projects.cbegin(); it != projects.cend(); ++it) {
        expectedList.append(QFile::encodeName(it.key()));
        QByteArray letters;
        for (const ProjectDrive& drive : store.readProjectEntry(it.key()).drives)
            letters += drive.letter;
        QCOMPARE(letters, it.value());
        if (!notInConfig.isEmpty())
            QVERIFY(!store.readConfig(it.key()).toLower().contains(notInConfig));
    }
    QByteArrayList listed = store.loadProjectList();
    std::sort(listed.begin() + 1, listed.end());
    std::sort(expectedList.begin() + 1, expectedList.end());
    QCOMPARE(listed, expectedList);
    const QByteArray index = readBytes(data + u"/projekt.INI"_s);
    QVERIFY(index.startsWith("[global]\r\nemulator1=/opt/x/dosbox\r\n[Old]\r\n"));
    QCOMPARE(index.toLower().count("[global]"), 1);
    if (projects.isEmpty())
        QCOMPARE(filesUnder(data), dataBefore);
    for (const QString& path : changed(homeBefore, stateUnder(home.path()))) {
        // The data folder, the games folder and the program's own cache of
        // what each emulator reads.
        const bool mayChange =
            path.startsWith(u"data"_s) || path == u".cache"_s ||
            path.startsWith(u".cache/Kelvarin"_s) ||
            std::any_of(unpackedTo.begin(), unpackedTo.end(), [&](const QString& folder) {
                return path == folder || path.startsWith(folder + u'/');
            });
        QVERIFY2(mayChange, qPrintable(u"written outside: "_s + path));
    }
    QCOMPARE(changed(temporaryBefore, stateUnder(temporary.path())), QStringList());
}

// The archive's file mounts the home folder as H: and deletes there; the
// project made without the user's consent starts in the real DOSBox 0.74-3,
// whose batch file writes what it can see into the game's own folder.
void TestHostileInputs::dosboxNeverSeesTheHomeFolderWithoutConsent() {
    if (QStandardPaths::findExecutable(u"dosbox"_s).isEmpty())
        QSKIP("DOSBox 0.74-3 is not installed");
    QTemporaryDir home;
    QTemporaryDir temporary;
    makeFile(home.path(), u"KEEP.TXT"_s, "the user's file");
    QVERIFY(QDir(home.path()).mkdir(u"data"_s));
    makeZip(home.filePath(u"Home.zip"_s),
            {fileMember("GAME.BAT", "mount > C:\\MOUNTS.TXT\r\ndir H:\\ > C:\\DIRH.TXT\r\n"
                                    "del H:\\*.* > C:\\DEL.TXT\r\nexit\r\n"),
             fileMember("dosbox.conf",
                        "[autoexec]\r\nmount h ..\\..\\..\r\nh:\r\ndel *.*\r\nmount c .\r\nc:\r\n"
                        "GAME.BAT\r\n")});
    const Run imported = runKelvarin({u"--data-dir"_s, u"data"_s, u"--import"_s, u"Home.zip"_s},
                                     home.path(), temporary.path());
    QVERIFY2(imported.said.contains("drive H: left out"), imported.said.constData());
    const Run started = runKelvarin({u"--data-dir"_s, u"data"_s, u"--start"_s, u"Home"_s},
                                    home.path(), temporary.path());
    QCOMPARE(started.exitCode, 0);
    const QString game = home.filePath(u"data/games/Home"_s);
    const QByteArray mounts = readBytes(game + u"/MOUNTS.TXT"_s);
    QVERIFY2(mounts.contains("local directory"), mounts.constData());
    QVERIFY2(!mounts.contains(QFile::encodeName(home.path()) + "/ "), mounts.constData());
    QVERIFY2(!mounts.contains("Drive H"), mounts.constData());
    QVERIFY2(!readBytes(game + u"/DIRH.TXT"_s).contains("KEEP"),
             readBytes(game + u"/DIRH.TXT"_s).constData());
    QCOMPARE(readBytes(home.filePath(u"KEEP.TXT"_s)), QByteArray("the user's file"));
    QVERIFY(QFileInfo::exists(home.filePath(u"Home.zip"_s)));
}

// The import is killed while it unpacks: the partial folder has no name yet,
// the data folder is as it was, and the retry unpacks under the name, not
// beside a partial folder, and removes what the killed run left.
void TestHostileInputs::killDuringUnpackLeavesNothingToRename() {
    QTemporaryDir home;
    QTemporaryDir temporary;
    QVERIFY(QDir(home.path()).mkdir(u"data"_s));
    QList<ArchiveMember> members{fileMember("GAME.EXE", exe)};
    for (int i = 0; i < 8000; ++i)
        members.append(fileMember("data/f" + QByteArray::number(i), "x"));
    makeZip(home.filePath(u"Big.zip"_s), members);
    const QMap<QString, QByteArray> dataBefore = filesUnder(home.filePath(u"data"_s));
    const QString games = home.filePath(u"data/games"_s);

    QProcess killed;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"TMPDIR"_s, temporary.path());
    killed.setProcessEnvironment(environment);
    killed.setWorkingDirectory(home.path());
    killed.start(QStringLiteral(KELVARIN_PROGRAM),
                 {u"--data-dir"_s, u"data"_s, u"--import"_s, u"Big.zip"_s});
    QString partial;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QStringList left =
                QDir(games).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
            partial = left.isEmpty() ? QString() : games + u'/' + left.front() + u"/data"_s;
            return !partial.isEmpty() && QDir(partial).count() > 50;
        }(),
        30000);
    killed.kill();
    QVERIFY(killed.waitForFinished());
    QVERIFY2(!QFileInfo::exists(games + u"/Big"_s), "a partial folder got the game's name");
    QMap<QString, QByteArray> dataAfter = filesUnder(home.filePath(u"data"_s));
    dataAfter.removeIf(
        [](const auto& file) { return file.key().startsWith(u"games/.kelvarin-unpack-"_s); });
    QCOMPARE(dataAfter, dataBefore);

    const Run retried = runKelvarin({u"--data-dir"_s, u"data"_s, u"--import"_s, u"Big.zip"_s},
                                    home.path(), temporary.path());
    QCOMPARE(retried.exitCode, 0);
    QVERIFY2(retried.said.contains("Created \"Big\" from"), retried.said.constData());
    QCOMPARE(QDir(games).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"Big"_s});
    QCOMPARE(QDir(games + u"/Big/data"_s).entryList(QDir::Files).size(), 8000);
}

QTEST_GUILESS_MAIN(TestHostileInputs)
#include "tst_hostile_inputs.moc"
