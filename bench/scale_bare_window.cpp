// The floor of the scale benchmark's start-up figures: a window of the main
// window's size that shows one label, shown and activated, nothing loaded.
// The label is what it takes to load the fonts, the first cost of any window
// with text. Arguments: the report pipe's file descriptor, the idle pause in
// ms, width, height.

#include "scale_probe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(std::atoi(argv[3]), std::atoi(argv[4]));
    new QLabel(QStringLiteral("Project"), &window);
    kelvarin::bench::reportAfterActivation(window, std::atoi(argv[1]), std::atoi(argv[2]),
                                           [] { return qint64{-1}; });
    window.show();
    return QApplication::exec();
}
