#include "store/file_lookup.h"

#include <QDir>
#include <QFileInfo>

namespace kelvarin {

namespace {

// The first name in code-point order among the folder's entries that equal
// `name` ignoring letter case, or an empty text.
QString matchingEntry(const QDir& folder, const QString& name) {
    const QStringList entries = folder.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QString chosen;
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (chosen.isEmpty() || entry < chosen))
            chosen = entry;
    }
    return chosen;
}

// `folder` is empty (the current folder) or ends in a separator, which stays.
QString resolveFolder(const QString& folder) {
    if (folder.isEmpty() || QFileInfo::exists(folder))
        return folder;
    const qsizetype separator = folder.size() - 1;
    return resolveCaseInsensitive(folder.left(separator)) + folder.mid(separator);
}

} // namespace

QString resolveCaseInsensitive(const QString& path) {
    const QFileInfo formed(path);
    const QString name = formed.fileName();
    if (name.isEmpty() || formed.exists() || formed.isSymLink())
        return path;
    // Folders copied from Windows may be spelled differently too (CONFIG).
    const QString folder = resolveFolder(path.left(path.size() - name.size()));
    const QString chosen =
        matchingEntry(QDir(folder.isEmpty() ? QStringLiteral(".") : folder), name);
    return folder + (chosen.isEmpty() ? name : chosen);
}

} // namespace kelvarin
