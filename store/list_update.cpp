#include "store/list_update.h"

#include "store/error.h"
#include "store/list_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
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

// A lock file that names no owner this long after it was made was left by a
// process killed between making it and writing itself into it, which
// QLockFile does at once. QLockFile would only take it as stale after 30 s,
// past every Save's wait.
constexpr qint64 ownerlessLockMilliseconds = 2000;

bool leftWithoutOwner(const QLockFile& lock, const QString& lockPath) {
    qint64 pid = 0;
    QString host;
    QString program;
    if (lock.getLockInfo(&pid, &host, &program))
        return false;
    const QFileInfo file(lockPath);
    return file.exists() &&
           file.lastModified().msecsTo(QDateTime::currentDateTime()) >= ownerlessLockMilliseconds;
}

bool takeLock(QLockFile& lock, const QString& lockPath) {
    const QDeadlineTimer deadline(lockWaitMilliseconds);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        if (leftWithoutOwner(lock, lockPath))
            lock.removeStaleLockFile();
        else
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
    , lock_(listLockPath(paths))
    , files_(paths) {
    if (!takeLock(lock_, listLockPath(paths)))
        throw Error(lockFailureMessage(lock_, listLockPath(paths)));
    finishChange(paths);
    entries_ = loadListFile(listPath_);
}

void ListUpdate::write() {
    saveListFile(files_, listPath_, entries_);
    files_.commit();
}

} // namespace kelvarin
