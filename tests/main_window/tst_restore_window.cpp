// Restore... in the Game menu, as the user uses it: the history window shows
// the project's records, Restore brings back the files as they were after the
// highlighted one, and the window shows the records anew with what the
// restore said.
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

class TestRestoreWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restoresTheHighlightedRecord();
};

// Builds two sessions on disk first, then restores to the first through the window and compares
// the folder with the copy taken at that point.
void TestRestoreWindow::restoresTheHighlightedRecord() {
    DataFolder data;
    data.write(u"projekt.dat"_s, "game\r\n");
    data.write(u"config/game.ini"_s, "[dosbox]\r\n");
    data.write(u"games/game/GAME.SAV"_s, "before");
    const QString game = data.path(u"games/game"_s);
    // The folder is looked up by the same name as the one line in the list file, so the records
    // made here are those of the entry clicked later.
    const ProjectHistory history(StorePaths::fromStartDir(data.path()).historyFolder(u"game"_s));
    const QList<WritablePlace> places{{u"C:"_s, game, {}}};
    QList<QMap<QString, QByteArray>> after;
    for (const QByteArray& save : {QByteArray("first"), QByteArray("second session")}) {
        // The first look has to come before the writes and the second after them, since the
        // session's changes lie between the two.
        const OpenSession open{history.nextNumber(), 0, u"test"_s, takeLook(places, {})};
        writeBytes(game + u"/GAME.SAV"_s, save);
        // The name comes from the first five characters, so the sessions add first.TXT and
        // secon.TXT. The second session thus changes one file and adds another.
        writeBytes(game + u'/' + QString::fromLatin1(save.left(5)) + u".TXT"_s, save);
        history.close(open, takeLook(places, {}), u"exit code 0"_s, qint64(1) << 30);
        after << filesUnder(game);
    }

    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    QString shownStatus;
    QStringList headings;
    // Queued before the action is triggered, because the modal window holds up trigger() until it
    // is closed. What it shows is copied into locals for the checks afterwards.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<SessionHistoryWindow*>(QApplication::activeModalWidget()));
        auto* shown = qobject_cast<SessionHistoryWindow*>(QApplication::activeModalWidget());
        auto* tree = shown->findChild<QTreeWidget*>(QLatin1String(Names::tree));
        QCOMPARE(tree->topLevelItemCount(), 3);
        // The newest record comes first, so with sessions 2 and 1 and record 0 listed, row 1 is
        // session 1.
        QVERIFY(tree->topLevelItem(1)->text(0).startsWith(u"Session 1: "_s));
        tree->setCurrentItem(tree->topLevelItem(1));
        shown->findChild<QPushButton*>(QLatin1String(Names::restoreButton))->click();
        // The tree is read again after the click and now has five rows. The text before the first
        // colon is kept, so "Session 1: ..." gives "Session 1".
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            headings << tree->topLevelItem(i)->text(0).section(u':', 0, 0);
        shownStatus = shown->findChild<QLabel*>(QLatin1String(Names::status))->text();
        shown->findChild<QPushButton*>(QLatin1String(Names::closeButton))->click();
    });
    window.form.findChild<QAction*>(u"restoreSession"_s)->trigger();
    QCOMPARE(filesUnder(game), after[0]);
    QCOMPARE(headings, (QStringList{u"Record 4"_s, u"Record 3"_s, u"Session 2"_s, u"Session 1"_s,
                                    u"Record 0"_s}));
    // The two files are GAME.SAV, which goes back from "second session" to "first", and secon.TXT,
    // which did not exist after session 1. first.TXT is the same in both states.
    QVERIFY2(shownStatus.startsWith(u"Restored to record 1: 2 file(s); record 3 undoes it"_s),
             qPrintable(shownStatus));
}

QTEST_MAIN(TestRestoreWindow)
#include "tst_restore_window.moc"
