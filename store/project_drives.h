#pragma once
// A project's drives: what is mounted before its own [autoexec] lines run.
// Kept in the project's section of the index, so that neither DOSBox nor an
// older copy of Kelvarin reads them; paths are kept byte for byte as given.

#include <QByteArray>
#include <QList>

namespace kelvarin {

enum class DriveKind {
    Folder,        // mount X path
    CdromFolder,   // mount X path -t cdrom
    CdromImages,   // imgmount X a.cue b.cue -t cdrom (several: the swap order)
    FloppyImage,   // imgmount X a.img -t floppy, or boot a.img b.img
    HardDiskImage, // imgmount X a.img -t hdd [-size geometry]
};

struct ProjectDrive {
    char letter = 'C'; // 'A'..'Z'
    DriveKind kind = DriveKind::Folder;
    QList<QByteArray> paths; // one or more, as given
    QByteArray label;        // empty: none
    QByteArray geometry;     // "bytes,sectors,heads,cylinders"; empty: none
    bool boot = false;       // floppy and hard-disk images only

    friend bool operator==(const ProjectDrive&, const ProjectDrive&) = default;
};

using ProjectDrives = QList<ProjectDrive>;

} // namespace kelvarin
