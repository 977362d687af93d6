#pragma once
// Windows are laid out in design units: pixels of a 120 dpi screen. On other
// screens positions, sizes and font heights scale with the screen's density.

#include <QFont>
#include <QRect>
#include <QString>

namespace kelvarin::ui {

double designScale(); // logical dpi of the primary screen / 120
int dp(int designUnits);
QRect dpRect(int left, int top, int width, int height);

// The windows' font: MS Sans Serif, or the system's sans-serif where it is
// missing, at a character height given in design pixels (13 for 8 points).
QFont windowFont(int designPixelHeight = 13);

// Gives a control its object name and its place in design units; returns it.
template <typename Control>
Control* placed(Control* control, const char* objectName, int left, int top, int width,
                int height) {
    control->setObjectName(QLatin1String(objectName));
    control->setGeometry(dpRect(left, top, width, height));
    return control;
}

} // namespace kelvarin::ui
