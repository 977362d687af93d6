#pragma once
// The project list's context menu: "Create desktop shortcut" for the
// highlighted project, and the two ways to import games ("Import..." for
// archives and configuration files, "Import folder..." for game folders,
// bundles and folders of games); the list's place and size stay.

#include <QStringList>
#include <functional>

namespace kelvarin {

class ProjectListBox;
class ProjectSession;

inline constexpr char createShortcutCaption[] = "Create desktop shortcut";
inline constexpr char importCaption[] = "Import...";
inline constexpr char importFolderCaption[] = "Import folder...";

// Opens the menu where the user asks for the list's context menu; the
// import entries hand the chosen paths to `importPaths`.
void addProjectListMenu(ProjectListBox* list, ProjectSession& session,
                        std::function<void(const QStringList&)> importPaths);

} // namespace kelvarin
