#pragma once

#include <QDialog>

namespace kelvarin {

class TOKBottomDlg : public QDialog {
    Q_OBJECT
public:
    explicit TOKBottomDlg(QWidget* parent = nullptr);
};

} // namespace kelvarin
