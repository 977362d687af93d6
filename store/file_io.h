#pragma once
// Whole-file reads, atomic replacement and renaming, the only ways the store
// touches files.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvarin {

// The file's bytes, or nothing when it cannot be read (missing, a directory,
// no permission).
std::optional<QByteArray> readWholeFile(const QString& path);

// Replaces the file with `bytes` through a temporary file in the same folder,
// synced before it is renamed onto the file, and syncs the folder after the
// rename, so a failure, a crash or a power loss leaves the old file whole or
// the new one. A symbolic link at `path` stays a link: its final target gets
// the content. A temporary that a killed process left behind is removed at the
// next run's first write into its folder; a failed write removes its own. A
// file that holds `bytes` already is left untouched. False when the file
// cannot be written (a directory at its path, a missing folder, a full disk).
// `sync` NotNeeded leaves out both waits for the disk, for files that are made
// afresh whenever they are needed (a launch file in the cache folder): a crash
// loses nothing there, and the wait would be most of the time Start adds.
enum class Sync { ToDisk, NotNeeded };
bool replaceFile(const QString& path, QByteArrayView bytes, Sync sync = Sync::ToDisk);

// A file `createFiles` makes: its name in the folder and its bytes.
struct NewFile {
    QString name;
    QByteArray bytes;
};

// Creates `files` in `folder`, none of which exists, each through a temporary
// there renamed onto its name, with the waits for the disk paid once for the
// batch rather than once per file: every temporary is written (its writing to
// the disk begun at once), then they are synced, several at once so that the
// file system joins their waits, then all are renamed, then the
// folder is synced. A crash leaves each file missing or whole. The paths
// renamed into place are appended to `made`, also when a later one fails;
// false when a file cannot be written, with every temporary removed.
bool createFiles(const QString& folder, const QList<NewFile>& files, QStringList& made);

// Gives the file at `from` the name `to` (in the same folder) in one rename,
// and syncs the folder, so a crash leaves it under one of the two names.
// False when it cannot be renamed.
bool renameFile(const QString& from, const QString& to);

} // namespace kelvarin
