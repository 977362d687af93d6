/*
 * Paints the picture from filled rectangles in fixed pixels, back to front, on a transparent
 * ground.
 */
#include "ui/program_picture.h"

#include <QPainter>

namespace kelvarin::ui {

QPixmap programPicture() {
    const QColor grey(192, 192, 192);
    const QColor darkGrey(128, 128, 128);
    const QColor black(0, 0, 0);
    const QColor lightGrey(192, 192, 192);
    const QColor green(0, 255, 0);

    QPixmap picture(32, 32);
    // A new pixmap's content is undefined, so it is cleared before painting.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(2, 3, 28, 22, grey);     // the monitor's case
    // Drawn over the case, it leaves a rim of 2 pixels at the left, top and right and 3 below.
    painter.fillRect(4, 5, 24, 17, black);    // its screen
    painter.fillRect(12, 25, 8, 2, darkGrey); // the neck
    painter.fillRect(7, 27, 18, 3, darkGrey); // the foot
    painter.fillRect(6, 8, 2, 3, lightGrey);  // "C"
    painter.fillRect(10, 8, 1, 3, lightGrey); // ":"
    painter.fillRect(13, 8, 2, 3, lightGrey); // ">"
    painter.fillRect(16, 10, 3, 1, green);    // the cursor
    return picture;
}

} // namespace kelvarin::ui
