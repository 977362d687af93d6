// The program's frame: the main window and its companions, the error box and the guard every
// handler runs in.

#include "app/application.h"
#include "main_window/main_window_fixture.h"
#include "main_window/main_window_names.h"
#include "store/error.h"
#include "support/message_recorder.h"
#include "support/object_name.h"
#include "ui/error_box.h"
#include "ui/remembered_places.h"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using kelvarin::test::named;
using namespace Qt::StringLiterals;

// Checks the error box, the guard around handlers, and the main window with its companions and its
// change of data folder. A modal box blocks the call that opens it, so those tests arm a zero
// timer first; its lambda runs inside the box's event loop, looks at the box and closes it. The
// data folder tests keep one order: ConfigHome, files, scripted pickers, window shown, action
// triggered. A method ending in _data fills the rows that its namesake reads with QFETCH.
class TestApplication : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this once ahead of the test methods, so nameApplication has run before a box
    // title is compared or a remembered folder is written.
    void initTestCase() { nameApplication(); }

    void errorBoxText_data();
    void errorBoxText();
    void errorBoxIsAStopBoxWithOkAndTheProgramsTitle();
    void guardShowsWhatAHandlerThrows_data();
    void guardShowsWhatAHandlerThrows();
    void companionsAreMadeWhenFirstShown();
    void openedDataFolderShowsItsProjectsAndIsRemembered();
    void dataFolderMustBeAFolder_data();
    void dataFolderMustBeAFolder();
    void nextStartOpensTheRememberedDataFolder_data();
    void nextStartOpensTheRememberedDataFolder();
};

// The rows fit a rule by character code: a full stop is added when the last character sorts after
// U+002E. Letters, digits and "ä" do; ")", "!", a blank and the full stop itself do not.
void TestApplication::errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // An empty message stays empty instead of becoming a lone full stop.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("letter") << u"nach C:\\k\\projekt.INI kann nicht geschrieben werden"_s
                            << u"nach C:\\k\\projekt.INI kann nicht geschrieben werden."_s;
    QTest::newRow("digit") << u"Der Index der Liste überschreitet das Maximum (-1"_s
                           << u"Der Index der Liste überschreitet das Maximum (-1."_s;
    QTest::newRow("closing parenthesis sorts before the full stop")
        << u"Maximum (-1)"_s << u"Maximum (-1)"_s;
    QTest::newRow("full stop") << u"done."_s << u"done."_s;
    QTest::newRow("exclamation mark") << u"stop!"_s << u"stop!"_s;
    // U+002D is the last code before the full stop and the slash below, U+002F, the first after
    // it, so these two rows fix the boundary from both sides.
    QTest::newRow("hyphen") << u"a-"_s << u"a-"_s;
    QTest::newRow("slash sorts after the full stop") << u"C:/"_s << u"C:/."_s;
    QTest::newRow("non-ASCII letter") << u"geöffnet ä"_s << u"geöffnet ä."_s;
    QTest::newRow("trailing blank") << u"word "_s << u"word "_s;
}

void TestApplication::errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ui::errorBoxText(message), shown);
}

void TestApplication::errorBoxIsAStopBoxWithOkAndTheProgramsTitle() {
    // The start values differ from those expected below, so the test fails if the lambda never
    // reached the box.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    // Armed before showError, which does not return until the box is closed; a timer set after it
    // would come too late.
    QTimer::singleShot(0, [&] {
        // Polls, as the box need not be the active modal widget at the first tick. A failure here
        // leaves the lambda only, not the test method.
        QTRY_VERIFY(qobject_cast<QMessageBox*>(QApplication::activeModalWidget()));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        icon = box->icon();
        title = box->windowTitle();
        text = box->text();
        buttons = box->standardButtons();
        // The click ends the box's event loop and lets showError return, so what is compared later
        // is copied out before it.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    ui::showError(u"Datei /k/projekt.dat kann nicht geöffnet werden"_s);
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(title, u"Kelvarin"_s);
    QCOMPARE(text, u"Datei /k/projekt.dat kann nicht geöffnet werden."_s);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestApplication::guardShowsWhatAHandlerThrows_data() {
    // 0 throws nothing, 1 the program's Error, 2 a std::out_of_range: an exception itself cannot
    // be a table value.
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("nothing") << 0 << QStringList();
    QTest::newRow("the program's error") << 1 << QStringList{u"Cannot write to x."_s};
    // The thrown text is "out of range"; the full stop expected here is the one the error box
    // adds.
    QTest::newRow("another standard exception") << 2 << QStringList{u"out of range."_s};
}

void TestApplication::guardShowsWhatAHandlerThrows() {
    QFETCH(int, thrown);
    QFETCH(QStringList, shown);
    test::MessageRecorder boxes;
    // Proves both sides: with 0 the handler ran to its end, with 1 or 2 the throw cut it short and
    // the guard still returned.
    bool stepAfterTheThrowRan = false;
    ui::runGuarded([&] {
        if (thrown == 1)
            throw Error(cannotWriteMessage(u"x"_s));
        if (thrown == 2)
            throw std::out_of_range("out of range");
        stepAfterTheThrowRan = true;
    });
    QCOMPARE(boxes.errors(), shown);
    QCOMPARE(stepAfterTheThrowRan, thrown == 0);
}

namespace {

// Lists the direct children that are windows of their own, leaving out ordinary child widgets. A
// visible one reads "AboutBox shown", a hidden one "AboutBox".
QStringList companionWindows(const QWidget& main) {
    QStringList companions;
    for (const QObject* child : main.children())
        if (const auto* window = qobject_cast<const QWidget*>(child); window && window->isWindow())
            companions << window->objectName() + (window->isVisible() ? u" shown"_s : QString());
    return companions;
}

} // namespace

// The main window starts alone and hidden; a companion is made, as its child,
// when it is first shown, and the same one serves every later showing.
void TestApplication::companionsAreMadeWhenFirstShown() {
    ProgramWindow windows;
    MainWindow& main = windows.mainWindow();
    QCOMPARE(main.objectName(), u"Form1"_s);
    QVERIFY(!main.isVisible());
    QCOMPARE(companionWindows(main), QStringList());

    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QLabel* info = main.findChild<QLabel*>(named(Names::infoLink));
    // The second round tells reuse from making anew: a second box would stand in the list as
    // another "AboutBox" and fail the comparison.
    for (int showing = 0; showing < 2; ++showing) {
        QTimer::singleShot(0, &main, [&main] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QCOMPARE(companionWindows(main), QStringList{u"AboutBox shown"_s});
            // Closing ends the modal loop, so the mouseClick below returns; the box stays a hidden
            // child.
            QApplication::activeModalWidget()->close();
        });
        QTest::mouseClick(info, Qt::LeftButton);
        QCOMPARE(companionWindows(main), QStringList{u"AboutBox"_s});
    }
}

namespace {

// The shown list of the program's main window, once its start-up ran.
QStringList shownProjects(const ProgramWindow& program) {
    // Asked for on each call, since opening another data folder puts a new window in place of the
    // old one.
    MainWindow& window = program.mainWindow();
    // The marker equals no expected list, so the comparison fails with a readable reason.
    if (!QTest::qWaitForWindowActive(&window))
        return {u"(never active)"_s};
    const auto* list = window.findChild<QListView*>(QLatin1String(Names::projectList));
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        names << list->model()->index(row, 0).data().toString();
    return names;
}

// A configuration folder of the test's own, where places.ini is kept.
class ConfigHome {
public:
    // home_ is constructed before this body runs, so its path exists by now.
    ConfigHome() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.path())); }
    // Runs before home_ is destroyed, so the variable never names a removed folder.
    ~ConfigHome() { qunsetenv("XDG_CONFIG_HOME"); }

private:
    QTemporaryDir home_;
};

} // namespace

// Project > Open data folder... shows the other folder's projects in a new
// window; the folder becomes the working directory and is remembered, and
// neither data folder gets a file it did not hold.
void TestApplication::openedDataFolderShowsItsProjectsAndIsRemembered() {
    // Declared before the program, hence destroyed after it: what the window does while closing
    // still meets this folder.
    const ConfigHome config;
    const QTemporaryDir other;
    test::writeBytes(other.filePath(u"projekt.dat"_s), "beta\r\ngamma\r\n");
    test::DataFolder first;
    first.write(u"projekt.dat"_s, "alpha\r\n");
    ProgramWindow program;
    auto pickers = std::make_unique<test::ScriptedPickers>();
    // The answer is queued before the pickers are moved into the window; afterwards this pointer
    // is null.
    pickers->folderAnswers.push_back(other.path());
    program.mainWindow().setFilePickers(std::move(pickers));
    program.show();
    QCOMPARE(shownProjects(program), QStringList{u"alpha"_s});

    program.mainWindow().findChild<QAction*>(u"openDataFolder"_s)->trigger();
    QCOMPARE(shownProjects(program), (QStringList{u"beta"_s, u"gamma"_s}));
    QCOMPARE(QDir::currentPath(), other.path());
    QCOMPARE(ui::rememberedDataFolder(), QDir::toNativeSeparators(other.path()));
    QCOMPARE(QDir(other.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{u"projekt.dat"_s});
    QCOMPARE(QDir(first.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{u"projekt.dat"_s});
}

void TestApplication::dataFolderMustBeAFolder_data() {
    QTest::addColumn<QString>("chosen"); // in the temporary folder
    QTest::addColumn<QString>("error");
    // "@" stands for the full path of the chosen entry, filled in when the messages are compared.
    QTest::newRow("gone") << u"gone"_s << u"the data folder \"@\" does not exist."_s;
    QTest::newRow("a file") << u"projekt.dat"_s << u"\"@\" is no folder: a data folder is one."_s;
}

// What is no folder is refused with the reason, and the window stays.
void TestApplication::dataFolderMustBeAFolder() {
    QFETCH(QString, chosen);
    QFETCH(QString, error);
    const ConfigHome config;
    test::DataFolder folder;
    folder.write(u"projekt.dat"_s, "alpha\r\n");
    const test::MessageRecorder messages;
    ProgramWindow program;
    auto pickers = std::make_unique<test::ScriptedPickers>();
    pickers->folderAnswers.push_back(folder.path(chosen));
    program.mainWindow().setFilePickers(std::move(pickers));
    program.show();
    const MainWindow* shown = &program.mainWindow();
    QCOMPARE(shownProjects(program), QStringList{u"alpha"_s});

    program.mainWindow().findChild<QAction*>(u"openDataFolder"_s)->trigger();
    QCOMPARE(messages.errors(), QStringList{error.replace(u'@', folder.path(chosen))});
    // A refusal changes nothing: same window object, no folder remembered, same working directory.
    QCOMPARE(&program.mainWindow(), shown);
    QCOMPARE(ui::rememberedDataFolder(), QString());
    QCOMPARE(QDir::currentPath(), QDir(folder.path()).absolutePath());
}

void TestApplication::nextStartOpensTheRememberedDataFolder_data() {
    QTest::addColumn<bool>("listHere"); // the working directory holds a project list
    QTest::addColumn<bool>("rememberedGone");
    QTest::addColumn<bool>("opensRemembered");
    // The remembered folder is opened only when the working directory has no list and the folder
    // still exists; otherwise the working directory is used.
    QTest::newRow("no list here") << false << false << true;
    QTest::newRow("a data folder here") << true << false << false;
    QTest::newRow("the remembered folder is gone") << false << true << false;
}

void TestApplication::nextStartOpensTheRememberedDataFolder() {
    QFETCH(bool, listHere);
    QFETCH(bool, rememberedGone);
    QFETCH(bool, opensRemembered);
    const ConfigHome config;
    test::DataFolder here;
    // In capitals, so the list must be found whatever its letter case.
    if (listHere)
        here.write(u"PROJEKT.DAT"_s, "alpha\r\n");
    const QString remembered = here.path(u"other"_s);
    // The path is remembered below in either case; in the "gone" row it names nothing on disk.
    if (!rememberedGone)
        here.makeFolder(u"other"_s);
    ui::rememberDataFolder(remembered);
    QCOMPARE(startDataFolder(), opensRemembered ? remembered : QDir::currentPath());
}

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
