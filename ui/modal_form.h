#pragma once
// The base of every modal window of the program. It gives Qt dialogs the
// modal rules the program's windows follow:
//
// - showModal() shows the window application-modal with its result at 0 and
//   returns once the handling of one user action leaves the result non-zero.
// - A button bound with bindButton() first sets the window's result to its
//   own value, then runs its click handler (guarded: an error is shown in the
//   error box), which may overwrite the result, e.g. back to 0 to keep the
//   window open. Mouse, space bar, Enter, Esc and its mnemonic press it alike.
// - The close box, Alt+F4 and the system menu end the show with Cancel (2);
//   no click handler runs.
// - Esc presses the cancel button, or, when there is none, ends the show
//   with Cancel as the close box does (a disabled one is not pressed). Enter
//   presses the focused button, else the default button. The letter
//   underlined in a button's caption presses it, with or without Alt, unless
//   the focused control takes typed text.
// - The first showing gives the focus to the control named by
//   setFirstFocus() and places the window centred on the screen, or at the
//   place given by setDesignedPlace(). The window is only hidden between
//   showings, so each later showing finds it where it was, with the focus on
//   the control that had it when it closed and its controls' contents kept.

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <optional>

class QAbstractButton;
class QPushButton;

namespace kelvarin::ui {

// The numbers a modal window returns.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

class ModalForm : public QDialog {
    Q_OBJECT
public:
    explicit ModalForm(QWidget* parent = nullptr);

    // Shows the window modally and returns its result (never 0).
    int showModal();

    int modalResult() const { return modalResult_; }
    // A non-zero result ends the show, at once or, while a button's action
    // runs, when that action has been handled.
    void setModalResult(int result);

    // Makes `button` carry `result` and run `onClick` when pressed.
    void bindButton(QAbstractButton* button, int result, std::function<void()> onClick = {});
    // Enter presses it while the focus is on a control that is no button.
    void setDefaultButton(QPushButton* button);
    // Esc presses it.
    void setCancelButton(QAbstractButton* button);
    // The control that has the focus when the window is first shown.
    void setFirstFocus(QWidget* control);
    // The top left corner of the frame at the first showing, in screen
    // pixels; without it the first showing is centred on the screen.
    void setDesignedPlace(QPoint topLeft);

    void done(int result) override; // ends the show with `result`
    // Qt's answer to the close box, Alt+F4 and the system menu: ends the show
    // with Cancel, running no handler.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(int buttonResult, const std::function<void()>& onClick);
    void endIfDecided();
    void prepareShowing();
    QPoint centredOnScreen() const;
    QAbstractButton* mnemonicButton(int key) const;

    int modalResult_ = mrNone;
    int runningActions_ = 0;
    bool shownBefore_ = false;
    QPointer<QAbstractButton> cancelButton_;
    QPointer<QWidget> firstFocus_;
    std::optional<QPoint> designedPlace_;
};

} // namespace kelvarin::ui
