#include "store/file_lookup.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace kelvarin {

namespace {

// Hands `use` the code points of `name` folded one by one, as QString::compare
// folds them when it ignores letter case.
template <typename Use> void forEachFoldedCode(QStringView name, Use use) {
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t code = name[i].unicode();
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        use(QChar::toCaseFolded(code));
    }
}

// A number that names equal without regard to letter case share.
quint32 foldedNameHash(QStringView name) {
    quint32 hash = 2166136261u; // FNV-1a
    forEachFoldedCode(name, [&](char32_t code) { hash = (hash ^ code) * 16777619u; });
    return hash;
}

// Hands `use` the name of each entry of `folder` (the current folder when
// empty) but "." and "..". Read with readdir: a folder of 100,000 names is
// listed in a few milliseconds, not the tenth of a second that QDirIterator
// takes.
template <typename Use> void forEachEntry(const QString& folder, Use use) {
    DIR* const entries =
        ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            use(QFile::decodeName(entry->d_name));
    ::closedir(entries);
}

// What tells one state of a folder's entries from another: adding, removing
// or renaming an entry sets the folder's change and modification times, and
// a folder made anew at the same path has another inode.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    friend bool operator==(const FolderStamp& a, const FolderStamp& b) {
        const auto same = [](const timespec& x, const timespec& y) {
            return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
        };
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               same(a.modified, b.modified) && same(a.changed, b.changed);
    }
};

std::optional<FolderStamp> stampOf(const QString& folder) {
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return FolderStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                       status.st_ctim};
}

std::chrono::nanoseconds sinceEpoch(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

// Whether a change made after `listedAt` is sure to give the folder another
// stamp. File systems set times from a clock that lags by up to a tick, and
// some keep whole seconds only (their times show no fraction), so a listing
// made that close to the folder's last change may miss a change made within
// the same tick.
bool outlastsChangesBefore(const FolderStamp& stamp, const timespec& listedAt) {
    using std::chrono::nanoseconds;
    const bool wholeSeconds = stamp.modified.tv_nsec == 0 && stamp.changed.tv_nsec == 0;
    const nanoseconds margin =
        wholeSeconds ? nanoseconds(std::chrono::seconds(2)) : nanoseconds(listingSettleTime);
    const nanoseconds lastChange = std::max(sinceEpoch(stamp.modified), sinceEpoch(stamp.changed));
    return sinceEpoch(listedAt) - lastChange > margin;
}

// What one listing of a folder tells about its names: a wanted name whose
// hash is not among them has no match, the matches found are remembered.
struct FolderNames {
    FolderStamp stamp;
    std::vector<quint32> hashes; // sorted
    QHash<QString, QString> matches;
};

// The listings of folders whose stamp has not changed since. A few folders at
// most are looked up (the data folder and its config folder).
class FolderNamesCache {
public:
    QString matchingEntry(const QString& folder, const QString& name);

private:
    static constexpr qsizetype maxFolders = 16;

    QMutex mutex_;
    QHash<QString, FolderNames> folders_;
};

// The first name in code-point order among the folder's entries that equal
// `name` ignoring letter case, or an empty text; the hashes of all its names
// go to `hashes` when given.
QString listMatch(const QString& folder, const QString& name, std::vector<quint32>* hashes) {
    QString chosen;
    forEachEntry(folder, [&](const QString& entryName) {
        if (hashes)
            hashes->push_back(foldedNameHash(entryName));
        if (entryName.compare(name, Qt::CaseInsensitive) == 0 &&
            (chosen.isEmpty() || entryName < chosen))
            chosen = entryName;
    });
    return chosen;
}

QString FolderNamesCache::matchingEntry(const QString& folder, const QString& name) {
    const QMutexLocker lock(&mutex_);
    const std::optional<FolderStamp> stamp =
        stampOf(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!stamp)
        return {};
    const auto known = folders_.find(folder);
    if (known != folders_.end() && known->stamp == *stamp) {
        if (!std::binary_search(known->hashes.begin(), known->hashes.end(), foldedNameHash(name)))
            return {};
        auto remembered = known->matches.find(name);
        if (remembered == known->matches.end())
            remembered = known->matches.insert(name, listMatch(folder, name, nullptr));
        return *remembered;
    }

    timespec listedAt{};
    ::clock_gettime(CLOCK_REALTIME, &listedAt);
    FolderNames listing{*stamp, {}, {}};
    const QString chosen = listMatch(folder, name, &listing.hashes);
    if (outlastsChangesBefore(*stamp, listedAt)) {
        std::sort(listing.hashes.begin(), listing.hashes.end());
        listing.matches.insert(name, chosen);
        if (folders_.size() >= maxFolders && known == folders_.end())
            folders_.clear();
        folders_.insert(folder, std::move(listing));
    } else
        folders_.remove(folder);
    return chosen;
}

QString matchingEntry(const QString& folder, const QString& name) {
    static FolderNamesCache cache;
    return cache.matchingEntry(folder, name);
}

// `folder` is empty (the current folder) or ends in a separator, which stays.
QString resolveFolder(const QString& folder) {
    if (folder.isEmpty() || QFileInfo::exists(folder))
        return folder;
    const qsizetype separator = folder.size() - 1;
    return resolveCaseInsensitive(folder.left(separator)) + folder.mid(separator);
}

std::u32string foldedName(QStringView name) {
    std::u32string folded;
    forEachFoldedCode(name, [&](char32_t code) { folded.push_back(code); });
    return folded;
}

} // namespace

FolderEntries::FolderEntries(const QString& folder) {
    forEachEntry(folder, [&](const QString& name) { folded_.insert(foldedName(name)); });
}

bool FolderEntries::containsIgnoringCase(QStringView name) const {
    return folded_.contains(foldedName(name));
}

QString resolveCaseInsensitive(const QString& path) {
    const QFileInfo formed(path);
    const QString name = formed.fileName();
    if (name.isEmpty() || formed.exists() || formed.isSymLink())
        return path;
    // Folders copied from Windows may be spelled differently too (CONFIG).
    const QString folder = resolveFolder(path.left(path.size() - name.size()));
    const QString chosen = matchingEntry(folder, name);
    return folder + (chosen.isEmpty() ? name : chosen);
}

} // namespace kelvarin
