// Edits not saved yet and the actions that would drop them: select, New,
// Cancel and Close ask (Save / Discard / Cancel) only when something changed,
// and each answer does what it says.

#include "dialogs/settings_view.h"
#include "main_window/emulator_bar.h"
#include "main_window/main_window_fixture.h"

#include <QProcess>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

void retype(MaskEdit* field, const QString& digits) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, digits);
}

const QByteArray alphaFile = "[cpu]\r\ncycles=111\r\n";

} // namespace

class TestUnsavedChanges : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void askedOnlyWhenChanged_data();
    void askedOnlyWhenChanged();
    void failingSaveKeepsTheEdits();
    void failingSaveOfANewListsNothing_data();
    void failingSaveOfANewListsNothing();
    void settingsViewAsksFirst_data();
    void settingsViewAsksFirst();
    void startUpHighlightsTheProjectShown();
};

void TestUnsavedChanges::askedOnlyWhenChanged_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QByteArray>("alphaCycles"); // in alpha's file after the action

    const QByteArray saved = "999";
    const QByteArray kept = "111";
    for (const char* action : {"select", "new", "cancel", "close"}) {
        const QString name = QLatin1String(action);
        QTest::addRow("%s, nothing changed", action)
            << name << false << int(QMessageBox::Cancel) << true << kept;
        QTest::addRow("%s, Save", action) << name << true << int(QMessageBox::Save) << true
                                          << (name == u"cancel"_s ? kept : saved);
        QTest::addRow("%s, Discard", action)
            << name << true << int(QMessageBox::Discard) << true << kept;
        QTest::addRow("%s, Cancel goes back", action)
            << name << true << int(QMessageBox::Cancel) << false << kept;
    }
}

// The data folder lists alpha (cycles 111) and beta (cycles 222); alpha is
// selected. For Cancel, New "gamma" comes first: Cancel returns to alpha, and
// a Save stores gamma.
void TestUnsavedChanges::askedOnlyWhenChanged() {
    QFETCH(QString, action);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QFETCH(QByteArray, alphaCycles);

    DataFolder data;
    data.write(u"projekt.dat"_s, "alpha\r\nbeta\r\n");
    data.write(u"config/alpha.ini"_s, alphaFile);
    data.write(u"config/beta.ini"_s, "[cpu]\r\ncycles=222\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    QCOMPARE(window.caption(Names::activeProjectPanel), u"alpha"_s);

    ModalAnswerer answerer(QMessageBox::StandardButton(answer), [](NameDialog& dialog) {
        dialog.findChild<QLineEdit*>(named(NameDialog::ObjectNames::nameEdit))->setText(u"gamma"_s);
        dialog.findChild<QPushButton*>(named(NameDialog::ObjectNames::okButton))->click();
    });
    if (action == u"cancel"_s) {
        window.button(Names::newButton)->click();
        QCOMPARE(window.caption(Names::activeProjectPanel), u"gamma"_s);
    }
    if (changed)
        retype(window.field(Names::cyclesEdit), u"999"_s);
    const QString shown = window.caption(Names::activeProjectPanel);

    if (action == u"select"_s)
        window.clickEntry(1);
    else if (action == u"new"_s)
        window.button(Names::newButton)->click();
    else if (action == u"cancel"_s)
        window.button(Names::cancelButton)->click();
    else
        window.form.close();

    QCOMPARE(answerer.questions, changed ? 1 : 0);
    if (changed)
        QCOMPARE(answerer.questionText, u"\"%1\" has unsaved changes."_s.arg(shown));
    QCOMPARE(iniValue(data.read(u"config/alpha.ini"_s), "cpu", "cycles"), alphaCycles);
    if (alphaCycles == "111")
        QCOMPARE(data.read(u"config/alpha.ini"_s), alphaFile); // not written at all
    QCOMPARE(data.exists(u"config/gamma.ini"_s),
             action == u"cancel"_s && answer == QMessageBox::Save && changed);
    const QString expectedShown = !goesOn                 ? shown
                                  : action == u"select"_s ? u"beta"_s
                                  : action == u"new"_s    ? u"gamma"_s
                                  : action == u"cancel"_s ? u"alpha"_s
                                                          : shown;
    QCOMPARE(window.caption(Names::activeProjectPanel), expectedShown);
    QCOMPARE(window.form.isVisible(), action != u"close"_s || !goesOn);
    if (!goesOn) {
        // Back: the edit is still there, and the highlight still goes with it.
        QCOMPARE(window.field(Names::cyclesEdit)->value(), u"999"_s);
        if (action == u"select"_s)
            QCOMPARE(window.highlightedRow(), 0);
    }
    QVERIFY(window.messages.errors().isEmpty());
}

// The settings view edits the file as saved, and its Save shows the file's
// settings in the window: an edit not saved yet is asked about first.
void TestUnsavedChanges::settingsViewAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("shownCycles"); // in the window afterwards
    QTest::addColumn<QByteArray>("fileCycles");
    QTest::newRow("Save") << int(QMessageBox::Save) << true << u"999"_s << QByteArray("999");
    QTest::newRow("Discard") << int(QMessageBox::Discard) << true << u"111"_s << QByteArray("111");
    QTest::newRow("Cancel goes back")
        << int(QMessageBox::Cancel) << false << u"999"_s << QByteArray("111");
}

void TestUnsavedChanges::settingsViewAsksFirst() {
    QFETCH(int, answer);
    QFETCH(bool, opens);
    QFETCH(QString, shownCycles);
    QFETCH(QByteArray, fileCycles);

    DataFolder data;
    data.write(u"projekt.dat"_s, "alpha\r\n"_ba);
    data.write(u"config/alpha.ini"_s, alphaFile);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    retype(window.field(Names::cyclesEdit), u"999"_s);

    bool opened = false;
    QTimer closeView;
    closeView.callOnTimeout([&opened] {
        if (auto* view = qobject_cast<SettingsView*>(QApplication::activeModalWidget())) {
            opened = true;
            view->reject();
        }
    });
    closeView.start(10);
    const ModalAnswerer answerer(QMessageBox::StandardButton(answer), {});
    window.find<QPushButton>(EmulatorBar::ObjectNames::settingsButton)->click();

    QCOMPARE(answerer.questions, 1);
    QCOMPARE(opened, opens);
    QCOMPARE(window.field(Names::cyclesEdit)->value(), shownCycles);
    QCOMPARE(iniValue(data.read(u"config/alpha.ini"_s), "cpu", "cycles"), fileCycles);
}

// A Save that fails (a folder stands where the file goes) shows why and
// leaves the project with its edits: nothing is selected instead.
void TestUnsavedChanges::failingSaveKeepsTheEdits() {
    DataFolder data;
    data.write(u"projekt.dat"_s, "alpha\r\nbeta\r\n");
    data.makeFolder(u"config/alpha.ini"_s);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(0);
    retype(window.field(Names::cyclesEdit), u"999"_s);

    ModalAnswerer answerer(QMessageBox::Save, {});
    window.clickEntry(1);

    QCOMPARE(answerer.questions, 1);
    QCOMPARE(window.messages.errors().size(), 1);
    QCOMPARE(window.caption(Names::activeProjectPanel), u"alpha"_s);
    QCOMPARE(window.field(Names::cyclesEdit)->value(), u"999"_s);
    QCOMPARE(window.highlightedRow(), 0);
}

void TestUnsavedChanges::failingSaveOfANewListsNothing_data() {
    QTest::addColumn<QString>("obstacle"); // "file NAME" or "folder NAME"
    QTest::newRow("the config folder is a plain file") << u"file config"_s;
    QTest::newRow("a folder at the new project's file") << u"folder config/gamma.ini"_s;
    QTest::newRow("a folder at the index") << u"folder projekt.INI"_s;
}

// A Save of a New that cannot write one of its files leaves the data folder
// as it was: the list does not name the project, so Close asks, a later
// Save lists it once, and `kelvarin --start` refuses the name meanwhile.
void TestUnsavedChanges::failingSaveOfANewListsNothing() {
    QFETCH(QString, obstacle);
    DataFolder data;
    data.write(u"projekt.dat"_s, "alpha\r\n");
    data.write(u"projekt.INI"_s, "[alpha]\r\nfiledir=/games/alpha\r\n");
    const QStringList what = obstacle.split(u' ');
    if (what[0] == u"file"_s) {
        data.write(what[1], "not a folder");
    } else {
        QFile::remove(data.path(what[1]));
        data.makeFolder(what[1] + u"/inside"_s);
    }
    const QMap<QString, QByteArray> before = data.snapshot();
    MainWindowHarness window;
    QVERIFY(window.start());
    window.newProject(u"gamma"_s);
    retype(window.field(Names::cyclesEdit), u"4321"_s);
    QTest::mouseClick(window.button(Names::saveButton), Qt::LeftButton);

    QCOMPARE(window.messages.errors().size(), 1);
    QCOMPARE(data.snapshot(), before);
    QCOMPARE(window.listTexts(), QStringList{u"alpha"_s});
    QCOMPARE(window.caption(Names::activeProjectPanel), u"gamma"_s);
    QCOMPARE(window.field(Names::cyclesEdit)->value(), u"4321"_s);
    QVERIFY(window.button(Names::cancelButton)->isEnabled()); // still being created

    QProcess start;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"SDL_VIDEODRIVER"_s, u"dummy"_s); // no display needed to refuse
    start.setProcessEnvironment(environment);
    start.start(QStringLiteral(KELVARIN_PROGRAM),
                {u"--data-dir"_s, data.path(), u"--start"_s, u"gamma"_s});
    QVERIFY(start.waitForFinished(60000));
    QCOMPARE(start.exitCode(), 2);
    QVERIFY2(start.readAllStandardError().contains("no project \"gamma\""), "not refused");

    // Once the file can be written, the edits shown are saved and the
    // project listed once.
    if (what[0] == u"file"_s)
        QVERIFY(QFile::remove(data.path(what[1])));
    else
        QVERIFY(QDir(data.path(what[1])).removeRecursively());
    data.makeFolder(u"config"_s);
    QTest::mouseClick(window.button(Names::saveButton), Qt::LeftButton);
    QCOMPARE(window.messages.errors().size(), 1);
    QCOMPARE(data.read(u"projekt.dat"_s), QByteArray("alpha\r\ngamma\r\n"));
    QCOMPARE(iniValue(data.read(u"config/gamma.ini"_s), "cpu", "cycles"), QByteArray("4321"));
    QCOMPARE(window.listTexts(), (QStringList{u"alpha"_s, u"gamma"_s}));
}

// The list's first entry is another project than "default", which start-up
// shows: the highlight is on "default", and Start and Save act on it.
void TestUnsavedChanges::startUpHighlightsTheProjectShown() {
    DataFolder data;
    data.write(u"projekt.dat"_s, "alpha\r\ndefault\r\n");
    data.write(u"config/alpha.ini"_s, alphaFile);
    MainWindowHarness window;
    QVERIFY(window.start());

    QCOMPARE(window.highlightedRow(), 1);
    QCOMPARE(window.caption(Names::activeProjectPanel), u"default"_s);
    retype(window.field(Names::cyclesEdit), u"4321"_s);
    QTest::mouseClick(window.button(Names::saveButton), Qt::LeftButton); // Save
    QCOMPARE(iniValue(data.read(u"config/default.ini"_s), "cpu", "cycles"), QByteArray("4321"));
    QCOMPARE(data.read(u"config/alpha.ini"_s), alphaFile);
    QCOMPARE(window.highlightedRow(), 1);
}

QTEST_MAIN(TestUnsavedChanges)
#include "tst_unsaved_changes.moc"
