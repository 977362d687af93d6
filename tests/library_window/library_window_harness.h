#pragma once
// A main window on a data folder of games, each with its folder and a
// screenshot in its capture folder, and its library: opened from the View
// menu, with the user's configuration and cache folders private to the
// test, and DOSBox a stand-in that records each start.

#include "launcher/stand_in_emulator.h"
#include "library_fixture.h"
#include "library_window/library_window.h"
#include "main_window/main_window_fixture.h"

#include <QAction>
#include <QListView>
#include <QStandardPaths>
#include <QTableView>

namespace kelvarin::test {

// The user's folders a test may write: never the user's own.
inline void usePrivateUserFolders(const QTemporaryDir& home) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
}

// `games` each get a folder with GAME.EXE and, when `withScreenshots`, a
// screenshot in their capture folder, each of its own colour.
inline StandIn writeGames(const DataFolder& data, const QStringList& games, bool withScreenshots) {
    data.makeFolder(QStringLiteral("config"));
    const StandIn standIn = writeStandIn(data.path(), QStringLiteral("dosbox-stand-in"));
    QByteArray list = "default\r\n";
    QByteArray index =
        "[default]\r\nfile=1\r\n[global]\r\nfilename=" + QFile::encodeName(standIn.program) +
        "\r\n";
    for (int i = 0; i < games.size(); ++i) {
        const QString folder = QStringLiteral("games/%1").arg(i);
        data.write(folder + QStringLiteral("/GAME.EXE"), "MZ");
        list += games[i].toUtf8() + "\r\n";
        index += "[" + games[i].toUtf8() + "]\r\nfiledir=" +
                 QFile::encodeName(data.path(folder + QStringLiteral("/GAME.EXE"))) + "\r\n";
        if (withScreenshots) {
            data.makeFolder(QStringLiteral("captures/") + games[i]);
            writePicture(data.path(QStringLiteral("captures/%1/game_000.png").arg(games[i])),
                         QColor::fromHsv(i * 37 % 360, 200, 200));
        }
    }
    data.write(QStringLiteral("projekt.dat"), list);
    data.write(QStringLiteral("projekt.INI"), index);
    return standIn;
}

class LibraryHarness : public MainWindowHarness {
public:
    // Starts the main window and opens the library from its View menu.
    bool open() {
        form.rememberPlaces();
        if (!start())
            return false;
        form.findChild<QAction*>(QStringLiteral("showLibrary"))->trigger();
        library = form.library();
        if (!library || !QTest::qWaitForWindowExposed(library))
            return false;
        library->library().waitForReads();
        return true;
    }

    QListView* grid() const {
        return library->findChild<QListView*>(QLatin1String(LibraryWindow::ObjectNames::grid));
    }
    QTableView* rows() const {
        return library->findChild<QTableView*>(QLatin1String(LibraryWindow::ObjectNames::rows));
    }
    // The names shown, in order.
    QStringList shownNames() const {
        QStringList names;
        const QAbstractItemModel* model = grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    }
    QModelIndex shownIndex(const QString& name) const {
        const QAbstractItemModel* model = grid()->model();
        return model->index(int(shownNames().indexOf(name)), 0);
    }
    // The picture shown for the game, once it is made.
    QImage pictureOf(const QString& name) const {
        shownIndex(name).data(Qt::DecorationRole);
        library->library().waitForReads();
        return shownIndex(name).data(Qt::DecorationRole).value<QImage>();
    }
    void clickGame(const QString& name) const {
        const QModelIndex index = shownIndex(name);
        grid()->scrollTo(index);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                          grid()->visualRect(index).center());
    }

    LibraryWindow* library = nullptr;
};

} // namespace kelvarin::test
