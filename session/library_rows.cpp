/*
 * Joins what the index, the library's facts and the check summary hold of each project into one
 * row per name. All three are read once before the loop, so a long list costs no further reads of
 * them; only the tests for missing files and the picture sources are worked out project by
 * project.
 */
#include "session/library_rows.h"

#include "session/check_summary.h"
#include "store/project_name.h"
#include "store/project_store.h"

#include <QFileInfo>

namespace kelvarin {

namespace {

// A DOS path ("D:\\GAME.EXE") names a file on a drive of the project, not
// one of this system.
bool isMissing(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isAbsolute() && !QFileInfo::exists(path);
}

// Stops at the first path found missing, the target before the drives.
bool namesMissingFiles(const ProjectEntry& entry) {
    if (isMissing(entry.target))
        return true;
    for (const ProjectDrive& drive : entry.drives)
        for (const QByteArray& path : drive.paths)
            if (isMissing(QFile::decodeName(path)))
                return true;
    return false;
}

} // namespace

QDateTime LibraryRow::lastPlayed() const {
    // The time is in UTC; a caller that shows it has to convert it to local time.
    return facts.play.lastPlayedMs > 0
               ? QDateTime::fromMSecsSinceEpoch(facts.play.lastPlayedMs, Qt::UTC)
               : QDateTime();
}

QHash<QString, LibraryRow> readLibraryRows(const StorePaths& paths, const QByteArrayList& entries) {
    const ProjectStore store(paths);
    const IniFileSnapshot index = store.readIndex();
    const LibraryFacts facts = LibraryFacts::read(paths);
    const QHash<QString, qsizetype> checked = readCheckSummary(paths);
    QHash<QString, LibraryRow> rows;
    for (const QByteArray& bytes : entries) {
        const QString name = entryName(bytes);
        // Entries that decode to the same name share one row, filled from the first.
        if (rows.contains(name))
            continue;
        const ProjectEntry entry = ProjectStore::projectEntryIn(index.section(name));
        LibraryRow& row = rows[name];
        row.emulator = entry.emulator;
        row.missingFiles = namesMissingFiles(entry);
        row.facts = facts.of(name);
        // A project absent from the summary gets 0, the same as one whose check found nothing.
        row.checkProblems = checked.value(name);
        // Has to follow the facts, since the picture recorded there is one of its inputs.
        row.pictures = pictureSources(paths, name, entry, row.facts.library.picture);
    }
    return rows;
}

} // namespace kelvarin
