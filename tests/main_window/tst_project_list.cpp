// The project list and its edit states (select, New, Save, Cancel, Delete,
// double click) and the pickers of the target, the DOSBox executable and the
// language file, each checked in the window and in the files on disk.
#include "main_window_fixture.h"
#include "support/file_size_limit.h"

#include <QSignalSpy>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using kelvarin::test::named;
using namespace Qt::StringLiterals;
using kelvarin::test::DataFolder;
using kelvarin::test::FileSizeLimit;
using kelvarin::test::iniValue;
using kelvarin::test::MainWindowHarness;
using kelvarin::test::ModalAnswerer;

using Files = QMap<QString, QByteArray>;

namespace {

// Both paths are relative to a test's data folder. The index holds a section for each project,
// with keys such as filedir, file and lang, and a [global] section with filename and langname; the
// list holds one name per line. They are checked apart because an action can change one and must
// leave the other alone.
const QString indexFile = u"projekt.INI"_s;
const QString listFile = u"projekt.dat"_s;

// Two listed projects with their own settings and targets.
void writeTwoProjects(const DataFolder& folder) {
    // List order fixes the row numbers used below: alpha is row 0 and beta is row 1. The cycles
    // and targets all differ, so one look at a field or caption tells which project was loaded. A
    // project added here shifts the rows and list texts that many tests expect.
    folder.write(listFile, "alpha\r\nbeta\r\n");
    folder.write(u"config/alpha.ini"_s, "[cpu]\r\ncycles=1111\r\n");
    folder.write(u"config/beta.ini"_s, "[cpu]\r\ncycles=2222\r\n");
    folder.write(indexFile, "[alpha]\r\nfiledir=/games/alpha\r\n[beta]\r\nfiledir=/games/beta\r\n");
}

// A key that is missing comes back as "<absent>", which keeps it apart from a key stored with an
// empty value. languageTickedDuringNewStaysForTheAbandonedName relies on this to show that
// [default] got no lang key at all.
QByteArray indexValue(const DataFolder& folder, const char* section, const char* key) {
    return iniValue(folder.read(indexFile), section, key).value_or("<absent>");
}

} // namespace

// Qt Test calls the private slots in the order declared, and runs a slot once for each row its
// _data partner adds. Each test makes its own data folder and window. Files that the window is to
// find at start-up must be written before start(), since the list and the index are read there;
// files changed later stand for a change behind the window's back.
class TestProjectList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonStates_data();
    void buttonStates();
    void selectLoadsTheProject();
    void arrowKeysSelect();
    void mouseSelections_data();
    void mouseSelections();
    void doubleClickSelectsThenStarts();
    void selectWithNothingHighlighted();
    void entryThatCannotNameAProjectIsNotMadeCurrent();
    void longNameFromTheListIsHeldWhole();
    void nameTooLongForTheFileSystemIsNamedAsTheCause_data();
    void nameTooLongForTheFileSystemIsNamedAsTheCause();
    void newWithAListedNameIsRefused_data();
    void newWithAListedNameIsRefused();
    void entryWithANulIsNotOpenedAndKept();
    void saveShowsTheListAsStored();
    void entriesKeepTheirBytesThroughASave();
    void newThenCancelRestoresTheEarlierProject();
    void nameDialogOpensWithTheNameTypedLastTime();
    void languageTickedDuringNewStaysForTheAbandonedName();
    void saveOfAListedProjectRewritesTheListOnly();
    void saveStopsAtTheFirstFailedWrite_data();
    void saveStopsAtTheFirstFailedWrite();
    void deleteAnsweredNoChangesNothing();
    void deleteAnsweredYes_data();
    void deleteAnsweredYes();
    void deleteOfAnEntryNotShownIsRefused();
    void configFileThatCannotBeDeletedStaysSilently();
    void deleteWhoseListCannotBeWrittenKeepsTheProject();
    void targetPickers();
    void cancelledPickersChangeNothing();
    void fileDialogRemembersTheLastFileAndMovesTheCurrentDirectory();
    void dosboxExecutableIsStoredAtOnce();
    void tickingDirFromDosboxByHandKeepsThePath();
    void languageFileIsWrittenBeforeTheCaption();
    void languageFileWriteFailureKeepsTheCaption();

private:
    QString startDir_;
};

// Each row is a run of actions from start-up; the state is the enabled state
// of New, Save, Delete, Autoexec, Cancel and the list, in that order.
void TestProjectList::buttonStates_data() {
    // The columns must be fetched in buttonStates by the same names and types. Reading "100101"
    // from the left: New on, Save and Delete off, Autoexec on, Cancel off, list on.
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArray>("listFileAfter");

    const QByteArray untouched = "alpha\r\nbeta\r\n";
    QTest::newRow("idle") << QStringList{} << "100101" << untouched;
    QTest::newRow("selected") << QStringList{u"select"_s} << "111101" << untouched;
    // While a project is being created only Save and Cancel are open: "010010". The list is shut
    // too, so no other project can be selected before the new one is saved or cancelled.
    QTest::newRow("creating") << QStringList{u"new"_s} << "010010" << untouched;
    QTest::newRow("new not confirmed")
        << QStringList{u"select"_s, u"no-new"_s} << "111101" << untouched;
    // The new name goes behind the listed ones, and only the Save puts it there; the rows that
    // create without saving leave the list file untouched.
    QTest::newRow("creating, saved")
        << QStringList{u"new"_s, u"save"_s} << "111101" << QByteArray("alpha\r\nbeta\r\ngamma\r\n");
    // Cancelling does not lead back to the idle state: Save is now enabled, "110101" against
    // "100101". Delete stays off because the window returns to "default", which is not listed.
    QTest::newRow("creating, cancelled")
        << QStringList{u"new"_s, u"cancel"_s} << "110101" << untouched;
    // Saving "default" after the Cancel turns Delete on, yet adds no line to the list.
    // deleteOfAnEntryNotShownIsRefused starts from exactly this state.
    QTest::newRow("restored, saved")
        << QStringList{u"new"_s, u"cancel"_s, u"save"_s} << "111101" << untouched;
    QTest::newRow("restored, selected")
        << QStringList{u"new"_s, u"cancel"_s, u"select"_s} << "111101" << untouched;
    QTest::newRow("selected, saved")
        << QStringList{u"select"_s, u"save"_s} << "111101" << untouched;
    QTest::newRow("selected, new") << QStringList{u"select"_s, u"new"_s} << "010010" << untouched;
    QTest::newRow("selected, delete refused")
        << QStringList{u"select"_s, u"no-delete"_s} << "111101" << untouched;
    // With alpha as the only select, the deletion goes back to "default", so the result is the
    // restored state "110101" and not the idle one.
    QTest::newRow("selected, deleted")
        << QStringList{u"select"_s, u"delete"_s} << "110101" << QByteArray("beta\r\n");
}

void TestProjectList::buttonStates() {
    QFETCH(QStringList, actions);
    QFETCH(QString, state);
    QFETCH(QByteArray, listFileAfter);

    DataFolder folder;
    // With the config folder in place and no settings files in it, the rows differ only in their
    // actions. The case without the folder belongs to saveStopsAtTheFirstFailedWrite.
    folder.makeFolder(u"config"_s);
    folder.write(listFile, "alpha\r\nbeta\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    for (const QString& action : actions) {
        // The last branch takes both "delete" and "no-delete" and passes on whether the question
        // is answered with Yes. Any word without a branch of its own ends there as a refused
        // deletion, so a new action needs its branch above it.
        if (action == u"select"_s)
            window.clickEntry(0);
        else if (action == u"new"_s)
            window.newProject(u"gamma"_s);
        else if (action == u"no-new"_s)
            window.cancelNewProject();
        else if (action == u"save"_s)
            window.button(Names::saveButton)->click();
        else if (action == u"cancel"_s)
            window.button(Names::cancelButton)->click();
        else
            window.deleteProject(action == u"delete"_s);
    }
    // One digit is added per control, in the order of the names in the loop. That order has to
    // match the one the state column is written in; swapping two names would compare the wrong
    // controls without any error.
    QString shown;
    for (const char* name : {Names::newButton, Names::saveButton, Names::deleteButton,
                             Names::autoexecButton, Names::cancelButton, Names::projectList})
        shown += window.find(name)->isEnabled() ? u'1' : u'0';
    QCOMPARE(shown, state);
    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(folder.read(listFile), listFileAfter);
}

void TestProjectList::selectLoadsTheProject() {
    DataFolder folder;
    writeTwoProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    // Taken after start(), so the comparison at the end covers the two selects alone.
    const Files before = folder.snapshot();
    window.clickEntry(1);

    QCOMPARE(window.form.session().currentName(), u"beta"_s);
    // The previous name is simply whatever was current before the select. It runs default, then
    // beta after the second click, and Delete later uses it to choose the project to return to.
    QCOMPARE(window.form.session().previousName(), u"default"_s);
    QCOMPARE(window.caption(Names::activeProjectPanel), u"beta"_s);
    QCOMPARE(window.field(Names::cyclesEdit)->value(), u"2222"_s);
    QCOMPARE(window.caption(Names::targetPanel), u"/games/beta"_s);
    QCOMPARE(window.highlightedRow(), 1);
    window.clickEntry(0);
    QCOMPARE(window.form.session().currentName(), u"alpha"_s);
    QCOMPARE(window.form.session().previousName(), u"beta"_s);
    QCOMPARE(window.field(Names::cyclesEdit)->value(), u"1111"_s);
    QCOMPARE(folder.snapshot(), before); // a select writes no flag that did not change
}

void TestProjectList::arrowKeysSelect() {
    DataFolder folder;
    writeTwoProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    // "default", which start-up shows, is not listed: nothing is highlighted.
    QCOMPARE(window.highlightedRow(), -1);
    QCOMPARE(window.form.session().currentName(), u"default"_s);

    window.list()->setFocus();
    // With nothing highlighted, the first Down lands on row 0 and does not skip it. Each key press
    // must load the project as a click does, so the session is checked after every key and not
    // just at the end.
    QTest::keyClick(window.list(), Qt::Key_Down);
    QCOMPARE(window.form.session().currentName(), u"alpha"_s);
    QTest::keyClick(window.list(), Qt::Key_Down);
    QCOMPARE(window.form.session().currentName(), u"beta"_s);
    QCOMPARE(window.caption(Names::targetPanel), u"/games/beta"_s);
    QTest::keyClick(window.list(), Qt::Key_Up);
    QCOMPARE(window.form.session().currentName(), u"alpha"_s);
    QCOMPARE(window.form.session().previousName(), u"beta"_s);
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\n"));
}

// What the mouse does to the highlight and the current project; a press on
// one entry and a release on another selects the second.
void TestProjectList::mouseSelections_data() {
    // Modifiers travel through the table as an int and are turned back into Qt's flag type in the
    // test.
    QTest::addColumn<int>("pressRow");
    QTest::addColumn<int>("releaseRow");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("current");

    QTest::newRow("click") << 1 << 1 << int(Qt::NoModifier) << "beta";
    // Pressing on row 0 and releasing on row 1 must end at beta. The release decides, and
    // highlight and loaded project must agree on it.
    QTest::newRow("drag onto another entry") << 0 << 1 << int(Qt::NoModifier) << "beta";
    // In a Qt item view a control-click may toggle the selection off. Here row 0 must stay
    // highlighted and alpha be current, or the window would show a project with no entry marked.
    QTest::newRow("control-click keeps the highlight")
        << 0 << 0 << int(Qt::ControlModifier) << "alpha";
}

void TestProjectList::mouseSelections() {
    QFETCH(int, pressRow);
    QFETCH(int, releaseRow);
    QFETCH(int, modifiers);
    QFETCH(QString, current);

    DataFolder folder;
    writeTwoProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    // An item view gets its mouse events through its viewport, so they are sent there and not to
    // the list itself. The rectangles of the entries are used as viewport positions.
    QWidget* viewport = window.list()->viewport();
    const auto centre = [&window](int row) { return window.entryRect(row).center(); };
    const auto keys =
        Qt::KeyboardModifiers::fromInt(static_cast<Qt::KeyboardModifiers::Int>(modifiers));
    QTest::mousePress(viewport, Qt::LeftButton, keys, centre(pressRow));
    // The move between press and release is what makes the second row a drag. For the rows with
    // equal numbers it stays on the same point and changes nothing.
    QTest::mouseMove(viewport, centre(releaseRow));
    QTest::mouseRelease(viewport, Qt::LeftButton, keys, centre(releaseRow));

    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(window.form.session().currentName(), current);
    // value() gives an empty string for row -1, so a lost highlight shows up as a failed
    // comparison and not as an access outside the list.
    QCOMPARE(window.listTexts().value(window.highlightedRow()), current);
    QCOMPARE(window.field(Names::cyclesEdit)->value(),
             current == u"beta"_s ? u"2222"_s : u"1111"_s);
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\n"));
}

void TestProjectList::doubleClickSelectsThenStarts() {
    DataFolder folder;
    writeTwoProjects(folder);
    // The index text is kept before chooseMissingDosbox changes the file and is appended again
    // afterwards, so that the projects' sections are there whatever that helper leaves behind.
    const QByteArray index = folder.read(indexFile);
    chooseMissingDosbox(folder);
    folder.write(indexFile, folder.read(indexFile) + index);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.doubleClickEntry(1);

    QCOMPARE(window.form.session().currentName(), u"beta"_s);
    // The first click selected already, so the double click's select finds it current.
    QCOMPARE(window.form.session().previousName(), u"beta"_s);
    // The command line with its -conf option in the status bar is the sign that a start was tried.
    // selectWithNothingHighlighted uses the reverse: an empty status bar means none was.
    QVERIFY2(window.statusText().contains(u"-conf"_s), qPrintable(window.statusText()));
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\n"));
}

void TestProjectList::selectWithNothingHighlighted() {
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    // Row -1 stands for a double click that hits no entry. The select fails with one message that
    // names the index, and the start that would follow a good select must not happen.
    window.doubleClickEntry(-1);

    QCOMPARE(window.messages.errors(),
             QStringList{u"The index of the list exceeds its maximum (-1)"_s});
    QCOMPARE(window.form.session().previousName(), u"default"_s);
    QCOMPARE(window.form.session().currentName(), u"default"_s);
    QCOMPARE(window.statusText(), QString()); // nothing was started
    QCOMPARE(folder.snapshot(), Files{});
}

void TestProjectList::entryThatCannotNameAProjectIsNotMadeCurrent() {
    DataFolder folder;
    // Taken as a file name below config, "../escape" would lead out of that folder. It is
    // therefore shown in the list but must never become the current project.
    folder.write(listFile, "alpha\r\n../escape\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    // alpha is selected first so that a half-done select would show: had the refused click moved
    // the names along, the previous name would be alpha and no longer "default".
    window.clickEntry(1);

    QCOMPARE(window.form.session().currentName(), u"alpha"_s);
    QCOMPARE(window.form.session().previousName(), u"default"_s);
    QCOMPARE(window.caption(Names::activeProjectPanel), u"alpha"_s);
    QVERIFY2(window.statusText().contains(u"../escape"_s), qPrintable(window.statusText()));
    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(folder.snapshot(), (Files{{listFile, "alpha\r\n../escape\r\n"}}));
}

void TestProjectList::longNameFromTheListIsHeldWhole() {
    const QString name = u"a project name that is well beyond thirty-nine characters"_s;
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    // The list is stored in the locale's encoding, hence toLocal8Bit here and for the section name
    // below.
    folder.write(listFile, name.toLocal8Bit() + "\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    window.button(Names::saveButton)->click();

    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(window.form.session().currentName(), name);
    // The header shows it cut, its hint whole.
    QCOMPARE(window.find<QLabel>(Names::activeProjectPanel)->toolTip(), name);
    QVERIFY(folder.exists(u"config/"_s + name + u".INI"_s));
    // The section carries the full name as well. A name cut anywhere on the way would leave this
    // key absent, or let two long names with the same beginning share one section.
    QCOMPARE(indexValue(folder, name.toLocal8Bit().constData(), "lang"), QByteArray("0"));
}

// A name that makes the configuration file's name longer than the file
// system takes: the one error says so, with the path cut in its middle so
// that its start and its file name's end stay in sight; nothing is written.
void TestProjectList::nameTooLongForTheFileSystemIsNamedAsTheCause_data() {
    QTest::addColumn<qsizetype>("length");
    // Common Linux file systems allow 255 bytes for a file name. With ".ini" added, 260 letters
    // make 264 bytes, just over that limit, while 100,000 also pass the limit for a whole path.
    // Both must end in the same message.
    QTest::newRow("just too long") << qsizetype(260);
    QTest::newRow("a line of 100,000 characters") << qsizetype(100000);
}

void TestProjectList::nameTooLongForTheFileSystemIsNamedAsTheCause() {
    QFETCH(qsizetype, length);
    // A plain ASCII letter keeps the number of bytes and of characters equal, so the length in the
    // row is the length the file system sees.
    const QByteArray name(length, 'L');
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    folder.write(listFile, name + "\r\n");
    // Taken before the window exists, so this comparison also covers start-up: neither loading the
    // list nor the failed Save may leave a file behind.
    const Files before = folder.snapshot();
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    window.button(Names::saveButton)->click();

    const QStringList errors = window.messages.errors();
    QCOMPARE(errors.size(), 1);
    const QString& error = errors.front();
    // The expected end shows the last letters of the name and the extension, the expected start
    // the root of the path. Between them an ellipsis has to fall inside the run of L, which proves
    // that the middle was cut and not an end.
    const QString cause = u"LLL.ini: the file name is too long for the file system."_s;
    QVERIFY2(error.startsWith(u"Cannot write to /"_s) && error.endsWith(cause), qPrintable(error));
    QVERIFY2(error.contains(u"L\u2026L"_s), qPrintable(error));
    // The bound holds for both rows, so the message does not grow with the name: 100,000 letters
    // still give fewer than 200 characters.
    QVERIFY2(error.size() < 200, qPrintable(error));
    QCOMPARE(folder.snapshot(), before);
}

// A new project named like a listed one, in any letter case, would take
// over that one's configuration file and section of the index: the name
// dialog refuses the name and the files stay as they were.
void TestProjectList::newWithAListedNameIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("same spelling") << u"alpha"_s;
    QTest::newRow("capitals") << u"ALPHA"_s;
    QTest::newRow("mixed case") << u"Alpha"_s;
    // The listed entry is "Éclair", so this row tests a name that is not plain ASCII: it has to be
    // decoded properly from the list before it can match the typed "ÉCLAIR".
    QTest::newRow("accented capitals") << u"\u00c9CLAIR"_s;
}

void TestProjectList::newWithAListedNameIsRefused() {
    QFETCH(QString, typed);
    DataFolder folder;
    writeTwoProjects(folder);
    // The literal is split after \x89 because the next letter, c, is a hexadecimal digit and would
    // be read as part of the escape. The two bytes are the UTF-8 form of U+00C9, so the expected
    // list text needs a locale that uses UTF-8.
    folder.write(listFile, "alpha\r\nbeta\r\n\xc3\x89"
                           "clair\r\n");
    const Files before = folder.snapshot();
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1);
    // The edit leaves beta with an unsaved change, which makes New put its question before the
    // name dialog. Without it the Save answer below would have nothing to answer.
    window.field(Names::cyclesEdit)->setValue(u"999"_s);
    {
        // New asks about the edit first: Save.
        const ModalAnswerer answerer(QMessageBox::Save, [&](NameDialog& dialog) {
            dialog.findChild<QLineEdit*>(named(NameDialog::ObjectNames::nameEdit))->setText(typed);
            dialog.findChild<QPushButton*>(named(NameDialog::ObjectNames::okButton))->click();
            QVERIFY(dialog.isVisible()); // refused: the dialog stays open
            dialog.findChild<QPushButton*>(named(NameDialog::ObjectNames::cancelButton))->click();
        });
        // The click returns only when the dialogs are closed, so the answerer has to exist before
        // it. The block ends the answerer's life right after, and the Save that follows runs
        // without one.
        window.button(Names::newButton)->click();
    }
    window.button(Names::saveButton)->click(); // saves beta, still shown

    QCOMPARE(window.messages.errors(),
             QStringList{u"A project named \"%1\" is listed already (letter case does not "
                         "count)."_s.arg(typed)});
    QCOMPARE(window.caption(Names::activeProjectPanel), u"beta"_s);
    QCOMPARE(window.listTexts(), (QStringList{u"alpha"_s, u"beta"_s, u"\u00c9clair"_s}));
    // The expectation is the earlier snapshot with just the two files replaced that saving beta
    // may change, and these are checked on their own. Anything else, such as a settings file for
    // the typed name or a changed list, makes the final comparison fail.
    Files after = before;
    after[u"config/beta.ini"_s] = folder.read(u"config/beta.ini"_s);
    QCOMPARE(iniValue(after[u"config/beta.ini"_s], "cpu", "cycles"), QByteArray("999"));
    after[indexFile] = folder.read(indexFile);
    // alpha's section is untouched and beta's gains only lang=0. A name accepted by mistake would
    // show here as a further section or as a changed one.
    QCOMPARE(after[indexFile], QByteArray("[alpha]\r\nfiledir=/games/alpha\r\n[beta]\r\n"
                                          "filedir=/games/beta\r\nlang=0\r\n"));
    QCOMPARE(folder.snapshot(), after);
}

// An entry with a NUL byte is shown cut at the NUL and not opened; the status
// bar says why, and a Save of another project keeps every entry's bytes.
void TestProjectList::entryWithANulIsNotOpenedAndKept() {
    DataFolder folder;
    // rawBytes keeps the bytes behind the NUL; a QByteArray made from a plain char pointer would
    // stop at it and leave a list that ends in "be".
    const QByteArray list = test::rawBytes("alpha\r\nbe\0ta\r\ngamma\r\ndelta\r\n");
    folder.write(listFile, list);
    folder.makeFolder(u"config"_s);
    MainWindowHarness window;
    QVERIFY(window.start());
    QCOMPARE(window.listTexts(), (QStringList{u"alpha"_s, u"be"_s, u"gamma"_s, u"delta"_s}));
    window.clickEntry(1);
    QCOMPARE(window.statusText(),
             u"\"be\" cannot be opened: Its line in the list holds a NUL byte."_s);
    QCOMPARE(window.form.session().currentName(), u"default"_s);
    // Only the entry with the NUL is refused; its neighbour opens as usual. The Save then writes
    // the whole list again, which is the moment the hidden bytes "\0ta" could be lost.
    window.clickEntry(2);
    window.button(Names::saveButton)->click();

    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(folder.read(listFile), list);
    QCOMPARE(window.highlightedRow(), 2);
}

// Another window changed the list since this one read it: a Save keeps that
// change, shows the list as stored and keeps the highlight on its entry.
void TestProjectList::saveShowsTheListAsStored() {
    DataFolder folder;
    writeTwoProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1);
    // The file changes after the window has read it and selected beta in row 1. With "zeta" put in
    // front, beta is in row 2 once the Save has read the list again, so the highlight has to
    // follow the name and not the row number.
    folder.write(listFile, "zeta\r\nalpha\r\nbeta\r\nfromB\r\n");
    window.button(Names::saveButton)->click();

    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(folder.read(listFile), QByteArray("zeta\r\nalpha\r\nbeta\r\nfromB\r\n"));
    QCOMPARE(window.listTexts(), (QStringList{u"zeta"_s, u"alpha"_s, u"beta"_s, u"fromB"_s}));
    QCOMPARE(window.highlightedRow(), 2);
}

// Entries that are no valid text in the locale's encoding (a list written on
// Windows in its code page) are shown as well as they decode and written back
// as they were read.
void TestProjectList::entriesKeepTheirBytesThroughASave() {
    DataFolder folder;
    const QByteArray foreign = "M\xfcller \xa7";
    // The last line has no line end on purpose of the check below: the Save must close it with
    // CRLF before adding gamma, or the two names would run together as "alphagamma".
    folder.write(listFile, foreign + "\r\nalpha");
    folder.makeFolder(u"config"_s);
    MainWindowHarness window;
    QVERIFY(window.start());
    // The expected text is decoded by the same Qt call as the file's bytes, so the check does not
    // depend on how the locale shows the bytes it cannot read.
    QCOMPARE(window.listTexts(), (QStringList{QString::fromLocal8Bit(foreign), u"alpha"_s}));
    window.newProject(u"gamma"_s);
    window.button(Names::saveButton)->click();

    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(folder.read(listFile), foreign + "\r\nalpha\r\ngamma\r\n");
    QCOMPARE(window.listTexts(),
             (QStringList{QString::fromLocal8Bit(foreign), u"alpha"_s, u"gamma"_s}));
}

void TestProjectList::newThenCancelRestoresTheEarlierProject() {
    DataFolder folder;
    writeTwoProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    window.newProject(u"gamma"_s);
    // An edit made while creating is what makes Cancel ask.
    // nameDialogOpensWithTheNameTypedLastTime leaves the fields alone and cancels with no answerer
    // at hand.
    window.field(Names::cyclesEdit)->setValue(u"5"_s);
    {
        const ModalAnswerer answerer(QMessageBox::Discard, {}); // Cancel asks about the edit
        window.button(Names::cancelButton)->click();
    }

    QCOMPARE(window.form.session().currentName(), u"alpha"_s);
    QCOMPARE(window.caption(Names::activeProjectPanel), u"alpha"_s);
    QCOMPARE(window.field(Names::cyclesEdit)->value(), u"1111"_s); // reloaded from the store
    QCOMPARE(window.caption(Names::targetPanel), u"/games/alpha"_s);
    QVERIFY(window.button(Names::saveButton)->isEnabled());
    // alpha is highlighted again and can be deleted at once.
    QCOMPARE(window.highlightedRow(), 0);
    QVERIFY(window.button(Names::deleteButton)->isEnabled());
    QCOMPARE(window.statusText(), u"\"gamma\" not created; back to \"alpha\""_s);
    QCOMPARE(window.listTexts(), (QStringList{u"alpha"_s, u"beta"_s}));

    window.button(Names::saveButton)->click(); // stores alpha, adds no entry
    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\n"));
    // A second look at the reload: had the discarded 5 stayed anywhere in the window's state, this
    // Save would have written it into alpha's file.
    QCOMPARE(iniValue(folder.read(u"config/alpha.ini"_s), "cpu", "cycles"), QByteArray("1111"));
    QVERIFY(!folder.exists(u"config/gamma.ini"_s));
}

void TestProjectList::nameDialogOpensWithTheNameTypedLastTime() {
    DataFolder folder;
    writeTwoProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.newProject(u"gamma"_s);
    window.button(Names::cancelButton)->click();
    // Selecting beta in between makes the three possible names differ: the current one is beta,
    // the one before it "default" and the one typed last gamma. Only the last may show up in the
    // dialog.
    window.clickEntry(1);

    // The text is kept and compared after the dialog has closed. QCOMPARE leaves just the function
    // it stands in, so a failure inside the lambda would skip the click on Cancel and not end the
    // test.
    QString shownName;
    MainWindowHarness::clickAndAnswer(window.button(Names::newButton), *window.nameDialog, [&] {
        shownName =
            window.nameDialog->findChild<QLineEdit*>(named(NameDialog::ObjectNames::nameEdit))
                ->text();
        window.nameDialog->findChild<QPushButton*>(named(NameDialog::ObjectNames::cancelButton))
            ->click();
    });
    QCOMPARE(shownName, u"gamma"_s);
    QCOMPARE(window.form.session().currentName(), u"beta"_s);
}

void TestProjectList::languageTickedDuringNewStaysForTheAbandonedName() {
    DataFolder folder;
    writeTwoProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.newProject(u"gamma"_s);
    // The tick is written to the index at once, under the name being created, although that
    // project has neither a list entry nor a settings file yet. It does not count as an edit, so
    // the Cancel below asks nothing.
    QTest::mouseClick(window.box(Names::languageBox), Qt::LeftButton);
    QCOMPARE(indexValue(folder, "gamma", "lang"), QByteArray("1"));
    window.button(Names::cancelButton)->click();

    QCOMPARE(window.form.session().currentName(), u"default"_s);
    QCOMPARE(indexValue(folder, "gamma", "lang"), QByteArray("1"));
    QCOMPARE(indexValue(folder, "default", "lang"), QByteArray("<absent>"));
    QVERIFY(window.box(Names::languageBox)->isChecked()); // a Cancel only ticks
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\n"));
    QCOMPARE(window.listTexts(), (QStringList{u"alpha"_s, u"beta"_s}));
}

void TestProjectList::saveOfAListedProjectRewritesTheListOnly() {
    DataFolder folder;
    writeTwoProjects(folder);
    // Any Save writes the list in one form: "alpha\nbeta" becomes two lines that both end in CRLF.
    // No entry is added, as beta is listed already, while the project's settings and its index
    // section are written as well.
    folder.write(listFile, "alpha\nbeta"); // other line ends; bytes of the entries kept
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1);
    window.field(Names::emsEdit)->setValue(u"16"_s);
    window.button(Names::saveButton)->click();

    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\n"));
    const QByteArray config = folder.read(u"config/beta.ini"_s);
    // The two spaces at the end belong to the stored value; iniValue does not trim them, so they
    // must be part of the comparison.
    QCOMPARE(iniValue(config, "dos", "emssize"), QByteArray("16  "));
    // Neither beta's file nor this test sets irq, so the 7 comes from the window: a Save writes
    // the fields shown and not just the changed ones. The language key is likewise present, but
    // empty.
    QCOMPARE(iniValue(config, "sblaster", "irq"), QByteArray("7"));
    QCOMPARE(iniValue(config, "dosbox", "language"), QByteArray(""));
    // The target was read from the index when beta was selected and must come through the Save
    // unchanged; only lang is new in that section.
    QCOMPARE(indexValue(folder, "beta", "filedir"), QByteArray("/games/beta"));
    QCOMPARE(indexValue(folder, "beta", "lang"), QByteArray("0"));
    QCOMPARE(window.highlightedRow(), 1);
}

// A list file that cannot be read cannot be changed: the Save stops before
// any write. Without a config folder the Save makes one.
void TestProjectList::saveStopsAtTheFirstFailedWrite_data() {
    QTest::addColumn<bool>("listFileBlocked");
    QTest::newRow("list file cannot be read") << true;
    QTest::newRow("config folder missing") << false;
}

void TestProjectList::saveStopsAtTheFirstFailedWrite() {
    QFETCH(bool, listFileBlocked);

    DataFolder folder;
    // A folder with the list file's name makes opening it fail, even for a user whom file
    // permissions would not stop. In the other row the data folder starts out empty.
    if (listFileBlocked) {
        folder.makeFolder(u"config"_s);
        folder.makeFolder(listFile);
    }
    MainWindowHarness window;
    QVERIFY(window.start());
    window.messages.clear(); // a blocked list file also fails the start-up load
    window.newProject(u"gamma"_s);
    window.button(Names::saveButton)->click();

    if (!listFileBlocked) {
        QCOMPARE(window.messages.errors(), QStringList());
        QCOMPARE(window.listTexts(), QStringList{u"gamma"_s});
        QCOMPARE(folder.read(listFile), QByteArray("gamma\r\n"));
        QVERIFY(folder.exists(u"config/gamma.ini"_s));
        QCOMPARE(indexValue(folder, "gamma", "lang"), QByteArray("0"));
        QCOMPARE(window.highlightedRow(), 0);
        return;
    }
    QCOMPARE(window.messages.errors(),
             QStringList{u"Cannot open the file %1."_s.arg(folder.path(listFile))});
    QCOMPARE(window.listTexts(), QStringList());
    // The snapshot covers files and not folders, so it is empty although two folders were made. It
    // proves that neither the settings file nor an index section was written before the list
    // failed.
    QCOMPARE(folder.snapshot(), Files{});
    QVERIFY(!window.button(Names::newButton)->isEnabled()); // the buttons keep the Creating state
    QVERIFY(window.button(Names::cancelButton)->isEnabled());
    QCOMPARE(window.highlightedRow(), -1);
}

void TestProjectList::deleteAnsweredNoChangesNothing() {
    DataFolder folder;
    writeTwoProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1);
    // Taken after the select and before the question, so that it isolates what the refused
    // deletion does.
    const Files before = folder.snapshot();
    window.deleteProject(false);

    QCOMPARE(window.form.session().currentName(), u"beta"_s);
    QCOMPARE(window.listTexts(), (QStringList{u"alpha"_s, u"beta"_s}));
    QCOMPARE(window.highlightedRow(), 1);
    QCOMPARE(folder.snapshot(), before);
}

// After the deletion the window shows the project it returned to, freshly
// loaded and highlighted, so that Delete is enabled; "default", with Delete
// disabled, when there is none to return to.
void TestProjectList::deleteAnsweredYes_data() {
    // The rows are clicked in the order given, and the last one is the project deleted, which is
    // beta in each row of data.
    QTest::addColumn<QList<int>>("selects");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<QString>("targetAfter");
    QTest::addColumn<int>("highlightAfter"); // the listed project returned to, -1 for default

    QTest::newRow("back to the project selected before") << QList<int>{0, 1} << "alpha"
                                                         << "/games/alpha" << 0;
    QTest::newRow("back to default after the first select") << QList<int>{1} << "default"
                                                            << "" << -1;
    // The first click gives previous "default" and current beta; the second selects beta again and
    // makes it the previous one too. The project to return to is then the one being deleted, so
    // the window has to fall back to "default".
    QTest::newRow("project before is the deleted one") << QList<int>{1, 1} << "default"
                                                       << "" << -1;
}

void TestProjectList::deleteAnsweredYes() {
    QFETCH(QList<int>, selects);
    QFETCH(QString, shownAfter);
    QFETCH(QString, targetAfter);
    QFETCH(int, highlightAfter);

    DataFolder folder;
    writeTwoProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    for (const int row : selects)
        window.clickEntry(row);
    // Read after the selects, so the comparison below is about the deletion alone: beta's section,
    // with its target, outlives the project.
    const QByteArray index = folder.read(indexFile);
    window.deleteProject(true);

    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(window.listTexts(), QStringList{u"alpha"_s});
    QCOMPARE(window.highlightedRow(), highlightAfter);
    QCOMPARE(window.button(Names::deleteButton)->isEnabled(), highlightAfter >= 0);
    QCOMPARE(window.statusText(), u"Deleted \"beta\""_s);
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\n"));
    QVERIFY(!folder.exists(u"config/beta.ini"_s));
    QVERIFY(folder.exists(u"config/alpha.ini"_s));
    QCOMPARE(folder.read(indexFile), index); // the section stays
    QCOMPARE(window.form.session().currentName(), shownAfter);
    QCOMPARE(window.caption(Names::activeProjectPanel), shownAfter);
    QCOMPARE(window.caption(Names::targetPanel), targetAfter);
    // "default" has no settings file here, so its 40000 is the value the window shows when nothing
    // is stored. A leftover 2222 would mean that the deleted project's fields were never reloaded.
    QCOMPARE(window.field(Names::cyclesEdit)->value(),
             shownAfter == u"alpha"_s ? u"1111"_s : u"40000"_s);
    QVERIFY(!window.button(Names::cancelButton)->isEnabled());
}

// After New, Cancel and Save the highlighted entry may name another project
// than the one shown; deleting would drop that entry and the shown project's
// file together.
void TestProjectList::deleteOfAnEntryNotShownIsRefused() {
    DataFolder folder;
    writeTwoProjects(folder);
    // "default" gets a settings file so that a wrong deletion would have something to remove and
    // the snapshot would show it.
    folder.write(u"config/default.ini"_s, "[cpu]\r\ncycles=3333\r\n");
    MainWindowHarness window;
    QVERIFY(window.start()); // "default" shown, not listed
    // The detour through New and Cancel is needed: at start-up Save is disabled, and only after
    // the Cancel can "default" be saved, which in turn enables Delete.
    window.newProject(u"gamma"_s);
    window.button(Names::cancelButton)->click(); // back to "default"
    window.button(Names::saveButton)->click();   // Save enables Delete
    // A highlight that moved without a select (no click, no key).
    window.list()->setCurrentIndex(window.list()->model()->index(0, 0));
    QCOMPARE(window.form.session().currentName(), u"default"_s);
    QCOMPARE(window.highlightedRow(), 0);
    QVERIFY(window.button(Names::deleteButton)->isEnabled());
    const Files before = folder.snapshot();

    // No answer is prepared, because the refusal has to come before the confirmation opens. The
    // status bar then names the project shown, which is the one that is not highlighted.
    window.button(Names::deleteButton)->click();

    QVERIFY(!window.deleteConfirmation->isVisible());
    QCOMPARE(window.listTexts(), (QStringList{u"alpha"_s, u"beta"_s}));
    QCOMPARE(folder.snapshot(), before);
    QVERIFY(window.statusText().contains(u"\"default\""_s));
}

void TestProjectList::configFileThatCannotBeDeletedStaysSilently() {
    DataFolder folder;
    folder.write(listFile, "alpha\r\nbeta\r\n");
    // Writing a file below it turns config/beta.ini into a folder with something in it, which
    // cannot be removed the way a file is. The list entry goes all the same and no message
    // appears.
    folder.write(u"config/beta.ini/keep"_s, "x"); // a folder where the file should be
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1);
    window.deleteProject(true);

    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(window.listTexts(), QStringList{u"alpha"_s});
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\n"));
    QCOMPARE(folder.read(u"config/beta.ini/keep"_s), QByteArray("x"));
}

// A full disk stops the list write; the project's file is removed only
// after it, so the entry and its file stay together. The project stays
// current: a Save then stores it, not the one Delete would have returned to. The long entry makes
// the list larger than the lock file, which must still be written.
void TestProjectList::deleteWhoseListCannotBeWrittenKeepsTheProject() {
    DataFolder folder;
    writeTwoProjects(folder);
    // Without beta the list would still take 4105 bytes: 7 for alpha's line and 4098 for the long
    // one. That is well over the limit of 1024 set below, so the write must fail, while smaller
    // files still fit.
    folder.write(listFile, "alpha\r\nbeta\r\n" + QByteArray(4096, 'z') + "\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1);
    const Files before = folder.snapshot();
    {
        // The limit lasts only as long as this object. The block ends it before the checks, so
        // that the Save further down can write the list again.
        const FileSizeLimit diskFull(1024);
        window.deleteProject(true);
    }

    QCOMPARE(window.messages.errors(),
             QStringList{u"Cannot create the file %1."_s.arg(folder.path(listFile))});
    QCOMPARE(folder.read(u"config/beta.ini"_s), QByteArray("[cpu]\r\ncycles=2222\r\n"));
    // Equal snapshots also mean that the failed write left the old list whole, neither cut short
    // nor with a temporary file beside it.
    QCOMPARE(folder.snapshot(), before);
    QCOMPARE(window.listTexts(), (QStringList{u"alpha"_s, u"beta"_s, QString(4096, u'z')}));
    QCOMPARE(window.caption(Names::activeProjectPanel), u"beta"_s);

    window.button(Names::saveButton)->click(); // Save stores the project shown
    // The one message is still that of the failed deletion; the Save adds none.
    QCOMPARE(window.messages.errors().size(), 1);
    // Only the beginning is compared, because the Save adds the window's other settings behind the
    // cycles line.
    QVERIFY(folder.read(u"config/beta.ini"_s).startsWith("[cpu]\r\ncycles=2222\r\n"));
    QCOMPARE(folder.read(u"config/alpha.ini"_s), QByteArray("[cpu]\r\ncycles=1111\r\n"));
    // "default" was the project before beta, and so the one a finished deletion would have
    // returned to. A file for it would mean that the session had moved on although the deletion
    // failed.
    QVERIFY(!folder.exists(u"config/default.ini"_s));
}

void TestProjectList::targetPickers() {
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    // The answers are laid out before the clicks, since each click runs its picker to the end. The
    // folder chosen second replaces the file in the same caption: a project has one target, of
    // either kind.
    window.pickers->fileAnswers = {folder.path(u"GAME.EXE"_s)};
    window.pickers->folderAnswers = {u"/srv/dos"_s};
    window.button(Names::targetFileButton)->click();
    QCOMPARE(window.caption(Names::targetPanel), folder.path(u"GAME.EXE"_s));
    window.button(Names::targetFolderButton)->click();
    QCOMPARE(window.caption(Names::targetPanel), u"/srv/dos"_s);
    QCOMPARE(folder.snapshot(), Files{}); // only Save stores the target
}

void TestProjectList::cancelledPickersChangeNothing() {
    DataFolder folder;
    // The two flags tick the boxes that enable the DOSBox and the language file buttons. click()
    // does nothing on a disabled button, so without them fewer than three file pickers would open.
    folder.write(indexFile, "[default]\r\nfile=1\r\nlang=1\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    const Files before = folder.snapshot();
    const QString directory = QDir::currentPath();
    // No answers are set, and a picker without one counts as cancelled. Of the four clicks three
    // open a file picker and one the folder picker, which the recorded start paths below confirm.
    for (const char* name : {Names::targetFileButton, Names::targetFolderButton,
                             Names::dosboxButton, Names::languageFileButton})
        window.button(name)->click();

    QCOMPARE(window.pickers->initialPaths.size(), 3);
    QCOMPARE(window.pickers->initialFolders, QStringList{QDir::homePath()});
    QCOMPARE(window.caption(Names::targetPanel), QString());
    // The index has no [global] section here, and "none" is the path the session holds in that
    // case. The cancelled picker must not replace it with an empty one.
    QCOMPARE(window.form.session().dosboxPath(), u"none"_s);
    QCOMPARE(window.button(Names::languageFileButton)->text(), u"File"_s);
    QCOMPARE(QDir::currentPath(), directory);
    QCOMPARE(folder.snapshot(), before);
}

void TestProjectList::fileDialogRemembersTheLastFileAndMovesTheCurrentDirectory() {
    DataFolder folder;
    folder.makeFolder(u"bin"_s);
    folder.makeFolder(u"games"_s);
    folder.write(indexFile, "[default]\r\nfile=1\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    const QString executable = folder.path(u"bin/dosbox"_s);
    const QString game = folder.path(u"games/GAME.EXE"_s);
    // The answers are used up in order: the executable for the first click, the game for the
    // second. The third click finds none left and is a cancel.
    window.pickers->fileAnswers = {executable, game};
    window.button(Names::dosboxButton)->click();
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), folder.path(u"bin"_s));
    window.button(Names::targetFileButton)->click();
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), folder.path(u"games"_s));
    window.button(Names::targetFileButton)->click(); // cancelled

    // Both buttons share one memory: the target's picker opens at the executable chosen before it,
    // and then at its own last choice. Before any choice the home folder is used. The cancelled
    // third picker opens at the game but changes neither the memory nor the current directory.
    QCOMPARE(window.pickers->initialPaths, (QStringList{QDir::homePath(), executable, game}));
    QCOMPARE(QDir::toNativeSeparators(QDir::currentPath()), folder.path(u"games"_s));
    // The data folder stays where start-up found it.
    QCOMPARE(indexValue(folder, "global", "filename"), executable.toLocal8Bit());
}

void TestProjectList::dosboxExecutableIsStoredAtOnce() {
    DataFolder folder;
    folder.write(indexFile, "[default]\r\nfile=1\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    // The path need not exist: it is stored as chosen, in the session and under [global], without
    // a Save. Since it belongs to no single project, no list file appears.
    window.pickers->fileAnswers = {u"/opt/dosbox/dosbox"_s};
    window.button(Names::dosboxButton)->click();

    QCOMPARE(window.form.session().dosboxPath(), u"/opt/dosbox/dosbox"_s);
    QCOMPARE(indexValue(folder, "global", "filename"), QByteArray("/opt/dosbox/dosbox"));
    QVERIFY(!folder.exists(listFile));
}

void TestProjectList::tickingDirFromDosboxByHandKeepsThePath() {
    DataFolder folder;
    // There is a stored path but no file key for "default", so the box starts out unticked and the
    // button disabled.
    folder.write(indexFile, "[global]\r\nfilename=/opt/dosbox/dosbox\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    QTest::mouseClick(window.box(Names::chosenDosboxBox), Qt::LeftButton);

    QVERIFY(window.button(Names::dosboxButton)->isEnabled());
    // The session's path is empty after the tick while the index keeps its filename. Ticking by
    // hand thus writes the project's flag only, 1 and later 0, and the stored path is still there
    // at the end.
    QCOMPARE(window.form.session().dosboxPath(), QString());
    QCOMPARE(indexValue(folder, "default", "file"), QByteArray("1"));
    QTest::mouseClick(window.box(Names::chosenDosboxBox), Qt::LeftButton);
    QVERIFY(!window.button(Names::dosboxButton)->isEnabled());
    QCOMPARE(indexValue(folder, "default", "file"), QByteArray("0"));
    QCOMPARE(indexValue(folder, "global", "filename"), QByteArray("/opt/dosbox/dosbox"));
}

void TestProjectList::languageFileIsWrittenBeforeTheCaption() {
    DataFolder folder;
    folder.makeFolder(u"config"_s);
    folder.write(listFile, "alpha\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    // Ticking the box writes lang=1 to alpha's section at once. The language file chosen next goes
    // to [global], so it is shared by the projects, while the flag belongs to this one.
    QTest::mouseClick(window.box(Names::languageBox), Qt::LeftButton);
    window.pickers->fileAnswers = {u"/lang/german.lng"_s};
    window.button(Names::languageFileButton)->click();

    QCOMPARE(window.button(Names::languageFileButton)->text(), u"/lang/german.lng"_s);
    QCOMPARE(indexValue(folder, "global", "langname"), QByteArray("/lang/german.lng"));
    QCOMPARE(indexValue(folder, "alpha", "lang"), QByteArray("1"));
    QVERIFY(!folder.exists(u"config/alpha.ini"_s)); // the project's file waits for Save
    // Only now does the chosen path reach the project's own settings, as the language key of its
    // [dosbox] section.
    window.button(Names::saveButton)->click();
    QCOMPARE(iniValue(folder.read(u"config/alpha.ini"_s), "dosbox", "language"),
             QByteArray("/lang/german.lng"));
}

void TestProjectList::languageFileWriteFailureKeepsTheCaption() {
    DataFolder folder;
    folder.write(indexFile, "[default]\r\nlang=1\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    // The index must be readable at start-up, because its lang=1 enables the button. It is swapped
    // for a folder only afterwards, so that the write made by the picker is the first thing to
    // fail.
    QFile::remove(folder.path(indexFile));
    folder.makeFolder(indexFile);
    window.pickers->fileAnswers = {u"/lang/german.lng"_s};
    window.button(Names::languageFileButton)->click();

    QCOMPARE(window.messages.errors(),
             QStringList{u"Cannot write to %1."_s.arg(folder.path(indexFile))});
    // The caption keeps its old text because it is set after the write has succeeded. A button
    // that named the new file here would show a choice that is stored nowhere.
    QCOMPARE(window.button(Names::languageFileButton)->text(), u"File"_s);
    QVERIFY(QFileInfo(folder.path(indexFile)).isDir());
}

// QTEST_MAIN makes the QApplication that the widgets need. The include after it brings in the
// meta-object code that Q_OBJECT calls for when the class is declared in a .cpp file, and its name
// has to follow this file's name.
QTEST_MAIN(TestProjectList)
#include "tst_project_list.moc"
