#pragma once
// The record of every session: before the emulator starts, a look at the
// places the project may write (its folder drives, the target's folder, its
// floppy and hard-disk images; its capture folder and the data folder's
// records left out); after it ends, the same again and the record, made on
// a thread of its own while the caller's event loop keeps running. One
// session per project is recorded at a time: a Start while the project's
// record is being written waits for it, and a Start while its emulator runs
// (here or in another Kelvarin) runs without a record. A restore is refused
// in both cases. Each record written makes the project's line of the play
// summary again (session/project_library.h).

#include "history/session_history.h"
#include "store/project_drives.h"
#include "store/project_store.h"
#include "store/store_paths.h"

#include <QHash>
#include <QLockFile>
#include <QString>
#include <QThread>
#include <memory>
#include <optional>

namespace kelvarin {

// The places a project may write: the target's folder as C: when the
// target is given to the emulator (`targetOnCommandLine`), its folder drives
// and its floppy and hard-disk images; a place inside another one once.
QList<WritablePlace> writablePlaces(const ProjectDrives& drives, const QString& target,
                                    bool targetOnCommandLine);

// Where the emulator writes project `name`'s captures: the folder its
// index entry names, else the data folder's own for it.
QString captureFolderOf(const StorePaths& paths, const QString& name, const ProjectEntry& entry);

// A renamed project's capture folder (the data folder's own), records and
// line of the play summary take its new name; a folder or line the new name
// holds already is not replaced. Call it under the list lock.
void moveSessionFolders(const StorePaths& paths, const QString& from, const QString& to);

// A copy of a project's capture folder (the data folder's own) for its
// duplicate: every regular file below it (links and other entries left
// out) copied into a temporary folder beside it, which place() renames into
// the duplicate's folder; one not placed is removed.
class CapturesCopy {
public:
    // Throws Error, with nothing left, when the duplicate `to` has a capture
    // folder already or a file cannot be copied.
    CapturesCopy(const StorePaths& paths, const QString& from, const QString& to);
    ~CapturesCopy();
    CapturesCopy(const CapturesCopy&) = delete;
    CapturesCopy& operator=(const CapturesCopy&) = delete;

    void place();
    int files() const { return files_; }

private:
    QString temporary_;
    QString target_;
    int files_ = 0;
};

// "3 files changed in C:, 1 in D:"; empty when nothing changed.
QString changesSummary(const SessionRecord& record);
// The changes and then the record's notes (a version dropped, a place not
// read whole), "; " between them; empty when there is neither.
QString endSummary(const SessionRecord& record);

// The record as lines of text: a heading ("Session 3: 2027-01-03 10:00:01 to
// 10:20:07, DOSBox 0.74-3, DOSBox ended"), one line per file ("  changed C:
// SAVES/GAME.SAV, 1024 -> 2048 bytes"), its notes, and whether its version
// is kept.
QStringList recordLines(const SessionRecord& record);

// Brings back the state after record `number` of the project's files (all,
// or those `chosen`), under the project's lock, a restore a kill cut short
// finished first. Throws Error, with nothing restored, while the project's
// emulator runs or its record is being written.
RestoreOutcome restoreRecord(const StorePaths& paths, const QString& project, int number,
                             const QList<QByteArray>& chosen, qint64 limitBytes);

// Finishes the restores that kills cut short, of every project whose lock
// is free (none is when its emulator runs).
void finishRestores(const StorePaths& paths);

class SessionRecorder {
public:
    explicit SessionRecorder(const StorePaths& paths, QString project);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Takes the look before a Start: false (and nothing recorded) when the
    // project's emulator runs already. A session a killed Kelvarin left
    // open, and a restore it cut short, are finished first.
    // The capture folder is made when it is missing, and left out of the look.
    bool begin(const QList<WritablePlace>& places, const QString& emulator, qint64 limitBytes,
               const QString& captureFolder);
    // The record once the emulator has ended; `exitStatus` as the status bar
    // names it. The project's lock goes as soon as the record is written,
    // before the caller's events stop: a Start of the project that waits
    // for the record from one of them then records its own session.
    SessionRecord end(const QString& exitStatus);
    // The emulator did not start: no record.
    void cancel();

    // Whether a session of the project is open here or in another Kelvarin.
    static bool isOpen(const StorePaths& paths, const QString& project);

private:
    StorePaths paths_;
    ProjectHistory history_;
    QString project_;
    QStringList leftOut_;
    QStringList made_; // the folders of the data folder begin() made
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QThread> noteWriter_; // writes the open session's look
    OpenSession session_;
    qint64 limitBytes_ = 0;
};

} // namespace kelvarin
