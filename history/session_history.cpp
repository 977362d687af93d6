/*
 * Keeps a project's past as numbered records and a store of contents named by hash, and puts files
 * back to the state after a chosen record. open saves the look taken before a session; close
 * compares it with a later look, keeps the changed contents, writes the record and removes the
 * saved look. Record 0 holds the first state, and replay adds up the records in number order to
 * find a later one. dropBeyond holds the kept bytes to a limit by folding old versions into record
 * 0. Contents are stored before the record that names them is written.
 */
#include "history/session_history.h"

#include "history/restore_journal.h"
#include "store/error.h"
#include "store/file_io.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin {

namespace {

constexpr quint32 openLookFormat = 1;

// openLookFrom reads the fields back in just this order, so a change here needs the same change
// there and a new openLookFormat. Each list is a count followed by its items, and looks[p] belongs
// to places[p].
QByteArray openLookBytes(const OpenSession& session) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << openLookFormat << qint32(session.number) << session.startedMs << session.emulator
        << session.before.takenAtNs << qint64(session.before.places.size());
    for (qsizetype p = 0; p < session.before.places.size(); ++p) {
        const WritablePlace& place = session.before.places[p];
        const PlaceLook& look = session.before.looks[p];
        out << place.label << place.folder << place.file << look.complete
            << qint64(look.entries.size());
        for (const LookEntry& entry : look.entries)
            out << entry.path << entry.facts.size << entry.facts.modifiedNs
                << entry.facts.fileNumber << quint8(entry.facts.kind) << entry.facts.hash;
    }
    return bytes;
}

// Another format number, a count out of range or data that ends early gives nothing, so a damaged
// look reads as no open session.
std::optional<OpenSession> openLookFrom(const QByteArray& bytes) {
    QDataStream in(bytes);
    quint32 format = 0;
    qint32 number = 0;
    OpenSession session;
    qint64 places = 0;
    in >> format >> number >> session.startedMs >> session.emulator >> session.before.takenAtNs >>
        places;
    if (format != openLookFormat || in.status() != QDataStream::Ok || places < 0 || places > 1000)
        return std::nullopt;
    session.number = number;
    for (qint64 p = 0; p < places; ++p) {
        WritablePlace place;
        PlaceLook look;
        qint64 count = 0;
        in >> place.label >> place.folder >> place.file >> look.complete >> count;
        session.before.places.append(place);
        // The count comes from the file, so it is bounded before it drives the loop; one outside
        // the range rejects the whole look.
        if (count < 0 || count > maxLookEntries)
            return std::nullopt;
        // Once the data runs out, each further read only yields empty values, so the status is
        // tested at each entry. The test after the loops then rejects what was read.
        for (qint64 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            LookEntry entry;
            quint8 kind = 0;
            in >> entry.path >> entry.facts.size >> entry.facts.modifiedNs >>
                entry.facts.fileNumber >> kind >> entry.facts.hash;
            entry.facts.kind = EntryKind(kind);
            look.entries.append(std::move(entry));
        }
        session.before.looks.append(std::move(look));
    }
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return session;
}

// A file's state as the records give it: the hash of its content, or
// nothing when it is absent.
using FileState = std::optional<QByteArray>;

struct FileAt {
    WritablePlace place;
    QByteArray path;
};

// Adds the places of `from` to `places`, each once; returns their indexes
// there, in the order of `from`.
QList<int> mergedPlaces(QList<WritablePlace>& places, const QList<WritablePlace>& from) {
    // With `places` [A] and `from` [B, A], B is appended, `places` becomes [A, B] and the result
    // is [1, 0].
    QList<int> indexes;
    for (const WritablePlace& place : from) {
        qsizetype at = places.indexOf(place);
        if (at < 0) {
            at = places.size();
            places.append(place);
        }
        indexes.append(int(at));
    }
    return indexes;
}

// The states the kept records up to `last` give, by absolute path.
QHash<QByteArray, FileState> replay(const QList<SessionRecord>& records, int last) {
    QHash<QByteArray, FileState> states;
    // This relies on rising numbers, as records() gives them: a later entry overwrites an earlier
    // one for the same path, and the loop can stop at the first number past `last`.
    for (const SessionRecord& record : records) {
        if (record.number > last)
            break;
        if (!record.versionKept)
            continue;
        for (const RecordedFile& file : record.files) {
            // file.place counts within its own record's places, so entries of different records
            // are matched by absolute path and not by index.
            const QByteArray path = filePath(record.places[file.place], file.path);
            // A path ends in one of three ways: nullopt means the file was absent, a hash means it
            // held that content, and no entry means its content is not known. If record 1 gives a
            // hash and record 2 a change without content, the state at 1 is that hash and at 2
            // there is no entry.
            if (file.change == Change::Deleted)
                states.insert(path, std::nullopt);
            else if (!file.content.isEmpty())
                states.insert(path, file.content);
            else
                states.remove(path);
        }
    }
    return states;
}

// A size of -1 says there is no file on that side: a created file has none before, a deleted one
// none after. The content stays empty here; close fills it in once the bytes are kept.
RecordedFile recordedChange(const EntryChange& change) {
    RecordedFile file;
    file.place = change.place;
    file.path = change.path;
    file.change = change.change;
    file.sizeBefore = change.change == Change::Created ? -1 : change.before.size;
    file.sizeAfter = change.change == Change::Deleted ? -1 : change.after.size;
    file.kindAfter = change.after.kind;
    return file;
}

QString notKeptNote(const QString& label, const QByteArray& path) {
    return QCoreApplication::translate("kelvarin", "%1 %2 is not a regular file: not kept")
        .arg(label, QString::fromUtf8(path));
}

} // namespace

// content_ is built from folder_ and not from the parameter, which has been moved from by then, so
// folder_ has to be declared before content_ in the class.
ProjectHistory::ProjectHistory(QString folder)
    : folder_(std::move(folder))
    , content_(folder_ + QStringLiteral("/content")) {}

// Number 7 gives 000007.record. The zeros make name order the same as number order up to 999999,
// and the restore journal accepts only names of six digits.
QString ProjectHistory::recordPath(int number) const {
    return folder_ + u'/' + QStringLiteral("%1.record").arg(number, 6, 10, QLatin1Char('0'));
}

QString ProjectHistory::openLookPath() const {
    return folder_ + QStringLiteral("/open.look");
}

QList<SessionRecord> ProjectHistory::records() const {
    QList<SessionRecord> records;
    // A record that cannot be read or parsed is left out below, so a position in the list does not
    // tell a record's number.
    const QStringList names =
        QDir(folder_).entryList({QStringLiteral("*.record")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const std::optional<QByteArray> text = readWholeFile(folder_ + u'/' + name);
        if (std::optional<SessionRecord> record = text ? parseRecord(*text) : std::nullopt)
            records.append(std::move(*record));
    }
    return records;
}

std::optional<SessionRecord> ProjectHistory::record(int number) const {
    const std::optional<QByteArray> text = readWholeFile(recordPath(number));
    return text ? parseRecord(*text) : std::nullopt;
}

// From the names alone: a look before Start reads no record.
QList<int> ProjectHistory::recordNumbers() const {
    QList<int> numbers;
    for (const QString& name :
         QDir(folder_).entryList({QStringLiteral("*.record")}, QDir::Files, QDir::Name)) {
        // The 7 characters cut off are ".record": 000012.record leaves 000012, which is 12. A name
        // that is not a number is skipped.
        bool number = false;
        const int value = name.chopped(7).toInt(&number);
        if (number)
            numbers << value;
    }
    return numbers;
}

// It goes by file names, so a record that does not parse still holds its number and is not
// overwritten. Number 0 is left for the first state: with no records, or only 000000.record, the
// result is 1; after 000007.record it is 8.
int ProjectHistory::nextNumber() const {
    const QList<int> numbers = recordNumbers();
    return numbers.isEmpty() ? 1 : std::max(1, numbers.back() + 1);
}

// The note holds the newest record's number and the total of kept bytes, such as "5 1050";
// dropBeyond reads it and writes it anew.
QString ProjectHistory::keptNotePath() const {
    return folder_ + QStringLiteral("/kept.size");
}

void ProjectHistory::write(const SessionRecord& record) const {
    QDir().mkpath(folder_);
    if (!replaceFile(recordPath(record.number), recordText(record)))
        throw Error(cannotWriteMessage(recordPath(record.number)));
}

// The look is written without a sync. If a crash leaves it cut short, openLookFrom gives nothing
// for it.
void ProjectHistory::open(const OpenSession& session) const {
    QDir().mkpath(folder_);
    if (!replaceFile(openLookPath(), openLookBytes(session), Sync::NotNeeded))
        throw Error(cannotWriteMessage(openLookPath()));
}

std::optional<OpenSession> ProjectHistory::openSession() const {
    const std::optional<QByteArray> bytes = readWholeFile(openLookPath());
    return bytes ? openLookFrom(*bytes) : std::nullopt;
}

void ProjectHistory::cancel() const {
    QFile::remove(openLookPath());
}

// close writes the record before it removes the look, so a kill between the two leaves both. A
// readable record with the session's number shows that the session was closed, and only the look
// is left to remove.
bool ProjectHistory::finishedAlready(const OpenSession& session) const {
    if (!record(session.number))
        return false;
    QFile::remove(openLookPath());
    return true;
}

SessionRecord ProjectHistory::close(const OpenSession& session, const PlacesLook& after,
                                    const QString& exitStatus, qint64 limitBytes) const {
    const QList<EntryChange> changes = changesBetween(session.before, after);
    SessionRecord record{session.number,
                         RecordKind::Session,
                         session.startedMs,
                         QDateTime::currentMSecsSinceEpoch(),
                         session.emulator,
                         exitStatus,
                         -1,
                         after.places,
                         {},
                         true,
                         {},
                         {}};
    // Place and path together name a file here, as the same relative path can occur in two places.
    // The set keeps the session's own changes out of the first state, which is taken from the look
    // after the session.
    QSet<std::pair<int, QByteArray>> touched;
    qint64 added = 0;
    for (const EntryChange& change : changes) {
        RecordedFile file = recordedChange(change);
        touched.insert({file.place, file.path});
        if (change.change != Change::Deleted) {
            const WritablePlace& place = after.places[change.place];
            if (const auto kept = content_.keep(filePath(place, change.path))) {
                file.content = kept->hash;
                // Only content new to the store raises the total, so bytes that another file or
                // record had brought in already add 0.
                added += kept->added ? kept->size : 0;
            } else {
                // The entry still goes into the record, with empty content, which replay reads as
                // a content not known.
                record.notes << notKeptNote(place.label, change.path);
            }
        }
        record.files.append(std::move(file));
    }
    for (qsizetype p = 0; p < after.places.size(); ++p)
        if (!after.looks[p].complete)
            record.notes << QCoreApplication::translate("kelvarin", "%1 was not read whole")
                                .arg(after.places[p].label);
    // Asked before either write, since the records written below would change the answer. Record 0
    // also has to go first: if a kill left only the session's record, the next close would find a
    // record there and not write the first state.
    const bool firstRecord = recordNumbers().isEmpty();
    // What the session did not touch is still as the first Start found it.
    if (firstRecord)
        write(firstState(after, touched, session.startedMs).record);
    write(record);
    // The look goes only once the record is on disk; a kill before that leaves the session open to
    // be closed again.
    QFile::remove(openLookPath());
    // What a copy killed midway left; the project's lock is held.
    for (const QString& name :
         QDir(content_.folder())
             .entryList({QStringLiteral(".kelvarin-*")}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(content_.folder() + u'/' + name);
    // `added` does not include what firstState put into the store, so with the first record -1
    // asks for a full count.
    record.notes += dropBeyond(limitBytes, firstRecord ? -1 : added);
    return record;
}

// Puts the contents into the store but leaves writing the record to the caller. Each file is
// entered as created, with no size before; files in `left` and entries that are not regular files
// are passed over, and notKept counts the files that could not be stored.
ProjectHistory::FirstState ProjectHistory::firstState(const PlacesLook& look,
                                                      const QSet<std::pair<int, QByteArray>>& left,
                                                      qint64 ms) const {
    FirstState first{{0, RecordKind::FirstState, ms, ms, {}, {}, -1, look.places, {}, true, {}, {}},
                     0};
    for (qsizetype p = 0; p < look.places.size(); ++p)
        for (const LookEntry& entry : look.looks[p].entries) {
            if (left.contains({int(p), entry.path}) || entry.facts.kind != EntryKind::File)
                continue;
            if (const auto kept = content_.keep(filePath(look.places[p], entry.path)))
                first.record.files.append({int(p), entry.path, Change::Created, -1, kept->size,
                                           EntryKind::File, kept->hash});
            else
                ++first.notKept;
        }
    return first;
}

// Allowed only while there is no record, because it writes record 0, which would otherwise replace
// a first state that later records build on.
void ProjectHistory::keepUnpacked(const WritablePlace& place, const QString& archive) const {
    if (!recordNumbers().isEmpty())
        throw Error(QCoreApplication::translate("kelvarin", "%1 holds records already")
                        .arg(QDir::toNativeSeparators(folder_)));
    const PlacesLook look = takeLook({place}, {});
    FirstState first = firstState(look, {}, QDateTime::currentMSecsSinceEpoch());
    // It keeps the whole folder or nothing. No record names the contents stored so far, so
    // removeUnreferencedContent clears them before the throw.
    if (first.notKept > 0 || !look.looks.front().complete) {
        removeUnreferencedContent();
        throw Error(QCoreApplication::translate("kelvarin", "%1 could not be kept whole")
                        .arg(QDir::toNativeSeparators(place.folder)));
    }
    first.record.unpackedFrom = archive;
    write(first.record);
}

// Content shared by several files or records is counted once: 10 MB named in records 0 and 3 adds
// 10 MB, not 20. Dropped versions do not count, though their records still list the hashes.
qint64 ProjectHistory::keptBytes() const {
    QSet<QByteArray> hashes;
    qint64 bytes = 0;
    for (const SessionRecord& record : records())
        if (record.versionKept)
            for (const RecordedFile& file : record.files)
                if (!file.content.isEmpty() && !hashes.contains(file.content)) {
                    hashes.insert(file.content);
                    bytes += content_.sizeOf(file.content);
                }
    return bytes;
}

// The oldest version is folded into record 0, which then gives the state
// after it; record 0 itself goes last. Record 0 is written before the
// folded one is marked dropped: a kill between them leaves the version
// twice, which gives the same states.
QStringList ProjectHistory::dropBeyond(qint64 limitBytes, qint64 added) const {
    const QList<int> numbers = recordNumbers();
    const int newest = numbers.isEmpty() ? 0 : numbers.back();
    const QByteArrayList note = readWholeFile(keptNotePath()).value_or(QByteArray()).split(' ');
    // The note can stand in for a full count only if exactly one record came after it, so it must
    // name the second newest. With the note "4 1000", records 4 and 5 as the newest and 50 bytes
    // added, the total is 1050 and no record is read. A missing note splits into one field and
    // fails the test.
    const bool noted = added >= 0 && note.size() == 2 && numbers.size() >= 2 &&
                       note[0].toInt() == numbers[numbers.size() - 2];
    qint64 kept = noted ? note[1].toLongLong() + added : keptBytes();
    QStringList notes;
    if (kept > limitBytes) {
        notes = dropOldest(limitBytes);
        kept = keptBytes();
    }
    // Neither a sync nor a check of the result is needed: a note left out of date names an older
    // record, does not match next time and leads to a full count.
    replaceFile(keptNotePath(), QByteArray::number(newest) + ' ' + QByteArray::number(kept),
                Sync::NotNeeded);
    return notes;
}

QStringList ProjectHistory::dropOldest(qint64 limitBytes) const {
    QStringList notes;
    // Each pass marks one more record as dropped or leaves the loop, so it ends. The records are
    // read anew each time because the pass before has rewritten two of them.
    while (keptBytes() > limitBytes) {
        QList<SessionRecord> all = records();
        const auto oldest = std::find_if(all.begin(), all.end(), [](const SessionRecord& r) {
            return r.versionKept && r.number > 0;
        });
        SessionRecord first =
            !all.isEmpty() && all.front().number == 0
                ? all.front()
                : SessionRecord{0, RecordKind::FirstState, 0, 0, {}, {}, -1, {}, {}, true, {}, {}};
        // No version above 0 is left to fold, so record 0 itself is dropped, and the loop ends
        // because nothing more can go.
        if (oldest == all.end()) {
            first.versionKept = false;
            write(first);
            // The shift by 20 turns bytes into whole MB: 524288000 gives 500.
            notes << QCoreApplication::translate(
                         "kelvarin", "the first state was dropped: versions are limited to %1 MB")
                         .arg(limitBytes >> 20);
            break;
        }
        // The two records number their places separately, so an index of the folded record has to
        // be translated before it is compared with or stored in record 0.
        const QList<int> places = mergedPlaces(first.places, oldest->places);
        for (const RecordedFile& file : oldest->files) {
            const qsizetype at =
                std::find_if(first.files.cbegin(), first.files.cend(),
                             [&](const RecordedFile& f) {
                                 return f.place == places[file.place] && f.path == file.path;
                             }) -
                first.files.cbegin();
            if (at < first.files.size())
                first.files.removeAt(at);
            // The newer entry takes the place of the older one. A deletion is kept as an entry, so
            // that replay knows the file was absent; an entry without content only removes the old
            // one, since what the file then held is not known. If record 0 has a file with hash h1
            // and record 1 has it with h2, record 0 ends with h2 alone.
            if (file.change == Change::Deleted || !file.content.isEmpty()) {
                RecordedFile folded = file;
                folded.place = places[file.place];
                first.files.append(folded);
            }
        }
        write(first);
        oldest->versionKept = false;
        write(*oldest);
        notes << QCoreApplication::translate("kelvarin", "the version of record %1 was dropped: "
                                                         "versions are limited to %2 MB")
                     .arg(oldest->number)
                     .arg(limitBytes >> 20);
    }
    // Contents go only after the rewritten records have stopped naming them. A kill in between
    // leaves files too many in the store, not a record whose content is gone.
    removeUnreferencedContent();
    return notes;
}

void ProjectHistory::removeUnreferencedContent() const {
    // Content that was stored but is not yet named by a written record would be removed too, so
    // this must not run between keeping contents and writing their record.
    QSet<QByteArray> referenced;
    for (const SessionRecord& record : records())
        for (const RecordedFile& file : record.files)
            if (record.versionKept && !file.content.isEmpty())
                referenced.insert(file.content);
    // Temporaries a killed copy left go too: the project's lock is held.
    for (const QString& name : QDir(content_.folder()).entryList(QDir::Files | QDir::Hidden))
        if (!referenced.contains(name.toLatin1()))
            content_.remove(name.toLatin1());
}

// First finds the state wanted for each file the records name, then compares it with the disk,
// then keeps what is there now and hands the whole set to the journal. No game file changes before
// journal.commit, so a throw up to that point leaves them as they were.
RestoreOutcome ProjectHistory::restore(int number, const QList<QByteArray>& chosen,
                                       qint64 limitBytes) const {
    const QList<SessionRecord> all = records();
    const auto chosenRecord = std::find_if(all.cbegin(), all.cend(),
                                           [number](const auto& r) { return r.number == number; });
    if (chosenRecord == all.cend() || !chosenRecord->versionKept)
        throw Error(QCoreApplication::translate("kelvarin", "Nothing was restored: the version "
                                                            "of record %1 is not kept")
                        .arg(number));
    const QHash<QByteArray, FileState> target = replay(all, number);
    // Every file a kept record names, with its place; first appearances
    // after `number` tell whether it was created later.
    QHash<QByteArray, FileAt> named;
    QHash<QByteArray, bool> createdLater;
    for (const SessionRecord& record : all) {
        if (!record.versionKept)
            continue;
        for (const RecordedFile& file : record.files) {
            const QByteArray path = filePath(record.places[file.place], file.path);
            if (named.contains(path))
                continue;
            named.insert(path, {record.places[file.place], file.path});
            // Only the first appearance counts. For a restore of record 2, a file first named in
            // record 4 as created did not exist at 2 and is to be removed; one first named there
            // as changed did exist, but its content at 2 is not known.
            if (record.number > number)
                createdLater.insert(path, file.change == Change::Created);
        }
    }
    // An empty choice means every file the records name, not none.
    const QSet<QByteArray> only(chosen.cbegin(), chosen.cend());
    RestoreOutcome outcome;
    SessionRecord before{nextNumber(),
                         RecordKind::BeforeRestore,
                         QDateTime::currentMSecsSinceEpoch(),
                         0,
                         {},
                         {},
                         number,
                         {},
                         {},
                         true,
                         {},
                         {}};
    // Both records share the start time and the number of the restored record; the restore's own
    // record takes the next number, so replay meets the state before it first.
    SessionRecord after = before;
    after.kind = RecordKind::Restore;
    after.number = before.number + 1;
    struct Write {
        QByteArray path;
        int place;
        QByteArray relative;
        bool exists;
        FileState wanted;
    };
    QList<Write> writes;
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        const QByteArray& path = it.key();
        if (!only.isEmpty() && !only.contains(path))
            continue;
        FileState wanted;
        // No entry in `target` has two meanings, which createdLater tells apart: a file created
        // later keeps the empty `wanted` and is removed, while one whose content is not known is
        // noted and left alone.
        if (const auto found = target.find(path); found != target.end())
            wanted = *found;
        else if (!createdLater.value(path, false)) {
            outcome.notes << QCoreApplication::translate("kelvarin",
                                                         "%1 %2: its content then was not kept")
                                 .arg(it->place.label, QString::fromUtf8(it->path));
            continue;
        }
        struct stat st {};
        const bool exists = ::lstat(path.constData(), &st) == 0;
        // lstat does not follow links, so a symbolic link or a folder at the path is noted and not
        // replaced.
        if (exists && !S_ISREG(st.st_mode)) {
            outcome.notes << notKeptNote(it->place.label, it->path);
            continue;
        }
        // A file that is absent and should be absent compares equal as well, so it leads to no
        // step and no entry in the records.
        const FileState now = exists ? FileState(contentHash(path)) : std::nullopt;
        if (now == wanted)
            continue;
        writes.append(
            {path, mergedPlaces(before.places, {it->place}).front(), it->path, exists, wanted});
    }
    // With nothing to change, no journal and no records are made; the caller gets the notes alone.
    if (writes.isEmpty())
        return outcome;
    // `after` was copied while the list of places was still empty, so it takes the list over now;
    // the indexes in `writes` then hold for both records.
    after.places = before.places;
    QList<RestoredFile> files;
    // An empty hash tells the journal to remove the file.
    for (const Write& write : std::as_const(writes))
        files.append({write.path, write.wanted.value_or(QByteArray())});
    QDir().mkpath(folder_);
    RestoreJournal journal(folder_, content_, files,
                           QFileInfo(recordPath(before.number)).fileName(),
                           QFileInfo(recordPath(after.number)).fileName());
    // The journal must be on disk before any content is kept below. After a kill, finishing that
    // journal is what leads to removeUnreferencedContent, which clears contents that no record
    // came to name.
    journal.begin();
    for (const Write& write : std::as_const(writes)) {
        // Describes the file as it stands now, starting from the case that it is absent: a
        // deletion with no content and no sizes.
        RecordedFile was{write.place, write.relative, Change::Deleted, -1, -1, EntryKind::File, {}};
        if (write.exists) {
            const auto kept = content_.keep(write.path);
            // The throw destroys the journal object, whose destructor removes the journal file
            // again; no target has been touched yet.
            if (!kept)
                throw Error(QCoreApplication::translate("kelvarin",
                                                        "Nothing was restored: %1 cannot be kept")
                                .arg(QString::fromUtf8(write.path)));
            was.change = Change::Changed;
            was.sizeAfter = kept->size;
            was.content = kept->hash;
        }
        before.files.append(was);
        // The copy brings over place, path and kind, and the size after the first record becomes
        // the size before the second. A file of 10 bytes put back to a content of 7 has sizeAfter
        // 10 in `before`, then sizeBefore 10 and sizeAfter 7 in `after`.
        RecordedFile becomes = was;
        becomes.change = write.wanted ? Change::Changed : Change::Deleted;
        becomes.content = write.wanted.value_or(QByteArray());
        becomes.sizeBefore = was.sizeAfter;
        becomes.sizeAfter = write.wanted ? content_.sizeOf(*write.wanted) : -1;
        after.files.append(becomes);
    }
    before.endedMs = QDateTime::currentMSecsSinceEpoch();
    after.endedMs = before.endedMs;
    // The record texts go through the journal and not through write(), so that the records and the
    // game files come into force together.
    const QList<QByteArray> failed = journal.commit(recordText(before), recordText(after));
    outcome.beforeRestore = before.number;
    outcome.restored = int(writes.size() - failed.size());
    for (const QByteArray& path : failed)
        outcome.notes << QCoreApplication::translate("kelvarin", "%1 could not be restored")
                             .arg(QString::fromUtf8(path));
    // Old versions are dropped only now, when the new records are on disk and name the contents
    // this restore has just kept.
    outcome.notes += dropBeyond(limitBytes);
    return outcome;
}

// A restore that was undone may have stored contents for a record that never came, so the store is
// cleared whenever a journal was found. The qualified name is needed to reach the free function
// and not this method.
void ProjectHistory::finishRestore() const {
    if (kelvarin::finishRestore(folder_, content_))
        removeUnreferencedContent();
}

// file.place is an index into the places of this very record, so `file` must come from `record`
// itself.
QString placeLabel(const SessionRecord& record, const RecordedFile& file) {
    const WritablePlace& place = record.places[file.place];
    return place.label + u' ' + QString::fromUtf8(file.path);
}

} // namespace kelvarin
