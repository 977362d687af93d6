#pragma once
// The DOSBox commands that give a project its drives and the words they
// take, declared once: the drive lines write them (emulator/drive_lines.h)
// and the import reads them back (import/conf_reading.h).

#include "store/project_drives.h" // DriveKind

#include <QByteArrayView>
#include <array>
#include <optional>

namespace kelvarin::mountGrammar {

inline constexpr QByteArrayView mount{"mount"};       // mount X PATH [-t cdrom|dir] [-label L]
inline constexpr QByteArrayView imgmount{"imgmount"}; // imgmount X IMAGE... -t TYPE [-size G]
inline constexpr QByteArrayView boot{"boot"};         // boot IMAGE... [-l A], or boot -l C
inline constexpr QByteArrayView type{"-t"};
inline constexpr QByteArrayView label{"-label"};
inline constexpr QByteArrayView size{"-size"};     // a hard-disk image's geometry
inline constexpr QByteArrayView fileSystem{"-fs"}; // follows from the type
inline constexpr QByteArrayView bootDrive{"-l"};

// A -t word of a command and the drive kind it gives. The words written
// for a kind come first; a folder is written without one.
struct MountType {
    QByteArrayView command;
    QByteArrayView word;
    DriveKind kind;
};
inline constexpr std::array<MountType, 6> mountTypes{{
    {mount, "cdrom", DriveKind::CdromFolder},
    {imgmount, "iso", DriveKind::CdromImages},
    {imgmount, "floppy", DriveKind::FloppyImage},
    {imgmount, "hdd", DriveKind::HardDiskImage},
    {mount, "dir", DriveKind::Folder},
    {imgmount, "cdrom", DriveKind::CdromImages},
}};

// The -t word written for `kind`; empty for a folder.
constexpr QByteArrayView typeWord(DriveKind kind) {
    for (const MountType& entry : mountTypes)
        if (entry.kind == kind)
            return entry.word;
    return {};
}

// The kind that `word` (in lower case) after -t of `command` gives; nothing
// when the command takes no such word.
constexpr std::optional<DriveKind> kindOfType(QByteArrayView command, QByteArrayView word) {
    for (const MountType& entry : mountTypes)
        if (entry.command == command && entry.word == word)
            return entry.kind;
    return std::nullopt;
}

} // namespace kelvarin::mountGrammar
