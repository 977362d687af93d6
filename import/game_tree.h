#pragma once
// The files of a game as an import sees them, wherever they are: a folder on
// disk walked with bounds (depth, number of entries; links to folders are not
// followed, so a link loop ends the walk), or the members of an archive not
// yet unpacked. Paths inside the tree are relative, "/"-separated.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kelvarin {

// How far a walk goes. A tree cut at a bound is still imported; the cut is
// named among what was not understood.
inline constexpr int maxTreeDepth = 12;
inline constexpr qsizetype maxTreeEntries = 20000;
// A configuration or launcher file larger than this is not read.
inline constexpr qint64 maxTextFileSize = 1024 * 1024;

// What a folder entry is, when it is neither a file nor a folder: "a fifo",
// "a socket", "a device"; empty for files, folders and links.
QString specialKind(const QString& path);

// The bytes of the file at `path` when it is a regular file (links followed)
// of at most `maxSize` bytes, opened without waiting (a fifo put in its
// place cannot block); otherwise nothing, and `problem` says why.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize,
                                          QString* problem = nullptr);

// The names of the folder's entries, at most `limit` of them, in the order
// the system gives them; `cut` tells whether there were more.
QStringList folderEntries(const QString& folder, qsizetype limit, bool* cut = nullptr);

class GameTree {
public:
    // The tree at `root` on disk (root itself not listed). `cancelled`, when
    // given, stops the walk early.
    static GameTree fromFolder(const QString& root, const std::function<bool()>& cancelled = {});
    // A tree whose files are known by name and read by `read` (an archive's).
    using Reader =
        std::function<std::optional<QByteArray>(const QString& relative, QString* problem)>;
    static GameTree fromMembers(const QString& root, const QStringList& files,
                                const QStringList& folders, Reader read);

    const QString& root() const { return root_; }
    const QStringList& files() const { return files_; }
    bool wasCut() const { return cutAtDepth_ || cutAtEntries_; }
    bool wasCutAtDepth() const { return cutAtDepth_; }
    bool wasCutAtEntries() const { return cutAtEntries_; }
    // "path: a fifo, not read" for each entry that is neither a file, a
    // folder nor a link; such entries are not among the files.
    const QStringList& skipped() const { return skipped_; }

    // The member's bytes, or nothing when it cannot be read or is larger
    // than maxTextFileSize; `problem` then says which.
    std::optional<QByteArray> readText(const QString& relative, QString* problem = nullptr) const;
    // The relative path of an entry spelled `relative` ignoring letter case,
    // or nothing; "" is the root.
    std::optional<QString> find(const QString& relative) const;
    // Whether an absolute path names an entry of the tree; paths outside the
    // tree's root are looked up on disk.
    bool exists(const QString& absolute) const;
    // An absolute path inside the tree with its spelling as stored when an
    // entry matches ignoring letter case, else as given.
    QString spelled(const QString& absolute) const;

private:
    void add(const QString& relative, bool folder);

    QString root_;
    QStringList files_;
    QStringList skipped_;
    QHash<QString, QString> byLowerPath_; // lower-case path -> stored spelling
    Reader read_;
    bool onDisk_ = false; // a folder on disk, not an archive's members
    bool cutAtDepth_ = false;
    bool cutAtEntries_ = false;
};

} // namespace kelvarin
