#pragma once
// The delete confirmation: Yes ends it with OK (1), No, Esc and the close box
// with Cancel (2). It names the project it asks about; Enter answers No.

#include "ui/modal_form.h"

class QFrame;
class QLabel;
class QPushButton;

namespace kelvarin {

class DeleteConfirmation : public ui::ModalForm {
    Q_OBJECT
public:
    // The object names of the window and its controls.
    struct ObjectNames {
        static constexpr char window[] = "Form5";
        static constexpr char questionPanel[] = "Panel3";
        static constexpr char question[] = "Panel4";
        static constexpr char divider[] = "Panel2";
        static constexpr char buttonBar[] = "Panel1";
        static constexpr char yesButton[] = "BitBtn1";
        static constexpr char noButton[] = "BitBtn2";
    };

    explicit DeleteConfirmation(QWidget* parent = nullptr);

    // The project the question names.
    void setProject(const QString& name);

    void onYesClicked();
    void onNoClicked();

protected:
    void resizeEvent(QResizeEvent* event) override; // the button bar keeps to the bottom edge

private:
    QFrame* buttonBar_ = nullptr;
    QLabel* question_ = nullptr;
    QPushButton* yesButton_ = nullptr;
    QPushButton* noButton_ = nullptr;
};

} // namespace kelvarin
