#pragma once
// Archives (.zip, and whatever else libarchive reads) listed, read and
// unpacked without trusting them. Listing refuses, before anything is
// written, an archive with a member outside the folder it unpacks into (an
// absolute path, a "..", a drive letter), a link pointing out of it or a
// member below a link, a member of another kind than file, folder or link,
// or an unpacked size far beyond the archive's own or beyond the free space.
// Unpacking writes only into a temporary folder beside the destination,
// never follows a link, stops when the archive yields more than it declared,
// then judges every link on disk (a link to a link, or through a folder the
// archive made, counts) and renames the folder onto its name only when it is
// whole and every link stays inside; otherwise it removes what it made. The
// temporary folder is locked while it is worked on: one left by a killed run
// is removed by the next unpacking beside it.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kelvarin {

// An archive whose members unpack to more than this many times its own size
// (and more than archiveBombFloor bytes) is taken for a size bomb.
inline constexpr qint64 archiveBombRatio = 100;
inline constexpr qint64 archiveBombFloor = 64 * 1024 * 1024;
inline constexpr qsizetype maxArchiveMembers = 100000;

// Whether the file name is of an archive an import unpacks.
bool isArchiveName(const QString& fileName);

// The bytes of the members a listing keeps, all together, at most.
inline constexpr qint64 maxKeptMemberBytes = archiveBombFloor;

struct ArchiveListing {
    QStringList files;   // relative paths, "/"-separated
    QStringList folders; // the folders the members are in, and folder members
    qint64 unpackedSize = 0;
    QString problem; // why the archive is refused; empty when it is not
    // The bytes of the files `keep` asked for that are at most maxSize bytes
    // (while maxKeptMemberBytes last), by relative path.
    QHash<QString, QByteArray> kept;
};

struct KeptMembers {
    std::function<bool(const QString& member)> wanted;
    qint64 maxSize = 0;
};

// The archive listed and the wanted members read in one pass over it;
// `cancelled`, asked between members, stops it with the problem "cancelled".
ArchiveListing listArchive(const QString& archivePath, const KeptMembers& keep = {},
                           const std::function<bool()>& cancelled = {});

// Called with the bytes written so far; returns false to cancel.
using UnpackProgress = std::function<bool(qint64 written, qint64 total)>;

// Unpacks into `destination`, which must not exist: it and any missing folder
// above it are created, and all of them removed again when the unpacking
// fails or is cancelled. The reason of the failure, or an empty text.
QString unpackArchive(const QString& archivePath, const QString& destination,
                      const UnpackProgress& progress = {});

} // namespace kelvarin
