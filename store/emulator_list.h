#pragma once
// The emulators of a data folder, kept in the project index: the executables
// the user added (`[global] emulator1`, `emulator2`, ... in the order added)
// and each project's choice among them (`[<project>] emulator`, the path).
// A project without the key uses the default emulator, the one Kelvarin has
// always run ("Dir from DOSBOX", else dosbox on the search path), so data
// folders from before these keys behave as they did.

#include "store/ini_file.h"
#include "store/project_store.h"
#include "store/store_paths.h"

#include <QString>
#include <QStringList>

namespace kelvarin {

// The added executables, in the order added.
QStringList readEmulatorList(const StorePaths& paths);
// Adds `path` after the others, under the list lock, to the index as it is
// on disk now; nothing when the list holds it already. Throws Error when the
// index cannot be written.
void addEmulator(const StorePaths& paths, const QString& path);

// The executable a project chose, in the project's section of the index;
// empty for the default emulator.
QString projectEmulatorIn(const IniFileSection& projectSection);
// The choice written into the index being made; nothing changes when the
// index holds it already, so a project that never chose keeps its section as
// it was. False, with nothing changed, when the path holds a line break.
bool setProjectEmulator(IniDocument& index, const QString& projectName, const QString& path);
// The choice as a value of the index, for storeProblem's check before a Save.
StoredValue projectEmulatorValue(const StorePaths& paths, const QString& projectName,
                                 const QString& path);

} // namespace kelvarin
