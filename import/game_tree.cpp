/*
 * Walks a game's folder on disk into a list of files and a lookup by lower-case path, or builds
 * the same from an archive's member names, and reads files with bounds on kind and size. Both
 * factories fill a tree through add() and give it the reader that readText() calls; from then on
 * the tree only answers questions. find() is the base of exists() and spelled(), which first turn
 * an absolute path into one relative to the cleaned root.
 */
#include "import/game_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin {

namespace {

QString kindOfMode(mode_t mode) {
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("kelvarin", "a fifo (a named pipe)");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return {};
}

bool isSpecialType(unsigned char type) {
    return type == DT_FIFO || type == DT_SOCK || type == DT_CHR || type == DT_BLK;
}

struct PendingFolder {
    QString relative;
    int depth;
};

QString joined(const QString& folder, const QString& name) {
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// What the entry is when it is a fifo, socket or device (a link to one
// counts: reading it would wait or read a device), else "".
QString specialEntry(const QString& path, unsigned char type) {
    if (isSpecialType(type))
        return kindOfMode(type == DT_FIFO ? S_IFIFO : type == DT_SOCK ? S_IFSOCK : S_IFCHR);
    return type == DT_LNK || type == DT_UNKNOWN ? specialKind(path) : QString();
}

// Links count as files: a link to a folder is not entered, so no loop.
bool isFolder(const QString& path, unsigned char type) {
    if (type != DT_UNKNOWN)
        return type == DT_DIR;
    // File systems may leave the type unknown; lstat then looks at the entry itself, so a link to
    // a folder still counts as a file.
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

QString specialKind(const QString& path) {
    struct stat status {};
    // stat follows links; a link to nothing fails here and gives an empty kind, so it passes as an
    // ordinary entry.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return kindOfMode(status.st_mode);
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize, QString* problem) {
    const auto refuse = [problem](const QString& why) -> std::optional<QByteArray> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const int file =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return refuse(QCoreApplication::translate("kelvarin", "it cannot be read (%1)")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status {};
    std::optional<QByteArray> bytes;
    // fstat asks about the opened descriptor, not the path, so the kind and size checked belong to
    // the very file read below, even if the path is replaced meanwhile.
    if (::fstat(file, &status) != 0)
        refuse(QCoreApplication::translate("kelvarin", "it cannot be read"));
    else if (!S_ISREG(status.st_mode))
        refuse(QCoreApplication::translate("kelvarin", "it is %1, not a file")
                   .arg(kindOfMode(status.st_mode)));
    else if (status.st_size > maxSize)
        refuse(QCoreApplication::translate("kelvarin", "it is larger than %1 bytes").arg(maxSize));
    else {
        QByteArray read(static_cast<qsizetype>(status.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        // read may return fewer bytes than asked, so it is repeated; an error or an early end
        // leaves done short of the size, which is refused. An empty file gives an empty array, not
        // nothing.
        while (done < read.size()) {
            const ssize_t got = ::read(file, read.data() + done, std::size_t(read.size() - done));
            if (got <= 0)
                break;
            done += got;
        }
        if (done == read.size())
            bytes = std::move(read);
        else
            refuse(QCoreApplication::translate("kelvarin",
                                               "it cannot be read (it changed while it was read)"));
    }
    ::close(file);
    return bytes;
}

QStringList folderEntries(const QString& folder, qsizetype limit, bool* cut) {
    QStringList names;
    if (cut)
        *cut = false;
    DIR* stream = ::opendir(QFile::encodeName(folder).constData());
    if (!stream)
        return names;
    while (const dirent* entry = ::readdir(stream)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        // Tested before adding, so cut means one more name was seen: with a limit of 3, three
        // entries leave it false and a fourth sets it.
        if (names.size() == limit) {
            if (cut)
                *cut = true;
            break;
        }
        names.append(name);
    }
    ::closedir(stream);
    return names;
}

GameTree GameTree::fromFolder(const QString& root, const std::function<bool()>& cancelled) {
    GameTree tree;
    tree.root_ = QDir::cleanPath(root);
    // The lambda keeps its own copy of the root, so it stays valid when the tree is moved or
    // copied.
    tree.read_ = [root = tree.root_](const QString& relative, QString* problem) {
        return readRegularFile(root + QLatin1Char('/') + relative, maxTextFileSize, problem);
    };
    tree.onDisk_ = true;
    QList<PendingFolder> pending{{QString(), 0}};
    qsizetype entries = 0;
    while (!pending.isEmpty()) {
        if (cancelled && cancelled()) {
            tree.cutAtEntries_ = true;
            break;
        }
        // Taken from the front while subfolders join at the back, so the walk goes level by level
        // and the entry bound drops deeper entries before shallow ones.
        const PendingFolder folder = pending.takeFirst();
        const QString path = joined(tree.root_, folder.relative);
        DIR* stream = ::opendir(QFile::encodeName(path).constData());
        if (!stream)
            continue;
        while (const dirent* entry = ::readdir(stream)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name == QLatin1String(".") || name == QLatin1String(".."))
                continue;
            // Skipped special entries count too. Entry 20001 sets the flag and is not added; the
            // break leaves just the inner loop, so the stream is still closed.
            if (++entries > maxTreeEntries) {
                tree.cutAtEntries_ = true;
                break;
            }
            const QString relative = joined(folder.relative, name);
            if (const QString kind = specialEntry(joined(path, name), entry->d_type);
                !kind.isEmpty()) {
                tree.skipped_.append(QCoreApplication::translate("kelvarin", "%1: %2, not read")
                                         .arg(relative, kind));
                continue;
            }
            const bool subfolder = isFolder(joined(path, name), entry->d_type);
            tree.add(relative, subfolder);
            // The root has depth 0, so folders at depths 0 to 11 are read. One at depth 12 is
            // listed but not entered, and marks the tree as cut even if it is empty.
            if (subfolder && folder.depth + 1 < maxTreeDepth)
                pending.append({relative, folder.depth + 1});
            else if (subfolder)
                tree.cutAtDepth_ = true;
        }
        ::closedir(stream);
        if (entries > maxTreeEntries)
            break;
    }
    return tree;
}

GameTree GameTree::fromMembers(const QString& root, const QStringList& files,
                               const QStringList& folders, Reader read) {
    GameTree tree;
    tree.root_ = QDir::cleanPath(root);
    tree.read_ = std::move(read);
    for (const QString& folder : folders)
        tree.add(folder, true);
    for (const QString& file : files)
        tree.add(file, false);
    return tree;
}

void GameTree::add(const QString& relative, bool folder) {
    if (!folder)
        files_.append(relative);
    // A later entry with the same lower-case path replaces the earlier: GAME.EXE and game.exe both
    // stay in files_, but find() gives the one added last.
    byLowerPath_.insert(relative.toLower(), relative);
}

std::optional<QByteArray> GameTree::readText(const QString& relative, QString* problem) const {
    return read_ ? read_(relative, problem) : std::nullopt;
}

std::optional<QString> GameTree::find(const QString& relative) const {
    if (relative.isEmpty())
        return QString();
    const auto found = byLowerPath_.constFind(relative.toLower());
    if (found == byLowerPath_.constEnd())
        return std::nullopt;
    return *found;
}

namespace {

// The path below `root`, or nothing when it is not inside it.
std::optional<QString> below(const QString& root, const QString& absolute) {
    // Cleaning first resolves .. parts, so /g/a/../../x is not taken as inside /g; the slash in
    // the test below keeps /g2 out of /g.
    const QString clean = QDir::cleanPath(absolute);
    if (clean == root)
        return QString();
    if (clean.startsWith(root + QLatin1Char('/')))
        return clean.mid(root.size() + 1);
    return std::nullopt;
}

} // namespace

bool GameTree::exists(const QString& absolute) const {
    const std::optional<QString> relative = below(root_, absolute);
    if (relative && find(*relative))
        return true;
    // An archive's members are not on disk yet, so a miss inside its root is final; for a folder
    // the disk is asked too, which finds entries the walk did not reach.
    return (!relative || onDisk_) && QFileInfo::exists(absolute);
}

QString GameTree::spelled(const QString& absolute) const {
    const std::optional<QString> relative = below(root_, absolute);
    if (!relative)
        return QDir::cleanPath(absolute);
    const std::optional<QString> found = find(*relative);
    if (!found)
        return QDir::cleanPath(absolute);
    // With root /g and a stored DATA/Game.EXE, /g/data/game.exe comes back as /g/DATA/Game.EXE.
    return found->isEmpty() ? root_ : root_ + QLatin1Char('/') + *found;
}

} // namespace kelvarin
