#pragma once
// The launch plan: what a Start of a project runs, worked out before a file
// is written or a process started. From the request (the state the window
// shows), the emulator, the project's file, its drives and the values not
// saved yet it gives either a refusal, worded with the command line that
// Start would have run, or the command's pieces, the launch file, the drive
// file and the notes the status bar adds. Nothing here writes or runs.

#include "emulator/emulator_recognition.h"
#include "emulator/emulator_settings.h"
#include "launcher/launch_command.h"
#include "store/project_drives.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace kelvarin {

// What a Start is planned from.
struct LaunchInputs {
    LaunchRequest request;                    // the window's state, or the project as saved
    ProjectDrives drives;                     // the drives Start mounts
    bool unsaved = false;                     // the settings or the drives are not saved yet
    std::optional<EmulatorSettings> settings; // the window's unsaved settings, for this run only
    std::optional<QByteArray> projectFile;    // the project's file as saved; nothing: none
    QString captureFolder;                    // where the emulator writes its captures
    QString languageFolder = {}; // ProjectEntry::languageFolder
};

struct LaunchPlan {
    QString refusal;           // the status text of a Start refused; empty when it runs
    EmulatorIdentity emulator; // what the emulator was recognised as
    // The command's pieces, all but the paths of the two files.
    LaunchRequest request;
    QByteArray launchFile;      // the settings in the emulator's spelling
    QByteArray driveFile;       // mounts the drives; empty: no drives
    bool targetArgument = true; // the target is on the command line
    QString notes;              // what the status bar says after the command line
};

// The plan of a Start. `emulator` is asked what the program is only once a
// refusal that needs no answer of it does not apply: a project without
// drives whose target is missing starts no emulator at all.
LaunchPlan planLaunch(const LaunchInputs& inputs,
                      const std::function<EmulatorIdentity()>& emulator);

} // namespace kelvarin
