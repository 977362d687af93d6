#pragma once
// The about box: the program's name, version and notice. Its one button and
// its close box close it; its result means nothing.

#include "ui/modal_form.h"

namespace kelvarin {

class AboutBox : public ui::ModalForm {
    Q_OBJECT
public:
    // The object names of the window and its controls.
    struct ObjectNames {
        static constexpr char window[] = "AboutBox";
        static constexpr char frame[] = "Panel1";
        static constexpr char programIcon[] = "ProgramIcon";
        static constexpr char productName[] = "ProductName";
        static constexpr char version[] = "Version";
        static constexpr char notice[] = "Copyright";
        static constexpr char comments[] = "Comments";
        static constexpr char licence[] = "Label1";
        static constexpr char okButton[] = "OKButton";
    };

    explicit AboutBox(QWidget* parent = nullptr);
};

} // namespace kelvarin
