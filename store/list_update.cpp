#include "store/list_update.h"

#include "store/error.h"
#include "store/list_file.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace kelvarin {

namespace {

// Long enough for another window's Save of large files; a process that holds
// the lock longer has hung, and its lock is taken as stale.
constexpr int lockWaitMilliseconds = 20000;
// How often a waiting Save looks again. QLockFile's own wait doubles its
// pauses up to seconds and may miss every short gap between two Saves of
// another window.
constexpr unsigned long lockPollMilliseconds = 5;

bool takeLock(QLockFile& lock) {
    const QDeadlineTimer deadline(lockWaitMilliseconds);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(lockPollMilliseconds);
    }
    return true;
}

QString lockFailureMessage(const QLockFile& lock, const QString& lockPath) {
    if (lock.error() == QLockFile::LockFailedError)
        return QCoreApplication::translate(
                   "kelvarin", "The project list is being changed by another program (%1); nothing "
                               "was changed. Try again.")
            .arg(lockPath);
    return cannotCreateMessage(lockPath);
}

} // namespace

QString listLockPath(const StorePaths& paths) {
    return paths.projectListPath + QStringLiteral(".lock");
}

ListUpdate::ListUpdate(const StorePaths& paths)
    : listPath_(paths.projectListPath)
    , lock_(listLockPath(paths)) {
    if (!takeLock(lock_))
        throw Error(lockFailureMessage(lock_, listLockPath(paths)));
    entries_ = loadListFile(listPath_);
}

void ListUpdate::write() const {
    saveListFile(listPath_, entries_);
}

} // namespace kelvarin
