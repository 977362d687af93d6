#pragma once

#include <QDialog>

namespace kelvarin {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace kelvarin
