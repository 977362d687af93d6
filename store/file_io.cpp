#include "store/file_io.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace kelvarin {

namespace {

// The new content is written to a temporary file next to the target and then
// renamed over it. The temporary's name marks it as the store's own, so one
// that a killed process left behind is known for what it is and removed:
// ".<target's name>.<random>.kelvarin-tmp".
const QLatin1String temporarySuffix(".kelvarin-tmp");

// Where a write to `path` must go so that a symbolic link at `path` (or a
// chain of them) stays a link: the final target, existing or not.
QString writeTarget(const QString& path) {
    QFileInfo info(path);
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

QString temporaryPathFor(const QFileInfo& target) {
    const QString random = QString::number(QRandomGenerator::global()->generate64(), 36);
    return target.dir().filePath(QLatin1Char('.') + target.fileName() + QLatin1Char('.') + random +
                                 temporarySuffix);
}

// Removes the temporaries of writes that a crash or a kill cut short. Each
// folder is cleaned at its first write of the run: listing it at every write
// would cost too much in a config folder of many projects, and a folder
// gains at most one leftover per killed run.
void removeStaleTemporaries(const QDir& folder) {
    static QSet<QString> cleanedFolders;
    const QString key = folder.absolutePath();
    if (cleanedFolders.contains(key))
        return;
    cleanedFolders.insert(key);
    QDirIterator leftovers(key, {QLatin1String(".*") + temporarySuffix},
                           QDir::Files | QDir::Hidden | QDir::System);
    while (leftovers.hasNext())
        QFile::remove(leftovers.next());
}

bool syncToDisk(QFile& file) {
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// The temporary gets the target's permissions, as the file it replaces.
bool fillTemporary(QFile& temporary, QByteArrayView bytes, const QFileInfo& target, Sync sync) {
    if (target.exists() && !temporary.setPermissions(target.permissions()))
        return false;
    return temporary.write(bytes.data(), bytes.size()) == bytes.size() &&
           (sync == Sync::NotNeeded ? temporary.flush() : syncToDisk(temporary));
}

} // namespace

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
    removeStaleTemporaries(target.dir());
    QFile temporary(temporaryPathFor(target));
    if (!temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (fillTemporary(temporary, bytes, target, sync)) {
        temporary.close();
        std::error_code error;
        std::filesystem::rename(temporary.filesystemFileName(), target.filesystemFilePath(), error);
        if (!error)
            return true;
    }
    temporary.remove();
    return false;
}

} // namespace kelvarin
