/*
 * Runs a small modal form that turns typed text into a project name. The constructor places the
 * controls and ties each button to a handler and a modal result. OK passes the text through
 * nameDialogRefusal: a non-empty answer is shown as an error, an empty one lets the text into
 * name_.
 */
#include "dialogs/ok_bottom_dlg.h"

#include "dialogs/design_units.h"
#include "dialogs/error_box.h"
#include "dialogs/name_rules.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelvarin {

NameDialog::NameDialog(QWidget* parent)
    : ui::ModalForm(parent)
    , Bevel1(ui::placed(new QFrame(this), "Bevel1", 10, 10, 365, 103))
    , Label1(ui::placed(new QLabel(QStringLiteral("Name of the Projekt"), this), "Label1", 24, 32,
                        337, 33))
    , Edit1(ui::placed(new QLineEdit(this), "Edit1", 24, 72, 337, 28))
    , OKBtn(ui::placed(new QPushButton(QStringLiteral("OK"), this), "OKBtn", 41, 126, 93, 30))
    , CancelBtn(ui::placed(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn", 236, 126,
                           92, 30)) {
    setObjectName(QStringLiteral("OKBottomDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    // CustomizeWindowHint turns off the default title bar hints, so just the title, system menu
    // and close button listed here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(ui::windowFont());
    setFixedSize(ui::dp(382), ui::dp(165));

    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setFont(ui::windowFont(17));
    Edit1->setFont(ui::windowFont(17));

    bindButton(OKBtn, ui::mrOk, [this] { OKBtnClick(); });
    bindButton(CancelBtn, ui::mrCancel, [this] { CancelBtnClick(); });
    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);
    setFirstFocus(Edit1);
    setTabOrder(OKBtn, CancelBtn);
    // Closes the tab chain: focus starts in Edit1, and Tab then goes to OK, Cancel and back.
    setTabOrder(CancelBtn, Edit1);
}

void NameDialog::OKBtnClick() {
    const QString text = Edit1->text();
    if (const QString refusal = nameDialogRefusal(text); !refusal.isEmpty()) {
        setModalResult(ui::mrNone);
        ui::showError(refusal);
        return;
    }
    // Stored untrimmed, and only past the check, so a refusal leaves name_ alone.
    name_ = text;
    setModalResult(ui::mrOk);
}

void NameDialog::CancelBtnClick() {
    setModalResult(ui::mrCancel);
}

} // namespace kelvarin
