#pragma once
// File names of the data folder match without regard to letter case, as they
// do on Windows, so files copied from there (DEMO.INI, Projekt.ini) are found.

#include <QString>
#include <QStringView>
#include <chrono>
#include <string>
#include <unordered_set>

namespace kelvarin {

// `path` as it stands on disk when its name, or the names of folders on its
// way that do not exist as spelled, match existing entries ignoring letter
// case: `path` itself when it exists, else for each such name the first match
// in code-point order. Names without a match keep the spelling `path` gives
// them, so a new file gets the spelling its path was formed with.
// A path that exists as spelled costs no listing. Otherwise a folder's
// listing is reused while the folder stands unchanged (same inode, size,
// modification and change times), so a config folder of many files is not
// listed again for every read; a listing made within listingSettleTime of the
// folder's last change is not reused, as a change within the same tick of the
// file system's clock could leave the folder's times as they were.
QString resolveCaseInsensitive(const QString& path);

// (File systems that keep whole seconds only wait longer: two seconds.)
inline constexpr std::chrono::milliseconds listingSettleTime{100};

// The names in a folder, read in one listing, to tell for many names at
// once whether one matches ignoring letter case as resolveCaseInsensitive
// matches them, where asking the folder costs several calls per name. Empty
// when the folder does not exist or cannot be read.
class FolderEntries {
public:
    explicit FolderEntries(const QString& folder);
    bool containsIgnoringCase(QStringView name) const;

private:
    std::unordered_set<std::u32string> folded_;
};

} // namespace kelvarin
