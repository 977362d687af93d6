// Where the user left the main window and its dialogs, and the list's order,
// come back at the next start, kept in the user's configuration folder: the
// data folder stays as it was, and a first start opens at the design size.
#include "dialogs/import_preview.h"
#include "main_window_fixture.h"

#include <QAction>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::DataFolder;
using kelvarin::test::MainWindowHarness;

namespace {

const QString listFile = u"projekt.dat"_s;

// A window that remembers places, shown and active.
bool startRemembering(MainWindowHarness& window) {
    window.form.rememberPlaces();
    return window.start();
}

// Shows the about box, runs `steps` on it while it is up, and closes it.
void inAboutBox(MainWindowHarness& window, const std::function<void(AboutBox&)>& steps) {
    AboutBox* about = window.aboutBox;
    QTimer::singleShot(0, about, [about, steps] {
        QTRY_VERIFY(about->isVisible());
        steps(*about);
        about->close();
    });
    window.form.findChild<QAction*>(u"about"_s)->trigger();
}

} // namespace

class TestRememberedPlaces : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void nextStartOpensAsLeft_data();
    void nextStartOpensAsLeft();
    void firstStartOpensAtTheDesignSize();
    void importPreviewOpensAtTheSizeLeft();

private:
    QTemporaryDir configHome_; // never the user's own
};

void TestRememberedPlaces::initTestCase() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path()));
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                .startsWith(configHome_.path()));
}

void TestRememberedPlaces::nextStartOpensAsLeft_data() {
    QTest::addColumn<QRect>("windowPlace");
    QTest::addColumn<QPoint>("aboutPlace");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QStringList>("shownOrder");
    QTest::newRow("larger, moved, sorted") << QRect(30, 40, 720, 540) << QPoint(50, 60) << true
                                           << QStringList{u"Alpha"_s, u"beta"_s, u"gamma"_s};
    QTest::newRow("moved only, list order") << QRect(12, 18, 0, 0) << QPoint(64, 48) << false
                                            << QStringList{u"gamma"_s, u"Alpha"_s, u"beta"_s};
}

// Left one way in one window, the next window in the same configuration
// folder opens the same way; the data folder is not written.
void TestRememberedPlaces::nextStartOpensAsLeft() {
    QFETCH(QRect, windowPlace);
    QFETCH(QPoint, aboutPlace);
    QFETCH(bool, sorted);
    QFETCH(QStringList, shownOrder);
    DataFolder data;
    data.write(listFile, "gamma\r\nAlpha\r\nbeta\r\n");
    const auto before = data.snapshot();
    QRect left;
    {
        MainWindowHarness first;
        QVERIFY(startRemembering(first));
        QAction* sort = first.form.findChild<QAction*>(u"sortByName"_s);
        if (sort->isChecked() != sorted)
            sort->trigger();
        first.form.move(windowPlace.topLeft());
        if (!windowPlace.size().isEmpty())
            first.form.resize(windowPlace.size());
        inAboutBox(first, [aboutPlace](AboutBox& about) { about.move(aboutPlace); });
        QTRY_COMPARE(first.form.pos(), windowPlace.topLeft());
        left = first.form.geometry();
        QVERIFY(first.form.close());
    }
    MainWindowHarness next;
    QVERIFY(startRemembering(next));
    QCOMPARE(next.form.geometry(), left);
    QCOMPARE(next.form.findChild<QAction*>(u"sortByName"_s)->isChecked(), sorted);
    QCOMPARE(next.listTexts(), shownOrder);
    QPoint aboutOpened;
    inAboutBox(next, [&aboutOpened](AboutBox& about) { aboutOpened = about.pos(); });
    QCOMPARE(aboutOpened, aboutPlace);
    QVERIFY(next.form.close());
    QCOMPARE(data.snapshot(), before);
}

// Nothing remembered yet: the window opens as one that remembers nothing.
void TestRememberedPlaces::firstStartOpensAtTheDesignSize() {
    QTemporaryDir emptyHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(emptyHome.path()));
    const auto restore =
        qScopeGuard([this] { qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path())); });
    DataFolder data;
    MainWindowHarness plain;
    QVERIFY(plain.start());
    MainWindowHarness remembering;
    QVERIFY(startRemembering(remembering));
    QCOMPARE(remembering.form.size(), plain.form.size());
}

// The import preview, made anew for each import, opens at the size it was
// left at, in the next window too.
void TestRememberedPlaces::importPreviewOpensAtTheSizeLeft() {
    DataFolder data;
    QTemporaryDir games;
    QDir().mkpath(games.filePath(u"Keen"_s));
    kelvarin::test::writeBytes(games.filePath(u"Keen/KEEN.EXE"_s), "MZ");
    const auto openPreview = [&games](MainWindowHarness& window) {
        window.form.importPaths({games.filePath(u"Keen"_s)});
        return window.form.findChild<ImportPreview*>();
    };
    QSize left;
    {
        MainWindowHarness first;
        QVERIFY(startRemembering(first));
        ImportPreview* preview = openPreview(first);
        QVERIFY(preview);
        QTRY_VERIFY(preview->isVisible());
        preview->resize(preview->size() + QSize(137, 61));
        QTRY_COMPARE(preview->size(), left = preview->size());
        const auto button = [preview](const char* name) {
            return preview->findChild<QPushButton*>(QString::fromLatin1(name));
        };
        QTRY_VERIFY(button(ImportPreview::ObjectNames::importButton)->isEnabled());
        button(ImportPreview::ObjectNames::cancelButton)->click();
        QTRY_VERIFY(!preview->isVisible());
        QVERIFY(first.form.close());
    }
    MainWindowHarness next;
    QVERIFY(startRemembering(next));
    ImportPreview* preview = openPreview(next);
    QVERIFY(preview);
    QTRY_VERIFY(preview->isVisible());
    QCOMPARE(preview->size(), left);
}

QTEST_MAIN(TestRememberedPlaces)
#include "tst_remembered_places.moc"
