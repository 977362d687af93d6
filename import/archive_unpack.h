#pragma once
// Archives (.zip, and whatever else libarchive reads) listed, read and
// unpacked without trusting them. Listing refuses, before anything is
// written, an archive with a member outside the folder it unpacks into (an
// absolute path, a "..", a drive letter), a link pointing out of it or a
// member below a link, a member of another kind than file, folder or link,
// or an unpacked size far beyond the archive's own or beyond the free space.
// Unpacking writes only inside a folder it creates, never follows a link,
// stops when the archive yields more than it declared, and removes what it
// made when it fails or is cancelled.

#include <QByteArray>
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

struct ArchiveListing {
    QStringList files;   // relative paths, "/"-separated
    QStringList folders; // the folders the members are in, and folder members
    qint64 unpackedSize = 0;
    QString problem; // why the archive is refused; empty when it is not
};

ArchiveListing listArchive(const QString& archivePath);

// The member's bytes when it is a file of at most maxSize bytes.
std::optional<QByteArray> readArchiveMember(const QString& archivePath, const QString& member,
                                            qint64 maxSize);

// Called with the bytes written so far; returns false to cancel.
using UnpackProgress = std::function<bool(qint64 written, qint64 total)>;

// Unpacks into `destination`, which must not exist: it and any missing folder
// above it are created, and all of them removed again when the unpacking
// fails or is cancelled. The reason of the failure, or an empty text.
QString unpackArchive(const QString& archivePath, const QString& destination,
                      const UnpackProgress& progress = {});

} // namespace kelvarin
