/*
 * Turns the bytes of the project list into entries and back. Loading reads the whole file and
 * splits it; saving joins the entries and hands the text to the caller's Transaction, so the file
 * on disk changes with that transaction's commit.
 */
#include "store/list_file.h"

#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"

#include <QFileInfo>

namespace kelvarin {

QByteArrayList splitListText(QByteArrayView text) {
    QByteArrayList entries;
    forEachListLine(text, 0, [&](const LineSpan& line) {
        entries.append(listEntry(text, line).toByteArray());
        return true;
    });
    return entries;
}

QByteArray joinListText(const QByteArrayList& entries) {
    QByteArray text;
    for (const QByteArray& entry : entries) {
        text += entry;
        text += listLineEnd;
    }
    return text;
}

QByteArrayList loadListFile(const QString& path) {
    return splitListText(loadListText(path));
}

QByteArray loadListText(const QString& path) {
    const QString resolved = resolveCaseInsensitive(path);
    // Asked before reading, so that a missing file gives an empty list while one that exists but
    // cannot be read throws.
    if (!QFileInfo::exists(resolved))
        return {};
    std::optional<QByteArray> bytes = readWholeFile(resolved);
    if (!bytes)
        throw Error(cannotOpenMessage(resolved));
    return std::move(*bytes);
}

void saveListFile(Transaction& change, const QString& path, const QByteArrayList& entries) {
    const QString resolved = resolveCaseInsensitive(path);
    change.write(resolved, joinListText(entries), cannotCreateMessage(resolved));
}

} // namespace kelvarin
