#pragma once
// One change to the project list file as several windows on one data folder
// make them: under a lock file beside the list, the list is read afresh, the
// change is applied to what it holds, and it is written back, so no window
// writes back a list it read before another one changed it. The lock stays
// taken while the object lives, so the other writes of the same operation
// (the index and configuration writes of a Save) happen under it too.

#include "store/store_paths.h"

#include <QByteArrayList>
#include <QLockFile>

namespace kelvarin {

class ListUpdate {
public:
    // Takes the lock, waiting while another process holds it; a lock whose
    // process has ended is taken over. Then reads the list. Throws Error when
    // the lock cannot be taken or the list cannot be read.
    explicit ListUpdate(const StorePaths& paths);
    ListUpdate(const ListUpdate&) = delete;
    ListUpdate& operator=(const ListUpdate&) = delete;

    // The list as read, with the changes made to it since.
    QByteArrayList& entries() { return entries_; }
    // Replaces the list file with entries().
    void write() const;

private:
    QString listPath_;
    QLockFile lock_;
    QByteArrayList entries_;
};

// The lock file of the data folder's list: its name with ".lock" added.
QString listLockPath(const StorePaths& paths);

} // namespace kelvarin
