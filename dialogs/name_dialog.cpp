/*
 * Builds a small modal form that hands over a project name once nameDialogRefusal has no objection
 * to it. The listed entries must be set before OK is pressed, since the check for names already
 * taken reads them; the result then waits in name_.
 */
#include "dialogs/name_dialog.h"

#include "dialogs/name_rules.h"
#include "ui/controls.h"
#include "ui/design_units.h"
#include "ui/error_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvarin {

using Names = NameDialog::ObjectNames;

NameDialog::NameDialog(QWidget* parent)
    : ui::ModalForm(parent) {
    setObjectName(QLatin1String(Names::window));
    setWindowTitle(QStringLiteral("Dialog"));
    // CustomizeWindowHint turns the default title bar hints off, so just those listed here apply.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(ui::windowFont());
    setFixedSize(ui::dp(382), ui::dp(165));

    ui::bevel(this, Names::frame, {10, 10, 365, 103});
    QLabel* prompt = ui::label(this, Names::prompt, "Name of the Projekt", {24, 32, 337, 33},
                               Qt::AlignHCenter | Qt::AlignTop, {{}, false, false, 17});
    nameEdit_ = ui::place(new QLineEdit(this), Names::nameEdit, {24, 72, 337, 28});
    prompt->setBuddy(nameEdit_);
    ui::setLook(nameEdit_, {{}, false, false, 17});
    ui::heightenToText(nameEdit_);
    okButton_ =
        ui::place(new QPushButton(QStringLiteral("OK"), this), Names::okButton, {41, 126, 93, 30});
    cancelButton_ = ui::place(new QPushButton(QStringLiteral("Cancel"), this), Names::cancelButton,
                              {236, 126, 92, 30});

    bindButton(okButton_, ui::mrOk, [this] { onOkClicked(); });
    bindButton(cancelButton_, ui::mrCancel, [this] { onCancelClicked(); });
    setDefaultButton(okButton_);
    setCancelButton(cancelButton_);
    setFirstFocus(nameEdit_);
    // Focus starts in the field; Tab then goes to OK, to Cancel and back to the field.
    setTabOrder(okButton_, cancelButton_);
    setTabOrder(cancelButton_, nameEdit_);
}

void NameDialog::setShownName(const QString& name) {
    nameEdit_->setText(name);
    // Comes after setText(), which clears the selection.
    nameEdit_->selectAll();
}

void NameDialog::onOkClicked() {
    const QString text = nameEdit_->text();
    if (const QString refusal = nameDialogRefusal(text, listedEntries_); !refusal.isEmpty()) {
        // A refusal leaves name_ alone: if "Quest" was accepted before and an empty text is
        // refused now, name() still gives "Quest".
        setModalResult(ui::mrNone);
        ui::showError(refusal);
        return;
    }
    name_ = text;
    setModalResult(ui::mrOk);
}

void NameDialog::onCancelClicked() {
    setModalResult(ui::mrCancel);
}

} // namespace kelvarin
