/*
 * Stores file content under the SHA-256 of its bytes and writes it out again. Both directions
 * stream through copyFd() and writeAll() on raw descriptors. keep() fills a temporary file in the
 * store folder while hashing it, and only then renames it to the hash, so a half-written copy does
 * not get a content name. copyBeside() fills the caller's temporary file and does not touch the
 * final path itself.
 */
#include "history/content_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin {

namespace {

constexpr qsizetype copyBlock = 1 << 20;

// write() may take fewer bytes than asked: of 10 bytes with 4 written, the loop goes on at data +
// 4 with 6 left. An interrupted call is repeated; a result of 0 counts as failure, so the loop
// cannot spin.
bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// Copies `from` to `to` (both open), hashing what passes when `sum` is given.
bool copyFd(int from, int to, QCryptographicHash* sum, qint64& copied) {
    QByteArray block(copyBlock, Qt::Uninitialized);
    copied = 0;
    for (;;) {
        const ssize_t got = ::read(from, block.data(), std::size_t(block.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (sum)
            sum->addData(QByteArrayView(block.constData(), got));
        if (!writeAll(to, block.constData(), got))
            return false;
        copied += got;
    }
}

// A temporary file in `folder`, open for writing; -1 when none can be made.
int temporaryIn(const QByteArray& folder, QByteArray& name) {
    name = folder + "/.kelvarin-XXXXXX";
    // mkostemp() replaces the X's inside `name`, which the caller needs later for the rename or
    // unlink.
    return ::mkostemp(name.data(), O_CLOEXEC);
}

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // "/a/b" gives "/a", "/a" gives "/", and "a" without a slash gives ".".
    return slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : path.left(slash);
}

// Makes the folders of `folder` that are missing; links on the way are the
// user's and are followed.
void makeFolders(const QByteArray& folder) {
    // The search starts at 1 to pass over the leading slash: "/a/b/c" makes "/a" and "/a/b" here,
    // and "/a/b/c" after the loop. Results are ignored, since mkdir() also fails for a folder that
    // exists; a folder really missing shows when the file in it is opened.
    for (qsizetype slash = folder.indexOf('/', 1); slash >= 0;
         slash = folder.indexOf('/', slash + 1))
        ::mkdir(folder.left(slash).constData(), 0777);
    ::mkdir(folder.constData(), 0777);
}

// Owns one descriptor, which may be -1 after a failed open. It cannot be copied, since two owners
// would close the same number twice.
class Fd {
public:
    explicit Fd(int fd)
        : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

void syncFolderEntries(const QByteArray& folder) {
    const Fd entries(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (entries.get() >= 0)
        ::fsync(entries.get());
}

QString ContentStore::pathOf(const QByteArray& hash) const {
    return folder_ + u'/' + QString::fromLatin1(hash);
}

bool ContentStore::holds(const QByteArray& hash) const {
    return QFileInfo(pathOf(hash)).isFile();
}

qint64 ContentStore::sizeOf(const QByteArray& hash) const {
    return QFileInfo(pathOf(hash)).size();
}

void ContentStore::remove(const QByteArray& hash) const {
    QFile::remove(pathOf(hash));
}

std::optional<KeptContent> ContentStore::keep(const QByteArray& path) const {
    const Fd source(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    // The check is on the open descriptor, not the path, so the file found regular is the one
    // read.
    if (source.get() < 0 || fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    if (!QDir().mkpath(folder_))
        return std::nullopt;
    const QByteArray folder = QFile::encodeName(folder_);
    QByteArray temporary;
    const Fd copy(temporaryIn(folder, temporary));
    if (copy.get() < 0)
        return std::nullopt;
    QCryptographicHash sum(QCryptographicHash::Sha256);
    KeptContent kept;
    // Synced before the rename, or after a power loss the hash could name a file whose bytes never
    // reached the disk.
    if (!copyFd(source.get(), copy.get(), &sum, kept.size) || ::fsync(copy.get()) != 0) {
        ::unlink(temporary.constData());
        return std::nullopt;
    }
    kept.hash = sum.result().toHex();
    const QByteArray target = QFile::encodeName(pathOf(kept.hash));
    // The hash is known only once everything is copied, so a duplicate is found here, and its copy
    // dropped with `added` still false.
    if (holds(kept.hash)) {
        ::unlink(temporary.constData());
        return kept;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return std::nullopt;
    }
    syncFolderEntries(folder);
    kept.added = true;
    return kept;
}

bool ContentStore::copyBeside(const QByteArray& hash, const QByteArray& path,
                              const QByteArray& temporary) const {
    struct stat existing {};
    // lstat() looks at a link itself, so the type check below refuses it.
    const bool exists = ::lstat(path.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return false;
    const Fd source(
        ::open(QFile::encodeName(pathOf(hash)).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (source.get() < 0)
        return false;
    makeFolders(folderOf(temporary));
    ::unlink(temporary.constData());
    // The mask can be read only by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // open() takes the umask off the mode: an existing 0664 under mask 022 would become 0644,
    // hence the fchmod() after it. O_EXCL fails if something took the name since the unlink.
    const Fd copy(::open(temporary.constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         exists ? existing.st_mode & 07777 : 0666 & ~mask));
    if (copy.get() < 0)
        return false;
    ::fchmod(copy.get(), exists ? existing.st_mode & 07777 : 0666 & ~mask);
    qint64 copied = 0;
    if (!copyFd(source.get(), copy.get(), nullptr, copied) || ::fsync(copy.get()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace kelvarin
