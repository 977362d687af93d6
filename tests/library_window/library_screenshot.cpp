// Renders the library window, offscreen, on a data folder of a dozen games
// with made-up screenshots, into the PNG file named on the command line:
// the picture of the user guide (docs/library.png).
//
// Usage: library_screenshot OUTPUT.png

#include "library_window_harness.h"

#include <QLinearGradient>
#include <QPainter>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

// A screenshot as a DOS game's title screen might look.
void writeTitleScreen(const QString& path, const QString& title, int hue) {
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor::fromHsv(hue, 220, 90));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 160, 230));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 120, 60));
    painter.drawEllipse(QRect(-60, 140, 440, 160));
    QFont font(u"DejaVu Sans"_s, 26, QFont::Black);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect().translated(3, 3), Qt::AlignCenter | Qt::TextWordWrap, title);
    painter.setPen(QColor::fromHsv((hue + 60) % 360, 60, 255));
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, title);
    painter.end();
    image.save(path, "png");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        qCritical("usage: library_screenshot OUTPUT.png");
        return 2;
    }
    const QString output = QFileInfo(QFile::decodeName(argv[1])).absoluteFilePath();
    QTemporaryDir home;
    usePrivateUserFolders(home);
    const QStringList games{
        u"Commander Keen"_s,   u"Dune II"_s,           u"Lemmings"_s,        u"Monkey Island"_s,
        u"Prince of Persia"_s, u"Wolfenstein 3D"_s,    u"Civilization"_s,    u"Doom"_s,
        u"Sim City"_s,         u"Alone in the Dark"_s, u"Jazz Jackrabbit"_s, u"Ultima VI"_s};
    DataFolder data;
    writeGames(data, games, false);
    for (int i = 0; i < games.size(); ++i) {
        if (i == 9)
            continue; // a game without a screenshot shows its placeholder
        data.makeFolder(u"captures/"_s + games[i]);
        writeTitleScreen(data.path(u"captures/%1/shot_000.png"_s.arg(games[i])), games[i],
                         i * 29 % 360);
    }
    // Monkey Island (games/3) came with its manual and code wheel.
    data.write(u"games/3/MANUAL.PDF"_s, "%PDF-1.4");
    data.write(u"games/3/DIALWHL.PDF"_s, "%PDF-1.4");
    data.write(u"games/3/README.TXT"_s, "Monkey Island");
    LibraryHarness window;
    if (!window.open())
        return 1;
    window.library->resize(900, 560);
    window.clickGame(u"Monkey Island"_s);
    for (const QString& game : window.shownNames())
        window.pictureOf(game);
    QCoreApplication::processEvents();
    if (!window.library->grab().save(output, "png"))
        return 1;
    return 0;
}
