/*
 * Checks a project's file with the DOSBox its launch request selects, and notes the problems found
 * under the project's name.
 */
#include "session/emulator_check.h"

#include "session/check_summary.h"
#include "session/session_recorder.h"
#include "store/project_store.h"

#include <QCoreApplication>

namespace kelvarin {

ProjectCheck checkWithEmulator(const StorePaths& paths, const QString& name,
                               const LaunchRequest& request, const QByteArray& projectFile) {
    ProjectCheck check;
    // Returns before the store is read or anything is noted, with only the error set.
    if (lacksChosenDosbox(request)) {
        check.error = QCoreApplication::translate(
            "kelvarin", "Not checked: \"Dir from DOSBOX\" is ticked but no DOSBox "
                        "executable is chosen");
        return check;
    }
    const ProjectEntry entry = ProjectStore(paths).readProjectEntry(name);
    check = checkProject(launchProgram(request), projectFile, captureFolderOf(paths, name, entry),
                         entry.languageFolder);
    // A check that ended in an error notes nothing; one that completed is noted even when it found
    // no problems.
    if (check.error.isEmpty())
        noteCheckProblems(paths, name, check.problems());
    return check;
}

} // namespace kelvarin
