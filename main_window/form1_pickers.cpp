// The pickers of the target, the DOSBox executable and the language file.
#include "main_window/form1.h"

#include "main_window/file_pickers.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace kelvarin {

// The three file pickers share one dialog: it opens with the file last
// confirmed in any of them, and confirming a file makes its folder the
// current directory, which the emulator inherits.
std::optional<QString> TForm1::chooseFile() {
    std::optional<QString> file = pickers_->chooseFile(lastConfirmedFile_);
    if (file) {
        lastConfirmedFile_ = *file;
        QDir::setCurrent(QFileInfo(*file).absolutePath());
    }
    return file;
}

void TForm1::BitBtn8Click() {
    if (const std::optional<QString> file = chooseFile())
        Panel11->setText(*file);
}

void TForm1::BitBtn9Click() {
    if (const std::optional<QString> folder = pickers_->chooseFolder())
        Panel11->setText(*folder);
}

void TForm1::BitBtn12Click() {
    if (const std::optional<QString> file = chooseFile()) {
        DosboxPath = *file;
        store().writeDosboxPath(DosboxPath);
    }
}

// Written first: when the write fails the caption keeps its old text.
void TForm1::BitBtn7Click() {
    if (const std::optional<QString> file = chooseFile()) {
        store().writeLanguageFileChoice(*file);
        BitBtn7->setText(*file);
    }
}

} // namespace kelvarin
