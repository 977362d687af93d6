/*
 * Keeps a problem count per project name in a text file whose own name is a hash of the data
 * folder's path, so each data folder has its own. Noting a count reads, changes and replaces the
 * whole file under a lock, so that two writers do not lose each other's counts. Reading takes no
 * lock.
 */
#include "session/check_summary.h"

#include "store/file_io.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace kelvarin {

namespace {

QHash<QString, qsizetype> parsed(QByteArrayView text) {
    QHash<QString, qsizetype> summary;
    for (const QByteArray& line : text.toByteArray().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        bool counted = false;
        const qsizetype problems = fields.value(1).toLongLong(&counted);
        // "My%20Game 3" gives "My Game" with 3; a line with a third field, no number or a negative
        // one is skipped.
        if (fields.size() == 2 && counted && problems >= 0)
            summary.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(fields[0])), problems);
    }
    return summary;
}

} // namespace

QString checkSummaryPath(const StorePaths& paths) {
    const QByteArray folder =
        QCryptographicHash::hash(QFile::encodeName(paths.startDir), QCryptographicHash::Sha1);
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/checks/") + QString::fromLatin1(folder.toHex()) +
           QStringLiteral(".txt");
}

QHash<QString, qsizetype> readCheckSummary(const StorePaths& paths) {
    return parsed(readWholeFile(checkSummaryPath(paths)).value_or(QByteArray()));
}

bool noteCheckProblems(const StorePaths& paths, const QString& name, qsizetype problems) {
    if (!QDir().mkpath(QFileInfo(checkSummaryPath(paths)).path()))
        return false;
    QLockFile lock(checkSummaryPath(paths) + QStringLiteral(".lock"));
    if (!lock.tryLock(5000))
        return false;
    QHash<QString, qsizetype> summary = readCheckSummary(paths);
    // No stored count is negative, so -1 means "not listed": a first count of 0 is still written,
    // an unchanged one is not.
    if (summary.value(name, -1) == problems)
        return true;
    summary.insert(name, problems);
    QStringList names = summary.keys();
    names.sort();
    QByteArray text;
    for (const QString& listed : std::as_const(names))
        text +=
            listed.toUtf8().toPercentEncoding() + ' ' + QByteArray::number(summary[listed]) + '\n';
    return replaceFile(checkSummaryPath(paths), text, Sync::NotNeeded);
}

} // namespace kelvarin
