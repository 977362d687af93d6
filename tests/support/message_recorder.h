#pragma once
// The message boxes a test provokes, recorded instead of shown: while a
// recorder lives, every box of the program (the error box and the editor's
// file messages) lands in it. Tests that include it link kelvarin_ui.

#include "ui/message_box.h"

#include <QList>
#include <QStringList>

namespace kelvarin::test {

class MessageRecorder {
public:
    MessageRecorder() {
        ui::setMessageSink([this](const ui::Message& message) { messages.append(message); });
    }
    ~MessageRecorder() { ui::setMessageSink({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The texts of the error boxes, in the order shown.
    QStringList errors() const {
        QStringList texts;
        for (const ui::Message& message : messages) {
            if (message.kind == ui::BoxKind::Error)
                texts.append(message.text);
        }
        return texts;
    }
    void clear() { messages.clear(); }

    QList<ui::Message> messages;
};

} // namespace kelvarin::test
