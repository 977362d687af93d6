#pragma once
// The program's five windows, created once in a fixed order and kept until
// the program ends.

#include <memory>

namespace kelvarin {

class TForm1;
class NameDialog;
class AboutBox;
class AutoexecEditor;
class DeleteConfirmation;

class Windows {
public:
    Windows(); // creates them hidden: Form1, OKBottomDlg, AboutBox, Form4, Form5
    ~Windows();

    TForm1& mainWindow() const { return *form1_; }

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<NameDialog> okBottomDlg_;
    std::unique_ptr<AboutBox> aboutBox_;
    std::unique_ptr<AutoexecEditor> form4_;
    std::unique_ptr<DeleteConfirmation> form5_;
};

// Gives the application its title "Kelvarin", the caption of the error box.
void nameApplication();

// Runs the program: creates the windows, shows the main window and runs the
// event loop until it closes. Returns 0 in every case.
int runKelvarin(int& argc, char** argv);

} // namespace kelvarin
