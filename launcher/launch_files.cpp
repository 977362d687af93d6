#include "launcher/launch_files.h"

#include "store/error.h"
#include "store/file_io.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <csignal>

namespace kelvarin {

namespace {

QString launchFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

bool processHasEnded(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

// Named by this process and a count: two launches of one session never share
// a file, and a file a killed session left is replaced or removed at the next
// start-up.
QString LaunchFiles::write(const QByteArray& bytes) {
    const QString folder = launchFolder();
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

void LaunchFiles::removeLeftOver() {
    static const QRegularExpression name(QStringLiteral("^launch-(\\d+)-\\d+\\.conf$"));
    const QDir folder(launchFolder());
    for (const QString& file :
         folder.entryList({QStringLiteral("launch-*.conf")}, QDir::Files | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = name.match(file);
        if (match.hasMatch() && processHasEnded(match.captured(1).toLongLong()))
            QFile::remove(folder.filePath(file));
    }
}

} // namespace kelvarin
