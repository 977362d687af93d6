// The delete confirmation: Yes answers 1, No and the close box 2, by mouse
// and by keys; the focus and the place are kept between showings.

#include "dialogs/delete_confirmation.h"
#include "support/modal_driver.h"
#include "ui/design_units.h"

#include <QLabel>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using Names = DeleteConfirmation::ObjectNames;
using test::showModalAnd;
using test::showModalAndPerform;
using test::step;

// Checks the answers of the delete confirmation and what one window keeps from one show to the
// next. Rows of result_data() pair steps with an expected result, and result() plays them against
// a new window, so no row inherits the focus or place of another. The focus and place tests show
// the same object twice instead, since what was kept appears in the second show. The other two
// tests need no modal show: they read the question's text and the geometry after a resize.
class TestDeleteConfirmation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void result_data();
    void result();
    void focusStaysOnNoAfterAClickOnNo();
    void placeIsDesignedThenKept();
    void buttonBarFollowsTheBottomEdge();
    void questionNamesTheProject();
};

void TestDeleteConfirmation::result_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("expected");
    // No step sets the focus here, so the result rests on No having it when the window opens. With
    // the focus on Yes, the same key would give 1.
    QTest::newRow("Enter at once: No has the focus") << QStringList{u"key Enter"_s} << 2;
    QTest::newRow("space at once") << QStringList{u"key Space"_s} << 2;
    QTest::newRow("Enter on focused Yes")
        << QStringList{step("focus", Names::yesButton), u"key Enter"_s} << 1;
    QTest::newRow("mouse on Yes") << QStringList{step("click", Names::yesButton)} << 1;
    QTest::newRow("mouse on No") << QStringList{step("click", Names::noButton)} << 2;
    QTest::newRow("Enter on focused No")
        << QStringList{step("focus", Names::noButton), u"key Enter"_s} << 2;
    QTest::newRow("space on focused No")
        << QStringList{step("focus", Names::noButton), u"key Space"_s} << 2;
    QTest::newRow("Esc") << QStringList{u"key Esc"_s} << 2;
    QTest::newRow("close box") << QStringList{u"close"_s} << 2;
    QTest::newRow("Y") << QStringList{u"key Y"_s} << 1;
    QTest::newRow("Alt+Y") << QStringList{u"key Alt+Y"_s} << 1;
    QTest::newRow("N") << QStringList{u"key N"_s} << 2;
    QTest::newRow("Alt+N") << QStringList{u"key Alt+N"_s} << 2;
    // A letter presses the button it belongs to, whichever one has the focus.
    QTest::newRow("Y with the focus on No")
        << QStringList{step("focus", Names::noButton), u"key Y"_s} << 1;
}

void TestDeleteConfirmation::result() {
    QFETCH(QStringList, steps);
    QFETCH(int, expected);
    DeleteConfirmation confirmation;
    QCOMPARE(showModalAndPerform(confirmation, steps), expected);
    QVERIFY(!confirmation.isVisible());
}

void TestDeleteConfirmation::focusStaysOnNoAfterAClickOnNo() {
    DeleteConfirmation confirmation;
    QCOMPARE(showModalAndPerform(confirmation, {step("click", Names::noButton)}), 2);
    QCOMPARE(showModalAndPerform(confirmation, {u"key Enter"_s}), 2);
}

void TestDeleteConfirmation::placeIsDesignedThenKept() {
    DeleteConfirmation confirmation;
    QPoint placeAtFirstShowing;
    // The places are only collected here and compared after both shows. A failing QCOMPARE returns
    // from the function it stands in, so inside this action it would skip close().
    showModalAnd(confirmation, [&] {
        placeAtFirstShowing = confirmation.pos();
        confirmation.move(40, 30);
        confirmation.close();
    });
    QPoint placeAtSecondShowing;
    showModalAnd(confirmation, [&] {
        placeAtSecondShowing = confirmation.pos();
        confirmation.close();
    });
    QCOMPARE(placeAtFirstShowing, QPoint(291, 254));
    QCOMPARE(placeAtSecondShowing, QPoint(40, 30));
}

void TestDeleteConfirmation::questionNamesTheProject() {
    DeleteConfirmation confirmation;
    confirmation.setProject(u"Day of the Tentacle"_s);
    QCOMPARE(confirmation.findChild<QLabel*>(QLatin1String(Names::question))->text(),
             u"Do you really want to DELETE \"Day of the Tentacle\" ?"_s);
}

void TestDeleteConfirmation::buttonBarFollowsTheBottomEdge() {
    DeleteConfirmation confirmation;
    confirmation.show();
    confirmation.resize(ui::dp(700), ui::dp(300));
    // A window system may apply a resize after the call has returned, so the size is awaited
    // before the children are measured.
    QTRY_COMPARE(confirmation.size(), QSize(ui::dp(700), ui::dp(300)));
    auto* bar = confirmation.findChild<QWidget*>(QLatin1String(Names::buttonBar));
    // At 300 units of height the bar of 56 starts at 244. The top is the difference of two scaled
    // values, which can differ from a scaled 244 where scaling rounds.
    QCOMPARE(bar->geometry(), QRect(0, ui::dp(300) - ui::dp(56), ui::dp(700), ui::dp(56)));
    auto* yes = confirmation.findChild<QWidget*>(QLatin1String(Names::yesButton));
    // Relative to the bar, so this place stays as designed while the bar moves.
    QCOMPARE(yes->geometry(), ui::dpRect(80, 12, 97, 33));
}

QTEST_MAIN(TestDeleteConfirmation)
#include "tst_delete_confirmation.moc"
