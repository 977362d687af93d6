#include "main_window/form1.h"

#include "autoexec/form4.h"

namespace kelvarin {

// The editor hands nothing back: its result is not used and nothing is
// reloaded when it closes.
void TForm1::BitBtn10Click() {
    TForm4& editor = *companions_.autoexecEditor;
    editor.setStorePaths(paths_);
    editor.setEditorTarget(CurrentName);
    editor.showModal();
}

} // namespace kelvarin
