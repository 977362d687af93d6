/*
 * Shows error messages in a modal box, or hands them to an installed sink instead. runGuarded
 * turns exceptions from a handler into such messages.
 */
#include "dialogs/error_box.h"

#include "store/error.h"

#include <QApplication>
#include <QMessageBox>

namespace kelvarin::ui {

namespace {

ErrorSink& installedSink() {
    static ErrorSink sink;
    return sink;
}

void showBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

// Compares character codes: a letter or digit lies above the full stop and gets one added, while a
// closing "." or "!" stays as it is.
QString errorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showError(const QString& message) {
    const QString text = errorBoxText(message);
    if (const ErrorSink& sink = installedSink())
        sink(text);
    else
        showBox(text);
}

// A sink that tests false brings the message box back.
void setErrorSink(ErrorSink sink) {
    installedSink() = std::move(sink);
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
