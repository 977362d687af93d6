/*
 * Lists an archive and unpacks it into a new folder, in two passes over the same file. listArchive
 * gathers names, declared sizes and the contents asked for; unpackArchive calls it first and stops
 * before writing when it reports a problem. The second pass opens the archive anew, and Unpacker
 * writes the members into a temporary folder beside the destination, which gets its final name
 * only after the links made have been followed on disk. Both passes put members through judge with
 * the links met so far, so they apply the same rules. Problems travel as texts, an empty one
 * meaning success.
 */
#include "import/archive_unpack.h"

#include "import/locked_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin {

namespace {

constexpr std::size_t readBlockSize = 64 * 1024;

struct ArchiveCloser {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveCloser>;

// The format is found from the content, not from the file's name. When opening fails the reader is
// freed together with its error text, so callers that get null give a message of their own.
ArchiveReader openArchive(const QString& path) {
    ArchiveReader reader(archive_read_new());
    archive_read_support_format_all(reader.get());
    archive_read_support_filter_all(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(),
                                   readBlockSize) != ARCHIVE_OK)
        return nullptr;
    return reader;
}

QString archiveError(archive* reader) {
    const char* text = archive_error_string(reader);
    return text ? QString::fromLocal8Bit(text)
                : QCoreApplication::translate("kelvarin", "it cannot be read");
}

// The UTF-8 form is missing when the stored name cannot be converted; the raw bytes are then
// decoded as a local file name. A member with no name at all gives an empty text, which insidePath
// turns down.
QString memberPath(archive_entry* entry) {
    if (const char* utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    const char* raw = archive_entry_pathname(entry);
    return raw ? QFile::decodeName(raw) : QString();
}

// The member's path inside the destination, "/"-separated without "." parts,
// or nothing when it would leave the destination. A "\" counts as a
// separator too: an archive made on Windows means one by it.
std::optional<QString> insidePath(const QString& given) {
    QString path = given;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A second character ":" is taken for a drive, as in "C:/GAME", and refused like an absolute
    // path.
    if (path.startsWith(QLatin1Char('/')) || (path.size() >= 2 && path[1] == QLatin1Char(':')))
        return std::nullopt;
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Any ".." is refused, even in "a/../b", which would end up inside. What passes is plain:
        // ".\GAMES\.\KEEN.EXE" becomes "GAMES/KEEN.EXE", and the code after this can split and
        // compare paths without tidying them again.
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

// A link's target, read from the link's own folder, stays inside.
bool linkStaysInside(const QString& member, const QString& target) {
    QString path = target;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) ||
        (path.size() >= 2 && path[1] == QLatin1Char(':')))
        return false;
    // Depth is the number of folders between the destination and the link. For the link "a/b/l" it
    // starts at 2: the target "../../x" goes 1, 0, 1 and passes, while "../../../x" reaches -1 and
    // is refused. Only the text is counted here; links that the target passes through are followed
    // later, by linkLeavingFolder.
    qsizetype depth = member.count(QLatin1Char('/'));
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            --depth;
        else if (part != QLatin1String("."))
            ++depth;
        if (depth < 0)
            return false;
    }
    return true;
}

// Whether a folder above `member` is a link of the archive.
bool belowLink(const QString& member, const QSet<QString>& links) {
    // Tests each folder on the way but not the member itself: for "a/b/c" it looks up "a" and then
    // "a/b".
    for (qsizetype slash = member.indexOf(QLatin1Char('/')); slash >= 0;
         slash = member.indexOf(QLatin1Char('/'), slash + 1))
        if (links.contains(member.left(slash)))
            return true;
    return false;
}

// Adds the folders a member implies, as an archive need not list them: "a/b/c.txt" adds "a" and
// "a/b".
void addFolders(const QString& member, QSet<QString>& folders) {
    for (qsizetype slash = member.indexOf(QLatin1Char('/')); slash >= 0;
         slash = member.indexOf(QLatin1Char('/'), slash + 1))
        folders.insert(member.left(slash));
}

QString refusal(const QString& member, const QString& why) {
    return QCoreApplication::translate("kelvarin", "the member \"%1\" %2; nothing was unpacked")
        .arg(member, why);
}

// The first existing folder at or above `path`.
QString existingAncestor(QString path) {
    // The path may not exist yet, but free space can only be asked of a folder that does. A
    // relative path ends at ".", so the loop stops there too.
    while (!QFileInfo(path).isDir() && path != QDir::rootPath() && !path.isEmpty())
        path = QFileInfo(path).path();
    return path;
}

// A member's kind and where it goes, as both passes judge it.
struct Member {
    // Stays empty when the member would leave the destination.
    QString path;
    mode_t type = 0;
    QString linkTarget;
    // Empty when the member may be unpacked; otherwise the message that ends the whole pass.
    QString problem;
};

// `links` holds the links met before this member, and the caller adds this one afterwards. Hard
// links are looked for before the type is judged, since such an entry can carry the type of a
// plain file.
Member judge(archive_entry* entry, const QSet<QString>& links) {
    Member member;
    const QString given = memberPath(entry);
    const std::optional<QString> path = insidePath(given);
    member.type = archive_entry_filetype(entry);
    if (!path) {
        member.problem = refusal(
            given, QCoreApplication::translate("kelvarin", "would be written outside the folder"));
        return member;
    }
    member.path = *path;
    if (belowLink(member.path, links))
        member.problem =
            refusal(given, QCoreApplication::translate("kelvarin", "lies below a link"));
    else if (archive_entry_hardlink(entry))
        member.problem = refusal(given, QCoreApplication::translate("kelvarin", "is a hard link"));
    else if (member.type == AE_IFLNK) {
        const char* target = archive_entry_symlink(entry);
        member.linkTarget = target ? QFile::decodeName(target) : QString();
        if (!linkStaysInside(member.path, member.linkTarget))
            member.problem =
                refusal(given, QCoreApplication::translate("kelvarin",
                                                           "is a link pointing out of the folder"));
    } else if (member.type != AE_IFREG && member.type != AE_IFDIR)
        member.problem = refusal(given, QCoreApplication::translate(
                                            "kelvarin", "is neither a file, a folder nor a link"));
    return member;
}

} // namespace

// Looks at the name alone; whether the content can be read shows only when the archive is opened.
bool isArchiveName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

namespace {

// The member's bytes when they are wanted, fit `keep.maxSize` and the bytes
// left of maxKeptMemberBytes; reading them moves on in the one pass.
void keepMember(archive* reader, archive_entry* entry, const QString& path, const KeptMembers& keep,
                ArchiveListing& listing, qint64& keptBytes) {
    // The size is checked against both limits before the buffer is made, so a huge declared size
    // allocates nothing. `keep.wanted` is asked last, only about files that would fit.
    const la_int64_t size = archive_entry_size(entry);
    if (archive_entry_filetype(entry) != AE_IFREG || !keep.wanted || size < 0 ||
        size > keep.maxSize || keptBytes + size > maxKeptMemberBytes || !keep.wanted(path))
        return;
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    // A member that yields fewer bytes than declared, or an error, is left out rather than kept in
    // part; the listing itself goes on.
    if (archive_read_data(reader, bytes.data(), static_cast<std::size_t>(size)) != size)
        return;
    keptBytes += size;
    listing.kept.insert(path, bytes);
}

} // namespace

ArchiveListing listArchive(const QString& archivePath, const KeptMembers& keep,
                           const std::function<bool()>& cancelled) {
    ArchiveListing listing;
    const ArchiveReader reader = openArchive(archivePath);
    if (!reader) {
        listing.problem =
            QCoreApplication::translate("kelvarin", "it is no archive that can be read");
        return listing;
    }
    QSet<QString> links;
    QSet<QString> folders;
    qint64 keptBytes = 0;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    // Stepping to the next header skips whatever keepMember left unread, so contents that are not
    // wanted need no handling.
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        if (cancelled && cancelled()) {
            listing.problem = QStringLiteral("cancelled");
            return listing;
        }
        const Member member = judge(entry, links);
        if (!member.problem.isEmpty()) {
            listing.problem = member.problem;
            return listing;
        }
        // Folders are a set, because the same one is implied by many members and may be listed as
        // well. Links go among the files.
        addFolders(member.path, folders);
        if (member.type == AE_IFDIR)
            folders.insert(member.path);
        else
            listing.files.append(member.path);
        // Implied folders count too: an archive holding just "a/b/c.txt" counts as three. Checking
        // inside the loop keeps the lists from growing far past the limit.
        if (listing.files.size() + folders.size() > maxArchiveMembers) {
            listing.problem =
                QCoreApplication::translate("kelvarin", "it holds more than %1 members")
                    .arg(maxArchiveMembers);
            return listing;
        }
        // Only links listed before a member are known to belowLink. Should a link come after files
        // below its own name, the second pass stops at symlink, because a folder already stands
        // there.
        if (member.type == AE_IFLNK)
            links.insert(member.path);
        listing.unpackedSize += std::max<la_int64_t>(0, archive_entry_size(entry));
        keepMember(reader.get(), entry, member.path, keep, listing, keptBytes);
    }
    // The loop also ends on errors and warnings; only a clean end of the archive counts as a
    // complete listing.
    if (status != ARCHIVE_EOF) {
        listing.problem = QCoreApplication::translate("kelvarin", "it is damaged: %1")
                              .arg(archiveError(reader.get()));
        return listing;
    }
    listing.folders = folders.values();
    listing.folders.sort();
    const qint64 archiveSize = QFileInfo(archivePath).size();
    // Both conditions must hold, so a small archive passes however well it is packed. Dividing the
    // unpacked size, instead of multiplying the archive's, cannot overflow; the result is rounded
    // down.
    if (listing.unpackedSize > archiveBombFloor &&
        listing.unpackedSize / archiveBombRatio > archiveSize)
        listing.problem =
            QCoreApplication::translate("kelvarin",
                                        "it would unpack to %1 bytes, far beyond its own %2 bytes; "
                                        "nothing was unpacked")
                .arg(listing.unpackedSize)
                .arg(archiveSize);
    return listing;
}

namespace {

// Writes the members into `folder`; messages name them as they will be
// named in `shownFolder`, the folder's name once it is renamed.
class Unpacker {
public:
    // `declared` is the sum of sizes from the first pass and serves as the limit for the bytes
    // written. `progress` is kept by reference and must outlive the object.
    Unpacker(QString folder, QString shownFolder, qint64 declared, const UnpackProgress& progress)
        : destination_(std::move(folder))
        , shownFolder_(std::move(shownFolder))
        , declared_(declared)
        , progress_(progress) {}

    QString unpack(archive* reader);
    // The reason a link made leads out of the folder, or an empty text.
    QString linkLeavingFolder() const;

private:
    QString write(archive* reader, const Member& member, archive_entry* entry);
    QString writeFile(archive* reader, const QString& relative, mode_t mode);
    bool makeFolders(const QString& relative);
    QString writeFailure(const QString& relative) const;
    QString target(const QString& relative) const {
        return destination_ + QLatin1Char('/') + relative;
    }

    QString destination_;
    QString shownFolder_;
    qint64 declared_;
    const UnpackProgress& progress_;
    // Bytes taken from the archive over all members so far, not just the current one.
    qint64 written_ = 0;
    QSet<QString> links_;
    QList<Member> madeLinks_;
};

// Takes the reason from errno, so it has to be called right after the step that failed, before
// another system call can replace the value.
QString Unpacker::writeFailure(const QString& relative) const {
    return QCoreApplication::translate(
               "kelvarin", "\"%1\" could not be written (%2); the unpacked files were removed")
        .arg(shownFolder_ + QLatin1Char('/') + relative,
             QString::fromLocal8Bit(std::strerror(errno)));
}

// At most this many links are followed from one link, as the system allows.
constexpr int maxLinkHops = 40;

// Where `target`, read in the folder `from` (absolute, no link in it; "" is
// the root), leads on disk: every link on the way is followed as the system
// follows it, and a part not there (yet) is taken as a folder that could be
// made. Nothing when links lead into one another more than maxLinkHops times.
std::optional<QString> resolvedOnDisk(const QString& from, const QString& target, int& hops) {
    // An absolute target starts at the root, any other in the folder of the link.
    QString path = target.startsWith(QLatin1Char('/')) ? QString() : from;
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // Cutting the last part off the text is right only because `path` holds no links by
            // now: "/a/b" becomes "/a", "/a" becomes the root, and the root stays as it is.
            path.truncate(std::max<qsizetype>(0, path.lastIndexOf(QLatin1Char('/'))));
            continue;
        }
        const QString next = path + QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(next);
        struct stat status {};
        if (::lstat(native.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            path = next;
            continue;
        }
        // `hops` is shared with the nested calls, so it counts all links followed from one start.
        // Two links that point at each other therefore end here instead of recursing without end.
        if (++hops > maxLinkHops)
            return std::nullopt;
        QByteArray linkText(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(native.constData(), linkText.data(), PATH_MAX);
        if (length < 0)
            return std::nullopt;
        linkText.truncate(length);
        // The link's text is read in the folder that holds the link, which is `path` before this
        // part is added. The result is free of links again, as the next part needs.
        const std::optional<QString> resolved =
            resolvedOnDisk(path, QFile::decodeName(linkText), hops);
        if (!resolved)
            return std::nullopt;
        path = *resolved;
    }
    return path;
}

// Needs all members on disk, since a later link can change where an earlier one leads. Take "d/up"
// pointing to ".." and "e" pointing to "d/up/..": by its text each stays inside, but "d/up" is the
// folder itself, so "e" leads to its parent. Such a pair is refused here, before the folder gets
// its final name.
QString Unpacker::linkLeavingFolder() const {
    // The canonical form has no links in it, as resolvedOnDisk requires of its start, and makes
    // the comparison below one of like with like.
    const QString root = QFileInfo(destination_).canonicalFilePath();
    for (const Member& link : madeLinks_) {
        const qsizetype slash = link.path.lastIndexOf(QLatin1Char('/'));
        const QString from = slash < 0 ? root : root + QLatin1Char('/') + link.path.left(slash);
        int hops = 0;
        const std::optional<QString> leadsTo = resolvedOnDisk(from, link.linkTarget, hops);
        if (!leadsTo)
            return refusal(link.path,
                           QCoreApplication::translate("kelvarin", "is a link in a loop of links"));
        // The added slash keeps a neighbour whose name merely begins with the same text from
        // passing as inside. A link to the folder itself is accepted.
        if (*leadsTo != root && !leadsTo->startsWith(root + QLatin1Char('/')))
            return refusal(link.path, QCoreApplication::translate(
                                          "kelvarin", "is a link that leads out of the folder on "
                                                      "disk, through the links it passes"));
    }
    return {};
}

// Folders are made one by one; one that stands as anything but a folder
// (a link made by the archive) stops the unpacking.
bool Unpacker::makeFolders(const QString& relative) {
    QString path = destination_;
    for (const QString& part : relative.split(QLatin1Char('/'))) {
        path += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0755) == 0)
            continue;
        // A folder that is there already is fine, since many members share it. lstat looks at the
        // entry itself, so a link to a folder does not pass for one; errno is then still EEXIST
        // for the message.
        struct stat status {};
        if (errno != EEXIST || ::lstat(native.constData(), &status) != 0 ||
            !S_ISDIR(status.st_mode))
            return false;
    }
    return true;
}

// Writes all of `bytes`. A disk that fills takes part of a block: the write
// of the rest fails, with the reason in errno.
bool writeAll(int file, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(file, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes nothing sets no errno, so a reason is put there for writeFailure
            // to show.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

QString Unpacker::writeFile(archive* reader, const QString& relative, mode_t mode) {
    // O_EXCL makes a second member of the same path fail instead of overwriting the first, and it
    // does not follow a link standing at that name. Of the archive's mode only the execute bits
    // matter: with any of them set the file is asked for with 0755, else with 0644.
    const int file =
        ::open(QFile::encodeName(target(relative)).constData(),
               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, (mode & 0111) ? 0755 : 0644);
    if (file < 0)
        return writeFailure(relative);
    QByteArray block(readBlockSize, Qt::Uninitialized);
    QString failure;
    for (;;) {
        const la_ssize_t read = archive_read_data(reader, block.data(), readBlockSize);
        if (read < 0) {
            failure = QCoreApplication::translate("kelvarin", "the archive is damaged: %1")
                          .arg(archiveError(reader));
            break;
        }
        if (read == 0)
            break;
        written_ += read;
        // Checked before the block is written, so no more than the declared total reaches the disk
        // and the check of free space keeps its meaning. The limit is for the sum: with members
        // declared as 100 and 50 bytes the first may yield 120, but the block that takes the total
        // past 150 ends the unpacking.
        if (written_ > declared_) {
            failure = QCoreApplication::translate(
                          "kelvarin", "the archive yields more than the %1 bytes it declares; the "
                                      "unpacked files were removed")
                          .arg(declared_);
            break;
        }
        if (!writeAll(file, block.constData(), static_cast<std::size_t>(read))) {
            failure = writeFailure(relative);
            break;
        }
        if (progress_ && !progress_(written_, declared_)) {
            failure = QStringLiteral("cancelled");
            break;
        }
    }
    // Some file systems report a failed write only on closing, so the result counts; an earlier
    // failure keeps its own message.
    if (::close(file) != 0 && failure.isEmpty())
        failure = writeFailure(relative);
    return failure;
}

QString Unpacker::write(archive* reader, const Member& member, archive_entry* entry) {
    const qsizetype slash = member.path.lastIndexOf(QLatin1Char('/'));
    // The folders above are made for every kind of member, as the archive may list a file before
    // its folder or leave the folder out.
    if (slash > 0 && !makeFolders(member.path.left(slash)))
        return writeFailure(member.path.left(slash));
    if (member.type == AE_IFDIR)
        return makeFolders(member.path) ? QString() : writeFailure(member.path);
    if (member.type == AE_IFLNK) {
        // Noted for both later uses: links_ lets judge refuse members below this link, and
        // madeLinks_ is what linkLeavingFolder goes through at the end.
        links_.insert(member.path);
        madeLinks_.append(member);
        return ::symlink(QFile::encodeName(member.linkTarget).constData(),
                         QFile::encodeName(target(member.path)).constData()) == 0
                   ? QString()
                   : writeFailure(member.path);
    }
    return writeFile(reader, member.path, archive_entry_perm(entry));
}

// Stops at the first problem and leaves what was written so far in the folder; clearing up is not
// done here.
QString Unpacker::unpack(archive* reader) {
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader, &entry)) == ARCHIVE_OK) {
        const Member member = judge(entry, links_);
        if (!member.problem.isEmpty())
            return member.problem;
        if (const QString failure = write(reader, member, entry); !failure.isEmpty())
            return failure;
    }
    return status == ARCHIVE_EOF
               ? QString()
               : QCoreApplication::translate("kelvarin", "the archive is damaged: %1")
                     .arg(archiveError(reader));
}

// The folders to create for `destination`, the topmost first.
QStringList missingFolders(const QString& destination) {
    // With only "/home" there, "/home/dos/games" gives "/home/dos" and "/home/dos/games".
    QStringList missing;
    for (QString path = QDir::cleanPath(destination);
         !QFileInfo::exists(path) && path != QDir::rootPath(); path = QFileInfo(path).path())
        missing.prepend(path);
    return missing;
}

const QLatin1String unpackFolderPrefix(".kelvarin-unpack-");

// The folders made above `destination` removed again unless it stands.
struct MadeFolders {
    QStringList folders;
    bool kept = false;
    ~MadeFolders() {
        // Removing the topmost folder takes the others with it, as each lies inside the one
        // before. Folders that stood already are not in the list and stay.
        if (!kept && !folders.isEmpty())
            QDir(folders.constFirst()).removeRecursively();
    }
};

} // namespace

QString unpackArchive(const QString& archivePath, const QString& destination,
                      const UnpackProgress& progress) {
    // exists() follows links and says no for one whose target is missing, so a link at the
    // destination is asked about separately.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
        return QCoreApplication::translate("kelvarin",
                                           "\"%1\" exists already; nothing was unpacked")
            .arg(destination);
    const ArchiveListing listing = listArchive(archivePath);
    if (!listing.problem.isEmpty())
        return listing.problem;
    const QStorageInfo storage(existingAncestor(destination));
    // When the storage cannot be determined the check is passed over, and a full disk shows up as
    // a failed write instead.
    if (storage.isValid() && storage.bytesAvailable() < listing.unpackedSize)
        return QCoreApplication::translate(
                   "kelvarin",
                   "it needs %1 bytes, but only %2 are free at \"%3\"; nothing was unpacked")
            .arg(listing.unpackedSize)
            .arg(storage.bytesAvailable())
            .arg(destination);
    const QString clean = QDir::cleanPath(destination);
    const QString parent = QFileInfo(clean).path();
    // The missing folders must be listed before mkpath makes them. `made` is declared before
    // `folder`, so it is destroyed after it: on an early return the temporary folder is dealt with
    // first, then the folders above.
    MadeFolders made{missingFolders(parent)};
    if (!QDir().mkpath(parent))
        return QCoreApplication::translate("kelvarin", "\"%1\" could not be created").arg(parent);
    removeLeftFolders(parent, unpackFolderPrefix);
    // Made in the destination's own parent, so that giving it the final name is a rename within
    // one folder and not a copy.
    LockedFolder folder(parent, unpackFolderPrefix);
    if (!folder.isValid())
        return QCoreApplication::translate("kelvarin",
                                           "no folder to unpack into could be made in \"%1\" (%2)")
            .arg(parent, QString::fromLocal8Bit(std::strerror(errno)));
    const ArchiveReader reader = openArchive(archivePath);
    if (!reader)
        return QCoreApplication::translate("kelvarin", "it is no archive that can be read");
    // Gets the temporary path to write to and the final one for messages, which would otherwise
    // name a folder the user never sees.
    Unpacker unpacker(folder.path(), clean, listing.unpackedSize, progress);
    if (const QString failure = unpacker.unpack(reader.get()); !failure.isEmpty())
        return failure;
    if (const QString failure = unpacker.linkLeavingFolder(); !failure.isEmpty())
        return failure;
    if (!folder.renameTo(clean))
        return QCoreApplication::translate("kelvarin",
                                           "\"%1\" could not be made (%2); nothing was unpacked")
            .arg(clean, QString::fromLocal8Bit(std::strerror(errno)));
    // Set only once the destination stands; each return before this lets `made` remove the folders
    // created for it.
    made.kept = true;
    return {};
}

} // namespace kelvarin
