// The Game menu's commands of sessions and captures, as the user uses them:
// Restore... shows the project's records in the history window, Restore
// brings back the files as they were after the highlighted one and the
// window shows the records anew with what the restore said; Choose capture
// folder... stores the folder picked for the project and Start gives it.
#include "dialogs/session_history_window.h"
#include "history/session_history.h"
#include "main_window_fixture.h"
#include "store/store_paths.h"

#include <QAction>
#include <QLabel>
#include <QTreeWidget>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::DataFolder;
using kelvarin::test::filesUnder;
using kelvarin::test::MainWindowHarness;
using kelvarin::test::writeBytes;
using Names = SessionHistoryWindow::ObjectNames;

// Triggers two Game menu actions in a real main window over a temporary data folder, then compares
// what the window shows with the files on disk. Each test lays out its project files before the
// harness starts the window, and selects row 0 before it triggers an action. A trigger returns
// only when its modal window or picker is done, so the user's part is queued beforehand: a zero
// timer for the history window, a list of answers for the folder picker.
class TestSessionCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restoresTheHighlightedRecord();
    void chosenCaptureFolderIsStored();
};

void TestSessionCommands::restoresTheHighlightedRecord() {
    DataFolder data;
    data.write(u"projekt.dat"_s, "game\r\n");
    data.write(u"config/game.ini"_s, "[dosbox]\r\n");
    data.write(u"games/game/GAME.SAV"_s, "before");
    const QString game = data.path(u"games/game"_s);
    const ProjectHistory history(StorePaths::fromStartDir(data.path()).historyFolder(u"game"_s));
    const QList<WritablePlace> places{{u"C:"_s, game, {}}};
    QList<QMap<QString, QByteArray>> after;
    // Each round overwrites GAME.SAV and adds a file named from the first five bytes of the save:
    // first.TXT, then secon.TXT. Going back to session 1 must therefore rewrite one file and
    // remove another, the "2 file(s)" of the status checked at the end.
    for (const QByteArray& save : {QByteArray("first"), QByteArray("second session")}) {
        // The look in `open` has to be taken before the writes below, as close() gets a second
        // look to set against it.
        const OpenSession open{history.nextNumber(), 0, u"test"_s, takeLook(places, {})};
        writeBytes(game + u"/GAME.SAV"_s, save);
        writeBytes(game + u'/' + QString::fromLatin1(save.left(5)) + u".TXT"_s, save);
        history.close(open, takeLook(places, {}), u"exit code 0"_s, qint64(1) << 30);
        after << filesUnder(game);
    }

    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    QString shownStatus;
    QStringList headings;
    // Runs inside the event loop of the modal history window that the trigger below opens; queued
    // after the trigger, it would come too late.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<SessionHistoryWindow*>(QApplication::activeModalWidget()));
        auto* shown = qobject_cast<SessionHistoryWindow*>(QApplication::activeModalWidget());
        auto* tree = shown->findChild<QTreeWidget*>(QLatin1String(Names::tree));
        // Newest first: Session 2, Session 1, Record 0. Row 1 is thus the first session.
        QCOMPARE(tree->topLevelItemCount(), 3);
        QVERIFY(tree->topLevelItem(1)->text(0).startsWith(u"Session 1: "_s));
        tree->setCurrentItem(tree->topLevelItem(1));
        shown->findChild<QPushButton*>(QLatin1String(Names::restoreButton))->click();
        // Read after the click, because the restore fills the tree anew; "Session 1: ..." is cut
        // at the colon to "Session 1".
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            headings << tree->topLevelItem(i)->text(0).section(u':', 0, 0);
        shownStatus = shown->findChild<QLabel*>(QLatin1String(Names::status))->text();
        shown->findChild<QPushButton*>(QLatin1String(Names::closeButton))->click();
    });
    window.form.findChild<QAction*>(u"restoreSession"_s)->trigger();
    QCOMPARE(filesUnder(game), after[0]);
    QCOMPARE(headings, (QStringList{u"Record 4"_s, u"Record 3"_s, u"Session 2"_s, u"Session 1"_s,
                                    u"Record 0"_s}));
    QVERIFY2(shownStatus.startsWith(u"Restored to record 1: 2 file(s); record 3 undoes it"_s),
             qPrintable(shownStatus));
}

void TestSessionCommands::chosenCaptureFolderIsStored() {
    DataFolder data;
    data.write(u"projekt.dat"_s, "game\r\n");
    data.write(u"config/game.ini"_s, "[dosbox]\r\n");
    data.write(u"projekt.INI"_s, "[game]\r\nfiledir=/games/game/GAME.EXE\r\n");
    data.makeFolder(u"shots"_s);
    const QString chosen = data.path(u"shots"_s);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    QAction* choose = window.form.findChild<QAction*>(u"chooseCaptures"_s);
    QVERIFY(choose->isEnabled());
    // One answer for each trigger: the first picks the folder, the second, nullopt, cancels.
    window.pickers->folderAnswers = {chosen, std::nullopt};
    choose->trigger();
    QCOMPARE(window.pickers->initialFolders,
             QStringList{StorePaths::fromStartDir(data.path()).captureFolder(u"game"_s)});
    QCOMPARE(window.form.session().captureFolder(), chosen);
    QCOMPARE(kelvarin::test::iniValue(data.read(u"projekt.INI"_s), "game", "captures"),
             std::optional(QFile::encodeName(chosen)));
    QCOMPARE(window.statusText(), u"The capture folder of \"game\" is now "_s + chosen);
    // A cancelled picker changes nothing.
    choose->trigger();
    // The second picker opened at the stored folder, no longer at the default one.
    QCOMPARE(window.pickers->initialFolders.back(), chosen);
    QCOMPARE(window.form.session().captureFolder(), chosen);
    QVERIFY(window.messages.errors().isEmpty());
}

QTEST_MAIN(TestSessionCommands)
#include "tst_session_commands.moc"
