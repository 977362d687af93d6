#pragma once
// The content a project's versions keep: each file once under the hash of
// its bytes, however often it recurs, in one folder per project. Paths of
// game files are given as the file system spells them (bytes).

#include <QByteArray>
#include <QString>
#include <optional>

namespace kelvarin {

struct KeptContent {
    QByteArray hash; // hex SHA-256 of the bytes
    qint64 size = 0;
    bool added = false; // the store did not hold it before
};

class ContentStore {
public:
    explicit ContentStore(QString folder)
        : folder_(std::move(folder)) {}

    // Copies the regular file at `path` (a link is not followed, a fifo not
    // waited for) into the store, hashing it as it is read, synced before it
    // takes its name; content the store holds already is not stored again.
    // Nothing when it is not a regular file or cannot be read or stored.
    std::optional<KeptContent> keep(const QByteArray& path) const;
    // Writes the content `hash` into the new file `temporary`, synced, with
    // the permissions of the regular file at `path` (or the new-file ones
    // when there is none), making the folders above it that are missing;
    // refuses (false) a link or anything but a regular file at `path`, and
    // content the store does not hold. A file at `temporary` is replaced.
    bool copyBeside(const QByteArray& hash, const QByteArray& path,
                    const QByteArray& temporary) const;

    bool holds(const QByteArray& hash) const;
    qint64 sizeOf(const QByteArray& hash) const;
    void remove(const QByteArray& hash) const;
    const QString& folder() const { return folder_; }

private:
    QString pathOf(const QByteArray& hash) const;
    QString folder_;
};

// Puts the entries of `folder` (as the file system spells it) on disk, so
// that renames in it last through a power loss; nothing when it cannot.
void syncFolderEntries(const QByteArray& folder);

} // namespace kelvarin
