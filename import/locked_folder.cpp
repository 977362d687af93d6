/*
 * Keeps a temporary folder under an flock while it is filled, then renames it into place or
 * deletes it. The lock belongs to an open descriptor of the folder, so the kernel drops it when
 * the process dies, and removeLeftFolders recognises an abandoned folder by managing to take that
 * lock.
 */
#include "import/locked_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kelvarin {

namespace {

// The lock of the folder `path`, or -1 when another process holds it.
int lockedFolder(const QByteArray& path) {
    // O_NOFOLLOW makes a symbolic link with a matching name fail here, so the sweep passes it
    // over.
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0 && ::flock(folder, LOCK_EX | LOCK_NB) == 0)
        return folder;
    if (folder >= 0)
        ::close(folder);
    return -1;
}

void syncFolder(const QString& path) {
    const int folder =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace

LockedFolder::LockedFolder(const QString& parent, const QString& prefix) {
    // mkdtemp replaces the six X in this buffer, which afterwards holds the real name.
    QByteArray pattern = QFile::encodeName(parent + QLatin1Char('/') + prefix) + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return;
    path_ = QFile::decodeName(pattern);
    lock_ = lockedFolder(pattern);
}

LockedFolder::~LockedFolder() {
    remove();
    if (lock_ >= 0)
        ::close(lock_);
}

bool LockedFolder::renameTo(const QString& destination) {
    // The contents reach the disk before the name does, so a crash cannot leave a half-written
    // folder under its final name. On failure path_ stays set and the destructor still removes the
    // folder.
    if (::syncfs(lock_) != 0 ||
        ::renameat2(AT_FDCWD, QFile::encodeName(path_).constData(), AT_FDCWD,
                    QFile::encodeName(destination).constData(), RENAME_NOREPLACE) != 0)
        return false;
    path_.clear();
    syncFolder(QFileInfo(destination).path());
    return true;
}

void LockedFolder::remove() {
    if (!path_.isEmpty())
        QDir(path_).removeRecursively();
    path_.clear();
}

void removeLeftFolders(const QString& parent, const QString& prefix) {
    DIR* stream = ::opendir(QFile::encodeName(parent).constData());
    if (!stream)
        return;
    // Collected first and deleted after closedir, so the listing does not change while it is read.
    QStringList left;
    while (const dirent* entry = ::readdir(stream)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.startsWith(prefix))
            continue;
        const QString path = parent + QLatin1Char('/') + name;
        if (const int lock = lockedFolder(QFile::encodeName(path)); lock >= 0) {
            left.append(path);
            ::close(lock);
        }
    }
    ::closedir(stream);
    for (const QString& path : std::as_const(left))
        QDir(path).removeRecursively();
}

} // namespace kelvarin
