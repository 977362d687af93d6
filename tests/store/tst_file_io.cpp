// How replaceFile treats the folder it writes into: a write that fails part
// of the way removes its temporary, and a write of what the file holds
// already touches nothing.

#include "store/file_io.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>

using namespace kelvarin;
using kelvarin::test::FileSizeLimit;
using kelvarin::test::filesUnder;
using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;

namespace {

// The keyword struct is needed in front of the type, because the function stat has the same name
// and hides it.
struct stat statusOf(const QString& path) {
    struct stat status {};
    stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Compares the nanoseconds too, as two writes within one second would otherwise look the same.
bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

class TestFileIo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void failedWriteRemovesItsTemporary_data();
    void failedWriteRemovesItsTemporary();
    void writeOfTheSameBytesTouchesNothing_data();
    void writeOfTheSameBytesTouchesNothing();
    void writesFromManyThreadsAllLand();

private:
    // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestFileIo::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestFileIo::failedWriteRemovesItsTemporary_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("size");
    QTest::newRow("no byte can be written") << 0 << 1000;
    // The first 65536 of 200000 bytes fit, so the write fails with a partly filled temporary to
    // remove. In the row above it fails at the first byte.
    QTest::newRow("a part is written, then the disk is full") << 65536 << 200000;
}

void TestFileIo::failedWriteRemovesItsTemporary() {
    QFETCH(int, limit);
    QFETCH(int, size);
    const QString file = dir_->filePath(QStringLiteral("demo.ini"));
    const QByteArray old = "[cpu]\r\ncycles=3000\r\n";
    writeBytes(file, old);
    QVERIFY(replaceFile(file, old + "; first write of the run cleans the folder\r\n"));
    // Taken after the first replaceFile, so that its cleaning of the folder cannot be mistaken for
    // an effect of the failed writes.
    const QMap<QString, QByteArray> before = filesUnder(dir_->path());

    for (int attempt = 0; attempt < 5; ++attempt) {
        // Lives for one pass of the loop, so the comparison after the loop is outside its scope.
        const FileSizeLimit lowered(static_cast<rlim_t>(limit));
        QVERIFY(!replaceFile(file, QByteArray(size, 'x')));
    }

    // Covers names and contents: the old text is still in place and no temporary is left beside
    // it.
    QCOMPARE(filesUnder(dir_->path()), before);
}

void TestFileIo::writeOfTheSameBytesTouchesNothing_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text") << QByteArray("[cpu]\r\ncycles=3000\r\n");
    QTest::newRow("empty file") << QByteArray();
    QByteArray large;
    // The number makes each section different, and the loop stops once the text has at least
    // 200001 bytes.
    for (int line = 0; large.size() < 200'001; ++line)
        large += "[project" + QByteArray::number(line) + "]\r\nlang=1\r\n";
    QTest::newRow("200 kB") << large;
}

// The folder's time tells whether a temporary came and went: creating,
// renaming or removing a file in it sets that time.
void TestFileIo::writeOfTheSameBytesTouchesNothing() {
    QFETCH(QByteArray, bytes);
    const QString file = dir_->filePath(QStringLiteral("demo.ini"));
    writeBytes(file, bytes);
    QVERIFY(replaceFile(dir_->filePath(QStringLiteral("other.ini")), "x")); // cleans the folder
    // Two days back, so that a new time stands out however coarse the file system's clock is.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(QFile::encodeName(file).constData(), longAgo);
    // Has to follow the creation of both files, since each one sets the folder's time.
    std::filesystem::last_write_time(QFile::encodeName(dir_->path()).constData(), longAgo);
    // Read only after the times are set, because setting them changes st_ctim itself.
    const struct stat fileBefore = statusOf(file);
    const struct stat folderBefore = statusOf(dir_->path());
    const QMap<QString, QByteArray> before = filesUnder(dir_->path());

    QVERIFY(replaceFile(file, bytes));

    const struct stat fileAfter = statusOf(file);
    // A rename over the file would bring a new inode, a write in place a new st_mtim, and a change
    // of its attributes a new st_ctim.
    QCOMPARE(fileAfter.st_ino, fileBefore.st_ino);
    QVERIFY(sameTime(fileAfter.st_mtim, fileBefore.st_mtim));
    QVERIFY(sameTime(fileAfter.st_ctim, fileBefore.st_ctim));
    QVERIFY(sameTime(statusOf(dir_->path()).st_mtim, folderBefore.st_mtim));
    QCOMPARE(filesUnder(dir_->path()), before);

    // A write of other bytes of the same length does replace the file,
    // wherever they differ.
    if (bytes.isEmpty())
        return;
    // First, middle and last byte: 0, 10 and 19 for the 20-byte text. An empty file has no such
    // positions, hence the return above.
    for (const qsizetype at : {qsizetype(0), bytes.size() / 2, bytes.size() - 1}) {
        QByteArray changed = readBytes(file);
        // Picks a character that differs from the one there, whatever it is. The length stays the
        // same, so only the contents can reveal the change.
        changed[at] = changed[at] == '#' ? '*' : '#';
        const ino_t inode = statusOf(file).st_ino;
        QVERIFY(replaceFile(file, changed));
        QVERIFY2(statusOf(file).st_ino != inode, qPrintable(QString::number(at)));
        QCOMPARE(filesUnder(dir_->path()).value(QStringLiteral("demo.ini")), changed);
    }
}

// Threads write at once into folders none of them wrote into before, each
// holding temporaries killed runs left (many, so that its listing takes a
// while): every write lands, and every leftover is gone. (A folder marked cleaned before its
// listing ended let a write start there whose temporary the listing then removed.)
void TestFileIo::writesFromManyThreadsAllLand() {
    constexpr int folders = 20;
    constexpr int threads = 8;
    constexpr int leftovers = 300;
    for (int folder = 0; folder < folders; ++folder) {
        QVERIFY(QDir().mkpath(dir_->filePath(QString::number(folder))));
        for (int left = 0; left < leftovers; ++left)
            writeBytes(
                dir_->filePath(QStringLiteral("%1/.left.%2.kelvarin-tmp").arg(folder).arg(left)),
                "x");
    }
    std::atomic<int> failed = 0;
    std::vector<std::unique_ptr<QThread>> writers;
    for (int thread = 0; thread < threads; ++thread) {
        writers.emplace_back(QThread::create([this, thread, &failed] {
            for (int i = 0; i < folders; ++i) {
                const int folder = (i + thread * 5) % folders;
                const QString path =
                    dir_->filePath(QStringLiteral("%1/%2").arg(folder).arg(thread));
                if (!replaceFile(path, QByteArray::number(thread), Sync::NotNeeded))
                    ++failed;
            }
        }));
        writers.back()->start();
    }
    for (const auto& writer : writers)
        QVERIFY(writer->wait(60000));
    QCOMPARE(failed.load(), 0);
    for (int folder = 0; folder < folders; ++folder) {
        const QString path = dir_->filePath(QString::number(folder));
        QCOMPARE(QDir(path).entryList(QDir::Files | QDir::Hidden).size(), threads);
        for (int thread = 0; thread < threads; ++thread)
            QCOMPARE(readBytes(QStringLiteral("%1/%2").arg(path).arg(thread)),
                     QByteArray::number(thread));
    }
}

QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_file_io.moc"
