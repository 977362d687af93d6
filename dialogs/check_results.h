#pragma once
// The results of a check: one row per setting and key with what the window
// shows, what the emulator uses and the verdict, and the count of problems.
// Its button and its close box close it.

#include "emulator/project_check.h"
#include "ui/modal_form.h"

class QLabel;
class QTableWidget;

namespace kelvarin {

class CheckResults : public ui::ModalForm {
    Q_OBJECT
public:
    // The object names of the window and its controls.
    struct ObjectNames {
        static constexpr char window[] = "CheckResults";
        static constexpr char table[] = "CheckTable";
        static constexpr char summary[] = "CheckSummary";
        static constexpr char okButton[] = "OKButton";
    };

    explicit CheckResults(QWidget* parent = nullptr);

    void showCheck(const ProjectCheck& check);

private:
    QTableWidget* table_ = nullptr;
    QLabel* summary_ = nullptr;
};

} // namespace kelvarin
