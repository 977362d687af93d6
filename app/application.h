#pragma once
// The program's five windows, created once in a fixed order and kept until
// the program ends.

#include <memory>

namespace kelvarin {

class MainWindow;

class Windows {
public:
    // Creates them hidden: the main window, then the name dialog, the about
    // box, the autoexec editor and the delete confirmation.
    Windows();
    ~Windows();

    MainWindow& mainWindow() const { return *mainWindow_; }

private:
    // The four others are children of the main window, which deletes them.
    std::unique_ptr<MainWindow> mainWindow_;
};

// Gives the application its title "Kelvarin", the caption of the error box.
void nameApplication();

// Runs the program. Unless its arguments ask for something that needs no
// window (app/command_line.h), it creates the windows, shows the main window
// and runs the event loop until it closes, and returns 0.
int runKelvarin(int& argc, char** argv);

} // namespace kelvarin
