#pragma once
// Which program of a game folder starts the game: every .EXE, .COM and .BAT
// of the tree, the likely one first. Installers, setup and configuration
// programs (and DOSBox's own files of a shop bundle) come last; then programs
// nearer the top come first, then those named like the folder, then a batch
// file before a program of the same name (a game's batch file is usually its
// launcher, setting what the program needs).

#include "import/game_tree.h"

#include <QStringList>

namespace kelvarin {

// Relative paths, the likely target first.
QStringList rankedPrograms(const GameTree& tree);

// The program among `ranked` (as rankedPrograms gives them) that sets the
// game up: its sound card, controls or graphics (SETUP, SETSOUND, CONFIG,
// ...), not an installer; empty: none.
QString setupProgramAmong(const QStringList& ranked);

// Whether the file name is of a program DOS can start (.EXE, .COM, .BAT).
bool isDosProgramName(const QString& fileName);

} // namespace kelvarin
