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

// The programs of a disc to install from, relative paths, the likely
// installer first: those named INSTALL, then SETUP, then the other programs;
// among them those nearer the top first, then a batch file before a program
// of the same name.
QStringList rankedInstallers(const GameTree& tree);

// Whether the program's name says it installs or sets a game up.
bool isInstallerName(const QString& fileName);

// Whether the file name is of a program DOS can start (.EXE, .COM, .BAT).
bool isDosProgramName(const QString& fileName);

} // namespace kelvarin
