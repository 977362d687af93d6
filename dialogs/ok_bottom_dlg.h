#pragma once
// The name dialog: asks for the name of a new project.

#include "dialogs/modal_form.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvarin {

class NameDialog : public ui::ModalForm {
    Q_OBJECT
public:
    explicit NameDialog(QWidget* parent = nullptr);

    // The name handed over by the last OK. The main window sets it to the
    // current name before a showing, so that a cancelled or refused showing
    // leaves that name as it was.
    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // Takes the typed text as the name, unless it cannot name a project: then
    // it says why and the dialog stays open.
    void OKBtnClick();
    void CancelBtnClick();

private:
    QFrame* Bevel1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QString name_;
};

} // namespace kelvarin
