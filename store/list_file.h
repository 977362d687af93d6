#pragma once
// The project list file: one entry per line, each entry kept as its bytes.

#include "store/line_scanner.h"
#include "store/transaction.h"

#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>

namespace kelvarin {

// The entries of a list text: lines split at CR LF, a lone CR or a lone LF;
// empty lines between line ends are entries, a last line without a line end
// is one, and nothing follows the last line end. Every other byte, a NUL
// included, belongs to its entry, so a save keeps it.
QByteArrayList splitListText(QByteArrayView text);

// Calls visit(line) with the LineSpan of each entry of a list text, split as
// above, from byte `from` (a line start) on, while it returns true.
template <typename Visit> void forEachListLine(QByteArrayView text, qsizetype from, Visit visit) {
    LineScanner scanner(text, from);
    for (LineSpan line; scanner.next(line) && visit(line);) {
    }
}

// The entry that a line of a list text holds: the line without its line end.
inline QByteArrayView listEntry(QByteArrayView text, const LineSpan& line) {
    return text.sliced(line.begin, line.contentEnd - line.begin);
}

// What a saved list puts after every entry, the last one too.
inline constexpr QByteArrayView listLineEnd{"\r\n"};

// Every entry followed by listLineEnd.
QByteArray joinListText(const QByteArrayList& entries);

// Loads the list file at `path` (letter case of its name ignored); a missing
// file gives an empty list. Throws Error(cannotOpenMessage) when it exists but
// cannot be read.
QByteArrayList loadListFile(const QString& path);
// The same file's text, for a reader that splits it itself.
QByteArray loadListText(const QString& path);

// The list file's replacement, made by `change` (letter case of its name
// ignored); its commit throws Error(cannotCreateMessage) when it cannot be
// written.
void saveListFile(Transaction& change, const QString& path, const QByteArrayList& entries);

} // namespace kelvarin
