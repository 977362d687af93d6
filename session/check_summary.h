#pragma once
// What the last Check of each project found: the number of problems, kept
// in one small file per data folder in the user's cache folder (a Check
// writes nothing into the data folder, and the count is made again by the
// next Check), so that the library reads one file for every project. A line
// per project: its name percent-encoded and the count, separated by a
// blank. A Check that gave no answer changes nothing.

#include "store/store_paths.h"

#include <QHash>
#include <QString>

namespace kelvarin {

QString checkSummaryPath(const StorePaths& paths);
// By project name; lines that do not read as one are left out.
QHash<QString, qsizetype> readCheckSummary(const StorePaths& paths);
// Notes the count of project `name`'s last Check, in one atomic write, under
// a lock of its own beside the file. False when it cannot be written: the
// Check's own answer stands all the same.
bool noteCheckProblems(const StorePaths& paths, const QString& name, qsizetype problems);

} // namespace kelvarin
