// Kills crash_saver with SIGKILL at random moments while it saves a project
// through the store, and checks after every kill that each data file holds a
// whole version: the list file and the project index exactly the last or the
// one before (a Save replaces each once), the configuration file's settings
// and its autoexec section each whole from one of those two (the Save
// replaces the settings at once, the autoexec editor's OK its section). Files never go missing,
// symbolic links stay links, and temporary files a killed write leaves behind are ignored by the
// store and do not pile up. A killed run's lock on the list does not keep the next run from saving.
//
// KELVARIN_CRASH_KILLS (kills per row, default 150) and KELVARIN_CRASH_SEED
// (default 20261215) let bench/crash_soak.sh run it longer.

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
};

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filesStayWholeThroughKills_data();
    void filesStayWholeThroughKills();

private:
    void prepare(bool linked);
    qint64 runSaver(int first, int count);
    int lastStarted() const;
    // What the savers noted in the progress file; nothing before the first run.
    QByteArray progressNotes() const;
    void checkFiles(int n, Tally& tally);
    void checkLeftovers(Tally& tally);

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

// Runs `count` iterations to their end; the nanoseconds they took.
qint64 TestCrashSafety::runSaver(int first, int count) {
    QProcess saver;
    saver.start(QStringLiteral(CRASH_SAVER),
                {data_, progress_, QString::number(first), QString::number(count)});
    QElapsedTimer clock;
    if (saver.waitForReadyRead())
        clock.start();
    const bool finished = saver.waitForFinished(60000);
    const qint64 elapsed = clock.isValid() ? clock.nsecsElapsed() : 0;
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
        // Only the store's own temporaries, which it knows by their names.
        for (const QString& name : extra)
            QVERIFY2(name.startsWith(u'.') && name.endsWith(QLatin1String(".kelvarin-tmp")),
                     qPrintable(name));
        anyLeftover = anyLeftover || !extra.isEmpty();
        tally.mostLeftoversInAFolder = std::max(tally.mostLeftoversInAFolder, int(extra.size()));
        QVERIFY2(extra.size() <= 1,
                 qPrintable(folder.key() + QStringLiteral(": ") + extra.join(u' ')));
    }
    tally.killsLeavingLeftovers += anyLeftover ? 1 : 0;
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
    // Kills land anywhere in about two iterations, however fast the disk.
    const auto window = static_cast<quint32>(std::max<qint64>(tenIterations / 5000, 1000));

    Tally tally;
    for (; tally.kills < kills; ++tally.kills) {
        // A killed iteration may have saved some of its values: the next run
        // does it again, so that every iteration before it is complete.
        const int restart = lastStarted();
        const qsizetype notedBefore = progressNotes().size();
        QProcess saver;
        saver.start(QStringLiteral(CRASH_SAVER), {data_, progress_, QString::number(restart)});
        QVERIFY(saver.waitForReadyRead());
        QThread::usleep(random.bounded(window));
        saver.kill();
        QVERIFY(saver.waitForFinished());
        QVERIFY2(saver.exitStatus() == QProcess::CrashExit,
                 saver.readAllStandardError().constData());

        const int n = lastStarted();
        tally.killsDuringSaves += progressNotes().size() > notedBefore ? 1 : 0;
        checkFiles(n, tally);
        checkLeftovers(tally);
        if (QTest::currentTestFailed())
            return;
    }
    qInfo("seed %u, kills within %u us of the first save: %d kills, %d during saves, %d "
          "iterations; files found new %d, old %d, "
          "mixed %d; leftovers seen after %d kills, at most %d in a folder; the list's lock "
          "left by %d kills",
          seed, window, tally.kills, tally.killsDuringSaves, lastStarted(), tally.filesNew,
          tally.filesOld, tally.filesMixed, tally.killsLeavingLeftovers,
          tally.mostLeftoversInAFolder, tally.killsLeavingTheLock);
    // Kills that miss the saves, or always hit the same moment, test nothing.
    QVERIFY2(tally.killsDuringSaves > kills / 2, "most kills landed outside the saves");
    QVERIFY2(tally.filesNew > 0, "no kill left a file in its new version");
    QVERIFY2(tally.filesOld > 0, "no kill left a file in its old version");
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "tst_crash_safety.moc"
