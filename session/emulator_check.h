#pragma once
// Check: the emulator that Start would run is asked what it makes of a
// project's file (emulator/project_check.h), or the reason there is no check;
// the count of problems of a check that answered is noted for the library
// (session/check_summary.h). The window checks what it shows, saved or not;
// `--check` the project as saved.

#include "emulator/project_check.h"
#include "launcher/launch_command.h"
#include "store/store_paths.h"

#include <QByteArray>
#include <QString>

namespace kelvarin {

// The check of `projectFile` as project `name` of the data folder of `paths`
// by the program `request` runs; the check's error says why there is none.
ProjectCheck checkWithEmulator(const StorePaths& paths, const QString& name,
                               const LaunchRequest& request, const QByteArray& projectFile);

} // namespace kelvarin
