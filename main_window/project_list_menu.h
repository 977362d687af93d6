#pragma once
// The project list's context menu and keys: for the highlighted project
// "Create desktop shortcut", "Rename..." (F2) and "Duplicate" (Ctrl+D); the
// toggle "Sort by name", which changes only the order the list shows; and the
// two ways to import games ("Import..." for archives and configuration files,
// "Import folder..." for game folders, bundles and folders of games). The
// list's place and size stay.

#include <QStringList>
#include <functional>

namespace kelvarin {

class ProjectListBox;

inline constexpr char createShortcutCaption[] = "Create desktop shortcut";
inline constexpr char renameCaption[] = "Rename...";
inline constexpr char duplicateCaption[] = "Duplicate";
inline constexpr char sortByNameCaption[] = "Sort by name";
inline constexpr char importCaption[] = "Import...";
inline constexpr char importFolderCaption[] = "Import folder...";

// What the menu's entries do; each runs guarded.
struct ProjectListActions {
    std::function<void()> createShortcut;
    std::function<void()> rename;
    std::function<void()> duplicate;
    std::function<void(bool)> sortByName;
    std::function<void(const QStringList&)> importPaths;
};

// Opens the menu where the user asks for the list's context menu, and binds
// the keys of its entries to the list.
void addProjectListMenu(ProjectListBox* list, const ProjectListActions& actions);

} // namespace kelvarin
