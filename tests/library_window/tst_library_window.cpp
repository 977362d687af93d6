// The library window beside the main window: every game with its picture,
// the choice of a game as the project shown (asking about unsaved edits),
// Enter and the context menu, the filters, the sort kept for the next run,
// starting in the library, and names shown as the plain text they are.

#include "history/play_summary.h"
#include "library_window_harness.h"
#include "session/check_summary.h"
#include "session/project_library.h"
#include "ui/controls.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;
using Names = LibraryWindow::ObjectNames;

namespace {

// Each test writes a small data folder, opens the windows on it, acts through clicks, keys or
// model calls, and compares what the library, the main window and the session then show. What a
// test needs on disk is written before the window opens, so that the first load reads it. The
// order of this list carries through: game i lives in games/i and, before any sorting, stands at
// row i + 1, because the entry "default" takes row 0. Doom, for example, is games/1 and row 2.
const QStringList games{u"Keen"_s, u"Doom"_s, u"Albion"_s, u"Zork"_s};

// The object names of the actions of the context menu shown over `at`.
QStringList contextMenuOf(QAbstractItemView* view, QPoint at) {
    // Filled by the timer's lambda through a reference. The lambda runs while the menu is open, in
    // the menu's own event loop, so the names are there once sendEvent returns.
    QStringList shown;
    // Queued before the event is sent: the open menu holds up sendEvent, so code placed after that
    // call could neither read the menu nor close it.
    QTimer::singleShot(0, view, [&shown] {
        QMenu* menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        for (const QAction* action : menu->actions())
            shown << action->objectName();
        // Closing the menu ends its event loop and lets the sendEvent below return.
        menu->close();
    });
    // The event carries the place twice, in viewport coordinates for finding the item and in
    // screen coordinates for placing the menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    return shown;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself; it supplies the rows for the slot of the same name, which then runs once per row.
class TestLibraryWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void opensWithEveryGameAndItsPicture();
    void choosingAGameMakesItTheProjectShown();
    void detailsListTheExtrasOfTheGameShown();
    void unsavedEditsAreAskedAboutFirst_data();
    void unsavedEditsAreAskedAboutFirst();
    void enterAndDoubleClickStartTheGame_data();
    void enterAndDoubleClickStartTheGame();
    void contextMenuHoldsTheProjectsCommands();
    void filterMatchesNames();
    void factsAreShownSortedAndFiltered();
    void chosenPictureIsShownAndAChangeIsSeen();
    void quickFilterShowsGamesWithMissingFiles();
    void quickFilterShowsGamesTheLastCheckFoundProblemsIn();
    void viewAndSortComeBackAtTheNextStart();
    void programStartsInTheLibraryWhenAsked();
    void hostileNamesAreShownAsPlainText();

private:
    // A member rather than a local of init(), because the folder is deleted with this object and
    // has to last through the whole test.
    std::unique_ptr<QTemporaryDir> home_;
};

// Qt Test calls this before each test function and again before each data row. A new home every
// time keeps remembered views, sort orders and cached pictures of one test from reaching the next.
void TestLibraryWindow::init() {
    home_ = std::make_unique<QTemporaryDir>();
    usePrivateUserFolders(*home_);
}

void TestLibraryWindow::opensWithEveryGameAndItsPicture() {
    DataFolder data;
    writeGames(data, games, true);
    // These bytes decode to no image, so Zork must be listed without a picture. It also adds
    // nothing to the cache, which is why three files are expected there for four games.
    data.write(u"captures/Zork/game_000.png"_s, "not a picture");
    LibraryHarness window;
    QVERIFY(window.open());
    QCOMPARE(window.shownNames(), QStringList{u"default"_s} + games);
    for (int i = 0; i < games.size(); ++i) {
        const QImage picture = window.pictureOf(games[i]);
        if (games[i] == u"Zork"_s) {
            QVERIFY(picture.isNull());
            continue;
        }
        QCOMPARE(picture.size(), LibraryWindow::pictureSize);
        // The hue tells the pictures apart: 0 for Keen, 37 for Doom, 74 for Albion. A picture
        // shown under the wrong game would fail here.
        QVERIFY(showsColour(picture, QColor::fromHsv(i * 37 % 360, 200, 200)));
    }
    QVERIFY(window.pictureOf(u"default"_s).isNull());
    QCOMPARE(window.library->findChild<QLabel*>(QLatin1String(Names::count))->text(),
             u"5 of 5 games"_s);
    // Each picture is scaled once, into the user's cache folder.
    QCOMPARE(QDir(PictureCache::userFolder()).entryList(QDir::Files).size(), 3);
    // Shows that the folders set up in init() are really in use, and that the count of cached
    // files was not taken from the user's own cache.
    QVERIFY(PictureCache::userFolder().startsWith(home_->path()));
    QVERIFY(window.messages.errors().isEmpty());
}

void TestLibraryWindow::choosingAGameMakesItTheProjectShown() {
    DataFolder data;
    writeGames(data, games, false);
    LibraryHarness window;
    QVERIFY(window.open());
    window.clickGame(u"Albion"_s);
    QCOMPARE(window.form.session().currentName(), u"Albion"_s);
    QCOMPARE(window.listTexts().value(window.highlightedRow()), u"Albion"_s);
    QCOMPARE(window.caption(MainWindow::ObjectNames::activeProjectPanel), u"Albion"_s);
    // And the main window's choice is shown in the library.
    window.clickEntry(1);
    // Row 1 of the main list is Keen, as row 0 is "default". The library stood on Albion, so its
    // current item has to have moved.
    QCOMPARE(window.grid()->currentIndex().data().toString(), u"Keen"_s);
}

// The details beside the games follow the game shown, from the library or
// from the main window's list.
void TestLibraryWindow::detailsListTheExtrasOfTheGameShown() {
    DataFolder data;
    writeGames(data, games, false);
    // The folder number decides the owner: games/2 is Albion and games/0 is Keen. Zork, in
    // games/3, gets no extra file and must empty the list when chosen.
    data.write(u"games/2/MANUAL.TXT"_s, "The manual");
    data.write(u"games/0/CODEWHL.PDF"_s, "%PDF-1.4");
    LibraryHarness window;
    QVERIFY(window.open());
    auto* details =
        window.library->findChild<QListWidget*>(QLatin1String(ExtrasPanel::ObjectNames::list));
    QVERIFY(details);
    // Reads the list anew at each call, since its rows change with the game shown.
    const auto shownExtras = [details] {
        QStringList shown;
        for (int row = 0; row < details->count(); ++row)
            shown << details->item(row)->text();
        return shown;
    };
    window.clickGame(u"Albion"_s);
    QCOMPARE(shownExtras().size(), 1);
    // Only the end is compared, so the test does not depend on what the panel puts before the file
    // name.
    QVERIFY2(shownExtras().constFirst().endsWith(u"MANUAL.TXT"_s),
             qPrintable(shownExtras().join(u',')));
    window.clickEntry(1);
    QCOMPARE(shownExtras().size(), 1);
    QVERIFY(shownExtras().constFirst().endsWith(u"CODEWHL.PDF"_s));
    window.clickGame(u"Zork"_s);
    QVERIFY(shownExtras().isEmpty());
}

// Back keeps the project and its edits, and the library's highlight on it.
void TestLibraryWindow::unsavedEditsAreAskedAboutFirst_data() {
    // The button travels as an int and is cast back when the answerer is built. The columns must
    // be declared before the first row, and each row gives its values in the same order.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("discard") << int(QMessageBox::Discard) << u"Doom"_s;
    QTest::newRow("back") << int(QMessageBox::Cancel) << u"Keen"_s;
}

void TestLibraryWindow::unsavedEditsAreAskedAboutFirst() {
    QFETCH(int, answer);
    QFETCH(QString, shown);
    DataFolder data;
    writeGames(data, games, false);
    LibraryHarness window;
    QVERIFY(window.open());
    window.clickGame(u"Keen"_s);
    // Keen is chosen first so that this edit belongs to it. Without an unsaved edit the next click
    // would ask nothing.
    window.field(MainWindow::ObjectNames::cyclesEdit)->setValue(u"12345"_s);
    // Has to exist before the click, which does not return while the question is open. Its timer
    // keeps firing in the question's event loop and presses the button. The empty name step means
    // that a name dialog would be left unanswered.
    const ModalAnswerer answerer(QMessageBox::StandardButton(answer), {});
    window.clickGame(u"Doom"_s);
    QCOMPARE(answerer.questions, 1);
    QCOMPARE(window.form.session().currentName(), shown);
    // The session, the library and the main list must agree. After Cancel this means that the
    // library is back on Keen although the click was on Doom.
    QCOMPARE(window.grid()->currentIndex().data().toString(), shown);
    QCOMPARE(window.listTexts().value(window.highlightedRow()), shown);
}

void TestLibraryWindow::enterAndDoubleClickStartTheGame_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("Enter") << false;
    QTest::newRow("double click") << true;
}

void TestLibraryWindow::enterAndDoubleClickStartTheGame() {
    QFETCH(bool, doubleClick);
    DataFolder data;
    const StandIn standIn = writeGames(data, games, false);
    LibraryHarness window;
    QVERIFY(window.open());
    window.library->setShowsGrid(false);
    QTableView* rows = window.rows();
    // Row 4 is "default" plus the four games, so the last one. The next check confirms this before
    // any click relies on it.
    const QModelIndex zork = rows->model()->index(4, 0);
    QCOMPARE(zork.data().toString(), u"Zork"_s);
    if (doubleClick) {
        const QPoint at = rows->visualRect(zork).center();
        // The plain click makes Zork the current row and the project shown before the double click
        // starts it.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
    } else {
        rows->setFocus();
        // Return acts on the current row, so the click must come first. Mouse events go to the
        // viewport, the key to the view itself.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(zork).center());
        QTest::keyClick(rows, Qt::Key_Return);
    }
    // The started program runs as a process of its own, so its end is polled for. Its arguments
    // are read only after that.
    QTRY_VERIFY(standIn.ended());
    QCOMPARE(standIn.receivedArguments().value(0), data.path(u"games/3/GAME.EXE"_s));
    QCOMPARE(window.form.session().currentName(), u"Zork"_s);
}

// The game under the pointer becomes the project shown first.
void TestLibraryWindow::contextMenuHoldsTheProjectsCommands() {
    DataFolder data;
    writeGames(data, games, false);
    LibraryHarness window;
    QVERIFY(window.open());
    const QModelIndex doom = window.shownIndex(u"Doom"_s);
    // Doom has not been clicked before, so the request for the menu alone must make it the project
    // shown.
    const QStringList shown =
        contextMenuOf(window.grid(), window.grid()->visualRect(doom).center());
    QCOMPARE(window.form.session().currentName(), u"Doom"_s);
    // Looks for each command by itself, so the menu may hold others and in any order.
    for (const QString& command :
         {u"startProject"_s, u"checkProject"_s, u"editAutoexec"_s, u"renameProject"_s,
          u"duplicateProject"_s, u"createShortcut"_s, u"sessionHistory"_s})
        QVERIFY2(shown.contains(command), qPrintable(shown.join(u' ')));
    for (const QString& notOfTheProject : {u"sortByName"_s, u"findProject"_s, u"newProject"_s})
        QVERIFY2(!shown.contains(notOfTheProject), qPrintable(shown.join(u' ')));
}

void TestLibraryWindow::filterMatchesNames() {
    DataFolder data;
    writeGames(data, games, false);
    LibraryHarness window;
    QVERIFY(window.open());
    auto* filter = window.library->findChild<QLineEdit*>(QLatin1String(Names::filterEdit));
    QTest::keyClicks(filter, u"O"_s);
    // The capital O also finds the small letter: Doom, Albion and Zork contain one, Keen and
    // "default" do not. The next key makes the text "Or", which leaves only Zork.
    QCOMPARE(window.shownNames(), (QStringList{u"Doom"_s, u"Albion"_s, u"Zork"_s}));
    QTest::keyClicks(filter, u"r"_s);
    QCOMPARE(window.shownNames(), QStringList{u"Zork"_s});
    QCOMPARE(window.library->findChild<QLabel*>(QLatin1String(Names::count))->text(),
             u"1 of 5 games"_s);
    // Escape empties the filter, so "default" and the four games are back.
    QTest::keyClick(filter, Qt::Key_Escape);
    QCOMPARE(window.shownNames().size(), 5);
}

// Favourites, tags and play facts as stored, in their columns, sortable;
// the filter finds tags too, and the quick filters pick by them.
void TestLibraryWindow::factsAreShownSortedAndFiltered() {
    DataFolder data;
    writeGames(data, games, false);
    // Leads to the same data folder that the window will open, so facts stored here are the ones
    // it reads.
    const StorePaths paths = StorePaths::fromStartDir(data.path());
    ProjectLibrary facts(paths);
    facts.setFavourite(u"Keen"_s, true);
    facts.setTags(u"Keen"_s, {u"Apogee"_s, u"Platform"_s});
    facts.setTags(u"Doom"_s, {u"Shooter"_s});
    // Times are taken relative to now, so the result for recently played games does not change
    // with the day the test runs.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 day = 24 * 3600 * 1000;
    QDir().mkpath(paths.historyRoot());
    // Each entry holds sessions, milliseconds played and the last time played. Keen has 3 sessions
    // and 2 h 5 min, or 7,500,000 ms, two days ago; Doom has one session of 40 min, or 2,400,000
    // ms, a hundred days ago.
    writeBytes(playSummaryPath(paths),
               playSummaryText({{u"Keen"_s, {3, 2 * 3600 * 1000 + 5 * 60 * 1000, now - 2 * day}},
                                {u"Doom"_s, {1, 40 * 60 * 1000, now - 100 * day}}}));
    LibraryHarness window;
    QVERIFY(window.open());
    QTableView* rows = window.rows();
    // Rows are counted as the view shows them, so the numbers used below hold only while nothing
    // is sorted or filtered.
    const auto cell = [rows](int row, int column) {
        return rows->model()->index(row, column).data().toString();
    };
    QCOMPARE(cell(1, LibraryModel::Name), u"Keen"_s);
    QCOMPARE(cell(1, LibraryModel::Favourite), u"\u2605"_s);
    QCOMPARE(cell(1, LibraryModel::Tags), u"Apogee, Platform"_s);
    QCOMPARE(cell(1, LibraryModel::Sessions), u"3"_s);
    QCOMPARE(cell(1, LibraryModel::PlayTime), playTimeText(2 * 3600 * 1000 + 5 * 60 * 1000));
    QVERIFY(!cell(1, LibraryModel::LastPlayed).isEmpty());
    QCOMPARE(cell(3, LibraryModel::Sessions), QString()); // Albion, never played
    QCOMPARE(cell(3, LibraryModel::Favourite), QString());

    // Keen's 7,500,000 ms come before Doom's 2,400,000. Only these two are compared, as the other
    // three have no play time to order them by.
    window.library->shown().sort(LibraryModel::PlayTime, Qt::DescendingOrder);
    QCOMPARE(window.shownNames().mid(0, 2), (QStringList{u"Keen"_s, u"Doom"_s}));
    // Column -1 drops the sort and brings back the stored order, in which the list of never played
    // games is compared further down.
    window.library->shown().sort(-1);

    auto* filter = window.library->findChild<QLineEdit*>(QLatin1String(Names::filterEdit));
    // No name contains "shoot", so Doom can be found only through its tag "Shooter".
    QTest::keyClicks(filter, u"shoot"_s);
    QCOMPARE(window.shownNames(), QStringList{u"Doom"_s});
    filter->setText(u"APO"_s);
    QCOMPARE(window.shownNames(), QStringList{u"Keen"_s});
    // The text must be gone before the quick filters are tried, or "APO" would go on hiding every
    // game but Keen.
    filter->clear();

    auto* quick = window.library->findChild<QComboBox*>(QLatin1String(Names::quickFilter));
    const auto shownBy = [&](QuickFilter by) {
        // Finds the entry by its stored value, so the order of the entries in the box does not
        // matter.
        quick->setCurrentIndex(quick->findData(int(by)));
        return window.shownNames();
    };
    QCOMPARE(shownBy(QuickFilter::Favourites), QStringList{u"Keen"_s});
    // Keen was played two days ago and counts as recent; Doom, at a hundred days, does not.
    QCOMPARE(shownBy(QuickFilter::RecentlyPlayed), QStringList{u"Keen"_s});
    // "default" belongs here too, since the play summary has no entry for it.
    QCOMPARE(shownBy(QuickFilter::NeverPlayed),
             (QStringList{u"default"_s, u"Albion"_s, u"Zork"_s}));
    QCOMPARE(shownBy(QuickFilter::All).size(), 5);
}

// "Set picture..." wins over the screenshot; a change of the facts while
// the library is open is shown.
void TestLibraryWindow::chosenPictureIsShownAndAChangeIsSeen() {
    DataFolder data;
    writeGames(data, games, true);
    writePicture(data.path(u"box.png"_s), Qt::white);
    LibraryHarness window;
    QVERIFY(window.open());
    // Checks the starting point: Doom is game 1, so its screenshot has hue 37. Without this, the
    // white seen later would not prove a change.
    QVERIFY(showsColour(window.pictureOf(u"Doom"_s), QColor::fromHsv(37, 200, 200)));
    // Goes through the library of the running session, after the window has opened, so the view
    // must pick up the change without being opened again.
    window.form.session().library()->setPicture(u"Doom"_s, data.path(u"box.png"_s));
    window.form.session().library()->setFavourite(u"Doom"_s, true);
    // Pictures are read in the background. Looking before the reads end could still find the old
    // one.
    window.library->library().waitForReads();
    QVERIFY(showsColour(window.pictureOf(u"Doom"_s), Qt::white));
    QVERIFY(window.library->library().libraryRow(2).facts.library.favourite);
}

void TestLibraryWindow::quickFilterShowsGamesWithMissingFiles() {
    DataFolder data;
    writeGames(data, games, false);
    // Removes Doom's program before the window opens, so that it is already missing at the first
    // load.
    QVERIFY(QFile::remove(data.path(u"games/1/GAME.EXE"_s)));
    LibraryHarness window;
    QVERIFY(window.open());
    auto* quick = window.library->findChild<QComboBox*>(QLatin1String(Names::quickFilter));
    quick->setCurrentIndex(quick->findData(int(QuickFilter::MissingFiles)));
    QCOMPARE(window.shownNames(), QStringList{u"Doom"_s});
    quick->setCurrentIndex(quick->findData(int(QuickFilter::All)));
    QCOMPARE(window.shownNames().size(), 5);
}

void TestLibraryWindow::quickFilterShowsGamesTheLastCheckFoundProblemsIn() {
    DataFolder data;
    writeGames(data, games, false);
    const StorePaths paths = StorePaths::fromStartDir(data.path());
    // A later count replaces the earlier one: Keen goes from 3 to 0 and must not be listed, while
    // Doom keeps its 2.
    QVERIFY(noteCheckProblems(paths, u"Doom"_s, 2));
    QVERIFY(noteCheckProblems(paths, u"Keen"_s, 3));
    QVERIFY(noteCheckProblems(paths, u"Keen"_s, 0)); // mended since
    LibraryHarness window;
    QVERIFY(window.open());
    auto* quick = window.library->findChild<QComboBox*>(QLatin1String(Names::quickFilter));
    quick->setCurrentIndex(quick->findData(int(QuickFilter::WithProblems)));
    QCOMPARE(window.shownNames(), QStringList{u"Doom"_s});
}

void TestLibraryWindow::viewAndSortComeBackAtTheNextStart() {
    DataFolder data;
    writeGames(data, games, false);
    {
        // The block ends this window before the next one opens, so the second has only what was
        // kept on disk to go by.
        LibraryHarness window;
        QVERIFY(window.open());
        QVERIFY(window.library->showsGrid());
        window.library->findChild<QToolButton*>(QLatin1String(Names::rowsButton))->click();
        QHeaderView* header = window.rows()->horizontalHeader();
        // A point just inside the Name column, 5 pixels from its left edge and at half height, in
        // the coordinates of the header's viewport.
        const QPoint name(header->sectionViewportPosition(LibraryModel::Name) + 5,
                          header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
        // The first click sorts upwards without regard to letter case: "default" stands between
        // Albion and Doom, where a plain comparison of character codes would put it last.
        QCOMPARE(window.shownNames(),
                 (QStringList{u"Albion"_s, u"default"_s, u"Doom"_s, u"Keen"_s, u"Zork"_s}));
        // A second click on the same column turns the order round. Downwards is kept, so the next
        // start cannot pass by merely sorting upwards again.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
        QCOMPARE(window.shownNames().constFirst(), u"Zork"_s);
    }
    LibraryHarness next;
    QVERIFY(next.open());
    QVERIFY(!next.library->showsGrid());
    QCOMPARE(next.shownNames(),
             (QStringList{u"Zork"_s, u"Keen"_s, u"Doom"_s, u"default"_s, u"Albion"_s}));
}

void TestLibraryWindow::programStartsInTheLibraryWhenAsked() {
    DataFolder data;
    writeGames(data, games, false);
    {
        MainWindowHarness window;
        // Called before start() in both runs, as the second run depends on what the first one
        // remembered.
        window.form.rememberPlaces();
        QVERIFY(window.start());
        // The library window is made only when wanted, so at an ordinary start there is none.
        QVERIFY(!window.form.library());
        window.form.findChild<QAction*>(u"startInLibrary"_s)->trigger();
    }
    MainWindowHarness next;
    next.form.rememberPlaces();
    QVERIFY(next.start());
    QVERIFY(next.form.library());
    // The window exists once the start is over, but may become visible a little later, hence the
    // wait.
    QTRY_VERIFY(next.form.library()->isVisible());
}

// Markup and control bytes in a name are shown as they are: in the view and
// in its hint, which a tool tip would otherwise take for markup.
void TestLibraryWindow::hostileNamesAreShownAsPlainText() {
    // Holds tags, an image reference and an escape byte, so both a reader of markup and a plain
    // printer of control bytes would show something other than the name.
    const QString hostile = u"<b>Bold</b> <img src=x> \x1b[2J"_s;
    DataFolder data;
    writeGames(data, {hostile}, true);
    LibraryHarness window;
    QVERIFY(window.open());
    const QModelIndex index = window.shownIndex(hostile);
    QVERIFY(index.isValid());
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), ui::plainHint(hostile));
    // Checks the escaped text itself, since comparing with plainHint() alone would also pass if
    // that function escaped nothing.
    QVERIFY(index.data(Qt::ToolTipRole).toString().contains(u"&lt;b&gt;Bold"_s));
    // The name contains characters such as "/" that cannot stand in a folder name, and its picture
    // must be found all the same.
    QVERIFY(!window.pictureOf(hostile).isNull());
    // Grabbing the view makes it paint, so the name also passes through the drawing code.
    QVERIFY(!window.grid()->grab().isNull());
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestLibraryWindow)
#include "tst_library_window.moc"
