#include "main_window/form1.h"

#include <QCloseEvent>

namespace kelvarin {

void TForm1::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
}

} // namespace kelvarin
