#pragma once
// Windows are laid out in design units: pixels of a 120 dpi screen. On other
// screens positions, sizes and font heights scale with the screen's density.

#include <QFont>
#include <QRect>

namespace kelvarin::ui {

double designScale(); // logical dpi of the primary screen / 120
int dp(int designUnits);
QRect dpRect(int left, int top, int width, int height);

// The windows' font: MS Sans Serif, or the system's sans-serif where it is
// missing, at a character height given in design pixels (13 for 8 points).
QFont windowFont(int designPixelHeight = 13);

} // namespace kelvarin::ui
