// Kills crash_saver with SIGKILL at random moments while it saves a project
// through the store, and checks after every kill that each data file holds a
// whole version: the list file and the project index exactly the last or the
// one before (a Save replaces each once), the configuration file's settings
// and its autoexec section each whole from one of those two (the Save
// replaces the settings at once, the autoexec editor's OK its section). Files never go missing,
// symbolic links stay links, and temporary files a killed write leaves behind (and the journal of a
// killed Save) are ignored by the store and do not pile up. A killed run's lock on the list does
// not keep the next run from saving (see removeEmptyLocks).
//
// KELVARIN_CRASH_KILLS (kills per row, default 150) and KELVARIN_CRASH_SEED
// (default 20261215) let bench/crash_soak.sh run it longer. A row goes on
// killing past its kills, up to four times as many, until the kills have
// shown that they land in the saves: most of them during one, and files
// found in their new version as well as in their old.

#include "crash/patience.h"
#include "crash/save_plan.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace kelvarin;
using test::readBytes;
using test::writeBytes;

namespace {

int setting(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The settings part of a configuration file and its autoexec section.
QByteArrayList settingsAndAutoexec(const QByteArray& text) {
    const qsizetype autoexec = text.indexOf("[autoexec]");
    return autoexec < 0 ? QByteArrayList{text, {}}
                        : QByteArrayList{text.first(autoexec), text.sliced(autoexec)};
}

// The data files, and whether one action writes them whole (the list, the
// index) or two do, each its part (the configuration file: the Save its
// settings, the autoexec editor's OK its autoexec section).
struct DataFile {
    QString name;
    bool writtenWhole;
};
const QList<DataFile> dataFiles = {{QStringLiteral("projekt.dat"), true},
                                   {QStringLiteral("projekt.INI"), true},
                                   {QStringLiteral("config/demo.ini"), false}};

// The data files as complete iterations leave them. They differ only in the
// iteration's number and its parity, so one save of a stand-in number of each
// parity, made by the same code in a folder of its own, gives them all.
class CompleteVersions {
public:
    QByteArray of(int n, const QString& file) {
        const QByteArray standIn = n % 2 == 0 ? "987654" : "987655";
        if (!files_.contains(standIn)) {
            const QString folder = scratch_.filePath(QString::fromLatin1(standIn));
            QDir().mkpath(folder + QStringLiteral("/config"));
            crash::saveIteration(ProjectStore(StorePaths::fromStartDir(folder)), standIn.toInt());
            for (const DataFile& data : dataFiles)
                files_[standIn][data.name] = readBytes(folder + QLatin1Char('/') + data.name);
        }
        return QByteArray(files_[standIn][file]).replace(standIn, QByteArray::number(n));
    }

private:
    QTemporaryDir scratch_;
    QHash<QByteArray, QHash<QString, QByteArray>> files_;
};

// Which version each file was found in, over all kills.
struct Tally {
    int kills = 0;
    int killsDuringSaves = 0;
    int filesNew = 0;
    int filesOld = 0;
    int filesMixed = 0;
    int killsLeavingLeftovers = 0;
    int mostLeftoversInAFolder = 0;
    int killsLeavingTheLock = 0;
    int killsLeavingAnEmptyLock = 0;
    int killsLeavingAJournal = 0;
};

QString describe(const Tally& tally) {
    return QStringLiteral("%1 kills, %2 during saves; files found new %3, old %4, mixed %5; "
                          "leftovers seen after %6 kills, at most %7 in a folder; the list's "
                          "lock left by %8 kills, empty by %9; a journal left by %10")
        .arg(tally.kills)
        .arg(tally.killsDuringSaves)
        .arg(tally.filesNew)
        .arg(tally.filesOld)
        .arg(tally.filesMixed)
        .arg(tally.killsLeavingLeftovers)
        .arg(tally.mostLeftoversInAFolder)
        .arg(tally.killsLeavingTheLock)
        .arg(tally.killsLeavingAnEmptyLock)
        .arg(tally.killsLeavingAJournal);
}

// Whether the kills so far test something: kills that miss the saves, or
// always hit the same moment, do not.
bool killsHitTheSaves(const Tally& tally) {
    return tally.killsDuringSaves > tally.kills / 2 && tally.filesNew > 0 && tally.filesOld > 0;
}

// How long after the saver's start a kill may land, in microseconds. Kills
// should land anywhere in about two iterations as the saver runs at the
// moment, which a loaded machine changes from one second to the next; so the
// window starts from a measured run and then follows how many iterations the
// killed runs started: it doubles when none of the last kills let the saver
// begin a second iteration, and halves when they let it run well past two.
class KillWindow {
public:
    explicit KillWindow(qint64 tenIterationsNanoseconds)
        // Two of the ten iterations, in microseconds.
        : microseconds_(static_cast<quint32>(
              std::clamp<qint64>(tenIterationsNanoseconds / 5000, shortest, longest)))
        , narrowest_(microseconds_)
        , widest_(microseconds_) {}

    quint32 microseconds() const { return microseconds_; }

    // Notes how many iterations a killed run started (0: killed before its
    // first save).
    void noteKill(int iterationsStarted) {
        ++kills_;
        iterationsStarted_ += iterationsStarted;
        killsPastTheFirst_ += iterationsStarted >= 2 ? 1 : 0;
        if (kills_ < killsPerLook)
            return;
        if (killsPastTheFirst_ == 0)
            microseconds_ = std::min(microseconds_ * 2, longest);
        else if (iterationsStarted_ > 3 * killsPerLook)
            microseconds_ = std::max(microseconds_ / 2, shortest);
        narrowest_ = std::min(narrowest_, microseconds_);
        widest_ = std::max(widest_, microseconds_);
        kills_ = iterationsStarted_ = killsPastTheFirst_ = 0;
    }

    QString describe() const {
        return QStringLiteral("kills within %1 us of the first save (%2 to %3 us on the way)")
            .arg(microseconds_)
            .arg(narrowest_)
            .arg(widest_);
    }

private:
    static constexpr quint32 shortest = 1000;
    static constexpr quint32 longest = 250000;
    static constexpr int killsPerLook = 10;
    quint32 microseconds_;
    quint32 narrowest_;
    quint32 widest_;
    int kills_ = 0;
    int iterationsStarted_ = 0;
    int killsPastTheFirst_ = 0;
};

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filesStayWholeThroughKills_data();
    void filesStayWholeThroughKills();

private:
    void prepare(bool linked);
    bool startSaver(QProcess& saver, const QStringList& iterations);
    qint64 runSaver(int first, int count);
    int lastStarted() const;
    // What the savers noted in the progress file; nothing before the first run.
    QByteArray progressNotes() const;
    void checkFiles(int n, Tally& tally);
    void checkLeftovers(Tally& tally);
    void removeEmptyLocks(Tally& tally);

    std::unique_ptr<QTemporaryDir> root_;
    QString data_;
    QString progress_;
    bool linked_ = false;
    CompleteVersions versions_;
};

// With `linked`, the settings file and the project index are symbolic links
// into a folder of their own.
void TestCrashSafety::prepare(bool linked) {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    linked_ = linked;
    data_ = root_->filePath(QStringLiteral("data"));
    progress_ = root_->filePath(QStringLiteral("progress"));
    QVERIFY(QDir().mkpath(data_ + QStringLiteral("/config")));
    if (!linked)
        return;
    QVERIFY(QDir().mkpath(root_->filePath(QStringLiteral("real"))));
    for (const QString& name : {QStringLiteral("demo.ini"), QStringLiteral("projekt.INI")}) {
        writeBytes(root_->filePath(QStringLiteral("real/") + name), {});
    }
    QVERIFY(QFile::link(QStringLiteral("../../real/demo.ini"),
                        data_ + QStringLiteral("/config/demo.ini")));
    QVERIFY(
        QFile::link(QStringLiteral("../real/projekt.INI"), data_ + QStringLiteral("/projekt.INI")));
}

// Starts a saver on the iterations given (FIRST [COUNT]) and waits until it
// begins to save; the running test fails, with what the saver said, when it
// does not.
bool TestCrashSafety::startSaver(QProcess& saver, const QStringList& iterations) {
    saver.start(QStringLiteral(CRASH_SAVER), QStringList{data_, progress_} + iterations);
    if (saver.waitForReadyRead(crash::patienceMilliseconds))
        return true;
    const QString problem =
        QStringLiteral("the saver did not begin to save: %1; %2")
            .arg(saver.errorString(), QString::fromLocal8Bit(saver.readAllStandardError()));
    QTest::qFail(qPrintable(problem), __FILE__, __LINE__);
    return false;
}

// Runs `count` iterations to their end; the nanoseconds they took.
qint64 TestCrashSafety::runSaver(int first, int count) {
    QProcess saver;
    if (!startSaver(saver, {QString::number(first), QString::number(count)}))
        return 0;
    QElapsedTimer clock;
    clock.start();
    const bool finished = saver.waitForFinished(crash::patienceMilliseconds);
    const qint64 elapsed = clock.nsecsElapsed();
    if (!finished || saver.exitStatus() != QProcess::NormalExit || saver.exitCode() != 0)
        QTest::qFail(saver.readAllStandardError().constData(), __FILE__, __LINE__);
    return elapsed;
}

// The iteration whose start the progress file noted last; every one before
// it is complete. A line cut short by the kill was noted before any of its
// saves, so it does not count.
QByteArray TestCrashSafety::progressNotes() const {
    return QFileInfo::exists(progress_) ? readBytes(progress_) : QByteArray();
}

int TestCrashSafety::lastStarted() const {
    const QByteArrayList lines = progressNotes().split('\n');
    return lines.size() >= 2 ? lines[lines.size() - 2].toInt() : 0;
}

void TestCrashSafety::checkFiles(int n, Tally& tally) {
    const int previous = std::max(n - 1, 1);
    for (const DataFile& file : dataFiles) {
        const QString path = data_ + QLatin1Char('/') + file.name;
        QVERIFY2(QFileInfo::exists(path), qPrintable(file.name + QStringLiteral(" is missing")));
        const QByteArray actual = readBytes(path);
        const QByteArray now = versions_.of(n, file.name);
        const QByteArray before = versions_.of(previous, file.name);
        const QString context =
            QStringLiteral("%1 after iteration %2 started").arg(file.name).arg(n);
        if (actual == now || actual == before) {
            ++(actual == now ? tally.filesNew : tally.filesOld);
            continue;
        }
        QVERIFY2(!file.writtenWhole, qPrintable(context + QStringLiteral(": not a whole version")));
        const QByteArrayList parts = settingsAndAutoexec(actual);
        const QByteArrayList newParts = settingsAndAutoexec(now);
        const QByteArrayList oldParts = settingsAndAutoexec(before);
        QVERIFY2(parts[0] == newParts[0] || parts[0] == oldParts[0],
                 qPrintable(context + QStringLiteral(": settings from no version")));
        QVERIFY2(parts[1] == newParts[1] || parts[1] == oldParts[1],
                 qPrintable(context + QStringLiteral(": autoexec section from no version")));
        ++tally.filesMixed;
    }

    // What the store loads, past any temporaries lying next to the files.
    const ProjectStore store(StorePaths::fromStartDir(data_));
    const QByteArrayList list = store.loadProjectList();
    QVERIFY(list == crash::projectListFor(n) || list == crash::projectListFor(previous));
    const QString target = store.readTarget(crash::projectName);
    QVERIFY(target == crash::snapshotFor(n).target ||
            target == crash::snapshotFor(previous).target);
    const ProjectDrives drives = store.readProjectEntry(crash::projectName).drives;
    QVERIFY(drives == crash::snapshotFor(n).drives ||
            drives == crash::snapshotFor(previous).drives);
    const std::optional<QByteArrayList> section =
        autoexec::readSectionFile(store.paths().configFilePath(crash::projectName));
    QVERIFY(section == crash::autoexecLinesFor(n) || section == crash::autoexecLinesFor(previous));

    if (linked_) {
        QVERIFY(QFileInfo(data_ + QStringLiteral("/config/demo.ini")).isSymLink());
        QVERIFY(QFileInfo(data_ + QStringLiteral("/projekt.INI")).isSymLink());
    }
}

void TestCrashSafety::checkLeftovers(Tally& tally) {
    const QHash<QString, QStringList> expected = {
        {data_,
         {QStringLiteral("config"), QStringLiteral("projekt.dat"), QStringLiteral("projekt.INI")}},
        {data_ + QStringLiteral("/config"), {QStringLiteral("demo.ini")}},
        {root_->filePath(QStringLiteral("real")),
         {QStringLiteral("demo.ini"), QStringLiteral("projekt.INI")}},
    };
    bool anyLeftover = false;
    for (auto folder = expected.cbegin(); folder != expected.cend(); ++folder) {
        QStringList extra =
            QDir(folder.key())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& name : folder.value())
            extra.removeOne(name);
        // The list's lock as a killed run left it, with the files QLockFile
        // locks while it removes a stale lock (".rmlock", and ".rmlock.rmlock"
        // when a run was killed while removing a stale one of those); the
        // next run takes them over.
        tally.killsLeavingTheLock += extra.removeOne(QStringLiteral("projekt.dat.lock")) ? 1 : 0;
        static const QRegularExpression lockRemoval(
            QStringLiteral("^projekt\\.dat\\.lock(\\.rmlock)+$"));
        extra.removeIf([](const QString& name) { return lockRemoval.match(name).hasMatch(); });
        // The journal of a Save killed between its first and last rename;
        // the next run finishes it.
        tally.killsLeavingAJournal += extra.removeOne(QStringLiteral("projekt.journal")) ? 1 : 0;
        // Only the store's own temporaries, which it knows by their names,
        // and no more than one per file of the folder: the next write there
        // removes them.
        for (const QString& name : extra)
            QVERIFY2(name.startsWith(u'.') && (name.endsWith(QLatin1String(".kelvarin-tmp")) ||
                                               name.endsWith(QLatin1String(".kelvarin-new"))),
                     qPrintable(name));
        anyLeftover = anyLeftover || !extra.isEmpty();
        tally.mostLeftoversInAFolder = std::max(tally.mostLeftoversInAFolder, int(extra.size()));
        const qsizetype files =
            folder.value().size() - folder.value().count(QStringLiteral("config"));
        QVERIFY2(extra.size() <= files,
                 qPrintable(folder.key() + QStringLiteral(": ") + extra.join(u' ')));
    }
    tally.killsLeavingLeftovers += anyLeftover ? 1 : 0;
}

// A kill between QLockFile's creation of a lock file and its write of the
// owner into it leaves the file empty. The store takes such a lock over once
// it is two seconds old (tst_list_update); the test removes it at once, so
// that the next run need not wait, and counts the kills that left one.
void TestCrashSafety::removeEmptyLocks(Tally& tally) {
    bool anyEmpty = false;
    QDir data(data_);
    for (const QString& lock :
         data.entryList({QStringLiteral("projekt.dat.lock*")}, QDir::Files | QDir::Hidden)) {
        if (QFileInfo(data.filePath(lock)).size() == 0) {
            QVERIFY(data.remove(lock));
            anyEmpty = true;
        }
    }
    tally.killsLeavingAnEmptyLock += anyEmpty ? 1 : 0;
}

void TestCrashSafety::filesStayWholeThroughKills_data() {
    QTest::addColumn<bool>("linked");
    QTest::newRow("plain files") << false;
    QTest::newRow("settings file and index as symbolic links") << true;
}

void TestCrashSafety::filesStayWholeThroughKills() {
    QFETCH(bool, linked);
    const int kills = setting("KELVARIN_CRASH_KILLS", 150);
    const auto seed = static_cast<quint32>(setting("KELVARIN_CRASH_SEED", 20261215));
    QRandomGenerator random(seed);
    prepare(linked);
    runSaver(1, 1);
    const qint64 tenIterations = runSaver(2, 10);
    if (QTest::currentTestFailed())
        return;
    KillWindow window(tenIterations);

    Tally tally;
    const int mostKills = 4 * kills;
    while (tally.kills < kills || (!killsHitTheSaves(tally) && tally.kills < mostKills)) {
        // A killed iteration may have saved some of its values: the next run
        // does it again, so that every iteration before it is complete.
        const int restart = lastStarted();
        const qsizetype notesBefore = progressNotes().count('\n');
        QProcess saver;
        if (!startSaver(saver, {QString::number(restart)}))
            return;
        QThread::usleep(random.bounded(window.microseconds()));
        saver.kill();
        QVERIFY(saver.waitForFinished(crash::patienceMilliseconds));
        QVERIFY2(saver.exitStatus() == QProcess::CrashExit,
                 saver.readAllStandardError().constData());

        ++tally.kills;
        const int n = lastStarted();
        const auto iterationsStarted = int(progressNotes().count('\n') - notesBefore);
        tally.killsDuringSaves += iterationsStarted > 0 ? 1 : 0;
        window.noteKill(iterationsStarted);
        checkFiles(n, tally);
        checkLeftovers(tally);
        removeEmptyLocks(tally);
        if (QTest::currentTestFailed())
            return;
    }
    const QString summary = QStringLiteral("seed %1, %2: %3; %4 iterations")
                                .arg(seed)
                                .arg(window.describe(), describe(tally))
                                .arg(lastStarted());
    qInfo("%s", qPrintable(summary));
    QVERIFY2(tally.killsDuringSaves > tally.kills / 2,
             qPrintable(QStringLiteral("most kills landed outside the saves: ") + summary));
    QVERIFY2(tally.filesNew > 0,
             qPrintable(QStringLiteral("no kill left a file in its new version: ") + summary));
    QVERIFY2(tally.filesOld > 0,
             qPrintable(QStringLiteral("no kill left a file in its old version: ") + summary));
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crash_safety.moc"
