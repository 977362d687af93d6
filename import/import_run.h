#pragma once
// Carrying out the plans the user confirmed: archives unpacked into their
// folders first, then every project created at once through the store (new
// projects only, each file of the data folder written once). A failure or a
// cancel creates no project and removes the folders unpacked for it, and the
// games folder when it made it and nothing else is in it, so the data folder
// and the games folder stay as they were.

#include "import/import_planner.h"
#include "store/project_store.h"

#include <QStringList>
#include <functional>
#include <utility>

namespace kelvarin {

struct ImportOutcome {
    QStringList created;              // the names the projects got
    QStringList sources;              // for each created project, the path it came from
    QList<QStringList> outsideDrives; // for each created project, its drives outside the folder
    // For each created project, the archive it was unpacked from and the
    // folder it was unpacked into; both empty when none.
    QList<std::pair<QString, QString>> unpacked;
    QStringList notes;   // "name: why", what was not done for a created project
    QStringList skipped; // "path: why", for each plan not imported
    bool cancelled = false;
};

// The project a plan makes.
NewProject newProjectOf(const ImportPlan& plan);

// Called with the plan being worked on and the bytes unpacked of its archive;
// returns false to cancel.
using ImportProgress = std::function<bool(qsizetype plan, qint64 written, qint64 total)>;

ImportOutcome runImport(const ProjectStore& store, const QList<ImportPlan>& plans,
                        const ImportProgress& progress = {});

} // namespace kelvarin
