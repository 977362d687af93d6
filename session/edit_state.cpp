#include "session/edit_state.h"

namespace kelvarin {

// Creating locks the list and everything that would act on a project that
// does not exist yet; Delete needs a project chosen from the list.
ProjectControls projectControlsFor(EditState state) {
    switch (state) {
    case EditState::Idle:
        return {.newButton = true, .autoexecButton = true, .projectList = true};
    case EditState::Selected:
        return {.newButton = true,
                .saveButton = true,
                .deleteButton = true,
                .autoexecButton = true,
                .projectList = true};
    case EditState::Creating:
        return {.saveButton = true, .cancelButton = true};
    case EditState::Restored:
        return {.newButton = true, .saveButton = true, .autoexecButton = true, .projectList = true};
    }
    return {};
}

} // namespace kelvarin
