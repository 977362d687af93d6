// The library on a real X display (Xvfb with openbox, run by run_on_xvfb.sh):
// opened with its shortcut from the main window, its pictures on the screen,
// scrolled to the end of three hundred games with the keyboard, and a game
// started with a double click, which the stand-in emulator records.

#include "library_window_harness.h"

#include <QScreen>
#include <QScrollBar>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

constexpr int gameCount = 300;

QStringList gameNames() {
    QStringList names;
    for (int i = 0; i < gameCount; ++i)
        names << u"Game %1"_s.arg(i, 3, 10, QLatin1Char('0'));
    return names;
}

// Whether the X server shows the game's colour at the middle of its picture.
bool showsColourOf(QListView* grid, const QModelIndex& index, int game) {
    const QRect cell = grid->visualRect(index);
    const QPoint middle = cell.topLeft() + QPoint(cell.width() / 2, 6 + 50);
    const QPoint onScreen = grid->viewport()->mapToGlobal(middle);
    const QImage screen = grid->screen()->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1).toImage();
    return showsColour(screen, QColor::fromHsv(game * 37 % 360, 200, 200));
}

} // namespace

class TestLibraryOnXvfb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void opensScrollsAndStartsAGame();

private:
    QTemporaryDir home_;
};

void TestLibraryOnXvfb::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    usePrivateUserFolders(home_);
}

void TestLibraryOnXvfb::opensScrollsAndStartsAGame() {
    DataFolder data;
    const StandIn standIn = writeGames(data, gameNames(), true);
    LibraryHarness window;
    window.form.rememberPlaces();
    QVERIFY(window.start());
    QTest::keyClick(&window.form, Qt::Key_L, Qt::ControlModifier);
    QTRY_VERIFY(window.form.library() && window.form.library()->isVisible());
    window.library = window.form.library();
    QVERIFY(QTest::qWaitForWindowExposed(window.library));
    window.library->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.library));

    QListView* grid = window.grid();
    const QModelIndex first = grid->model()->index(1, 0);
    QCOMPARE(first.data().toString(), u"Game 000"_s);
    QTRY_VERIFY(showsColourOf(grid, first, 0));
    // Only what was shown was scaled: far fewer pictures than games.
    const int scaledAtOpening = int(QDir(PictureCache::userFolder()).entryList(QDir::Files).size());
    QVERIFY2(scaledAtOpening < gameCount / 2, qPrintable(QString::number(scaledAtOpening)));

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End);
    QTRY_COMPARE(grid->verticalScrollBar()->value(), grid->verticalScrollBar()->maximum());
    QVERIFY(grid->verticalScrollBar()->maximum() > 0);
    const QModelIndex last = grid->model()->index(gameCount, 0);
    QCOMPARE(last.data().toString(), u"Game 299"_s);
    QTRY_VERIFY(showsColourOf(grid, last, gameCount - 1));
    QCOMPARE(window.form.session().currentName(), u"Game 299"_s);

    const QModelIndex started = grid->model()->index(gameCount - 1, 0);
    QCOMPARE(started.data().toString(), u"Game 298"_s);
    const QPoint at = grid->visualRect(started).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(standIn.ended());
    QCOMPARE(standIn.receivedArguments().value(0), data.path(u"games/298/GAME.EXE"_s));
    QCOMPARE(window.form.session().currentName(), u"Game 298"_s);
    QVERIFY(window.messages.errors().isEmpty());
}

QTEST_MAIN(TestLibraryOnXvfb)
#include "tst_library_on_xvfb.moc"
