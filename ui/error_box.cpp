/*
 * Shows an exception thrown by a handler as an error box, after which runGuarded() returns
 * normally to its caller.
 */
#include "ui/error_box.h"

#include "store/error.h"
#include "ui/message_box.h"

#include <QApplication>

namespace kelvarin::ui {

// "Disk full" gains a stop; "Disk full." and a text ending in ")" stay as they are, as does an
// empty one.
QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showError(const QString& message) {
    showMessage({BoxKind::Error, QApplication::applicationDisplayName(), errorBoxText(message), {}},
                QApplication::activeWindow());
}

void runGuarded(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const Error& error) {
        showError(error.message());
    } catch (const std::exception& error) {
        showError(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace kelvarin::ui
