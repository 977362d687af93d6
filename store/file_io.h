#pragma once
// Whole-file reads, atomic replacement, and the pieces of a change of several
// files (store/transaction.h): temporaries written and synced as a batch,
// renames, folder syncs. The only ways the store touches files.

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QFile;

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

// A file on its way into place for a change of several files
// (store/transaction.h): where its bytes go (a link followed, writeTarget),
// the bytes, and the temporary that holds them once written.
struct PendingFile {
    QString target;
    QByteArray bytes;
    QString temporary;
};

// Writes each file's temporary beside its target, named for it
// (".<target's name>.<random><suffix>") with the target's permissions where
// it exists, and syncs them, the waits for the disk paid once for the batch
// rather than once per file: every temporary is written (its writing to the
// disk begun at once), then they are synced several at once, so that the
// file system joins their waits, the last of them with `folders` (those
// where the temporaries' names must last). The index of the first file that
// cannot be written, every temporary then removed; -1 when all are on disk.
qsizetype writeTemporaries(QList<PendingFile>& files, QLatin1String suffix,
                           const QStringList& folders);

// Syncs the open, flushed `files` and the `folders` at once, from a few
// threads, so that a journaling file system pays one wait for them all.
// False when a file cannot be synced; a folder that cannot be is left as it
// is (see syncFolder).
bool syncTogether(const QList<QFile*>& files, const QStringList& folders);

// Where a write to `path` must go so that a symbolic link at `path` (or a
// chain of them) stays a link: the final target, existing or not.
QString writeTarget(const QString& path);

// Whether the file at `path` holds `bytes` already, so that a write would
// only put an equal file (a new inode, a new time) in its place.
bool holdsBytes(const QString& path, QByteArrayView bytes);

// What names the temporaries of replaceFile: ".<target's name>.<random>"
// and this.
inline constexpr QLatin1String singleWriteSuffix{".kelvarin-tmp"};

// Removes the files of `folder` named ".*<suffix>", the first time a run
// asks for that folder and suffix: listing a config folder of many projects
// at every write would cost too much, and a folder gains at most a few
// leftovers per killed run.
void removeStaleTemporaries(const QString& folder, QLatin1String suffix);

// Gives the file at `from` the name `to` in one rename, without waiting for
// the disk (syncFolder does); false when it cannot be renamed.
bool moveFile(const QString& from, const QString& to);

// Puts the folder's entries on disk, so that renames in it last through a
// power loss. A folder that cannot be synced is left as it is.
void syncFolder(const QString& folder);

} // namespace kelvarin
