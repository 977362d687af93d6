#pragma once
// How a project's drives are kept in its section of the project index: keys
// that neither DOSBox nor an older copy of Kelvarin reads, and that a Save of
// the project's other keys leaves alone.
//
//   drives=2
//   drive1=D,cdrom-images
//   drive1path1="/games/disc 1.cue"
//   drive1path2="/games/disc 2.cue"
//   drive2=C,harddisk-image,boot
//   drive2path1="/games/hd.img"
//   drive2geometry=512,63,16,142
//   drive2label="GAMES"
//
// Paths and labels are written in quotes, which a read takes off again, so
// that blanks at their ends, quotes and any other byte come back as given.

#include "store/ini_document.h"
#include "store/project_drives.h"

#include <QString>

namespace kelvarin {

// The stored word of each kind, and the kind of a stored word.
QByteArrayView driveKindWord(DriveKind kind);
std::optional<DriveKind> driveKindOfWord(QByteArrayView word);

// The drives stored in a project's section; an entry that does not read as a
// drive (another program wrote it) is left out.
ProjectDrives readDrives(const IniSection& projectSection);

// Why `drives` cannot be stored as they are (a line break or a NUL byte in a
// path or label, a letter outside A to Z), or an empty text.
QString drivesStoreProblem(const ProjectDrives& drives);
// The refusal of drives the drives window hands back that cannot be stored,
// naming their drivesStoreProblem, or an empty text.
QString drivesRefusal(const ProjectDrives& drives);

// Replaces the drive keys of the section `projectSection` in `index` with
// those of `drives` (none: the keys go). Every other line stays byte for
// byte. `drives` must have no drivesStoreProblem.
void writeDrives(IniDocument& index, QByteArrayView projectSection, const ProjectDrives& drives);

} // namespace kelvarin
