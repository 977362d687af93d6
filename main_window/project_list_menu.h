#pragma once
// The project list's context menu. It has one entry, "Create desktop
// shortcut", for the highlighted project; the list's place and size stay.

namespace kelvarin {

class ProjectListBox;
class ProjectSession;

inline constexpr char createShortcutCaption[] = "Create desktop shortcut";

// Opens the menu where the user asks for the list's context menu.
void addProjectListMenu(ProjectListBox* list, ProjectSession& session);

} // namespace kelvarin
