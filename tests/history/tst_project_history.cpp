// The look at a game's places, the records and the versions, on real files in
// temporary folders: links are not followed, a fifo is never read, 100,000
// files are looked at whole, content is kept once, the size limit drops the
// oldest versions first, a record's text survives any bytes of a name, and
// a restore's journal found on disk changes only what it may.

#include "history/restore_journal.h"
#include "history/session_history.h"
#include "store/error.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::filesUnder;
using kelvarin::test::writeBytes;

namespace {

// A game folder and the history of one project, sessions run by hand.
class Game {
public:
    Game()
        : history_(dir_.filePath(u"history"_s)) {
        QDir(dir_.path()).mkpath(u"game"_s);
    }
    QString path(const QString& relative) const { return dir_.filePath(u"game/"_s + relative); }
    QList<WritablePlace> places() const { return {{u"C:"_s, dir_.filePath(u"game"_s), {}}}; }
    const ProjectHistory& history() const { return history_; }

    OpenSession begin() const {
        OpenSession session{history_.nextNumber(), 0, u"test"_s, takeLook(places(), {})};
        history_.open(session);
        return session;
    }
    SessionRecord end(const OpenSession& session, qint64 limit = qint64(1) << 40) const {
        return history_.close(session, takeLook(places(), {}), u"exit code 0"_s, limit);
    }
    // One session that runs `game` on the folder.
    template <typename Play> SessionRecord session(Play play, qint64 limit = qint64(1) << 40) {
        const OpenSession open = begin();
        play();
        return end(open, limit);
    }
    QMap<QString, QByteArray> files() const { return filesUnder(dir_.filePath(u"game"_s)); }
    qint64 contentFiles() const {
        return QDir(history_.folder() + u"/content"_s).entryList(QDir::Files).size();
    }

private:
    QTemporaryDir dir_;
    ProjectHistory history_;
};

QStringList changed(const SessionRecord& record) {
    QStringList names;
    for (const RecordedFile& file : record.files)
        names << QString::fromUtf8(file.path);
    names.sort();
    return names;
}

} // namespace

class TestProjectHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordTextKeepsEveryByte_data();
    void recordTextKeepsEveryByte();
    void cutRecordIsNoRecord();
    void linksAreNotFollowed();
    void fileTurnedIntoAFifo();
    void hundredThousandFiles();
    void sameContentKeptOnce_data();
    void sameContentKeptOnce();
    void limitDropsTheOldestFirst();
    void journalFromDiskChangesOnlyKeptFiles();
    void journalCutShortChangesNothing();
};

void TestProjectHistory::recordTextKeepsEveryByte_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("blanks and percent") << QByteArray("my saves/100% done.sav");
    QTest::newRow("line ends and tabs") << QByteArray("a\nb\rc\td");
    QTest::newRow("a dash alone") << QByteArray("-");
    QTest::newRow("bytes of no encoding") << QByteArray("\xff\xfe\x80.SAV");
    QTest::newRow("terminal escape") << QByteArray("\x1b]0;owned\x07");
}

void TestProjectHistory::recordTextKeepsEveryByte() {
    QFETCH(QByteArray, name);
    SessionRecord record;
    record.number = 12;
    record.startedMs = 1000;
    record.endedMs = 2000;
    record.emulator = u"DOSBox 0.74-3 \"x\" - %"_s;
    record.exitStatus = u"exit code 3"_s;
    record.places = {{u"C:"_s, u"/games/a b"_s, {}}, {u"A:"_s, u"/img"_s, u"disk 1.img"_s}};
    record.files = {{1, name, Change::Changed, 10, 20, EntryKind::File, "abc"},
                    {0, name + "/x", Change::Deleted, 5, -1, EntryKind::File, {}}};
    record.notes = {u"a note\nwith a line"_s};
    record.versionKept = true;
    QCOMPARE(parseRecord(recordText(record)), std::optional(record));
}

void TestProjectHistory::cutRecordIsNoRecord() {
    SessionRecord record;
    record.places = {{u"C:"_s, u"/g"_s, {}}};
    record.files = {{0, "A.SAV", Change::Created, -1, 3, EntryKind::File, "abc"}};
    const QByteArray text = recordText(record);
    for (qsizetype cut = 0; cut < text.size(); ++cut)
        QVERIFY2(!parseRecord(text.left(cut)), qPrintable(QString::number(cut)));
}

// A link out of the game folder is listed as a link: nothing behind it is
// looked at, and its change keeps no content.
void TestProjectHistory::linksAreNotFollowed() {
    Game game;
    const QTemporaryDir outside;
    writeBytes(outside.filePath(u"SECRET.TXT"_s), "secret");
    QVERIFY(QFile::link(outside.path(), game.path(u"OUT"_s)));
    QVERIFY(QFile::link(outside.filePath(u"SECRET.TXT"_s), game.path(u"LINK.TXT"_s)));
    const SessionRecord record = game.session([&] {
        writeBytes(outside.filePath(u"NEW.TXT"_s), "new");
        QFile::remove(game.path(u"LINK.TXT"_s));
        QVERIFY(QFile::link(outside.filePath(u"NEW.TXT"_s), game.path(u"LINK.TXT"_s)));
    });
    QCOMPARE(changed(record), QStringList{u"LINK.TXT"_s});
    QCOMPARE(record.files.front().kindAfter, EntryKind::Link);
    QVERIFY(record.files.front().content.isEmpty());
    const SessionRecord first = *game.history().record(0);
    QCOMPARE(changed(first), QStringList()); // OUT is a link, not a folder of the game
    QCOMPARE(game.contentFiles(), 0);
}

// A save turned into a fifo is named and never read: the record does not
// wait for a writer.
void TestProjectHistory::fileTurnedIntoAFifo() {
    Game game;
    writeBytes(game.path(u"SAVE.DAT"_s), "saved");
    const SessionRecord record = game.session([&] {
        QFile::remove(game.path(u"SAVE.DAT"_s));
        QCOMPARE(::mkfifo(QFile::encodeName(game.path(u"SAVE.DAT"_s)).constData(), 0600), 0);
    });
    QCOMPARE(changed(record), QStringList{u"SAVE.DAT"_s});
    QCOMPARE(record.files.front().change, Change::Changed);
    QCOMPARE(record.files.front().kindAfter, EntryKind::Other);
    QCOMPARE(record.notes, QStringList{u"C: SAVE.DAT is not a regular file: not kept"_s});
    // A restore does not write through it.
    const RestoreOutcome outcome = game.history().restore(0, {}, qint64(1) << 40);
    QCOMPARE(outcome.restored, 0);
}

// Every one of 100,000 files is looked at (about 2 s to make them); the
// record names the ten changed.
void TestProjectHistory::hundredThousandFiles() {
    Game game;
    for (int folder = 0; folder < 100; ++folder) {
        const QString sub = u"D%1/"_s.arg(folder);
        QDir().mkpath(game.path(sub));
        for (int i = 0; i < 1000; ++i)
            writeBytes(game.path(sub + u"F%1"_s.arg(i)), {});
    }
    const PlacesLook look = takeLook(game.places(), {});
    QCOMPARE(look.looks.front().entries.size(), 100000);
    QVERIFY(look.looks.front().complete);
    OpenSession session{1, 0, u"test"_s, look};
    QStringList expected;
    for (int i = 0; i < 10; ++i) {
        const QString name = u"D%1/F%2"_s.arg(i * 7).arg(i * 99);
        writeBytes(game.path(name), "changed");
        expected << name;
    }
    expected.sort();
    const QList<EntryChange> changes = changesBetween(look, takeLook(game.places(), {}));
    QStringList names;
    for (const EntryChange& change : changes)
        names << QString::fromUtf8(change.path);
    names.sort();
    QCOMPARE(names, expected);
}

void TestProjectHistory::sameContentKeptOnce_data() {
    QTest::addColumn<bool>("sameEverySession");
    QTest::addColumn<int>("contentFiles");
    QTest::newRow("all the same") << true << 1;
    QTest::newRow("every one differs") << false << 20;
}

// A save rewritten by 20 sessions.
void TestProjectHistory::sameContentKeptOnce() {
    QFETCH(bool, sameEverySession);
    QFETCH(int, contentFiles);
    Game game;
    QByteArray save(64 * 1024, 'x');
    writeBytes(game.path(u"GAME.SAV"_s), save);
    for (int i = 0; i < 20; ++i) {
        const SessionRecord record = game.session([&] {
            if (!sameEverySession)
                save.replace(0, 8, QByteArray::number(i).leftJustified(8));
            // Rewritten a moment later: a new time, whatever the bytes.
            QTest::qWait(5);
            writeBytes(game.path(u"GAME.SAV"_s), save);
        });
        QCOMPARE(changed(record), QStringList{u"GAME.SAV"_s});
    }
    // Record 0 keeps nothing: the first session changed the only file.
    QCOMPARE(game.contentFiles(), contentFiles);
    QCOMPARE(game.history().keptBytes(), qint64(contentFiles) * save.size());
}

// Versions of a 1 MB save beyond a 3 MB limit: the oldest go first, the
// record says so, and the newest still restore exactly.
void TestProjectHistory::limitDropsTheOldestFirst() {
    Game game;
    const qint64 limit = 3 << 20;
    QList<QMap<QString, QByteArray>> after;
    QStringList notes;
    for (int i = 0; i < 5; ++i) {
        const SessionRecord record = game.session(
            [&] { writeBytes(game.path(u"GAME.SAV"_s), QByteArray(1 << 20, char('a' + i))); },
            limit);
        notes += record.notes;
        after << game.files();
    }
    // Record 0 takes over the state after each version dropped, so it keeps
    // a copy too.
    QCOMPARE(notes,
             (QStringList{u"the version of record 1 was dropped: versions are limited to 3 MB"_s,
                          u"the version of record 2 was dropped: versions are limited to 3 MB"_s,
                          u"the version of record 3 was dropped: versions are limited to 3 MB"_s}));
    QVERIFY(game.history().keptBytes() <= limit);
    const QList<SessionRecord> records = game.history().records();
    QCOMPARE(records.size(), 6); // every record stays, dropped versions too
    QVERIFY(!records[1].versionKept && !records[3].versionKept && records[4].versionKept);
    QVERIFY_THROWS_EXCEPTION(Error, game.history().restore(1, {}, limit));
    game.history().restore(4, {}, qint64(1) << 40);
    QCOMPARE(game.files(), after[3]);
    game.history().restore(0, {}, qint64(1) << 40);
    QCOMPARE(game.files(), after[2]);
}

// A journal found on disk is not trusted: it removes or replaces a game's
// file only when the versions keep the bytes it holds, and renames only a
// restore's temporary beside its file.
void TestProjectHistory::journalFromDiskChangesOnlyKeptFiles() {
    Game game;
    game.session([&] { writeBytes(game.path(u"KEPT.SAV"_s), "kept"); });
    writeBytes(game.path(u"OWN.TXT"_s), "the user's own");
    writeBytes(game.path(u"OTHER.TXT"_s), "the user's too");
    writeBytes(game.path(u".kelvarin-restore-1"_s), "planted");
    QDir().mkpath(game.path(u"SUB"_s));
    writeBytes(game.path(u"SUB/.kelvarin-restore-2"_s), "planted elsewhere");
    const auto field = [&](const QString& name) {
        return QFile::encodeName(game.path(name)).toPercentEncoding();
    };
    writeBytes(restoreJournalPath(game.history().folder()),
               "kelvarin restore journal 1\nremove " + field(u"OWN.TXT"_s) + "\nremove " +
                   field(u"KEPT.SAV"_s) + "\nwrite " + field(u".kelvarin-restore-1"_s) + ' ' +
                   field(u"OTHER.TXT"_s) + "\nwrite " + field(u"SUB/.kelvarin-restore-2"_s) + ' ' +
                   field(u"NEW.TXT"_s) + "\nend 4\n");
    game.history().finishRestore();
    const QMap<QString, QByteArray> files = game.files();
    QCOMPARE(files.value(u"OWN.TXT"_s), QByteArray("the user's own"));
    QVERIFY(!files.contains(u"KEPT.SAV"_s));
    QCOMPARE(files.value(u"OTHER.TXT"_s), QByteArray("the user's too"));
    QVERIFY(!files.contains(u"NEW.TXT"_s));
    QVERIFY(!files.contains(u".kelvarin-restore-1"_s));
    QCOMPARE(files.value(u"SUB/.kelvarin-restore-2"_s), QByteArray("planted elsewhere"));
    QVERIFY(!QFileInfo::exists(restoreJournalPath(game.history().folder())));
}

// A journal without its last line was cut short before any step: its
// temporaries go and every file stays.
void TestProjectHistory::journalCutShortChangesNothing() {
    Game game;
    game.session([&] { writeBytes(game.path(u"GAME.SAV"_s), "first"); });
    game.session([&] { writeBytes(game.path(u"GAME.SAV"_s), "second"); });
    const QMap<QString, QByteArray> before = game.files();
    const QByteArray temporary = QFile::encodeName(game.path(u".kelvarin-restore-1"_s));
    writeBytes(QFile::decodeName(temporary), "first");
    writeBytes(restoreJournalPath(game.history().folder()),
               "kelvarin restore journal 1\nwrite " + temporary.toPercentEncoding() + ' ' +
                   QFile::encodeName(game.path(u"GAME.SAV"_s)).toPercentEncoding() + '\n');
    game.history().finishRestore();
    QCOMPARE(game.files(), before);
    QCOMPARE(game.history().records().size(), 3);
}

QTEST_GUILESS_MAIN(TestProjectHistory)
#include "tst_project_history.moc"
