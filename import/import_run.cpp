#include "import/import_run.h"

#include "import/archive_unpack.h"
#include "store/error.h"

#include <QDir>

namespace kelvarin {

NewProject newProjectOf(const ImportPlan& plan) {
    NewProject project;
    project.name = plan.name;
    project.config = projectConfig(plan);
    project.target = plan.target;
    project.useLanguage = !plan.reading.languageFile.isEmpty();
    project.drives = plan.reading.drives;
    project.emulator = plan.emulator;
    project.source = sourceKey(plan);
    return project;
}

namespace {

QString skippedLine(const ImportPlan& plan, const QString& why) {
    return QStringLiteral("%1: %2").arg(plan.source, why);
}

void removeFolders(const QStringList& folders) {
    for (const QString& folder : folders)
        QDir(folder).removeRecursively();
}

} // namespace

ImportOutcome runImport(const ProjectStore& store, const QList<ImportPlan>& plans,
                        const ImportProgress& progress) {
    ImportOutcome outcome;
    QList<NewProject> projects;
    QStringList unpacked;
    for (qsizetype i = 0; i < plans.size(); ++i) {
        const ImportPlan& plan = plans[i];
        if (progress && !progress(i, 0, 0))
            outcome.cancelled = true;
        if (outcome.cancelled)
            break;
        if (!plan.problem.isEmpty()) {
            outcome.skipped.append(skippedLine(plan, plan.problem));
            continue;
        }
        if (!plan.archive.isEmpty()) {
            const QString failure =
                unpackArchive(plan.archive, plan.folder, [&](qint64 written, qint64 total) {
                    return !progress || progress(i, written, total);
                });
            if (failure == QLatin1String("cancelled")) {
                outcome.cancelled = true;
                break;
            }
            if (!failure.isEmpty()) {
                outcome.skipped.append(skippedLine(plan, failure));
                continue;
            }
            unpacked.append(plan.folder);
        }
        projects.append(newProjectOf(plan));
        outcome.sources.append(plan.source);
    }
    if (outcome.cancelled) {
        removeFolders(unpacked);
        outcome.sources.clear();
        return outcome;
    }
    try {
        if (!projects.isEmpty())
            outcome.created = store.createProjects(projects);
    } catch (const Error& error) {
        removeFolders(unpacked);
        for (const QString& source : std::as_const(outcome.sources))
            outcome.skipped.append(QStringLiteral("%1: %2").arg(source, error.message()));
        outcome.sources.clear();
    }
    return outcome;
}

} // namespace kelvarin
