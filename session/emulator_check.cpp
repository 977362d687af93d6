#include "session/emulator_check.h"

#include <QCoreApplication>

namespace kelvarin {

ProjectCheck checkWithEmulator(const LaunchRequest& request, const QByteArray& projectFile,
                               const QString& captureFolder) {
    if (lacksChosenDosbox(request)) {
        ProjectCheck check;
        check.error = QCoreApplication::translate(
            "kelvarin", "Not checked: \"Dir from DOSBOX\" is ticked but no DOSBox "
                        "executable is chosen");
        return check;
    }
    return checkProject(launchProgram(request), projectFile, captureFolder);
}

} // namespace kelvarin
