// Every command of the main window is in its menu bar with its shortcut,
// each of the window's buttons runs its command's action and is enabled
// while it is, and no key of the window is declared outside the commands.
#include "main_window/window_actions.h"
#include "main_window_fixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using namespace Qt::StringLiterals;
using kelvarin::test::DataFolder;
using kelvarin::test::MainWindowHarness;

namespace {

const MainWindow::Command* commandOf(const QString& id) {
    for (const MainWindow::Command& command : MainWindow::commands())
        if (QLatin1String(command.id) == id)
            return &command;
    return nullptr;
}

// The entry of the menu titled `menuTitle` whose caption is `caption`.
QAction* menuEntry(const QMenuBar* bar, const QString& menuTitle, const QString& caption) {
    for (QAction* title : bar->actions()) {
        if (title->text() != menuTitle || !title->menu())
            continue;
        for (QAction* entry : title->menu()->actions())
            if (entry->text() == caption)
                return entry;
    }
    return nullptr;
}

} // namespace

class TestWindowCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCommandIsInTheMenuBarWithItsShortcut_data();
    void everyCommandIsInTheMenuBarWithItsShortcut();
    void everyButtonRunsItsCommand_data();
    void everyButtonRunsItsCommand();
    void noKeyIsDeclaredOutsideTheCommands();
    void menuEntriesReadAsCommands();
};

void TestWindowCommands::everyCommandIsInTheMenuBarWithItsShortcut_data() {
    QTest::addColumn<QString>("id");
    for (const MainWindow::Command& command : MainWindow::commands())
        QTest::newRow(command.id) << QString::fromLatin1(command.id);
}

void TestWindowCommands::everyCommandIsInTheMenuBarWithItsShortcut() {
    QFETCH(QString, id);
    const MainWindow::Command* command = commandOf(id);
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    const auto* bar = window.find<QMenuBar>(Names::menuBar);
    QAction* entry =
        menuEntry(bar, QLatin1String(command->menu), QLatin1String(command->entryCaption()));
    QVERIFY2(entry, command->entryCaption());
    QCOMPARE(entry->objectName(), id);
    QCOMPARE(entry->shortcut(), QKeySequence(QLatin1String(command->shortcut)));
    // A shortcut the row names is one the menu can show.
    QCOMPARE(entry->shortcut().isEmpty(), QByteArray(command->shortcut).isEmpty());
    QCOMPARE(entry->statusTip(), QLatin1String(command->hint));
}

// The buttons of the window each command binds, by the button's object name.
void TestWindowCommands::everyButtonRunsItsCommand_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("id");
    const std::pair<const char*, const char*> bound[] = {
        {Names::newButton, "newProject"},
        {Names::saveButton, "saveProject"},
        {Names::deleteButton, "deleteProject"},
        {Names::cancelButton, "cancelProject"},
        {Names::startButton, "startProject"},
        {Names::checkButton, "checkProject"},
        {Names::drivesButton, "editDrives"},
        {Names::closeButton, "closeWindow"},
        {Names::autoexecButton, "editAutoexec"},
        {Names::targetFileButton, "chooseTargetFile"},
        {Names::targetFolderButton, "chooseTargetFolder"},
        {Names::dosboxButton, "chooseDosbox"},
        {Names::languageFileButton, "chooseLanguageFile"},
    };
    for (const auto& [button, id] : bound)
        QTest::newRow(button) << QString::fromLatin1(button) << QString::fromLatin1(id);
}

// The button's caption and hint are the command's; a click reaches its
// action and no other; it is enabled exactly while the action is.
void TestWindowCommands::everyButtonRunsItsCommand() {
    QFETCH(QString, button);
    QFETCH(QString, id);
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    const MainWindow::Command* command = commandOf(id);
    QVERIFY(command);
    QCOMPARE(QLatin1String(command->button), button);
    QPushButton* pushButton = window.button(button.toLatin1().constData());
    auto* action = window.form.findChild<QAction*>(id);
    QVERIFY(action);
    QCOMPARE(pushButton->text(), QLatin1String(command->caption));
    QCOMPARE(pushButton->toolTip(), QLatin1String(command->hint));

    // The window's handler is taken off, so that only the binding is seen.
    QObject::disconnect(action, &QAction::triggered, &window.form, nullptr);
    QList<std::pair<QAction*, QSignalSpy*>> spies;
    for (QAction* other : window.form.findChildren<QAction*>())
        spies.append({other, new QSignalSpy(other, &QAction::triggered)});
    action->setEnabled(true);
    QVERIFY(pushButton->isEnabled());
    pushButton->click();
    for (const auto& [spied, spy] : std::as_const(spies)) {
        QCOMPARE(spy->count(), spied == action ? 1 : 0);
        delete spy;
    }
    action->setEnabled(false);
    QVERIFY(!pushButton->isEnabled());
}

void TestWindowCommands::noKeyIsDeclaredOutsideTheCommands() {
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    QCOMPARE(window.form.findChildren<QShortcut*>().size(), 0);
    QStringList withKeys;
    for (const QAction* action : window.form.findChildren<QAction*>())
        if (!action->shortcut().isEmpty() && !commandOf(action->objectName()))
            withKeys << action->text();
    QCOMPARE(withKeys, QStringList());
}

// The pickers' buttons carry the specified captions ("DOSBOX", "File", which
// the language button replaces by the chosen file's name); their menu entries
// say what they choose, and no two entries of a menu read alike.
void TestWindowCommands::menuEntriesReadAsCommands() {
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    const auto* bar = window.find<QMenuBar>(Names::menuBar);
    const QStringList expected{u"Target file..."_s, u"Target folder..."_s,
                               u"DOSBox program..."_s, u"Language file..."_s};
    for (const QString& caption : expected)
        QVERIFY2(menuEntry(bar, u"&Game"_s, caption), qPrintable(caption));
    for (QAction* menu : bar->actions()) {
        QStringList captions;
        for (QAction* entry : menu->menu()->actions())
            captions << entry->text();
        QVERIFY2(!captions.contains(u"DOSBOX"_s) && !captions.contains(u"File"_s),
                 qPrintable(captions.join(u", "_s)));
        QCOMPARE(QSet<QString>(captions.begin(), captions.end()).size(), captions.size());
    }
    // The button keeps its caption.
    QCOMPARE(window.button(Names::dosboxButton)->text(), u"DOSBOX"_s);
}

QTEST_MAIN(TestWindowCommands)
#include "tst_window_commands.moc"
