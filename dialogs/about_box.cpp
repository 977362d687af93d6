#include "dialogs/about_box.h"

#include "dialogs/design_units.h"
#include "dialogs/program_picture.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace kelvarin {

namespace {

// A label sized to its text, placed at a point in design units.
QLabel* textLabel(const QString& text, const char* objectName, int left, int top, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->move(ui::dp(left), ui::dp(top));
    label->adjustSize();
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget* parent)
    : ui::ModalForm(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::dp(367), ui::dp(262));
    // Before the labels, which size themselves to their text in it.
    setFont(ui::windowFont(14));

    Panel1 = ui::placed(new QFrame(this), "Panel1", 10, 10, 346, 198);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    ProgramIcon = ui::placed(new QLabel(Panel1), "ProgramIcon", 10, 10, 80, 70);
    ProgramIcon->setPixmap(ui::programPicture());
    ProgramIcon->setScaledContents(true);
    ProductName = textLabel(QStringLiteral("Kelvarin"), "ProductName", 108, 20, Panel1);
    Version = textLabel(QStringLiteral("Version 0.45"), "Version", 108, 49, Panel1);
    Copyright =
        textLabel(QStringLiteral("Made by the Kelvarin developers"), "Copyright", 10, 98, Panel1);
    Comments = ui::placed(new QLabel(QStringLiteral("DOSBox front end"), Panel1), "Comments", 10,
                          128, 42, 48);
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1 = textLabel(QStringLiteral("Freeware"), "Label1", 152, 136, Panel1);

    OKButton =
        ui::placed(new QPushButton(QStringLiteral("OK"), this), "OKButton", 137, 222, 92, 30);
    bindButton(OKButton, ui::mrOk);
    setDefaultButton(OKButton);
    setFirstFocus(OKButton);
}

} // namespace kelvarin
