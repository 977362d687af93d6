// What the library keeps and shows of each project beyond its name: play
// time, last played and sessions from the session records; favourites, tags,
// the chosen picture and the extras in the project's section of the index,
// written under the list lock with every other byte kept; and the extras
// found in the game's folders.

#include "history/play_summary.h"
#include "launcher/stand_in_emulator.h"
#include "session/project_library.h"
#include "session/project_session.h"
#include "store/error.h"
#include "support/file_bytes.h"
#include "support/search_path.h"

#include <QDateTime>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

// Lets the table of extraKindFromTypeAndName hold optionals, where an empty one means that the
// file is no extra. The macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(std::optional<kelvarin::ExtraKind>)

namespace {

// Records keep their times in milliseconds, so 10 * minute is 600000.
constexpr qint64 minute = 60 * 1000;

// A data folder with the listed projects and an index whose bytes the
// library must keep: comments, odd spacing, another program's keys.
class Library {
public:
    // Quest's target is a program file and Racer's a folder, so both sorts of target are covered.
    // The two bytes MZ begin a DOS program, but no test runs the file.
    explicit Library(const QByteArray& list = "Quest\r\nRacer\r\n")
        : paths_(StorePaths::fromStartDir(dir_.path())) {
        QDir(dir_.path()).mkdir(u"config"_s);
        QDir(dir_.path()).mkpath(u"games/quest"_s);
        QDir(dir_.path()).mkpath(u"games/racer"_s);
        writeBytes(path(u"games/quest/QUEST.EXE"_s), "MZ");
        writeBytes(path(u"projekt.dat"_s), list);
        writeBytes(path(u"projekt.INI"_s), indexBefore());
    }

    // The index's bytes with the games' folder of this data folder.
    QByteArray withGames(QByteArray text) const {
        // Index texts in the tests write GAMES for the folder of games, whose real path differs in
        // every run. The text is taken by value because replace changes it in place.
        return text.replace("GAMES", QFile::encodeName(path(u"games"_s)));
    }
    // Built anew on each call and never read back, so it still gives the starting state after a
    // test has written to the index.
    QByteArray indexBefore() const {
        return withGames("[default]\r\nfile=0\r\n"
                         "; kept as it is\r\n"
                         "[Quest]\r\nfiledir = GAMES/quest/QUEST.EXE\r\n"
                         "lang=0\r\nother=kept\r\n"
                         "[Racer]\r\nfiledir=GAMES/racer\r\n");
    }

    QString path(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }
    const StorePaths& paths() const { return paths_; }
    QByteArray index() const { return readBytes(path(u"projekt.INI"_s)); }
    QByteArray read(const QString& relative) const { return readBytes(path(relative)); }

    // Writes the record file alone and leaves the summary of play facts as it is, just like a
    // folder from before there was one. The number is padded to six digits: record 3 becomes
    // 000003.record.
    void writeRecord(const QString& project, const SessionRecord& record) const {
        const QString folder = paths_.historyFolder(project);
        QDir().mkpath(folder);
        writeBytes(folder + u"/%1.record"_s.arg(record.number, 6, 10, QLatin1Char('0')),
                   recordText(record));
    }

private:
    // Has to be declared before paths_, which the constructor works out from this folder's path.
    QTemporaryDir dir_;
    StorePaths paths_;
};

// Kind, number and times are what the play facts are tested on. Emulator and exit status are the
// same everywhere, since no test here looks at them.
SessionRecord record(int number, RecordKind kind, qint64 started, qint64 ended) {
    SessionRecord made;
    made.number = number;
    made.kind = kind;
    made.startedMs = started;
    made.endedMs = ended;
    made.emulator = u"dosbox (DOSBox 0.74-3)"_s;
    made.exitStatus = u"exit code 0"_s;
    return made;
}

} // namespace

class TestProjectLibrary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void playFactsSumTheSessionsOfTheRecords();
    void threeStartsGivePlayTimeLastPlayedAndSessions();
    void renameTakesThePlayFactsAlong();
    void favouritesAndTagsAreStoredAndFiltered();
    void clearingAFactGivesTheIndexBackByteForByte();
    void hostileTagsAreStoredAsGiven_data();
    void hostileTagsAreStoredAsGiven();
    void aPathWithALineBreakIsRefused();
    void anUnlistedProjectGetsNothing();
    void pictureIsARegularFileOrNothing();
    void extraKindFromTypeAndName_data();
    void extraKindFromTypeAndName();
    void extrasAreFoundInTheGameFoldersOnly();
    void extrasAddedAndRemoved();
    void anOlderDataFolderLoadsAndStartsByteForByte();
    void aSaveIsTheSameWithTheLibraryKeys();
};

// Record 0 (the first state) and a restore's two records are no sessions;
// the three sessions of 10, 20 and 30 minutes are. A data folder whose
// records were written before the summary was kept gets it from them.
void TestProjectLibrary::playFactsSumTheSessionsOfTheRecords() {
    Library library;
    // A fixed evening instead of the current time, so that the expected numbers are the same in
    // every run.
    const qint64 t = QDateTime(QDate(2026, 12, 1), QTime(20, 0)).toMSecsSinceEpoch();
    library.writeRecord(u"Quest"_s, record(0, RecordKind::FirstState, t, t));
    library.writeRecord(u"Quest"_s, record(1, RecordKind::Session, t, t + 10 * minute));
    library.writeRecord(u"Quest"_s,
                        record(2, RecordKind::Session, t + 60 * minute, t + 80 * minute));
    // The two records of a restore span 810 minutes each, far more than the real sessions, so
    // counting either would be plain to see in the sum.
    library.writeRecord(u"Quest"_s,
                        record(3, RecordKind::BeforeRestore, t + 90 * minute, t + 900 * minute));
    library.writeRecord(u"Quest"_s,
                        record(4, RecordKind::Restore, t + 90 * minute, t + 900 * minute));
    library.writeRecord(u"Quest"_s,
                        record(5, RecordKind::Session, t + 1000 * minute, t + 1030 * minute));
    // Record files alone give no play facts: read takes them from the summary, which does not
    // exist yet.
    QCOMPARE(LibraryFacts::read(library.paths()).of(u"Quest"_s).play, PlayFacts());

    // Racer's first record makes the summary, Quest's line from its records.
    const QList<SessionRecord> racer{record(1, RecordKind::Session, t, t + 5 * minute)};
    // The call is about Racer, yet it has to add up Quest's records as well, because it is the one
    // that creates the summary.
    recordPlayFacts(library.paths(), u"Racer"_s, racer);
    const LibraryFacts facts = LibraryFacts::read(library.paths());
    // In order: sessions, time played, end of the last one. Records 1, 2 and 5 give 10 + 20 + 30 =
    // 60 minutes, and record 5 ends at t + 1030 minutes.
    QCOMPARE(facts.of(u"Quest"_s).play, (PlayFacts{3, 60 * minute, t + 1030 * minute}));
    QCOMPARE(facts.of(u"Racer"_s).play, (PlayFacts{1, 5 * minute, t + 5 * minute}));
    // 60 minutes are 3600000 ms, the first length that needs an hour; the minutes are written even
    // when they are 0.
    QCOMPARE(playTimeText(facts.of(u"Quest"_s).play.playedMs), u"1 h 0 min"_s);
    // An unknown name gives empty facts and no error.
    QCOMPARE(facts.of(u"Nobody"_s).play, PlayFacts());
    // The index is not touched by play facts.
    QCOMPARE(library.index(), library.indexBefore());
}

// Three Starts of a stand-in DOSBox: each writes its record and the line of
// the summary, and the library is told.
void TestProjectLibrary::threeStartsGivePlayTimeLastPlayedAndSessions() {
    const QTemporaryDir bin;
    writeStandIn(bin.path(), u"dosbox"_s);
    const SearchPath searchPath(bin.path());
    Library library;
    // Together with the time taken after the starts, this brackets the last session, whose exact
    // end the test cannot know.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    ProjectSession session;
    // Connected before the project is opened, so a signal sent by merely opening it would spoil
    // the count of three.
    QSignalSpy told(session.library(), &ProjectLibrary::factsChanged);
    QVERIFY(session.openForStart(library.path(QString()), u"Racer"_s));
    for (int start = 0; start < 3; ++start) {
        QVERIFY(session.start(QString()));
        // Puts a little time between two starts and lets waiting events be handled.
        QTest::qWait(20);
    }
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    QCOMPARE(told.count(), 3);
    QCOMPARE(told.constLast().constFirst().toString(), u"Racer"_s);

    const QList<SessionRecord> records = session.sessionRecords(u"Racer"_s);
    // The length of a run is not fixed, so the expected sum comes from the records. Those of other
    // kinds, such as the first state, are passed over as the summary has to do.
    qint64 played = 0;
    for (const SessionRecord& made : records)
        if (made.kind == RecordKind::Session)
            played += made.endedMs - made.startedMs;
    const PlayFacts facts = LibraryFacts::read(library.paths()).of(u"Racer"_s).play;
    QCOMPARE(facts.sessions, 3);
    QCOMPARE(facts.playedMs, played);
    // Without this, a sum of 0 on both sides would pass the comparison above.
    QVERIFY(facts.playedMs > 0);
    QCOMPARE(facts.lastPlayedMs, records.constLast().endedMs);
    QVERIFY(facts.lastPlayedMs >= before && facts.lastPlayedMs <= after);
    // The library object of the session has to agree with what was just read from the data folder.
    QCOMPARE(session.library()->factsOf(u"Racer"_s).play, facts);
    QCOMPARE(library.index(), library.indexBefore());
}

void TestProjectLibrary::renameTakesThePlayFactsAlong() {
    Library library;
    // Starts at 0 and ends after one minute, so the time played and the time last played are the
    // same number further down.
    recordPlayFacts(library.paths(), u"Quest"_s, {record(1, RecordKind::Session, 0, minute)});
    ProjectSession session;
    session.startUp(library.path(QString()));
    // Row 0 is Quest, the first in the list.
    session.renameProject(0, u"Quest II"_s);
    const LibraryFacts facts = LibraryFacts::read(library.paths());
    QCOMPARE(facts.of(u"Quest II"_s).play, (PlayFacts{1, minute, minute}));
    // The old name must keep nothing, or a new project called Quest would begin with another one's
    // hours.
    QCOMPARE(facts.of(u"Quest"_s).play, PlayFacts());
}

void TestProjectLibrary::favouritesAndTagsAreStoredAndFiltered() {
    Library library;
    // Works on the paths alone; no session has to be open to change the facts.
    ProjectLibrary projects(library.paths());
    QSignalSpy told(&projects, &ProjectLibrary::factsChanged);
    projects.setFavourite(u"Quest"_s, true);
    // Four tags go in and two are kept: blanks around a tag are cut, "adventure" repeats
    // "Adventure" but for its case and is dropped, and so is the empty one. The first spelling
    // stays.
    projects.setTags(u"Quest"_s, {u" Adventure "_s, u"sierra"_s, u"adventure"_s, u""_s});
    projects.setTags(u"Racer"_s, {u"Racing"_s, u"Sierra"_s});
    // One signal for each call, however many keys it writes.
    QCOMPARE(told.count(), 3);

    // New keys go to the end of the project's own section, before the next heading. Everything
    // else keeps its bytes, even the blanks around an equals sign.
    QCOMPARE(library.index(), library.withGames("[default]\r\nfile=0\r\n; kept as it is\r\n"
                                                "[Quest]\r\nfiledir = GAMES/quest/QUEST.EXE\r\n"
                                                "lang=0\r\nother=kept\r\nfavourite=1\r\n"
                                                "tag1=\"Adventure\"\r\ntag2=\"sierra\"\r\n"
                                                "[Racer]\r\nfiledir=GAMES/racer\r\n"
                                                "tag1=\"Racing\"\r\ntag2=\"Sierra\"\r\n"));
    const LibraryFacts facts = LibraryFacts::read(library.paths());
    QVERIFY(facts.of(u"quest"_s).library.favourite); // names match as sections do
    QCOMPARE(facts.of(u"Quest"_s).library.tags, (QStringList{u"Adventure"_s, u"sierra"_s}));
    // The tags of all projects, sorted and without repeats: Quest's "sierra" and Racer's "Sierra"
    // make one entry.
    QCOMPARE(facts.tags(), (QStringList{u"Adventure"_s, u"Racing"_s, u"Sierra"_s}));

    // The names a filter lets through. Its first field asks for favourites only, and its second is
    // a tag, where an empty one lets every project pass.
    const auto shown = [&facts](const FactsFilter& filter) {
        QStringList names;
        for (const QString& name : {u"Quest"_s, u"Racer"_s})
            if (filter.matches(facts.of(name)))
                names << name;
        return names;
    };
    QCOMPARE(shown({true, {}}), QStringList{u"Quest"_s});
    // Case does not matter, so this finds "sierra" and "Sierra" alike.
    QCOMPARE(shown({false, u"SIERRA"_s}), (QStringList{u"Quest"_s, u"Racer"_s}));
    QCOMPARE(shown({false, u"racing"_s}), QStringList{u"Racer"_s});
    // Both conditions have to hold: Quest is a favourite without this tag, and Racer has the tag
    // but is no favourite.
    QCOMPARE(shown({true, u"racing"_s}), QStringList());
    QCOMPARE(shown({false, u"Puzzle"_s}), QStringList());

    // A Save of the project keeps the library's keys.
    ProjectSession session;
    session.startUp(library.path(QString()));
    QVERIFY(session.select(0));
    // Saves default settings, which have nothing to do with the library. The facts read before the
    // Save are then compared with those after it.
    session.save(EmulatorSettings());
    QCOMPARE(LibraryFacts::read(library.paths()).of(u"Quest"_s).library,
             facts.of(u"Quest"_s).library);
}

// What the user clears goes from the index again: a project whose facts
// were set and cleared has its section as before, byte for byte.
void TestProjectLibrary::clearingAFactGivesTheIndexBackByteForByte() {
    Library library;
    const QString picture = library.path(u"box.png"_s);
    writeBytes(picture, "png");
    ProjectLibrary projects(library.paths());
    projects.setFavourite(u"Quest"_s, true);
    projects.setTags(u"Quest"_s, {u"a"_s, u"b"_s, u"c"_s});
    projects.setPicture(u"Quest"_s, picture);
    // From three tags to one: tag2 and tag3 have to go, and tag1 now holds "b". Leftover lines
    // would bring back cleared tags on the next read.
    projects.setTags(u"Quest"_s, {u"b"_s});
    QCOMPARE(projects.factsOf(u"Quest"_s).library.tags, QStringList{u"b"_s});
    QCOMPARE(projects.factsOf(u"Quest"_s).library.picture, picture);
    // Clearing removes the key. A favourite=0 or an empty picture line left in the index would
    // fail the comparison below.
    projects.setFavourite(u"Quest"_s, false);
    projects.setTags(u"Quest"_s, {});
    projects.setPicture(u"Quest"_s, QString());
    QCOMPARE(library.index(), library.indexBefore());
}

void TestProjectLibrary::hostileTagsAreStoredAsGiven_data() {
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("stored");
    QTest::newRow("markup") << u"<b>bold</b> & <img src=x>"_s << u"<b>bold</b> & <img src=x>"_s;
    // Looks like the heading of Racer's section, and must remain the text of a tag.
    QTest::newRow("brackets and equals") << u"[Racer] x=1"_s << u"[Racer] x=1"_s;
    QTest::newRow("escape byte") << u"\x1b[31mred"_s << u"\x1b[31mred"_s;
    QTest::newRow("letters") << u"Abenteuer äöü 日本"_s << u"Abenteuer äöü 日本"_s;
    QTest::newRow("line feed") << u"one\ntwo"_s << u"one two"_s;
    // The tab in front and the blank at the end are cut, and CR and LF together become one blank,
    // which leaves "one two".
    QTest::newRow("CR and tab") << u"\tone\r\ntwo "_s << u"one two"_s;
    // The index writes tags in quotes, so the tag's own pair has to be told from the pair around
    // it when read back.
    QTest::newRow("quotes at the ends") << u"\"quoted\""_s << u"\"quoted\""_s;
}

// A tag is stored as given, blanks and line breaks made single blanks.
void TestProjectLibrary::hostileTagsAreStoredAsGiven() {
    QFETCH(QString, tag);
    QFETCH(QString, stored);
    Library library;
    ProjectLibrary projects(library.paths());
    projects.setTags(u"Quest"_s, {tag});
    QCOMPARE(LibraryFacts::read(library.paths()).of(u"Quest"_s).library.tags, QStringList{stored});
    // Racer's section follows Quest's. A tag that broke out of its line could end up there, so it
    // is checked to be empty.
    QCOMPARE(LibraryFacts::read(library.paths()).of(u"Racer"_s).library, LibraryEntry());
}

// A file whose name holds a line feed is a file like any other, but its
// path cannot be stored in a line of the index: refused, nothing changed.
void TestProjectLibrary::aPathWithALineBreakIsRefused() {
    Library library;
    // Linux allows a line feed in a file name, so the file really exists and the refusal cannot
    // come from a missing file.
    const QString picture = library.path(u"evil\nname.png"_s);
    writeBytes(picture, "png");
    ProjectLibrary projects(library.paths());
    // Each call that stores a path has to refuse it, as either would split its line of the index
    // in two.
    QVERIFY_THROWS_EXCEPTION(Error, projects.setPicture(u"Quest"_s, picture));
    QVERIFY_THROWS_EXCEPTION(Error, projects.addExtra(u"Quest"_s, picture));
    QCOMPARE(library.index(), library.indexBefore());
}

void TestProjectLibrary::anUnlistedProjectGetsNothing() {
    Library library;
    ProjectLibrary projects(library.paths());
    // The project list decides which projects exist. An unlisted name must not get a section in
    // the index as a side effect.
    QVERIFY_THROWS_EXCEPTION(Error, projects.setFavourite(u"Gone"_s, true));
    QCOMPARE(library.index(), library.indexBefore());
}

void TestProjectLibrary::pictureIsARegularFileOrNothing() {
    Library library;
    ProjectLibrary projects(library.paths());
    QDir().mkpath(library.path(u"folder.png"_s));
    // Opening a FIFO to read waits until something writes to it, so the kind of file has to be
    // found out without opening it or the test would hang.
    QVERIFY(::mkfifo(QFile::encodeName(library.path(u"fifo.png"_s)).constData(), 0600) == 0);
    for (const QString& notAPicture : {library.path(u"folder.png"_s), library.path(u"fifo.png"_s),
                                       library.path(u"missing.png"_s)})
        QVERIFY_THROWS_EXCEPTION(Error, projects.setPicture(u"Quest"_s, notAPicture));
    QCOMPARE(library.index(), library.indexBefore());

    // The screenshots it offers: the capture folder's pictures, newest first.
    const QString captures = library.paths().captureFolder(u"Quest"_s);
    QDir().mkpath(captures);
    writeBytes(captures + u"/quest_000.png"_s, "old");
    writeBytes(captures + u"/quest_001.png"_s, "new");
    // A sound recording in the same folder, which must not be offered as a picture.
    writeBytes(captures + u"/quest_000.wav"_s, "sound");
    QFile older(captures + u"/quest_000.png"_s);
    QVERIFY(older.open(QIODevice::ReadWrite));
    // Both files are written within moments of each other and could carry the same time. Setting
    // this one back by 60 seconds makes "newest first" certain, and puts the higher number first.
    QVERIFY(older.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                              QFileDevice::FileModificationTime));
    older.close();
    QCOMPARE(projects.screenshots(u"Quest"_s),
             (QStringList{captures + u"/quest_001.png"_s, captures + u"/quest_000.png"_s}));
    projects.setPicture(u"Quest"_s, projects.screenshots(u"Quest"_s).constFirst());
    QCOMPARE(LibraryFacts::read(library.paths()).of(u"Quest"_s).library.picture,
             captures + u"/quest_001.png"_s);
}

void TestProjectLibrary::extraKindFromTypeAndName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<ExtraKind>>("kind");
    // The empty optional: the file is no extra.
    const auto no = std::optional<ExtraKind>();
    QTest::newRow("manual pdf") << u"MANUAL.PDF"_s << std::optional(ExtraKind::Manual);
    QTest::newRow("German manual") << u"Handbuch.pdf"_s << std::optional(ExtraKind::Manual);
    QTest::newRow("readme txt") << u"README.TXT"_s << std::optional(ExtraKind::Readme);
    QTest::newRow("read.me") << u"READ.ME"_s << std::optional(ExtraKind::Readme);
    QTest::newRow("readme without type") << u"README"_s << std::optional(ExtraKind::Readme);
    // The type decides before the name: a program is no extra even when it is called README or,
    // below, HELP.
    QTest::newRow("readme program") << u"README.EXE"_s << no;
    QTest::newRow("code wheel picture")
        << u"Code_Wheel.jpg"_s << std::optional(ExtraKind::CodeWheel);
    // A picture counts only if its name tells what it shows. TITLE.GIF further down has the same
    // type but is taken for the game's own graphics.
    QTest::newRow("map gif") << u"map.gif"_s << std::optional(ExtraKind::Map);
    QTest::newRow("reference card html")
        << u"reference card.html"_s << std::optional(ExtraKind::ReferenceCard);
    QTest::newRow("refcard") << u"REFCARD.DOC"_s << std::optional(ExtraKind::ReferenceCard);
    QTest::newRow("help htm") << u"help.htm"_s << std::optional(ExtraKind::Help);
    // Text types are the other way round: without a telling name they still count, as a plain
    // document.
    QTest::newRow("any document") << u"ORDER.TXT"_s << std::optional(ExtraKind::Document);
    QTest::newRow("rtf document") << u"notes.rtf"_s << std::optional(ExtraKind::Document);
    QTest::newRow("game graphics") << u"TITLE.GIF"_s << no;
    QTest::newRow("game bitmap") << u"SPRITES.BMP"_s << no;
    QTest::newRow("program") << u"QUEST.EXE"_s << no;
    QTest::newRow("help program") << u"HELP.COM"_s << no;
    QTest::newRow("data") << u"MAP.DAT"_s << no;
}

void TestProjectLibrary::extraKindFromTypeAndName() {
    QFETCH(QString, name);
    QFETCH(std::optional<ExtraKind>, kind);
    // Judged by the name alone, so no file has to exist for these rows.
    QCOMPARE(extraKindOf(name), kind);
}

// The target's folder and an image's folder are looked in; links are judged
// where they lead, only regular files count, and the walk stops at its
// depth.
void TestProjectLibrary::extrasAreFoundInTheGameFoldersOnly() {
    const QTemporaryDir dir;
    const auto at = [&dir](const QString& relative) { return dir.filePath(relative); };
    // The walk ends between the last two levels: map.gif in DOCS/deep is two folders below game
    // and is found, while HELP.TXT in deeper is one too far.
    for (const char* folder : {"game/DOCS/deep/deeper", "images", "outside"})
        QDir(dir.path()).mkpath(QLatin1String(folder));
    for (const char* file : {"game/QUEST.EXE", "game/MANUAL.PDF", "game/DOCS/README.TXT",
                             "game/DOCS/deep/map.gif", "game/DOCS/deep/deeper/HELP.TXT",
                             "images/Code Wheel.png", "images/disc.cue", "outside/secret.txt"})
        writeBytes(at(QLatin1String(file)), "x");
    // The first link leads to a file outside the game's folder and must not be listed. The second
    // stays inside and counts as a manual under its own name. The third would lead the whole walk
    // outside.
    QVERIFY(QFile::link(at(u"outside/secret.txt"_s), at(u"game/LINKOUT.TXT"_s)));
    QVERIFY(QFile::link(at(u"game/MANUAL.PDF"_s), at(u"game/MANUAL COPY.PDF"_s)));
    QVERIFY(QFile::link(at(u"outside"_s), at(u"game/OUTSIDE"_s)));
    // This FIFO and the folder after it have names that would make them documents, so only their
    // kind can keep them out.
    QVERIFY(::mkfifo(QFile::encodeName(at(u"game/FIFO.TXT"_s)).constData(), 0600) == 0);
    QDir().mkpath(at(u"game/FOLDER.TXT"_s));

    ProjectEntry entry;
    entry.target = at(u"game/QUEST.EXE"_s);
    ProjectDrive disc;
    disc.letter = 'D';
    disc.kind = DriveKind::CdromImages;
    disc.paths = {QFile::encodeName(at(u"images/disc.cue"_s))};
    entry.drives = {disc};
    // Each file of the project stands for the folder it is in: QUEST.EXE gives game, and the disc
    // image gives images.
    QCOMPARE(extraFolders(entry), (QStringList{at(u"game"_s), at(u"images"_s)}));

    // The extras come back with links resolved, and the temporary folder may itself lie behind a
    // link.
    const QString game = QFileInfo(at(u"game"_s)).canonicalFilePath();
    const QString images = QFileInfo(at(u"images"_s)).canonicalFilePath();
    // The order is part of the check: what was found in the target's folder comes before what lies
    // beside the image.
    QCOMPARE(findExtras(extraFolders(entry), {}),
             (QList<ProjectExtra>{{game + u"/MANUAL COPY.PDF"_s, ExtraKind::Manual},
                                  {game + u"/MANUAL.PDF"_s, ExtraKind::Manual},
                                  {game + u"/DOCS/README.TXT"_s, ExtraKind::Readme},
                                  {game + u"/DOCS/deep/map.gif"_s, ExtraKind::Map},
                                  {images + u"/Code Wheel.png"_s, ExtraKind::CodeWheel}}));
}

void TestProjectLibrary::extrasAddedAndRemoved() {
    Library library;
    // Canonical, as the paths of found extras are; otherwise the comparisons could fail on a
    // temporary folder reached through a link.
    const QString game = QFileInfo(library.path(QString())).canonicalFilePath() + u"/game"_s;
    QDir().mkpath(game);
    writeBytes(game + u"/GAME.EXE"_s, "x");
    writeBytes(game + u"/README.TXT"_s, "x");
    writeBytes(library.path(u"scan page 1.jpg"_s), "x");
    writeBytes(library.path(u"notes.odt"_s), "x");
    // Points Racer at this folder instead of its empty one, so that there is an extra to find.
    QByteArray index = library.indexBefore();
    index.replace(QFile::encodeName(library.path(u"games/racer"_s)), QFile::encodeName(game));
    writeBytes(library.path(u"projekt.INI"_s), index);
    ProjectLibrary projects(library.paths());
    // The last field tells how an extra came into the list: false for one found in the folders,
    // true for one the user added.
    const ProjectExtra readme{game + u"/README.TXT"_s, ExtraKind::Readme, false};
    QCOMPARE(projects.extras(u"Racer"_s), QList<ProjectExtra>{readme});

    const QString scan = QFileInfo(library.path(u"scan page 1.jpg"_s)).absoluteFilePath();
    const QString notes = QFileInfo(library.path(u"notes.odt"_s)).absoluteFilePath();
    projects.addExtra(u"Racer"_s, scan);
    projects.addExtra(u"Racer"_s, notes);
    projects.addExtra(u"Racer"_s, readme.path); // found already: nothing to keep
    // Adding the readme stored nothing: it is listed once and still as found. The notes come
    // before the scan although they were added later, so the list does not follow the order of
    // adding.
    QCOMPARE(projects.extras(u"Racer"_s),
             (QList<ProjectExtra>{
                 readme, {notes, ExtraKind::Document, true}, {scan, ExtraKind::Picture, true}}));
    // Like a picture, an extra has to be a regular file, so a folder is refused.
    QVERIFY_THROWS_EXCEPTION(Error, projects.addExtra(u"Racer"_s, game));

    // Two ways to remove: the readme would be found again on the next walk, so its path is kept as
    // removed, whereas the scan only has to lose its entry among the added ones.
    projects.removeExtra(u"Racer"_s, readme.path);
    projects.removeExtra(u"Racer"_s, scan);
    QCOMPARE(projects.extras(u"Racer"_s),
             (QList<ProjectExtra>{{notes, ExtraKind::Document, true}}));
    QCOMPARE(projects.factsOf(u"Racer"_s).library.removedExtras, QStringList{readme.path});
    QCOMPARE(projects.factsOf(u"Racer"_s).library.addedExtras, QStringList{notes});
    // Added again, a removed one is found again and no longer kept as removed.
    projects.addExtra(u"Racer"_s, readme.path);
    QCOMPARE(projects.factsOf(u"Racer"_s).library.removedExtras, QStringList());
    QVERIFY(projects.extras(u"Racer"_s).contains(readme));
}

// A data folder of an older version, without the library's keys: loaded and
// started, its list, index and configuration file keep their bytes (the
// records and the summary are files of their own); the launch file is the
// same with every library key set.
void TestProjectLibrary::anOlderDataFolderLoadsAndStartsByteForByte() {
    const QTemporaryDir bin;
    const StandIn dosbox = writeStandIn(bin.path(), u"dosbox"_s);
    const SearchPath searchPath(bin.path());
    Library library;
    const QByteArray config = "[cpu]\r\ncycles=max\r\n[autoexec]\r\necho hi\r\n";
    writeBytes(library.path(u"config/Quest.ini"_s), config);
    const QMap<QString, QByteArray> before = filesUnder(library.path(QString()));

    // Declared outside the block, which ends the first session before the files are compared; the
    // text is needed again at the end.
    QByteArray launchFile;
    {
        ProjectSession session;
        session.startUp(library.path(QString()));
        QVERIFY(session.select(0));
        QVERIFY(session.start(QString()));
        launchFile = dosbox.lastConfText();
        QCOMPARE(LibraryFacts::read(library.paths()).of(u"Quest"_s).library, LibraryEntry());
    }
    QMap<QString, QByteArray> after = filesUnder(library.path(QString()));
    // Takes out the session records and the summary, the files a start may create. erase returns
    // the next position, so the loop steps on by itself only when it keeps an entry.
    for (auto it = after.begin(); it != after.end();)
        it = it.key().startsWith(u"sessions/"_s) || it.key() == u"projekt.played"_s
                 ? after.erase(it)
                 : std::next(it);
    QCOMPARE(after, before);
    // The loop above would also hide a summary that was never written, so its presence is checked
    // separately.
    QVERIFY(QFileInfo::exists(playSummaryPath(library.paths())));

    // The same project with every library key: the same launch file.
    ProjectLibrary projects(library.paths());
    writeBytes(library.path(u"box.png"_s), "png");
    projects.setFavourite(u"Quest"_s, true);
    projects.setTags(u"Quest"_s, {u"Adventure"_s});
    projects.setPicture(u"Quest"_s, library.path(u"box.png"_s));
    projects.addExtra(u"Quest"_s, library.path(u"box.png"_s));
    // A new session, so that the keys just written are read from the index and not missed in an
    // older state.
    ProjectSession session;
    session.startUp(library.path(QString()));
    QVERIFY(session.select(0));
    QVERIFY(session.start(QString()));
    // lastConfText now belongs to the second start. Favourite, tags, picture and extras are for
    // the library, and nothing of them may reach DOSBox.
    QCOMPARE(dosbox.lastConfText(), launchFile);
}

// A Save writes the same bytes whether or not the project holds library
// keys, and keeps those keys as they are.
void TestProjectLibrary::aSaveIsTheSameWithTheLibraryKeys() {
    const QByteArray config = "[cpu]\r\ncycles=max\r\n[autoexec]\r\necho hi\r\n";
    // One complete Save in a data folder of its own, with or without library keys; gives back the
    // index and the settings file it leaves.
    const auto saved = [&config](bool withKeys) {
        Library library;
        writeBytes(library.path(u"config/Quest.ini"_s), config);
        if (withKeys) {
            ProjectLibrary projects(library.paths());
            projects.setFavourite(u"Quest"_s, true);
            projects.setTags(u"Quest"_s, {u"Adventure"_s});
        }
        ProjectSession session;
        EmulatorSettings loaded;
        // Selecting the project sends its settings through this signal. They are saved again
        // unchanged, as a user would who only presses Save.
        connect(&session, &ProjectSession::settingsLoaded,
                [&loaded](const EmulatorSettings& settings) { loaded = settings; });
        session.startUp(library.path(QString()));
        // QVERIFY leaves its function with a bare return, which a lambda that returns a pair does
        // not allow; the inner one returns nothing.
        [&] { QVERIFY(session.select(0)); }();
        session.save(loaded);
        // The two runs have different temporary folders, so their paths are turned back into GAMES
        // before the bytes are compared.
        return std::pair(
            library.index().replace(QFile::encodeName(library.path(u"games"_s)), "GAMES"),
            library.read(u"config/Quest.ini"_s));
    };
    const auto [plainIndex, plainConfig] = saved(false);
    auto [keyedIndex, keyedConfig] = saved(true);
    QCOMPARE(keyedConfig, plainConfig);
    // Needed before the last comparison: if the Save had lost the keys, replace would find
    // nothing, and the two indexes would be equal all the same.
    QVERIFY(keyedIndex.contains("favourite=1\r\ntag1=\"Adventure\"\r\n"));
    QCOMPARE(keyedIndex.replace("favourite=1\r\ntag1=\"Adventure\"\r\n", ""), plainIndex);
}

QTEST_GUILESS_MAIN(TestProjectLibrary)
#include "tst_project_library.moc"
