#pragma once
// Which texts can name a project. A name is the base name of the project's
// configuration file and the name of its section in the project index, so it
// must stay inside the config folder and be a section of its own.

#include <QString>

namespace kelvarin {

inline constexpr int maxProjectNameLength = 39;

// Why `name` cannot name a project (a path separator or drive colon, a "]",
// blanks at its start or end), or an empty text when it can. The length is
// not judged here: names from the list file are held whole.
QString projectNameProblem(const QString& name);

} // namespace kelvarin
