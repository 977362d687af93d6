#pragma once
// A digits-only masked edit field as the settings of a project need it. The
// field's rules live in MaskedText (QtCore only); MaskEdit is the thin widget
// that routes the keyboard through them.

#include <QLineEdit>
#include <QString>
#include <optional>

namespace kelvarin {

// The contents of a field with a mask of the form "9999;1;_": each "9" is one
// position that holds a digit or stays empty, the flag after the first ";"
// says whether the text read back keeps the field's full width, and the last
// character is shown in empty positions.
class MaskedText {
public:
    explicit MaskedText(const QString& mask);

    int width() const { return width_; }
    // Positions held now: the width, or more when code set a longer value.
    int length() const { return static_cast<int>(cells_.size()); }

    // A value from code is taken as given, letters included; a blank is an
    // empty position. A full-width field cuts it to its width.
    void setText(const QString& value);
    // Read back: empty positions as blanks; trailing ones dropped unless the
    // field keeps its full width.
    QString text() const;
    // What the field shows: the mask's blank character in empty positions.
    QString displayText() const;

    // Whether typing could give `value`: digits and empty positions, no more
    // than the mask's width.
    bool holds(const QString& value) const;

    // Puts a typed character over the position; false when it is refused (not
    // a digit, or past the last position).
    bool type(int position, QChar character);
    // Empties the positions [from, to); positions past the end are ignored.
    void clear(int from, int to);

private:
    int width_ = 0;
    bool keepsFullWidth_ = false;
    QChar blank_ = QLatin1Char('_');
    QString cells_; // a blank marks an empty position
};

// The widget. value() and setValue() read back and set the value by the
// mask's rules; QLineEdit's text() is what the field shows, blanks as "_".
// A value the mask cannot hold (cycles=max, sbbase=2a0, emssize=12345) is
// shown as it is and read back unchanged, and the field is read-only while
// it holds it: the settings view is its editor.
class MaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskEdit(const QString& mask, QWidget* parent = nullptr);

    QString value() const { return foreign_ ? *foreign_ : field_.text(); }
    void setValue(const QString& value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool edit(QKeyEvent* event);
    void clearSelectionOr(int from, int to);
    void showField(int cursor);

    MaskedText field_;
    std::optional<QString> foreign_; // a value the mask cannot hold
};

} // namespace kelvarin
