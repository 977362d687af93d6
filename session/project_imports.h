#pragma once
// The import as one use case for the preview and `--import`: the paths
// planned, each plan given the emulator it is preselected for, whether it may
// reach outside its folder and the project an earlier import made of its
// source, and the confirmed plans carried out into the data folder. The
// preview runs the long steps on a thread of their own (session/import_job.h),
// the command line one after the other; both call these.

#include "import/import_planner.h"
#include "import/import_run.h"
#include "session/emulator_choice.h"
#include "store/store_paths.h"

#include <QSet>
#include <QStringList>
#include <functional>

namespace kelvarin {

// Told before each path is planned: how many are done, and the path.
using PlanningProgress = std::function<void(qsizetype done, const QString& path)>;

// The plans of every path; archives are planned to unpack into
// `gamesFolder`. A cancelled planning returns what it planned so far.
QList<ImportPlan> planImports(const QStringList& paths, const QString& gamesFolder,
                              const Cancelled& cancelled = {},
                              const PlanningProgress& progress = {});

// Each plan gets the emulator the import preselects for it among
// `emulators`, `allowOutside`, and the name of the project an earlier import
// into the data folder of `paths` made of its source.
void chooseImportEmulators(QList<ImportPlan>& plans, const QList<EmulatorListing>& emulators,
                           bool allowOutside, const StorePaths& paths);

// The listed names, as projectNameKey() gives them: a new project's name
// must be none of them.
QSet<QString> listedNameKeys(const StorePaths& paths);

// Creates the projects of `plans` in the data folder of `paths`, as one
// change. A project unpacked from an archive then keeps the files as
// unpacked as its version 0; where they cannot be kept, a note says so.
ImportOutcome runImports(const StorePaths& paths, const QList<ImportPlan>& plans,
                         const ImportProgress& progress = {});

} // namespace kelvarin
