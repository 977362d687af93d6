#pragma once
// The name dialog: asks for the name of a new project.

#include "ui/modal_form.h"

#include <QByteArrayList>

class QLineEdit;
class QPushButton;

namespace kelvarin {

class NameDialog : public ui::ModalForm {
    Q_OBJECT
public:
    // The object names of the window and its controls.
    struct ObjectNames {
        static constexpr char window[] = "OKBottomDlg";
        static constexpr char frame[] = "Bevel1";
        static constexpr char prompt[] = "Label1";
        static constexpr char nameEdit[] = "Edit1";
        static constexpr char okButton[] = "OKBtn";
        static constexpr char cancelButton[] = "CancelBtn";
    };

    explicit NameDialog(QWidget* parent = nullptr);

    // The name handed over by the last OK; a cancelled or refused showing
    // leaves it as it was.
    QString name() const { return name_; }
    // The project list's entries, whose names the dialog refuses.
    void setListedEntries(const QByteArrayList& entries) { listedEntries_ = entries; }
    // The text the field opens with, selected so that typing replaces it.
    void setShownName(const QString& name);

    // Takes the typed text as the name, unless it cannot name a project: then
    // it says why and the dialog stays open.
    void onOkClicked();
    void onCancelClicked();

private:
    QLineEdit* nameEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QString name_;
    QByteArrayList listedEntries_;
};

} // namespace kelvarin
