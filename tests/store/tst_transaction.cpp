// A change of several files: committed whole, or, when one file cannot be
// written, with every file as it was; a journal that a killed run left is
// finished by the next change, one cut short undone, and one that asks for
// what no change of this program does is not followed. The kills themselves
// are in tests/crash.

#include "store/error.h"
#include "store/list_file.h"
#include "store/list_update.h"
#include "store/transaction.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::FileSizeLimit;
using kelvarin::test::filesUnder;
using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;

namespace {

using Files = QMap<QString, QByteArray>;

const Files before = {{u"projekt.dat"_s, "default\r\ndemo\r\n"},
                      {u"projekt.INI"_s, "[demo]\r\nfiledir=/old\r\n"},
                      {u"config/demo.ini"_s, "[cpu]\r\ncycles=1\r\n"},
                      {u"config/other.ini"_s, "[cpu]\r\ncycles=2\r\n"}};

void writeFiles(const QString& folder, const Files& files) {
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        QDir().mkpath(QFileInfo(folder + u'/' + file.key()).path());
        writeBytes(folder + u'/' + file.key(), file.value());
    }
}

ino_t inodeOf(const QString& path) {
    struct stat status {};
    lstat(QFile::encodeName(path).constData(), &status);
    return status.st_ino;
}

// A step of a change as a test row gives it: "write NAME BYTES",
// "remove NAME", "move NAME NEWNAME", names relative to the data folder.
void stage(Transaction& change, const QString& folder, const QString& step) {
    const QStringList fields = step.split(u' ');
    const QString path = folder + u'/' + fields[1];
    if (fields[0] == u"write"_s)
        change.write(path, fields.mid(2).join(u' ').toUtf8().replace("\\n", "\r\n"));
    else if (fields[0] == u"remove"_s)
        change.remove(path);
    else
        change.move(path, folder + u'/' + fields[2]);
}

} // namespace

class TestTransaction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void commitMakesEveryStep_data();
    void commitMakesEveryStep();
    void fileThatHoldsItsBytesIsLeftAlone();
    void linkStaysALink();
    void failureChangesNothing_data();
    void failureChangesNothing();
    void leftJournalIsFinishedOrUndone_data();
    void leftJournalIsFinishedOrUndone();
    void stepThatCannotBeMadeKeepsTheJournal();

private:
    QString path(const QString& relative) const { return dir_->filePath(relative); }
    StorePaths paths() const { return StorePaths::fromStartDir(dir_->path()); }
    // The journal of a killed run: steps of a change in its own words, and
    // the temporaries they name, beside their files.
    void leaveJournal(const QByteArray& steps, const Files& temporaries) const;

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestTransaction::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    writeFiles(dir_->path(), before);
}

void TestTransaction::commitMakesEveryStep_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Files>("after");

    Files saved = before;
    saved[u"config/demo.ini"_s] = "[cpu]\r\ncycles=3\r\n";
    saved[u"projekt.INI"_s] = "[demo]\r\nfiledir=/new\r\n";
    saved[u"projekt.dat"_s] = "default\r\ndemo\r\nnew\r\n";
    saved[u"config/new.ini"_s] = "new";
    QTest::newRow("files replaced and made")
        << QStringList{u"write config/demo.ini [cpu]\\ncycles=3\\n"_s,
                       u"write config/new.ini new"_s,
                       u"write projekt.INI [demo]\\nfiledir=/new\\n"_s,
                       u"write projekt.dat default\\ndemo\\nnew\\n"_s}
        << saved;
    Files deleted = before;
    deleted.remove(u"config/demo.ini"_s);
    deleted[u"projekt.dat"_s] = "default\r\n";
    QTest::newRow("a file removed with the list")
        << QStringList{u"remove config/demo.ini"_s, u"write projekt.dat default\\n"_s} << deleted;
    Files renamed = before;
    renamed[u"config/Demo.ini"_s] = renamed.take(u"config/demo.ini"_s);
    renamed[u"projekt.dat"_s] = "default\r\nDemo\r\n";
    QTest::newRow("a file renamed with the list")
        << QStringList{u"move config/demo.ini config/Demo.ini"_s,
                       u"write projekt.dat default\\nDemo\\n"_s}
        << renamed;
    QTest::newRow("a missing file removed: nothing")
        << QStringList{u"remove config/gone.ini"_s} << before;
    Files one = before;
    one[u"config/other.ini"_s] = "x";
    QTest::newRow("one file alone") << QStringList{u"write config/other.ini x"_s} << one;
}

void TestTransaction::commitMakesEveryStep() {
    QFETCH(QStringList, steps);
    QFETCH(Files, after);
    Transaction change(paths());
    for (const QString& step : std::as_const(steps))
        stage(change, dir_->path(), step);
    change.commit();
    // No journal, no temporary is left.
    QCOMPARE(filesUnder(dir_->path()), after);
    // A second commit has nothing left to make.
    change.commit();
    QCOMPARE(filesUnder(dir_->path()), after);
}

void TestTransaction::fileThatHoldsItsBytesIsLeftAlone() {
    const ino_t index = inodeOf(path(u"projekt.INI"_s));
    const ino_t list = inodeOf(path(u"projekt.dat"_s));
    Transaction change(paths());
    change.write(path(u"projekt.INI"_s), before[u"projekt.INI"_s]);
    change.write(path(u"projekt.dat"_s), "default\r\n");
    change.commit();
    QCOMPARE(inodeOf(path(u"projekt.INI"_s)), index);
    QVERIFY(inodeOf(path(u"projekt.dat"_s)) != list);
    QCOMPARE(readBytes(path(u"projekt.dat"_s)), QByteArray("default\r\n"));
}

void TestTransaction::linkStaysALink() {
    QVERIFY(QDir().mkpath(path(u"real"_s)));
    writeBytes(path(u"real/demo.ini"_s), "old");
    QFile::remove(path(u"config/demo.ini"_s));
    QVERIFY(QFile::link(u"../real/demo.ini"_s, path(u"config/demo.ini"_s)));
    Transaction change(paths());
    change.write(path(u"config/demo.ini"_s), "new");
    change.write(path(u"projekt.dat"_s), "default\r\n");
    change.commit();
    QVERIFY(QFileInfo(path(u"config/demo.ini"_s)).isSymLink());
    QCOMPARE(readBytes(path(u"real/demo.ini"_s)), QByteArray("new"));
    QCOMPARE(QDir(path(u"real"_s)).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"demo.ini"_s});
}

void TestTransaction::failureChangesNothing_data() {
    QTest::addColumn<QString>("obstacle"); // "folder NAME", "file NAME" or "full"
    QTest::addColumn<QString>("failingFile");

    QTest::newRow("a folder at the index's name") << u"folder projekt.INI"_s << u"projekt.INI"_s;
    // A New's Save whose config folder is a plain file.
    QTest::newRow("a file where the config folder should be")
        << u"file config"_s << u"config/demo.ini"_s;
    QTest::newRow("a folder where the journal goes")
        << u"folder projekt.journal"_s << u"projekt.journal"_s;
    QTest::newRow("the disk fills with the temporaries") << u"full"_s << u"config/demo.ini"_s;
}

// The change: the configuration file, the index and the list, each with
// new bytes, and another project's file removed.
void TestTransaction::failureChangesNothing() {
    QFETCH(QString, obstacle);
    QFETCH(QString, failingFile);
    const QStringList what = obstacle.split(u' ');
    if (what[0] == u"folder"_s) {
        QFile::remove(path(what[1]));
        QVERIFY(QDir().mkpath(path(what[1]) + u"/inside"_s));
    } else if (what[0] == u"file"_s) {
        QVERIFY(QDir(path(what[1])).removeRecursively());
        writeBytes(path(what[1]), "a file");
    }
    const Files unchanged = filesUnder(dir_->path());
    Transaction change(paths());
    change.write(path(u"config/demo.ini"_s), QByteArray(4096, 'c'));
    change.remove(path(u"config/other.ini"_s));
    change.write(path(u"projekt.INI"_s), "[demo]\r\nfiledir=/new\r\n");
    change.write(path(u"projekt.dat"_s), "default\r\ndemo\r\nnew\r\n");
    try {
        const std::optional<FileSizeLimit> limit =
            what[0] == u"full"_s ? std::optional<FileSizeLimit>(std::in_place, 1024) : std::nullopt;
        change.commit();
        QFAIL("the change did not fail");
    } catch (const Error& error) {
        QCOMPARE(error.message(), cannotWriteMessage(path(failingFile)));
    }
    QCOMPARE(filesUnder(dir_->path()), unchanged);
}

void TestTransaction::leaveJournal(const QByteArray& steps, const Files& temporaries) const {
    writeBytes(journalPath(paths()), "kelvarin journal 1\n" + steps);
    writeFiles(dir_->path(), temporaries);
}

void TestTransaction::leftJournalIsFinishedOrUndone_data() {
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<Files>("left");          // the temporaries and what the steps made already
    QTest::addColumn<QStringList>("removed"); // by the steps made already
    QTest::addColumn<Files>("after");

    const Files temporaries = {{u"config/.demo.ini.a1.kelvarin-new"_s, "new demo"},
                               {u".projekt.dat.b2.kelvarin-new"_s, "new list\r\n"}};
    const QByteArray steps = "write config/.demo.ini.a1.kelvarin-new config/demo.ini\n"
                             "remove config/other.ini\n"
                             "write .projekt.dat.b2.kelvarin-new projekt.dat\n";
    Files done = before;
    done[u"config/demo.ini"_s] = "new demo";
    done.remove(u"config/other.ini"_s);
    done[u"projekt.dat"_s] = "new list\r\n";
    QTest::newRow("whole, no step made") << steps + "end 3\n"
                                         << temporaries << QStringList() << done;
    // Killed after two steps: the configuration file is new (its temporary
    // renamed), the other one gone.
    QTest::newRow("whole, killed after two steps")
        << steps + "end 3\n"
        << Files{{u".projekt.dat.b2.kelvarin-new"_s, "new list\r\n"},
                 {u"config/demo.ini"_s, "new demo"}}
        << QStringList{u"config/other.ini"_s} << done;
    QTest::newRow("cut short while written") << steps << temporaries << QStringList() << before;
    QTest::newRow("cut short in its count") << steps + "end 2\n"
                                            << temporaries << QStringList() << before;
    // Nothing that is not a change's temporary is renamed onto a file, and
    // nothing but a project's configuration file is removed.
    const Files foreign = {{u"notes.txt"_s, "mine"},
                           {u"config/.demo.ini.c3.kelvarin-tmp"_s, "an earlier write's"},
                           {u"config/.demo.ini.a1.kelvarin-new"_s, "new demo"}};
    Files kept = before;
    kept.insert(foreign);
    QTest::newRow("steps that are not this program's")
        << QByteArray("write notes.txt projekt.dat\n"
                      "write config/.demo.ini.c3.kelvarin-tmp config/demo.ini\n"
                      "write config/.demo.ini.a1.kelvarin-new projekt.INI\n"
                      "remove projekt.INI\n"
                      "remove notes.txt\n"
                      "move projekt.dat config/stolen.ini\n"
                      "end 6\n")
        << foreign << QStringList() << kept;
}

// The next change finishes it first (ListUpdate), and reads the list then.
void TestTransaction::leftJournalIsFinishedOrUndone() {
    QFETCH(QByteArray, journal);
    QFETCH(Files, left);
    QFETCH(QStringList, removed);
    QFETCH(Files, after);
    for (const QString& file : std::as_const(removed))
        QVERIFY(QFile::remove(path(file)));
    leaveJournal(journal, left);
    {
        ListUpdate next(paths());
        QCOMPARE(next.entries(), splitListText(after[u"projekt.dat"_s]));
    }
    QCOMPARE(filesUnder(dir_->path()), after);
}

// A whole journal whose file has become a folder meanwhile: the change is
// refused, naming the file, and the journal kept, until the file can be
// written; then the next change finishes it.
void TestTransaction::stepThatCannotBeMadeKeepsTheJournal() {
    QFile::remove(path(u"projekt.INI"_s));
    QVERIFY(QDir().mkpath(path(u"projekt.INI/inside"_s)));
    leaveJournal("write config/.demo.ini.a1.kelvarin-new config/demo.ini\n"
                 "write .projekt.INI.b2.kelvarin-new projekt.INI\n"
                 "end 2\n",
                 {{u"config/.demo.ini.a1.kelvarin-new"_s, "new demo"},
                  {u".projekt.INI.b2.kelvarin-new"_s, "new index"}});
    try {
        ListUpdate next(paths());
        QFAIL("a change went ahead of the unfinished one");
    } catch (const Error& error) {
        QVERIFY2(error.message().startsWith(cannotWriteMessage(path(u"projekt.INI"_s))),
                 qPrintable(error.message()));
    }
    QVERIFY(QFileInfo::exists(journalPath(paths())));
    QVERIFY(QDir(path(u"projekt.INI"_s)).removeRecursively());
    { ListUpdate next(paths()); }
    QCOMPARE(readBytes(path(u"config/demo.ini"_s)), QByteArray("new demo"));
    QCOMPARE(readBytes(path(u"projekt.INI"_s)), QByteArray("new index"));
    QVERIFY(!QFileInfo::exists(journalPath(paths())));
}

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
