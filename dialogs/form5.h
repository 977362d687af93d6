#pragma once
// The delete confirmation: Yes ends it with 1, No and the close box with 2.

#include "dialogs/modal_form.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kelvarin {

class DeleteConfirmation : public ui::ModalForm {
    Q_OBJECT
public:
    explicit DeleteConfirmation(QWidget* parent = nullptr);

    void BitBtn1Click(); // Yes
    void BitBtn2Click(); // No

protected:
    void resizeEvent(QResizeEvent* event) override; // the button bar keeps to the bottom edge

private:
    QFrame* Panel3;
    QLabel* Panel4;
    QFrame* Panel2;
    QFrame* Panel1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

} // namespace kelvarin
