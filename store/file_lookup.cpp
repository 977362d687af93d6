#include "store/file_lookup.h"

#include <QDir>
#include <QFileInfo>

namespace kelvarin {

QString resolveCaseInsensitive(const QString& path) {
    const QFileInfo formed(path);
    const QString name = formed.fileName();
    if (name.isEmpty() || formed.exists() || formed.isSymLink())
        return path;
    const QStringList entries = formed.dir().entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QString chosen;
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (chosen.isEmpty() || entry < chosen))
            chosen = entry;
    }
    if (chosen.isEmpty())
        return path;
    return path.left(path.size() - name.size()) + chosen;
}

} // namespace kelvarin
