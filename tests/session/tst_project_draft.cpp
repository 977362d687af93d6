// What is unsaved of a project, in one place: a table of edits, each kind
// (the emulator choice included), unsaved or not; and a Save through the
// session leaves nothing unsaved, while a choice of emulator is unsaved.

#include "session/project_draft.h"
#include "session/project_session.h"
#include "support/data_folder.h"

#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;

namespace {

// A draft with nothing to save: each current value equals its saved partner, and the settings
// shown after loading equal the saved ones. Each row then changes one side only.
ProjectDraft savedDraft() {
    ProjectDraft draft;
    draft.target = draft.savedTarget = QStringLiteral("/dos/game/GAME.EXE");
    ProjectDrive drive;
    drive.paths = {"/dos/game"};
    draft.drives = draft.savedDrives = {drive};
    draft.emulator = draft.savedEmulator = QStringLiteral("/opt/dosbox-x");
    draft.shownAfterLoad = draft.savedSettings = defaultSettings();
    return draft;
}

} // namespace

class TestProjectDraft : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // `settingsUnsaved` is true for the last row alone: the target, the drives and the emulator
    // count as unsaved changes but are not part of the emulator settings.
    void eachKindOfEdit_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("settingsUnsaved");
        QTest::newRow("nothing") << QStringLiteral("nothing") << false << false;
        QTest::newRow("target") << QStringLiteral("target") << true << false;
        // Values are compared, not the fact of an edit, so going back to the saved target leaves
        // nothing unsaved.
        QTest::newRow("target and back") << QStringLiteral("target and back") << false << false;
        QTest::newRow("drives") << QStringLiteral("drives") << true << false;
        QTest::newRow("emulator choice") << QStringLiteral("emulator") << true << false;
        QTest::newRow("emulator back to the default")
            << QStringLiteral("default emulator") << true << false;
        QTest::newRow("a setting") << QStringLiteral("setting") << true << true;
    }

    void eachKindOfEdit() {
        QFETCH(QString, edit);
        QFETCH(bool, unsaved);
        QFETCH(bool, settingsUnsaved);
        ProjectDraft draft = savedDraft();
        // The draft does not hold the settings on display; they are passed in with each question.
        // An edit of a setting therefore changes this copy and not the draft.
        EmulatorSettings shown = draft.shownAfterLoad;
        // Matches both target rows. The next step takes the change back for "target and back", so
        // it has to follow this one.
        if (edit.startsWith(QLatin1String("target")))
            draft.target = QStringLiteral("/dos/game/SETUP.EXE");
        if (edit == QLatin1String("target and back"))
            draft.target = draft.savedTarget;
        // The path stays the same; a different letter alone makes the drives unsaved.
        if (edit == QLatin1String("drives"))
            draft.drives.front().letter = 'D';
        if (edit == QLatin1String("emulator"))
            draft.emulator = QStringLiteral("/opt/staging");
        if (edit == QLatin1String("default emulator"))
            draft.emulator.clear();
        if (edit == QLatin1String("setting"))
            shown.cycles = QStringLiteral("9000");
        QCOMPARE(draft.hasUnsavedChanges(shown), unsaved);
        QCOMPARE(draft.unsavedSettings(shown).has_value(), settingsUnsaved);
        // Only then does the optional hold settings that may be read.
        if (settingsUnsaved)
            QCOMPARE(draft.unsavedSettings(shown)->cycles, QStringLiteral("9000"));
    }

    // The session keeps the draft: a choice of emulator is unsaved until the
    // Save, after which the settings it saved are those shown.
    void saveLeavesNothingUnsaved() {
        DataFolder folder;
        folder.write(QStringLiteral("projekt.dat"), "game\r\n");
        folder.write(QStringLiteral("config/game.ini"), "[cpu]\r\ncycles=40000\r\n");
        ProjectSession session;
        session.startUp(folder.path());
        QVERIFY(session.select(0));
        // Sets what the window shows for the loaded project as the baseline, so it follows
        // select(0).
        session.noteShownSettings(defaultSettings());
        EmulatorSettings shown = defaultSettings();
        shown.cycles = QStringLiteral("9000");
        session.chooseProjectEmulator(QStringLiteral("/opt/staging"));
        // Asked with the unchanged defaults, so the emulator choice is the only difference.
        QVERIFY(session.draft().hasUnsavedChanges(defaultSettings()));

        session.save(shown);

        QVERIFY(!session.draft().hasUnsavedChanges(shown));
        QCOMPARE(session.draft().savedEmulator, QStringLiteral("/opt/staging"));
        // The Save moved the baseline to cycles=9000, so the earlier defaults now count as a
        // change.
        QVERIFY(session.draft().hasUnsavedChanges(defaultSettings()));
    }
};

QTEST_GUILESS_MAIN(TestProjectDraft)
#include "tst_project_draft.moc"
