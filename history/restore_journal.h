#pragma once
// A restore made as one change of the game's files: after a kill at any
// moment, the files the restore writes or removes, and the records that tell
// of it, all hold what they held before it or all what it gives them.
//
// The journal ("restore.journal" in the project's history folder) names
// every step first: a temporary to rename onto its file, or a file to
// remove. It is synced before any temporary is made, so every temporary on
// disk is named by it. The temporaries (".kelvarin-restore-N" beside their
// files) are written and synced next; then the journal's last line, the
// count of its steps, makes it whole; then the steps are made in their
// order and the journal goes. finishRestore, at the next look at the
// project, makes a whole journal good to its end (a step made already is
// made again as nothing) and undoes one cut short by removing its
// temporaries.
//
// A journal read from disk is not trusted: it renames only a temporary of a
// restore onto the file beside it (in the history folder only onto a
// record's name), and it replaces or removes a game's file only when the
// project's versions keep the bytes that file holds, so nothing is lost.
//
// Use it under the project's lock (session/session_recorder.h).

#include "history/content_store.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelvarin {

// A game's file as the restore leaves it: `path` (absolute, as the file
// system spells it) gets the kept content `hash`, or is removed when the
// hash is empty.
struct RestoredFile {
    QByteArray path;
    QByteArray hash;
};

class RestoreJournal {
public:
    // A restore of `files` told of by the records `beforeRecord` (the files
    // as they were) and `afterRecord` (as the restore leaves them), names of
    // record files in the history folder.
    RestoreJournal(QString historyFolder, const ContentStore& content,
                   const QList<RestoredFile>& files, const QString& beforeRecord,
                   const QString& afterRecord);
    // Undoes a restore begun and not committed: its journal and temporaries go.
    ~RestoreJournal();
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;

    // Writes and syncs the journal's steps, before anything the restore
    // keeps or writes; throws Error when it cannot.
    void begin();
    // Writes the records' texts and the files' temporaries, makes the
    // journal whole and makes the steps in their order. Throws Error, with
    // no file changed, when a temporary cannot be written (the folders made
    // for new files stay). Returns the game files whose step could not be
    // made once the journal was whole (a folder put at a file's name
    // meanwhile); every other step is made.
    QList<QByteArray> commit(const QByteArray& beforeText, const QByteArray& afterText);

private:
    struct Step {
        QByteArray target;    // absolute
        QByteArray temporary; // empty: the target is removed
        QByteArray hash;      // a game file's new content; empty for a record
    };
    void undo();

    QByteArray folder_; // the history folder, as the file system spells it
    QString journal_;
    const ContentStore& content_;
    QList<Step> steps_; // the before record first, the after record last
    bool begun_ = false;
};

// The journal of the project's history folder `historyFolder`.
QString restoreJournalPath(const QString& historyFolder);

// Finishes or undoes the restore that the journal a kill left names, if
// there is one (see above); false when there was none.
bool finishRestore(const QString& historyFolder, const ContentStore& content);

} // namespace kelvarin
