// The baseline of the scale benchmark's start-up and memory figures: an empty
// window of the main window's size, shown and activated, nothing loaded.
// Arguments: the report pipe's file descriptor, the idle pause in ms, width,
// height, and optionally "text": the window then holds one label, which is
// what it takes to load the fonts, the first cost of any window with text.

#include "scale_probe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6)
        return 2;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(std::atoi(argv[3]), std::atoi(argv[4]));
    if (argc == 6)
        new QLabel(QStringLiteral("Project"), &window);
    kelvarin::bench::reportAfterActivation(window, std::atoi(argv[1]), std::atoi(argv[2]),
                                           [] { return qint64{-1}; });
    window.show();
    return QApplication::exec();
}
