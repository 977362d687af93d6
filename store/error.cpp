#include "store/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <unistd.h>

namespace kelvarin {

namespace {

// A message names a path of at most this many characters: a longer one
// keeps its start and its end, which tell the folder and the file, and "…"
// stands for the middle.
constexpr qsizetype maxShownPathLength = 100;

QString shownPath(const QString& path) {
    if (path.size() <= maxShownPathLength)
        return path;
    qsizetype head = (maxShownPathLength - 1) / 2;
    qsizetype tail = maxShownPathLength - 1 - head;
    if (path.at(head - 1).isHighSurrogate())
        --head;
    if (path.at(path.size() - tail).isLowSurrogate())
        --tail;
    return path.left(head) + QChar(0x2026) + path.right(tail);
}

// The longest name the file system of the nearest existing folder of `path`
// takes.
qsizetype maxNameLength(const QString& path) {
    QString folder = QFileInfo(path).absolutePath();
    while (!QFileInfo(folder).isDir() && !QDir(folder).isRoot())
        folder = QFileInfo(folder).absolutePath();
    const long max = pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return max > 0 ? max : NAME_MAX;
}

// Whether the system refuses `path` for its length alone: a name in it is
// longer than its file system takes, or the whole is longer than a path can
// be.
bool tooLongForTheFileSystem(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.size() >= PATH_MAX)
        return true;
    const qsizetype max = maxNameLength(path);
    const QList<QByteArray> names = encoded.split('/');
    return std::any_of(names.begin(), names.end(),
                       [&](const QByteArray& name) { return name.size() > max; });
}

} // namespace

// The UTF-8 copy is made from message_, as the parameter is moved from by then; message_ must stay
// declared before utf8_.
Error::Error(QString message)
    : message_(std::move(message))
    , utf8_(message_.toUtf8()) {}

QString cannotWriteMessage(const QString& path) {
    if (tooLongForTheFileSystem(path))
        return QCoreApplication::translate(
                   "kelvarin", "Cannot write to %1: the file name is too long for the file system")
            .arg(shownPath(path));
    return QCoreApplication::translate("kelvarin", "Cannot write to %1").arg(shownPath(path));
}

QString cannotOpenMessage(const QString& path) {
    return QCoreApplication::translate("kelvarin", "Cannot open the file %1").arg(shownPath(path));
}

QString cannotCreateMessage(const QString& path) {
    if (tooLongForTheFileSystem(path))
        return QCoreApplication::translate(
                   "kelvarin",
                   "Cannot create the file %1: the file name is too long for the file system")
            .arg(shownPath(path));
    return QCoreApplication::translate("kelvarin", "Cannot create the file %1")
        .arg(shownPath(path));
}

QString listIndexMessage(int index) {
    return QCoreApplication::translate("kelvarin", "The index of the list exceeds its maximum (%1)")
        .arg(index);
}

} // namespace kelvarin
