#pragma once
// The file a program's name stands for: a name with no folder in it is
// looked up on the search path, as the system does when it starts one.

#include <QString>

namespace kelvarin {

// True for a bare name such as "dosbox", which the search path resolves.
bool namesNoFolder(const QString& program);

// The file `program` names: a path made absolute, or a bare name looked up
// on the search path; empty when the search finds none.
QString executablePath(const QString& program);

} // namespace kelvarin
