// The session's operations on a real data folder, without any window: what
// each one reads and writes, the state it leaves, and what it tells its views.

#include "session/project_session.h"
#include "store/error.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::readBytes;
using kelvarin::test::writeBytes;

namespace {

const QString listFile = u"projekt.dat"_s;
const QString indexFile = u"projekt.INI"_s;

// The enabled project controls as a text: New, Save, Delete, Autoexec,
// Cancel, list.
QString controlsText(const ProjectControls& controls) {
    QString text;
    for (bool enabled : {controls.newButton, controls.saveButton, controls.deleteButton,
                         controls.autoexecButton, controls.cancelButton, controls.projectList})
        text += enabled ? u'1' : u'0';
    return text;
}

class DataFolder {
public:
    DataFolder() { QDir(dir_.path()).mkdir(u"config"_s); }
    QString path(const QString& relative = {}) const {
        return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
    }
    void write(const QString& relative, const QByteArray& bytes) const {
        writeBytes(path(relative), bytes);
    }
    QByteArray read(const QString& relative) const { return readBytes(path(relative)); }

private:
    QTemporaryDir dir_;
};

// Two listed projects with a cycles value each; alpha has a target.
void writeTwoProjects(const DataFolder& folder) {
    folder.write(listFile, "alpha\r\nbeta\r\n");
    folder.write(u"config/alpha.ini"_s, "[cpu]\r\ncycles=1111\r\n");
    folder.write(u"config/beta.ini"_s, "[cpu]\r\ncycles=2222\r\n");
    folder.write(indexFile, "[alpha]\r\nfiledir=/dos/alpha\r\n");
}

} // namespace

class TestProjectSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsFollowTheEditState_data();
    void controlsFollowTheEditState();
    void startUpShowsDefaultAndHighlightsTheFirstEntry();
    void selectLoadsTheProject();
    void selectWithoutHighlightRaisesTheListIndexError();
    void selectRefusesAnEntryThatCannotNameAProject();
    void newThenSaveCreatesTheProject();
    void failedSaveKeepsCreatingAndAddsTheEntryOnce();
    void saveAfterCreatingNoLongerMovesTheHighlight();
    void cancelReturnsToThePreviousProject();
    void deleteRemovesEntryAndFileThenShowsThePreviousProject();
    void deleteIsRefusedWhileAnotherEntryIsHighlighted();
    void flagIsStoredOnlyWhenItChanges();
};

void TestProjectSession::controlsFollowTheEditState_data() {
    QTest::addColumn<EditState>("state");
    QTest::addColumn<QString>("controls");
    QTest::newRow("idle") << EditState::Idle << u"100101"_s;
    QTest::newRow("selected") << EditState::Selected << u"111101"_s;
    QTest::newRow("creating") << EditState::Creating << u"010010"_s;
    QTest::newRow("restored") << EditState::Restored << u"110101"_s;
}

void TestProjectSession::controlsFollowTheEditState() {
    QFETCH(EditState, state);
    QFETCH(QString, controls);
    QCOMPARE(controlsText(projectControlsFor(state)), controls);
}

void TestProjectSession::startUpShowsDefaultAndHighlightsTheFirstEntry() {
    DataFolder folder;
    writeTwoProjects(folder);
    folder.write(u"config/default.ini"_s, "[cpu]\r\ncycles=3000\r\n");
    folder.write(indexFile,
                 "[default]\r\nfile=1\r\nlang=1\r\n[global]\r\nfilename=/bin/dosbox\r\n");
    ProjectSession session;
    QSignalSpy settings(&session, &ProjectSession::settingsLoaded);
    QSignalSpy highlight(&session, &ProjectSession::highlightRequested);

    session.startUp(folder.path());

    QCOMPARE(session.currentName(), u"default"_s);
    QCOMPARE(session.projectList()->entries(), (QByteArrayList{"alpha", "beta"}));
    QCOMPARE(settings.size(), 1);
    QCOMPARE(settings.at(0).at(0).value<ProfileSettings>().cycles, u"3000"_s);
    QVERIFY(session.usesChosenDosbox());
    QCOMPARE(session.dosboxPath(), u"/bin/dosbox"_s);
    QVERIFY(session.usesLanguage());
    QCOMPARE(highlight.size(), 1);
    QCOMPARE(highlight.at(0).at(0).toInt(), 0);
    QCOMPARE(session.editState(), EditState::Idle);
}

void TestProjectSession::selectLoadsTheProject() {
    DataFolder folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    QSignalSpy settings(&session, &ProjectSession::settingsLoaded);

    QVERIFY(session.select(0));

    QCOMPARE(session.currentName(), u"alpha"_s);
    QCOMPARE(session.previousName(), u"default"_s);
    QCOMPARE(settings.at(0).at(0).value<ProfileSettings>().cycles, u"1111"_s);
    QCOMPARE(session.target(), u"/dos/alpha"_s);
    QCOMPARE(session.editState(), EditState::Selected);
}

void TestProjectSession::selectWithoutHighlightRaisesTheListIndexError() {
    DataFolder folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.select(1);
    try {
        session.select(-1);
        QFAIL("no error");
    } catch (const Error& error) {
        QCOMPARE(error.message(), u"Der Index der Liste überschreitet das Maximum (-1)"_s);
    }
    QCOMPARE(session.currentName(), u"beta"_s);
    QCOMPARE(session.previousName(), u"beta"_s);
}

void TestProjectSession::selectRefusesAnEntryThatCannotNameAProject() {
    DataFolder folder;
    folder.write(listFile, "../escape\r\n");
    ProjectSession session;
    session.startUp(folder.path());
    QSignalSpy status(&session, &ProjectSession::statusChanged);

    QVERIFY(!session.select(0));

    QCOMPARE(session.currentName(), u"default"_s);
    QCOMPARE(status.size(), 1);
    QVERIFY(status.at(0).at(0).toString().startsWith(u"\"../escape\" cannot be opened: "_s));
    QCOMPARE(session.editState(), EditState::Idle);
}

void TestProjectSession::newThenSaveCreatesTheProject() {
    DataFolder folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"gamma"_s);
    QCOMPARE(session.editState(), EditState::Creating);
    session.setTarget(u"/dos/gamma"_s);
    ProfileSettings shown = defaultSettings();
    shown.cycles = u"4444"_s;
    QSignalSpy highlight(&session, &ProjectSession::highlightRequested);

    session.save(shown);

    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\ngamma\r\n"));
    QVERIFY(folder.read(u"config/gamma.ini"_s).startsWith("[cpu]\r\ncycles=4444\r\n"));
    QVERIFY(folder.read(indexFile).contains("[gamma]\r\nfiledir=/dos/gamma\r\nlang=0\r\n"));
    QCOMPARE(highlight.size(), 1);
    QCOMPARE(highlight.at(0).at(0).toInt(), 2);
    QCOMPARE(session.editState(), EditState::Selected);
}

void TestProjectSession::failedSaveKeepsCreatingAndAddsTheEntryOnce() {
    DataFolder folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"gamma"_s);
    QDir(folder.path()).mkdir(u"config/gamma.ini"_s); // the configuration file cannot be written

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
    DataFolder folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.beginNewProject(u"gamma"_s);
    session.save(defaultSettings());
    QVERIFY(session.select(0));
    QSignalSpy highlight(&session, &ProjectSession::highlightRequested);

    session.save(defaultSettings());

    QCOMPARE(highlight.size(), 0);
    QVERIFY(session.mayDelete(0));
}

void TestProjectSession::cancelReturnsToThePreviousProject() {
    DataFolder folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.select(0);
    session.beginNewProject(u"gamma"_s);
    QSignalSpy settings(&session, &ProjectSession::settingsLoaded);

    session.cancel();

    QCOMPARE(session.currentName(), u"alpha"_s);
    QCOMPARE(settings.at(0).at(0).value<ProfileSettings>().cycles, u"1111"_s);
    QCOMPARE(session.editState(), EditState::Restored);
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\n"));
    QVERIFY(!QFile::exists(folder.path(u"config/gamma.ini"_s)));
}

void TestProjectSession::deleteRemovesEntryAndFileThenShowsThePreviousProject() {
    DataFolder folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.select(0);
    session.select(1);
    QVERIFY(session.mayDelete(1));

    session.deleteProject(1);

    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\n"));
    QVERIFY(!QFile::exists(folder.path(u"config/beta.ini"_s)));
    QCOMPARE(session.currentName(), u"alpha"_s);
    QCOMPARE(session.target(), u"/dos/alpha"_s);
    QCOMPARE(session.editState(), EditState::Restored);
}

void TestProjectSession::deleteIsRefusedWhileAnotherEntryIsHighlighted() {
    DataFolder folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    session.select(0);
    QSignalSpy status(&session, &ProjectSession::statusChanged);

    QVERIFY(!session.mayDelete(1));

    QCOMPARE(status.at(0).at(0).toString(),
             u"\"alpha\" is not deleted: select it in the list first"_s);
}

void TestProjectSession::flagIsStoredOnlyWhenItChanges() {
    DataFolder folder;
    writeTwoProjects(folder);
    ProjectSession session;
    session.startUp(folder.path());
    QSignalSpy changed(&session, &ProjectSession::usesChosenDosboxChanged);

    session.setUsesChosenDosbox(false); // already unticked: nothing to store
    QCOMPARE(folder.read(indexFile), QByteArray("[alpha]\r\nfiledir=/dos/alpha\r\n"));
    session.setUsesChosenDosbox(true);

    QCOMPARE(changed.size(), 1);
    QCOMPARE(folder.read(indexFile),
             QByteArray("[alpha]\r\nfiledir=/dos/alpha\r\n[default]\r\nfile=1\r\n"));
}

QTEST_GUILESS_MAIN(TestProjectSession)
#include "tst_project_session.moc"
