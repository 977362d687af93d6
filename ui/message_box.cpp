/*
 * Shows messages and asks questions in modal boxes that live on the stack, each blocking in exec()
 * until the user closes it. showMessage() hands the message to the installed sink when there is
 * one and builds a box otherwise. The two questions never look at the sink, since their callers
 * need an answer that a sink cannot return.
 */
#include "ui/message_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>

namespace kelvarin::ui {

namespace {

// Shared by showMessage() and setMessageSink(), which assigns through the returned reference. It
// starts empty, so real boxes appear until a sink is set.
MessageSink& installedSink() {
    static MessageSink sink;
    return sink;
}

void showBox(const Message& message, QWidget* parent) {
    const bool error = message.kind == BoxKind::Error;
    const bool details = message.kind == BoxKind::Details;
    const QMessageBox::Icon icon = error     ? QMessageBox::Critical
                                   : details ? QMessageBox::Information
                                             : QMessageBox::NoIcon;
    QMessageBox box(icon, message.caption, message.text,
                    error || details ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    // Names, paths and file text come into messages: never markup.
    box.setTextFormat(Qt::PlainText);
    if (details) {
        // Non-empty details make Qt add a button that unfolds them, so this must come before the
        // loop over the buttons.
        box.setDetailedText(message.details);
        // Shown at once: the user asked for these lines.
        for (QAbstractButton* button : box.buttons()) {
            // The unfolding button has the action role and OK has not, so the click opens the
            // details without closing the box. It must happen before exec(), which blocks.
            if (box.buttonRole(button) == QMessageBox::ActionRole)
                button->click();
        }
    }
    box.exec();
}

} // namespace

void showMessage(const Message& message, QWidget* parent) {
    if (const MessageSink& sink = installedSink())
        sink(message);
    else
        showBox(message, parent);
}

UnsavedAnswer askAboutUnsavedChanges(const QString& project, QWidget* parent) {
    QMessageBox box(
        QMessageBox::Warning, QCoreApplication::applicationName(),
        QCoreApplication::translate("kelvarin", "\"%1\" has unsaved changes.").arg(project),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QCoreApplication::translate("kelvarin", "Save them before going on?"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    // Any result other than Save or Discard counts as going back, so edits are dropped only on an
    // explicit choice.
    default:
        return UnsavedAnswer::Back;
    }
}

bool confirmAction(const QString& text, const QString& action, QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), text,
                    QMessageBox::Yes | QMessageBox::Cancel, parent);
    // Only the caption changes; the button remains the standard Yes, which is what exec() is
    // compared with below.
    box.button(QMessageBox::Yes)->setText(action);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

void setMessageSink(MessageSink sink) {
    installedSink() = std::move(sink);
}

} // namespace kelvarin::ui
