// Renders the main window, offscreen, on a data folder of a few games with
// one of them selected, into the PNG file named on the command line: the
// picture of the README (docs/main-window.png).
//
// Usage: main_window_screenshot OUTPUT.png

#include "main_window_fixture.h"

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        qCritical("usage: main_window_screenshot OUTPUT.png");
        return 2;
    }
    const QString output = QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath();
    DataFolder data;
    const QStringList games{u"Commander Keen"_s, u"Dune II"_s,          u"Lemmings"_s,
                            u"Monkey Island"_s,  u"Prince of Persia"_s, u"Wolfenstein 3D"_s};
    data.write(u"projekt.dat"_s, (games.join(u"\r\n"_s) + u"\r\n"_s).toLocal8Bit());
    QByteArray index;
    for (const QString& game : games) {
        const QString folder = u"games/"_s + QString(game).remove(u' ').left(8).toUpper();
        data.write(folder + u"/GAME.EXE"_s, "MZ");
        index += '[' + game.toLocal8Bit() +
                 "]\r\nfiledir=" + data.path(folder + u"/GAME.EXE"_s).toLocal8Bit() + "\r\n";
        data.write(u"config/%1.ini"_s.arg(game),
                   "[cpu]\r\ncycles=" + QByteArray::number(8000 + 3000 * games.indexOf(game)) +
                       "\r\n[sblaster]\r\nenabled=true\r\nadlib=true\r\n[dos]\r\nemssize=4\r\n"
                       "xmssize=8\r\n[autoexec]\r\nmount c .\r\n");
    }
    data.write(u"projekt.INI"_s, index);
    MainWindowHarness window;
    if (!window.start())
        return 1;
    window.clickEntry(int(games.indexOf(u"Monkey Island"_s)));
    QCoreApplication::processEvents();
    if (!window.form.grab().save(output, "png"))
        return 1;
    return 0;
}
