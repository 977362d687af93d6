// The program as its entry point starts it (the main window created and
// shown, the event loop), reporting to the scale benchmark when the main
// window's start-up load has run. Arguments: the report pipe's file
// descriptor, the idle pause in ms. The working directory is the data folder.

#include "app/application.h"
#include "main_window/main_window.h"
#include "scale_probe.h"
#include "ui/error_box.h"
#include "ui/message_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    QApplication app(argc, argv);
    kelvarin::nameApplication();
    // An error box would wait for a click that never comes.
    kelvarin::ui::setMessageSink([](const kelvarin::ui::Message& message) {
        std::fprintf(stderr, "error: %s\n", qPrintable(message.text));
        ::_exit(3);
    });
    std::unique_ptr<kelvarin::ProgramWindow> windows;
    kelvarin::ui::runGuarded([&] { windows = std::make_unique<kelvarin::ProgramWindow>(); });
    if (!windows)
        return 1;
    kelvarin::MainWindow& form = windows->mainWindow();
    kelvarin::bench::reportAfterActivation(form, std::atoi(argv[1]), std::atoi(argv[2]), [&form] {
        return qint64{
            form.findChild<QAbstractItemView*>(QStringLiteral("ListBox1"))->model()->rowCount()};
    });
    form.show();
    return QApplication::exec();
}
