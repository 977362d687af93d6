// With the real DOSBox 0.74-3, headless: a game stand-in (a DOS batch file
// as the project's target) writes into C: and a folder drive D:; the record
// of its session names exactly what it created, changed and deleted, the
// capture folder is the project's own, and restores bring back the state
// after each session byte for byte.

#include "launcher/stand_in_emulator.h"
#include "session/project_session.h"
#include "session/session_recorder.h"
#include "store/error.h"
#include "support/file_bytes.h"
#include "support/headless_environment.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::filesUnder;
using kelvarin::test::HeadlessEnvironment;
using kelvarin::test::readBytes;
using kelvarin::test::StandIn;
using kelvarin::test::touch;
using kelvarin::test::writeBytes;
using kelvarin::test::writeStandIn;

namespace {

// Each session does what the first of its sections whose file is missing
// says: create three files, change two, delete one, in C: and in D:.
const QByteArray threeSessions = "@echo off\r\n"
                                 "if exist C:\\S2.TXT goto third\r\n"
                                 "if exist C:\\S1.TXT goto second\r\n"
                                 "echo one> C:\\S1.TXT\r\n"
                                 "echo a1> C:\\SAVES\\A.SAV\r\n"
                                 "echo b1> D:\\B.SAV\r\n"
                                 "echo more>> C:\\CHANGE1.TXT\r\n"
                                 "echo more>> D:\\CHANGE2.TXT\r\n"
                                 "del D:\\GONE.TXT\r\n"
                                 "goto end\r\n"
                                 ":second\r\n"
                                 "echo two> C:\\S2.TXT\r\n"
                                 "echo c2> C:\\SAVES\\C.SAV\r\n"
                                 "echo d2> D:\\D.SAV\r\n"
                                 "echo a2>> C:\\SAVES\\A.SAV\r\n"
                                 "echo again>> D:\\CHANGE2.TXT\r\n"
                                 "del D:\\B.SAV\r\n"
                                 "goto end\r\n"
                                 ":third\r\n"
                                 "echo three> C:\\S3.TXT\r\n"
                                 "echo e3> C:\\E.SAV\r\n"
                                 "echo f3> D:\\F.SAV\r\n"
                                 "echo third>> C:\\CHANGE1.TXT\r\n"
                                 "echo c3>> C:\\SAVES\\C.SAV\r\n"
                                 "del C:\\SAVES\\A.SAV\r\n"
                                 ":end\r\n"
                                 "exit\r\n";

// The path goes in as bytes in the file system's own encoding, the form drives store, and a drive
// takes a list of paths though a folder needs just one.
ProjectDrive folderDrive(char letter, const QString& path) {
    ProjectDrive drive;
    drive.letter = letter;
    drive.paths = {QFile::encodeName(path)};
    return drive;
}

// A data folder with projects whose targets are batch files in the game
// folder gamec/ (C:), with the folder gamed/ as D:, and DOSBox's home.
class Games {
public:
    // headless_ is built from path("home"), which reads data_, so data_ has to exist by then. The
    // folder home/ itself is made only afterwards, in the body.
    Games()
        : headless_(path(u"home"_s)) {
        // gamec/SAVES has to be there before a batch runs: redirecting to C:\SAVES\A.SAV does not
        // create a missing folder in DOS, and the file would not appear.
        for (const char* sub : {"config", "home", "gamec/SAVES", "gamed"})
            QDir(data_.path()).mkpath(QLatin1String(sub));
        // The batch appends to CHANGE1.TXT and CHANGE2.TXT and deletes GONE.TXT, so these must
        // predate the first session to be recorded as changed or deleted rather than created.
        // KEEP.DAT is named in no batch and so must stay out of the lists.
        writeBytes(path(u"gamec/CHANGE1.TXT"_s), "first\r\n");
        writeBytes(path(u"gamec/KEEP.DAT"_s), "kept\r\n");
        writeBytes(path(u"gamed/CHANGE2.TXT"_s), "second\r\n");
        writeBytes(path(u"gamed/GONE.TXT"_s), "gone\r\n");
    }

    QString path(const QString& relative) const { return QDir(data_.path()).filePath(relative); }

    // Project `name` runs the batch `batch` (its bytes `text`) in gamec/.
    void addProject(const QString& name, const QString& batch, const QByteArray& text) {
        writeBytes(path(u"gamec/"_s + batch), text);
        // list_ gathers the names over several calls because projekt.dat is rewritten whole each
        // time. After "game" and "setup" it holds both lines, and without the gathering the second
        // call would lose the first project.
        list_ += name.toUtf8() + "\r\n";
        writeBytes(path(u"projekt.dat"_s), list_);
        writeBytes(path(u"config/"_s + name + u".ini"_s), "[dosbox]\r\n");
        ProjectStore store(StorePaths::fromStartDir(data_.path()));
        // Only D: is written here. The files of gamec/ show up as C: in the records because that
        // is the folder of the target.
        store.writeDrives(name, {folderDrive('D', path(u"gamed"_s))});
        targets_.insert(name, path(u"gamec/"_s + batch));
    }

    // addProject keeps the target in targets_ and not in the project's files, so it has to be set
    // after each opening and before the start. A name never added gives an empty target.
    bool start(ProjectSession& session, const QString& name) {
        session.openForStart(data_.path(), name);
        session.setTarget(targets_.value(name));
        return session.start(QString());
    }

    // What C: and D: hold, by path.
    QMap<QString, QByteArray> gameFiles() const {
        // The place is put before each relative path, as in "gamec/SAVES/A.SAV", so files of the
        // same name in C: and D: stay apart in the one map.
        QMap<QString, QByteArray> files;
        for (const char* place : {"gamec", "gamed"}) {
            const QMap<QString, QByteArray> under = filesUnder(path(QLatin1String(place)));
            for (auto it = under.cbegin(); it != under.cend(); ++it)
                files.insert(QLatin1String(place) + u'/' + it.key(), it.value());
        }
        return files;
    }

    QString folder() const { return data_.path(); }

private:
    // Must stay declared before headless_: members are built in this order, and headless_ needs
    // the path. They are destroyed in reverse, so the folder outlives the environment that points
    // into it.
    QTemporaryDir data_;
    HeadlessEnvironment headless_;
    QByteArray list_;
    QHash<QString, QString> targets_;
};

// "C: SAVES/A.SAV created" for each file of the record.
QStringList listed(const SessionRecord& record) {
    QStringList lines;
    for (const RecordedFile& file : record.files)
        lines << placeLabel(record, file) + (file.change == Change::Created   ? u" created"_s
                                             : file.change == Change::Changed ? u" changed"_s
                                                                              : u" deleted"_s);
    // Sorted so that the tests can compare whole lists without depending on the order in which a
    // record holds its files. Expected lists must therefore be in sorted order too.
    lines.sort();
    return lines;
}

} // namespace

// Qt Test runs the slots in the order declared, and a function ending in _data supplies the rows
// for the one of the same name. Each test builds its own temporary data folder, so none relies on
// what another left behind.
class TestSessionRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void recordListsWhatTheGameWrote();
    void restoresEachSessionExactly();
    void restoreRefusedWhileDosboxRuns();
    void twoProjectsOnOneFolder();
    void checkShowsTheCaptureFolder();
    void duplicateCopiesCapturesOnlyWhenAsked_data();
    void duplicateCopiesCapturesOnlyWhenAsked();
    void renameMovesTheCaptures();
    void recordWrittenWhileEventsGoOn();
    void droppedVersionsAreSaidInTheStatusBar();
};

void TestSessionRecords::initTestCase() {
    // Most tests here start the DOSBox found on the PATH. When initTestCase fails, Qt Test runs
    // none of the other functions, so a missing program gives one clear failure instead of many.
    QVERIFY(!QStandardPaths::findExecutable(u"dosbox"_s).isEmpty());
}

// The capture folder, inside C: here, is left out of the record.
void TestSessionRecords::recordListsWhatTheGameWrote() {
    Games games;
    games.addProject(u"game"_s, u"GAME.BAT"_s,
                     "echo shot> C:\\CAPTURE\\SHOT.TXT\r\n" + threeSessions);
    // Made before the start because the batch's first line redirects into it. The setting written
    // next replaces the project's default capture folder with this one, which lies inside a
    // recorded drive.
    QDir().mkpath(games.path(u"gamec/CAPTURE"_s));
    IniFile(StorePaths::fromStartDir(games.folder()).projectIndexPath())
        .writeString(u"game"_s, u"captures"_s, games.path(u"gamec/CAPTURE"_s));
    ProjectSession session;
    QStringList statuses;
    connect(&session, &ProjectSession::statusChanged,
            [&](const QString& text) { statuses << text; });
    QVERIFY(games.start(session, u"game"_s));

    const QList<SessionRecord> records = session.sessionRecords(u"game"_s);
    QCOMPARE(records.size(), 2); // the state found first, and the session
    QCOMPARE(listed(records.back()),
             QStringList({u"C: CHANGE1.TXT changed"_s, u"C: S1.TXT created"_s,
                          u"C: SAVES/A.SAV created"_s, u"D: B.SAV created"_s,
                          u"D: CHANGE2.TXT changed"_s, u"D: GONE.TXT deleted"_s}));
    // The file was really written, so its absence from the list above comes from leaving the
    // folder out and not from a batch line that failed.
    QCOMPARE(readBytes(games.path(u"gamec/CAPTURE/SHOT.TXT"_s)), "shot\r\n");
    // The record lists three files in C: and three in D:. SHOT.TXT is a fourth file written in C:,
    // and either count is accepted for the message.
    QVERIFY2(statuses.last().startsWith(u"DOSBox ended: 4 files changed in C:, 3 in D:  "_s) ||
                 statuses.last().startsWith(u"DOSBox ended: 3 files changed in C:, 3 in D:  "_s),
             qPrintable(statuses.last()));
    // The search result can be dereferenced unchecked because the comparison above has already
    // ended the test if no deleted file is listed.
    const RecordedFile& gone =
        *std::find_if(records.back().files.cbegin(), records.back().files.cend(),
                      [](const RecordedFile& f) { return f.change == Change::Deleted; });
    // GONE.TXT held "gone\r\n", four letters and two line-end bytes, so 6. A size of -1 means that
    // there is no file on that side of the session.
    QCOMPARE(gone.sizeBefore, 6);
    QCOMPARE(gone.sizeAfter, -1);
}

// Takes a snapshot of both drives after each of three sessions, then goes back to each from the
// final state. The comparison covers whole maps, so a file that should have vanished fails the
// test just as a wrong byte does.
void TestSessionRecords::restoresEachSessionExactly() {
    Games games;
    games.addProject(u"game"_s, u"GAME.BAT"_s, threeSessions);
    ProjectSession session;
    QList<QMap<QString, QByteArray>> after;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(games.start(session, u"game"_s));
        // The batch picks its section by the files left behind: no S1.TXT runs the first, S1.TXT
        // without S2.TXT the second, S2.TXT the third. Nothing may reset the folders between the
        // starts.
        after << games.gameFiles();
    }
    QVERIFY(after[0] != after[1] && after[1] != after[2]);
    const QList<SessionRecord> records = session.sessionRecords(u"game"_s);
    // Three sessions and the state found before the first. That state is records[0], which is why
    // session k is at records[k + 1] below.
    QCOMPARE(records.size(), 4);
    for (int k = 0; k < 3; ++k) {
        const RestoreOutcome outcome = session.restoreSession(u"game"_s, records[k + 1].number);
        QCOMPARE(games.gameFiles(), after[k]);
        QVERIFY(outcome.notes.isEmpty());
        // For k = 0 and 1 the restore has something to change, so the state before it must have
        // been recorded. For k = 2 the drives already stand as after the third session, and no
        // such record is demanded.
        if (k < 2)
            QVERIFY(outcome.beforeRestore > 0);
        // The restore's own record undoes it.
        if (outcome.beforeRestore > 0) {
            session.restoreSession(u"game"_s, outcome.beforeRestore);
            // Back at the final state, so each round starts from the same files and the
            // chosen-file restore after the loop does too.
            QCOMPARE(games.gameFiles(), after[2]);
        }
    }
    // Chosen files only: A.SAV as after the first session, nothing else.
    session.restoreSession(u"game"_s, records[1].number,
                           {QFile::encodeName(games.path(u"gamec/SAVES/A.SAV"_s))});
    // The third session deleted A.SAV, so the restore has to create the file again with its
    // content from after the first session, without the line the second one appended. S2.TXT,
    // S3.TXT and the rest must stay.
    QMap<QString, QByteArray> expected = after[2];
    expected.insert(u"gamec/SAVES/A.SAV"_s, after[0].value(u"gamec/SAVES/A.SAV"_s));
    QCOMPARE(games.gameFiles(), expected);
}

void TestSessionRecords::restoreRefusedWhileDosboxRuns() {
    Games games;
    games.addProject(u"game"_s, u"GAME.BAT"_s, threeSessions);
    ProjectSession session;
    QVERIFY(games.start(session, u"game"_s));
    const QMap<QString, QByteArray> before = games.gameFiles();
    QString refusal;
    connect(&session, &ProjectSession::statusChanged, [&](const QString& text) {
        // The restore is tried from inside start(), when the status says that DOSBox is running.
        // Once a refusal is noted, later messages of that kind do not try again.
        if (!text.startsWith(u"DOSBox running"_s) || !refusal.isEmpty())
            return;
        // The error is caught here because an exception must not leave a slot through Qt's signal
        // code. If no error came, refusal would stay empty and the comparison below would fail.
        try {
            session.restoreSession(u"game"_s, 1);
        } catch (const Error& error) {
            refusal = error.message();
        }
    });
    QVERIFY(games.start(session, u"game"_s));
    QCOMPARE(refusal, u"Nothing was restored: the DOSBox of \"game\" is running"_s);
    // The state found first and the two sessions: the refused restore left no record of its own.
    QCOMPARE(session.sessionRecords(u"game"_s).size(), 3);
    QVERIFY(games.gameFiles() != before); // the second session ran as it would
}

// Each project sees its own capture folder and records only what its own
// sessions wrote.
void TestSessionRecords::twoProjectsOnOneFolder() {
    Games games;
    // Both projects share gamec/ and gamed/. Each batch writes DOSBox's own answer for the
    // captures setting to a file, so one file shows both which folder was in force and whose
    // session wrote it.
    games.addProject(u"game"_s, u"GAME.BAT"_s,
                     "config -get dosbox captures > C:\\GAME.CAP\r\nexit\r\n");
    games.addProject(u"setup"_s, u"SETUP.BAT"_s,
                     "config -get dosbox captures > C:\\SETUP.CAP\r\nexit\r\n");
    ProjectSession session;
    QVERIFY(games.start(session, u"game"_s));
    QVERIFY(games.start(session, u"setup"_s));
    const StorePaths paths = StorePaths::fromStartDir(games.folder());
    // The answer ends with a line break from the redirection, which trimmed() takes off before the
    // paths are compared.
    QCOMPARE(readBytes(games.path(u"gamec/GAME.CAP"_s)).trimmed(),
             QFile::encodeName(paths.captureFolder(u"game"_s)));
    QCOMPARE(readBytes(games.path(u"gamec/SETUP.CAP"_s)).trimmed(),
             QFile::encodeName(paths.captureFolder(u"setup"_s)));
    // The test never makes this folder, so the start must have done it.
    QVERIFY(QFileInfo(paths.captureFolder(u"game"_s)).isDir());
    QCOMPARE(listed(session.sessionRecords(u"game"_s).back()),
             QStringList{u"C: GAME.CAP created"_s});
    // GAME.CAP was already there when setup started, so it belongs to the state found first and is
    // not listed as created by this session.
    QCOMPARE(listed(session.sessionRecords(u"setup"_s).back()),
             QStringList{u"C: SETUP.CAP created"_s});
}

// DOSBox itself answers the folder the launch file gave it.
void TestSessionRecords::checkShowsTheCaptureFolder() {
    Games games;
    games.addProject(u"game"_s, u"GAME.BAT"_s, "exit\r\n");
    ProjectSession session;
    QVERIFY(session.openForStart(games.folder(), u"game"_s));
    const ProjectCheck check = session.checkSaved();
    QVERIFY2(check.error.isEmpty(), qPrintable(check.error));
    const auto row = std::find_if(check.rows.cbegin(), check.rows.cend(),
                                  [](const CheckRow& r) { return r.setting == u"captures"_s; });
    // Stops the test before row is dereferenced, in case the check gives no row for captures.
    QVERIFY(row != check.rows.cend());
    const QString folder = StorePaths::fromStartDir(games.folder()).captureFolder(u"game"_s);
    QCOMPARE(row->window, folder);
    // The emulator side is the whole answer in the form "captures=<folder>", while the window side
    // is the bare folder.
    QCOMPARE(row->emulator, u"captures="_s + folder);
    QCOMPARE(row->verdict, Verdict::Applied);
}

void TestSessionRecords::duplicateCopiesCapturesOnlyWhenAsked_data() {
    QTest::addColumn<bool>("asked");
    QTest::newRow("Duplicate") << false;
    QTest::newRow("Duplicate with captures") << true;
}

// The copy gets the regular files of the capture folder, not its links,
// and only when asked; the original's stay as they were.
void TestSessionRecords::duplicateCopiesCapturesOnlyWhenAsked() {
    QFETCH(bool, asked);
    Games games;
    games.addProject(u"game"_s, u"GAME.BAT"_s, "exit\r\n");
    const StorePaths paths = StorePaths::fromStartDir(games.folder());
    const QString captures = paths.captureFolder(u"game"_s);
    QVERIFY(QDir().mkpath(captures + u"/sub"_s));
    writeBytes(captures + u"/GAME_000.PNG"_s, "picture");
    writeBytes(captures + u"/sub/GAME_001.WAV"_s, "sound");
    // The link points to an existing file, so following it would bring the content of KEEP.DAT
    // into the copy, and the comparison at the end would show that.
    QVERIFY(QFile::link(games.path(u"gamec/KEEP.DAT"_s), captures + u"/link"_s));
    const QMap<QString, QByteArray> original = filesUnder(captures);
    ProjectSession session;
    // startUp loads the project list, and the 0 passed below is the position of "game", the only
    // project in it.
    session.startUp(games.folder());
    const QString copy = session.duplicateProject(0, asked ? ProjectSession::Captures::Copied
                                                           : ProjectSession::Captures::Left);
    QCOMPARE(copy, u"game (2)"_s);
    QCOMPARE(filesUnder(captures), original);
    const QString copied = paths.captureFolder(copy);
    if (!asked) {
        // Without being asked, not even an empty capture folder may appear for the copy.
        QVERIFY(!QFileInfo::exists(copied));
        return;
    }
    QMap<QString, QByteArray> expected = original;
    // What remains is GAME_000.PNG and sub/GAME_001.WAV, so files in subfolders must be copied as
    // well.
    expected.remove(u"link"_s);
    QCOMPARE(filesUnder(copied), expected);
    // Hidden entries are listed too, so that a temporary folder left beside the two would be
    // noticed.
    QVERIFY(QDir(QFileInfo(copied).path())
                .entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot) ==
            QStringList({u"game"_s, u"game (2)"_s}));
}

void TestSessionRecords::renameMovesTheCaptures() {
    Games games;
    games.addProject(u"game"_s, u"GAME.BAT"_s, "exit\r\n");
    const StorePaths paths = StorePaths::fromStartDir(games.folder());
    QVERIFY(QDir().mkpath(paths.captureFolder(u"game"_s)));
    writeBytes(paths.captureFolder(u"game"_s) + u"/GAME_000.PNG"_s, "picture");
    ProjectSession session;
    session.startUp(games.folder());
    session.renameProject(0, u"Quest"_s);
    // The old folder must be gone, which tells a move from a copy; the next check shows that the
    // content arrived under the new name.
    QVERIFY(!QFileInfo::exists(paths.captureFolder(u"game"_s)));
    QCOMPARE(readBytes(paths.captureFolder(u"Quest"_s) + u"/GAME_000.PNG"_s), "picture");
}

// The record of a session that changed 32 MB is written while events go
// on; a Start of the same project from one of them waits for the record
// and then records its own session.
void TestSessionRecords::recordWrittenWhileEventsGoOn() {
    const QTemporaryDir data;
    const QDir root(data.path());
    for (const char* folder : {"config", "bin", "game"})
        QVERIFY(root.mkpath(QLatin1String(folder)));
    const QString target = root.filePath(u"game/GAME.EXE"_s);
    writeBytes(target, "MZ");
    const QString gate = root.filePath(u"bin/gate"_s);
    const StandIn dosbox = writeStandIn(root.filePath(u"bin"_s), u"dosbox"_s, {0, gate});
    writeBytes(root.filePath(u"projekt.dat"_s), "game\r\n");
    writeBytes(root.filePath(u"config/game.ini"_s), "[dosbox]\r\n");
    writeBytes(root.filePath(u"projekt.INI"_s),
               "[game]\r\nemulator=" + QFile::encodeName(dosbox.program) + "\r\n");
    const auto start = [&](ProjectSession& session) {
        session.openForStart(data.path(), u"game"_s);
        session.setTarget(target);
        return session.start(QString());
    };

    ProjectSession first;
    ProjectSession second;
    bool noting = false;
    bool firstReturned = false;
    bool secondStarted = false;
    int ticksWhileNoting = 0;
    QTimer ticker;
    // Adds one per tick from the "noting" status until start(first) returns. Timers fire only
    // while an event loop runs, so a start that blocked throughout would leave the count at 0.
    connect(&ticker, &QTimer::timeout, [&] { ticksWhileNoting += noting && !firstReturned; });
    ticker.start(2);
    connect(&first, &ProjectSession::statusChanged, [&](const QString& text) {
        // BIG.DAT is written in full before the gate is touched, so it falls within the first
        // session. The gate then exists for good, which keeps this branch from running twice and
        // lets the second session go straight through.
        if (text.startsWith(u"DOSBox running"_s) && !QFileInfo::exists(gate)) {
            writeBytes(root.filePath(u"game/BIG.DAT"_s), QByteArray(32 << 20, 'x'));
            touch(gate);
        }
        if (text != u"DOSBox ended; noting what the session changed..."_s)
            return;
        noting = true;
        // The zero timer puts the second start into the event loop instead of running it inside
        // the signal. It counts only if the first start has not returned yet; otherwise
        // secondStarted stays false and the test fails.
        QTimer::singleShot(0, [&] {
            if (!firstReturned)
                secondStarted = start(second);
        });
    });
    QVERIFY(start(first));
    firstReturned = true;
    QVERIFY(ticksWhileNoting > 0);
    QVERIFY(secondStarted);
    const QList<SessionRecord> records = first.sessionRecords(u"game"_s);
    QCOMPARE(records.size(), 3); // the state found first and both sessions
    QCOMPARE(listed(records[1]), QStringList{u"C: BIG.DAT created"_s});
    // Nothing is written during the second session, so its list is empty. If it had started before
    // the first record was finished, BIG.DAT could have turned up here.
    QCOMPARE(listed(records[2]), QStringList());
    QVERIFY(records[2].startedMs >= records[1].endedMs);
}

// A session beyond the project's limit says in the status bar which
// versions it dropped.
void TestSessionRecords::droppedVersionsAreSaidInTheStatusBar() {
    Games games;
    games.addProject(u"game"_s, u"GAME.BAT"_s, threeSessions);
    IniFile(StorePaths::fromStartDir(games.folder()).projectIndexPath())
        .writeString(u"game"_s, u"versionlimit"_s, u"1"_s);
    // Two megabytes against a limit of one. The file is there before the first start and so
    // belongs to the state found first, which the limit then cannot hold.
    writeBytes(games.path(u"gamec/BIG.DAT"_s), QByteArray(2 << 20, 'b'));
    ProjectSession session;
    QString status;
    // Each message replaces the one before, so what remains after the start is the final one,
    // where the dropped versions must be told.
    connect(&session, &ProjectSession::statusChanged, [&](const QString& text) { status = text; });
    QVERIFY(games.start(session, u"game"_s));
    QVERIFY2(status.contains(u"; the version of record 1 was dropped: versions are limited to 1 "
                             "MB; the first state was dropped: versions are limited to 1 MB"_s),
             qPrintable(status));
}

// Runs the tests with a QCoreApplication, which gives the timers and processes their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestSessionRecords)
#include "tst_session_records.moc"
