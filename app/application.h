#pragma once
// The program's window: the main window, created hidden at start-up and kept
// until the program ends. It makes the windows it opens (its Companions in
// main_window/main_window.h) when each is first shown, and keeps them hidden
// between showings.

#include <memory>

namespace kelvarin {

class MainWindow;

class ProgramWindow {
public:
    ProgramWindow();
    ~ProgramWindow();

    MainWindow& mainWindow() const { return *mainWindow_; }

private:
    std::unique_ptr<MainWindow> mainWindow_;
};

// Gives the application its title "Kelvarin", the caption of the error box.
void nameApplication();

// Runs the program. Unless its arguments ask for something that needs no
// window (app/command_line.h), it creates the program's window, shows it
// and runs the event loop until it closes, and returns 0.
int runKelvarin(int& argc, char** argv);

} // namespace kelvarin
