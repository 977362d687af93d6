#pragma once
// The sessions of one project as the data folder keeps them, in a folder of
// the project's own (sessions/<project>/): one record file per session
// (000001.record, ...), the content its version keeps (content/<hash>), and
// while a session is open the look taken at its Start (open.look). Record
// 0 holds the places as the first Start found them (for a project imported
// from an archive: the files as unpacked), and later the versions dropped
// to keep within the size limit, folded into it.
//
// Writes are ordered so that a kill leaves no half version: the content
// first, each file synced under its hash, then the record renamed into
// place, which makes the version visible; the open look goes last. A look
// left behind by a killed Kelvarin is finished by the next Start of the
// project, or dropped when its record exists already.
//
// The state "after record k" of a file is its content as the records up to
// k kept it; a restore brings it back for the files any record names, and
// first keeps the files it replaces as a record of their own, which a
// restore of that record brings back; the files and both records change as
// one (history/restore_journal.h).

#include "history/content_store.h"
#include "history/folder_look.h"
#include "history/session_record.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace kelvarin {

// A session between its Start and its record.
struct OpenSession {
    int number = 0;
    qint64 startedMs = 0;
    QString emulator;
    PlacesLook before;
};

struct RestoreOutcome {
    int beforeRestore = -1; // the record that undoes it; -1 when nothing changed
    int restored = 0;       // files written or removed
    QStringList notes;      // files left as they are, and why
};

class ProjectHistory {
public:
    explicit ProjectHistory(QString folder);

    const QString& folder() const { return folder_; }
    // Every record, by number; files that are not whole records are left out.
    QList<SessionRecord> records() const;
    std::optional<SessionRecord> record(int number) const;
    int nextNumber() const;

    // Keeps `session` until its record is written; its look goes to the
    // disk without a wait: a crash loses only this record.
    void open(const OpenSession& session) const;
    std::optional<OpenSession> openSession() const;
    // Writes the record of the open session from the look `after`, keeping
    // the content of what was created and changed as its version, then
    // drops the oldest versions beyond `limitBytes`, saying so in the
    // record's notes. When the project has no records yet, the state before
    // the session is first kept as record 0 from what did not change.
    SessionRecord close(const OpenSession& session, const PlacesLook& after,
                        const QString& exitStatus, qint64 limitBytes) const;
    // Keeps the files of `place` as record 0, the state a project imported
    // from `archive` had when it was unpacked, before its first session.
    // Throws Error, keeping nothing, when the project has records already or
    // a file cannot be kept.
    void keepUnpacked(const WritablePlace& place, const QString& archive) const;
    // Forgets the open session: no record.
    void cancel() const;
    // Drops an open session whose record was written before a kill.
    bool finishedAlready(const OpenSession& session) const;

    // The state after record `number`, of every file (absolute paths as the
    // file system spells them) or of those `chosen`.
    // Made as one change (history/restore_journal.h); call finishRestore
    // first.
    RestoreOutcome restore(int number, const QList<QByteArray>& chosen, qint64 limitBytes) const;
    // Finishes or undoes a restore a kill cut short, if one did.
    void finishRestore() const;

    // The bytes the kept content takes.
    qint64 keptBytes() const;

private:
    QString recordPath(int number) const;
    QString openLookPath() const;
    void write(const SessionRecord& record) const;
    QList<int> recordNumbers() const;
    // Drops versions while they take more than `limitBytes`. The bytes kept
    // are noted beside the records with the newest record they count;
    // `added` bytes of content new since that record are counted on top of
    // them, else every record is read.
    QStringList dropBeyond(qint64 limitBytes, qint64 added = -1) const;
    QStringList dropOldest(qint64 limitBytes) const;
    QString keptNotePath() const;
    // Record 0 of the files `look` found, but those `left`, their content
    // kept, and how many could not be kept.
    struct FirstState {
        SessionRecord record;
        int notKept = 0;
    };
    FirstState firstState(const PlacesLook& look, const QSet<std::pair<int, QByteArray>>& left,
                          qint64 ms) const;
    void removeUnreferencedContent() const;

    QString folder_;
    ContentStore content_;
};

// The record's files as "C: SAVES/GAME.SAV" texts, by change.
QString placeLabel(const SessionRecord& record, const RecordedFile& file);

} // namespace kelvarin
