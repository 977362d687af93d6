#pragma once
// The program's window: the main window, created hidden at start-up and kept
// until the program ends, or until the user opens another data folder, which
// a new main window shows. It makes the windows it opens (its Companions in
// main_window/main_window.h) when each is first shown, and keeps them hidden
// between showings.

#include <QString>
#include <memory>

namespace kelvarin {

class MainWindow;

class ProgramWindow {
public:
    ProgramWindow();
    ~ProgramWindow();

    MainWindow& mainWindow() const { return *mainWindow_; }
    // Shows the window where the user left it, remembering it from now on.
    void show();

private:
    void makeMainWindow();
    // The data folder the user chose from the menu becomes the working
    // directory, which a new main window loads at its start-up; it is
    // remembered for the next start.
    void openDataFolder(const QString& folder);

    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<MainWindow> retired_; // the window of the data folder before
};

// The data folder of a window started without --data-dir: the working
// directory when it holds a project list, else the data folder last opened
// from the menu while it is a folder, else the working directory.
QString startDataFolder();

// Gives the application its title "Kelvarin", the caption of the error box.
void nameApplication();

// Runs the program. Unless its arguments ask for something that needs no
// window (app/command_line.h), it creates the program's window, shows it
// and runs the event loop until it closes, and returns 0.
int runKelvarin(int& argc, char** argv);

} // namespace kelvarin
