#pragma once
// A hidden folder a long piece of work fills before it gets its name (an
// archive unpacked, a game installed): made fresh beside where it goes,
// locked while this process works in it, removed when the work fails or is
// cancelled, and given its name only when it is whole. One that a killed run
// left is known by nobody holding its lock, and removed by the next run.

#include <QString>

namespace kelvarin {

class LockedFolder {
public:
    // A new folder "<prefix>XXXXXX" in `parent`; isValid() says whether it
    // could be made and locked.
    LockedFolder(const QString& parent, const QString& prefix);
    ~LockedFolder(); // removes the folder unless it was given its name
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    const QString& path() const { return path_; }
    bool isValid() const { return lock_ >= 0; }

    // Syncs what was written, then gives the folder its name; false when
    // that name is taken or the folder cannot be renamed.
    bool renameTo(const QString& destination);
    // Removes the folder and what is in it now.
    void remove();

private:
    QString path_;
    int lock_ = -1;
};

// Removes the folders "<prefix>..." in `parent` that killed runs left:
// nobody holds their lock.
void removeLeftFolders(const QString& parent, const QString& prefix);

} // namespace kelvarin
