/*
 * Lists the files and folders inside a disc given as a folder, a CD image or a floppy image, and
 * extracts the floppy image a bootable CD carries. readDisc picks the format from the path and has
 * one reader fill a DiscContents passed by reference. Both image readers work through ImageFile;
 * for a CD, CdReader sits on top and turns sector numbers into file offsets. Failures come back as
 * text in the problem fields, not as exceptions. Offsets and sizes come from the image itself, so
 * reads are clipped to the file, and the walks set cut when they reach maxTreeEntries or
 * maxTreeDepth.
 */
#include "import/disc_contents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin {

namespace {

constexpr qint64 isoSector = 2048;
// A CUE sheet is a few lines; a directory of a disc a few sectors.
constexpr qint64 maxCueBytes = 64 * 1024;
// Also the bound on a FAT subdirectory's cluster chain, so a corrupt size or chain cannot make one
// directory fill memory.
constexpr qint64 maxDirectoryBytes = 1024 * 1024;

// Little-endian: the bytes 00 02 give 0x0200, 512. A position outside the bytes gives 0, which
// lets callers decode short reads without checking first; FatLayout::of refuses the zeros, and a
// cluster chain ends on one.
quint32 le16(const QByteArray& bytes, qsizetype at) {
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    return quint8(bytes[at]) | quint32(quint8(bytes[at + 1])) << 8;
}

quint32 le32(const QByteArray& bytes, qsizetype at) {
    return le16(bytes, at) | le16(bytes, at + 2) << 16;
}

// An image opened as a regular file only, never blocking; reads outside its
// bytes come back short.
class ImageFile {
public:
    // O_NONBLOCK keeps the open from hanging on a pipe without a writer. The type is checked with
    // fstat on the open descriptor, not on the path, so what was checked is what gets read. On a
    // problem size_ stays 0.
    explicit ImageFile(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(),
                     O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat status {};
        if (fd_ < 0)
            problem_ = QCoreApplication::translate("kelvarin", "it cannot be read (%1)")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        else if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))
            problem_ = QCoreApplication::translate("kelvarin", "it is not a file");
        else
            size_ = status.st_size;
    }
    ~ImageFile() {
        // Something opened but refused, such as a folder or a device, still holds a descriptor, so
        // this tests fd_ and not problem_.
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The object owns its descriptor; a copy would close it a second time.
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    const QString& problem() const { return problem_; }
    qint64 size() const { return size_; }

    // The count is clipped to the end of the file before the buffer is allocated, so a huge count
    // from a corrupt image costs no memory. pread takes its own offset, so there is no shared file
    // position and the order of reads does not matter.
    QByteArray read(qint64 offset, qint64 count) const {
        if (!problem_.isEmpty() || offset < 0 || count <= 0 || offset >= size_)
            return {};
        QByteArray bytes(qsizetype(std::min(count, size_ - offset)), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t got =
                ::pread(fd_, bytes.data() + done, std::size_t(bytes.size() - done), offset + done);
            // End of file or an error keeps what has arrived so far. Callers notice by comparing
            // sizes.
            if (got <= 0)
                break;
            done += got;
        }
        bytes.truncate(done);
        return bytes;
    }

private:
    int fd_ = -1;
    qint64 size_ = 0;
    QString problem_;
};

// The 2048-byte sectors of a CD's data track, in a file of `sectorBytes`
// sectors whose data starts `dataOffset` bytes into each.
struct CdTrack {
    QString file;
    qint64 sectorBytes = isoSector;
    qint64 dataOffset = 0;
    // When set, the other fields are not usable: cueTrack then returns a sectorBytes of 0, by
    // which CdReader::sectors would divide. readCd returns on it before building a reader.
    QString problem;
};

// A CUE sheet's first data track: its FILE and TRACK lines.
CdTrack cueTrack(const QString& cuePath) {
    QString problem;
    const std::optional<QByteArray> text = readRegularFile(cuePath, maxCueBytes, &problem);
    if (!text)
        return {{}, 0, 0, problem};
    // A quoted name lands in group 2 and may hold blanks; a bare one lands in group 3 and ends at
    // the first blank.
    static const QRegularExpression fileLine(QStringLiteral("^\\s*FILE\\s+(\"([^\"]*)\"|(\\S+))"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trackLine(
        QStringLiteral("^\\s*TRACK\\s+\\d+\\s+(MODE1/2048|MODE1/2352|MODE2/2352)"),
        QRegularExpression::CaseInsensitiveOption);
    QString file;
    for (const QByteArray& line : text->split('\n')) {
        const QString shown = QString::fromLocal8Bit(line).trimmed();
        if (const auto match = fileLine.match(shown); match.hasMatch() && file.isEmpty())
            file = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
        else if (const auto track = trackLine.match(shown); track.hasMatch() && !file.isEmpty()) {
            const QString mode = track.captured(1).toUpper();
            const QDir folder = QFileInfo(cuePath).dir();
            QString path = folder.filePath(file);
            // CUE sheets often come from systems that ignore case, so a sheet may name GAME.BIN
            // where the folder holds game.bin. If no entry matches, the path stays as written and
            // opening it reports the problem.
            if (!QFileInfo::exists(path))
                for (const QString& entry : folderEntries(folder.path(), maxTreeEntries))
                    if (entry.compare(file, Qt::CaseInsensitive) == 0)
                        path = folder.filePath(entry);
            if (mode == QLatin1String("MODE1/2048"))
                return {path, isoSector, 0, {}};
            // A raw 2352-byte sector puts 12 sync and 4 header bytes before the data; MODE2 adds
            // an 8-byte subheader, hence 16 or 24. Sector 16 of a MODE1/2352 track has its data at
            // 16 * 2352 + 16 = 37648.
            return {path, 2352, mode == QLatin1String("MODE1/2352") ? 16 : 24, {}};
        }
    }
    return {{}, 0, 0, QCoreApplication::translate("kelvarin", "its CUE sheet names no data track")};
}

// The track's 2048-byte sectors.
class CdReader {
public:
    explicit CdReader(const CdTrack& track)
        : image_(track.file)
        , track_(track) {}
    QString problem() const { return image_.problem(); }
    // Rounds down, so an incomplete last sector does not count.
    qint64 sectors() const { return image_.size() / track_.sectorBytes; }

    QByteArray sectorsAt(qint64 lba, qint64 count) const {
        // Plain 2048-byte sectors lie back to back and need one read. Raw ones have framing
        // between them, so the loop below picks out the data sector by sector, stopping at the end
        // of the image whatever the count.
        if (track_.sectorBytes == isoSector)
            return image_.read(lba * isoSector, count * isoSector);
        QByteArray bytes;
        for (qint64 i = 0; i < count && lba + i < sectors(); ++i)
            bytes += image_.read((lba + i) * track_.sectorBytes + track_.dataOffset, isoSector);
        return bytes;
    }
    // Rounds up to whole sectors, then trims: 3000 bytes take (3000 + 2047) / 2048 = 2 sectors,
    // cut from 4096 back to 3000. The result is shorter when the image ends early.
    QByteArray bytesAt(qint64 lba, qint64 length) const {
        return sectorsAt(lba, (length + isoSector - 1) / isoSector).left(qsizetype(length));
    }

private:
    ImageFile image_;
    CdTrack track_;
};

// A name as DOSBox shows an ISO 9660 name: without its version and a
// trailing dot.
QString isoName(const QByteArray& raw) {
    QByteArray name = raw;
    if (const qsizetype semicolon = name.indexOf(';'); semicolon >= 0)
        name.truncate(semicolon);
    if (name.endsWith('.'))
        name.chop(1);
    return QString::fromLatin1(name);
}

// A folder already listed but not yet read: its path from the root of the disc, where its records
// lie, and how deep it is, the root being 0.
struct PendingDirectory {
    QString relative;
    quint32 extent;
    quint32 size;
    int depth;
};

// Works through a queue, breadth first, rather than by recursion. The extents in seen keep a
// folder that points back to an ancestor from being walked again; it is still listed by name.
void walkIso(const CdReader& cd, quint32 rootExtent, quint32 rootSize, DiscContents& contents) {
    QList<PendingDirectory> pending{{QString(), rootExtent, rootSize, 0}};
    QSet<quint32> seen{rootExtent};
    while (!pending.isEmpty()) {
        const PendingDirectory directory = pending.takeFirst();
        const QByteArray bytes =
            cd.bytesAt(directory.extent, std::min<qint64>(directory.size, maxDirectoryBytes));
        for (qsizetype at = 0; at < bytes.size();) {
            const int length = quint8(bytes[at]);
            if (length == 0) { // the rest of this sector is unused
                // A record does not cross a sector boundary, so a zero length means going on at
                // the next sector: from 2000 to 2048. Stopping here instead would lose the rest of
                // a directory longer than one sector.
                at = (at / isoSector + 1) * isoSector;
                continue;
            }
            const QByteArray record = bytes.mid(at, length);
            at += length;
            const int nameLength = record.size() > 32 ? quint8(record[32]) : 0;
            // The name starts at byte 33 and its length is in byte 32. A record cut off by the end
            // of the bytes, or too short for its name, is passed over; at has already moved on, so
            // the loop still advances.
            if (record.size() < 33 + nameLength || nameLength == 0)
                continue;
            const QByteArray raw = record.mid(33, nameLength);
            // The names 0 and 1, as single bytes, are the directory itself and its parent.
            if (raw == QByteArray(1, '\0') || raw == QByteArray(1, '\1'))
                continue;
            if (contents.files.size() + contents.folders.size() >= maxTreeEntries) {
                contents.cut = true;
                return;
            }
            const QString relative = directory.relative.isEmpty()
                                         ? isoName(raw)
                                         : directory.relative + QLatin1Char('/') + isoName(raw);
            const bool isFolder = (quint8(record[25]) & 0x02) != 0;
            if (!isFolder) {
                contents.files.append(relative);
                continue;
            }
            contents.folders.append(relative);
            // ISO 9660 stores these numbers in both byte orders, little-endian first, so le32
            // reads the first half: the extent at 2 and the size at 10.
            const quint32 extent = le32(record, 2);
            if (directory.depth + 1 >= maxTreeDepth)
                contents.cut = true;
            else if (!seen.contains(extent)) {
                seen.insert(extent);
                pending.append({relative, extent, le32(record, 10), directory.depth + 1});
            }
        }
    }
}

// The boot record of the volume descriptors, when there is one: the floppy
// image its catalog's first entry boots.
void readBootRecord(const CdReader& cd, const QByteArray& descriptor, DiscContents& contents) {
    // Other boot systems may use a boot record too. Returning here leaves bootProblem as it was.
    if (!descriptor.mid(7).startsWith("EL TORITO SPECIFICATION"))
        return;
    const QByteArray catalog = cd.sectorsAt(le32(descriptor, 0x47), 1);
    // The first 32 bytes are the validation entry, which starts with 1; the default entry follows
    // at byte 32, with 0x88 marking it bootable.
    if (catalog.size() < 64 || quint8(catalog[0]) != 1 || quint8(catalog[32]) != 0x88)
        return;
    // Indexed by the media type: 1 is 1.2 MB, 2 is 1.44 MB, 3 is 2.88 MB. The 0 is a filler for
    // "no emulation", which the range check refuses before the table is used.
    static constexpr qint64 floppySizes[] = {0, 1228800, 1474560, 2949120};
    const int media = quint8(catalog[33]) & 0x0f;
    if (media < 1 || media > 3) {
        contents.bootProblem =
            QCoreApplication::translate("kelvarin", "its boot image is not a floppy image");
        return;
    }
    // Counted in the track's 2048-byte data, not in bytes of the file, so it holds for raw images
    // too: sector 20 gives 40960. The multiplication is done in 64 bits because a 32-bit sector
    // number would overflow.
    const qint64 offset = qint64(le32(catalog, 40)) * isoSector;
    if (offset + floppySizes[media] > cd.sectors() * isoSector) {
        contents.bootProblem =
            QCoreApplication::translate("kelvarin", "its boot image lies beyond its end");
        return;
    }
    contents.bootImageOffset = offset;
    contents.bootImageSize = floppySizes[media];
}

void readCd(const QString& path, DiscContents& contents) {
    const CdTrack track = path.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)
                              ? cueTrack(path)
                              : CdTrack{path, isoSector, 0, {}};
    if (!track.problem.isEmpty()) {
        contents.problem = track.problem;
        return;
    }
    const CdReader cd(track);
    if (!cd.problem().isEmpty()) {
        contents.problem = cd.problem();
        return;
    }
    // The volume descriptors start at sector 16 and end with type 255.
    for (qint64 lba = 16; lba < 16 + 32; ++lba) {
        const QByteArray descriptor = cd.sectorsAt(lba, 1);
        if (descriptor.size() < isoSector || descriptor.mid(1, 5) != "CD001")
            break;
        const int type = quint8(descriptor[0]);
        if (type == 255)
            break;
        if (type == 0)
            readBootRecord(cd, descriptor, contents);
        else if (type == 1 && contents.files.isEmpty() && contents.folders.isEmpty())
            walkIso(cd, le32(descriptor, 156 + 2), le32(descriptor, 156 + 10), contents);
    }
    // A CD that boots need not hold any files, so an empty listing alone is not a problem.
    if (contents.files.isEmpty() && contents.folders.isEmpty() && !contents.bootsCd())
        contents.problem =
            QCoreApplication::translate("kelvarin", "it holds no ISO 9660 file system");
}

// The FAT file system of a floppy image, from its boot sector.
struct FatLayout {
    qint64 sectorBytes = 0;
    qint64 clusterSectors = 0;
    qint64 fatOffset = 0;
    qint64 rootOffset = 0;
    qint64 rootEntries = 0;
    qint64 dataOffset = 0;
    qint64 clusters = 0;
    bool fat16 = false;

    // Worked out for a 1.44 MB floppy with 512-byte sectors, 1 reserved sector, 2 FATs of 9
    // sectors and 224 root entries: the FAT starts at 512, the root at 512 + 18 * 512 = 9728, the
    // data at 9728 + 7168 = 16896. That leaves (1474560 - 16896) / 512 = 2847 clusters, so FAT12.
    static std::optional<FatLayout> of(const QByteArray& boot) {
        FatLayout fat;
        fat.sectorBytes = le16(boot, 11);
        fat.clusterSectors = boot.size() > 13 ? quint8(boot[13]) : 0;
        const qint64 reserved = le16(boot, 14);
        const qint64 fats = boot.size() > 16 ? quint8(boot[16]) : 0;
        fat.rootEntries = le16(boot, 17);
        // The 16-bit count is 0 when the number of sectors does not fit it; the 32-bit field then
        // holds it.
        const qint64 total = le16(boot, 19) != 0 ? le16(boot, 19) : le32(boot, 32);
        const qint64 fatSectors = le16(boot, 22);
        const bool sizes = (fat.sectorBytes == 512 || fat.sectorBytes == 1024 ||
                            fat.sectorBytes == 2048 || fat.sectorBytes == 4096) &&
                           fat.clusterSectors > 0 &&
                           (fat.clusterSectors & (fat.clusterSectors - 1)) == 0;
        // Besides ruling out bytes that are no FAT boot sector, this keeps the divisions below
        // from dividing by zero. FAT32 is refused as well, as it has 0 in both the root entry
        // count and the 16-bit FAT size.
        if (!sizes || reserved < 1 || fats < 1 || fats > 2 || fat.rootEntries == 0 ||
            fatSectors == 0 || total == 0)
            return std::nullopt;
        fat.fatOffset = reserved * fat.sectorBytes;
        fat.rootOffset = fat.fatOffset + fats * fatSectors * fat.sectorBytes;
        fat.dataOffset = fat.rootOffset + (fat.rootEntries * 32 + fat.sectorBytes - 1) /
                                              fat.sectorBytes * fat.sectorBytes;
        fat.clusters =
            (total * fat.sectorBytes - fat.dataOffset) / fat.sectorBytes / fat.clusterSectors;
        if (fat.clusters <= 0)
            return std::nullopt;
        // The width of a FAT entry follows from the number of clusters alone: below 4085 it is 12
        // bits.
        fat.fat16 = fat.clusters >= 4085;
        return fat;
    }
    qint64 clusterBytes() const { return clusterSectors * sectorBytes; }
};

// The bytes of the cluster chain starting at `first`, bounded.
QByteArray chainBytes(const ImageFile& image, const FatLayout& fat, quint32 first) {
    QByteArray bytes;
    QSet<quint32> seen;
    // Clusters are numbered from 2, so the last is clusters + 1. End marks lie above that and free
    // entries below 2, so both end the loop, and seen ends a chain that runs in a circle.
    for (quint32 cluster = first; cluster >= 2 && cluster < fat.clusters + 2 &&
                                  !seen.contains(cluster) && bytes.size() < maxDirectoryBytes;) {
        seen.insert(cluster);
        bytes +=
            image.read(fat.dataOffset + (cluster - 2) * fat.clusterBytes(), fat.clusterBytes());
        // Two FAT12 entries share three bytes. Cluster 2 is in the low 12 bits of the pair at byte
        // 3, cluster 3 in the high 12 bits of the pair at byte 4, hence the mask for even and the
        // shift for odd numbers.
        const quint32 next = fat.fat16 ? le16(image.read(fat.fatOffset + cluster * 2, 2), 0)
                                       : le16(image.read(fat.fatOffset + cluster * 3 / 2, 2), 0);
        cluster = fat.fat16 ? next : (cluster & 1 ? next >> 4 : next & 0x0fff);
    }
    return bytes;
}

// The entry holds 8 and 3 characters padded with blanks and no dot: "GAME    EXE" gives GAME.EXE,
// and a blank extension gives no dot.
QString fatName(const QByteArray& entry) {
    const QString stem = QString::fromLatin1(entry.left(8)).trimmed();
    const QString extension = QString::fromLatin1(entry.mid(8, 3)).trimmed();
    return extension.isEmpty() ? stem : stem + QLatin1Char('.') + extension;
}

void walkFat(const ImageFile& image, const FatLayout& fat, DiscContents& contents) {
    struct Pending {
        QString relative;
        QByteArray entries;
        int depth;
    };
    // The root directory of FAT12 and FAT16 is a fixed area before the clusters, so it is read
    // directly; subfolders go through chainBytes. Folders that lead back into each other end at
    // maxTreeDepth or maxTreeEntries.
    QList<Pending> pending{{QString(), image.read(fat.rootOffset, fat.rootEntries * 32), 0}};
    while (!pending.isEmpty()) {
        const Pending directory = pending.takeFirst();
        for (qsizetype at = 0; at + 32 <= directory.entries.size(); at += 32) {
            const QByteArray entry = directory.entries.mid(at, 32);
            const quint8 first = quint8(entry[0]);
            const quint8 attributes = quint8(entry[11]);
            // A zero first byte means that no later entry of this directory was ever used. Only
            // this directory ends; the queued ones are still read.
            if (first == 0)
                break;
            // The parts of a long file name have attribute 0x0f, which includes the label bit, so
            // they are dropped here and the short name remains.
            if (first == 0xe5 || first == '.' || (attributes & 0x08) != 0) // deleted, dots, labels
                continue;
            if (contents.files.size() + contents.folders.size() >= maxTreeEntries) {
                contents.cut = true;
                return;
            }
            const QString name = fatName(entry);
            const QString relative =
                directory.relative.isEmpty() ? name : directory.relative + QLatin1Char('/') + name;
            if ((attributes & 0x10) == 0) {
                contents.files.append(relative);
                continue;
            }
            contents.folders.append(relative);
            if (directory.depth + 1 >= maxTreeDepth)
                contents.cut = true;
            else
                pending.append(
                    {relative, chainBytes(image, fat, le16(entry, 26)), directory.depth + 1});
        }
    }
}

void readFloppy(const QString& path, DiscContents& contents) {
    const ImageFile image(path);
    if (!image.problem().isEmpty()) {
        contents.problem = image.problem();
        return;
    }
    const QByteArray boot = image.read(0, 512);
    if (const std::optional<FatLayout> fat = FatLayout::of(boot))
        walkFat(image, *fat, contents);
    const bool signature =
        boot.size() == 512 && quint8(boot[510]) == 0x55 && quint8(boot[511]) == 0xaa;
    // Holds for a disk whose file system cannot be read as well as for one that lists no files. An
    // image shorter than 512 bytes has no signature and does not count.
    contents.bootsWithoutDos = signature && contents.files.isEmpty();
    if (!contents.bootsWithoutDos && contents.files.isEmpty() && contents.folders.isEmpty())
        contents.problem = QCoreApplication::translate(
            "kelvarin", "it holds no FAT file system and does not boot");
}

} // namespace

// A folder is recognised before its suffix is looked at, so one named GAME.ISO is still a folder.
// Image files go by suffix alone, in any case; whether they exist shows when they are opened.
std::optional<DiscFormat> discFormatOf(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return DiscFormat::Folder;
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("iso") || suffix == QLatin1String("cue"))
        return DiscFormat::CdImage;
    if (suffix == QLatin1String("img") || suffix == QLatin1String("ima") ||
        suffix == QLatin1String("vfd") || suffix == QLatin1String("flp"))
        return DiscFormat::FloppyImage;
    return std::nullopt;
}

DiscContents readDisc(const QString& path) {
    DiscContents contents;
    const std::optional<DiscFormat> format = discFormatOf(path);
    if (!format) {
        contents.problem = QCoreApplication::translate(
            "kelvarin", "it is neither a folder nor a CD or floppy image "
                        "(.iso, .cue, .img, .ima, .vfd, .flp)");
        return contents;
    }
    contents.format = *format;
    if (*format == DiscFormat::CdImage)
        readCd(path, contents);
    else if (*format == DiscFormat::FloppyImage)
        readFloppy(path, contents);
    else {
        // Only files and cut are taken from the tree; folders is not filled for this format.
        const GameTree tree = GameTree::fromFolder(path);
        contents.files = tree.files();
        contents.cut = tree.wasCut();
    }
    return contents;
}

// Returns the whole boot image or nothing, never a part of it. The reason for a refusal goes to
// problem, which may be null.
std::optional<QByteArray> readBootImage(const QString& path, QString* problem) {
    const DiscContents contents = readDisc(path);
    const auto refuse = [problem](const QString& why) -> std::optional<QByteArray> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    // A reason found while reading the boot record is more precise than the general one, so it
    // goes first.
    if (!contents.bootsCd())
        return refuse(contents.bootProblem.isEmpty()
                          ? QCoreApplication::translate("kelvarin", "it does not boot")
                          : contents.bootProblem);
    // DiscContents keeps the position within the track's data, so the track is needed again to
    // find those bytes in the file.
    const CdTrack track = path.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)
                              ? cueTrack(path)
                              : CdTrack{path, isoSector, 0, {}};
    const CdReader cd(track);
    const QByteArray bytes =
        cd.bytesAt(contents.bootImageOffset / isoSector, contents.bootImageSize);
    if (bytes.size() != contents.bootImageSize)
        return refuse(QCoreApplication::translate("kelvarin", "its boot image cannot be read"));
    return bytes;
}

} // namespace kelvarin
