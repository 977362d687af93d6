// `kelvarin --start` with the real DOSBox 0.74-3, killed while DOSBox runs
// and while the record is written: the next Start finishes the record or
// finds it whole, no version is ever half there, and the game's files are
// as the game left them. `kelvarin --sessions` prints the records, the
// bytes of file names escaped.

#include "history/session_history.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::filesUnder;
using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;

namespace {

const QString program = QStringLiteral(KELVARIN_PROGRAM);

class Data {
public:
    explicit Data(const QByteArray& batch) {
        for (const char* sub : {"config", "home", "game"})
            QDir(dir_.path()).mkpath(QLatin1String(sub));
        writeBytes(path(u"projekt.dat"_s), "game\r\n");
        writeBytes(path(u"config/game.ini"_s), "[dosbox]\r\n");
        writeBytes(path(u"projekt.INI"_s),
                   "[game]\r\nfiledir=" + QFile::encodeName(path(u"game/GAME.BAT"_s)) + "\r\n");
        writeBytes(path(u"game/GAME.BAT"_s), batch);
    }
    QString path(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }
    QString history() const { return path(u"sessions/game"_s); }

    void startKelvarin(QProcess& process, const QStringList& arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, path(u"home"_s));
        environment.remove(u"XDG_CACHE_HOME"_s);
        environment.insert(u"SDL_VIDEODRIVER"_s, u"dummy"_s);
        environment.insert(u"SDL_AUDIODRIVER"_s, u"dummy"_s);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir_.path());
        process.start(program, arguments);
        QVERIFY(process.waitForStarted());
    }
    QByteArray run(const QStringList& arguments) const {
        QProcess process;
        startKelvarin(process, arguments);
        [&] { QVERIFY(process.waitForFinished(120000)); }();
        return process.readAllStandardOutput();
    }

private:
    QTemporaryDir dir_;
};

// Every record is whole and every content it keeps is there.
void verifyWholeVersions(const QString& history) {
    const ProjectHistory projects(history);
    const QStringList names = QDir(history).entryList({u"*.record"_s}, QDir::Files);
    QCOMPARE(projects.records().size(), names.size());
    for (const SessionRecord& record : projects.records())
        for (const RecordedFile& file : record.files)
            if (record.versionKept && !file.content.isEmpty())
                QVERIFY2(QFileInfo(history + u"/content/"_s + QString::fromLatin1(file.content))
                                 .size() == file.sizeAfter,
                         file.path.constData());
}

bool waitFor(const std::function<bool()>& condition, int ms = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(2);
    }
    return true;
}

} // namespace

class TestSessionKills : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void killWhileDosboxRuns();
    void killWhileTheRecordIsWritten();
    void printsRecordsEscaped();
};

void TestSessionKills::initTestCase() {
    QVERIFY(!QStandardPaths::findExecutable(u"dosbox"_s).isEmpty());
}

// The DOSBox that Kelvarin started in `folder`, by its working directory;
// 0 when none runs.
qint64 dosboxIn(const QString& folder) {
    const QString wanted = QFileInfo(folder).canonicalFilePath();
    for (const QString& pid : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (number && readBytes(u"/proc/"_s + pid + u"/comm"_s).trimmed() == "dosbox" &&
            QFileInfo(u"/proc/"_s + pid + u"/cwd"_s).symLinkTarget() == wanted)
            return id;
    }
    return 0;
}

// Killed while DOSBox runs (after the game saved), Kelvarin leaves its look;
// the next Start records that session from it.
void TestSessionKills::killWhileDosboxRuns() {
    Data data("echo saved> C:\\SAVE.DAT\r\n:wait\r\nif not exist C:\\GO.TXT goto wait\r\n"
              "exit\r\n");
    QProcess kelvarin;
    data.startKelvarin(kelvarin, {u"--start"_s, u"game"_s});
    QVERIFY(waitFor([&] { return QFileInfo::exists(data.path(u"game/SAVE.DAT"_s)); }));
    kelvarin.kill();
    kelvarin.waitForFinished();
    // The DOSBox it left is ended by the test that started it.
    if (const qint64 dosbox = dosboxIn(data.path(QString())); dosbox > 0)
        ::kill(pid_t(dosbox), SIGKILL);
    QVERIFY(waitFor([&] { return dosboxIn(data.path(QString())) == 0; }));
    QVERIFY(ProjectHistory(data.history()).records().isEmpty());

    writeBytes(data.path(u"game/GAME.BAT"_s), "exit\r\n");
    data.run({u"--start"_s, u"game"_s});
    const QList<SessionRecord> records = ProjectHistory(data.history()).records();
    QCOMPARE(records.size(), 3); // record 0, the killed session, the new one
    QCOMPARE(records[1].exitStatus, u"unknown: Kelvarin ended first"_s);
    QStringList created;
    for (const RecordedFile& file : records[1].files)
        created << QString::fromUtf8(file.path);
    created.sort();
    QCOMPARE(created, (QStringList{u"GAME.BAT"_s, u"SAVE.DAT"_s}));
    verifyWholeVersions(data.history());
}

// Killed at each of several moments of the record (here while its first
// state is copied), the data folder holds whole records only, and the next
// Start brings the record to its end.
void TestSessionKills::killWhileTheRecordIsWritten() {
    Data data("echo saved> C:\\SAVE.DAT\r\nexit\r\n");
    for (int i = 0; i < 2000; ++i)
        writeBytes(data.path(u"game/F%1.DAT"_s.arg(i)), QByteArray::number(i));
    const QMap<QString, QByteArray> expected = [&] {
        QMap<QString, QByteArray> files = filesUnder(data.path(u"game"_s));
        files.insert(u"SAVE.DAT"_s, "saved\r\n");
        return files;
    }();
    QProcess kelvarin;
    data.startKelvarin(kelvarin, {u"--start"_s, u"game"_s});
    const QString content = data.history() + u"/content"_s;
    QVERIFY(waitFor([&] { return QDir(content).entryList(QDir::Files).size() > 100; }));
    kelvarin.kill();
    kelvarin.waitForFinished();
    QCOMPARE(filesUnder(data.path(u"game"_s)), expected);
    QVERIFY(ProjectHistory(data.history()).records().isEmpty());
    verifyWholeVersions(data.history());

    writeBytes(data.path(u"game/GAME.BAT"_s), "exit\r\n");
    data.run({u"--start"_s, u"game"_s});
    const QList<SessionRecord> records = ProjectHistory(data.history()).records();
    QCOMPARE(records.size(), 3);
    QCOMPARE(records[0].files.size(), 2000);
    verifyWholeVersions(data.history());
    // Nothing half written stays in the content folder.
    QCOMPARE(QDir(content).entryList({u".*"_s}, QDir::Files | QDir::Hidden), QStringList());
}

void TestSessionKills::printsRecordsEscaped() {
    Data data("echo saved> C:\\SAVE.DAT\r\nexit\r\n");
    data.run({u"--start"_s, u"game"_s});
    // A record another copy wrote, naming a file whose name holds an escape.
    SessionRecord hostile;
    hostile.number = 7;
    hostile.places = {{u"C:"_s, data.path(u"game"_s), {}}};
    hostile.files = {{0, "\x1b[31mRED", Change::Created, -1, 3, EntryKind::File, {}}};
    writeBytes(data.history() + u"/000007.record"_s, recordText(hostile));
    const QByteArray out = data.run({u"--sessions"_s, u"game"_s});
    QVERIFY2(out.contains("\n  created C: SAVE.DAT, 7 bytes\n"), out.constData());
    QVERIFY2(out.contains("  created C: \\x1b[31mRED, 3 bytes\n"), out.constData());
    QVERIFY(!out.contains('\x1b'));
    QVERIFY2(out.startsWith("Record 0: "), out.constData());
    QVERIFY(out.contains("\nSession 1: "));
}

QTEST_GUILESS_MAIN(TestSessionKills)
#include "tst_session_kills.moc"
