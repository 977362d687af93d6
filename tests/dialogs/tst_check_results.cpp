// The results of a check: a value far wider than the window (a project file
// can hold any text) leaves the verdict in view, and a cut cell shows its
// whole text as its hint.

#include "dialogs/check_results.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

using namespace kelvarin;

class TestCheckResults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void verdictStaysInViewBesideAWideValue_data() {
        QTest::addColumn<int>("column");
        QTest::newRow("window") << 1;
        QTest::newRow("emulator") << 2;
    }

    void verdictStaysInViewBesideAWideValue() {
        QFETCH(int, column);
        const QString wide(100000, QLatin1Char('9'));
        CheckRow row{QStringLiteral("cycles"), QStringLiteral("max"), QStringLiteral("cycles=max"),
                     Verdict::Replaced, QStringLiteral("cycles: the file says 9")};
        (column == 1 ? row.window : row.emulator) = wide;
        const ProjectCheck check{QStringLiteral("DOSBox 0.74-3"), {row}, {}};
        CheckResults results;
        results.showCheck(check);
        results.show();
        QVERIFY(QTest::qWaitForWindowExposed(&results));

        const auto* table =
            results.findChild<QTableWidget*>(QLatin1String(CheckResults::ObjectNames::table));
        const int verdictStart = table->columnViewportPosition(3);
        QVERIFY2(verdictStart >= 0 && verdictStart < table->viewport()->width() * 3 / 4,
                 qPrintable(QString::number(verdictStart)));
        QCOMPARE(table->item(0, column)->toolTip(), wide);
        QCOMPARE(table->item(0, 3)->toolTip(), QStringLiteral("replaced: cycles: the file says 9"));
    }
};

QTEST_MAIN(TestCheckResults)
#include "tst_check_results.moc"
