// The project list's context menu: its one entry writes a desktop shortcut
// for the highlighted project into the user's applications folder, the status
// bar says where, a second one replaces the first, and the window's layout
// stays as it was.
#include "main_window_fixture.h"
#include "support/file_bytes.h"

#include <QContextMenuEvent>
#include <QMenu>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::DataFolder;
using kelvarin::test::MainWindowHarness;

namespace {

// Every widget's place in the window.
QMap<QString, QRect> layoutOf(const QWidget& window) {
    QMap<QString, QRect> places;
    // The address in each key keeps widgets with empty or equal object names apart, so two maps
    // can only be compared while the same window lives. The window itself is not among its own
    // children and is left out.
    for (const QWidget* widget : window.findChildren<QWidget*>())
        places[widget->objectName() + u'/' + QString::number(quintptr(widget), 16)] =
            widget->geometry();
    return places;
}

} // namespace

class TestProjectListMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void createsAShortcutForTheHighlightedProject();

private:
    QTemporaryDir dataHome_;
};

// Qt Test calls this before each test function, so the variable is set before the window exists
// and the shortcut lands in the temporary folder.
void TestProjectListMenu::init() {
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
}

void TestProjectListMenu::createsAShortcutForTheHighlightedProject() {
    DataFolder data;
    // The second name mixes a space, an apostrophe, double quotes and a percent sign, which a
    // desktop entry's command line has to quote or escape.
    data.write(u"projekt.dat"_s, "alpha\r\nTom's \"Big\" Game 100%\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1);
    const QString applications = dataHome_.filePath(u"applications"_s);
    const auto layoutBefore = layoutOf(window.form);

    // Opens the menu on the list, as a right click does, and chooses the
    // entry captioned `caption`; returns the menu's captions.
    const auto chooseFromMenu = [&window](const QString& caption) {
        QStringList captions;
        // Queued before the event is sent, because the menu has to be answered while sendEvent is
        // still running. The captions are filled by reference and must be complete before the
        // return below.
        QTimer::singleShot(0, [&captions, caption] {
            QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (QAction* action : menu->actions()) {
                captions << action->text();
                if (action->text() == caption)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QWidget* viewport = window.list()->viewport();
        const QPoint at = window.entryRect(1).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        return captions;
    };

    QCOMPARE(chooseFromMenu(u"Create desktop shortcut"_s),
             (QStringList{u"Create desktop shortcut"_s, u"Rename..."_s, u"Duplicate"_s,
                          u"Favourite"_s, u"Tags..."_s, u"Set picture..."_s, u"Extras..."_s,
                          u"Sort by name"_s, u"Import..."_s, u"Import folder..."_s}));
    // Hidden files are listed too, so a leftover dot file beside the shortcut would break the
    // count of one.
    const QStringList written = QDir(applications).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(written.size(), 1);
    const QString entry = QDir::toNativeSeparators(QDir(applications).filePath(written[0]));
    QVERIFY2(window.statusText().contains(entry), qPrintable(window.statusText()));
    const QByteArray text = kelvarin::test::readBytes(entry);
    // The line breaks on both sides pin the whole line: the name stands here unescaped, with a
    // single percent sign.
    QVERIFY2(text.contains("\nName=Tom's \"Big\" Game 100%\n"), text.constData());
    QVERIFY2(text.contains(" --data-dir " + QFile::encodeName(data.path()) +
                           " --start \"Tom's \\\\\"Big\\\\\" Game 100%%\"\n"),
             text.constData());

    // With other bytes in place, a second run that wrote nothing would show up below, as would one
    // that added a file under a new name.
    kelvarin::test::writeBytes(entry, "stale");
    chooseFromMenu(u"Create desktop shortcut"_s);
    QCOMPARE(QDir(applications).entryList(QDir::Files | QDir::Hidden), written);
    QCOMPARE(kelvarin::test::readBytes(entry), text);
    QVERIFY(window.messages.errors().isEmpty());
    QCOMPARE(layoutOf(window.form), layoutBefore);
}

QTEST_MAIN(TestProjectListMenu)
#include "tst_project_list_menu.moc"
