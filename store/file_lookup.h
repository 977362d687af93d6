#pragma once
// File names of the data folder match without regard to letter case, as they
// do on Windows, so files copied from there (DEMO.INI, Projekt.ini) are found.

#include <QString>

namespace kelvarin {

// The existing entry of `path`'s folder whose name equals `path`'s file name
// ignoring letter case: `path` itself when it exists, else the first such name
// in code-point order. When there is none, `path` as given, so a new file gets
// the spelling its path was formed with. Only the last component is matched.
QString resolveCaseInsensitive(const QString& path);

} // namespace kelvarin
