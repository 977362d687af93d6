#pragma once
// The configuration files of a shop bundle in the order DOSBox is to be
// given them, and the working directory it runs in. DOSBox has no include
// directive: a bundle's launcher passes several files as repeated -conf. The
// order, and the commands it passes with -c (such as exit, so that DOSBox
// ends with the game), come from that launch command where the bundle has one (a GOG info
// file, a .bat, .cmd or .sh script, a .desktop entry), else from the names:
// the base file before the game's own.

#include "import/game_tree.h"

#include <QString>
#include <QStringList>

namespace kelvarin {

// Another task of the bundle's launcher (its Setup, a configuration
// program): the files it passes instead of the game's, and where it runs.
struct LauncherTask {
    QString name;          // as the launcher names it
    QStringList confFiles; // relative paths in the tree, in order
    QString workingDir;    // absolute
};

struct BundleOrder {
    QStringList confFiles; // relative paths in the tree, in order
    QString workingDir;    // absolute
    QString decidedBy;     // what gave the order, for the preview
    QStringList leftOut;   // configuration files not passed, with why
    QStringList commands;  // the launcher's -c commands, in order, unquoted
    QList<LauncherTask> otherTasks;
};

// Whether a launcher's task or a program of that name sets the game up (its
// setup, settings or configuration program) rather than plays it.
bool namesSetup(const QString& name);

// Whether the bundle order may read `relative` as a launcher: a GOG info
// file, a script or a desktop entry at most `extraDepth` levels deeper than
// launchers are looked for.
bool mayBeLauncher(const QString& relative, qsizetype extraDepth = 0);

// `confFiles`: the tree's DOSBox configuration files (relative paths).
BundleOrder bundleOrder(const GameTree& tree, const QStringList& confFiles);

} // namespace kelvarin
