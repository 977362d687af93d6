// The drives window opened from the main window: its button sits in the room
// between Start and Close; the pickers and a drop add drives, a missing path
// is marked, drives are reordered and removed, and OK stores them in the
// project's section of the index while Cancel stores nothing.

#include "drives_window/drives_window.h"
#include "main_window/main_window_fixture.h"
#include "store/drive_keys.h"
#include "ui/design_units.h"

#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QUrl>

using namespace kelvarin;
using WindowNames = MainWindow::ObjectNames;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;
using Names = DrivesWindow::ObjectNames;

namespace {

// Clicks Drives and runs `steps` in the drives window once it is shown.
void inDrivesWindow(MainWindowHarness& window, const std::function<void(DrivesWindow&)>& steps) {
    QTimer::singleShot(0, &window.form, [&window, steps] {
        DrivesWindow* drives = nullptr;
        QTRY_VERIFY((drives = window.form.findChild<DrivesWindow*>()) && drives->isActiveWindow());
        steps(*drives);
        if (!QTest::qWaitFor([drives] { return !drives->isVisible(); }, 2000))
            drives->done(ui::mrCancel);
    });
    window.button(WindowNames::drivesButton)->click();
}

void click(DrivesWindow& window, const char* name) {
    QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
}

QStringList rows(DrivesWindow& window) {
    QStringList texts;
    auto* list = window.findChild<QListWidget*>(QLatin1String(Names::list));
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// The files dropped onto the window, as a file manager drops them.
void drop(DrivesWindow& window, const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    QMimeData data;
    data.setUrls(urls);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    // Past QApplication, which hands a drop only to the target of a drag
    // its drag manager runs.
    static_cast<QObject&>(window).event(&event);
    QVERIFY(event.isAccepted());
}

} // namespace

class TestDrivesWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonBetweenStartAndClose();
    void pickersAddDrivesAndOkStoresThem();
    void dropAddsDrivesAndCancelStoresNothing();
};

void TestDrivesWindow::buttonBetweenStartAndClose() {
    DataFolder data;
    MainWindowHarness window;
    QVERIFY(window.start());
    QCOMPARE(window.button(WindowNames::drivesButton)->geometry(),
             QRect(ui::dp(216), ui::dp(9), ui::dp(84), ui::dp(33)));
    QCOMPARE(window.button(WindowNames::drivesButton)->text(), QStringLiteral("D&rives"));
}

void TestDrivesWindow::pickersAddDrivesAndOkStoresThem() {
    DataFolder data;
    data.write(QStringLiteral("projekt.dat"), "game\r\n");
    data.write(QStringLiteral("discs/disc 1.iso"), "iso");
    data.makeFolder(QStringLiteral("game"));
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    window.pickers->folderAnswers = {data.path(QStringLiteral("game"))};
    window.pickers->fileAnswers = {data.path(QStringLiteral("discs/disc 1.iso")),
                                   data.path(QStringLiteral("discs/disc 2.iso"))};
    QStringList shown;
    inDrivesWindow(window, [&](DrivesWindow& drives) {
        click(drives, Names::addFolderButton);
        click(drives, Names::addImageButton);
        click(drives, Names::addDiscButton); // the second disc, not there
        click(drives, Names::upButton);      // the disc drive first
        shown = rows(drives);
        click(drives, Names::okButton);
    });
    const QString game = data.path(QStringLiteral("game"));
    const QString discs = data.path(QStringLiteral("discs"));
    QCOMPARE(shown, QStringList({QStringLiteral("D:  CD-ROM images  %1/disc 1.iso, %1/disc 2.iso "
                                                "(missing)")
                                     .arg(discs),
                                 QStringLiteral("C:  Folder  %1").arg(game)}));
    const QByteArray index = data.read(QStringLiteral("projekt.INI"));
    QCOMPARE(iniValue(index, "game", "drives"), QByteArray("2"));
    QCOMPARE(iniValue(index, "game", "drive1"), QByteArray("D,cdrom-images"));
    QCOMPARE(iniValue(index, "game", "drive1path2"),
             "\"" + QFile::encodeName(discs) + "/disc 2.iso\"");
    QCOMPARE(iniValue(index, "game", "drive2"), QByteArray("C,folder"));
    QCOMPARE(window.form.session().drives().size(), 2);
    QVERIFY(window.messages.errors().isEmpty());
}

void TestDrivesWindow::dropAddsDrivesAndCancelStoresNothing() {
    DataFolder data;
    data.write(QStringLiteral("projekt.dat"), "game\r\n");
    data.write(QStringLiteral("projekt.INI"), "[game]\r\nfiledir=\r\n");
    data.write(QStringLiteral("a.iso"), "1");
    data.write(QStringLiteral("b.iso"), "2");
    data.write(QStringLiteral("boot.img"), QByteArray(1474560, '\0'));
    data.makeFolder(QStringLiteral("saves"));
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    const QByteArray before = data.read(QStringLiteral("projekt.INI"));
    QStringList shown;
    inDrivesWindow(window, [&](DrivesWindow& drives) {
        drop(drives, {data.path(QStringLiteral("saves")), data.path(QStringLiteral("a.iso")),
                      data.path(QStringLiteral("b.iso")), data.path(QStringLiteral("boot.img"))});
        click(drives, Names::removeButton); // the floppy, highlighted as the last added
        shown = rows(drives);
        click(drives, Names::cancelButton);
    });
    QCOMPARE(shown, QStringList({QStringLiteral("C:  Folder  %1").arg(data.path(u"saves"_s)),
                                 QStringLiteral("D:  CD-ROM images  %1, %2")
                                     .arg(data.path(u"a.iso"_s), data.path(u"b.iso"_s))}));
    QCOMPARE(data.read(QStringLiteral("projekt.INI")), before);
    QVERIFY(window.form.session().drives().isEmpty());
}

QTEST_MAIN(TestDrivesWindow)
#include "tst_drives_window.moc"
