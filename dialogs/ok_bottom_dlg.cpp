#include "dialogs/ok_bottom_dlg.h"

namespace kelvarin {

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OKBottomDlg"));
}

} // namespace kelvarin
