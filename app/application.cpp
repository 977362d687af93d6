#include "app/application.h"

#include "autoexec/autoexec_editor.h"
#include "dialogs/about_box.h"
#include "dialogs/delete_confirmation.h"
#include "dialogs/name_dialog.h"
#include "main_window/form1.h"
#include "ui/error_box.h"

#include <QApplication>

namespace kelvarin {

Windows::Windows()
    : form1_(std::make_unique<TForm1>())
    , okBottomDlg_(std::make_unique<NameDialog>(form1_.get()))
    , aboutBox_(std::make_unique<AboutBox>(form1_.get()))
    , form4_(std::make_unique<AutoexecEditor>(form1_.get()))
    , form5_(std::make_unique<DeleteConfirmation>(form1_.get())) {
    form1_->setCompanions({okBottomDlg_.get(), aboutBox_.get(), form4_.get(), form5_.get()});
}

Windows::~Windows() = default;

void nameApplication() {
    // The name, not the display name: Qt would append a display name to the
    // captions of all other windows ("Dialog - Kelvarin").
    QApplication::setApplicationName(QStringLiteral("Kelvarin"));
}

int runKelvarin(int& argc, char** argv) {
    QApplication app(argc, argv);
    nameApplication();
    std::unique_ptr<Windows> windows;
    ui::runGuarded([&] { windows = std::make_unique<Windows>(); });
    if (!windows)
        return 0;
    windows->mainWindow().show();
    QApplication::exec();
    return 0;
}

} // namespace kelvarin
