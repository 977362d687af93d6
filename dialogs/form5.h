#pragma once

#include <QDialog>

namespace kelvarin {

class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
};

} // namespace kelvarin
