#pragma once
// What the library shows of each listed project beside its name: its
// emulator, whether files it names are missing, where its picture is chosen
// from, and the facts the library keeps of it (session/project_library.h).
// Read for all projects at once, from one read of the index and one of the
// play summary, on whatever thread calls it: the window reads them on a
// thread of its own once it is shown.

#include "session/project_library.h"
#include "session/project_picture.h"
#include "store/store_paths.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QHash>
#include <QStringList>

namespace kelvarin {

struct LibraryRow {
    QString emulator;          // the project's executable; empty: the default
    bool missingFiles = false; // its target, or a folder or image of a drive, is not there
    PictureSources pictures;
    ProjectFacts facts;
    qsizetype checkProblems = 0; // what the last Check found

    // Invalid when it was never played.
    QDateTime lastPlayed() const;
};

// The rows of the listed `entries`, by their names as the list shows them.
QHash<QString, LibraryRow> readLibraryRows(const StorePaths& paths, const QByteArrayList& entries);

} // namespace kelvarin
