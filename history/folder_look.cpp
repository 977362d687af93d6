/*
 * Records the facts of the files in the writable places and finds what differs between two such
 * records. takeLook() hands the places to lookAt(), which adds a single image file or starts a
 * Walk that recurses through open folder descriptors, with one entry budget shared by the places.
 * changesBetween() pairs the entries of two looks by path. It reads file content again from disk
 * where the earlier look stored a hash, so it has to run while the files are still as the later
 * look saw them.
 */
#include "history/folder_look.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin {

namespace {

// Files modified this shortly before the look are hashed: file systems that
// keep times in steps of two seconds (FAT) could give a write during the
// session the time they had.
constexpr qint64 racyWindowNs = 2'000'000'000;

qint64 nowNs() {
    return QDateTime::currentMSecsSinceEpoch() * 1'000'000;
}

// Seconds and nanoseconds become one number: 5 s and 250 ns give 5'000'000'250. Folders do not get
// here, as both callers of add() sort them out first, so Other means such things as fifos and
// devices.
EntryFacts factsOf(const struct stat& st) {
    EntryFacts facts;
    facts.size = st.st_size;
    facts.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    facts.fileNumber = st.st_ino;
    facts.kind = S_ISREG(st.st_mode)   ? EntryKind::File
                 : S_ISLNK(st.st_mode) ? EntryKind::Link
                                       : EntryKind::Other;
    return facts;
}

using EntryId = std::pair<quint64, quint64>; // device, file number

// Walks one place. `look_` and `budget_` are the caller's: what one place uses up of the budget is
// gone for the next.
class Walk {
public:
    Walk(PlaceLook& look, const QSet<EntryId>& leftOut, qsizetype& budget, qint64 racySince)
        : look_(look)
        , leftOut_(leftOut)
        , budget_(budget)
        , racySince_(racySince) {}

    // Takes `folderFd` over.
    void folder(int folderFd, const QByteArray& prefix, int depth) {
        DIR* dir = fdopendir(folderFd);
        // fdopendir() owns the descriptor only when it succeeds, and closedir() then closes it;
        // after a failure it must be closed here.
        if (dir == nullptr) {
            ::close(folderFd);
            look_.complete = false;
            return;
        }
        while (const dirent* entry = readdir(dir)) {
            const char* name = entry->d_name;
            if (qstrcmp(name, ".") == 0 || qstrcmp(name, "..") == 0)
                continue;
            struct stat st {};
            // An entry that vanished since readdir() returned it also ends here and makes the look
            // incomplete, but the walk goes on.
            if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                look_.complete = false;
                continue;
            }
            const QByteArray path = prefix + name;
            // A folder is walked but gets no entry and uses no budget, so an empty one that
            // appears or goes is not seen as a change.
            if (S_ISDIR(st.st_mode)) {
                subfolder(dirfd(dir), name, st, path, depth);
                continue;
            }
            // Compared by device and file number, so a left-out file is recognized whatever path
            // leads to it.
            if (leftOut_.contains({quint64(st.st_dev), quint64(st.st_ino)}))
                continue;
            // The last entry allowed brings the budget to 0, the next one to -1. The break ends
            // only this folder's loop; the folders above stop at their own next file, as the
            // budget stays below 0.
            if (--budget_ < 0) {
                look_.complete = false;
                break;
            }
            add(path, st, [&] { return hashAt(dirfd(dir), name); });
        }
        closedir(dir);
    }

    // `hash` is a callable so that a file is read only when its time calls for it. With the look
    // at 10 s and racySince_ at 8 s, a file modified at 8.5 s is hashed and one at 7 s is not; a
    // time in the future is hashed too.
    template <typename Hash> void add(const QByteArray& path, const struct stat& st, Hash hash) {
        EntryFacts facts = factsOf(st);
        if (facts.kind == EntryKind::File && facts.modifiedNs >= racySince_)
            facts.hash = hash();
        look_.entries.append({path, std::move(facts)});
    }

private:
    void subfolder(int parentFd, const char* name, const struct stat& st, const QByteArray& path,
                   int depth) {
        if (leftOut_.contains({quint64(st.st_dev), quint64(st.st_ino)}))
            return;
        // The place's own folder has depth 0, so with a limit of 64 the deepest folder walked has
        // depth 63.
        if (depth + 1 >= maxLookDepth) {
            look_.complete = false;
            return;
        }
        // Should the folder have been swapped for a link since fstatat(), this open fails instead
        // of leading out of the place.
        const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            look_.complete = false;
            return;
        }
        folder(fd, path + '/', depth + 1);
    }

    PlaceLook& look_;
    const QSet<EntryId>& leftOut_;
    qsizetype& budget_;
    qint64 racySince_;

    static QByteArray hashAt(int folderFd, const char* name);
};

// Takes `fd` over and closes it; -1 from a failed open is allowed and gives an empty hash. The
// QFile is told not to close the descriptor, so that it is closed just once, below.
QByteArray hashOfFd(int fd) {
    struct stat st {};
    if (fd < 0)
        return {};
    QByteArray hash;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        QFile file;
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
            QCryptographicHash sum(QCryptographicHash::Sha256);
            if (sum.addData(&file))
                hash = sum.result().toHex();
        }
    }
    ::close(fd);
    return hash;
}

QByteArray Walk::hashAt(int folderFd, const char* name) {
    return hashOfFd(openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

QSet<EntryId> entryIds(const QStringList& entries) {
    QSet<EntryId> ids;
    for (const QString& folder : entries) {
        struct stat st {};
        // stat() follows links, so the id is that of what the path leads to. A path that does not
        // exist adds nothing.
        if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
            ids.insert({quint64(st.st_dev), quint64(st.st_ino)});
    }
    return ids;
}

// The place's own folder is followed when it is a link: the user chose it.
PlaceLook lookAt(const WritablePlace& place, const QSet<EntryId>& leftOut, qsizetype& budget,
                 qint64 racySince) {
    PlaceLook look;
    Walk walk(look, leftOut, budget, racySince);
    const QByteArray folder = QFile::encodeName(place.folder);
    if (!place.file.isEmpty()) {
        const QByteArray file = QFile::encodeName(place.file);
        const QByteArray path = folder + '/' + file;
        struct stat st {};
        // A missing image leaves the look empty but complete, so that the comparison can report it
        // as created or deleted.
        if (::lstat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            walk.add(file, st, [&] {
                return hashOfFd(
                    ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            });
        return look;
    }
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        look.complete = false;
        return look;
    }
    walk.folder(fd, QByteArray(), 0);
    return look;
}

} // namespace

PlacesLook takeLook(const QList<WritablePlace>& places, const QStringList& leftOut) {
    PlacesLook look;
    look.places = places;
    // Taken before the walk, so a file written while the walk runs falls inside the window and is
    // hashed.
    look.takenAtNs = nowNs();
    const QSet<EntryId> leftOutIds = entryIds(leftOut);
    qsizetype budget = maxLookEntries;
    for (const WritablePlace& place : places)
        look.looks.append(lookAt(place, leftOutIds, budget, look.takenAtNs - racyWindowNs));
    return look;
}

namespace {

QString canonical(const WritablePlace& place) {
    // Empty when the folder does not exist, which makes withoutNestedPlaces() drop the place.
    const QString folder = QFileInfo(place.folder).canonicalFilePath();
    return place.file.isEmpty() || folder.isEmpty() ? folder : folder + u'/' + place.file;
}

bool inside(const QString& path, const QString& folder) {
    // The added slash keeps "/games/doom2" from counting as inside "/games/doom".
    return path == folder || path.startsWith(folder + u'/');
}

} // namespace

QList<WritablePlace> withoutNestedPlaces(const QList<WritablePlace>& places) {
    QStringList paths;
    for (const WritablePlace& place : places)
        paths << canonical(place);
    QList<WritablePlace> kept;
    for (qsizetype i = 0; i < places.size(); ++i) {
        bool nested = paths[i].isEmpty();
        for (qsizetype j = 0; j < places.size() && !nested; ++j) {
            const bool folderPlace = places[j].file.isEmpty() && !paths[j].isEmpty();
            // Of two folder places with the same path the first stays: place 0 fails j < i against
            // place 1, while place 1 meets it against place 0. The same image listed twice is no
            // folder place and is caught by contains() below.
            nested = j != i && folderPlace && inside(paths[i], paths[j]) &&
                     (paths[i] != paths[j] || j < i);
        }
        if (!nested && !kept.contains(places[i]))
            kept << places[i];
    }
    return kept;
}

QList<EntryChange> changesBetween(const PlacesLook& before, const PlacesLook& after) {
    QList<EntryChange> changes;
    for (qsizetype p = 0; p < after.places.size(); ++p) {
        // Places match by label, folder and file together. One that the earlier look lacks gives
        // -1, and its entries all count as created.
        const qsizetype earlier = before.places.indexOf(after.places[p]);
        QHash<QByteArray, const EntryFacts*> previous;
        if (earlier >= 0) {
            previous.reserve(before.looks[earlier].entries.size());
            for (const LookEntry& entry : before.looks[earlier].entries)
                previous.insert(entry.path, &entry.facts);
        }
        const WritablePlace& place = after.places[p];
        for (const LookEntry& entry : after.looks[p].entries) {
            const auto found = previous.find(entry.path);
            if (found == previous.end()) {
                changes.append({int(p), entry.path, Change::Created, {}, entry.facts});
                continue;
            }
            // Refers into `before`, not into the hash table, so it stays valid after the erase.
            // What is left in `previous` at the end was deleted.
            const EntryFacts& old = **found;
            previous.erase(found);
            // The content is read only when the facts agree and the earlier look hashed it.
            const bool changed =
                !old.sameFacts(entry.facts) ||
                (!old.hash.isEmpty() &&
                 contentHash(QFile::encodeName(place.folder) + '/' + entry.path) != old.hash);
            if (changed)
                changes.append({int(p), entry.path, Change::Changed, old, entry.facts});
        }
        if (earlier < 0)
            continue;
        // Goes through the list, not `previous`, because a QHash has no fixed order. `complete` is
        // not consulted here: entries that a stopped later look did not reach come out as deleted.
        for (const LookEntry& entry : before.looks[earlier].entries)
            if (previous.contains(entry.path))
                changes.append({int(p), entry.path, Change::Deleted, entry.facts, {}});
    }
    return changes;
}

QByteArray contentHash(const QByteArray& path) {
    return hashOfFd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
}

} // namespace kelvarin
