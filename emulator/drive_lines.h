#pragma once
// A project's drives as the lines an emulator runs: mount, imgmount and boot
// in that emulator's syntax, for a configuration file of their own that Start
// passes before the project's, so that every drive is there before the
// project's own [autoexec] lines run (measured on DOSBox 0.74-3: the
// [autoexec] sections of the -conf files run in command-line order, then the
// -c commands, then the target, which mounts its folder as C: last and does
// not run when C: is taken).

#include "emulator/emulator_settings.h"
#include "store/project_drives.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

namespace kelvarin {

// The lines that mount `drives` in order, a boot line last; or why they
// cannot be written for the emulator `dialect`.
struct DriveLines {
    QByteArrayList lines;
    QString problem; // empty when the lines say what the drives say
};
DriveLines driveLines(const ProjectDrives& drives, Dialect dialect);

// Whether a drive boots: nothing runs after its boot line.
bool drivesBoot(const ProjectDrives& drives);

// The text of the configuration file that runs `lines`.
QByteArray autoexecFileText(const QByteArrayList& lines);

// What a project's drives add to its start.
struct DriveStart {
    QByteArray driveFile;       // the configuration file's text; empty: no drives
    QStringList targetCommands; // run the target after the project's lines
    bool targetArgument = true; // the target goes on the command line, as without drives
    QString problem;            // why the project is not started; empty when it is
};

// What the project's start holds besides its drives.
struct StartFacts {
    QString target; // the program or folder to start, or a path on a drive
    bool hasAutoexecLines = false;
    bool hasExtraCommands = false;
};

// The start of a project with `drives` (none: nothing changes) in the
// emulator `dialect`. A target on a drive ("D:\GAME.EXE", or a file in a
// folder mounted as a drive while C: is taken) runs from commands after the
// project's own lines; a path that is not there, a target no drive reaches
// while C: is taken, and anything after a boot are refused.
DriveStart driveStart(const ProjectDrives& drives, const StartFacts& facts, Dialect dialect);

} // namespace kelvarin
