/*
 * Keeps a field's contents as one character per position and rebuilds the shown line from them. A
 * key press goes through keyPressEvent to edit, which changes the MaskedText and redraws with
 * showField; cursor moves and copying are left to QLineEdit. Shown text and cells match position
 * for position, so cursor and selection indexes serve for both. A value that does not fit is held
 * in foreign_, which turns editing off until setValue brings one that does.
 */
#include "main_window/mask_edit.h"

#include <QKeyEvent>

#include <algorithm>

namespace kelvarin {

namespace {

const QChar emptyCell = QLatin1Char(' ');

bool isDigit(QChar character) {
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

} // namespace

// Only the length of the first part counts; its characters are not examined. "999;0;_" gives three
// positions and drops trailing blanks on reading. A mask without a second part keeps its full
// width, since only "0" turns that off.
MaskedText::MaskedText(const QString& mask) {
    const QStringList parts = mask.split(QLatin1Char(';'));
    width_ = static_cast<int>(parts.value(0).size());
    keepsFullWidth_ = parts.value(1) != QLatin1String("0");
    if (const QString blank = parts.value(2); !blank.isEmpty())
        blank_ = blank.front();
    cells_.fill(emptyCell, width_);
}

void MaskedText::setText(const QString& value) {
    cells_ = keepsFullWidth_ ? value.left(width_) : value;
    if (cells_.size() < width_)
        cells_.append(QString(width_ - cells_.size(), emptyCell));
}

QString MaskedText::text() const {
    if (keepsFullWidth_)
        return cells_;
    QString value = cells_;
    // Inner blanks stay, so "1 2 " reads back as "1 2" and the digits keep their positions.
    while (value.endsWith(emptyCell))
        value.chop(1);
    return value;
}

QString MaskedText::displayText() const {
    QString shown = cells_;
    return shown.replace(emptyCell, blank_);
}

bool MaskedText::holds(const QString& value) const {
    return value.size() <= width_ && std::ranges::all_of(value, [](QChar character) {
               return isDigit(character) || character == emptyCell;
           });
}

bool MaskedText::type(int position, QChar character) {
    if (!isDigit(character) || position < 0 || position >= length())
        return false;
    cells_[position] = character;
    return true;
}

void MaskedText::clear(int from, int to) {
    // Backspace at the start of the field arrives here as [-1, 0) and empties nothing.
    for (int position = std::max(from, 0); position < std::min(to, length()); ++position)
        cells_[position] = emptyCell;
}

MaskEdit::MaskEdit(const QString& mask, QWidget* parent)
    : QLineEdit(parent)
    , field_(mask) {
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    showField(0);
}

void MaskEdit::setValue(const QString& value) {
    // foreign_ and field_ are settled before the shown text changes, because QLineEdit::setText
    // emits textChanged and a slot may call value() then.
    foreign_.reset();
    if (!field_.holds(value))
        foreign_ = value;
    setReadOnly(foreign_.has_value());
    if (foreign_) {
        QLineEdit::setText(value);
        setCursorPosition(0);
        return;
    }
    field_.setText(value);
    showField(0);
}

void MaskEdit::keyPressEvent(QKeyEvent* event) {
    // Read-only alone would not stop edit, which writes through setText; without the foreign_ test
    // a digit would replace a shown "max" with the cells of field_.
    if (!foreign_ && edit(event))
        return;
    const bool movesOrCopies = event->matches(QKeySequence::Copy) ||
                               event->matches(QKeySequence::SelectAll) ||
                               event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
                               event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
    if (movesOrCopies)
        QLineEdit::keyPressEvent(event);
    else
        event->ignore(); // letters, Enter and Esc belong to the window
}

// Typing overwrites the position after the cursor; Backspace and Delete empty
// positions instead of closing up the text, as a masked field does.
bool MaskEdit::edit(QKeyEvent* event) {
    const int cursor = hasSelectedText() ? selectionStart() : cursorPosition();
    if (event->key() == Qt::Key_Backspace) {
        clearSelectionOr(cursor - 1, cursor);
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        clearSelectionOr(cursor, cursor + 1);
        return true;
    }
    const QString typed = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!plain || typed.size() != 1 || !isDigit(typed.front()))
        return false;
    // With "1234" and the middle two selected, typing 9 empties positions 1 and 2, writes at 1 and
    // shows "19_4", cursor at 2.
    if (hasSelectedText())
        field_.clear(cursor, cursor + static_cast<int>(selectedText().size()));
    if (field_.type(cursor, typed.front()))
        showField(cursor + 1);
    else
        showField(cursor);
    return true;
}

void MaskEdit::clearSelectionOr(int from, int to) {
    if (hasSelectedText()) {
        from = selectionStart();
        to = from + static_cast<int>(selectedText().size());
    }
    field_.clear(from, to);
    showField(std::max(from, 0));
}

void MaskEdit::inputMethodEvent(QInputMethodEvent* event) {
    event->ignore(); // composed text would bypass the mask
}

void MaskEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton)
        return; // no pasting of the selection clipboard past the mask
    QLineEdit::mouseReleaseEvent(event);
}

void MaskEdit::showField(int cursor) {
    QLineEdit::setText(field_.displayText());
    // Comes after setText, which moves the cursor to the end.
    setCursorPosition(std::min(cursor, field_.length()));
}

} // namespace kelvarin
