/*
 * Carries out import plans in two stages, so that the store is asked for projects only once the
 * loop over the plans has ended without a cancel. The loop checks each plan, unpacks its archive
 * if it has one, and collects a project together with matching entries in the outcome's lists.
 * MadeFolders records what unpacking adds to the disk. A cancel or a store error removes those
 * folders and empties the lists that describe created projects, while the reasons for skipped
 * plans stay.
 */
#include "import/import_run.h"

#include "import/archive_unpack.h"
#include "store/error.h"

#include <QDir>
#include <QFileInfo>

namespace kelvarin {

NewProject newProjectOf(const ImportPlan& plan) {
    NewProject project;
    project.name = plan.name;
    project.config = projectConfig(plan);
    project.target = plan.target;
    project.useLanguage = !plan.reading.languageFile.isEmpty();
    // Taken from importedReading() and not from plan.reading, so drives the plan leaves out do not
    // reach the project.
    project.drives = importedReading(plan).drives;
    project.emulator = plan.emulator;
    project.source = sourceKey(plan);
    project.commands = plan.commands;
    project.setupProgram = plan.setupProgram;
    project.otherPrograms = plan.otherPrograms;
    project.languageFolder = plan.reading.languageFolder;
    return project;
}

namespace {

QString skippedLine(const ImportPlan& plan, const QString& why) {
    return QStringLiteral("%1: %2").arg(plan.source, why);
}

// The folders an import made: those it unpacked into, and those above them
// that did not exist before (the games folder at a first import).
struct MadeFolders {
    QStringList unpacked;
    QStringList above; // each plan's deepest first

    // Must run before unpacking, since it tells new folders by their absence. For
    // /home/me/games/keen with only /home/me present, it notes /home/me/games and stops. A folder
    // already noted for an earlier archive ends the walk too.
    void noteAbove(const QString& folder) {
        for (QString path = QFileInfo(QDir::cleanPath(folder)).path();
             !QFileInfo::exists(path) && !QDir(path).isRoot() && !above.contains(path);
             path = QFileInfo(path).path())
            above.append(path);
    }

    // A folder above is removed only when nothing else is in it.
    void remove() const {
        // The unpacked folders go first, because rmdir below removes only an empty folder.
        for (const QString& folder : unpacked)
            QDir(folder).removeRecursively();
        for (const QString& folder : above)
            QDir().rmdir(folder);
    }
};

} // namespace

ImportOutcome runImport(const ProjectStore& store, const QList<ImportPlan>& plans,
                        const ImportProgress& progress) {
    ImportOutcome outcome;
    QList<NewProject> projects;
    MadeFolders made;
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
        // Checked before unpacking, so a plan refused here writes nothing to disk.
        if (const QString problem = newProjectProblem(newProjectOf(plan)); !problem.isEmpty()) {
            outcome.skipped.append(skippedLine(plan, problem));
            continue;
        }
        if (!plan.archive.isEmpty()) {
            made.noteAbove(plan.folder);
            const QString failure =
                unpackArchive(plan.archive, plan.folder, [&](qint64 written, qint64 total) {
                    return !progress || progress(i, written, total);
                });
            // A cancel is told from a failure by this exact text; any other text only skips this
            // plan.
            if (failure == QLatin1String("cancelled")) {
                outcome.cancelled = true;
                break;
            }
            if (!failure.isEmpty()) {
                outcome.skipped.append(skippedLine(plan, failure));
                continue;
            }
            made.unpacked.append(plan.folder);
            // The plans are const, so the drives are judged again on a copy, and both the project
            // and the notes come from it.
            ImportPlan unpackedPlan = plan;
            judgeOutsideDrives(unpackedPlan);
            projects.append(newProjectOf(unpackedPlan));
            outcome.outsideDrives.append(outsideDriveNotes(unpackedPlan));
            outcome.unpacked.append({plan.archive, plan.folder});
        } else {
            projects.append(newProjectOf(plan));
            outcome.outsideDrives.append(outsideDriveNotes(plan));
            // An empty pair keeps this list in step with projects and sources, which are matched
            // by index.
            outcome.unpacked.append({QString(), QString()});
        }
        outcome.sources.append(plan.source);
    }
    if (outcome.cancelled) {
        made.remove();
        outcome.sources.clear();
        outcome.outsideDrives.clear();
        outcome.unpacked.clear();
        return outcome;
    }
    try {
        if (!projects.isEmpty())
            outcome.created = store.createProjects(projects);
    } catch (const Error& error) {
        made.remove();
        // The projects are created in one call, so its error is reported for every source.
        for (const QString& source : std::as_const(outcome.sources))
            outcome.skipped.append(QStringLiteral("%1: %2").arg(source, error.message()));
        outcome.sources.clear();
        outcome.outsideDrives.clear();
        outcome.unpacked.clear();
    }
    return outcome;
}

} // namespace kelvarin
