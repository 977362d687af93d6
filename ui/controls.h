#pragma once
// The controls the windows are made of, made and placed alike in every
// window: raised panels and sunken bevels, labels, display panels, push
// buttons and check boxes, each given its object name and its place in
// design units.

#include <QColor>
#include <QRect>
#include <QStyle>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace kelvarin::ui {

// The colours of the windows' texts.
inline const QColor green(0, 128, 0);
inline const QColor maroon(128, 0, 0);
inline const QColor olive(128, 128, 0);
inline const QColor navy(0, 0, 128);
inline const QColor teal(0, 128, 128);
inline const QColor purple(128, 0, 128);
inline const QColor blue(0, 0, 255);

// A control's text: colour (the style's when absent), weight, slant and the
// font's character height in design pixels.
struct Look {
    std::optional<QColor> colour;
    bool bold = false;
    bool italic = false;
    int pixelHeight = 13;
};

// Gives the control the window font with the look. Disabled controls keep
// the style's grey text: only the active and inactive colour groups take the
// colour.
void setLook(QWidget* control, const Look& look);

// Gives the control its object name and its place in design units.
void setPlace(QWidget* control, const char* objectName, const QRect& designRect);

template <typename Control>
Control* place(Control* control, const char* objectName, const QRect& designRect) {
    setPlace(control, objectName, designRect);
    return control;
}

// Design sizes hold the captions in the font they were designed with; where
// the screen's font needs more room, a control grows rather than cut its text.
// Widens a label or check box to its text, keeping the edge its text is
// aligned to (left, right, or the middle) in place.
void widenToText(QWidget* control, Qt::Alignment alignment = Qt::AlignLeft);
// Makes a text field as high as its font's line needs, keeping its top.
void heightenToText(QWidget* field);

// A raised panel that holds other controls, placed by a layout.
QFrame* panel(QWidget* parent, const char* objectName);
// A raised panel at a place of its own.
QFrame* group(QWidget* parent, const char* objectName, const QRect& designRect);
// A sunken frame drawn around controls that lie on its parent.
QFrame* bevel(QWidget* parent, const char* objectName, const QRect& designRect);

// A plain-text label with the look. It is centred vertically unless
// `alignment` names a vertical alignment.
QLabel* label(QWidget* parent, const char* objectName, const char* text, const QRect& designRect,
              Qt::Alignment alignment, const Look& look = {});
// A label at a point, sized to its text in the parent's font.
QLabel* sizedLabel(QWidget* parent, const char* objectName, const char* text, QPoint designPlace);
// The bold green title of a group.
QLabel* groupTitle(QWidget* parent, const char* objectName, const char* text,
                   const QRect& designRect);
// The label before a field, aligned to the right.
QLabel* fieldLabel(QWidget* parent, const char* objectName, const char* text,
                   const QRect& designRect);
// A panel that shows a text: raised, the text centred.
QLabel* displayPanel(QWidget* parent, const char* objectName, const char* text,
                     const QRect& designRect, const Look& look);

// A push button with the look and a hint; Enter presses it while it has the
// focus.
QPushButton* button(QWidget* parent, const char* objectName, const char* caption, const char* hint,
                    const QRect& designRect, const Look& look = {});
// A push button with one of the style's pictures beside its caption, in the
// parent's font.
QPushButton* pictureButton(QWidget* parent, const char* objectName, const char* caption,
                           QStyle::StandardPixmap picture, const QRect& designRect);
QCheckBox* checkBox(QWidget* parent, const char* objectName, const char* caption, const char* hint,
                    const QRect& designRect, const Look& look = {});

// A hint that shows `text` as it is: a tool tip takes text that looks like
// markup for markup, and a name or a file's line may look so; other text
// stays as it is.
QString plainHint(const QString& text);

} // namespace kelvarin::ui
