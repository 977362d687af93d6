/*
 * Runs a modal window until modalResult_ is non-zero, then returns that number. showModal() clears
 * the result, places the window on its first showing and enters exec(); a click on a bound button
 * reaches press(), which records the button's result, runs its action and calls endIfDecided().
 * That leaves the loop through done(). While an action runs, runningActions_ is above 0 and
 * setModalResult() only records, so the action can still change the outcome.
 */
#include "ui/modal_form.h"

#include "ui/error_box.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>

namespace kelvarin::ui {

namespace {

bool canBePressed(const QAbstractButton* button) {
    return button && button->isVisible() && button->isEnabled();
}

bool underlines(const QAbstractButton* button, int key) {
    // "&Save" yields Alt+S; key() drops the Alt, so a plain S matches too.
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    return !mnemonic.isEmpty() && mnemonic[0].key() == key;
}

} // namespace

ModalForm::ModalForm(QWidget* parent)
    : QDialog(parent) {
    setWindowModality(Qt::ApplicationModal);
}

int ModalForm::showModal() {
    modalResult_ = mrNone;
    prepareShowing();
    shownBefore_ = true;
    return exec();
}

void ModalForm::setModalResult(int result) {
    modalResult_ = result;
    if (runningActions_ == 0)
        endIfDecided();
}

void ModalForm::bindButton(QAbstractButton* button, int result, std::function<void()> onClick) {
    connect(button, &QAbstractButton::clicked, this,
            [this, result, onClick = std::move(onClick)] { press(result, onClick); });
}

void ModalForm::setDefaultButton(QPushButton* button) {
    button->setDefault(true);
}

void ModalForm::setCancelButton(QAbstractButton* button) {
    cancelButton_ = button;
}

void ModalForm::setFirstFocus(QWidget* control) {
    firstFocus_ = control;
}

void ModalForm::setDesignedPlace(QPoint topLeft) {
    designedPlace_ = topLeft;
}

void ModalForm::done(int result) {
    modalResult_ = result;
    QDialog::done(result);
}

// QDialog's own reject() would end with 0, which here means undecided.
void ModalForm::reject() {
    setModalResult(mrCancel);
}

void ModalForm::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (canBePressed(cancelButton_))
            cancelButton_->click();
        else if (!cancelButton_)
            reject();
        // Returning even when nothing was pressed keeps QDialog from closing the window on Esc
        // while the cancel button is disabled.
        return;
    }
    // Qt's own mnemonic shortcuts take Alt+letter where the platform has
    // them; the plain letter, and Alt+letter elsewhere, arrive here.
    if (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier) {
        if (QAbstractButton* button = mnemonicButton(event->key())) {
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void ModalForm::press(int buttonResult, const std::function<void()>& onClick) {
    modalResult_ = buttonResult;
    if (onClick) {
        // A count, not a flag: a press from within an action goes 1, 2, 1, so the outer action
        // still counts as running.
        const QScopedValueRollback actionRunning(runningActions_, runningActions_ + 1);
        runGuarded(onClick);
    }
    endIfDecided();
}

void ModalForm::endIfDecided() {
    // While the window is hidden a result is only stored, and showModal() clears it again.
    if (modalResult_ != mrNone && isVisible())
        done(modalResult_);
}

void ModalForm::prepareShowing() {
    // Later showings need nothing: a hidden window keeps its place and the
    // control that had its focus, and Qt gives that control the focus again
    // when the window becomes active.
    if (shownBefore_)
        return;
    move(designedPlace_ ? *designedPlace_ : centredOnScreen());
    if (firstFocus_)
        firstFocus_->setFocus();
}

QPoint ModalForm::centredOnScreen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return pos();
    QRect frame = frameGeometry();
    // An area of 1920 x 1040 at 0,0 has its centre at 959,519, so a 400 x 300 frame lands at
    // 760,370.
    frame.moveCenter(screen->availableGeometry().center());
    return frame.topLeft();
}

// Hidden and disabled buttons are passed over, so two buttons may share a letter as long as only
// one can be pressed.
QAbstractButton* ModalForm::mnemonicButton(int key) const {
    const auto buttons = findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (canBePressed(button) && underlines(button, key))
            return button;
    }
    return nullptr;
}

} // namespace kelvarin::ui
