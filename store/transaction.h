#pragma once
// Several files of a data folder changed as one: afterwards every file of the
// change holds its old bytes or every file its new ones, whatever failure,
// kill or power loss cuts the change short.
//
// A commit writes and syncs every new file under a temporary name beside it.
// It then writes the journal (the data folder's "projekt.journal"), which
// names each step (a temporary renamed onto its file, a file removed, a file
// renamed), syncs it, makes the steps in the order given and removes it. A
// change of one file needs no journal: its one rename is whole by itself.
// What a killed run left is finished by finishChange, by the same steps: a
// whole journal is made good to its end (every temporary it names is on disk
// and the steps that were made leave nothing to undo), one cut short while it
// was written means no step was made, and its temporaries are removed.
//
// Use it under the list lock: ListUpdate holds one, and finishes a journal
// left behind before it reads the list.

#include "store/store_paths.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kelvarin {

class Transaction {
public:
    explicit Transaction(StorePaths paths);

    // The file gets `bytes`; a symbolic link stays a link and its final
    // target gets them. `failure` is the error's text when it cannot be
    // written; empty for cannotWriteMessage(path).
    void write(const QString& path, QByteArray bytes, const QString& failure = {});
    // The file (a link itself, not its target) is removed; nothing when it
    // is missing. Only a project's configuration file is removed.
    void remove(const QString& path);
    // The file at `from` gets the name `to`, in the same folder (a rename of
    // letter case only); nothing when `from` is missing or both name one
    // file.
    void move(const QString& from, const QString& to);

    // Makes the changes given since the last commit, in their order; a file
    // that holds its new bytes already is left untouched. Throws Error when a
    // file cannot be written, with every file as it was; when a step fails
    // after the journal is written (a file changed meanwhile into a folder),
    // Error names it and the journal stays for the next change to finish.
    void commit();

private:
    struct Step {
        enum class Kind { Write, Remove, Move };
        Kind kind;
        QString path; // the file written or removed; a move's source
        QString to;   // a move's new name
        QByteArray bytes;
        QString failure;
    };
    StorePaths paths_;
    QList<Step> steps_;
};

// The data folder's journal: the name of the list with ".journal" in place
// of its extension.
QString journalPath(const StorePaths& paths);

// Finishes the change that the journal of a killed run names, if there is
// one (see above). Call it under the list lock. Throws Error, keeping the
// journal, when a step cannot be made.
void finishChange(const StorePaths& paths);

} // namespace kelvarin
