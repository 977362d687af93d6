/*
 * Builds the labels, frames, push buttons and check boxes of the windows, handing each new widget
 * to its parent, which then owns it through Qt's object tree. Makers that take a rectangle name
 * and scale the widget through place(). label() and checkBox() then set the font and only after
 * that call widenToText(), which compares the text's needs with the width already placed. Captions
 * and object names are read as Latin-1.
 */
#include "ui/controls.h"

#include "ui/design_units.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

namespace kelvarin::ui {

void setLook(QWidget* control, const Look& look) {
    QFont font = windowFont(look.pixelHeight);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    control->setFont(font);
    // Without a colour the palette is left alone, so the control goes on following the style's own
    // colours.
    if (!look.colour)
        return;
    QPalette palette = control->palette();
    // Labels draw their text with WindowText and push buttons with ButtonText; setting all three
    // roles lets one function serve every kind of control made here.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, *look.colour);
    control->setPalette(palette);
}

void setPlace(QWidget* control, const char* objectName, const QRect& designRect) {
    control->setObjectName(QLatin1String(objectName));
    control->setGeometry(
        dpRect(designRect.left(), designRect.top(), designRect.width(), designRect.height()));
}

void widenToText(QWidget* control, Qt::Alignment alignment) {
    // The size hint depends on the current text and font, so both must be set before this call, as
    // must the place that width() reads.
    const int missing = control->sizeHint().width() - control->width();
    if (missing <= 0)
        return;
    QRect place = control->geometry();
    // With 7 pixels missing, right-aligned text moves the left edge 7 to the left. Centred text
    // moves the left edge by 3 and the right by 4: the halves are taken so that an odd number
    // still adds up to 7.
    if (alignment & Qt::AlignRight)
        place.setLeft(place.left() - missing);
    else if (alignment & Qt::AlignHCenter)
        place.adjust(-missing / 2, 0, missing - missing / 2, 0);
    else
        place.setRight(place.right() + missing);
    control->setGeometry(place);
}

void heightenToText(QWidget* field) {
    // qMax means a field already high enough keeps its height.
    field->resize(field->width(), qMax(field->height(), field->minimumSizeHint().height()));
}

QFrame* panel(QWidget* parent, const char* objectName) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(objectName));
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return frame;
}

QFrame* group(QWidget* parent, const char* objectName, const QRect& designRect) {
    return place(panel(parent, objectName), objectName, designRect);
}

QFrame* bevel(QWidget* parent, const char* objectName, const QRect& designRect) {
    auto* frame = place(new QFrame(parent), objectName, designRect);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

QLabel* label(QWidget* parent, const char* objectName, const char* text, const QRect& designRect,
              Qt::Alignment alignment, const Look& look) {
    auto* widget = place(new QLabel(QLatin1String(text), parent), objectName, designRect);
    // A label otherwise guesses the format from its text and could take a caption for markup.
    widget->setTextFormat(Qt::PlainText);
    // Qt::AlignRight alone carries no vertical bit and gains AlignVCenter; a caller's AlignRight
    // with AlignTop passes unchanged.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    widget->setAlignment(alignment);
    setLook(widget, look);
    widenToText(widget, alignment);
    return widget;
}

QLabel* sizedLabel(QWidget* parent, const char* objectName, const char* text, QPoint designPlace) {
    auto* widget = new QLabel(QLatin1String(text), parent);
    widget->setObjectName(QLatin1String(objectName));
    widget->move(dp(designPlace.x()), dp(designPlace.y()));
    // The size is taken once, in the font inherited at this moment, so the parent's font must be
    // set before the label is made.
    widget->adjustSize();
    return widget;
}

QLabel* groupTitle(QWidget* parent, const char* objectName, const char* text,
                   const QRect& designRect) {
    return label(parent, objectName, text, designRect, Qt::AlignHCenter, {green, true});
}

QLabel* fieldLabel(QWidget* parent, const char* objectName, const char* text,
                   const QRect& designRect) {
    return label(parent, objectName, text, designRect, Qt::AlignRight);
}

QLabel* displayPanel(QWidget* parent, const char* objectName, const char* text,
                     const QRect& designRect, const Look& look) {
    auto* widget = label(parent, objectName, text, designRect, Qt::AlignHCenter, look);
    widget->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return widget;
}

QPushButton* button(QWidget* parent, const char* objectName, const char* caption, const char* hint,
                    const QRect& designRect, const Look& look) {
    auto* widget = place(new QPushButton(QLatin1String(caption), parent), objectName, designRect);
    widget->setToolTip(QLatin1String(hint));
    // Qt's own default depends on whether the button sits in a dialog; setting it makes Enter work
    // alike under any parent.
    widget->setAutoDefault(true);
    setLook(widget, look);
    return widget;
}

QPushButton* pictureButton(QWidget* parent, const char* objectName, const char* caption,
                           QStyle::StandardPixmap picture, const QRect& designRect) {
    auto* widget = place(new QPushButton(QLatin1String(caption), parent), objectName, designRect);
    // The parent's style is read here, so the parent must not be null.
    widget->setIcon(parent->style()->standardIcon(picture));
    return widget;
}

QCheckBox* checkBox(QWidget* parent, const char* objectName, const char* caption, const char* hint,
                    const QRect& designRect, const Look& look) {
    auto* widget = place(new QCheckBox(QLatin1String(caption), parent), objectName, designRect);
    widget->setToolTip(QLatin1String(hint));
    setLook(widget, look);
    // The default left alignment keeps the box itself in place and grows the control to the right.
    widenToText(widget);
    return widget;
}

QString plainHint(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaping turns the markup characters into entities, so they show as typed, and the pre style
    // keeps the line breaks and runs of spaces that rich text would fold together.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace kelvarin::ui
