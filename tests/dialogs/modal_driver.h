#pragma once
// Drives a modal window from inside its own show: the action runs queued,
// once the window is shown and active, while showModal() waits.

#include "dialogs/modal_form.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kelvarin::test {

// A result no modal window returns: the action left the window open, so
// the driver ended the show.
inline constexpr int leftOpen = -1;

// Shows `form` modally, runs `action` in it and returns the show's result.
inline int showModalAnd(ui::ModalForm& form, const std::function<void()>& action) {
    QPointer<ui::ModalForm> guarded(&form);
    QTimer::singleShot(0, &form, [guarded, action] {
        QTRY_VERIFY(guarded->isActiveWindow());
        action();
        // Mnemonics press their buttons after a short animation.
        const auto closed = [guarded] { return !guarded || !guarded->isVisible(); };
        if (!QTest::qWaitFor(closed, 1000))
            guarded->done(leftOpen);
    });
    return form.showModal();
}

// Key presses go where the user's would: to the control with the focus.
inline void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

} // namespace kelvarin::test
