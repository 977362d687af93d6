// A user finds a project among a hundred thousand by typing part of its name
// into the filter field of the maximised main window, sees the whole names of
// the matches in the list and in the header, and starts it: the stand-in
// emulator receives that project's files. Run on an X display with a window
// manager (run_on_xvfb.sh), which maximises the window.

#include "launcher/stand_in_emulator.h"
#include "main_window/main_window_fixture.h"
#include "main_window/main_window_names.h"

#include <QLineEdit>
#include <QListView>
#include <QStyle>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;
using Names = MainWindow::ObjectNames;

namespace {

constexpr int listedProjects = 100'000;
const QString keen4 = u"Commander Keen 4 - Secret of the Oracle"_s;
const QString keen5 = u"Commander Keen 5 - The Armageddon Machine"_s;

// Names of every length up to the longest a name may have, the two wanted
// ones far down the list.
QByteArray listText() {
    QByteArray text;
    for (int row = 0; row < listedProjects; ++row) {
        if (row == 73'210)
            text += keen4.toUtf8() + "\r\n";
        else if (row == 91'004)
            text += keen5.toUtf8() + "\r\n";
        else
            text += "Adventure of the Island " + QByteArray::number(row) + "\r\n";
    }
    return text;
}

// Whether the list draws `row`'s whole text: it fits between the margins
// the style leaves in the entry's width.
bool showsWhole(const QListView* list, int row) {
    const QModelIndex entry = list->model()->index(row, 0);
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return list->fontMetrics().horizontalAdvance(entry.data().toString()) + 2 * margin <=
           list->visualRect(entry).width();
}

} // namespace

class TestFindAndStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsAndStartsAmongAHundredThousand();
};

void TestFindAndStart::findsAndStartsAmongAHundredThousand() {
    DataFolder data;
    data.makeFolder(u"config"_s);
    data.makeFolder(u"dos/keen4"_s);
    const QString target = data.path(u"dos/keen4"_s);
    const StandIn standIn = writeStandIn(data.path(), u"dosbox-stand-in"_s);
    data.write(u"projekt.dat"_s, listText());
    data.write(u"projekt.INI"_s,
               "[default]\r\nfile=1\r\n[global]\r\nfilename=" + QFile::encodeName(standIn.program) +
                   "\r\n[" + keen4.toUtf8() + "]\r\nfiledir=" + QFile::encodeName(target) + "\r\n");
    data.write(u"config/"_s + keen4 + u".ini"_s, "[cpu]\r\ncycles=4000\r\n");

    MainWindowHarness window;
    QVERIFY(window.start());
    window.form.showMaximized();
    QTRY_VERIFY(window.form.isMaximized());
    auto* list = window.find<QListView>(Names::projectList);
    QCOMPARE(list->model()->rowCount(), listedProjects);

    auto* field = window.find<QLineEdit>(Names::filterEdit);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, u"keen"_s);
    QTRY_COMPARE(window.caption(Names::matchCount), u"2"_s);
    QCOMPARE(window.listTexts(), (QStringList{keen4, keen5}));
    QVERIFY(showsWhole(list, 0));
    QVERIFY(showsWhole(list, 1));

    window.clickEntry(0);
    QCOMPARE(window.caption(Names::activeProjectPanel), keen4);
    window.button(Names::startButton)->click();
    QTRY_VERIFY(standIn.ended());
    const QStringList received = standIn.receivedArguments();
    QCOMPARE(
        received.mid(0, 4),
        (QStringList{target, u"-conf"_s, data.path(u"config/"_s + keen4 + u".ini"_s), u"-conf"_s}));
    QVERIFY(window.messages.errors().isEmpty());
}

QTEST_MAIN(TestFindAndStart)
#include "tst_find_and_start.moc"
