// The history window: records newest first with their files as plain text,
// Restore of the highlighted record, whole or the ticked files, and none
// for a record whose version was dropped.

#include "dialogs/session_history_window.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using Names = SessionHistoryWindow::ObjectNames;

namespace {

// Feeds the history window invented session records and reads back its tree, its Restore button
// and its signal. Each record has one created and one deleted file; the tests hand over two, the
// older first, and expect the newer on top. A click on Restore is followed as far as the arguments
// of restoreRequested, so no file is touched.
SessionRecord record(int number, bool kept, const QByteArray& name) {
    SessionRecord r;
    r.number = number;
    r.emulator = u"DOSBox 0.74-3"_s;
    r.exitStatus = u"DOSBox ended"_s;
    r.places = {{u"C:"_s, u"/games/x"_s, {}}};
    // Of the two sizes the window shows the one that exists: 4 bytes for the created file, whose
    // first size is -1, and 9 for the deleted one, whose second is -1.
    r.files = {{0, name, Change::Created, -1, 4, EntryKind::File, "hash"},
               {0, "OLD.SAV", Change::Deleted, 9, -1, EntryKind::File, {}}};
    r.versionKept = kept;
    return r;
}

} // namespace

class TestSessionHistoryWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restores_data();
    void restores();
    void droppedVersionIsNotRestored();
};

void TestSessionHistoryWindow::restores_data() {
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QList<QByteArray>>("files");
    // An empty list asks for the whole session, not for no files.
    QTest::newRow("the whole session") << false << QList<QByteArray>();
    QTest::newRow("a ticked file") << true << QList<QByteArray>{"/games/x/<b>\x1b[1mA.SAV"};
}

void TestSessionHistoryWindow::restores() {
    QFETCH(bool, tick);
    QFETCH(QList<QByteArray>, files);
    SessionHistoryWindow window(u"game"_s);
    window.showRecords({record(1, true, "FIRST.SAV"), record(2, true, "<b>\x1b[1mA.SAV")});
    auto* tree = window.findChild<QTreeWidget*>(QLatin1String(Names::tree));
    QTreeWidgetItem* newest = tree->topLevelItem(0);
    QVERIFY(newest->text(0).startsWith(u"Session 2: "_s));
    QCOMPARE(newest->child(0)->text(0), u"created C: <b>\x1b[1mA.SAV, 4 bytes"_s);
    QCOMPARE(newest->child(1)->text(0), u"deleted C: OLD.SAV, 9 bytes"_s);
    if (tick)
        newest->child(0)->setCheckState(0, Qt::Checked);
    // The highlight is on a file's row, from which Restore must still arrive at session 2.
    tree->setCurrentItem(newest->child(1));
    QSignalSpy restores(&window, &SessionHistoryWindow::restoreRequested);
    window.findChild<QPushButton*>(QLatin1String(Names::restoreButton))->click();
    QCOMPARE(restores.size(), 1);
    QCOMPARE(restores.front().at(0).toInt(), 2);
    QCOMPARE(restores.front().at(1).value<QList<QByteArray>>(), files);
}

void TestSessionHistoryWindow::droppedVersionIsNotRestored() {
    SessionHistoryWindow window(u"game"_s);
    window.showRecords({record(1, false, "A.SAV"), record(2, true, "B.SAV")});
    auto* tree = window.findChild<QTreeWidget*>(QLatin1String(Names::tree));
    auto* restore = window.findChild<QPushButton*>(QLatin1String(Names::restoreButton));
    // Nothing has been selected yet: the window opens with Restore ready for the newest record.
    QVERIFY(restore->isEnabled());
    tree->setCurrentItem(tree->topLevelItem(1));
    QVERIFY(!restore->isEnabled());
    // An item without any check state shows no box, whereas Qt::Unchecked would still show an
    // empty one to tick.
    QCOMPARE(tree->topLevelItem(1)->child(0)->data(0, Qt::CheckStateRole), QVariant());
}

QTEST_MAIN(TestSessionHistoryWindow)
#include "tst_session_history_window.moc"
