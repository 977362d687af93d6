#include "session/project_imports.h"

#include "store/project_name.h"
#include "store/project_store.h"

namespace kelvarin {

QList<ImportPlan> planImports(const QStringList& paths, const QString& gamesFolder,
                              const Cancelled& cancelled, const PlanningProgress& progress) {
    QList<ImportPlan> plans;
    for (qsizetype i = 0; i < paths.size() && !(cancelled && cancelled()); ++i) {
        if (progress)
            progress(i, paths[i]);
        plans += planImport(paths[i], gamesFolder, cancelled);
    }
    return plans;
}

void chooseImportEmulators(QList<ImportPlan>& plans, const QList<EmulatorListing>& emulators,
                           bool allowOutside, const StorePaths& paths) {
    markImportedBefore(plans, ProjectStore(paths).importSources());
    for (ImportPlan& plan : plans) {
        plan.emulator = emulatorMeantFor(plan, emulators);
        plan.allowOutside = allowOutside;
    }
}

QSet<QString> listedNameKeys(const StorePaths& paths) {
    QSet<QString> taken;
    for (const QByteArray& entry : ProjectStore(paths).loadProjectList())
        taken.insert(projectNameKey(entryName(entry)));
    return taken;
}

ImportOutcome runImports(const StorePaths& paths, const QList<ImportPlan>& plans,
                         const ImportProgress& progress) {
    return runImport(ProjectStore(paths), plans, progress);
}

} // namespace kelvarin
