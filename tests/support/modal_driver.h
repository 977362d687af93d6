#pragma once
// Drives a modal window from inside its own show: the steps run queued, once
// the window is shown and active, while showModal() waits.

#include "ui/modal_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kelvarin::test {

// A result no modal window returns: the steps left the window open, so the
// driver ended the show.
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
inline void typeKey(const QString& keys) {
    const QKeyCombination key = QKeySequence(keys)[0];
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
}

// One user step, as a table row names it: "type TEXT" (typed into the
// focused control), "key KEYS" (e.g. "Enter", "Alt+Y"), "click NAME" (mouse
// on the button of that object name), "focus NAME", or "close" (close box).
inline void perform(ui::ModalForm& form, const QString& step) {
    const QString verb = step.section(QLatin1Char(' '), 0, 0);
    const QString what = step.section(QLatin1Char(' '), 1);
    if (verb == QLatin1String("type"))
        QTest::keyClicks(QApplication::focusWidget(), what);
    else if (verb == QLatin1String("key"))
        typeKey(what);
    else if (verb == QLatin1String("click"))
        QTest::mouseClick(form.findChild<QAbstractButton*>(what), Qt::LeftButton);
    else if (verb == QLatin1String("focus"))
        form.findChild<QWidget*>(what)->setFocus();
    else if (verb == QLatin1String("close"))
        form.close();
    else
        QFAIL(qPrintable(QLatin1String("unknown step: ") + step));
}

// The step `verb` on the control of that object name, e.g. "click OKBtn".
inline QString step(const char* verb, const char* objectName) {
    return QLatin1String(verb) + QLatin1Char(' ') + QLatin1String(objectName);
}

// Shows `form` modally, performs the steps and returns the show's result.
inline int showModalAndPerform(ui::ModalForm& form, const QStringList& steps) {
    return showModalAnd(form, [&form, steps] {
        for (const QString& step : steps)
            perform(form, step);
    });
}

} // namespace kelvarin::test
