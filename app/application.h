#pragma once
// The program's five windows, created once in a fixed order and kept until
// the program ends.

#include <memory>

namespace kelvarin {

class TForm1;
class TOKBottomDlg;
class TAboutBox;
class TForm4;
class TForm5;

class Windows {
public:
    Windows(); // creates them hidden: Form1, OKBottomDlg, AboutBox, Form4, Form5
    ~Windows();

    TForm1& mainWindow() const { return *form1_; }

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TOKBottomDlg> okBottomDlg_;
    std::unique_ptr<TAboutBox> aboutBox_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm5> form5_;
};

// Gives the application its title "Kelvarin", the caption of the error box.
void nameApplication();

// Runs the program: creates the windows, shows the main window and runs the
// event loop until it closes. Returns 0 in every case.
int runKelvarin(int& argc, char** argv);

} // namespace kelvarin
