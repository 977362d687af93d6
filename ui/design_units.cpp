/*
 * Turns design units into screen pixels; dp() does the rounding for lengths, rectangles and font
 * heights alike.
 */
#include "ui/design_units.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

namespace kelvarin::ui {

double designScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() / 120.0 : 1.0;
}

int dp(int designUnits) {
    return qRound(designUnits * designScale());
}

// Each value is rounded on its own: at 96 dpi, left 3 and width 3 give 2 and 2.
QRect dpRect(int left, int top, int width, int height) {
    return {dp(left), dp(top), dp(width), dp(height)};
}

QFont windowFont(int designPixelHeight) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qMax(1, dp(designPixelHeight)));
    return font;
}

} // namespace kelvarin::ui
