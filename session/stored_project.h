#pragma once
// A project of a data folder as stored, opened without the window: a change
// that a killed run left is finished before anything is read, and a name that
// cannot name a project is refused with its reason.

#include "store/store_paths.h"

#include <QString>

namespace kelvarin {

// What a run killed in the middle of a change left is finished (the
// journal, a restore's) or removed (the note of an earlier version's
// rename) before the data folder is read.
void finishEarlierChange(const StorePaths& paths);

// Why `name` is not opened: "\"NAME\" cannot be opened: PROBLEM".
QString cannotOpenMessage(const QString& name, const QString& problem);

} // namespace kelvarin
