#pragma once
// The message boxes the program shows, and the one place where tests take
// them in instead: every box goes through showMessage. The question about
// unsaved changes is always a real box: tests answer it as the user does.

#include <QString>
#include <functional>

class QWidget;

namespace kelvarin::ui {

enum class BoxKind {
    Error,    // stop icon and OK (the error box)
    OkCancel, // no icon, OK and Cancel; the answer is not used (the editor's file messages)
    Details,  // information icon, OK, and the details shown in full below the text
};

struct Message {
    BoxKind kind = BoxKind::Error;
    QString caption;
    QString text;
    QString details = {}; // Details only
    friend bool operator==(const Message&, const Message&) = default;
};

// Shows the box modally over `parent` and returns once it is closed, or hands
// the message to the installed sink.
void showMessage(const Message& message, QWidget* parent);

// The question before an action that would drop edits not saved yet: Save
// (the default), Discard, or Cancel to go back (Escape and the close box).
enum class UnsavedAnswer { Save, Discard, Back };
UnsavedAnswer askAboutUnsavedChanges(const QString& project, QWidget* parent);

// The question before an action that may not be what the user meant: the
// action (Yes, captioned `action`) or Cancel to go back (the default, Escape
// and the close box); true to go on. Always a real box, as the one above.
bool confirmAction(const QString& text, const QString& action, QWidget* parent);

using MessageSink = std::function<void(const Message& message)>;
// Installs a sink in place of every box; an empty sink restores the boxes.
void setMessageSink(MessageSink sink);

} // namespace kelvarin::ui
