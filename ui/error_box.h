#pragma once
// The application's error box, and the guard every event handler runs in: an
// error aborts the handler and is shown in the box; it never reaches Qt's
// event loop.

#include <QString>
#include <functional>

namespace kelvarin::ui {

// The box's text: the message, with a full stop appended when its last
// character sorts after ".".
QString errorBoxText(const QString& message);

// Shows the message in the error box (stop icon, OK, the application's name
// as caption) over the active window, through ui::showMessage.
void showError(const QString& message);

// Runs a handler; a kelvarin::Error or other std::exception it throws is
// shown with showError.
void runGuarded(const std::function<void()>& handler) noexcept;

} // namespace kelvarin::ui
