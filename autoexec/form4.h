#pragma once
// The autoexec editor window.

#include <QDialog>

namespace kelvarin {

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};

} // namespace kelvarin
