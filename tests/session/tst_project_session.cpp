// The session's operations on a real data folder, without any window: what
// each one reads and writes, the state it leaves, and what it tells its views.

#include "session/project_session.h"
#include "store/error.h"
#include "store/list_update.h"
#include "support/data_folder.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"
#include "support/replacement_counter.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::FileSizeLimit;
using kelvarin::test::rawBytes;
using kelvarin::test::writeBytes;
using Files = QMap<QString, QByteArray>;

namespace {

// The two files the session keeps in the data folder: the list has an entry per line, ended by CR
// LF, the index a section per project beside [default] and [global]. The names are relative to the
// folder, so they serve both as write paths and as keys of the snapshot maps.
const QString listFile = u"projekt.dat"_s;
const QString indexFile = u"projekt.INI"_s;

// The enabled project controls as a text: New, Save, Delete, Autoexec,
// Cancel, list.
QString controlsText(const ProjectControls& controls) {
    QString text;
    // The order of this list is the order of the digits the data rows expect, so a control moved
    // here changes the meaning of all those texts.
    for (bool enabled : {controls.newButton, controls.saveButton, controls.deleteButton,
                         controls.autoexecButton, controls.cancelButton, controls.projectList})
        text += enabled ? u'1' : u'0';
    return text;
}

// A data folder as the program leaves it: its config folder made.
class DataFolderWithConfig : public kelvarin::test::DataFolder {
public:
    // Tests can write "config/..." files right after construction. The folder on its own leaves no
    // trace in a snapshot, which holds files only: a folder with just a list compares equal to a
    // map with just the list.
    DataFolderWithConfig() { makeFolder(u"config"_s); }
};

// Two listed projects with a cycles value each; alpha has a target.
void writeTwoProjects(const DataFolderWithConfig& folder) {
    // Row 0 is alpha and row 1 is beta, which the tests rely on when they select by number.
    // "default" is neither listed nor given a file here, and beta has no section in the index, so
    // only alpha brings a target.
    folder.write(listFile, "alpha\r\nbeta\r\n");
    folder.write(u"config/alpha.ini"_s, "[cpu]\r\ncycles=1111\r\n");
    folder.write(u"config/beta.ini"_s, "[cpu]\r\ncycles=2222\r\n");
    folder.write(indexFile, "[alpha]\r\nfiledir=/dos/alpha\r\n");
}

} // namespace

// Drives a session directly through its calls and checks the folder's bytes, the edit state and
// the signals after each operation. Qt Test runs the private slots and pairs a test with its rows
// by the "_data" ending of the name. Tests that need a session build their own folder and session,
// so no test depends on what another left. Where a second window matters, the test writes the list
// file itself after start-up, behind the session's back.
class TestProjectSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importedProjectsAreListedAndNamed_data();
    void importedProjectsAreListedAndNamed();
    void controlsFollowTheEditState_data();
    void controlsFollowTheEditState();
    void startUpShowsDefaultAndHighlightsNoOtherEntry();
    void selectLoadsTheProject();
    void selectWithoutHighlightRaisesTheListIndexError();
    void selectRefusesAnEntryThatCannotNameAProject();
    void newThenSaveCreatesTheProject();
    void failedSaveKeepsCreatingAndAddsTheEntryOnce();
    void saveAfterCreatingNoLongerMovesTheHighlight();
    void cancelReturnsToThePreviousProject();
    void deleteRemovesEntryAndFileThenShowsThePreviousProject();
    void deleteIsRefusedWhileAnotherEntryIsHighlighted();
    void deleteWhoseListCannotBeWrittenKeepsTheProject();
    void flagIsStoredOnlyWhenItChanges();
    void saveRefusesANewNameListedMeanwhile();
    void entriesNamingOneFileStayListed();
    void deleteKeepsAFileAnotherEntryNames();
    void saveAddsItsEntryToTheListAsStored();
    void saveKeepsTheHighlightOnItsEntry();
    void deleteRemovesItsEntryFromTheListAsStored();
    void saveTakesOverALockOfAnEndedProcess();
    void saveChecksEveryValueBeforeTheFirstWrite_data();
    void saveChecksEveryValueBeforeTheFirstWrite();
    void firstSaveCreatesTheConfigFolder();
    void unchangedValuesKeepTheirBytes_data();
    void unchangedValuesKeepTheirBytes();
    void entryThatNamesNoFileIsNotOpened_data();
    void entryThatNamesNoFileIsNotOpened();
    void drivesAreStoredAtOnceOnlyForAListedProject_data();
    void drivesAreStoredAtOnceOnlyForAListedProject();
    void unstorableDrivesOfANewProjectAreRefusedAtOnce();
    void newProjectReplacesTheDriveKeysLeftInItsSection_data();
    void newProjectReplacesTheDriveKeysLeftInItsSection();
    void startUpShowsTheDrivesStoredForDefault_data();
    void startUpShowsTheDrivesStoredForDefault();
};

void TestProjectSession::controlsFollowTheEditState_data() {
    QTest::addColumn<EditState>("state");
    QTest::addColumn<QString>("controls");
    // Read by position: New, Autoexec and the list are on, while Save, Delete and Cancel are off.
    // Only Creating turns Cancel on, and it turns the list off, so no other entry can be picked
    // before the new project is saved or cancelled. Restored differs from Selected in Delete
    // alone.
    QTest::newRow("idle") << EditState::Idle << u"100101"_s;
    QTest::newRow("selected") << EditState::Selected << u"111101"_s;
    QTest::newRow("creating") << EditState::Creating << u"010010"_s;
    QTest::newRow("restored") << EditState::Restored << u"110101"_s;
}

void TestProjectSession::controlsFollowTheEditState() {
    QFETCH(EditState, state);
    QFETCH(QString, controls);
    // The controls follow from the state alone, so no session or folder is needed here.
    QCOMPARE(controlsText(projectControlsFor(state)), controls);
}

void TestProjectSession::startUpShowsDefaultAndHighlightsNoOtherEntry() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    folder.write(u"config/default.ini"_s, "[cpu]\r\ncycles=3000\r\n");
    // This replaces the index that writeTwoProjects wrote, alpha's section included. The two flags
    // come from [default], but the program path comes from [global], so start-up has to read both
    // sections.
    folder.write(indexFile,
                 "[default]\r\nfile=1\r\nlang=1\r\n[global]\r\nfilename=/bin/dosbox\r\n");
    ProjectSession session;
    // The spies are attached before startUp, because its signals are sent during the call and a
    // later spy would miss them.
    QSignalSpy settings(&session, &ProjectSession::settingsLoaded);
    QSignalSpy highlight(&session, &ProjectSession::highlightRequested);

    session.startUp(folder.path());

    QCOMPARE(session.currentName(), u"default"_s);
    QCOMPARE(session.projectList()->entries(), (QByteArrayList{"alpha", "beta"}));
    // One report, not one for built-in values and a second for the file: a view fills its fields
    // once, with the 3000 of config/default.ini.
    QCOMPARE(settings.size(), 1);
    QCOMPARE(settings.at(0).at(0).value<EmulatorSettings>().cycles, u"3000"_s);
    QVERIFY(session.usesChosenDosbox());
    QCOMPARE(session.dosboxPath(), u"/bin/dosbox"_s);
    QVERIFY(session.usesLanguage());
    // "default" is not listed: nothing is highlighted.
    QCOMPARE(highlight.size(), 1);
    // Row -1 tells the view to clear the highlight. The signal is still sent, so a row highlighted
    // earlier does not stay marked.
    QCOMPARE(highlight.at(0).at(0).toInt(), -1);
    QCOMPARE(session.editState(), EditState::Idle);
}

void TestProjectSession::selectLoadsTheProject() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    // Attached after start-up, so entry 0 is the load of alpha and not that of "default".
    QSignalSpy settings(&session, &ProjectSession::settingsLoaded);

    QVERIFY(session.select(0));

    QCOMPARE(session.currentName(), u"alpha"_s);
    // select moves the current name to the previous one. Cancel and Delete go back to that name,
    // so it has to be right after each select.
    QCOMPARE(session.previousName(), u"default"_s);
    QCOMPARE(settings.at(0).at(0).value<EmulatorSettings>().cycles, u"1111"_s);
    QCOMPARE(session.target(), u"/dos/alpha"_s);
    QCOMPARE(session.editState(), EditState::Selected);
}

void TestProjectSession::selectWithoutHighlightRaisesTheListIndexError() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.select(1);
    try {
        // Unlike an entry that cannot name a project, which makes select return false, a row of -1
        // raises an error. QFAIL leaves the test function, so the checks below run only once the
        // error was caught.
        session.select(-1);
        QFAIL("no error");
    } catch (const Error& error) {
        QCOMPARE(error.message(), u"The index of the list exceeds its maximum (-1)"_s);
    }
    QCOMPARE(session.currentName(), u"beta"_s);
    // After select(1) the previous name was "default". That it is "beta" now shows the order
    // inside select: the current name is copied to the previous one before the row is checked, and
    // the error leaves that copy in place.
    QCOMPARE(session.previousName(), u"beta"_s);
}

void TestProjectSession::selectRefusesAnEntryThatCannotNameAProject() {
    DataFolderWithConfig folder;
    // Put into a path as it stands, this entry would lead out of the config folder:
    // config/../escape.ini lies beside the list.
    folder.write(listFile, "../escape\r\n");
    ProjectSession session;
    session.startUp(folder.path());
    QSignalSpy status(&session, &ProjectSession::statusChanged);

    // The refusal comes as a return value and a status text, not as an error, and it comes before
    // the session changes: name and edit state are those of start-up.
    QVERIFY(!session.select(0));

    QCOMPARE(session.currentName(), u"default"_s);
    QCOMPARE(status.size(), 1);
    // Only the start is compared, so the wording of the reason may change without touching this
    // test.
    QVERIFY(status.at(0).at(0).toString().startsWith(u"\"../escape\" cannot be opened: "_s));
    QCOMPARE(session.editState(), EditState::Idle);
}

void TestProjectSession::importedProjectsAreListedAndNamed_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("status");
    QTest::newRow("one") << QStringList{u"Keen"_s} << u"Imported: Keen"_s;
    // Three names are still given in full. With five, the text turns to the count and the first
    // three names, followed by dots.
    QTest::newRow("three named") << QStringList{u"A"_s, u"B"_s, u"C"_s} << u"Imported: A, B, C"_s;
    QTest::newRow("many: the first three and the count")
        << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}
        << u"Imported 5 projects: A, B, C, ..."_s;
}

// The list the import wrote is shown; the status bar stays one short line
// however many projects came in.
void TestProjectSession::importedProjectsAreListedAndNamed() {
    QFETCH(QStringList, names);
    QFETCH(QString, status);
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    const int listedBefore = session.projectList()->rowCount();
    // Stands in for the import: the new lines are appended to the file while the session still
    // holds the two rows it read at start-up. showImported gets only the names, so the rows
    // counted below can come only from reading the list again.
    folder.write(listFile, folder.read(listFile) + names.join(u"\r\n"_s).toUtf8() + "\r\n");
    QSignalSpy statusSpy(&session, &ProjectSession::statusChanged);

    session.showImported(names);

    QCOMPARE(session.projectList()->rowCount(), listedBefore + names.size());
    QCOMPARE(statusSpy.size(), 1);
    QCOMPARE(statusSpy.at(0).at(0).toString(), status);
}

void TestProjectSession::newThenSaveCreatesTheProject() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"gamma"_s);
    QCOMPARE(session.editState(), EditState::Creating);
    session.setTarget(u"/dos/gamma"_s);
    // Start from the defaults and change one value, so that 4444 in the file proves the Save took
    // the settings passed in and not the default of 40000.
    EmulatorSettings shown = defaultSettings();
    shown.cycles = u"4444"_s;
    QSignalSpy highlight(&session, &ProjectSession::highlightRequested);

    session.save(shown);

    // The new entry goes to the end, behind alpha at 0 and beta at 1. That makes it row 2, the row
    // the highlight is asked for below.
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\ngamma\r\n"));
    QVERIFY(folder.read(u"config/gamma.ini"_s).startsWith("[cpu]\r\ncycles=4444\r\n"));
    // Searched for within the index, since alpha's section stands before it. The lang flag is
    // written even when it is off.
    QVERIFY(folder.read(indexFile).contains("[gamma]\r\nfiledir=/dos/gamma\r\nlang=0\r\n"));
    QCOMPARE(highlight.size(), 1);
    QCOMPARE(highlight.at(0).at(0).toInt(), 2);
    QCOMPARE(session.editState(), EditState::Selected);
}

void TestProjectSession::failedSaveKeepsCreatingAndAddsTheEntryOnce() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"gamma"_s);
    // A folder of the same name blocks the file whatever rights the test runs with, root included,
    // which a read-only file would not do.
    QDir(folder.path()).mkdir(u"config/gamma.ini"_s); // the configuration file cannot be written

    // The session has to stay in Creating: the second Save then still counts gamma as new and
    // lists it. A session that moved on to Selected would treat it as a project listed already.
    QVERIFY_THROWS_EXCEPTION(Error, session.save(defaultSettings()));
    QCOMPARE(session.editState(), EditState::Creating);
    QDir(folder.path()).rmdir(u"config/gamma.ini"_s);
    session.save(defaultSettings());

    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\ngamma\r\n"));
    QCOMPARE(session.editState(), EditState::Selected);
}

// Once saved, the project is no longer being created: a later Save of a
// selected project leaves the highlight where the user put it.
void TestProjectSession::saveAfterCreatingNoLongerMovesTheHighlight() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"gamma"_s);
    session.save(defaultSettings());
    QVERIFY(session.select(0));
    // Attached after the first Save and the select, which may ask for highlights of their own.
    // What is counted is the second Save alone.
    QSignalSpy highlight(&session, &ProjectSession::highlightRequested);

    session.save(defaultSettings());

    QCOMPARE(highlight.size(), 0);
    // mayDelete holds when the given row is that of the current project. It would fail here if the
    // session still took gamma for the one being created.
    QVERIFY(session.mayDelete(0));
}

void TestProjectSession::cancelReturnsToThePreviousProject() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    // Makes alpha the project to return to. Without this select, Cancel would go back to
    // "default", which is not listed and so could not be deleted.
    session.select(0);
    session.beginNewProject(u"gamma"_s);
    QSignalSpy settings(&session, &ProjectSession::settingsLoaded);

    QSignalSpy highlight(&session, &ProjectSession::highlightRequested);

    // Cancel loads the previous project again from its file, which is why a settings report with
    // alpha's 1111 follows. New itself writes nothing, so there is nothing on disk to undo.
    session.cancel();

    QCOMPARE(session.currentName(), u"alpha"_s);
    QCOMPARE(settings.at(0).at(0).value<EmulatorSettings>().cycles, u"1111"_s);
    // Listed and highlighted again: Delete is enabled at once.
    QCOMPARE(session.editState(), EditState::Selected);
    // The last request is what counts, since it decides where the highlight ends up; how many came
    // before is left open.
    QCOMPARE(highlight.last().at(0).toInt(), 0);
    QVERIFY(session.mayDelete(0));
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\n"));
    QVERIFY(!QFile::exists(folder.path(u"config/gamma.ini"_s)));
}

void TestProjectSession::deleteRemovesEntryAndFileThenShowsThePreviousProject() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    // The order of the two selects sets up the result: beta becomes current and alpha previous, so
    // deleting beta has a listed project to fall back to.
    session.select(0);
    session.select(1);
    QVERIFY(session.mayDelete(1));

    session.deleteProject(1);

    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\n"));
    QVERIFY(!QFile::exists(folder.path(u"config/beta.ini"_s)));
    QCOMPARE(session.currentName(), u"alpha"_s);
    // The fallback is a full load, not just a change of name: the target comes from alpha's
    // section, and row 0 can be deleted at once.
    QCOMPARE(session.target(), u"/dos/alpha"_s);
    QCOMPARE(session.editState(), EditState::Selected);
    QVERIFY(session.mayDelete(0));
}

void TestProjectSession::deleteIsRefusedWhileAnotherEntryIsHighlighted() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.select(0);
    QSignalSpy status(&session, &ProjectSession::statusChanged);

    // The row passed is the highlighted one, beta, while alpha is current. Deleting either would
    // be a guess, so the call refuses, and its message names the current project, the one that
    // Delete would remove.
    QVERIFY(!session.mayDelete(1));

    QCOMPARE(status.at(0).at(0).toString(),
             u"\"alpha\" is not deleted: select it in the list first"_s);
}

// The list is written before the configuration file is removed: when the
// list cannot be written (here a full disk), the entry and its file stay
// together, and the project stays current. The long entry makes the list larger than the lock file,
// which must still be written.
void TestProjectSession::deleteWhoseListCannotBeWrittenKeepsTheProject() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    // Without beta the list would still take 7 + 4098 = 4105 bytes, well over the limit of 1024
    // set below. With only the two short names the list would fit and the Save of the list would
    // succeed.
    folder.write(listFile, "alpha\r\nbeta\r\n" + QByteArray(4096, 'z') + "\r\n");
    const Files before = folder.snapshot();
    ProjectSession session;
    session.startUp(folder.path());
    QVERIFY(session.select(1));

    try {
        // Local to the try block, so it is destroyed as the error leaves the block, before the
        // handler and the checks below run.
        const FileSizeLimit diskFull(1024);
        session.deleteProject(1);
        QFAIL("no error");
    } catch (const Error& error) {
        QCOMPARE(error.message(), u"Cannot create the file %1/projekt.dat"_s.arg(folder.path()));
    }
    QCOMPARE(folder.read(u"config/beta.ini"_s), QByteArray("[cpu]\r\ncycles=2222\r\n"));
    // The whole folder is compared, which also shows that neither a lock file nor a half-written
    // copy of the list is left behind.
    QCOMPARE(folder.snapshot(), before);
    QCOMPARE(session.projectList()->entries(),
             (QByteArrayList{"alpha", "beta", QByteArray(4096, 'z')}));
    QCOMPARE(session.currentName(), u"beta"_s); // the project the window still shows
    QCOMPARE(session.editState(), EditState::Selected);
}

void TestProjectSession::flagIsStoredOnlyWhenItChanges() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    QSignalSpy changed(&session, &ProjectSession::usesChosenDosboxChanged);

    // The index has no [default] section, and a missing flag counts as off. Setting it to off must
    // neither add the section nor send the signal.
    session.setUsesChosenDosbox(false); // already unticked: nothing to store
    QCOMPARE(folder.read(indexFile), QByteArray("[alpha]\r\nfiledir=/dos/alpha\r\n"));
    session.setUsesChosenDosbox(true);

    // The spy watched both calls, so a count of one means that only the second was taken as a
    // change.
    QCOMPARE(changed.size(), 1);
    // The flag goes into a new section at the end, and the bytes before it stay as they were.
    QCOMPARE(folder.read(indexFile),
             QByteArray("[alpha]\r\nfiledir=/dos/alpha\r\n[default]\r\nfile=1\r\n"));
}

namespace {

// A configuration file that holds every setting, so that a Save of the
// values as loaded has nothing to add; LANGUAGE and CYCLES stand for the
// row's bytes.
QByteArray completeConfig(const QByteArray& cycles, const QByteArray& language) {
    // Some values differ from the defaults on purpose, such as adlib=false and autolock=true. A
    // Save that wrote defaults instead of the loaded values would then change the bytes and be
    // noticed.
    return "[cpu]\r\ncycles=" + cycles +
           "\r\n[sblaster]\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma=5\r\nenabled=true\r\n"
           "adlib=false\r\ncms=false\r\n[speaker]\r\nsinewave=false\r\ntandy=false\r\n[dos]\r\n"
           "emssize=4\r\nxmssize=8\r\n[sdl]\r\nsensitivity=100\r\nfullscreen=false\r\n"
           "autolock=true\r\n[dosbox]\r\nlanguage=" +
           language + "\r\n";
}

// What a first Save of a project with the default settings writes.
const QByteArray newConfig =
    "[cpu]\r\ncycles=40000\r\n[sblaster]\r\nbase=220\r\nirq=7\r\ndma=1\r\nhdma=5\r\n"
    "enabled=true\r\nadlib=true\r\ncms=false\r\n[speaker]\r\nsinewave=false\r\ntandy=false\r\n"
    "[dos]\r\nemssize=4\r\nxmssize=8\r\n[sdl]\r\nsensitivity=100\r\nfullscreen=false\r\n"
    "autolock=false\r\n[dosbox]\r\nlanguage=\r\n";

// The settings a start-up or a select reported last.
EmulatorSettings lastLoaded(const QSignalSpy& settings) {
    // The spy must hold at least one report, since constLast needs a list that is not empty. The
    // last one is taken because start-up reports the settings of "default" before a select reports
    // those of the row.
    return settings.constLast().at(0).value<EmulatorSettings>();
}

// Starts the session on `folder`, selects `row` and saves the settings the
// select loaded, untouched, as a user clicking Save right away does. False
// when the select is refused.
bool saveAsLoaded(ProjectSession& session, const QString& folder, int row) {
    // Attached before start-up, so both loads are recorded. After a select that succeeded, the
    // last entry belongs to the chosen row.
    QSignalSpy settings(&session, &ProjectSession::settingsLoaded);
    session.startUp(folder);
    if (!session.select(row))
        return false;
    // The row goes along as the highlighted one, so the Save can ask for it to be moved if the
    // list has changed on disk.
    session.save(lastLoaded(settings), row);
    return true;
}

} // namespace

// Another window may list the new name (in any letter case) between the name
// dialog and the Save: the Save then writes nothing, or the new project
// would take over that one's files.
void TestProjectSession::saveRefusesANewNameListedMeanwhile() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"\u00c9clair"_s);
    // The literal is split because "C" is a hexadecimal digit: written in one piece, the escape
    // would run on into the name. The entry reads as the new name in capitals, so the two differ
    // in letter case alone.
    folder.write(listFile, "alpha\r\nbeta\r\n\xc3\x89"
                           "CLAIR\r\n");
    folder.write(u"config/\u00c9CLAIR.ini"_s, "[cpu]\r\ncycles=7\r\n");
    // Taken after the other window's writes, so any difference found later comes from the refused
    // Save.
    const Files before = folder.snapshot();

    try {
        session.save(defaultSettings());
        QFAIL("no error");
    } catch (const Error& error) {
        QCOMPARE(error.message(), u"A project named \"\u00c9clair\" is listed already (letter "
                                  "case does not count)."_s);
    }
    QCOMPARE(folder.snapshot(), before);
    // Still Creating, so both Save and Cancel stay offered and the name is not taken as listed.
    QCOMPARE(session.editState(), EditState::Creating);
}

// A list that holds two entries of one file (written by an earlier version
// or by hand) keeps them through a Save.
void TestProjectSession::entriesNamingOneFileStayListed() {
    DataFolderWithConfig folder;
    folder.write(listFile, "Doom\r\nDOOM\r\n");
    // With a complete file and an index section that has both keys, the Save has nothing to add.
    // Any difference would come from the second spelling, for example a new config/DOOM.ini or a
    // [DOOM] section.
    folder.write(u"config/Doom.ini"_s, completeConfig("3000", ""));
    folder.write(indexFile, "[Doom]\r\nfiledir=/games/doom\r\nlang=0\r\n");
    const Files before = folder.snapshot();
    ProjectSession session;
    // Row 1 is "DOOM", while file and section are spelt "Doom": the spelling in the list is not
    // the one on disk.
    QVERIFY(saveAsLoaded(session, folder.path(), 1));

    QCOMPARE(folder.snapshot(), before);
    QCOMPARE(session.projectList()->entries(), (QByteArrayList{"Doom", "DOOM"}));
}

void TestProjectSession::deleteKeepsAFileAnotherEntryNames() {
    DataFolderWithConfig folder;
    folder.write(listFile, "Doom\r\nDOOM\r\n");
    folder.write(u"config/Doom.ini"_s, "[cpu]\r\ncycles=3000\r\n");
    folder.write(indexFile, "[Doom]\r\nfiledir=/games/doom\r\n");
    ProjectSession session;
    session.startUp(folder.path());
    QVERIFY(session.select(1));

    // Removes the line "DOOM" only. The line "Doom" still leads to the same configuration file, so
    // removing that file would take the settings away from a project that stays listed.
    session.deleteProject(1);

    QCOMPARE(folder.snapshot(), (Files{{listFile, "Doom\r\n"},
                                       {u"config/Doom.ini"_s, "[cpu]\r\ncycles=3000\r\n"},
                                       {indexFile, "[Doom]\r\nfiledir=/games/doom\r\n"}}));
    QVERIFY(session.select(0));
    session.deleteProject(0);
    // With the last entry for it gone, the configuration file goes too. The list remains as an
    // empty file, and the index keeps its section, as after any Delete here.
    QCOMPARE(folder.snapshot(),
             (Files{{listFile, ""}, {indexFile, "[Doom]\r\nfiledir=/games/doom\r\n"}}));
}

// Another window saved a project after this one read the list: this Save adds
// its entry to the list as stored, and shows that list.
void TestProjectSession::saveAddsItsEntryToTheListAsStored() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"fromA"_s);
    // The session has read two rows by now. If it wrote those back with its own entry added, fromB
    // would be lost.
    folder.write(listFile, "alpha\r\nbeta\r\nfromB\r\n");
    QSignalSpy highlight(&session, &ProjectSession::highlightRequested);

    session.save(defaultSettings());

    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\nfromB\r\nfromA\r\n"));
    QCOMPARE(session.projectList()->entries(), (QByteArrayList{"alpha", "beta", "fromB", "fromA"}));
    QCOMPARE(highlight.size(), 1);
    // Row 3 in the stored list, not row 2, where fromA would stand in the list this session read
    // at start-up.
    QCOMPARE(highlight.at(0).at(0).toInt(), 3);
}

void TestProjectSession::saveKeepsTheHighlightOnItsEntry() {
    DataFolderWithConfig folder;
    folder.write(listFile, "alpha\r\nbeta\r\nbeta\r\n");
    ProjectSession session;
    session.startUp(folder.path());
    // The second of two equal entries. There is no config/beta.ini either: a listed project
    // without a file can still be selected.
    QVERIFY(session.select(2));
    folder.write(listFile, "zeta\r\nalpha\r\nbeta\r\nbeta\r\n");
    QSignalSpy highlight(&session, &ProjectSession::highlightRequested);

    // Row 2 is counted in the list as the session read it. In the stored list zeta has moved
    // everything down by one, and row 2 is now the first beta. The name alone would fit both, so
    // the Save has to keep which of the equal entries was meant: the second one, now at row 3.
    session.save(defaultSettings(), 2);

    QCOMPARE(folder.read(listFile), QByteArray("zeta\r\nalpha\r\nbeta\r\nbeta\r\n"));
    QCOMPARE(session.projectList()->entries(), (QByteArrayList{"zeta", "alpha", "beta", "beta"}));
    QCOMPARE(highlight.size(), 1);
    QCOMPARE(highlight.at(0).at(0).toInt(), 3);
}

void TestProjectSession::deleteRemovesItsEntryFromTheListAsStored() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    QVERIFY(session.select(1));
    folder.write(listFile, "alpha\r\nfromB\r\nbeta\r\n");

    // In the stored list row 1 is fromB by now. Using the number without matching the name would
    // take the other window's project off the list and leave beta in it.
    session.deleteProject(1);

    QCOMPARE(folder.snapshot(), (Files{{listFile, "alpha\r\nfromB\r\n"},
                                       {u"config/alpha.ini"_s, "[cpu]\r\ncycles=1111\r\n"},
                                       {indexFile, "[alpha]\r\nfiledir=/dos/alpha\r\n"}}));
    QCOMPARE(session.projectList()->entries(), (QByteArrayList{"alpha", "fromB"}));
}

// A window killed during a Save leaves its lock file; the next Save takes it
// over instead of waiting for a process that is gone.
void TestProjectSession::saveTakesOverALockOfAnEndedProcess() {
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    QProcess ended;
    ended.start(u"true"_s);
    QVERIFY(ended.waitForStarted());
    // Read while the process is known to Qt: after waitForFinished, processId returns 0 and the
    // number would be lost.
    const qint64 pid = ended.processId();
    QVERIFY(ended.waitForFinished());
    const StorePaths paths = StorePaths::fromStartDir(folder.path());
    // Process number, program name and host name, a line each. The host has to be this machine,
    // because a process number says nothing about a process running elsewhere, and such a lock
    // could not be taken for abandoned.
    writeBytes(listLockPath(paths),
               QByteArray::number(pid) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"gamma"_s);

    session.save(defaultSettings());

    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\ngamma\r\n"));
    // The lock is released after the Save as well, so the next one finds no file in its way.
    QVERIFY(!QFileInfo::exists(listLockPath(paths)));
}

void TestProjectSession::saveChecksEveryValueBeforeTheFirstWrite_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("cycles");
    QTest::addColumn<QString>("message"); // %1: the data folder
    const QString text =
        u"Nothing was saved: the value of \"%1\" in [%2] of %3 cannot be stored, it contains "
        "a line break."_s;
    // This form of arg fills all places in one pass, so the "%1" that comes in with the third
    // argument is not replaced here. It is left for the test, which puts the path of its data
    // folder there.
    QTest::newRow("target with a line break")
        << u"/dos/a\r\nb"_s << u"3000"_s << text.arg(u"filedir"_s, u"gamma"_s, u"%1/projekt.INI"_s);
    QTest::newRow("setting with a line feed")
        << u"/dos/gamma"_s << u"30\n00"_s
        << text.arg(u"cycles"_s, u"cpu"_s, u"%1/config/gamma.ini"_s);
}

void TestProjectSession::saveChecksEveryValueBeforeTheFirstWrite() {
    QFETCH(QString, target);
    QFETCH(QString, cycles);
    QFETCH(QString, message);
    DataFolderWithConfig folder;
    writeTwoProjects(folder);
    // The two rows put the bad value into different files, the target into the index and cycles
    // into the configuration file. An unchanged folder in both cases means that all values are
    // checked first: checking just before each file is written would leave the other file, or the
    // list entry, behind for one of them.
    const Files before = folder.snapshot();
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"gamma"_s);
    session.setTarget(target);
    EmulatorSettings shown = defaultSettings();
    shown.cycles = cycles;

    try {
        session.save(shown);
        QFAIL("no error");
    } catch (const Error& error) {
        QCOMPARE(error.message(), message.arg(folder.path()));
    }
    QCOMPARE(folder.snapshot(), before);
    QCOMPARE(session.editState(), EditState::Creating);
    QCOMPARE(session.projectList()->entries(), (QByteArrayList{"alpha", "beta"}));
}

void TestProjectSession::firstSaveCreatesTheConfigFolder() {
    DataFolderWithConfig folder;
    // rmdir removes only an empty folder, so this relies on nothing having been written into it
    // yet.
    QVERIFY(QDir(folder.path()).rmdir(u"config"_s));
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"gamma"_s);
    session.setTarget(u"/dos/gamma"_s);

    session.save(defaultSettings());

    // Exactly three files: the folder is made along the way, the index starts with the project's
    // own section, and no lock file remains.
    QCOMPARE(folder.snapshot(),
             (Files{{listFile, "gamma\r\n"},
                    {u"config/gamma.ini"_s, newConfig},
                    {indexFile, "[gamma]\r\nfiledir=/dos/gamma\r\nlang=0\r\n"}}));
    QCOMPARE(session.editState(), EditState::Selected);
}

// Values the window shows otherwise than stored (bytes that are no text in
// the locale's encoding, more than a read returns) go back as they were
// stored when the user did not change them.
void TestProjectSession::unchangedValuesKeepTheirBytes_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("cycles");
    QTest::addColumn<QByteArray>("language");
    // Text such as "/games/sp\xe4\xdfe" is not valid UTF-8. In a UTF-8 locale those bytes are
    // shown as replacement characters, and storing the shown text would write the bytes of those
    // characters in place of the original ones. The literal is split because "e" is a hexadecimal
    // digit.
    QTest::newRow("Latin-1 target") << QByteArray("/games/sp\xe4\xdf"
                                                  "e")
                                    << QByteArray("3000") << QByteArray("/lang/de.lng");
    QTest::newRow("3,000-character target")
        << "/games/" + QByteArray(3000, 'a') << QByteArray("3000") << QByteArray("/lang/de.lng");
    // 1 << 20 is 1,048,576 bytes, so a Save that stored only what a limited read returned would
    // cut the value short.
    QTest::newRow("1 MB target") << QByteArray(1 << 20, 'x') << QByteArray("3000")
                                 << QByteArray("/lang/de.lng");
    QTest::newRow("Latin-1 language file") << QByteArray("/games/a") << QByteArray("3000")
                                           << QByteArray("/lang/fran\xe7"
                                                         "ais.lng");
    QTest::newRow("Latin-1 setting")
        << QByteArray("/games/a") << QByteArray("max \xb1") << QByteArray("/lang/de.lng");
}

void TestProjectSession::unchangedValuesKeepTheirBytes() {
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, cycles);
    QFETCH(QByteArray, language);
    DataFolderWithConfig folder;
    folder.write(listFile, "alpha\r\n");
    folder.write(u"config/alpha.ini"_s, completeConfig(cycles, language));
    folder.write(indexFile, "[alpha]\r\nfiledir=" + target + "\r\nlang=1\r\n");
    const Files before = folder.snapshot();
    ProjectSession session;
    // Loading and saving must carry the stored bytes along with the shown text. The session can
    // then tell an unchanged value from an edited one and write the former back untouched, in the
    // index and in the configuration file.
    QVERIFY(saveAsLoaded(session, folder.path(), 0));

    QCOMPARE(folder.snapshot(), before);
}

// An entry with a NUL byte, or with bytes the file-name encoding would turn
// into other bytes, names no file that could be read and written back as
// named: it is not opened, and it keeps its bytes through other Saves.
void TestProjectSession::entryThatNamesNoFileIsNotOpened_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("status");
    // rawBytes keeps the whole literal. A QByteArray made from a plain pointer ends at the first
    // NUL, which would leave "alpha" and "be" and drop the two entries after them.
    QTest::newRow("NUL byte")
        << rawBytes("alpha\r\nbe\0ta\r\ngamma\r\ndelta\r\n")
        << u"\"be\" cannot be opened: Its line in the list holds a NUL byte."_s;
    QTest::newRow("Latin-1 bytes")
        << QByteArray("alpha\r\nM\xfcller\r\ngamma\r\n")
        << u"\"M\ufffdller\" cannot be opened: Its bytes are no text in the file-name encoding "
           "of this system."_s;
}

void TestProjectSession::entryThatNamesNoFileIsNotOpened() {
    QFETCH(QByteArray, list);
    QFETCH(QString, status);
    DataFolderWithConfig folder;
    folder.write(listFile, list);
    ProjectSession session;
    session.startUp(folder.path());
    QSignalSpy statusSpy(&session, &ProjectSession::statusChanged);

    QVERIFY(!session.select(1));
    QCOMPARE(statusSpy.size(), 1);
    QCOMPARE(statusSpy.at(0).at(0).toString(), status);
    QCOMPARE(session.currentName(), u"default"_s);
    // Neither start-up nor the refused select creates a file: the index is still missing, and no
    // configuration file was made under a changed name.
    QCOMPARE(folder.snapshot(), (Files{{listFile, list}}));

    QVERIFY(session.select(0));
    session.save(defaultSettings(), 0);
    // The Save of alpha goes through the list, where the odd entry has to stay byte for byte. The
    // comparison covers the full length, so text lost after a NUL would show.
    QCOMPARE(folder.read(listFile), list);
}

namespace {

// A list with a single drive C whose kind is left at its default. That default is a folder, as the
// stored form in gamesKeys shows.
ProjectDrives folderDrive(const QByteArray& path) {
    ProjectDrive drive;
    drive.letter = 'C';
    drive.paths = {path};
    return {drive};
}

// What folderDrive("/dos/games") looks like in the index: the count, then letter and kind, then
// the numbered path in quotes. The two have to be changed together.
const QByteArray gamesKeys = "drives=1\r\ndrive1=C,folder\r\ndrive1path1=\"/dos/games\"\r\n";

} // namespace

void TestProjectSession::drivesAreStoredAtOnceOnlyForAListedProject_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("indexAfter"); // the index as written "[alpha]\r\nlang=0\r\n"
    QTest::addColumn<bool>("storedAtOnce");

    // The steps are words that the test carries out in order after start-up. The rows that store
    // at once have one thing in common: the current project is in the list file at the moment the
    // drives are set.
    const QByteArray index = "[alpha]\r\nlang=0\r\n";
    QTest::newRow("listed project")
        << QByteArray("alpha\r\n") << QStringList{u"select"_s} << index + gamesKeys << true;
    QTest::newRow("new project") << QByteArray("alpha\r\n") << QStringList{u"select"_s, u"new"_s}
                                 << index << false;
    QTest::newRow("default at start-up, not listed")
        << QByteArray("alpha\r\n") << QStringList{} << index << false;
    QTest::newRow("default at start-up, listed")
        << QByteArray("alpha\r\ndefault\r\n") << QStringList{}
        << index + "[default]\r\n" + gamesKeys << true;
    QTest::newRow("default after a New's Cancel, not listed")
        << QByteArray("alpha\r\n") << QStringList{u"new"_s, u"cancel"_s} << index << false;
    // Cancel makes alpha current again, and alpha is listed. The keys go into its section and not
    // into one for the cancelled gamma.
    QTest::newRow("listed project after a New's Cancel")
        << QByteArray("alpha\r\n") << QStringList{u"select"_s, u"new"_s, u"cancel"_s}
        << index + gamesKeys << true;
    QTest::newRow("new project whose Save failed")
        << QByteArray("alpha\r\n") << QStringList{u"select"_s, u"new"_s, u"failed save"_s} << index
        << false;
    // The session still shows alpha as listed, since it read the list earlier. That nothing is
    // stored means setDrives goes by the list file as it is now, so no keys are written for a
    // project another window has removed.
    QTest::newRow("listed project another window took off the list")
        << QByteArray("alpha\r\n") << QStringList{u"select"_s, u"unlist"_s} << index << false;
}

// What the drives window's OK does in each state: the index is written at
// once, or the drives are held, shown and stored by nothing but a Save.
void TestProjectSession::drivesAreStoredAtOnceOnlyForAListedProject() {
    QFETCH(QByteArray, list);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, indexAfter);
    QFETCH(bool, storedAtOnce);
    DataFolderWithConfig folder;
    folder.write(listFile, list);
    folder.write(indexFile, "[alpha]\r\nlang=0\r\n");
    ProjectSession session;
    session.startUp(folder.path());
    // A word in the data rows takes effect only through a branch here, so a new step needs both.
    // In the rows that select, row 0 is alpha.
    for (const QString& step : steps) {
        if (step == u"select"_s) {
            QVERIFY(session.select(0));
        } else if (step == u"new"_s) {
            session.beginNewProject(u"gamma"_s);
        } else if (step == u"cancel"_s) {
            session.cancel();
        } else if (step == u"failed save"_s) {
            folder.makeFolder(u"config/gamma.ini"_s);
            QVERIFY_THROWS_EXCEPTION(Error, session.save(defaultSettings()));
            // The failed Save leaves gamma off the list, so its drives must still be held back
            // afterwards.
            QCOMPARE(folder.read(listFile), list);
        } else if (step == u"unlist"_s) {
            folder.write(listFile, "");
        }
    }
    // Read after the steps, so the comparison further down can show that the index had its final
    // content before setDrives and that neither the steps nor the call touched it.
    const QByteArray indexBefore = folder.read(indexFile);
    QSignalSpy shown(&session, &ProjectSession::drivesChanged);

    session.setDrives(folderDrive("/dos/games"));

    QCOMPARE(folder.read(indexFile), indexAfter);
    // The views are told once in both cases, because the drives shown change whether or not they
    // are stored yet.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(session.drives(), folderDrive("/dos/games"));
    // The two lists differ as long as drives wait for a Save, and that difference is how held
    // drives can be told from stored ones.
    QCOMPARE(session.storedDrives() == session.drives(), storedAtOnce);
    if (!storedAtOnce) {
        QCOMPARE(indexBefore, indexAfter);
        // Discarding goes back to the stored drives. None are stored for the current project in
        // these rows, so the list becomes empty.
        session.discardUnsavedDrives();
        QVERIFY(session.drives().isEmpty());
    }
}

// Drives its Save could not store are refused as the listed project's are,
// when the drives window hands them back, not at the Save.
void TestProjectSession::unstorableDrivesOfANewProjectAreRefusedAtOnce() {
    DataFolderWithConfig folder;
    folder.write(listFile, "alpha\r\n");
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"gamma"_s);

    try {
        session.setDrives(folderDrive("/dos/two\nlines"));
        QFAIL("the drives were taken");
    } catch (const Error& error) {
        QCOMPARE(error.message(), u"The drives were not saved: the path \"/dos/two\nlines\" "
                                  "holds a line break (a line feed)."_s);
    }
    // The refused drives are not kept, so the Save below succeeds and writes a section without
    // drive keys. If they were held, that Save would fail over a value the user had already been
    // told about.
    QVERIFY(session.drives().isEmpty());
    session.save(defaultSettings());
    QCOMPARE(folder.read(indexFile), QByteArray("[gamma]\r\nfiledir=\r\nlang=0\r\n"));
}

void TestProjectSession::newProjectReplacesTheDriveKeysLeftInItsSection_data() {
    QTest::addColumn<QByteArray>("alphaKeys");
    QTest::addColumn<bool>("deletedFirst");
    QTest::addColumn<QByteArray>("gammaSaved");

    QTest::newRow("shown project without drives") << QByteArray() << false << QByteArray();
    QTest::newRow("shown project with a drive") << gamesKeys << false << gamesKeys;
    QTest::newRow("gamma deleted just before") << QByteArray() << true << QByteArray();
}

// A section that an older copy, a crash or a Delete (which leaves a project's
// section, as it always did) left with drive keys: a New of its name shows
// the drives shown before, as it does the settings and the target, and its
// Save stores those in place of the keys left there.
void TestProjectSession::newProjectReplacesTheDriveKeysLeftInItsSection() {
    QFETCH(QByteArray, alphaKeys);
    QFETCH(bool, deletedFirst);
    QFETCH(QByteArray, gammaSaved);
    DataFolderWithConfig folder;
    const QByteArray alpha = "[alpha]\r\nlang=0\r\n" + alphaKeys;
    const QByteArray index =
        alpha + "[gamma]\r\nfiledir=/old\r\nlang=0\r\ndrives=1\r\ndrive1=D,cdrom-images\r\n"
                "drive1path1=\"/old/disc.iso\"\r\n";
    // Gamma is listed only when the test is going to delete it. Otherwise its section stands in
    // the index with no entry, as after a crash.
    folder.write(listFile, deletedFirst ? "alpha\r\ngamma\r\n" : "alpha\r\n");
    folder.write(indexFile, index);
    ProjectSession session;
    session.startUp(folder.path());
    QVERIFY(session.select(0));
    // A copy taken while alpha is shown. In one row gamma is selected afterwards, which changes
    // the session's drives.
    const ProjectDrives alphaDrives = session.drives();
    if (deletedFirst) {
        QVERIFY(session.select(1));
        // The old keys of gamma are valid and do load: one drive. If New took them up, they would
        // appear in place of alpha's.
        QCOMPARE(session.drives().size(), 1);
        session.deleteProject(1);
        QCOMPARE(folder.read(listFile), QByteArray("alpha\r\n"));
        // Delete leaves the index untouched, the drive keys included. The clean-up has to happen
        // in the Save of a new project with that name.
        QCOMPARE(folder.read(indexFile), index);
        QCOMPARE(session.currentName(), u"alpha"_s);
    }

    session.beginNewProject(u"gamma"_s);
    QCOMPARE(session.drives(), alphaDrives);
    session.save(defaultSettings());

    // Within gamma's section the old target gives way to an empty one and the old drive D is gone.
    // With alpha's drive shown, gamma gets the keys of that drive; with none shown, no drive keys
    // remain, not even a count of zero. Alpha's section keeps its bytes.
    QCOMPARE(folder.read(indexFile), alpha + "[gamma]\r\nfiledir=\r\nlang=0\r\n" + gammaSaved);
    QCOMPARE(session.storedDrives(), alphaDrives);
}

namespace {

// "D /dos/games", a drive's letter and its paths.
QStringList driveTexts(const ProjectDrives& drives) {
    // The kind of a drive is left out of the text, so comparing these texts covers letter, paths
    // and order but not the kind.
    QStringList texts;
    for (const ProjectDrive& drive : drives)
        texts << QString(QLatin1Char(drive.letter)) + u' ' +
                     QString::fromUtf8(drive.paths.join(' '));
    return texts;
}

} // namespace

void TestProjectSession::startUpShowsTheDrivesStoredForDefault_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("driveKeys"); // in [default]
    QTest::addColumn<QStringList>("shown");

    // The second drive has two paths, which are numbered within the drive: drive2path1 and
    // drive2path2. They come out as one text, "E /dos/a.iso /dos/b.iso".
    const QByteArray twoDrives = "drives=2\r\ndrive1=D,folder\r\ndrive1path1=\"/dos/games\"\r\n"
                                 "drive2=E,cdrom-images\r\ndrive2path1=\"/dos/a.iso\"\r\n"
                                 "drive2path2=\"/dos/b.iso\"\r\n";
    const QStringList twoShown{u"D /dos/games"_s, u"E /dos/a.iso /dos/b.iso"_s};
    QTest::newRow("listed") << QByteArray("alpha\r\ndefault\r\n") << twoDrives << twoShown;
    QTest::newRow("not listed, its section kept")
        << QByteArray("alpha\r\n") << twoDrives << twoShown;
    // A small letter, a blank after the comma and a path without quotes are all read, and "d" is
    // shown as "D". The count says two, but "Q" has no kind and is left out, so one drive is
    // shown.
    QTest::newRow("another program's spelling and an entry that is no drive")
        << QByteArray("alpha\r\ndefault\r\n")
        << QByteArray("drives=2\r\ndrive1=d, folder\r\ndrive1path1=/dos/games\r\ndrive2=Q\r\n")
        << QStringList{u"D /dos/games"_s};
    QTest::newRow("old data folder, no drive keys")
        << QByteArray("alpha\r\ndefault\r\n") << QByteArray() << QStringList();
}

// Start-up shows the drives stored for "default" from the section it reads
// anyway, while its target stays unloaded; handing them back unchanged (the
// drives window's OK) and a Save of the listed project leave every drive key
// as stored.
void TestProjectSession::startUpShowsTheDrivesStoredForDefault() {
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, driveKeys);
    QFETCH(QStringList, shown);
    DataFolderWithConfig folder;
    // The section of "default" stands between two others and has a target, so the test can tell a
    // change in the wrong section, and a target that was loaded, from the expected result.
    const QByteArray index =
        "[alpha]\r\nfiledir=/dos/alpha\r\n[default]\r\nfiledir=/dos/app.exe\r\n"
        "lang=0\r\n" +
        driveKeys + "[global]\r\nlangname=File\r\n";
    folder.write(listFile, list);
    folder.write(indexFile, index);
    // Made before the session, so it also counts writes during start-up. It catches a rewrite with
    // equal bytes, which comparing the content would miss.
    kelvarin::test::ReplacementCounter writes(folder.path());
    ProjectSession session;

    session.startUp(folder.path());

    QCOMPARE(driveTexts(session.drives()), shown);
    QCOMPARE(driveTexts(session.storedDrives()), shown);
    QCOMPARE(session.target(), QString());
    // Handing back equal drives must count as no change. For the row with the other spelling this
    // matters most: writing the drives again would put them into the program's own form and drop
    // the entry "drive2=Q".
    session.setDrives(ProjectDrives(session.drives()));
    QCOMPARE(driveTexts(session.drives()), shown);
    QCOMPARE(folder.read(indexFile), index);
    QCOMPARE(writes.counts().value(indexFile), 0);
    if (list.contains("default")) { // Save is offered for a listed project only
        // "default" is at row 1 in the lists that contain it.
        session.save(defaultSettings(), 1);
        // The target is saved as shown, as before: start-up does not load it.
        QCOMPARE(folder.read(indexFile),
                 QByteArray(index).replace("filedir=/dos/app.exe", "filedir="));
        // The target, the flag and the drives reach the index in a single replacement, so there is
        // no moment at which the file holds only some of them.
        QCOMPARE(writes.counts().value(indexFile), 1);
    }
}

// The session needs no window, so a core application without a display is enough. The .moc include
// after it is required because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestProjectSession)
#include "tst_project_session.moc"
