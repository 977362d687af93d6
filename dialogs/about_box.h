#pragma once
// The about box: the program's name, version and notice. Its one button and
// its close box close it; its result means nothing.

#include "dialogs/modal_form.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kelvarin {

class AboutBox : public ui::ModalForm {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

private:
    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr; // the maker's notice
    QLabel* Comments = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OKButton = nullptr;
};

} // namespace kelvarin
