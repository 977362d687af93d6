// Every action that changes several files is whole through kills: crash_actor
// makes one action (Save, New and its Save, Rename, Duplicate, Delete, a small
// import, a restore of a game's files to an earlier session) on a data folder and is killed with
// SIGKILL, at random moments of the action and once after each of its changes to a data file; then
// the next start-up runs, and the data folder must be, byte for byte, the folder before the action
// or the folder after it, with no journal left. Which of the two it was is counted per action; both
// must be seen.
//
// KELVARIN_SOAK_KILLS: the kills in all, shared out evenly among the actions
// (default 120, as the test suite runs it; bench/crash_soak.sh runs 1,000).

#include "crash/patience.h"
#include "history/session_record.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using kelvarin::test::filesUnder;
using kelvarin::test::writeBytes;
using namespace Qt::StringLiterals;

namespace {

using Files = QMap<QString, QByteArray>;

const Files dataBefore = {
    {u"projekt.dat"_s, "default\r\ndemo\r\nother\r\n"},
    {u"projekt.INI"_s, "[default]\r\nfile=0\r\n[demo]\r\nfiledir=/games/demo/DEMO.EXE\r\nlang=0\r\n"
                       "[other]\r\nfiledir=/games/other/OTHER.EXE\r\nlang=0\r\n"},
    {u"config/demo.ini"_s, "[cpu]\r\ncycles=3000\r\n[autoexec]\r\nmount c /x\r\n"},
    {u"config/other.ini"_s, "[cpu]\r\ncycles=1\r\n"}};

void writeFiles(const QString& folder, const Files& files) {
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        QDir().mkpath(QFileInfo(folder + u'/' + file.key()).path());
        writeBytes(folder + u'/' + file.key(), file.value());
    }
}

// The data folder as the program sees it: the store's temporaries, the
// list's and a project's lock, which it knows for what they are, and the
// note of the bytes the versions keep (a cache checked against the newest
// record) left out. A record stands for whether it is whole: its times
// differ from run to run.
Files dataFiles(const QString& folder) {
    Files files = filesUnder(folder);
    files.removeIf([](const auto& file) {
        return file.key().contains(u".kelvarin-new"_s) || file.key().contains(u".kelvarin-tmp"_s) ||
               file.key().contains(u"projekt.dat.lock"_s) || file.key().endsWith(u"/lock"_s) ||
               file.key().endsWith(u"/kept.size"_s);
    });
    for (auto file = files.begin(); file != files.end(); ++file)
        if (file.key().endsWith(u".record"_s))
            file.value() = kelvarin::parseRecord(file.value()) ? "a whole record" : "a broken one";
    return files;
}

QStringList names(const Files& files) {
    return files.keys();
}

// How a run of the actor is to end.
struct Kill {
    enum Kind { None, AtChange, AtFirstSync, AfterDelay } kind = None;
    int change = 0;           // AtChange
    quint32 microseconds = 0; // AfterDelay: after the action began
};

struct Run {
    bool killed = false;
    qint64 actionNanoseconds = 0; // from "ready" to the end
};

int setting(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

const char* const actions[] = {"save", "new", "rename", "duplicate", "delete", "import", "restore"};
constexpr int actionCount = int(std::size(actions));

struct Tally {
    int kills = 0;
    int old = 0;
    int done = 0;
    int journalsLeft = 0; // kills between the journal and its removal
};

} // namespace

class TestChangeSoak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyActionIsWholeThroughKills_data();
    void everyActionIsWholeThroughKills();
    void cleanupTestCase();

private:
    Run runActor(const QString& data, const QString& action, const Kill& kill);
    // A data folder as before the action, fresh: for a restore, with the
    // sessions it restores.
    QString freshFolder(const QString& action);
    void checkAfterStartUp(const QString& data, const Files& old, const Files& done,
                           const QString& context, Tally& tally);

    QTemporaryDir root_;
    QString games_;
    int folders_ = 0;
    int allKills_ = 0;
    QStringList summaries_;
};

// Three games for the import; desktop shortcuts that a rename moves go to a
// folder of the test's own.
void TestChangeSoak::initTestCase() {
    games_ = root_.filePath(u"games"_s);
    for (const QString& game : {u"Alpha"_s, u"Beta"_s, u"Gamma"_s}) {
        QVERIFY(QDir().mkpath(games_ + u'/' + game));
        writeBytes(games_ + u'/' + game + u'/' + game.toUpper() + u".EXE"_s, "MZ");
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(root_.filePath(u"home"_s)));
}

QString TestChangeSoak::freshFolder(const QString& action) {
    const QString data = root_.filePath(u"data%1"_s.arg(++folders_));
    writeFiles(data, dataBefore);
    if (action == u"restore"_s)
        runActor(data, u"sessions"_s, {});
    return data;
}

Run TestChangeSoak::runActor(const QString& data, const QString& action, const Kill& kill) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (kill.kind == Kill::AtChange || kill.kind == Kill::AtFirstSync) {
        environment.insert(u"LD_PRELOAD"_s, QStringLiteral(SYNC_RECORDER));
        // Under AddressSanitizer the recorder comes before its run-time library.
        environment.insert(u"ASAN_OPTIONS"_s,
                           environment.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
        environment.insert(kill.kind == Kill::AtChange ? u"KELVARIN_KILL_AT_CHANGE"_s
                                                       : u"KELVARIN_KILL_AT_SYNC"_s,
                           QString::number(kill.kind == Kill::AtChange ? kill.change : 1));
    }
    QProcess actor;
    actor.setProcessEnvironment(environment);
    actor.start(QStringLiteral(CRASH_ACTOR), {data, action, games_});
    Run run;
    if (kill.kind != Kill::AtFirstSync &&
        !actor.waitForReadyRead(kelvarin::crash::patienceMilliseconds)) {
        QTest::qFail(qPrintable(u"the actor did not begin: "_s +
                                QString::fromLocal8Bit(actor.readAllStandardError())),
                     __FILE__, __LINE__);
        return run;
    }
    QElapsedTimer clock;
    clock.start();
    if (kill.kind == Kill::AfterDelay) {
        QThread::usleep(kill.microseconds);
        actor.kill();
    }
    if (!actor.waitForFinished(kelvarin::crash::patienceMilliseconds)) {
        QTest::qFail("the actor hung", __FILE__, __LINE__);
        return run;
    }
    run.actionNanoseconds = clock.nsecsElapsed();
    run.killed = actor.exitStatus() == QProcess::CrashExit;
    if (!run.killed && actor.exitCode() != 0)
        QTest::qFail(actor.readAllStandardError().constData(), __FILE__, __LINE__);
    return run;
}

// The next start-up finishes or undoes what the kill cut short.
void TestChangeSoak::checkAfterStartUp(const QString& data, const Files& old, const Files& done,
                                       const QString& context, Tally& tally) {
    ++tally.kills;
    tally.journalsLeft += QFileInfo::exists(data + u"/projekt.journal"_s) ||
                                  QFileInfo::exists(data + u"/sessions/demo/restore.journal"_s)
                              ? 1
                              : 0;
    runActor(data, u"open"_s, {});
    const Files after = dataFiles(data);
    if (after == old) {
        ++tally.old;
    } else if (after == done) {
        ++tally.done;
    } else {
        QStringList asBefore;
        QStringList asAfter;
        QStringList neither;
        for (const QString& name : names(after) + names(done) + names(old)) {
            QStringList& group = after.value(name) == old.value(name)    ? asBefore
                                 : after.value(name) == done.value(name) ? asAfter
                                                                         : neither;
            // Files the action leaves as they were tell nothing.
            if (old.value(name) != done.value(name) && !group.contains(name))
                group << name;
        }
        QTest::qFail(qPrintable(context + u": a mix; as before: "_s + asBefore.join(u", ") +
                                u"; as after: "_s + asAfter.join(u", ") + u"; neither: "_s +
                                neither.join(u", ")),
                     __FILE__, __LINE__);
    }
}

void TestChangeSoak::everyActionIsWholeThroughKills_data() {
    QTest::addColumn<QString>("action");
    for (const char* action : actions)
        QTest::newRow(action) << QString::fromLatin1(action);
}

void TestChangeSoak::everyActionIsWholeThroughKills() {
    QFETCH(QString, action);
    const int actionKills = (setting("KELVARIN_SOAK_KILLS", 120) + actionCount - 1) / actionCount;
    QRandomGenerator random(quint32(setting("KELVARIN_CRASH_SEED", 20270103)) +
                            quint32(qHash(action)));

    // The folder before and after the action, each as a start-up leaves it.
    const QString before = freshFolder(action);
    runActor(before, u"open"_s, {});
    const Files old = dataFiles(before);
    const QString after = freshFolder(action);
    qint64 longest = runActor(after, action, {}).actionNanoseconds;
    runActor(after, u"open"_s, {});
    const Files done = dataFiles(after);
    // The time the action takes, as long as a loaded machine makes it.
    for (int run = 0; run < 2; ++run)
        longest = std::max(longest, runActor(freshFolder(action), action, {}).actionNanoseconds);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(done != old);
    QVERIFY(!done.contains(u"projekt.journal"_s));
    QVERIFY(!done.contains(u"sessions/demo/restore.journal"_s));

    Tally tally;
    // Before the journal is whole, then after each change in turn.
    const QString first = freshFolder(action);
    runActor(first, action, {Kill::AtFirstSync});
    checkAfterStartUp(first, old, done, u"killed at the first sync"_s, tally);
    for (int change = 1;; ++change) {
        const QString data = freshFolder(action);
        const Run run = runActor(data, action, {Kill::AtChange, change});
        if (QTest::currentTestFailed())
            return;
        if (!run.killed) {
            QVERIFY(dataFiles(data) == done);
            break;
        }
        checkAfterStartUp(data, old, done, u"killed at change %1"_s.arg(change), tally);
        if (QTest::currentTestFailed())
            return;
    }
    // Anywhere within the time the whole action took, its end included.
    const auto window = quint32(std::max<qint64>(longest / 1000, 1000));
    const int randomKills = std::max(actionKills - tally.kills, 0);
    for (int kill = 0; kill < randomKills; ++kill) {
        const QString data = freshFolder(action);
        const quint32 delay = random.bounded(window);
        runActor(data, action, {Kill::AfterDelay, 0, delay});
        checkAfterStartUp(data, old, done, u"killed %1 us into the action"_s.arg(delay), tally);
        if (QTest::currentTestFailed())
            return;
        QDir(data).removeRecursively();
    }
    const QString summary =
        u"%1: %2 kills (%3 random within %4 us), left before %5, after %6, a journal by %7"_s
            .arg(action)
            .arg(tally.kills)
            .arg(randomKills)
            .arg(window)
            .arg(tally.old)
            .arg(tally.done)
            .arg(tally.journalsLeft);
    qInfo("%s", qPrintable(summary));
    summaries_ << summary;
    allKills_ += tally.kills;
    QVERIFY2(tally.old > 0, qPrintable(u"no kill left the action undone: "_s + summary));
    QVERIFY2(tally.done > 0, qPrintable(u"no kill left the action done: "_s + summary));
}

void TestChangeSoak::cleanupTestCase() {
    qInfo("%d kills in all, none leaving an action half done", allKills_);
}

QTEST_GUILESS_MAIN(TestChangeSoak)
#include "tst_change_soak.moc"
