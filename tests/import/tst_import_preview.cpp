// The import preview, offscreen: a folder of games shown as one table with
// free names and targets before anything is written, then Import creating
// the ticked rows as new projects and reporting what was skipped.

#include "dialogs/import_preview.h"
#include "import_fixtures.h"
#include "launcher/stand_in_emulator.h"
#include "support/headless_environment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;

namespace {

// The box a user gets on editing a cell chosen from a list.
QComboBox* openChoice(QTableWidget* table, int row, int column) {
    // The table has no box in a cell until it is edited. A persistent editor makes the delegate
    // create one at once and keeps it open, so cellWidget can return it. The result is null when
    // the cell's editor is not a combo box, and the callers use it without a check.
    table->openPersistentEditor(table->item(row, column));
    return qobject_cast<QComboBox*>(table->cellWidget(row, column));
}

} // namespace

// Each test makes its own data folder, session and preview, so nothing carries over between them.
// Files in the data folder have to be written before startUp, as that is what the session starts
// from. The preview works while the event loop runs, hence the QTRY macros, which keep processing
// events until a condition holds or the time is up.
class TestImportPreview : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emulatorMeantForTheFileIsChosenAndStored();
    void configurationRowsAreVerified();
    void cancelStopsTheVerification();
    void sourceImportedBeforeIsUnticked();
    void everyColumnFitsAtTheDefaultSize();
    void drivesOutsideAreTheUsersDecision_data();
    void drivesOutsideAreTheUsersDecision();
    void folderOfGamesPreviewedThenImported() {
        QTemporaryDir temp;
        const QString data = temp.filePath(QStringLiteral("data"));
        // The list already holds a project named Alpha, so the game folder of the same name has to
        // be offered as "Alpha (2)".
        makeFile(data, QStringLiteral("projekt.dat"), "Alpha\r\n");
        makeFile(temp.path(), QStringLiteral("games/Alpha/ALPHA.EXE"));
        makeFile(temp.path(), QStringLiteral("games/Beta/SETUP.EXE"));
        makeFile(temp.path(), QStringLiteral("games/Beta/BETA.EXE"));
        makeFile(temp.path(), QStringLiteral("games/Empty/README.TXT"), "text");
        ProjectSession session;
        session.startUp(data);
        // Taken after startUp, so files the session itself may write on starting do not count as
        // written by the preview.
        const auto before = filesUnder(data);

        ImportPreview preview(session);
        preview.show();
        preview.preview({temp.filePath(QStringLiteral("games"))});
        auto* table = preview.findChild<QTableWidget*>(
            QString::fromLatin1(ImportPreview::ObjectNames::table));
        QTRY_COMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(0, ImportPreview::Name)->text(), QStringLiteral("Alpha (2)"));
        QCOMPARE(table->item(1, ImportPreview::Name)->text(), QStringLiteral("Beta"));
        // Beta holds two programs, and the installer-like SETUP.EXE ranks last, so the box starts
        // on BETA.EXE.
        auto* betaTarget = openChoice(table, 1, ImportPreview::Target);
        QCOMPARE(betaTarget->currentText(), temp.filePath(QStringLiteral("games/Beta/BETA.EXE")));
        // The folder without a program still gets a row but no tick, which keeps it out of the
        // import below.
        QCOMPARE(table->item(2, ImportPreview::Tick)->checkState(), Qt::Unchecked);
        QCOMPARE(filesUnder(data), before); // the preview wrote nothing

        // Down moves the box from BETA.EXE to SETUP.EXE. The item's text is read next, not the
        // box's, to prove that the choice reached the table.
        QTest::keyClick(betaTarget, Qt::Key_Down); // the user takes the next program
        QCOMPARE(table->item(1, ImportPreview::Target)->text(),
                 temp.filePath(QStringLiteral("games/Beta/SETUP.EXE")));
        table->closePersistentEditor(table->item(1, ImportPreview::Target));
        preview
            .findChild<QPushButton*>(QString::fromLatin1(ImportPreview::ObjectNames::importButton))
            ->click();
        auto* report = preview.findChild<QPlainTextEdit*>(
            QString::fromLatin1(ImportPreview::ObjectNames::report));
        QTRY_VERIFY(report->isVisible());
        // Both paths are given to one arg call, which fills the places in a single pass, so a
        // percent sign in the first path cannot be mistaken for a place. The unticked Empty has no
        // line in the report.
        QCOMPARE(report->toPlainText(),
                 QStringLiteral("Created \"Alpha (2)\" from %1\nCreated \"Beta\" from %2")
                     .arg(temp.filePath(QStringLiteral("games/Alpha")),
                          temp.filePath(QStringLiteral("games/Beta"))));
        // New projects are appended to the list in the order of the rows, and the existing Alpha
        // stays first and unchanged.
        QCOMPARE(readBytes(data + QStringLiteral("/projekt.dat")),
                 QByteArray("Alpha\r\nAlpha (2)\r\nBeta\r\n"));
        QCOMPARE(session.projectList()->rowCount(), 3);
        // The stored target must be the program picked in the box, not the one the ranking
        // proposed.
        QVERIFY(readBytes(data + QStringLiteral("/projekt.INI"))
                    .contains("filedir=" + QFile::encodeName(temp.filePath(
                                               QStringLiteral("games/Beta/SETUP.EXE")))));
    }
};

// A configuration file written for Staging or DOSBox-X gets the first listed
// emulator of that kind, shown and stored as the project's choice; a game
// without one keeps the default and its section no emulator key.
void TestImportPreview::emulatorMeantForTheFileIsChosenAndStored() {
    QTemporaryDir temp;
    const QString data = temp.filePath(QStringLiteral("data"));
    const StandIn classic = writeStandIn(temp.path(), QStringLiteral("classic"));
    const StandIn staging =
        writeStandIn(temp.path(), QStringLiteral("staging"),
                     {.versionText = QStringLiteral("dosbox-staging, version 0.82.0")});
    const StandIn x = writeStandIn(temp.path(), QStringLiteral("dosbox-x"),
                                   {.versionText = QStringLiteral("DOSBox-X version 2026.08.02")});
    // The index lists the classic emulator first, so a preview that just took the first entry for
    // every row would fail for Staged and Xed.
    makeFile(data, QStringLiteral("projekt.INI"),
             "[global]\r\nemulator1=" + QFile::encodeName(classic.program) +
                 "\r\nemulator2=" + QFile::encodeName(staging.program) +
                 "\r\nemulator3=" + QFile::encodeName(x.program) + "\r\n");
    makeFile(temp.path(), QStringLiteral("games/Plain/PLAIN.EXE"));
    makeFile(temp.path(), QStringLiteral("games/Staged/STAGED.EXE"));
    makeFile(temp.path(), QStringLiteral("games/Staged/dosbox.conf"),
             "# This is the configuration file for DOSBox Staging (0.82.0).\n"
             "[mouse]\nmouse_sensitivity = 50\n");
    makeFile(temp.path(), QStringLiteral("games/Xed/XED.EXE"));
    makeFile(temp.path(), QStringLiteral("games/Xed/dosbox-x.conf"),
             "[sdl]\nautolock=true\n[pc98]\npc-98 fm board=auto\n");
    ProjectSession session;
    session.startUp(data);

    ImportPreview preview(session);
    preview.show();
    preview.preview({temp.filePath(QStringLiteral("games"))});
    auto* table =
        preview.findChild<QTableWidget*>(QString::fromLatin1(ImportPreview::ObjectNames::table));
    auto* importButton = preview.findChild<QPushButton*>(
        QString::fromLatin1(ImportPreview::ObjectNames::importButton));
    // Waiting for the rows would not be enough: click does nothing on a disabled button, and the
    // report would then never appear.
    QTRY_VERIFY(importButton->isEnabled());
    // One entry per row, in the order Plain, Staged, Xed. The empty string is the data of the
    // choice that leaves the project on the default emulator.
    const QStringList shown = {QString(), staging.program, x.program};
    for (int row = 0; row < 3; ++row) {
        auto* choice = openChoice(table, row, ImportPreview::Emulator);
        QCOMPARE(table->item(row, ImportPreview::Name)->text(),
                 texts({"Plain", "Staged", "Xed"})[row]);
        QCOMPARE(choice->currentData().toString(), shown[row]);
        // Four choices: the default and the three emulators listed in the index. Every row offers
        // all of them, whatever was chosen for it.
        QCOMPARE(choice->count(), 4);
    }
    importButton->click();
    auto* report =
        preview.findChild<QPlainTextEdit*>(QString::fromLatin1(ImportPreview::ObjectNames::report));
    QTRY_VERIFY(report->isVisible());
    const QByteArray index = readBytes(data + QStringLiteral("/projekt.INI"));
    // The line break before and the equals sign after the key keep emulator1, emulator2 and
    // emulator3 of the global section out of the count. The 2 are Staged and Xed; Plain must have
    // no such key at all.
    QCOMPARE(index.count("\r\nemulator="), 2);
    QVERIFY(index.contains("\r\nemulator=" + QFile::encodeName(staging.program) + "\r\n"));
    QVERIFY(index.contains("\r\nemulator=" + QFile::encodeName(x.program) + "\r\n"));
    // Reading the entries back by name shows that each choice landed in the right project, which
    // the count and the searches above cannot tell.
    QCOMPARE(ProjectStore(session.paths()).readProjectEntry(QStringLiteral("Staged")).emulator,
             staging.program);
    QCOMPARE(ProjectStore(session.paths()).readProjectEntry(QStringLiteral("Xed")).emulator,
             x.program);
    QCOMPARE(ProjectStore(session.paths()).readProjectEntry(QStringLiteral("Plain")).emulator,
             QString());
}

namespace {

// A folder of two games with configuration files: one whose project DOSBox
// 0.74-3 runs as the original, one whose mount option the import leaves out.
void makeConfGames(const QString& games) {
    // The folder names settle the rows: Floppy comes first as row 0 and Same second as row 1, and
    // the tests below rely on it. Both batch files do nothing but switch off the echo, so a real
    // DOSBox can run them without a game.
    makeFile(games, QStringLiteral("Floppy/GAME.BAT"), "@echo off\r\n");
    makeFile(games, QStringLiteral("Floppy/dosbox.conf"),
             "[autoexec]\nmount c . -t floppy\nc:\ngame\n");
    makeFile(games, QStringLiteral("Same/GAME.BAT"), "@echo off\r\n");
    makeFile(games, QStringLiteral("Same/dosbox.conf"), "[autoexec]\nmount c .\nc:\ngame\n");
}

// A cell may have no item yet while the table is being filled. Returning an empty string for it
// lets the tests poll a cell from the start.
QString cellText(QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item == nullptr ? QString() : item->text();
}

} // namespace

// Each row made from a configuration file is run by the real DOSBox, on the
// original and on the project; a row that would differ shows how and is
// unticked, and nothing is written.
void TestImportPreview::configurationRowsAreVerified() {
    if (QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
        QSKIP("DOSBox 0.74-3 is not installed");
    QTemporaryDir temp;
    // A named object declared before the session and the preview, so it is destroyed after both
    // and stays in force for the emulator runs they start.
    const HeadlessEnvironment environment(temp.path());
    const QString data = temp.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    makeConfGames(temp.filePath(QStringLiteral("games")));
    ProjectSession session;
    session.startUp(data);
    const auto before = filesUnder(data);

    ImportPreview preview(session);
    preview.show();
    preview.preview({temp.filePath(QStringLiteral("games"))});
    auto* table =
        preview.findChild<QTableWidget*>(QString::fromLatin1(ImportPreview::ObjectNames::table));
    QTRY_COMPARE(table->rowCount(), 2);
    // Rows are verified from top to bottom, so once the last one has a result, row 0 can be read
    // without waiting. An empty cell and "waiting" both mean that it is not done. The 30 seconds
    // leave time for several runs of the real emulator, more than the usual limit of QTRY_VERIFY.
    QTRY_VERIFY_WITH_TIMEOUT(!cellText(table, 1, ImportPreview::Verified).isEmpty() &&
                                 cellText(table, 1, ImportPreview::Verified) !=
                                     QStringLiteral("waiting"),
                             30000);
    // The import drops "-t floppy", and DOSBox shows this in the label it gives the drive:
    // C_FLOPPY for the original, C_DRIVE for the project. The folder is the same on both sides, so
    // one argument fills both places of %1.
    QCOMPARE(cellText(table, 0, ImportPreview::Verified),
             QStringLiteral("differs from the original:\ndrive C: the original has local "
                            "directory %1/ C_FLOPPY, the project local directory %1/ C_DRIVE")
                 .arg(temp.filePath(QStringLiteral("games/Floppy"))));
    QCOMPARE(table->item(0, ImportPreview::Tick)->checkState(), Qt::Unchecked);
    QCOMPARE(cellText(table, 1, ImportPreview::Verified),
             QStringLiteral("the emulator applies the same to both"));
    QCOMPARE(table->item(1, ImportPreview::Tick)->checkState(), Qt::Checked);
    QCOMPARE(filesUnder(data), before);
}

// Cancel while the rows are verified ends the runs; the rows not verified
// say so, the preview stays open and nothing is written.
void TestImportPreview::cancelStopsTheVerification() {
    if (QStandardPaths::findExecutable(QStringLiteral("dosbox")).isEmpty())
        QSKIP("DOSBox 0.74-3 is not installed");
    QTemporaryDir temp;
    const HeadlessEnvironment environment(temp.path());
    const QString data = temp.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    makeConfGames(temp.filePath(QStringLiteral("games")));
    ProjectSession session;
    session.startUp(data);
    const auto before = filesUnder(data);

    ImportPreview preview(session);
    preview.show();
    preview.preview({temp.filePath(QStringLiteral("games"))});
    auto* table =
        preview.findChild<QTableWidget*>(QString::fromLatin1(ImportPreview::ObjectNames::table));
    // The test has to cancel while verification is under way. "waiting" in the first row shows
    // that it has been set up and that this row has no result yet.
    QTRY_COMPARE(cellText(table, 0, ImportPreview::Verified), QStringLiteral("waiting"));
    preview.findChild<QPushButton*>(QString::fromLatin1(ImportPreview::ObjectNames::cancelButton))
        ->click();
    auto* status =
        preview.findChild<QLabel*>(QString::fromLatin1(ImportPreview::ObjectNames::status));
    // A running emulator needs a moment to end, so the final message gets up to 15 seconds. The
    // cells are read after it, when no run can change them any more.
    QTRY_COMPARE_WITH_TIMEOUT(
        status->text(), QStringLiteral("Verification cancelled; nothing was written."), 15000);
    for (int row = 0; row < 2; ++row)
        QCOMPARE(cellText(table, row, ImportPreview::Verified),
                 QStringLiteral("not verified: cancelled"));
    QVERIFY(preview.isVisible());
    QCOMPARE(filesUnder(data), before);
}

// A folder an earlier import made a listed project of is shown unticked,
// naming that project; another folder stays ticked.
void TestImportPreview::sourceImportedBeforeIsUnticked() {
    QTemporaryDir temp;
    const QString data = temp.filePath(QStringLiteral("data"));
    const QString games = temp.filePath(QStringLiteral("games"));
    makeFile(games, QStringLiteral("Alpha/ALPHA.EXE"));
    makeFile(games, QStringLiteral("Beta/BETA.EXE"));
    makeFile(data, QStringLiteral("projekt.dat"), "Old Alpha\r\n");
    // The project's name differs from the folder's, so the match has to come from the importedfrom
    // path and not from the name. The path is written in the file system's encoding, as the import
    // compares it with a real folder.
    makeFile(data, QStringLiteral("projekt.INI"),
             "[Old Alpha]\r\nfiledir=x\r\nimportedfrom=" +
                 QFile::encodeName(games + QStringLiteral("/Alpha")) + "\r\n");
    ProjectSession session;
    session.startUp(data);

    ImportPreview preview(session);
    preview.show();
    preview.preview({games});
    auto* table =
        preview.findChild<QTableWidget*>(QString::fromLatin1(ImportPreview::ObjectNames::table));
    QTRY_COMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(0, ImportPreview::Tick)->checkState(), Qt::Unchecked);
    // The row loses its tick but can still be ticked, so the user may import the same folder again
    // on purpose.
    QVERIFY(table->item(0, ImportPreview::Tick)->flags() & Qt::ItemIsUserCheckable);
    QVERIFY2(cellText(table, 0, ImportPreview::Notes)
                 .startsWith(QStringLiteral("already imported as \"Old Alpha\"")),
             qPrintable(cellText(table, 0, ImportPreview::Notes)));
    QCOMPARE(table->item(1, ImportPreview::Tick)->checkState(), Qt::Checked);
}

// An archive's drive outside its folder is struck and named; the tick makes
// it, and the import stores it only then. A row that cannot be stored (a CR
// in its folder's name) is refused with its reason, and a name that looks
// like markup is shown as typed.
void TestImportPreview::drivesOutsideAreTheUsersDecision() {
    QFETCH(bool, allowed);
    QTemporaryDir temp;
    const QString data = temp.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    const QString games = temp.filePath(QStringLiteral("in"));
    QVERIFY(QDir().mkpath(games));
    // The project takes its name from the archive, which here starts like an HTML heading. Drive H
    // climbs three folders up and so leaves the place of the archive's files, while drive C stays
    // inside it. H is mounted first, and that order matters for the letters compared at the end.
    writeZip(games + QStringLiteral("/<h1>Home.zip"),
             {fileMember("GAME.EXE", "MZ"),
              fileMember("dosbox.conf", "[autoexec]\r\nmount h ..\\..\\..\r\nmount c .\r\nc:\r\n"
                                        "GAME.EXE\r\n")});
    makeFile(games, QStringLiteral("Bad\rRow/GAME.EXE"));
    ProjectSession session;
    session.startUp(data);
    ImportPreview preview(session);
    preview.show();
    preview.preview({games});
    auto* table =
        preview.findChild<QTableWidget*>(QString::fromLatin1(ImportPreview::ObjectNames::table));
    QTRY_COMPARE(table->rowCount(), 2);
    // The test does not assume which of the two entries is listed first. It finds the archive's
    // row by the end of its source, and with two rows the other one is 1 minus that index.
    const int archive =
        cellText(table, 0, ImportPreview::Source).endsWith(QStringLiteral(".zip")) ? 0 : 1;
    const int bad = 1 - archive;
    QCOMPARE(table->item(bad, ImportPreview::Tick)->checkState(), Qt::Unchecked);
    QVERIFY2(cellText(table, bad, ImportPreview::Notes).contains(QStringLiteral("holds a CR")),
             qPrintable(cellText(table, bad, ImportPreview::Notes)));
    QVERIFY(table->item(archive, ImportPreview::Drives)->font().strikeOut());
    QVERIFY2(cellText(table, archive, ImportPreview::Notes)
                 .contains(QStringLiteral("drive H: left out, outside the game folder")),
             qPrintable(cellText(table, archive, ImportPreview::Notes)));
    auto* tick = preview.findChild<QCheckBox*>(
        QString::fromLatin1(ImportPreview::ObjectNames::allowOutside));
    tick->setChecked(allowed);
    // The strike must follow the tick at once, without a new preview: it goes when the drive is
    // allowed and stays when it is not.
    QCOMPARE(table->item(archive, ImportPreview::Drives)->font().strikeOut(), !allowed);
    auto* status =
        preview.findChild<QLabel*>(QString::fromLatin1(ImportPreview::ObjectNames::status));
    // A label left on automatic detection would render "<h1>" as a heading. Plain text shows the
    // name as it is.
    QCOMPARE(status->textFormat(), Qt::PlainText);

    QTRY_VERIFY(
        preview
            .findChild<QPushButton*>(QString::fromLatin1(ImportPreview::ObjectNames::importButton))
            ->isEnabled());
    preview.onImportClicked();
    auto* report =
        preview.findChild<QPlainTextEdit*>(QString::fromLatin1(ImportPreview::ObjectNames::report));
    QTRY_VERIFY(report->isVisible());
    const ProjectStore store(session.paths());
    QByteArray letters;
    // Letters are collected in the stored order. Both mounts give "HC", since H comes first in the
    // file; without the tick just "C" remains, so the refused drive is left out of the project and
    // not merely marked.
    for (const ProjectDrive& drive : store.readProjectEntry(QStringLiteral("<h1>Home")).drives)
        letters += drive.letter;
    QCOMPARE(letters, allowed ? QByteArray("HC") : QByteArray("C"));
}

void TestImportPreview::drivesOutsideAreTheUsersDecision_data() {
    QTest::addColumn<bool>("allowed");
    QTest::newRow("left out") << false;
    QTest::newRow("allowed by the tick") << true;
}

// Long paths and many autoexec lines do not push a column out of the table
// at the preview's default size.
void TestImportPreview::everyColumnFitsAtTheDefaultSize() {
    QTemporaryDir temp;
    const QString data = temp.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    // 120 characters make a path far wider than any column while staying below the 255 bytes that
    // common file systems allow for one name.
    const QString game = QStringLiteral("games/") + QString(120, QLatin1Char('g'));
    makeFile(temp.path(), game + QStringLiteral("/GAME.EXE"));
    makeFile(temp.path(), game + QStringLiteral("/dosbox.conf"),
             "[cpu]\ncycles=30000\n[autoexec]\nmount c .\nmount d " + QByteArray(150, 'd') +
                 "\necho " + QByteArray(200, 'e') + "\nc:\ngame.exe -with -arguments\n");
    ProjectSession session;
    session.startUp(data);

    ImportPreview preview(session);
    preview.show();
    // The game's own folder is passed, not its parent, so a single row is expected.
    preview.preview({temp.filePath(game)});
    auto* table =
        preview.findChild<QTableWidget*>(QString::fromLatin1(ImportPreview::ObjectNames::table));
    QTRY_COMPARE(table->rowCount(), 1);
    // The right edge of the Notes column, measured from the left edge of the visible area. If it
    // lies within the viewport's width, the column can be seen without scrolling sideways.
    const int right = table->horizontalHeader()->sectionViewportPosition(ImportPreview::Notes) +
                      table->columnWidth(ImportPreview::Notes);
    QVERIFY2(right <= table->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(right).arg(table->viewport()->width())));
    // The check above would also pass if a column had been hidden or squeezed to nothing, as both
    // report a width of 0. This loop rules that out.
    for (int column = 0; column < ImportPreview::Columns; ++column)
        QVERIFY(table->columnWidth(column) > 0);
}

// Widgets need a QApplication, which QTEST_MAIN creates; the variant without a GUI used for the
// planner's tests would not do here.
QTEST_MAIN(TestImportPreview)
#include "tst_import_preview.moc"
