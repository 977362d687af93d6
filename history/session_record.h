#pragma once
// The record of one session of a project (one run of the emulator, from
// Start to its end), of a restore, or of the state found at the first Start:
// when, which emulator, how it ended, the places it could write, and each
// file created, changed or deleted, with sizes and the hash of the content
// kept of it. Kept as a text file of its own in the data folder; every path
// and text is stored percent-encoded, so that no byte of a file name can
// break a line.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "history/folder_look.h"

namespace kelvarin {

enum class RecordKind : quint8 {
    Session,       // a run of the emulator
    BeforeRestore, // the files a restore replaced, as they were
    Restore,       // the files as a restore left them
    FirstState,    // the places as the first Start found them
};

struct RecordedFile {
    int place = 0;
    QByteArray path; // relative to the place's folder
    Change change = Change::Changed;
    qint64 sizeBefore = -1; // -1: there was none
    qint64 sizeAfter = -1;  // -1: there is none
    EntryKind kindAfter = EntryKind::File;
    QByteArray content; // hash of the content kept; empty: none kept

    friend bool operator==(const RecordedFile&, const RecordedFile&) = default;
};

struct SessionRecord {
    int number = 0;
    RecordKind kind = RecordKind::Session;
    qint64 startedMs = 0; // since the epoch, UTC
    qint64 endedMs = 0;
    QString emulator;      // e.g. "/usr/bin/dosbox (DOSBox 0.74-3)"
    QString exitStatus;    // e.g. "exit code 0"
    int restoredFrom = -1; // for a restore: the record whose state it brought back
    QList<WritablePlace> places;
    QList<RecordedFile> files;
    bool versionKept = false; // its files' content is kept and can be restored
    QStringList notes;        // what the record could not do, e.g. a place not read whole
    QString unpackedFrom;     // record 0 of a project imported from an archive: the archive

    friend bool operator==(const SessionRecord&, const SessionRecord&) = default;
};

QByteArray recordText(const SessionRecord& record);
// Nothing when `text` is not a whole record (a file cut short or not one).
std::optional<SessionRecord> parseRecord(const QByteArray& text);

// A file's path as the file system spells it: its place's folder and its
// relative path.
QByteArray filePath(const WritablePlace& place, const QByteArray& relative);

} // namespace kelvarin
