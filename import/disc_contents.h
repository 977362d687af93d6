#pragma once
// What a disc holds, read as DOSBox reads it, without mounting it: an ISO
// 9660 image (its primary names, as DOSBox 0.74 shows them), a CUE sheet's
// first data track (2048- or 2352-byte sectors), a FAT floppy image, or a
// folder. Images are hostile: only regular files are opened, every offset is
// checked against the image's size, and walks are bounded as game folders'
// are (import/game_tree.h).

#include "import/game_tree.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvarin {

enum class DiscFormat { CdImage, FloppyImage, Folder };

// The format a path's name and kind tell; nothing for anything else.
std::optional<DiscFormat> discFormatOf(const QString& path);

struct DiscContents {
    DiscFormat format = DiscFormat::Folder;
    QStringList files;   // relative, '/' between names, as DOS names them
    QStringList folders; // the same, for folders
    bool cut = false;    // a bound stopped the walk
    QString problem;     // why it cannot be read; empty when it was
    // A floppy: its first sector ends in the boot signature but no file
    // system of DOS holds a file: it boots on its own.
    bool bootsWithoutDos = false;
    // A CD: its boot catalog names a floppy image it boots (El Torito
    // floppy emulation); the image's place in the disc's bytes.
    qint64 bootImageOffset = -1;
    qint64 bootImageSize = 0;
    QString bootProblem; // a boot record DOSBox cannot boot (no floppy emulation)

    bool bootsCd() const { return bootImageOffset >= 0; }
};

// What the disc at `path` holds.
DiscContents readDisc(const QString& path);

// The bytes of a CD image's boot floppy (DiscContents::bootImageOffset),
// or nothing with `problem` saying why.
std::optional<QByteArray> readBootImage(const QString& path, QString* problem = nullptr);

} // namespace kelvarin
