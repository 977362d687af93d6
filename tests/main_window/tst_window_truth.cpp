// What the main window says is so, tried as a user would: the emulator
// choice is an unsaved edit, the box names what Start runs, the names of what
// an emulator will not apply come from the settings shown, list commands act
// on the project shown, and Rename starts from the name it has.
#include "launcher/stand_in_emulator.h"
#include "main_window/emulator_bar.h"
#include "main_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using namespace Qt::StringLiterals;
using kelvarin::test::DataFolder;
using kelvarin::test::MainWindowHarness;
using kelvarin::test::ModalAnswerer;
using kelvarin::test::StandIn;
using kelvarin::test::touch;
using kelvarin::test::writeStandIn;

namespace {

// Runs the main window against small fake emulators and compares its texts, questions and files
// with what really happened. initTestCase writes the two emulators and puts their folder first on
// PATH; each test then fills its own data folder, starts a window on it and acts as a user would.
// Menus, dialogs and a waiting Start keep control in a nested event loop, so the answers to them
// are queued as zero timers, picker answers or a ModalAnswerer before the action that needs them.
// Tests that change something shared, such as PATH or the cache folder, put it back themselves.
const QString listFile = u"projekt.dat"_s;
const QString indexFile = u"projekt.INI"_s;
const QString stagingVersion = u"dosbox-staging, version 0.83.1"_s;

QComboBox* emulatorBox(const MainWindowHarness& window) {
    return window.find<QComboBox>(EmulatorBar::ObjectNames::choice);
}

// Chooses the box's entry whose text starts with `start`, as a click on it does.
void chooseEmulator(const MainWindowHarness& window, const QString& start) {
    // The first entry with the given start wins. Callers pass a program path, which the entry's
    // text continues with the version in brackets.
    QComboBox* box = emulatorBox(window);
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i).startsWith(start)) {
            box->setCurrentIndex(i);
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the
            // user, so it is emitted here by hand. The index is set first, so that a handler
            // reading the box finds the new entry.
            Q_EMIT box->activated(i);
            return;
        }
    }
    QFAIL(qPrintable(u"no emulator entry "_s + start));
}

} // namespace

class TestWindowTruth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void emulatorChoiceIsAnUnsavedEdit_data();
    void emulatorChoiceIsAnUnsavedEdit();
    void boxFollowsDirFromDosbox();
    void notAppliedNamesComeFromTheSettingsShown_data();
    void notAppliedNamesComeFromTheSettingsShown();
    void listMenuActsOnTheRowItOpensOn();
    void renameStartsFromTheCurrentName();
    void secondStartOfARunningProjectAsksFirst_data();
    void secondStartOfARunningProjectAsksFirst();
    void closeWhileDosboxRunsSaysSoAndCanBeTakenBack();
    void startUpRemovesLaunchFilesOfEndedProcesses();
    void fullTitlesNameProjects();
    void missingTargetIsMarked_data();
    void missingTargetIsMarked();
    void missingDosboxOffersToChooseOne_data();
    void missingDosboxOffersToChooseOne();
    void projectProgramsAreOfferedAndStarted_data();
    void projectProgramsAreOfferedAndStarted();

private:
    // Holds both fake emulators for the whole run and deletes them with the test object; their
    // paths are valid in every test.
    QTemporaryDir bin_;
    StandIn dosbox_;
    StandIn staging_;
    QByteArray savedPath_;
};

void TestWindowTruth::initTestCase() {
    dosbox_ = writeStandIn(bin_.path(), u"dosbox"_s);
    // Placed in the same folder but not named "dosbox", so a search of PATH for that name finds
    // the other one. Tests reach this one by its full path.
    staging_ = writeStandIn(bin_.path(), u"staging"_s, {.versionText = stagingVersion});
    savedPath_ = qgetenv("PATH");
    // Prepended, so that the fake "dosbox" is found before one installed on the machine; the rest
    // of PATH stays usable.
    qputenv("PATH", QFile::encodeName(bin_.path()) + ':' + savedPath_);
}

void TestWindowTruth::cleanupTestCase() {
    qputenv("PATH", savedPath_);
}

void TestWindowTruth::emulatorChoiceIsAnUnsavedEdit_data() {
    QTest::addColumn<int>("answer");         // to the question on selecting another project
    QTest::addColumn<bool>("storedStaging"); // alpha's section names the emulator

    QTest::newRow("Save stores the choice") << int(QMessageBox::Save) << true;
    QTest::newRow("Discard drops it") << int(QMessageBox::Discard) << false;
    QTest::newRow("Cancel keeps it shown") << int(QMessageBox::Cancel) << false;
}

// Picks an emulator for alpha, selects beta and answers the question that follows. Whether the
// choice was kept is then read twice: from the index file, and from the box after returning to
// alpha.
void TestWindowTruth::emulatorChoiceIsAnUnsavedEdit() {
    QFETCH(int, answer);
    QFETCH(bool, storedStaging);
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    folder.write(listFile, "alpha\r\nbeta\r\n");
    // The emulator is listed under [global] only, which offers it in the box without giving it to
    // a project.
    folder.write(indexFile,
                 "[global]\r\nemulator1=" + QFile::encodeName(staging_.program) + "\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    chooseEmulator(window, staging_.program);
    {
        // The block ends this answerer's life before the next one is made, so each counts only its
        // own questions.
        const ModalAnswerer answerer(QMessageBox::StandardButton(answer), {});
        window.clickEntry(1);
        QCOMPARE(answerer.questions, 1);
    }
    const bool back = answer == QMessageBox::Cancel;
    QCOMPARE(window.form.session().currentName(), back ? u"alpha"_s : u"beta"_s);
    // The key searched for is "emulator=". The "emulator1=" written above does not match, as the
    // digit stands before the equals sign, so a hit means that a project's section got the key.
    QCOMPARE(folder.read(indexFile).contains("emulator="), storedStaging);
    // After Cancel the window is still on alpha with the edit open; going on to the second
    // selection would have no meaning here.
    if (back) {
        QVERIFY(emulatorBox(window)->currentText().startsWith(staging_.program));
        return;
    }
    // Back on alpha: the box shows what is stored, and nothing is asked.
    {
        const ModalAnswerer answerer(QMessageBox::Cancel, {});
        window.clickEntry(0);
        QCOMPARE(answerer.questions, 0);
    }
    QCOMPARE(emulatorBox(window)->currentText().startsWith(staging_.program), storedStaging);
    QCOMPARE(window.caption(Names::activeProjectPanel), u"alpha"_s);
}

// Ticking "Dir from DOSBOX" and choosing its executable changes what the
// default runs; the box says so at once.
void TestWindowTruth::boxFollowsDirFromDosbox() {
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    MainWindowHarness window;
    QVERIFY(window.start());
    // With nothing chosen, the default is the "dosbox" found on PATH, and the box shows the
    // version that program reports.
    QCOMPARE(emulatorBox(window)->currentText(), u"default (DOSBox 0.74-3)"_s);
    window.box(Names::chosenDosboxBox)->click();
    // Queued before the click, because the picker takes its answer while the click is being
    // handled.
    window.pickers->fileAnswers.push_back(staging_.program);
    window.button(Names::dosboxButton)->click();
    QCOMPARE(emulatorBox(window)->currentText(), u"default (DOSBox Staging 0.83.1)"_s);
    // Unticking brings the old default back although the chosen file was never cleared.
    window.box(Names::chosenDosboxBox)->click();
    QCOMPARE(emulatorBox(window)->currentText(), u"default (DOSBox 0.74-3)"_s);
}

void TestWindowTruth::notAppliedNamesComeFromTheSettingsShown_data() {
    QTest::addColumn<QByteArray>("saved"); // the [speaker] sinewave key
    QTest::addColumn<bool>("shownTicked");
    QTest::addColumn<QString>("status");

    QTest::newRow("ticked in the window only")
        << QByteArray("false") << true << u" will not apply: sinewave"_s;
    QTest::newRow("unticked in the window only")
        << QByteArray("true") << false << u" applies every setting of \"game\""_s;
    QTest::newRow("as saved") << QByteArray("true") << true << u" will not apply: sinewave"_s;
}

// Lets the saved value and the ticked box differ, so that a status built from the file would give
// the wrong text. With "false" saved and the box ticked, sinewave must be named; with "true" saved
// and the box unticked, it must not.
void TestWindowTruth::notAppliedNamesComeFromTheSettingsShown() {
    QFETCH(QByteArray, saved);
    QFETCH(bool, shownTicked);
    QFETCH(QString, status);
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    folder.write(listFile, "game\r\n");
    folder.write(u"config/game.ini"_s, "[speaker]\r\nsinewave=" + saved + "\r\n");
    folder.write(indexFile,
                 "[global]\r\nemulator1=" + QFile::encodeName(staging_.program) + "\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    QCheckBox* sinewave = window.box(Names::sinewaveBox);
    // Clicks only when the box differs from the wanted state. The "as saved" row makes no click
    // and covers the unedited case.
    if (sinewave->isChecked() != shownTicked)
        sinewave->click();
    chooseEmulator(window, staging_.program);
    QCOMPARE(window.statusText(), staging_.program + u" (DOSBox Staging 0.83.1)"_s + status);
}

// A right click on another row first makes it the project shown (asking
// about unsaved edits); Rename then renames the project the header shows.
void TestWindowTruth::listMenuActsOnTheRowItOpensOn() {
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    folder.write(listFile, "alpha\r\nbeta\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    QStringList captions;
    // The popup menu runs its own event loop inside sendEvent() below; this timer fires there,
    // notes the captions and closes the menu so that sendEvent() can return.
    QTimer::singleShot(0, [&captions] {
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* action : menu->actions())
            captions << action->text();
        menu->close();
    });
    // Item views take context menu events on their viewport, with the position in its coordinates.
    // Only this event is sent, with no mouse press before it, so a press cannot have been what
    // selected row 1.
    QWidget* viewport = window.list()->viewport();
    const QPoint at = window.entryRect(1).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QVERIFY(captions.contains(u"Rename..."_s));
    QCOMPARE(window.caption(Names::activeProjectPanel), u"beta"_s);
    QCOMPARE(window.highlightedRow(), 1);
    QVERIFY(window.button(Names::deleteButton)->isEnabled());
}

void TestWindowTruth::renameStartsFromTheCurrentName() {
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    folder.write(listFile, "alpha\r\nbeta\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1);
    QString shown;
    // The dialog is also the timer's context object: were it destroyed first, Qt would drop the
    // call.
    QPointer<NameDialog> dialog(window.nameDialog);
    QTimer::singleShot(0, dialog, [dialog, &shown] {
        // The key press that opens the dialog comes only after this timer is set, so wait until
        // the dialog is up before touching its field.
        QTRY_VERIFY(dialog->isActiveWindow());
        auto* edit =
            dialog->findChild<QLineEdit*>(QLatin1String(NameDialog::ObjectNames::nameEdit));
        shown = edit->text();
        QTest::keyClicks(edit, u"Beta Quest"_s); // replaces the selected name
        dialog->findChild<QPushButton*>(QLatin1String(NameDialog::ObjectNames::okButton))->click();
    });
    // Returns when the dialog has been accepted, so the file and status can be compared at once.
    // Only the second line of the list may change; alpha keeps its place.
    QTest::keyClick(window.list(), Qt::Key_F2);
    QCOMPARE(shown, u"beta"_s);
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nBeta Quest\r\n"));
    QCOMPARE(window.statusText(), u"Renamed \"beta\" to \"Beta Quest\""_s);
}

void TestWindowTruth::secondStartOfARunningProjectAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("secondRun");
    QTest::newRow("back") << int(QMessageBox::Cancel) << false;
    QTest::newRow("another copy") << int(QMessageBox::Yes) << true;
}

// The second click comes while the first Start waits for its DOSBox, which
// is let go while the question is shown.
void TestWindowTruth::secondStartOfARunningProjectAsksFirst() {
    // Nests one Start in another: the outer click waits for the held DOSBox, and its event loop
    // runs the timer that makes the second click. The gate file decides when the held program may
    // end, which keeps the first run alive until the question is up.
    QFETCH(int, answer);
    QFETCH(bool, secondRun);
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    const QString gate = folder.path(u"gate"_s);
    const StandIn held = writeStandIn(folder.path(), u"held"_s, {.waitFor = gate});
    // These keys make Start run the held program for "default", the project shown when the folder
    // has no list.
    folder.write(indexFile, "[global]\r\nfilename=" + QFile::encodeName(held.program) +
                                "\r\n[default]\r\nfile=1\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    // Starts at -1, so that a timer that never got as far as the second click is not mistaken for
    // a click that asked nothing.
    int questions = -1;
    QString question;
    qint64 firstRun = 0;
    QTimer::singleShot(0, &window.form, [&] {
        // The process id is needed before the second click, as it is what tells the first run from
        // another copy.
        QTRY_VERIFY(held.processId() > 0);
        firstRun = held.processId();
        const ModalAnswerer answerer(QMessageBox::StandardButton(answer), {});
        // Set before the click, so it fires in the question's event loop. Opening the gate earlier
        // could let the first DOSBox end before the second click, and there would be nothing to
        // ask.
        QTimer::singleShot(0, [&gate] { touch(gate); });
        QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);
        questions = answerer.questions;
        question = answerer.questionText;
    });
    QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);
    QCOMPARE(questions, 1);
    QCOMPARE(question,
             u"DOSBox already runs \"default\"; another copy would write the same files."_s);
    QTRY_VERIFY(held.ended());
    // A second copy finds the gate already open and ends by itself, leaving another process id.
    // After Cancel the id is still that of the first run.
    QCOMPARE(held.processId() != firstRun, secondRun);
}

// Close while DOSBox runs asks; a second Close takes the promise back, and
// the window then stays when DOSBox ends.
void TestWindowTruth::closeWhileDosboxRunsSaysSoAndCanBeTakenBack() {
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    const QString gate = folder.path(u"gate"_s);
    const StandIn held = writeStandIn(folder.path(), u"held"_s, {.waitFor = gate});
    folder.write(indexFile, "[global]\r\nfilename=" + QFile::encodeName(held.program) +
                                "\r\n[default]\r\nfile=1\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    QStringList questions;
    QString statusAfterFirst;
    QTimer::singleShot(0, &window.form, [&] {
        QTRY_VERIFY(held.started());
        // Both answers are Yes, but to different questions: the first agrees to close later, the
        // second withdraws that. A new answerer in each round keeps the two texts apart.
        for (const auto answer : {QMessageBox::Yes, QMessageBox::Yes}) {
            const ModalAnswerer answerer(answer, {});
            window.form.close();
            questions << answerer.questionText;
            // Only the first round stores the status; by the second the text is no longer empty.
            if (statusAfterFirst.isEmpty())
                statusAfterFirst = window.statusText();
        }
        // Opened after both closes, since either question is asked only while DOSBox runs.
        touch(gate);
    });
    QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);
    QCOMPARE(questions, (QStringList{u"DOSBox is still running. Kelvarin closes when it ends."_s,
                                     u"Kelvarin closes when DOSBox ends."_s}));
    QCOMPARE(statusAfterFirst, u"Kelvarin closes when DOSBox ends; Close again to keep it open"_s);
    QTRY_VERIFY(held.ended());
    // Checked once the program has ended, the moment at which a promise still in force would have
    // closed the window.
    QVERIFY(window.form.isVisible());
}

// A Kelvarin killed while DOSBox ran left its launch files; those of
// processes still running (this one, the init process) stay.
void TestWindowTruth::startUpRemovesLaunchFilesOfEndedProcesses() {
    // A short-lived child supplies the number of a process that has surely ended. The id is read
    // before waitForFinished(), because QProcess reports 0 once the process is over, and the wait
    // also reaps the child so that its number no longer exists.
    QProcess probe;
    probe.start(u"/bin/true"_s);
    QVERIFY(probe.waitForStarted());
    const qint64 gonePid = probe.processId();
    QVERIFY(probe.waitForFinished());
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    QVERIFY(cache.mkpath(u"."_s));
    // The first number in the name is the process id. The four files cover an ended process, this
    // process, process 1, which runs as long as the system does, and a name of another form.
    const QString gone = cache.filePath(u"launch-%1-1.conf"_s.arg(gonePid));
    const QString own =
        cache.filePath(u"launch-%1-7.conf"_s.arg(QCoreApplication::applicationPid()));
    const QString init = cache.filePath(u"launch-1-1.conf"_s);
    const QString other = cache.filePath(u"notes.conf"_s);
    // Written before the window starts, as the removal happens during start-up.
    for (const QString& path : {gone, own, init, other})
        kelvarin::test::writeBytes(path, "[sdl]\r\n");
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    QVERIFY(!QFile::exists(gone));
    for (const QString& path : {own, init, other}) {
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // The cache folder outlives the test, unlike the data folder, so the files that were
        // rightly kept are removed here.
        QFile::remove(path);
    }
}

// A full title is a name: New, then Save, list it and write its files.
void TestWindowTruth::fullTitlesNameProjects() {
    // 51 characters with spaces and brackets, far longer than a DOS file name. The same text must
    // come back unshortened in the list, the file name and the status.
    const QString title = u"Indiana Jones and the Fate of Atlantis (CD version)"_s;
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.newProject(title);
    window.button(Names::saveButton)->click();
    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(folder.read(listFile), title.toUtf8() + "\r\n");
    QVERIFY(folder.exists(u"config/"_s + title + u".ini"_s));
    QCOMPARE(window.statusText(), u"Saved \""_s + title + u'"');
}

void TestWindowTruth::missingTargetIsMarked_data() {
    QTest::addColumn<QString>("target"); // "@": the data folder
    QTest::addColumn<bool>("missing");
    QTest::newRow("there") << u"@/GAME.EXE"_s << false;
    QTest::newRow("deleted") << u"@/GONE.EXE"_s << true;
    QTest::newRow("relative, in the data folder") << u"GAME.EXE"_s << false;
    // A path on a DOS drive names no file on the host, so its absence there must not mark it.
    QTest::newRow("on a drive of the project") << u"D:\\SETUP\\INSTALL.EXE"_s << false;
}

// Writes the target into the index, selects the project and looks at three things: the text stays
// as stored, and the red colour and the "(missing)" hint appear together or not at all.
void TestWindowTruth::missingTargetIsMarked() {
    QFETCH(QString, target);
    QFETCH(bool, missing);
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    folder.write(u"GAME.EXE"_s, "MZ");
    // Changes this run's copy of the fetched value; rows without "@" pass through as they are.
    target.replace(u'@', folder.path());
    folder.write(listFile, "game\r\n");
    folder.write(indexFile, "[game]\r\nfiledir=" + QFile::encodeName(target) + "\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    auto* panel = window.find<QLabel>(Names::targetPanel);
    QCOMPARE(panel->text(), target);
    // The colour is read from the Active group by name, so the result does not depend on whether
    // the test window has the focus.
    QCOMPARE(panel->palette().color(QPalette::Active, QPalette::WindowText) == QColor(Qt::red),
             missing);
    QCOMPARE(panel->toolTip().endsWith(u"(missing)"_s), missing);
}

// The macro needs only the class declaration, which names every slot; the tests defined below it
// run as well, in the order of that declaration.
QTEST_MAIN(TestWindowTruth)
#include "tst_window_truth.moc"

void TestWindowTruth::missingDosboxOffersToChooseOne_data() {
    QTest::addColumn<bool>("chosenGone"); // a chosen DOSBox that is gone; else none on the path
    QTest::newRow("not on the search path") << false;
    QTest::newRow("chosen file gone") << true;
}

// After Start, the status bar offers a box that names the package to install
// and opens the DOSBox picker; the file
// chosen there is what Start then runs.
void TestWindowTruth::missingDosboxOffersToChooseOne() {
    QFETCH(bool, chosenGone);
    const QByteArray path = qgetenv("PATH");
    // Restores PATH on each way out, also when a failed QVERIFY returns early; the tests that
    // follow need the fake "dosbox" on it.
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });
    // Hides every DOSBox, the fake one included. Its full path, queued for the picker below, still
    // works.
    qputenv("PATH", "");
    DataFolder folder;
    if (chosenGone)
        kelvarin::test::chooseMissingDosbox(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.pickers->fileAnswers.push_back(dosbox_.program);
    {
        // Yes accepts the box that the status bar's button opens, and that leads on to the picker.
        const ModalAnswerer answerer(QMessageBox::Yes, {});
        window.button(Names::startButton)->click();
        QPushButton* choose = window.button(Names::statusChooseDosbox);
        QVERIFY(choose->isVisible());
        QTest::mouseClick(choose, Qt::LeftButton);
        // One question in all: Start itself asked nothing and only made the button appear.
        QCOMPARE(answerer.questions, 1);
        QVERIFY2(answerer.questionText.contains(u"\"dosbox\""_s),
                 qPrintable(answerer.questionText));
        QVERIFY(answerer.questionText.contains(u"DOSBox Staging"_s));
    }
    // An empty queue proves that the picker was really opened and took its answer.
    QCOMPARE(window.pickers->fileAnswers.size(), std::size_t(0));
    QCOMPARE(window.form.session().dosboxPath(), dosbox_.program);
    QVERIFY(!window.form.session().dosboxMissing());
    QVERIFY(!window.button(Names::statusChooseDosbox)->isVisible());
}

// "Start setup" and "Start program..." follow the project shown; each starts
// its program in the target's place, with the project's settings.
void TestWindowTruth::projectProgramsAreOfferedAndStarted_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("program"); // the menu entry chosen; empty: none
    QTest::addColumn<QString>("started");
    QTest::newRow("Start setup") << u"startSetup"_s << QString() << u"SETUP.EXE"_s;
    QTest::newRow("Start program..., Setup") << u"startProgram"_s << u"Setup"_s << u"SETUP.EXE"_s;
    QTest::newRow("Start program..., Tools") << u"startProgram"_s << u"Tools"_s << u"TOOLS.EXE"_s;
    QTest::newRow("Start") << u"startProject"_s << QString() << u"GAME.EXE"_s;
}

// Selects a project with and one without extra programs to see the commands follow it, then runs
// one command and searches the arguments the fake DOSBox received for the expected program.
void TestWindowTruth::projectProgramsAreOfferedAndStarted() {
    QFETCH(QString, command);
    QFETCH(QString, program);
    QFETCH(QString, started);
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    folder.makeFolder(u"game"_s);
    for (const char* file : {"game/GAME.EXE", "game/SETUP.EXE", "game/TOOLS.EXE"})
        folder.write(QString::fromLatin1(file), "");
    const QByteArray game = QFile::encodeName(folder.path(u"game"_s));
    folder.write(listFile, "plain\r\nquest\r\n");
    // "plain" has a target only, while "quest" adds a setup program and one named extra program.
    // The list above puts them in rows 0 and 1.
    folder.write(indexFile, "[plain]\r\nfiledir=" + game +
                                "/GAME.EXE\r\n[quest]\r\nfiledir=" + game +
                                "/GAME.EXE\r\nsetup=" + game + "/SETUP.EXE\r\nprogram1=" + game +
                                "/TOOLS.EXE\r\nprogram1name=Tools\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    const auto action = [&](const char* id) {
        return window.form.findChild<QAction*>(QLatin1String(id));
    };
    window.clickEntry(0);
    QVERIFY(!action("startSetup")->isEnabled());
    QVERIFY(!action("startProgram")->isEnabled());
    window.clickEntry(1);
    QVERIFY(action("startSetup")->isEnabled());
    QVERIFY(action("startProgram")->isEnabled());
    QStringList entries;
    // Only "Start program..." opens a menu. The timer is queued before the trigger below and runs
    // in the menu's event loop; rows with an empty program need none.
    if (!program.isEmpty())
        QTimer::singleShot(0, &window.form, [&] {
            QTRY_VERIFY(QApplication::activePopupWidget());
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(menu->objectName(), QLatin1String(Names::programMenu));
            // All captions are collected before an entry is activated, since that starts a
            // program.
            for (QAction* entry : menu->actions())
                entries.append(entry->text());
            for (QAction* entry : menu->actions())
                if (entry->text() == program)
                    entry->activate(QAction::Trigger);
            menu->close();
        });
    // The fake emulator is shared by all rows. Files left from an earlier run would let the wait
    // below end too soon or show that run's arguments.
    QFile::remove(dosbox_.doneFile);
    QFile::remove(dosbox_.argsFile);
    action(command.toLatin1().constData())->trigger();
    QTRY_VERIFY(dosbox_.ended());
    // The setup program comes first under a fixed caption, then program1 under its program1name.
    if (!program.isEmpty())
        QCOMPARE(entries, (QStringList{u"Setup"_s, u"Tools"_s}));
    const QStringList arguments = dosbox_.receivedArguments();
    QVERIFY2(arguments.join(u' ').contains(started), qPrintable(arguments.join(u' ')));
}
