#include "store/file_io.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <atomic>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kelvarin {

namespace {

// The new content is written to a temporary file next to the target and then
// renamed over it. The temporary's name marks it as the store's own, so one
// that a killed process left behind is known for what it is and removed.
const QLatin1String temporarySuffix = singleWriteSuffix;

QString temporaryPathFor(const QFileInfo& target, QLatin1String suffix = temporarySuffix) {
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 36);
    return target.dir().filePath(QLatin1Char('.') + target.fileName() + QLatin1Char('.') + random +
                                 suffix);
}

// Starts the file's way to the disk without waiting, so that the syncs of a
// batch of files find most of their writing done.
void beginWriteBack(QFile& file) {
#ifdef Q_OS_LINUX
    ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
#endif
}

bool syncHandle(int handle) {
#ifdef Q_OS_WIN
    return ::_commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

bool syncFileToDisk(QFile& file) {
    return file.flush() && syncHandle(file.handle());
}

// The temporary gets the target's permissions, as the file it replaces.
bool fillTemporary(QFile& temporary, QByteArrayView bytes, const QFileInfo& target, Sync sync) {
    if (target.exists() && !temporary.setPermissions(target.permissions()))
        return false;
    return temporary.write(bytes.data(), bytes.size()) == bytes.size() &&
           (sync == Sync::NotNeeded ? temporary.flush() : syncFileToDisk(temporary));
}

// Compared block by block in one small buffer: a file that differs early is
// read no further, and a large one costs no second copy in memory.
bool holdsAlready(const QFileInfo& target, QByteArrayView bytes) {
    if (!target.isFile() || target.size() != bytes.size())
        return false;
    QFile file(target.filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    constexpr qsizetype blockSize = 64 * 1024;
    QByteArray block(std::min(blockSize, bytes.size()), Qt::Uninitialized);
    for (qsizetype compared = 0; compared < bytes.size();) {
        const qint64 count =
            file.read(block.data(), std::min(block.size(), bytes.size() - compared));
        if (count <= 0 || bytes.sliced(compared, qsizetype(count)) !=
                              QByteArrayView(block).first(qsizetype(count)))
            return false;
        compared += qsizetype(count);
    }
    return file.atEnd();
}

// The temporaries of one part of a batch, kept open from their writing to
// their sync; a part is small enough that a batch of any size stays within
// the limit of open files.
constexpr qsizetype openTemporariesAtOnce = 128;

// Syncs waiting at once share the disk's waits: a journaling file system
// (ext4) gathers them into one commit of its journal, where syncs one
// after another wait for one commit each. A few threads suffice; more add
// nothing on one disk.
constexpr int syncsAtOnce = 8;

// A folder opened for its sync; -1 when it cannot be opened.
int openFolder(const QString& folder) {
#ifndef Q_OS_WIN
    return ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#else
    Q_UNUSED(folder);
    return -1;
#endif
}

} // namespace

bool syncTogether(const QList<QFile*>& files, const QStringList& folders) {
    std::vector<int> handles;
    for (QFile* file : files)
        handles.push_back(file->handle());
    const size_t fileCount = handles.size();
    for (const QString& folder : folders) {
        if (const int handle = openFolder(folder); handle >= 0)
            handles.push_back(handle);
    }
    std::vector<char> synced(handles.size(), 0);
    std::atomic<size_t> next = 0;
    const auto syncTheRest = [&] {
        for (size_t i = next++; i < handles.size(); i = next++)
            synced[i] = syncHandle(handles[i]) ? 1 : 0;
    };
    {
        std::vector<std::jthread> helpers;
        for (size_t i = 1; i < std::min(handles.size(), size_t(syncsAtOnce)); ++i)
            helpers.emplace_back(syncTheRest);
        syncTheRest();
    }
#ifndef Q_OS_WIN
    for (size_t i = fileCount; i < handles.size(); ++i)
        ::close(handles[i]);
#endif
    return std::all_of(synced.begin(), synced.begin() + qsizetype(fileCount),
                       [](char ok) { return ok != 0; });
}

qsizetype writeTemporaries(QList<PendingFile>& files, QLatin1String suffix,
                           const QStringList& folders) {
    const auto removeAll = [&files] {
        // By name: see replaceFile.
        for (PendingFile& file : files) {
            if (const QString temporary = std::exchange(file.temporary, QString());
                !temporary.isEmpty())
                QFile::remove(temporary);
        }
    };
    for (qsizetype first = 0; first < files.size(); first += openTemporariesAtOnce) {
        std::vector<std::unique_ptr<QFile>> part;
        QList<QFile*> written;
        for (qsizetype i = first; i < std::min(files.size(), first + openTemporariesAtOnce); ++i) {
            const QFileInfo target(files[i].target);
            auto& temporary =
                part.emplace_back(std::make_unique<QFile>(temporaryPathFor(target, suffix)));
            if (!temporary->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                removeAll();
                return i;
            }
            files[i].temporary = temporary->fileName();
            const QByteArray& bytes = files[i].bytes;
            if ((target.exists() && !temporary->setPermissions(target.permissions())) ||
                temporary->write(bytes.data(), bytes.size()) != bytes.size() ||
                !temporary->flush()) {
                removeAll();
                return i;
            }
            beginWriteBack(*temporary);
            written.append(temporary.get());
        }
        const bool last = first + openTemporariesAtOnce >= files.size();
        if (!syncTogether(written, last ? folders : QStringList())) {
            removeAll();
            return first;
        }
    }
    return -1;
}

QString writeTarget(const QString& path) {
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

bool holdsBytes(const QString& path, QByteArrayView bytes) {
    return holdsAlready(QFileInfo(path), bytes);
}

// Writes come from the window's thread and an import's at once, hence the
// lock; a folder is marked cleaned only once its listing is done, so no
// write there can come before it.
void removeStaleTemporaries(const QString& folder, QLatin1String suffix) {
    static QMutex guard;
    static QSet<QString> cleanedFolders;
    const QString key = QDir(folder).absolutePath() + QLatin1Char('/') + suffix;
    const QMutexLocker locker(&guard);
    if (cleanedFolders.contains(key))
        return;
    QDirIterator leftovers(folder, {QLatin1String(".*") + suffix},
                           QDir::Files | QDir::Hidden | QDir::System);
    while (leftovers.hasNext())
        QFile::remove(leftovers.next());
    cleanedFolders.insert(key);
}

bool moveFile(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(QFileInfo(from).filesystemFilePath(),
                            QFileInfo(to).filesystemFilePath(), error);
    return !error;
}

// A rename lasts through a power loss only once the folder's entry is on
// disk too. The file is already replaced when this runs, so a folder that
// cannot be synced (a file system without it, another system) is left as is.
void syncFolder(const QString& folder) {
    syncTogether({}, {folder});
}

std::optional<QByteArray> readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool replaceFile(const QString& path, QByteArrayView bytes, Sync sync) {
    const QFileInfo target(writeTarget(path));
    removeStaleTemporaries(target.absolutePath(), temporarySuffix);
    if (holdsAlready(target, bytes))
        return true;
    QFile temporary(temporaryPathFor(target));
    if (!temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool filled = fillTemporary(temporary, bytes, target, sync);
    temporary.close();
    if (filled) {
        std::error_code error;
        std::filesystem::rename(temporary.filesystemFileName(), target.filesystemFilePath(), error);
        if (!error) {
            if (sync == Sync::ToDisk)
                syncFolder(target.absolutePath());
            return true;
        }
    }
    // By name: after a failed write (a full disk) the file object keeps its
    // error, and QFile::remove() on it leaves the file in place.
    QFile::remove(temporary.fileName());
    return false;
}

} // namespace kelvarin
