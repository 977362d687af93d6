#include "autoexec/form4.h"

namespace kelvarin {

TForm4::TForm4(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form4"));
}

} // namespace kelvarin
