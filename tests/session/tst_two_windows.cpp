// Two windows on one data folder, as two real processes that create and save
// projects at the same time: every project either of them saved is listed
// once, with its configuration file and its section of the index, and no
// file is torn.

#include "store/list_file.h"
#include "support/file_bytes.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::filesUnder;
using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;

namespace {

constexpr int rounds = 200;
const QStringList prefixes{u"fromA"_s, u"fromB"_s};

// What a first Save of a project with the default settings writes.
const QByteArray newConfig =
    "[cpu]\r\ncycles=40000\r\n[sblaster]\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma=5\r\n"
    "enabled=true\r\nadlib=true\r\ncms=false\r\n[speaker]\r\nsinewave=false\r\ntandy=false\r\n"
    "[dos]\r\nemssize=4\r\nxmssize=8\r\n[sdl]\r\nsensitivity=100\r\nfullscreen=false\r\n"
    "autolock=false\r\n[dosbox]\r\nlanguage=\r\n";

} // namespace

class TestTwoWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savesOfTwoProcessesAreAllKept();
    void aSaveWaitsForTheListLockThenReadsTheList();
    void aLiveLockIsWaitedForPastTheTakeOverAge();
};

#ifdef Q_OS_LINUX
// Whether another process opens `path` within `milliseconds`: a process
// waiting for a lock file reads it to see whether its holder still runs.
bool openedByAnother(const QString& path, int milliseconds) {
    const int events = inotify_init1(IN_CLOEXEC);
    if (events < 0 || inotify_add_watch(events, QFile::encodeName(path).constData(), IN_OPEN) < 0)
        qFatal("cannot watch %s", qPrintable(path));
    pollfd wait{events, POLLIN, 0};
    const bool opened = poll(&wait, 1, milliseconds) == 1;
    close(events);
    return opened;
}
#endif

// The test holds the list lock the way a window does; a Save in another
// process waits for it and then changes the list as the holder left it, not
// as it was before.
void TestTwoWindows::aSaveWaitsForTheListLockThenReadsTheList() {
#ifndef Q_OS_LINUX
    QSKIP("watches the lock file with inotify");
#else
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"config"_s));
    const QString list = folder.filePath(u"projekt.dat"_s);
    writeBytes(list, "first\r\n");
    QLockFile lock(folder.filePath(u"projekt.dat.lock"_s));
    QVERIFY(lock.tryLock(0));

    QProcess saver;
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(QStringLiteral(SESSION_SAVER), {folder.path(), u"fromA"_s, u"1"_s});
    QVERIFY(saver.waitForStarted());
    QVERIFY(openedByAnother(lock.fileName(), 60000));
    QCOMPARE(saver.state(), QProcess::Running);
    QCOMPARE(readBytes(list), QByteArray("first\r\n"));
    writeBytes(list, "first\r\nsecond\r\n"); // what the lock holder wrote
    lock.unlock();

    QVERIFY(saver.waitForFinished(60000));
    QCOMPARE(saver.exitCode(), 0);
    QCOMPARE(readBytes(list), QByteArray("first\r\nsecond\r\nfromA0\r\n"));
#endif
}

#ifdef Q_OS_LINUX
// The processor time a process has used so far, in seconds.
double processorSeconds(qint64 processId) {
    QFile stat(u"/proc/%1/stat"_s.arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        qFatal("cannot read the state of process %lld", processId);
    const QByteArray text = stat.readAll();
    // The fields after the command's name in parentheses; utime and stime
    // are the 14th and 15th of the line.
    const QByteArrayList fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}
#endif

// A lock whose holder runs is never taken over, however old it grows: only
// one that names no owner is, two seconds after it was made. The waiting
// Save sleeps between its looks rather than spinning on the lock: it uses
// a small share of one processor (a spinning one took nearly half).
void TestTwoWindows::aLiveLockIsWaitedForPastTheTakeOverAge() {
#ifndef Q_OS_LINUX
    QSKIP("watches the lock file with inotify");
#else
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"config"_s));
    const QString list = folder.filePath(u"projekt.dat"_s);
    writeBytes(list, "first\r\n");
    QLockFile lock(folder.filePath(u"projekt.dat.lock"_s));
    QVERIFY(lock.tryLock(0));
    const QByteArray lockBytes = readBytes(lock.fileName());

    QProcess saver;
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(QStringLiteral(SESSION_SAVER), {folder.path(), u"fromA"_s, u"1"_s});
    QVERIFY(saver.waitForStarted());
    QVERIFY(openedByAnother(lock.fileName(), 60000));
    const double usedBefore = processorSeconds(saver.processId());
    QElapsedTimer waited;
    waited.start();
    QTest::qWait(3500); // past the take-over age of a lock without owner
    const double used = processorSeconds(saver.processId()) - usedBefore;
    const double seconds = double(waited.elapsed()) / 1000;
    QCOMPARE(saver.state(), QProcess::Running);
    QCOMPARE(readBytes(lock.fileName()), lockBytes);
    QCOMPARE(readBytes(list), QByteArray("first\r\n"));
    QVERIFY2(used < seconds / 10,
             qPrintable(
                 u"the waiting Save used %1 s of processor time in %2 s"_s.arg(used).arg(seconds)));
    lock.unlock();

    QVERIFY(saver.waitForFinished(60000));
    QCOMPARE(saver.exitCode(), 0);
    QCOMPARE(readBytes(list), QByteArray("first\r\nfromA0\r\n"));
#endif
}

void TestTwoWindows::savesOfTwoProcessesAreAllKept() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(u"config"_s));
    std::vector<std::unique_ptr<QProcess>> savers;
    for (const QString& prefix : prefixes) {
        savers.push_back(std::make_unique<QProcess>());
        savers.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        savers.back()->start(QStringLiteral(SESSION_SAVER),
                             {folder.path(), prefix, QString::number(rounds)});
    }
    for (const auto& saver : savers) {
        QVERIFY(saver->waitForFinished(240000));
        QCOMPARE(saver->exitStatus(), QProcess::NormalExit);
        QCOMPARE(saver->exitCode(), 0);
    }

    const QMap<QString, QByteArray> files = filesUnder(folder.path());
    QByteArrayList expectedEntries;
    for (const QString& prefix : prefixes) {
        for (int n = 0; n < rounds; ++n)
            expectedEntries << (prefix + QString::number(n)).toUtf8();
    }
    QByteArrayList listed = splitListText(files.value(u"projekt.dat"_s));
    QCOMPARE(files.value(u"projekt.dat"_s), joinListText(listed)); // whole lines only
    std::sort(listed.begin(), listed.end());
    std::sort(expectedEntries.begin(), expectedEntries.end());
    QCOMPARE(listed, expectedEntries);

    // Each project's section once, and nothing else.
    QStringList expectedNames{u"projekt.INI"_s, u"projekt.dat"_s};
    const QByteArray index = files.value(u"projekt.INI"_s);
    qsizetype sectionsSize = 0;
    for (const QByteArray& entry : expectedEntries) {
        const QString name = QString::fromUtf8(entry);
        expectedNames << u"config/"_s + name + u".ini"_s;
        QCOMPARE(files.value(u"config/"_s + name + u".ini"_s), newConfig);
        const QByteArray section = "[" + entry + "]\r\nfiledir=/dos/" + entry + "\r\nlang=0\r\n";
        QVERIFY2(index.count(section) == 1, entry.constData());
        sectionsSize += section.size();
    }
    QCOMPARE(index.size(), sectionsSize);
    QStringList names = files.keys();
    std::sort(expectedNames.begin(), expectedNames.end());
    QCOMPARE(names, expectedNames); // no lock, no temporary left
}

QTEST_GUILESS_MAIN(TestTwoWindows)
#include "tst_two_windows.moc"
