#pragma once
// The project list file: one entry per line, each entry kept as its bytes.

#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>

namespace kelvarin {

// The entries of a list text: lines split at CR LF, a lone CR or a lone LF;
// empty lines between line ends are entries, a last line without a line end
// is one, and nothing follows the last line end. Every other byte, a NUL
// included, belongs to its entry, so a save keeps it.
QByteArrayList splitListText(QByteArrayView text);

// Every entry followed by CR LF, the last one too.
QByteArray joinListText(const QByteArrayList& entries);

// Loads the list file at `path` (letter case of its name ignored); a missing
// file gives an empty list. Throws Error(cannotOpenMessage) when it exists but
// cannot be read.
QByteArrayList loadListFile(const QString& path);

// Replaces the list file atomically; throws Error(cannotCreateMessage) when it
// cannot be written.
void saveListFile(const QString& path, const QByteArrayList& entries);

} // namespace kelvarin
