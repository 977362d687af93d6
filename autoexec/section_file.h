#pragma once
// The [autoexec] section of a configuration file on disk: what the editor
// shows, and the write-back of its lines that replaces the file atomically.

#include "store/store_paths.h"

#include <QByteArrayList>
#include <QString>
#include <optional>

namespace kelvarin::autoexec {

// The section's lines in the file at `path`, or nothing when it cannot be read.
std::optional<QByteArrayList> readSectionFile(const QString& path);

enum class WriteBack {
    Written,
    CannotOpen, // the file exists but cannot be read
    CannotSave, // the new content cannot be written (e.g. a missing folder)
};

// Replaces the section of the file at `path` by `editorLines`; a file that
// does not exist yet is created with the section. The new content takes the
// file's place by a rename, so on any failure the file stays as it was. A
// symbolic link stays a link: its target is rewritten.
WriteBack writeSectionFile(const QString& path, const QByteArrayList& editorLines);

// The editor's OK: writeSectionFile on the configuration file of the
// project, under the list lock of its data folder, so that it does not
// write between the reads and writes of another window's Save. The lock not
// taken is CannotSave, the file then as it was.
WriteBack writeProjectSection(const StorePaths& paths, const QString& projectName,
                              const QByteArrayList& editorLines);

} // namespace kelvarin::autoexec
