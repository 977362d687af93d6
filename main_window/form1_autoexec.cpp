#include "main_window/form1.h"

#include "autoexec/autoexec_editor.h"

namespace kelvarin {

// The editor hands nothing back: its result is not used and nothing is
// reloaded when it closes.
void TForm1::BitBtn10Click() {
    AutoexecEditor& editor = *companions_.autoexecEditor;
    editor.setProject(paths_, CurrentName);
    editor.showModal();
}

} // namespace kelvarin
