#include "launcher/launch_files.h"

#include "store/error.h"
#include "store/file_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kelvarin {

// Named by this process and a count: two launches of one session never share
// a file, and a file a killed session left is simply replaced.
QString LaunchFiles::write(const QByteArray& bytes) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString path = QDir(folder).filePath(QStringLiteral("launch-%1-%2.conf")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(++written_));
    if (!QDir().mkpath(folder) || !replaceFile(path, bytes, Sync::NotNeeded))
        throw Error(cannotWriteMessage(path));
    return path;
}

void LaunchFiles::remove(const QString& path) {
    QFile::remove(path);
}

} // namespace kelvarin
