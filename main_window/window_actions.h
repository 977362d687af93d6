#pragma once
// The main window's commands, each declared once as a row of one table: its
// id, caption, shortcut, hint, the menu of the menu bar it is listed in, the
// button bound to it, whether the project list's context menu offers it, the
// edit states it is enabled in and its handler. The menu bar, the buttons and
// the context menu are all made from this table; a new command is one row
// and one handler.

#include "main_window/main_window.h"
#include "session/edit_state.h"

#include <span>

namespace kelvarin {

struct MainWindow::Command {
    const char* id;       // the action's object name
    const char* menu;     // the title of its menu in the menu bar
    const char* caption;  // of the button bound to it, and of the menu entry
    const char* shortcut; // in QKeySequence's portable text; empty for none
    const char* hint;     // the button's tool tip and the entry's status tip
    const char* button;   // the object name of the button bound to it, or nullptr
    // The project control whose edit states it follows; nullptr: every state.
    bool ProjectControls::*enabledIn;
    bool listMenu;  // offered by the project list's context menu
    bool checkable; // a toggle; its handler reads the action's state
    void (MainWindow::*handler)();
    // The menu entry's own caption where the button's reads oddly in a menu
    // ("DOSBOX", "File"); nullptr: the caption.
    const char* menuCaption = nullptr;

    const char* entryCaption() const { return menuCaption ? menuCaption : caption; }
};

} // namespace kelvarin
