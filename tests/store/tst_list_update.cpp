// The list's lock as a killed process can leave it: a Save takes it over
// rather than failing, and then changes the list as usual.

#include "store/error.h"
#include "store/list_update.h"
#include "support/file_bytes.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;

class TestListUpdate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void takesOverALockLeftByAKilledProcess_data();
    void takesOverALockLeftByAKilledProcess();
};

void TestListUpdate::takesOverALockLeftByAKilledProcess_data() {
    QTest::addColumn<QByteArray>("lockBytes");
    QTest::addColumn<int>("ageSeconds");
    // Killed between making the file and writing itself into it: QLockFile
    // alone would keep it for 30 s, longer than a Save waits.
    QTest::newRow("empty, made a minute ago") << QByteArray() << 60;
    QTest::newRow("empty, made just now") << QByteArray() << 0;
    QTest::newRow("junk, made a minute ago") << QByteArray("\x01\x02junk") << 60;
    // A process that has ended, on this host.
    QTest::newRow("names a process that has ended")
        << QByteArray("999999999\nkelvarin\n" + QSysInfo::machineHostName().toUtf8() + "\n") << 0;
}

void TestListUpdate::takesOverALockLeftByAKilledProcess() {
    QFETCH(QByteArray, lockBytes);
    QFETCH(int, ageSeconds);
    const QTemporaryDir dir;
    const StorePaths paths = StorePaths::fromStartDir(dir.path());
    writeBytes(paths.projectListPath, "alpha\r\n");
    const QString lock = listLockPath(paths);
    writeBytes(lock, lockBytes);
    QFile lockFile(lock);
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
    lockFile.close();

    try {
        ListUpdate update(paths);
        update.entries().append("beta");
        update.write();
    } catch (const Error& error) {
        QFAIL(qPrintable(error.message()));
    }
    QCOMPARE(readBytes(paths.projectListPath), QByteArray("alpha\r\nbeta\r\n"));
    QVERIFY(!QFile::exists(lock));
}

QTEST_GUILESS_MAIN(TestListUpdate)
#include "tst_list_update.moc"
