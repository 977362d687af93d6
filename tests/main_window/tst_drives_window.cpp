// The drives window opened from the main window: its button sits in the room
// between Start and Close; the pickers and a drop add drives, a missing path
// is marked, drives are reordered and removed, and OK stores them in the
// project's section of the index while Cancel stores nothing. A project not
// saved yet holds them as an unsaved change until its Save.

#include "drives_window/drives_window.h"
#include "main_window/main_window_fixture.h"
#include "store/drive_keys.h"
#include "support/replacement_counter.h"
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
    // The steps are queued before the click below, because that click does not return until the
    // drives window has closed. The zero timer fires from the event loop that runs meanwhile, so
    // the steps act on an open window.
    QTimer::singleShot(0, &window.form, [&window, steps] {
        DrivesWindow* drives = nullptr;
        // On a timeout the macro records a failure and returns from this lambda alone: the steps
        // don't run, and the caller carries on with whatever its variables held before.
        QTRY_VERIFY((drives = window.form.findChild<DrivesWindow*>()) && drives->isActiveWindow());
        steps(*drives);
        // Steps normally end by pressing OK or Cancel. If the window is still visible two seconds
        // later, it is closed as cancelled, as otherwise the click that opened it would go on
        // waiting.
        if (!QTest::qWaitFor([drives] { return !drives->isVisible(); }, 2000))
            drives->done(ui::mrCancel);
    });
    // Callers read the variables their steps filled in as soon as this returns, so they rely on
    // the click blocking until the drives window is gone.
    window.button(WindowNames::drivesButton)->click();
}

// Sends a mouse press and release to the button rather than calling its click(). The name must be
// that of a push button inside the window, since the result of the search is used unchecked.
void click(DrivesWindow& window, const char* name) {
    QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
}

// Texts from top to bottom, so comparing the result checks the order of the drives as well as
// their letters, kinds and paths.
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
    // The event keeps a pointer to this data, not a copy, so the data must live until the event
    // has been delivered.
    QMimeData data;
    data.setUrls(urls);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    // Past QApplication, which hands a drop only to the target of a drag
    // its drag manager runs.
    static_cast<QObject&>(window).event(&event);
    // A drop event starts out ignored, so an accepted one shows that the window took the files. A
    // failure here leaves this helper, not the test that called it, which goes on with its next
    // line.
    QVERIFY(event.isAccepted());
}

} // namespace

// Each test makes its own data folder and main window, so none depends on what another left
// behind. Qt Test pairs a slot ending in _data with the slot of the same name without it and runs
// the latter once for each row.
class TestDrivesWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonBetweenStartAndClose();
    void pickersAddDrivesAndOkStoresThem();
    void firstDriveOfEachKindTakesItsLetter_data();
    void firstDriveOfEachKindTakesItsLetter();
    void dropAddsDrivesAndCancelStoresNothing();
    void okStoresAtOnceOnlyForAListedProject_data();
    void okStoresAtOnceOnlyForAListedProject();
    void startUpListsTheDrivesStoredForDefault_data();
    void startUpListsTheDrivesStoredForDefault();
};

void TestDrivesWindow::buttonBetweenStartAndClose() {
    DataFolder data;
    MainWindowHarness window;
    QVERIFY(window.start());
    // QRect takes left, top, width and height: the button spans 216 to 300 across and 9 to 42
    // down, in units that dp() converts to pixels.
    QCOMPARE(window.button(WindowNames::drivesButton)->geometry(),
             QRect(ui::dp(216), ui::dp(9), ui::dp(84), ui::dp(33)));
    // The ampersand makes R the button's mnemonic key; it is part of the text that is compared,
    // though it isn't drawn as a character.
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
    // The first answer serves "Add image" and the second "Add disc". Disc 1 was written above and
    // disc 2 was not, which is what makes the second path a missing one.
    window.pickers->fileAnswers = {data.path(QStringLiteral("discs/disc 1.iso")),
                                   data.path(QStringLiteral("discs/disc 2.iso"))};
    QStringList shown;
    // The folder comes first and takes C:, the image becomes D:, and the second disc joins that
    // same D: drive instead of making a third one. The image drive is still the highlighted row,
    // so Up moves it above the folder.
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
    // Moving a drive changes its place but not its letter: D: is now listed before C:. The missing
    // mark belongs to the second path alone.
    QCOMPARE(shown, QStringList({QStringLiteral("D:  CD-ROM images  %1/disc 1.iso, %1/disc 2.iso "
                                                "(missing)")
                                     .arg(discs),
                                 QStringLiteral("C:  Folder  %1").arg(game)}));
    const QByteArray index = data.read(QStringLiteral("projekt.INI"));
    // The keys are numbered by place in the list, not by letter: after the move, drive1 is D: and
    // drive2 is C:. A drive's paths are numbered from 1 too, so the second disc is drive1path2,
    // stored in quotes and without the "(missing)" mark shown in the row.
    QCOMPARE(iniValue(index, "game", "drives"), QByteArray("2"));
    QCOMPARE(iniValue(index, "game", "drive1"), QByteArray("D,cdrom-images"));
    QCOMPARE(iniValue(index, "game", "drive1path2"),
             "\"" + QFile::encodeName(discs) + "/disc 2.iso\"");
    QCOMPARE(iniValue(index, "game", "drive2"), QByteArray("C,folder"));
    QCOMPARE(window.form.session().drives().size(), 2);
    QVERIFY(window.messages.errors().isEmpty());
}

void TestDrivesWindow::firstDriveOfEachKindTakesItsLetter_data() {
    QTest::addColumn<QString>("image"); // added with "Add image"; a folder when empty
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("shown"); // the row's start

    QTest::newRow("folder") << QString() << qint64(0) << u"C:  Folder"_s;
    QTest::newRow("CD image: C: is the target's")
        << u"disc.iso"_s << qint64(3) << u"D:  CD-ROM images"_s;
    QTest::newRow("cue sheet") << u"disc.cue"_s << qint64(3) << u"D:  CD-ROM images"_s;
    // This row and the next share the extension .img, so the size has to tell them apart: 1474560
    // bytes give a floppy on A:, while 4 * 1024 * 1024 = 4194304 bytes give a hard disk on C:.
    QTest::newRow("floppy") << u"boot.img"_s << qint64(1474560) << u"A:  Floppy image"_s;
    QTest::newRow("hard disk") << u"hd.img"_s << qint64(4 * 1024 * 1024)
                               << u"C:  Hard-disk image"_s;
}

// A project without drives: the one drive added takes the
// first letter free for its kind.
void TestDrivesWindow::firstDriveOfEachKindTakesItsLetter() {
    QFETCH(QString, image);
    QFETCH(qint64, size);
    QFETCH(QString, shown);
    DataFolder data;
    data.write(QStringLiteral("projekt.dat"), "game\r\n");
    data.makeFolder(QStringLiteral("game"));
    // The file is filled with zero bytes, so there is nothing in its content to identify it; the
    // rows differ in name and size.
    if (!image.isEmpty())
        data.write(image, QByteArray(size, '\0'));
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    window.pickers->folderAnswers = {data.path(QStringLiteral("game"))};
    // In the folder row this is just the data folder's path and goes unused, because that row
    // presses "Add folder" and no image is asked for.
    window.pickers->fileAnswers = {data.path(image)};
    QStringList added;
    inDrivesWindow(window, [&](DrivesWindow& drives) {
        click(drives, image.isEmpty() ? Names::addFolderButton : Names::addImageButton);
        // Read before Cancel, while the window still holds the drive that was added.
        added = rows(drives);
        click(drives, Names::cancelButton);
    });
    // Must come before the next check: on a mismatch it ends the test, so added[0] is not read
    // from an empty list.
    QCOMPARE(added.size(), 1);
    // The rest of the row is a path that changes with the temporary folder, hence a comparison of
    // the start alone.
    QVERIFY2(added[0].startsWith(shown), qPrintable(added[0]));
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
    // Taken after the start and the selection, so that a difference found later can come from the
    // drives window alone.
    const QByteArray before = data.read(QStringLiteral("projekt.INI"));
    QStringList shown;
    inDrivesWindow(window, [&](DrivesWindow& drives) {
        // Four paths make three drives: the folder becomes C:, the two ISO files share one CD-ROM
        // drive on D:, and the floppy image gets a drive of its own, which the next click removes.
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
    // The file alone would not be enough: Cancel must also leave the session without drives, or a
    // later Save could still store them.
    QVERIFY(window.form.session().drives().isEmpty());
}

namespace {

// The index of the table below; GAMES stands for the folder's path.
const QByteArray alphaIndex = "[alpha]\r\nfiledir=\r\nlang=0\r\n";
// Plain lines without a section header, so they belong to whichever section they are appended to;
// the rows below rely on that to build the expected index.
const QByteArray driveKeys = "drives=1\r\ndrive1=C,folder\r\ndrive1path1=\"GAMES\"\r\n";

} // namespace

// indexAfterOk is compared inside the "drives" step, right after the window closes, and indexAtEnd
// once all steps have run. The two differ exactly where OK holds the drives and a later Save
// writes them.
void TestDrivesWindow::okStoresAtOnceOnlyForAListedProject_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("answer"); // to the question about unsaved changes
    QTest::addColumn<QByteArray>("indexAfterOk");
    QTest::addColumn<QByteArray>("indexAtEnd");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("drivesShownAtEnd");

    const QByteArray alphaWithDrives = alphaIndex + driveKeys;
    const QByteArray gammaSaved = alphaIndex + "[gamma]\r\nfiledir=\r\nlang=0\r\n" + driveKeys;
    const QByteArray defaultSaved = alphaIndex + "[default]\r\nfiledir=\r\nlang=0\r\n" + driveKeys;
    // Cancel in the question means going back. Rows that expect no question use it too, as a value
    // that has no effect there.
    const int back = QMessageBox::Cancel;
    QTest::newRow("listed project: OK stores at once, nothing left to ask")
        << QStringList{u"select"_s, u"drives"_s, u"close"_s} << back << alphaWithDrives
        << alphaWithDrives << 0 << 1;
    QTest::newRow("new project: OK holds them, Save stores them with the project")
        << QStringList{u"select"_s, u"new"_s, u"drives"_s, u"save"_s, u"close"_s} << back
        << alphaIndex << gammaSaved << 0 << 1;
    QTest::newRow("new project: Cancel asks, Discard drops them")
        << QStringList{u"select"_s, u"new"_s, u"drives"_s, u"cancel"_s} << int(QMessageBox::Discard)
        << alphaIndex << alphaIndex << 1 << 0;
    // The index ends with one drive, yet none is shown: after saving, Cancel leaves the new
    // project, so the session no longer holds its drives. With Close, in the "default" row below,
    // the saved drive stays in the session.
    QTest::newRow("new project: Cancel asks, Save stores them")
        << QStringList{u"select"_s, u"new"_s, u"drives"_s, u"cancel"_s} << int(QMessageBox::Save)
        << alphaIndex << gammaSaved << 1 << 0;
    QTest::newRow("new project: Cancel asks, back keeps them shown")
        << QStringList{u"select"_s, u"new"_s, u"drives"_s, u"cancel"_s} << back << alphaIndex
        << alphaIndex << 1 << 1;
    QTest::newRow("new project: Close asks, Discard drops them")
        << QStringList{u"select"_s, u"new"_s, u"drives"_s, u"close"_s} << int(QMessageBox::Discard)
        << alphaIndex << alphaIndex << 1 << 0;
    // The blocking folder is made before the drives are added, so the first Save meets it.
    // "unchanged" then checks that nothing reached the index and that one error was reported, and
    // the second Save must still have the drive to store.
    QTest::newRow("new project: a failed Save keeps them for the next")
        << QStringList{u"select"_s, u"new"_s,       u"block"_s,   u"drives"_s,
                       u"save"_s,   u"unchanged"_s, u"unblock"_s, u"save"_s}
        << back << alphaIndex << gammaSaved << 0 << 1;
    // There is no "select" step, so the window still holds the "default" project it starts with,
    // which projekt.dat doesn't list here.
    QTest::newRow("default, not listed: OK holds them, Close asks, Save stores them")
        << QStringList{u"drives"_s, u"close"_s} << int(QMessageBox::Save) << alphaIndex
        << defaultSaved << 1 << 1;
    QTest::newRow("default, not listed: Close asks, Discard drops them")
        << QStringList{u"drives"_s, u"close"_s} << int(QMessageBox::Discard) << alphaIndex
        << alphaIndex << 1 << 0;
}

// The list holds alpha; a new project is named gamma. "drives" adds the
// folder games in the drives window and presses OK; "block" puts a folder
// where gamma's configuration file goes, so that a Save fails.
void TestDrivesWindow::okStoresAtOnceOnlyForAListedProject() {
    QFETCH(QStringList, steps);
    QFETCH(int, answer);
    QFETCH(QByteArray, indexAfterOk);
    QFETCH(QByteArray, indexAtEnd);
    QFETCH(int, questions);
    QFETCH(int, drivesShownAtEnd);

    DataFolder data;
    data.write(u"projekt.dat"_s, "alpha\r\n");
    data.write(u"projekt.INI"_s, alphaIndex);
    data.write(u"config/alpha.ini"_s, "[cpu]\r\ncycles=111\r\n");
    data.makeFolder(u"games"_s);
    const QByteArray games = QFile::encodeName(data.path(u"games"_s));
    MainWindowHarness window;
    QVERIFY(window.start());
    ModalAnswerer answerer(QMessageBox::StandardButton(answer), {});
    int errors = 0;
    // Steps run in the order of the row. A name that matches no branch does nothing, so a new step
    // needs its branch here as well as its name in the table.
    for (const QString& step : steps) {
        if (step == u"select"_s) {
            window.clickEntry(0);
        } else if (step == u"new"_s) {
            window.newProject(u"gamma"_s);
        } else if (step == u"drives"_s) {
            window.pickers->folderAnswers = {data.path(u"games"_s)};
            inDrivesWindow(window, [](DrivesWindow& drives) {
                click(drives, Names::addFolderButton);
                click(drives, Names::okButton);
            });
            // replace() works in place, so it is given a copy and the fetched column keeps its
            // GAMES marker.
            QCOMPARE(data.read(u"projekt.INI"_s), QByteArray(indexAfterOk).replace("GAMES", games));
            QCOMPARE(window.form.session().drives().size(), 1);
        } else if (step == u"save"_s) {
            QTest::mouseClick(window.button(WindowNames::saveButton), Qt::LeftButton);
        } else if (step == u"cancel"_s) {
            window.button(WindowNames::cancelButton)->click();
        } else if (step == u"close"_s) {
            window.form.close();
        } else if (step == u"block"_s) {
            data.makeFolder(u"config/gamma.ini"_s);
        } else if (step == u"unblock"_s) {
            // rmdir removes a folder only when it is empty, so this also shows that the failed
            // Save left nothing inside it.
            QVERIFY(QDir(data.path()).rmdir(u"config/gamma.ini"_s));
        } else if (step == u"unchanged"_s) {
            QCOMPARE(data.read(u"projekt.INI"_s), alphaIndex);
            // The expected count goes up by one with each such step, so the failed Save must
            // report exactly one error, neither none nor two.
            QCOMPARE(window.messages.errors().size(), ++errors);
        }
    }
    QCOMPARE(data.read(u"projekt.INI"_s), QByteArray(indexAtEnd).replace("GAMES", games));
    QCOMPARE(answerer.questions, questions);
    QCOMPARE(window.form.session().drives().size(), drivesShownAtEnd);
    // Rows without an "unchanged" step expect zero errors here; for the others this catches one
    // that came after the check.
    QCOMPARE(window.messages.errors().size(), errors);
}

void TestDrivesWindow::startUpListsTheDrivesStoredForDefault_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("stored"); // [default]'s drive keys, DATA the folder data
    QTest::addColumn<bool>("addsFolder");   // games, in the drives window before its OK
    QTest::addColumn<QStringList>("shown"); // by the drives window when it opens
    QTest::addColumn<QByteArray>("indexAtEnd");
    QTest::addColumn<int>("indexWrites");
    QTest::addColumn<int>("questions"); // by Close, answered Discard

    const QByteArray dataDrive = "drives=1\r\ndrive1=D,folder\r\ndrive1path1=\"DATA\"\r\n";
    const QByteArray section = "[default]\r\nfiledir=\r\nlang=0\r\n";
    const QByteArray stored = alphaIndex + section + dataDrive;
    // The stored D: drive stays first and the added folder follows as drive2. It takes C:, which
    // is still free because the stored drive holds D:.
    const QByteArray both = alphaIndex + section +
                            "drives=2\r\ndrive1=D,folder\r\ndrive1path1=\"DATA\"\r\n"
                            "drive2=C,folder\r\ndrive2path1=\"GAMES\"\r\n";
    const QStringList dataShown{u"D:  Folder  DATA"_s};
    const QByteArray listed = "alpha\r\ndefault\r\n";
    QTest::newRow("listed: OK without a change writes nothing")
        << listed << dataDrive << false << dataShown << stored << 0 << 0;
    // A lower-case letter, a space after the comma and a path without quotes must read as the same
    // drive, D: on DATA, while the bytes in the index stay as they are. Rewriting an unchanged
    // list would normalise them and fail this row.
    const QByteArray otherSpelling = "drives=1\r\ndrive1=d, folder\r\ndrive1path1=DATA\r\n";
    QTest::newRow("listed: OK without a change keeps another program's spelling")
        << listed << otherSpelling << false << dataShown << alphaIndex + section + otherSpelling
        << 0 << 0;
    QTest::newRow("listed: a folder added is stored beside them")
        << listed << dataDrive << true << dataShown << both << 1 << 0;
    QTest::newRow("not listed: OK without a change leaves nothing to ask")
        << QByteArray("alpha\r\n") << dataDrive << false << dataShown << stored << 0 << 0;
    // The window shows two drives after the addition, but the index must stay at the stored one:
    // "default" isn't listed, so the change is held, and Discard on closing drops it.
    QTest::newRow("not listed: a folder added is held, Close asks")
        << QByteArray("alpha\r\n") << dataDrive << true << dataShown << stored << 0 << 1;
    QTest::newRow("old data folder without drive keys: OK writes nothing")
        << listed << QByteArray() << false << QStringList() << alphaIndex + section << 0 << 0;
}

// "default", which the window holds at start-up, with drives stored in its
// section: the drives window opened right away lists them, and its OK acts
// on them, never on an empty list in their place.
void TestDrivesWindow::startUpListsTheDrivesStoredForDefault() {
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, stored);
    QFETCH(bool, addsFolder);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, indexAtEnd);
    QFETCH(int, indexWrites);
    QFETCH(int, questions);

    DataFolder data;
    data.makeFolder(u"data"_s);
    data.makeFolder(u"games"_s);
    const QByteArray folder = QFile::encodeName(data.path(u"data"_s));
    const QByteArray games = QFile::encodeName(data.path(u"games"_s));
    data.write(u"projekt.dat"_s, list);
    data.write(u"projekt.INI"_s, alphaIndex + "[default]\r\nfiledir=\r\nlang=0\r\n" +
                                     QByteArray(stored).replace("DATA", folder));
    // Created after the test has written its own files and before the window starts, so the count
    // covers start-up, the drives window and closing, but not the preparation.
    ReplacementCounter writes(data.path());
    MainWindowHarness window;
    QVERIFY(window.start());
    ModalAnswerer answerer(QMessageBox::Discard, {});
    window.pickers->folderAnswers = {data.path(u"games"_s)};
    QStringList listed;
    inDrivesWindow(window, [&](DrivesWindow& drives) {
        // Read before anything is added, so it holds what the window listed on opening, even in
        // the rows that add a folder.
        listed = rows(drives);
        if (addsFolder)
            click(drives, Names::addFolderButton);
        click(drives, Names::okButton);
    });
    // Closing is what raises the question about held changes; the answerer replies with Discard,
    // so the index compared below must not contain a drive that was merely held.
    window.form.close();

    const QByteArray expected =
        QByteArray(indexAtEnd).replace("DATA", folder).replace("GAMES", games);
    QCOMPARE(data.read(u"projekt.INI"_s), expected);
    // Comparing contents would miss a rewrite with identical bytes, so the writes are counted too.
    // A file that was not replaced has no entry, and value() then gives 0.
    QCOMPARE(writes.counts().value(u"projekt.INI"_s), indexWrites);
    QCOMPARE(answerer.questions, questions);
    // The table can't know the temporary folder, so DATA is replaced here, by the decoded path,
    // since the rows are text and not file-name bytes.
    QCOMPARE(listed, shown.replaceInStrings(u"DATA"_s, QFile::decodeName(folder)));
    QVERIFY(window.messages.errors().isEmpty());
}

QTEST_MAIN(TestDrivesWindow)
#include "tst_drives_window.moc"
