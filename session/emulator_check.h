#pragma once
// Check: the emulator that Start would run is asked what it makes of a
// project's file (emulator/project_check.h), or the reason there is no check.
// The window checks what it shows, saved or not; `--check` the project as
// saved.

#include "emulator/project_check.h"
#include "launcher/launch_command.h"

#include <QByteArray>
#include <QString>

namespace kelvarin {

// The check of `projectFile` by the program `request` runs, its captures
// going to `captureFolder`; the check's error says why there is none.
ProjectCheck checkWithEmulator(const LaunchRequest& request, const QByteArray& projectFile,
                               const QString& captureFolder);

} // namespace kelvarin
