#include "app/application.h"

#include "app/command_line.h"
#include "app/translations.h"
#include "main_window/main_window.h"
#include "store/error.h"
#include "store/file_lookup.h"
#include "store/store_paths.h"
#include "ui/error_box.h"
#include "ui/remembered_places.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace kelvarin {

ProgramWindow::ProgramWindow() {
    makeMainWindow();
}

ProgramWindow::~ProgramWindow() = default;

void ProgramWindow::makeMainWindow() {
    mainWindow_ = std::make_unique<MainWindow>();
    QObject::connect(mainWindow_.get(), &MainWindow::dataFolderChosen, mainWindow_.get(),
                     [this](const QString& folder) { openDataFolder(folder); });
}

void ProgramWindow::show() {
    mainWindow_->rememberPlaces();
    mainWindow_->show();
}

// The old window is hidden, not closed, so that the program does not end,
// and kept until the next change of folder: the window system may still
// name it while the new one becomes active.
void ProgramWindow::openDataFolder(const QString& folder) {
    if (!QDir::setCurrent(folder))
        throw Error(QCoreApplication::translate("kelvarin", "cannot enter the data folder \"%1\"")
                        .arg(folder));
    ui::rememberDataFolder(folder);
    mainWindow_->hide();
    retired_ = std::move(mainWindow_);
    makeMainWindow();
    show();
}

QString startDataFolder() {
    const QString workingDir = QDir::currentPath();
    const StorePaths paths = StorePaths::fromStartDir(QDir::toNativeSeparators(workingDir));
    const QString remembered = ui::rememberedDataFolder();
    if (QFileInfo::exists(resolveCaseInsensitive(paths.projectListPath)) || remembered.isEmpty() ||
        !QFileInfo(remembered).isDir())
        return workingDir;
    return remembered;
}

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
    QApplication app(argc, argv);
    // The window takes its data folder from the working directory.
    QDir::setCurrent(commandLine.dataFolder().isEmpty() ? startDataFolder()
                                                        : commandLine.dataFolder());
    nameApplication();
    const Translations translations{QLocale()};
    std::unique_ptr<ProgramWindow> window;
    ui::runGuarded([&] { window = std::make_unique<ProgramWindow>(); });
    if (!window)
        return 0;
    window->show();
    QApplication::exec();
    return 0;
}

} // namespace kelvarin
