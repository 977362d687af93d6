#include "dialogs/about_box.h"

namespace kelvarin {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
}

} // namespace kelvarin
