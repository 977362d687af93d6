// The main window as the user meets it: its controls, the start-up load, the
// keyboard, and the loads that move a project's settings into the window.
#include "dialogs/import_preview.h"
#include "main_window/emulator_bar.h"
#include "main_window_fixture.h"
#include "ui/design_units.h"

#include <QComboBox>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using kelvarin::test::named;
using namespace Qt::StringLiterals;
using kelvarin::test::DataFolder;
using kelvarin::test::iniValue;
using kelvarin::test::MainWindowHarness;

using Files = QMap<QString, QByteArray>;

namespace {

// The index is addressed by this name both as a file and, in the tests of failing writes, as a
// folder put in its place.
const QString indexFile = QStringLiteral("projekt.INI");

// A field that was not found gives a text no mask can hold, so the comparison fails with a
// readable message instead of following a null pointer.
QString mask(MaskEdit* field) {
    return field ? field->value() : QStringLiteral("<missing>");
}

} // namespace

// The slots with a _data partner run once per row of it, with a new folder and window for each
// row. Files are written before start(), since that is when the window loads them, and many tests
// finish by comparing the folder's contents to show what was or was not written.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importSelectsTheFirstNewProject();
    void controls_data();
    void controls();
    void windowSizeAndResizing();
    void statusMessageTakesTheBarsWidth();
    void startUp_data();
    void startUp();
    void unreadableListFileStopsTheStartUp();
    void startUpRunsOnlyOnce();
    void enterPressesStartUnlessAButtonHasTheFocus_data();
    void enterPressesStartUnlessAButtonHasTheFocus();
    void escapeDoesNothing();
    void closeKeys_data();
    void closeKeys();
    void tabOrder_data();
    void tabOrder();
    void flagHandlersRunExactlyWhenALoadChangesABox_data();
    void flagHandlersRunExactlyWhenALoadChangesABox();
    void failingFlagWriteEndsTheLoad();
    void failingFlagWriteByHandShowsOneError();
    void infoLinkOpensTheAboutBox();
    void longTargetIsCentredAndCutAtBothEnds();
    void emulatorBoxHintShowsTheWholeEntry();
};

void TestMainWindow::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("enabled");

    // The control's object name doubles as the row's tag, so a failure names the control. The
    // values must be streamed in the order in which the columns were added.
    const auto row = [](const char* name, const char* parent, QRect place, const char* caption,
                        const char* hint, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << place
                            << QString::fromLatin1(caption) << QString::fromLatin1(hint) << enabled;
    };
    // Places are in design units and relative to the parent named in the row. The enabled states
    // are those of a window that has been built but not started, with no project loaded.
    row("Panel7", "Content", {0, 0, 169, 437}, "", "", true);
    row("Panel13", "Panel7", {64, 8, 49, 17}, "Info", "", true);
    row("CheckBox10", "Panel7", {16, 40, 137, 17}, "Dir from DOSBOX",
        "Enable/Disable Dosbox.exe from another directory", true);
    row("BitBtn12", "Panel7", {40, 60, 89, 17}, "DOSBOX", "Directory", false);
    row("Panel4", "Panel7", {16, 88, 137, 41}, "default", "active project", true);
    row("FilterEdit", "Panel7", {6, 152, 112, 24}, "",
        "Shows the projects whose name contains this text (Ctrl+F; Escape clears it)", true);
    row("ListBox1", "Panel7", {6, 178, 154, 111}, "", "With doubleclick you can start DOSBOX",
        true);
    row("BitBtn3", "Panel7", {16, 303, 137, 25}, "&New", "New Project", true);
    row("BitBtn4", "Panel7", {16, 332, 137, 25}, "&Save", "Save your Project", false);
    row("BitBtn5", "Panel7", {16, 362, 137, 25}, "&Delete", "Delete the Project", false);
    row("BitBtn11", "Panel7", {16, 392, 137, 25}, "&Cancel", "Do not save the Project", false);
    row("BitBtn8", "Panel8", {16, 32, 425, 25}, "File which you want to start", "", true);
    row("Panel11", "Panel8", {16, 104, 425, 33}, "", "Path of your game directory/file", true);
    row("CheckBox2", "Panel9", {16, 24, 97, 17}, "config", "", false);
    row("BitBtn6", "Panel9", {16, 48, 425, 25}, "File", "", false);
    row("CheckBox3", "Panel9", {16, 80, 97, 17}, "language", "enable/disable language", true);
    row("BitBtn7", "Panel9", {16, 104, 425, 25}, "File", "Path of your languagefile", false);
    row("Label6", "Panel5", {224, 40, 105, 16}, "Sensivity", "", true);
    // The masked fields are still blank at this point, so their expected caption is empty.
    row("MaskEdit1", "Panel5", {344, 35, 97, 24}, "", "", true);
    row("BitBtn10", "Panel6", {16, 30, 425, 25}, "&Autoexec", "Edit the autoexec", true);
    row("Panel12", "Content", {632, 88, 177, 221}, "", "", true);
    row("CheckBox8", "Panel14", {32, 40, 97, 17}, "sinwave", "", true);
    row("MaskEdit8", "Panel15", {80, 56, 81, 24}, "", "", true);
    row("Edit1", "Panel3", {120, 13, 489, 24}, "", "extra commands ", true);
    row("Label1", "Panel3", {16, 16, 97, 16}, "Commands:", "", true);
    // The ampersand marks the key that works with Alt: T for Start and L for Close. closeKeys
    // relies on the latter.
    row("BitBtn1", "Panel1", {56, 9, 153, 33}, "S&tart", "Start DOSBOX", true);
    row("BitBtn2", "Panel1", {600, 9, 153, 33}, "C&lose", "Close the program", true);
}

// Start() is left out on purpose of the comparison: a load would fill the fields and could switch
// buttons on, while the table describes the window as built.
void TestMainWindow::controls() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(bool, enabled);

    DataFolder folder;
    MainWindowHarness window;
    QWidget* control = window.find(name.toLatin1().constData());
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    // The design units are converted the same way as the window's, so the comparison holds at
    // other screen scales too.
    QRect expected = ui::dpRect(place.left(), place.top(), place.width(), place.height());
    // A caption wider in the screen's font than designed widens its box.
    if (const auto* box = qobject_cast<QCheckBox*>(control))
        expected.setWidth(qMax(expected.width(), box->sizeHint().width()));
    QCOMPARE(control->geometry(), expected);
    QString shown;
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        shown = button->text();
    else if (auto* label = qobject_cast<QLabel*>(control))
        shown = label->text();
    else if (auto* field = qobject_cast<MaskEdit*>(control))
        shown = field->value().trimmed();
    QCOMPARE(shown, caption);
    QCOMPARE(control->toolTip(), hint);
    QCOMPARE(control->isEnabled(), enabled);
}

void TestMainWindow::windowSizeAndResizing() {
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    MainWindow& form = window.form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Kelvarin"));
    // The menu bar lies above the client area, which keeps its design size.
    auto* menuBar = window.find<QMenuBar>(Names::menuBar);
    QCOMPARE(menuBar->geometry(), QRect(0, 0, ui::dp(812), ui::dp(24)));
    // The menu bar's height is added to the 577 units of the client area instead of being taken
    // from it.
    QCOMPARE(form.size(), QSize(ui::dp(812), ui::dp(577) + menuBar->height()));
    // The scroll area gets what the two bars at the bottom leave: 577 less 53 for the buttons and
    // 25 for the status bar, so 499 units. Each part is scaled by itself, as the rounded parts may
    // differ from the rounded sum.
    QCOMPARE(window.find(Names::scrollArea)->geometry(),
             QRect(0, menuBar->height(), ui::dp(812), ui::dp(577) - ui::dp(53) - ui::dp(25)));
    QCOMPARE(window.find<QLabel>(Names::statusCaption)->text(), QStringLiteral("Message:"));
    QCOMPARE(window.find<QLabel>(Names::statusCaption)->width(), ui::dp(80));
    QCOMPARE(window.find<QLabel>(Names::statusMessage)->x(), ui::dp(82));

    auto* bar = window.find<QFrame>(Names::buttonBar);
    auto* statusBar = window.find<QStatusBar>(Names::statusBar);
    auto* scrollArea = window.find<QScrollArea>(Names::scrollArea);
    // The first size leaves room to spare, the second is smaller than the design both ways, so
    // that both scroll bars must appear.
    for (const QSize size : {QSize(1000, 800), QSize(400, 300)}) {
        form.resize(size);
        QTRY_COMPARE(form.size(), size);
        // The layout may follow the resize a little later, so this waits. bottom() is the last row
        // inside the rectangle, so a height of 800 gives 799.
        QTRY_COMPARE(statusBar->geometry().bottom(), size.height() - 1);
        QCOMPARE(statusBar->width(), size.width());
        // The button bar sits directly on the status bar and spans the window, whatever its
        // height.
        QCOMPARE(bar->geometry(), QRect(0, statusBar->y() - ui::dp(53), size.width(), ui::dp(53)));
        QCOMPARE(window.find(Names::startButton)->pos(), ui::dpRect(56, 9, 1, 1).topLeft());
        // A larger window's extra width goes to the project list; the groups
        // right of it move by as much.
        const bool smaller = size.width() < ui::dp(812);
        const QWidget* content = window.find(Names::content);
        // The spare width is read from the content widget itself, as what it has beyond its
        // minimum. In the small window the content is scrolled instead of stretched, so nothing is
        // added.
        const int extraWidth = smaller ? 0 : content->width() - content->minimumWidth();
        QTRY_COMPARE(window.find(Names::soundBlasterGroup)->pos(),
                     ui::dpRect(632, 88, 1, 1).topLeft() + QPoint(extraWidth, 0));
        QCOMPARE(window.find(Names::projectList)->width(), ui::dp(154) + extraWidth);
        // The emulator box takes the bar's extra width; Close moves by as much.
        const int barExtra = smaller ? 0 : size.width() - ui::dp(812);
        QCOMPARE(window.find(EmulatorBar::ObjectNames::bar)->geometry(),
                 ui::dpRect(396, 12, 196, 27).adjusted(0, 0, barExtra, 0));
        QCOMPARE(window.find(Names::closeButton)->x(), ui::dp(600) + barExtra);
        QTRY_COMPARE(scrollArea->horizontalScrollBar()->isVisible(), smaller);
        QTRY_COMPARE(scrollArea->verticalScrollBar()->isVisible(), smaller);
    }
}

// The message panel reaches from the caption to the size grip at the bar's
// right end, grows and shrinks with the window, and holds its whole text as
// its hint.
void TestMainWindow::statusMessageTakesTheBarsWidth() {
    DataFolder folder;
    // The chosen DOSBox does not exist, so pressing Start further down gives a long message and
    // launches nothing.
    chooseMissingDosbox(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    MainWindow& form = window.form;
    auto* message = window.find<QLabel>(Names::statusMessage);
    auto* statusBar = window.find<QStatusBar>(Names::statusBar);

    // right() is the last column inside the rectangle, so the bar's last column is width() - 1.
    // With a bar 812 wide and a message ending at 790, the room left is 21.
    const int gripRoom = statusBar->width() - 1 - message->geometry().right();
    QVERIFY2(gripRoom >= 0 && gripRoom <= ui::dp(25), qPrintable(QString::number(gripRoom)));
    QVERIFY(message->width() > ui::dp(500));
    // The width is measured anew in each round. The second change starts from the enlarged window,
    // which shows that the panel gives room back as well as taking it.
    for (const int change : {300, -200}) {
        const int before = message->width();
        form.resize(form.width() + change, form.height());
        QTRY_COMPARE(message->width(), before + change);
    }

    QTest::mouseClick(window.button(Names::startButton), Qt::LeftButton);
    const QString status = message->text();
    // Just the start of the message is compared, up to the two blanks after the path; what follows
    // them is left open.
    QVERIFY2(status.startsWith(QStringLiteral("not started: \"%1\" not found  ")
                                   .arg(folder.path(QStringLiteral("no-dosbox")))),
             qPrintable(status));
    QCOMPARE(message->toolTip(), status);
    // The message has to be wider than its panel, or the hint would repeat a text that can be read
    // in full anyway.
    QVERIFY(message->fontMetrics().horizontalAdvance(status) > message->contentsRect().width());
}

// What the window shows after start-up, and the project index afterwards.
void TestMainWindow::startUp_data() {
    // The alias is needed as well as handy: QFETCH is a macro, and the comma inside QMap<QString,
    // QByteArray> would split its arguments.
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("cycles");
    QTest::addColumn<bool>("dirFromDosbox");
    QTest::addColumn<QString>("dosboxPath");
    QTest::addColumn<bool>("language");
    QTest::addColumn<QString>("languageCaption");
    QTest::addColumn<Files>("filesAfter");
    QTest::addColumn<int>("highlight"); // the row of "default", -1 when not listed

    // The empty filesAfter is the point of this row: the built-in values, such as 40000 cycles,
    // are shown without being stored.
    QTest::newRow("first run in an empty folder writes nothing")
        << Files{} << QStringList{} << "40000" << false << "" << false << "File" << Files{} << -1;

    // The flag is on but there is no path, which the session reports as "none". The stored 1 is
    // already in the form the window writes, so the index stays the same.
    const Files chosenDosbox{{indexFile, "[default]\r\nfile=1\r\n"}};
    QTest::newRow("dir from DOSBOX without a stored path")
        << chosenDosbox << QStringList{} << "40000" << true << "none" << false << "File"
        << chosenDosbox << -1;

    // Loading ticks the box, and the box's handler writes the flag back in its plain form, so 01
    // becomes 1. The leading zero is what makes that write visible.
    const QByteArray padded = "[global]\r\nfilename=/opt/db/dosbox\r\n[default]\r\nfile=01\r\n";
    QTest::newRow("dir from DOSBOX is written back")
        << Files{{indexFile, padded}} << QStringList{} << "40000" << true << "/opt/db/dosbox"
        << false << "File"
        << Files{{indexFile, "[global]\r\nfilename=/opt/db/dosbox\r\n[default]\r\nfile=1\r\n"}}
        << -1;

    // The language is switched on with no file chosen: the button is enabled but keeps its caption
    // "File". The 3000 cycles come from the project's own configuration file.
    const Files language{{indexFile, "[default]\r\nlang=1\r\n"},
                         {QStringLiteral("config/default.INI"), "[cpu]\r\ncycles=3000\r\n"}};
    QTest::newRow("language without a language key")
        << language << QStringList{} << "3000" << false << "" << true << "File" << language << -1;

    // The different cycles tell the two projects apart: 111 shows that default was loaded,
    // although demo comes first in the list. The highlight is therefore on row 1.
    const Files otherProject{{QStringLiteral("projekt.dat"), "demo\r\ndefault\r\n"},
                             {QStringLiteral("config/default.INI"), "[cpu]\r\ncycles=111\r\n"},
                             {QStringLiteral("config/demo.INI"), "[cpu]\r\ncycles=222\r\n"}};
    QTest::newRow("first list entry names another project")
        << otherProject << QStringList{u"demo"_s, u"default"_s} << "111" << false << "" << false
        << "File" << otherProject << 1;
    // A project missing from the list is still loaded from its configuration, but has no row to
    // highlight.
    const Files defaultUnlisted{{QStringLiteral("projekt.dat"), "demo\r\n"},
                                {QStringLiteral("config/default.INI"), "[cpu]\r\ncycles=111\r\n"}};
    QTest::newRow("default not listed") << defaultUnlisted << QStringList{u"demo"_s} << "111"
                                        << false << "" << false << "File" << defaultUnlisted << -1;
}

void TestMainWindow::startUp() {
    QFETCH(Files, files);
    QFETCH(QStringList, list);
    QFETCH(QString, cycles);
    QFETCH(bool, dirFromDosbox);
    QFETCH(QString, dosboxPath);
    QFETCH(bool, language);
    QFETCH(QString, languageCaption);
    QFETCH(Files, filesAfter);
    QFETCH(int, highlight);

    DataFolder folder;
    // The files have to be in place before start(), which does the load checked below.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        folder.write(it.key(), it.value());
    MainWindowHarness window;
    QVERIFY(window.start());

    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(window.form.session().currentName(), QStringLiteral("default"));
    QCOMPARE(window.form.session().previousName(), QString());
    QCOMPARE(window.form.session().paths().startDir, QDir::toNativeSeparators(QDir::currentPath()));
    QCOMPARE(window.caption(Names::activeProjectPanel), QStringLiteral("default"));
    QCOMPARE(window.caption(Names::targetPanel), QString());
    QCOMPARE(window.listTexts(), list);
    QCOMPARE(window.highlightedRow(), highlight);
    QCOMPARE(mask(window.field(Names::cyclesEdit)), cycles);
    // From here to the sensitivity the values are the same for all rows, because no row stores
    // anything for them.
    QCOMPARE(mask(window.field(Names::baseEdit)), QStringLiteral("220"));
    QCOMPARE(mask(window.field(Names::irqEdit)), QStringLiteral("7"));
    QCOMPARE(mask(window.field(Names::dmaEdit)), QStringLiteral("1"));
    QCOMPARE(mask(window.field(Names::hdmaEdit)), QStringLiteral("5"));
    // The mask fills the unused places with blanks, so "4   " is the full value of a field four
    // characters wide.
    QCOMPARE(mask(window.field(Names::emsEdit)), QStringLiteral("4   "));
    QCOMPARE(mask(window.field(Names::xmsEdit)), QStringLiteral("8   "));
    QCOMPARE(mask(window.field(Names::sensitivityEdit)), QStringLiteral("100     "));
    for (const char* name : {Names::fullscreenBox, Names::autolockBox, Names::cmsBox,
                             Names::sinewaveBox, Names::tandyBox})
        QVERIFY2(!window.box(name)->isChecked(), name);
    // Sound Blaster and FM are ticked while their keys are missing.
    for (const char* name : {Names::soundBlasterBox, Names::adlibBox})
        QVERIFY2(window.box(name)->isChecked(), name);
    QCOMPARE(window.box(Names::chosenDosboxBox)->isChecked(), dirFromDosbox);
    QCOMPARE(window.button(Names::dosboxButton)->isEnabled(), dirFromDosbox);
    QCOMPARE(window.form.session().dosboxPath(), dosboxPath);
    QCOMPARE(window.box(Names::languageBox)->isChecked(), language);
    QCOMPARE(window.button(Names::languageFileButton)->isEnabled(), language);
    QCOMPARE(window.button(Names::languageFileButton)->text(), languageCaption);
    // A listed "default" is selected: it can be saved and deleted at once.
    for (const char* name : {Names::saveButton, Names::deleteButton})
        QVERIFY2(window.button(name)->isEnabled() == (highlight >= 0), name);
    QVERIFY(!window.button(Names::cancelButton)->isEnabled());
    // The snapshot covers the folder as a whole, so a file created by accident would fail the row
    // just as a changed one would.
    QCOMPARE(folder.snapshot(), filesAfter);
}

void TestMainWindow::unreadableListFileStopsTheStartUp() {
    DataFolder folder;
    // A folder of that name exists but cannot be opened as a file, which gives a failure that does
    // not depend on the user's permissions.
    folder.makeFolder(QStringLiteral("projekt.dat")); // a folder where the list file should be
    folder.write(indexFile, "[default]\r\nfile=1\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());

    const QString listPath = folder.path(QStringLiteral("projekt.dat"));
    QCOMPARE(window.messages.errors(), QStringList{u"Cannot open the file %1."_s.arg(listPath)});
    QCOMPARE(window.listCount(), 0);
    // An empty field differs from the 40000 of a normal first start, so it shows that not even the
    // built-in values were put in.
    QCOMPARE(mask(window.field(Names::cyclesEdit)), QString()); // the settings were never loaded
    // The index has file=1, so a load that went on after the error would have ticked this box.
    QVERIFY(!window.box(Names::chosenDosboxBox)->isChecked());
    QCOMPARE(window.form.session().currentName(), QString());
    QCOMPARE(folder.read(indexFile), QByteArray("[default]\r\nfile=1\r\n"));
}

void TestMainWindow::startUpRunsOnlyOnce() {
    DataFolder folder;
    folder.write(QStringLiteral("projekt.dat"), "alpha\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    // Selecting alpha first makes a repeated start-up visible: it would bring the session back to
    // default.
    window.clickEntry(0);
    QCOMPARE(window.form.session().currentName(), QStringLiteral("alpha"));

    // Switching to another window and back, and a modal window, do not load again.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.close();
    window.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    // The New button opens a modal dialog, so the answer has to be handed over together with the
    // click. Cancelling it leaves alpha as the current project.
    MainWindowHarness::clickAndAnswer(
        window.button(Names::newButton), *window.nameDialog, [&window] {
            window.nameDialog->findChild<QPushButton*>(named(NameDialog::ObjectNames::cancelButton))
                ->click();
        });
    window.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    QCOMPARE(window.form.session().currentName(), QStringLiteral("alpha"));
    QCOMPARE(window.caption(Names::activeProjectPanel), QStringLiteral("alpha"));
    // Selecting, switching windows and cancelling have not created an index either.
    QCOMPARE(folder.exists(indexFile), false);
}

void TestMainWindow::enterPressesStartUnlessAButtonHasTheFocus_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("startsEmulator");

    // An empty name means that the test sets no focus and checks that Start has it after the
    // window is shown.
    QTest::newRow("start at first activation") << "" << true;
    QTest::newRow("commands field") << Names::commandsEdit << true;
    QTest::newRow("project list") << Names::projectList << true;
    QTest::newRow("check box") << Names::fullscreenBox << true;
    QTest::newRow("masked edit") << Names::cyclesEdit << true;
    // A focused button takes Enter for itself: the file picker opens and Start is not pressed.
    QTest::newRow("target file button") << Names::targetFileButton << false;
}

void TestMainWindow::enterPressesStartUnlessAButtonHasTheFocus() {
    QFETCH(QString, focus);
    QFETCH(bool, startsEmulator);

    DataFolder folder;
    // In the rows that press Start, the missing program keeps the test from launching a real
    // emulator.
    chooseMissingDosbox(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    if (!focus.isEmpty())
        window.find(focus.toLatin1().constData())->setFocus();
    else
        QCOMPARE(QApplication::focusWidget(), window.button(Names::startButton));
    QSignalSpy start(window.button(Names::startButton), &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    QCOMPARE(start.count(), startsEmulator ? 1 : 0);
    // The picker notes the path it is opened with on each call, so the number of paths is the
    // number of pickers opened: one for the target button, none when Enter went to Start.
    QCOMPARE(window.pickers->initialPaths.size(), startsEmulator ? 0 : 1);
    QVERIFY(!window.box(Names::fullscreenBox)->isChecked()); // Enter does not tick a box
}

void TestMainWindow::escapeDoesNothing() {
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    // The names cover a button, a text field, a list, a check box and a masked field, as each kind
    // of control could treat Escape in its own way.
    for (const char* name : {Names::startButton, Names::commandsEdit, Names::projectList,
                             Names::fullscreenBox, Names::cyclesEdit}) {
        window.find(name)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY2(window.form.isVisible(), name);
    }
    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(folder.snapshot(), Files{});
}

void TestMainWindow::closeKeys_data() {
    QTest::addColumn<QString>("focus");
    // The modifiers are carried as a plain int and turned back into Qt's flags in the test.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");

    // Alt+L is the key marked in the caption "C&lose" and has to work wherever the focus is. The
    // rows after the Alt ones show that the letter alone, or with Shift or Ctrl, does not close
    // the window.
    QTest::newRow("Alt+L on the list") << Names::projectList << int(Qt::AltModifier) << true;
    QTest::newRow("Alt+L in the commands field")
        << Names::commandsEdit << int(Qt::AltModifier) << true;
    QTest::newRow("Alt+L on a button") << Names::newButton << int(Qt::AltModifier) << true;
    QTest::newRow("Alt+L on a check box") << Names::autolockBox << int(Qt::AltModifier) << true;
    QTest::newRow("L on a button is no key of the window")
        << Names::newButton << int(Qt::NoModifier) << false;
    QTest::newRow("L on a check box is no key of the window")
        << Names::autolockBox << int(Qt::NoModifier) << false;
    QTest::newRow("L on Start is no key of the window")
        << Names::startButton << int(Qt::NoModifier) << false;
    QTest::newRow("L on Close is no key of the window")
        << Names::closeButton << int(Qt::NoModifier) << false;
    QTest::newRow("Shift+L on a button")
        << Names::targetFileButton << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+L on a button")
        << Names::targetFileButton << int(Qt::ControlModifier) << false;
    QTest::newRow("L in the commands field is typed")
        << Names::commandsEdit << int(Qt::NoModifier) << false;
    QTest::newRow("L in a masked edit is refused")
        << Names::cyclesEdit << int(Qt::NoModifier) << false;
}

void TestMainWindow::closeKeys() {
    QFETCH(QString, focus);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);

    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    window.find(focus.toLatin1().constData())->setFocus();
    QTest::keyClick(
        QApplication::focusWidget(), Qt::Key_L,
        Qt::KeyboardModifiers::fromInt(static_cast<Qt::KeyboardModifiers::Int>(modifiers)));
    // Closing may take a turn of the event loop, so the rows that expect it are given time.
    QTRY_COMPARE(window.form.isVisible(), !closes);
    // The key press without Shift arrives as a small l, and here the field must really have
    // received it. The check is skipped for the Alt row, where the window closes.
    if (focus == QLatin1String(Names::commandsEdit) && !closes)
        QCOMPARE(window.find<QLineEdit>(Names::commandsEdit)->text(), QStringLiteral("l"));
    QCOMPARE(folder.snapshot(), Files{});
}

void TestMainWindow::tabOrder_data() {
    QTest::addColumn<bool>("flagsTicked");
    QTest::addColumn<QStringList>("order");

    // The project's emulator and its settings follow the button bar's buttons.
    const QStringList head{named(Names::startButton),
                           named(Names::drivesButton),
                           named(Names::closeButton),
                           named(EmulatorBar::ObjectNames::choice),
                           named(EmulatorBar::ObjectNames::settingsButton),
                           named(Names::commandsEdit),
                           named(Names::filterEdit),
                           named(Names::projectList),
                           named(Names::newButton),
                           named(Names::chosenDosboxBox)};
    const QStringList tail{
        named(Names::fullscreenBox),   named(Names::autolockBox), named(Names::sensitivityEdit),
        named(Names::autoexecButton),  named(Names::cyclesEdit),  named(Names::baseEdit),
        named(Names::irqEdit),         named(Names::dmaEdit),     named(Names::hdmaEdit),
        named(Names::soundBlasterBox), named(Names::adlibBox),    named(Names::cmsBox),
        named(Names::sinewaveBox),     named(Names::tandyBox),    named(Names::emsEdit),
        named(Names::xmsEdit),         named(Names::checkButton)};
    // Disabled controls are passed over by Tab. Save, Delete and Cancel are missing from both rows
    // because default is not listed and nothing has been changed.
    QTest::newRow("after start-up")
        << false
        << head +
               QStringList{named(Names::targetFileButton), named(Names::targetFolderButton),
                           named(Names::languageBox)} +
               tail;
    // Ticking the flags enables the DOSBOX button and the language file button, so the round grows
    // from 30 stops to 32. Each new stop comes at its own place in the order, not at the end.
    QTest::newRow("both flags ticked")
        << true
        << head +
               QStringList{named(Names::dosboxButton), named(Names::targetFileButton),
                           named(Names::targetFolderButton), named(Names::languageBox),
                           named(Names::languageFileButton)} +
               tail;
}

void TestMainWindow::tabOrder() {
    QFETCH(bool, flagsTicked);
    QFETCH(QStringList, order);

    DataFolder folder;
    if (flagsTicked)
        folder.write(indexFile, "[default]\r\nfile=1\r\nlang=1\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    QStringList visited;
    // The loop takes one step more than there are controls. With 30 stops it notes 31 names, and
    // the last must be Start again, which proves that the order closes into a circle.
    for (int step = 0; step <= order.size(); ++step) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, order + QStringList{named(Names::startButton)});
}

// A load runs a flag box's handler exactly when it changes the box: the
// handler rewrites the flag it just read ("01" becomes "1"), so the index
// shows which handlers ran.
void TestMainWindow::flagHandlersRunExactlyWhenALoadChangesABox_data() {
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<bool>("dirFromDosbox");
    QTest::addColumn<bool>("language");
    QTest::addColumn<QByteArray>("indexAfter");

    // 00 reads as off, which the boxes already are, so no handler runs and the unusual spelling
    // survives in both sections.
    QTest::newRow("nothing changes, nothing written")
        << QByteArray("[default]\r\nfile=00\r\nlang=00\r\n[demo]\r\nlang=00\r\n") << false << false
        << QByteArray("[default]\r\nfile=00\r\nlang=00\r\n[demo]\r\nlang=00\r\n");
    // At start-up both boxes go from off to on, so both flags of default are rewritten as 1.
    // Selecting demo reads 02 as on as well; the box is ticked already, so 02 stays.
    QTest::newRow("start-up ticks both, select keeps them")
        << QByteArray("[default]\r\nfile=01\r\nlang=01\r\n[demo]\r\nlang=02\r\n") << true << true
        << QByteArray("[default]\r\nfile=1\r\nlang=1\r\n[demo]\r\nlang=02\r\n");
    // demo has no language flag, which reads as off, so the box ticked at start-up is cleared. The
    // handler writes its 0 to demo, so the session must have changed its current project before
    // the flag is loaded.
    QTest::newRow("select clears language and writes it to the selected project")
        << QByteArray("[default]\r\nlang=01\r\n") << false << false
        << QByteArray("[default]\r\nlang=1\r\n[demo]\r\nlang=0\r\n");
    // Any change of the box is written as 0 or 1, so 7 becomes 1. The file flag of default is not
    // touched by the select.
    QTest::newRow("select ticks language")
        << QByteArray("[default]\r\nfile=0\r\n[demo]\r\nlang=7\r\n") << false << true
        << QByteArray("[default]\r\nfile=0\r\n[demo]\r\nlang=1\r\n");
}

void TestMainWindow::flagHandlersRunExactlyWhenALoadChangesABox() {
    QFETCH(QByteArray, index);
    QFETCH(bool, dirFromDosbox);
    QFETCH(bool, language);
    QFETCH(QByteArray, indexAfter);

    DataFolder folder;
    folder.write(QStringLiteral("projekt.dat"), "demo\r\n");
    folder.write(indexFile, index);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);

    QCOMPARE(window.messages.errors(), QStringList());
    QCOMPARE(window.form.session().currentName(), QStringLiteral("demo"));
    QCOMPARE(window.box(Names::chosenDosboxBox)->isChecked(), dirFromDosbox);
    QCOMPARE(window.button(Names::dosboxButton)->isEnabled(), dirFromDosbox);
    QCOMPARE(window.box(Names::languageBox)->isChecked(), language);
    QCOMPARE(window.button(Names::languageFileButton)->isEnabled(), language);
    // The index is compared byte for byte, so the order of sections and keys and the line ends
    // count as well.
    QCOMPARE(folder.read(indexFile), indexAfter);
}

// The handler's failed write ends the select at the language load: the
// target is not loaded and the buttons stay as they were.
void TestMainWindow::failingFlagWriteEndsTheLoad() {
    DataFolder folder;
    folder.write(QStringLiteral("projekt.dat"), "demo\r\n");
    // default has the language on and demo has no flag for it, so the select is bound to change
    // the box and thereby to run the handler that writes.
    folder.write(indexFile, "[default]\r\nlang=1\r\n[demo]\r\nfiledir=C:\\GAME\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    // If the box were not ticked here, the select would change nothing and the failing write would
    // not be reached.
    QVERIFY(window.box(Names::languageBox)->isChecked());

    QFile::remove(folder.path(indexFile));
    folder.makeFolder(indexFile); // reads give the defaults, writes fail
    window.clickEntry(0);

    QCOMPARE(window.messages.errors(),
             QStringList{u"Cannot write to %1."_s.arg(folder.path(indexFile))});
    // The box and its button show the new state although it could not be stored: both were
    // switched before the write failed.
    QVERIFY(!window.box(Names::languageBox)->isChecked());
    QVERIFY(!window.button(Names::languageFileButton)->isEnabled());
    // The project was changed before its settings were loaded, and the failure does not bring the
    // former one back.
    QCOMPARE(window.form.session().currentName(), QStringLiteral("demo"));
    QCOMPARE(window.caption(Names::targetPanel), QString());
    QVERIFY(!window.button(Names::saveButton)->isEnabled());
    QVERIFY(!window.button(Names::deleteButton)->isEnabled());
    QVERIFY(QFileInfo(folder.path(indexFile)).isDir());
}

void TestMainWindow::failingFlagWriteByHandShowsOneError() {
    DataFolder folder;
    // The index is a folder from the beginning here. The start-up only reads and so passes without
    // an error; the click on the box is the first attempt to write.
    folder.makeFolder(indexFile);
    MainWindowHarness window;
    QVERIFY(window.start());
    QTest::mouseClick(window.box(Names::chosenDosboxBox), Qt::LeftButton);

    QCOMPARE(window.messages.errors(),
             QStringList{u"Cannot write to %1."_s.arg(folder.path(indexFile))});
    // The tick is not taken back when the write fails, so the box shows what the user chose and
    // not what is stored.
    QVERIFY(window.box(Names::chosenDosboxBox)->isChecked());
    QVERIFY(window.button(Names::dosboxButton)->isEnabled()); // enabled before the write failed
    QVERIFY(QFileInfo(folder.path(indexFile)).isDir());
}

void TestMainWindow::infoLinkOpensTheAboutBox() {
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    bool shown = false;
    QPointer<AboutBox> about(window.aboutBox);
    // The answer is queued before the click, since the click opens the box and the test goes on
    // only when it is closed. Passing the box as the timer's context drops the call if the box is
    // gone, and shown can be captured by reference because this slot is still running.
    QTimer::singleShot(0, about, [&shown, about] {
        QTRY_VERIFY(about->isActiveWindow());
        shown = true;
        about->findChild<QPushButton*>(named(AboutBox::ObjectNames::okButton))->click();
    });
    auto* link = window.find<QLabel>(Names::infoLink);
    // The click goes to the middle of the label because the link is part of its text, and a click
    // beside the text would open nothing.
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    QVERIFY(shown);
    QVERIFY(!about->isVisible());
    QCOMPARE(folder.snapshot(), Files{});
}

// Digits are equally wide, so two paths that differ only in their outer
// digits look alike exactly when both ends lie outside the panel.
// The box is narrower than "default (DOSBox 0.74-3)" and cuts it; its hint
// shows the entry whole, above what the box is for.
void TestMainWindow::emulatorBoxHintShowsTheWholeEntry() {
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    const auto* box = window.find<QComboBox>(EmulatorBar::ObjectNames::choice);
    // The hint has two lines in one string: the full entry, which depends on the choice, and below
    // it the fixed description of the box.
    QCOMPARE(box->toolTip(), QStringLiteral("default (DOSBox 0.74-3)\nThe emulator this project "
                                            "runs in; drop an executable here to add it"));
}

void TestMainWindow::longTargetIsCentredAndCutAtBothEnds() {
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    auto* panel = window.find<QLabel>(Names::targetPanel);
    // This chooses a target through the picker and returns a picture of the panel, so that two
    // targets can be compared by what is visible of them.
    const auto shown = [&window, panel](const QString& target) {
        window.pickers->fileAnswers = {target};
        window.button(Names::targetFileButton)->click();
        return panel->grab().toImage();
    };
    const QString middle = u"0123456789"_s.repeated(10);
    // The 100 digits in the middle have to be wider than the panel on their own. Centred, they
    // then push the five digits at each end out of view.
    QVERIFY(QFontMetrics(panel->font()).horizontalAdvance(middle) > panel->contentsRect().width());

    // A text aligned to the left would show the leading 1s or 2s and one aligned to the right the
    // trailing ones, so equal pictures rule out both.
    QCOMPARE(shown(u"11111"_s + middle + u"11111"_s), shown(u"22222"_s + middle + u"22222"_s));
    // This is the counter-check: with 22 digits instead of 110 the outer ones are in view and the
    // pictures differ, so the equality above does not come from an empty or unchanged panel.
    QVERIFY(shown(u"1"_s + middle.left(20) + u"1"_s) != shown(u"2"_s + middle.left(20) + u"2"_s));
    // Choosing a target changes the window but stores nothing by itself.
    QCOMPARE(folder.snapshot(), Files{});
}

// After an import the first new project is the window's, as a click on its
// entry would make it.
void TestMainWindow::importSelectsTheFirstNewProject() {
    DataFolder folder;
    folder.write(u"projekt.dat"_s, "alpha\r\n");
    QTemporaryDir games;
    // Zed is created before Beta, so a result that starts with Beta shows that the first new
    // project goes by name and not by the order of creation.
    QDir().mkpath(games.filePath(u"Zed"_s));
    QDir().mkpath(games.filePath(u"Beta"_s));
    kelvarin::test::writeBytes(games.filePath(u"Zed/ZED.EXE"_s), "MZ");
    kelvarin::test::writeBytes(games.filePath(u"Beta/BETA.EXE"_s), "MZ");
    MainWindowHarness window;
    QVERIFY(window.start());

    window.form.importPaths({games.path()});
    auto* preview = window.form.findChild<ImportPreview*>();
    QVERIFY(preview != nullptr);
    auto* importButton = preview->findChild<QPushButton*>(
        QString::fromLatin1(ImportPreview::ObjectNames::importButton));
    // The import button is enabled some time after importPaths has returned, so the test waits for
    // it; a click on a disabled button does nothing.
    QTRY_VERIFY(importButton->isEnabled());
    importButton->click();
    // The selection is waited for as well, because the import may finish after the click has
    // returned. The checks that follow rely on it being complete.
    QTRY_COMPARE(window.form.session().currentName(), u"Beta"_s);
    QCOMPARE(window.caption(Names::activeProjectPanel), u"Beta"_s);
    QCOMPARE(window.listTexts(), (QStringList{u"alpha"_s, u"Beta"_s, u"Zed"_s}));
    // The existing alpha keeps row 0, so the first new project is highlighted in row 1.
    QCOMPARE(window.highlightedRow(), 1);
}

// The tests send real key presses and move the focus, so they need the QApplication that this
// macro creates.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
