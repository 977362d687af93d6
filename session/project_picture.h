#pragma once
// Which picture shows a project in the library, from what is on the disk:
// the one the user chose, else the newest screenshot in the project's
// capture folder, else a picture in the game's folder named like a cover or
// a title ("cover.jpg", "Title Screen.png"), else none (the library then
// draws a placeholder with the name). Only regular files count, and a folder
// is looked at to its first maxFolderEntries entries, never below its top.

#include "store/project_store.h"

#include <QString>

namespace kelvarin {

struct PictureSources {
    QString chosen;        // the file the user chose; empty: none
    QString captureFolder; // where the emulator writes the project's screenshots
    QString gameFolder;    // the folder of the game's files; empty: none
};

inline constexpr int maxFolderEntries = 4096;

// The picture file, or an empty text when there is none.
QString projectPicture(const PictureSources& sources);

// Where the picture of project `name`, as the index holds it (`entry`), is
// chosen from: the capture folder Start gives the emulator, and the folder of
// its target (the target itself when it is a folder), else of the folder
// mounted as C:.
PictureSources pictureSources(const StorePaths& paths, const QString& name,
                              const ProjectEntry& entry, const QString& chosen);

} // namespace kelvarin
