#include "main_window/form1.h"

#include "store/file_lookup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace kelvarin {

// Taken as the window shows it now, saved or not; only the emulator settings
// come from the configuration file as last saved.
LaunchRequest TForm1::launchRequest() const {
    return {CheckBox10->isChecked(), DosboxPath, Panel11->text(),
            resolveCaseInsensitive(store().paths().configFilePath(CurrentName)), Edit1->text()};
}

// The wait keeps the window working, so Start may run again meanwhile; that
// launch returns before this one does.
void TForm1::BitBtn1Click() {
    const LaunchRequest request = launchRequest();
    if (lacksChosenDosbox(request)) {
        setStatusText(noDosboxChosenText());
        return;
    }
    const LaunchCommand command = buildLaunchCommand(request);
    setStatusText(command.displayText);
    const LaunchOutcome outcome = emulators_.run(command);
    if (!outcome.started)
        setStatusText(failedStartText(command, outcome.failureReason));
    if (closeAfterEmulators_ && emulators_.waitDepth() == 0)
        close();
}

// Closing while an emulator runs would pull the window out from under the
// waits; the program ends once the outermost one has returned.
void TForm1::closeEvent(QCloseEvent* event) {
    if (emulators_.waitDepth() > 0) {
        closeAfterEmulators_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace kelvarin
