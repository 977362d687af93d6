/*
 * Indexes a game's entries and answers path questions from that index, whether the files lie on
 * disk or in an archive. Both factories pass their entries through add(), which fills the file
 * list and the lower-case map; exists() and spelled() make an absolute path relative and look it
 * up there through find(). Contents are not held: the stored reader fetches them on request.
 */
#include "import/game_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <dirent.h>
#include <sys/stat.h>

namespace kelvarin {

namespace {

struct PendingFolder {
    QString relative;
    int depth;
};

QString joined(const QString& folder, const QString& name) {
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// Links count as files: a link to a folder is not entered, so no loop.
bool isFolder(const QString& path, unsigned char type) {
    if (type != DT_UNKNOWN)
        return type == DT_DIR;
    // Some file systems report no entry type. lstat describes the link itself, where stat would
    // describe its target and let a linked folder be entered.
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

GameTree GameTree::fromFolder(const QString& root, const std::function<bool()>& cancelled) {
    GameTree tree;
    tree.root_ = QDir::cleanPath(root);
    // The reader holds its own copy of the root, so it keeps working after the tree is moved.
    tree.read_ = [root = tree.root_](const QString& relative) -> std::optional<QByteArray> {
        QFile file(root + QLatin1Char('/') + relative);
        if (file.size() > maxTextFileSize || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.read(maxTextFileSize);
    };
    tree.onDisk_ = true;
    QList<PendingFolder> pending{{QString(), 0}};
    qsizetype entries = 0;
    while (!pending.isEmpty()) {
        if (cancelled && cancelled()) {
            tree.cut_ = true;
            break;
        }
        const PendingFolder folder = pending.takeFirst();
        const QString path = joined(tree.root_, folder.relative);
        DIR* stream = ::opendir(QFile::encodeName(path).constData());
        if (!stream)
            continue;
        while (const dirent* entry = ::readdir(stream)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name == QLatin1String(".") || name == QLatin1String(".."))
                continue;
            // Counts over the whole walk: entry 20001 is not added. This break leaves only the
            // inner loop, so the stream is still closed before the outer loop ends.
            if (++entries > maxTreeEntries) {
                tree.cut_ = true;
                break;
            }
            const QString relative = joined(folder.relative, name);
            const bool subfolder = isFolder(joined(path, name), entry->d_type);
            tree.add(relative, subfolder);
            // The root has depth 0, so folders down to depth 11 are read. A folder at depth 12 is
            // listed but not entered, and marks the tree as cut even if it is empty.
            if (subfolder && folder.depth + 1 < maxTreeDepth)
                pending.append({relative, folder.depth + 1});
            else if (subfolder)
                tree.cut_ = true;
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
    // Of two names that differ only in case, both stay in files_ but the map keeps the one added
    // last.
    byLowerPath_.insert(relative.toLower(), relative);
}

std::optional<QByteArray> GameTree::readText(const QString& relative) const {
    return read_ ? read_(relative) : std::nullopt;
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
    const QString clean = QDir::cleanPath(absolute);
    if (clean == root)
        return QString();
    // The slash keeps siblings out: with the root /games/doom, /games/doom2/a.exe is not inside.
    if (clean.startsWith(root + QLatin1Char('/')))
        return clean.mid(root.size() + 1);
    return std::nullopt;
}

} // namespace

bool GameTree::exists(const QString& absolute) const {
    const std::optional<QString> relative = below(root_, absolute);
    if (relative && find(*relative))
        return true;
    // Below an archive's root only the listed members count, whatever the disk holds there. For a
    // folder the disk is asked too, which finds entries beyond the walk's bounds.
    return (!relative || onDisk_) && QFileInfo::exists(absolute);
}

QString GameTree::spelled(const QString& absolute) const {
    const std::optional<QString> relative = below(root_, absolute);
    if (!relative)
        return QDir::cleanPath(absolute);
    const std::optional<QString> found = find(*relative);
    if (!found)
        return QDir::cleanPath(absolute);
    return found->isEmpty() ? root_ : root_ + QLatin1Char('/') + *found;
}

} // namespace kelvarin
