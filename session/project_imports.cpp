/*
 * Carries an import from paths to projects in separate steps: planImports() makes the plans,
 * chooseImportEmulators() completes them in place, and runImports() creates the projects and then
 * stores version 0 of the unpacked ones. No state is kept between the calls; the plans carry
 * everything, and each step that needs the store opens it from the paths given.
 */
#include "session/project_imports.h"

#include "history/session_history.h"
#include "store/error.h"
#include "store/project_name.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelvarin {

QList<ImportPlan> planImports(const QStringList& paths, const QString& gamesFolder,
                              const Cancelled& cancelled, const PlanningProgress& progress) {
    QList<ImportPlan> plans;
    // An empty `cancelled` is tested first because calling an empty std::function throws.
    for (qsizetype i = 0; i < paths.size() && !(cancelled && cancelled()); ++i) {
        // For three paths the counts told are 0, 1 and 2; the end is told by the return alone.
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
    // Names go in as keys, so a caller must put its candidate through projectNameKey() before
    // looking it up.
    for (const QByteArray& entry : ProjectStore(paths).loadProjectList())
        taken.insert(projectNameKey(entryName(entry)));
    return taken;
}

ImportOutcome runImports(const StorePaths& paths, const QList<ImportPlan>& plans,
                         const ImportProgress& progress) {
    ImportOutcome outcome = runImport(ProjectStore(paths), plans, progress);
    for (qsizetype i = 0; i < outcome.created.size(); ++i) {
        // `unpacked` is read by the index of `created`, so the two lists must stay in step; an
        // empty archive marks a project that was not unpacked.
        const auto& [archive, folder] = outcome.unpacked[i];
        if (archive.isEmpty())
            continue;
        // The projects exist by now, so an Error here becomes a note and the loop goes on with the
        // next project.
        try {
            ProjectHistory(paths.historyFolder(outcome.created[i]))
                .keepUnpacked(
                    {QFileInfo(archive).fileName(), QFileInfo(folder).absoluteFilePath(), {}},
                    QDir::toNativeSeparators(archive));
        } catch (const Error& error) {
            outcome.notes << QCoreApplication::translate(
                                 "kelvarin", "\"%1\": the files as unpacked are not kept as "
                                             "version 0: %2")
                                 .arg(outcome.created[i], error.message());
        }
    }
    return outcome;
}

} // namespace kelvarin
