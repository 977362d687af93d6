/*
 * Builds the fixed-size Info dialog entirely in its constructor: a sunken frame holding the
 * picture and the texts, with an OK button below it that closes the form with its OK result.
 */
#include "dialogs/about_box.h"

#include "kelvarin/version.h"
#include "ui/controls.h"
#include "ui/design_units.h"
#include "ui/program_picture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace kelvarin {

using Names = AboutBox::ObjectNames;

AboutBox::AboutBox(QWidget* parent)
    : ui::ModalForm(parent) {
    setObjectName(QLatin1String(Names::window));
    setWindowTitle(QStringLiteral("Info"));
    // CustomizeWindowHint drops the default decorations, leaving just the title, system menu and
    // close button named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::dp(367), ui::dp(262));
    // Before the labels, which size themselves to their text in it.
    setFont(ui::windowFont(14));

    auto* frame = ui::place(new QFrame(this), Names::frame, {10, 10, 346, 198});
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // A child of the frame, so its position counts from the frame's corner: 10 here is 20 in the
    // dialog.
    auto* programIcon = ui::place(new QLabel(frame), Names::programIcon, {10, 10, 80, 70});
    programIcon->setPixmap(ui::programPicture());
    // Stretches the picture to the label's box without keeping its proportions.
    programIcon->setScaledContents(true);
    ui::sizedLabel(frame, Names::productName, "Kelvarin", {108, 20});
    // Kept in a variable so that the bytes behind constData() outlive the call.
    const QByteArray version = QByteArrayLiteral("Version ") + kelvarinVersion;
    ui::sizedLabel(frame, Names::version, version.constData(), {108, 49});
    ui::sizedLabel(frame, Names::notice, "Made by the Kelvarin developers", {10, 98});
    // On one line: the designed box of 42 units wrapped it inside its words.
    ui::sizedLabel(frame, Names::comments, "DOSBox front end", {10, 128});
    ui::sizedLabel(frame, Names::licence, "Freeware", {152, 136});

    // A child of the dialog, not the frame, which ends at 10 + 198 = 208, above the button's 222.
    auto* okButton =
        ui::place(new QPushButton(QStringLiteral("OK"), this), Names::okButton, {137, 222, 92, 30});
    bindButton(okButton, ui::mrOk);
    setDefaultButton(okButton);
    setFirstFocus(okButton);
}

} // namespace kelvarin
