#pragma once
// The order in which each emulator runs what a start gives it, and the
// options it needs at every start (measured on DOSBox 0.74-3, Staging 0.82.2
// and 0.83.0-RC1, DOSBox-X 2026.08.02). 0.74 and X run the [autoexec]
// sections of the -conf files in command-line order, then the -c commands,
// then the target; Staging runs the -c commands first, before any drive that
// an [autoexec] section mounts.

#include "emulator/emulator_settings.h"

#include <QByteArray>
#include <QStringList>

namespace kelvarin {

// Whether the emulator runs -c commands before the [autoexec] sections.
bool runsCommandsFirst(Dialect dialect);

// The options of every start: DOSBox-X asks for a folder to run in, for ever
// when its input is no terminal, unless given -nopromptfolder (which Staging
// logs as illegal).
QStringList startOptions(Dialect dialect);

// An [autoexec] section that runs `commands` in order, for a configuration
// file that comes after the others, so that they run after every drive and
// line of the project. A line break inside a command becomes a blank: it
// cannot start a section of its own.
QByteArray commandsSection(const QStringList& commands);

} // namespace kelvarin
