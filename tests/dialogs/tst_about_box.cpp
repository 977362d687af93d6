// The about box: Enter, OK, Esc and the close box close it.

#include "dialogs/about_box.h"
#include "support/modal_driver.h"

#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using Names = AboutBox::ObjectNames;
using test::leftOpen;
using test::showModalAndPerform;
using test::step;

// Shows the about box once for each row of closing_data(): a row lists the steps that
// showModalAndPerform() carries out in the window and the result the show must return. Keys and
// clicks that reach OK give 1, while Esc and the close box give 2.
class TestAboutBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closing_data();
    void closing();
};

void TestAboutBox::closing_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("expected");
    QTest::newRow("Enter") << QStringList{u"key Enter"_s} << 1;
    QTest::newRow("space on OK") << QStringList{u"key Space"_s} << 1;
    QTest::newRow("mouse on OK") << QStringList{step("click", Names::okButton)} << 1;
    QTest::newRow("close box") << QStringList{u"close"_s} << 2;
    QTest::newRow("Esc answers Cancel") << QStringList{u"key Esc"_s} << 2;
}

void TestAboutBox::closing() {
    QFETCH(QStringList, steps);
    QFETCH(int, expected);
    AboutBox about;
    QCOMPARE(showModalAndPerform(about, steps), expected);
    // The returned number alone would not prove that the window has gone.
    QVERIFY(!about.isVisible());
}

QTEST_MAIN(TestAboutBox)
#include "tst_about_box.moc"
