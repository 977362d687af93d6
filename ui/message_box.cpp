#include "ui/message_box.h"

#include <QMessageBox>

namespace kelvarin::ui {

namespace {

MessageSink& installedSink() {
    static MessageSink sink;
    return sink;
}

void showBox(const Message& message, QWidget* parent) {
    const bool error = message.kind == BoxKind::Error;
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon, message.caption,
                    message.text, error ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    box.exec();
}

} // namespace

void showMessage(const Message& message, QWidget* parent) {
    if (const MessageSink& sink = installedSink())
        sink(message);
    else
        showBox(message, parent);
}

void setMessageSink(MessageSink sink) {
    installedSink() = std::move(sink);
}

} // namespace kelvarin::ui
