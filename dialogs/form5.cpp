/*
 * Builds the window that asks about a deletion and ends it with mrOk for Yes or mrCancel for No.
 * The controls are made in the initialiser list, and the constructor body then sets the window up
 * and binds the buttons to their handlers. When the window changes size, resizeEvent keeps Panel1
 * and the two buttons inside it at the bottom.
 */
#include "dialogs/form5.h"

#include "dialogs/design_units.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace kelvarin {

namespace {

constexpr int designClientWidth = 527;
constexpr int designClientHeight = 181;
constexpr int designBarHeight = 56;

// Returns its argument, as pictureButton does, so that a control can be made and styled within one
// initialiser.
QFrame* raised(QFrame* panel) {
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

QPushButton* pictureButton(QPushButton* button, QStyle::StandardPixmap picture) {
    button->setIcon(QApplication::style()->standardIcon(picture));
    return button;
}

} // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// Panel3 has to be declared before Panel4, and Panel1 before both buttons, because each is the
// parent of the later ones.
DeleteConfirmation::DeleteConfirmation(QWidget* parent)
    : ui::ModalForm(parent)
    , Panel3(raised(ui::placed(new QFrame(this), "Panel3", 0, 0, 524, 113)))
    , Panel4(ui::placed(new QLabel(QStringLiteral("Do you really want to DELETE it ?"), Panel3),
                        "Panel4", 8, 8, 505, 97))
    , Panel2(raised(ui::placed(new QFrame(this), "Panel2", 0, 116, 526, 5)))
    , Panel1(raised(
          ui::placed(new QFrame(this), "Panel1", 0, 125, designClientWidth, designBarHeight)))
    , BitBtn1(pictureButton(
          ui::placed(new QPushButton(QStringLiteral("&Yes"), Panel1), "BitBtn1", 80, 12, 97, 33),
          QStyle::SP_DialogYesButton))
    , BitBtn2(pictureButton(
          ui::placed(new QPushButton(QStringLiteral("&No"), Panel1), "BitBtn2", 392, 12, 97, 33),
          QStyle::SP_DialogNoButton)) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Check"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(ui::windowFont());
    // Panel1 exists by now, so the resizeEvent that follows from this can place it.
    resize(ui::dp(designClientWidth), ui::dp(designClientHeight));
    setDesignedPlace(QPoint(291, 254));

    Panel4->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel4->setAlignment(Qt::AlignCenter);
    QFont bold = ui::windowFont(23);
    bold.setBold(true);
    Panel4->setFont(bold);
    QPalette green = Panel4->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    Panel4->setPalette(green);

    // Yes and No carry the platform's Yes and No results; their handlers
    // answer with OK and Cancel.
    bindButton(BitBtn1, ui::mrYes, [this] { BitBtn1Click(); });
    bindButton(BitBtn2, ui::mrNo, [this] { BitBtn2Click(); });
    // Enter answers Yes here and Esc answers No.
    setDefaultButton(BitBtn1);
    setCancelButton(BitBtn2);
    setFirstFocus(BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

void DeleteConfirmation::BitBtn1Click() {
    setModalResult(ui::mrOk);
}

void DeleteConfirmation::BitBtn2Click() {
    setModalResult(ui::mrCancel);
}

void DeleteConfirmation::resizeEvent(QResizeEvent* event) {
    ui::ModalForm::resizeEvent(event);
    // At the designed height on a 120 dpi screen the bar begins at 181 - 56 = 125, its place in
    // the constructor.
    const int barHeight = ui::dp(designBarHeight);
    Panel1->setGeometry(0, height() - barHeight, width(), barHeight);
}

} // namespace kelvarin
