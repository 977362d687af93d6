#include "dialogs/form5.h"

namespace kelvarin {

TForm5::TForm5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
}

} // namespace kelvarin
