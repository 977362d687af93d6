#pragma once
// The program's own picture: a small screen with a DOS prompt, 32 x 32
// pixels in the 16 colours of the classic palette.

#include <QPixmap>

namespace kelvarin::ui {

QPixmap programPicture();

} // namespace kelvarin::ui
