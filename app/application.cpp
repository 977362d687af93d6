#include "app/application.h"

#include "app/command_line.h"
#include "app/translations.h"
#include "main_window/main_window.h"
#include "ui/error_box.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

namespace kelvarin {

ProgramWindow::ProgramWindow()
    : mainWindow_(std::make_unique<MainWindow>()) {}

ProgramWindow::~ProgramWindow() = default;

void nameApplication() {
    // The name, not the display name: Qt would append a display name to the
    // captions of all other windows ("Dialog - Kelvarin").
    QApplication::setApplicationName(QStringLiteral("Kelvarin"));
}

int runKelvarin(int& argc, char** argv) {
    const CommandLine commandLine(programArguments(argc, argv));
    if (!commandLine.opensWindow()) {
        const QCoreApplication app(argc, argv);
        nameApplication();
        const Translations translations{QLocale()};
        // Read again once the translations are in: --help in the user's language.
        return CommandLine(programArguments(argc, argv)).runWithoutWindow();
    }
    // The window takes its data folder from the working directory.
    if (!commandLine.dataFolder().isEmpty())
        QDir::setCurrent(commandLine.dataFolder());
    QApplication app(argc, argv);
    nameApplication();
    const Translations translations{QLocale()};
    std::unique_ptr<ProgramWindow> window;
    ui::runGuarded([&] { window = std::make_unique<ProgramWindow>(); });
    if (!window)
        return 0;
    window->mainWindow().rememberPlaces();
    window->mainWindow().show();
    QApplication::exec();
    return 0;
}

} // namespace kelvarin
