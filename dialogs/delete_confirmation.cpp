/*
 * Asks whether to delete a project and ends with mrOk for Yes or mrCancel for No. The constructor
 * builds a general question, which setProject replaces with one that names the project, so it is
 * called before the window is shown. The window can be resized, and resizeEvent then moves the
 * button bar, which carries both buttons along as its children.
 */
#include "dialogs/delete_confirmation.h"

#include "ui/controls.h"
#include "ui/design_units.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace kelvarin {

namespace {

using Names = DeleteConfirmation::ObjectNames;

constexpr int designClientWidth = 527;
constexpr int designClientHeight = 181;
constexpr int designBarHeight = 56;

} // namespace

DeleteConfirmation::DeleteConfirmation(QWidget* parent)
    : ui::ModalForm(parent) {
    setObjectName(QLatin1String(Names::window));
    setWindowTitle(QStringLiteral("Check"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(ui::windowFont());

    QFrame* questionPanel = ui::group(this, Names::questionPanel, {0, 0, 524, 113});
    question_ = ui::label(questionPanel, Names::question, "Do you really want to DELETE it ?",
                          {8, 8, 505, 97}, Qt::AlignHCenter, {ui::green, true, false, 23});
    question_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    question_->setWordWrap(true);
    ui::group(this, Names::divider, {0, 116, 526, 5});
    // Starts where resizeEvent will put it at the designed size: 181 - 56 = 125.
    buttonBar_ = ui::group(this, Names::buttonBar, {0, 125, designClientWidth, designBarHeight});
    yesButton_ = ui::pictureButton(buttonBar_, Names::yesButton, "&Yes", QStyle::SP_DialogYesButton,
                                   {80, 12, 97, 33});
    noButton_ = ui::pictureButton(buttonBar_, Names::noButton, "&No", QStyle::SP_DialogNoButton,
                                  {392, 12, 97, 33});
    // Once the button bar is there: the resize places it.
    resize(ui::dp(designClientWidth), ui::dp(designClientHeight));
    setDesignedPlace(QPoint(291, 254));

    // Yes and No carry the platform's Yes and No results; their handlers
    // answer with OK and Cancel. No is the answer Enter gives: a deletion
    // cannot be undone.
    bindButton(yesButton_, ui::mrYes, [this] { onYesClicked(); });
    bindButton(noButton_, ui::mrNo, [this] { onNoClicked(); });
    setDefaultButton(noButton_);
    setCancelButton(noButton_);
    setFirstFocus(noButton_);
    setTabOrder(yesButton_, noButton_);
}

void DeleteConfirmation::setProject(const QString& name) {
    // The name goes in after the translation, so the lookup uses the fixed text with %1 and works
    // for whatever name is given.
    question_->setText(
        QCoreApplication::translate("kelvarin", "Do you really want to DELETE \"%1\" ?").arg(name));
}

// Replaces the mrYes bound to the button, so callers have to compare the result with mrOk.
void DeleteConfirmation::onYesClicked() {
    setModalResult(ui::mrOk);
}

void DeleteConfirmation::onNoClicked() {
    setModalResult(ui::mrCancel);
}

void DeleteConfirmation::resizeEvent(QResizeEvent* event) {
    ui::ModalForm::resizeEvent(event);
    const int barHeight = ui::dp(designBarHeight);
    // Height and width are already screen pixels, so only the bar's own height is scaled. On a 120
    // dpi screen a window 300 high puts the bar at 300 - 56 = 244.
    buttonBar_->setGeometry(0, height() - barHeight, width(), barHeight);
}

} // namespace kelvarin
