#include "main_window/form1.h"

namespace kelvarin {

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kelvarin"));
}

TForm1::~TForm1() = default;

void TForm1::setCompanions(const Companions& companions)
{
    companions_ = companions;
}

bool TForm1::event(QEvent* event)
{
    return QWidget::event(event);
}

} // namespace kelvarin
