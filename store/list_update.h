#pragma once
// One change to the data folder as several windows on one data folder make
// them: under a lock file beside the list, a change that a killed run left
// unfinished is finished, the list is read afresh, the change is applied to
// what it holds, and it is written back, so no window writes back a list it
// read before another one changed it. The other files of the same operation
// (the configuration file and the index of a Save) are read under the lock
// and written with the list as one transaction (store/transaction.h), the
// list last. The lock stays taken while the object lives.

#include "store/store_paths.h"
#include "store/transaction.h"

#include <QByteArrayList>
#include <QLockFile>

namespace kelvarin {

class ListUpdate {
public:
    // Takes the lock, waiting while another process holds it; a lock whose
    // process has ended is taken over. Then finishes a change left
    // unfinished (finishChange) and reads the list. Throws Error when the
    // lock cannot be taken, the change not be finished or the list not be
    // read.
    explicit ListUpdate(const StorePaths& paths);
    ListUpdate(const ListUpdate&) = delete;
    ListUpdate& operator=(const ListUpdate&) = delete;

    // The list as read, with the changes made to it since.
    QByteArrayList& entries() { return entries_; }
    // The operation's other files, changed with the list.
    Transaction& files() { return files_; }
    // Makes the change: files() and the list file as entries() holds it,
    // written last, as one transaction.
    void write();

private:
    QString listPath_;
    QLockFile lock_;
    QByteArrayList entries_;
    Transaction files_;
};

// The lock file of the data folder's list: its name with ".lock" added.
QString listLockPath(const StorePaths& paths);

} // namespace kelvarin
