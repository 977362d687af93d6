#pragma once
// File names of the data folder match without regard to letter case, as they
// do on Windows, so files copied from there (DEMO.INI, Projekt.ini) are found.

#include <QString>

namespace kelvarin {

// `path` as it stands on disk when its name, or the names of folders on its
// way that do not exist as spelled, match existing entries ignoring letter
// case: `path` itself when it exists, else for each such name the first match
// in code-point order. Names without a match keep the spelling `path` gives
// them, so a new file gets the spelling its path was formed with.
QString resolveCaseInsensitive(const QString& path);

} // namespace kelvarin
