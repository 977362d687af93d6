#pragma once
// Where the user is in editing the project list, and which of the main
// window's project controls each state leaves usable.

namespace kelvarin {

enum class EditState {
    Idle,     // after start-up: "default" shown, nothing selected yet
    Selected, // a listed project was selected or saved
    Creating, // New was confirmed; the project exists once it is saved
    Restored, // Cancel or Delete went back to an earlier project
};

// Which project controls are enabled.
struct ProjectControls {
    bool newButton = false;
    bool saveButton = false;
    bool deleteButton = false;
    bool autoexecButton = false;
    bool cancelButton = false;
    bool projectList = false;

    friend bool operator==(const ProjectControls&, const ProjectControls&) = default;
};

ProjectControls projectControlsFor(EditState state);

} // namespace kelvarin
