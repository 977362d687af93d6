// The filter field above the project list, the list's sorting, rename and
// duplicate from its keys, and the list growing with the window: checked in
// a real window offscreen and in the files on disk.
#include "main_window/main_window_names.h"
#include "main_window/project_list_box.h"
#include "main_window_fixture.h"
#include "session/project_list_model.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using kelvarin::test::named;
using namespace Qt::StringLiterals;
using kelvarin::test::DataFolder;
using kelvarin::test::MainWindowHarness;

namespace {

// Path relative to the data folder. Tests compare this file's raw bytes, CRLF line ends included,
// so a view change that rewrote or reordered it would show.
const QString listFile = u"projekt.dat"_s;

QLineEdit* filterField(const MainWindowHarness& window) {
    return window.find<QLineEdit>(Names::filterEdit);
}

// Types `text` into the filter field and waits for the list to show it.
void filterBy(MainWindowHarness& window, const QString& text) {
    QLineEdit* field = filterField(window);
    // keyClicks adds to the text already there, so a second call in the same test would search for
    // both strings joined without this.
    field->clear();
    QTest::keyClicks(field, text);
    // The filter takes effect some time after the last key, so the list must not be read before
    // this turns false. By default a timeout returns from this helper only, and the calling test
    // goes on with the failure recorded.
    QTRY_VERIFY(!window.form.shownList().isFiltering());
}

// The names overlap on purpose: "beta" matches two projects and "al" matches two, so row numbers
// differ between the full and the filtered list. Call it before window.start(), as the tests here
// do, so that the window starts on these files.
void writeFourProjects(const DataFolder& folder) {
    folder.write(listFile, "alpha\r\nbeta\r\nalpha beta\r\ngamma\r\n");
    // Each configuration file holds its own project's name as the value, so its bytes tell which
    // project it came from after a rename, copy or deletion.
    for (const char* name : {"alpha", "beta", "alpha beta", "gamma"})
        folder.write(u"config/"_s + QLatin1String(name) + u".ini"_s,
                     QByteArray("[cpu]\r\ncycles=") + name + "\r\n");
    // Only beta and alpha beta get a section; alpha and gamma stand for projects the index does
    // not mention.
    folder.write(u"projekt.INI"_s, "[beta]\r\nfiledir=/games/beta\r\n"
                                   "[alpha beta]\r\nfiledir=/games/ab\r\n");
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot named without that ending, which then runs once per row. There is no shared set-up. Where a
// test uses both a DataFolder and a window, the folder is declared first, so the window is
// destroyed while the folder object still exists.
class TestProjectListFind : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filterNarrowsTheListAndCountsTheMatches();
    void highlightStaysWhileItMatches();
    void ctrlFFocusesAndEscapeClears();
    void clickAndDeleteActOnTheEntryShown();
    void sortByNameChangesTheViewOnly();
    void renameFromTheKeyboard();
    void renameOfLetterCaseRenamesTheFiles_data();
    void renameOfLetterCaseRenamesTheFiles();
    void duplicateFromTheKeyboard();
    void unlistedFilesOfTheNewNameStay_data();
    void unlistedFilesOfTheNewNameStay();
    void listTakesTheRoomOfALargerWindow();
    void longNamesAreCutWithTheirWholeNameInTheHint();
    void endAndHighlightReachRowsNotLaidOutYet();
};

void TestProjectListFind::filterNarrowsTheListAndCountsTheMatches() {
    DataFolder folder;
    writeFourProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    QCOMPARE(window.caption(Names::matchCount), u"4"_s);
    // The capitals check that matching ignores letter case, and the hit in "alpha beta" that the
    // text may stand anywhere in the name.
    filterBy(window, u"BETA"_s);
    QCOMPARE(window.listTexts(), (QStringList{u"beta"_s, u"alpha beta"_s}));
    QCOMPARE(window.caption(Names::matchCount), u"2"_s);
    filterBy(window, u"zzz"_s);
    QCOMPARE(window.listTexts(), QStringList());
    QCOMPARE(window.caption(Names::matchCount), u"0"_s);
    // Filtering, even down to no rows at all, leaves the list file as it was.
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\nalpha beta\r\ngamma\r\n"));
}

void TestProjectListFind::highlightStaysWhileItMatches() {
    DataFolder folder;
    writeFourProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(2); // "alpha beta"
    filterBy(window, u"beta"_s);
    // The highlight follows the entry, not the row number: alpha beta was row 2 of the full list
    // and is row 1 of beta, alpha beta.
    QCOMPARE(window.highlightedRow(), 1);
    filterBy(window, u"gam"_s);
    // Only gamma is left, so no row can carry the highlight. The project stays active all the
    // same, as the panel's caption shows.
    QCOMPARE(window.highlightedRow(), -1);
    QCOMPARE(window.caption(Names::activeProjectPanel), u"alpha beta"_s);
    filterBy(window, u"al"_s);
    QCOMPARE(window.listTexts(), (QStringList{u"alpha"_s, u"alpha beta"_s}));
    // The highlight returns without a new click once the active project matches again.
    QCOMPARE(window.highlightedRow(), 1);
}

void TestProjectListFind::ctrlFFocusesAndEscapeClears() {
    DataFolder folder;
    writeFourProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    QLineEdit* field = filterField(window);
    // The key goes to a button rather than to the list or the field, so the shortcut has to work
    // from elsewhere in the window.
    QTest::keyClick(window.button(Names::startButton), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, u"gam"_s);
    QTRY_COMPARE(window.listTexts(), QStringList{u"gamma"_s});
    QTest::keyClick(field, Qt::Key_Escape);
    // The text is gone as soon as the key is handled, while the list follows later, hence the
    // plain check here and the waiting one below.
    QCOMPARE(field->text(), QString());
    QTRY_COMPARE(window.listCount(), 4);
}

// The entry clicked in a filtered list is the one selected and deleted:
// only its line goes from the list file, only its configuration file goes.
void TestProjectListFind::clickAndDeleteActOnTheEntryShown() {
    DataFolder folder;
    writeFourProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    filterBy(window, u"beta"_s);
    window.clickEntry(1);
    QCOMPARE(window.caption(Names::activeProjectPanel), u"alpha beta"_s);
    QCOMPARE(window.find<QLabel>(Names::targetPanel)->text(), u"/games/ab"_s);
    window.deleteProject(true);
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nbeta\r\ngamma\r\n"));
    QVERIFY(!folder.exists(u"config/alpha beta.ini"_s));
    for (const char* name : {"alpha", "beta", "gamma"})
        QCOMPARE(folder.read(u"config/"_s + QLatin1String(name) + u".ini"_s),
                 QByteArray("[cpu]\r\ncycles=") + name + "\r\n");
    // The filter is still in force after the deletion: the list shows beta alone, not the three
    // projects left in the file.
    QCOMPARE(window.listTexts(), QStringList{u"beta"_s});
}

void TestProjectListFind::sortByNameChangesTheViewOnly() {
    DataFolder folder;
    folder.write(listFile, "gamma\r\nAlpha\r\nbeta\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.form.shownList().setSortedByName(true);
    QCOMPARE(window.listTexts(), (QStringList{u"Alpha"_s, u"beta"_s, u"gamma"_s}));
    window.clickEntry(1);
    QCOMPARE(window.caption(Names::activeProjectPanel), u"beta"_s);
    QCOMPARE(folder.read(listFile), QByteArray("gamma\r\nAlpha\r\nbeta\r\n"));
}

void TestProjectListFind::renameFromTheKeyboard() {
    DataFolder folder;
    writeFourProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1); // beta
    const QByteArray config = folder.read(u"config/beta.ini"_s);
    QPointer<NameDialog> dialog(window.nameDialog);
    // Set up before the key press, because F2 returns only after the dialog has closed; the zero
    // timer fires once the dialog's event loop runs. If the dialog never becomes active,
    // QTRY_VERIFY leaves the lambda before OK is clicked.
    QTimer::singleShot(0, dialog, [dialog] {
        QTRY_VERIFY(dialog->isActiveWindow());
        dialog->findChild<QLineEdit*>(named(NameDialog::ObjectNames::nameEdit))
            ->setText(u"Beta Quest"_s);
        dialog->findChild<QPushButton*>(named(NameDialog::ObjectNames::okButton))->click();
    });
    QTest::keyClick(window.list(), Qt::Key_F2);
    QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nBeta Quest\r\nalpha beta\r\ngamma\r\n"));
    QCOMPARE(folder.read(u"config/Beta Quest.ini"_s), config);
    QVERIFY(!folder.exists(u"config/beta.ini"_s));
    // The list keeps the project's line in place, but the index moves its section: [beta] stood
    // first and [Beta Quest] now stands last, with the same filedir.
    QCOMPARE(
        folder.read(u"projekt.INI"_s),
        QByteArray("[alpha beta]\r\nfiledir=/games/ab\r\n[Beta Quest]\r\nfiledir=/games/beta\r\n"));
    QCOMPARE(window.caption(Names::activeProjectPanel), u"Beta Quest"_s);
    QCOMPARE(window.highlightedRow(), 1);
}

void TestProjectListFind::renameOfLetterCaseRenamesTheFiles_data() {
    QTest::addColumn<QByteArray>("otherFile"); // a file under the new spelling; empty: none
    // The two rows choose the two branches of the test: an empty value means that the rename goes
    // through, file contents mean that it is refused.
    QTest::newRow("only the project's file") << QByteArray();
    QTest::newRow("another file holds the new spelling") << QByteArray("[cpu]\r\ncycles=7\r\n");
}

// The file system tells the cases apart: the configuration file and the
// index's section take the new letters in place. When another file holds
// the new spelling, which the project would then load, nothing changes and
// the message names that file.
void TestProjectListFind::renameOfLetterCaseRenamesTheFiles() {
    QFETCH(QByteArray, otherFile);
    DataFolder folder;
    writeFourProjects(folder);
    if (!otherFile.isEmpty())
        folder.write(u"config/BETA.ini"_s, otherFile);
    // Read before the rename, as the bytes must turn up unchanged under the new spelling, or stay
    // under the old one when the rename is refused.
    const QByteArray config = folder.read(u"config/beta.ini"_s);
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1); // beta
    QPointer<NameDialog> dialog(window.nameDialog);
    QTimer::singleShot(0, dialog, [dialog] {
        QTRY_VERIFY(dialog->isActiveWindow());
        dialog->findChild<QLineEdit*>(QLatin1String(NameDialog::ObjectNames::nameEdit))
            ->setText(u"BETA"_s);
        dialog->findChild<QPushButton*>(QLatin1String(NameDialog::ObjectNames::okButton))->click();
    });
    const QByteArray index = folder.read(u"projekt.INI"_s);
    const QByteArray list = folder.read(listFile);
    if (otherFile.isEmpty()) {
        QTest::keyClick(window.list(), Qt::Key_F2);
        QCOMPARE(folder.read(listFile), QByteArray("alpha\r\nBETA\r\nalpha beta\r\ngamma\r\n"));
        // Unlike a rename to a different name, which moves the section to the end, a change of
        // letter case leaves [BETA] first.
        QCOMPARE(
            folder.read(u"projekt.INI"_s),
            QByteArray("[BETA]\r\nfiledir=/games/beta\r\n[alpha beta]\r\nfiledir=/games/ab\r\n"));
        // The directory is listed, not asked for single files, since the listing gives the exact
        // spelling and also shows that no beta.ini is left beside BETA.ini.
        QStringList files = QDir(folder.path(u"config"_s)).entryList(QDir::Files);
        files.sort();
        // The sort goes by character code: the capital B comes before the small a, and the space
        // in "alpha beta.ini" before the dot in "alpha.ini".
        QCOMPARE(files,
                 (QStringList{u"BETA.ini"_s, u"alpha beta.ini"_s, u"alpha.ini"_s, u"gamma.ini"_s}));
        QCOMPARE(folder.read(u"config/BETA.ini"_s), config);
    } else {
        // Drops messages from the start and the click, so that the count below covers the rename
        // alone.
        window.messages.clear();
        QTest::keyClick(window.list(), Qt::Key_F2);
        const QStringList messages = window.messages.errors();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(folder.path(u"config/BETA.ini"_s)), qPrintable(messages[0]));
        QCOMPARE(folder.read(listFile), list);
        QCOMPARE(folder.read(u"projekt.INI"_s), index);
        QCOMPARE(folder.read(u"config/BETA.ini"_s), otherFile);
        QCOMPARE(folder.read(u"config/beta.ini"_s), config);
    }
    // Holds for both branches: the project keeps its line whether it was renamed or not.
    QCOMPARE(window.highlightedRow(), 1);
}

void TestProjectListFind::duplicateFromTheKeyboard() {
    DataFolder folder;
    writeFourProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    // The copy has to appear in a filtered list. Its name contains "beta" too, so it is shown, and
    // being last in the file it becomes row 2 after beta and alpha beta.
    filterBy(window, u"beta"_s);
    window.clickEntry(1); // alpha beta
    QTest::keyClick(window.list(), Qt::Key_D, Qt::ControlModifier);
    // The copy is highlighted and shown.
    QTRY_COMPARE(window.highlightedRow(), 2);
    const auto* header = window.find<QLabel>(Names::activeProjectPanel);
    QCOMPARE(header->toolTip(), u"alpha beta (2)"_s); // cut in the header
    QCOMPARE(window.list()->currentIndex().data().toString(), u"alpha beta (2)"_s);
    // The entry copied now is "alpha beta (2)". The result is "alpha beta (3)", not "alpha beta
    // (2) (2)": the number counts on from the name without its suffix.
    QTest::keyClick(window.list(), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(
        folder.read(listFile),
        QByteArray("alpha\r\nbeta\r\nalpha beta\r\ngamma\r\nalpha beta (2)\r\nalpha beta (3)\r\n"));
    // The third project is a copy of a copy, and its configuration still equals the first one byte
    // for byte.
    QCOMPARE(folder.read(u"config/alpha beta (3).ini"_s), folder.read(u"config/alpha beta.ini"_s));
    // The filtered rows are now beta, alpha beta and the copies (2) and (3), so the newest is row
    // 3.
    QTRY_COMPARE(window.highlightedRow(), 3);
    QCOMPARE(header->toolTip(), u"alpha beta (3)"_s);
}

using FileBytes = QMap<QString, QByteArray>;

// Map keys are paths relative to the data folder. An entry in "before" replaces a file of
// writeFourProjects that has the same path, as the projekt.INI entries do.
void TestProjectListFind::unlistedFilesOfTheNewNameStay_data() {
    QTest::addColumn<QString>("newName");    // the rename's; empty: a duplicate
    QTest::addColumn<FileBytes>("before");   // besides writeFourProjects' files
    QTest::addColumn<FileBytes>("after");    // every file that differs, or is new
    QTest::addColumn<QString>("refusedFor"); // the file the message names; empty: none

    // Differs from what any of the four projects holds, so an overwritten file would show in the
    // comparison.
    const QByteArray kept = "[cpu]\r\ncycles=kept\r\n";
    const QByteArray beta = "[cpu]\r\ncycles=beta\r\n";
    const QByteArray index = "[beta]\r\nfiledir=/games/beta\r\n"
                             "[alpha beta]\r\nfiledir=/games/ab\r\n";
    QTest::newRow("duplicate skips a configuration file")
        << QString() << FileBytes{{u"config/beta (2).ini"_s, kept}}
        << FileBytes{{u"projekt.dat"_s, "alpha\r\nbeta\r\nalpha beta\r\ngamma\r\nbeta (3)\r\n"},
                     {u"projekt.INI"_s, index + "[beta (3)]\r\nfiledir=/games/beta\r\n"},
                     {u"config/beta (3).ini"_s, beta}}
        << QString();
    // Letter case is ignored in the extension as well as in the name: BETA (2).INI takes the
    // number 2 away from beta.
    QTest::newRow("duplicate skips a configuration file in other letters")
        << QString() << FileBytes{{u"config/BETA (2).INI"_s, kept}}
        << FileBytes{{u"projekt.dat"_s, "alpha\r\nbeta\r\nalpha beta\r\ngamma\r\nbeta (3)\r\n"},
                     {u"projekt.INI"_s, index + "[beta (3)]\r\nfiledir=/games/beta\r\n"},
                     {u"config/beta (3).ini"_s, beta}}
        << QString();
    // A section alone is enough to make a name taken, though neither the list nor a configuration
    // file has it.
    QTest::newRow("duplicate skips an index section")
        << QString() << FileBytes{{u"projekt.INI"_s, index + "[Beta (2)]\r\nfiledir=/mine\r\n"}}
        << FileBytes{{u"projekt.dat"_s, "alpha\r\nbeta\r\nalpha beta\r\ngamma\r\nbeta (3)\r\n"},
                     {u"projekt.INI"_s, index + "[Beta (2)]\r\nfiledir=/mine\r\n"
                                                "[beta (3)]\r\nfiledir=/games/beta\r\n"},
                     {u"config/beta (3).ini"_s, beta}}
        << QString();
    // An empty "after" means that the whole folder must stay as it was. The new name and the
    // existing file differ in one letter's case.
    QTest::newRow("rename refused by a configuration file")
        << u"Keen (2)"_s << FileBytes{{u"config/keen (2).ini"_s, kept}} << FileBytes()
        << u"config/keen (2).ini"_s;
    // The clash is with a section, so the message has to name the index file, not a configuration
    // file.
    QTest::newRow("rename refused by an index section")
        << u"Keen"_s << FileBytes{{u"projekt.INI"_s, index + "[KEEN]\r\nfiledir=/mine\r\n"}}
        << FileBytes() << u"projekt.INI"_s;
    // The counterpart to the refusals: a file for "Keen (2)" does not stand in the way of "Keen",
    // and it is left untouched.
    QTest::newRow("rename to a free name")
        << u"Keen"_s << FileBytes{{u"config/Keen (2).ini"_s, kept}}
        << FileBytes{{u"projekt.dat"_s, "alpha\r\nKeen\r\nalpha beta\r\ngamma\r\n"},
                     {u"projekt.INI"_s, "[alpha beta]\r\nfiledir=/games/ab\r\n"
                                        "[Keen]\r\nfiledir=/games/beta\r\n"},
                     {u"config/Keen.ini"_s, beta}}
        << QString();
}

// A configuration file or index section that the list does not name, kept
// by hand or left by an earlier version, is never overwritten: a duplicate
// takes the next free name, a rename is refused with the list, the index and
// every file as they were.
void TestProjectListFind::unlistedFilesOfTheNewNameStay() {
    QFETCH(QString, newName);
    QFETCH(FileBytes, before);
    QFETCH(FileBytes, after);
    QFETCH(QString, refusedFor);
    DataFolder folder;
    writeFourProjects(folder);
    for (auto file = before.cbegin(); file != before.cend(); ++file)
        folder.write(file.key(), file.value());
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1); // beta
    // Taken after the start and the click, so anything these write counts as already there and
    // only the key's effect is compared.
    FileBytes expected = folder.snapshot();
    for (auto file = after.cbegin(); file != after.cend(); ++file)
        expected.insert(file.key(), file.value());
    // A rename that succeeds also removes the old configuration file, which "after" cannot express
    // because it lists only files that exist. Duplicates and refused renames keep it.
    if (!newName.isEmpty() && refusedFor.isEmpty())
        expected.remove(u"config/beta.ini"_s);
    window.messages.clear();
    if (newName.isEmpty()) {
        QTest::keyClick(window.list(), Qt::Key_D, Qt::ControlModifier);
    } else {
        QPointer<NameDialog> dialog(window.nameDialog);
        QTimer::singleShot(0, dialog, [dialog, newName] {
            QTRY_VERIFY(dialog->isActiveWindow());
            dialog->findChild<QLineEdit*>(named(NameDialog::ObjectNames::nameEdit))
                ->setText(newName);
            dialog->findChild<QPushButton*>(named(NameDialog::ObjectNames::okButton))->click();
        });
        QTest::keyClick(window.list(), Qt::Key_F2);
    }
    // Comparing the whole folder also catches stray files and changes to files that no row
    // mentions.
    QCOMPARE(folder.snapshot(), expected);
    const QStringList errors = window.messages.errors();
    if (refusedFor.isEmpty()) {
        QCOMPARE(errors, QStringList());
    } else {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(folder.path(refusedFor)), qPrintable(errors[0]));
        // After a refusal the project is still active under its old name.
        QCOMPARE(window.caption(Names::activeProjectPanel), u"beta"_s);
    }
}

// At the design size the list is where it was, shortened by the field; a
// larger window gives the list all the extra room and moves the rest.
void TestProjectListFind::listTakesTheRoomOfALargerWindow() {
    DataFolder folder;
    writeFourProjects(folder);
    MainWindowHarness window;
    QVERIFY(window.start());
    QWidget* list = window.list();
    QWidget* save = window.button(Names::saveButton);
    QWidget* target = window.find(Names::targetGroup);
    const QRect listBefore = list->geometry();
    const QRect saveBefore = save->geometry();
    const QRect targetBefore = target->geometry();
    const QRect buttonsBefore = window.button(Names::startButton)->geometry();
    window.form.resize(window.form.size() + QSize(300, 200));
    // The layout follows the resize with a delay, so this waits; once the height is right, the
    // other positions are read without waiting.
    QTRY_COMPARE(list->height(), listBefore.height() + 200);
    QCOMPARE(list->width(), listBefore.width() + 300);
    QCOMPARE(list->pos(), listBefore.topLeft());
    // The save button keeps its size and moves down by the 200 the list gained. The target group
    // moves right by the 300 in the same way.
    QCOMPARE(save->geometry(), saveBefore.translated(0, 200));
    QCOMPARE(target->geometry(), targetBefore.translated(300, 0));
    // Geometry is measured in the parent widget, so this says that the button keeps its place
    // inside its parent.
    QCOMPARE(window.button(Names::startButton)->geometry(), buttonsBefore);
    const auto* scroll = window.find<QScrollArea>(Names::scrollArea);
    // The extra room must be taken up without the form's content outgrowing the scroll area in
    // either direction.
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    // Shrinking back has to restore the first layout exactly, so a size kept from the larger
    // window would fail here.
    window.form.resize(window.form.size() - QSize(300, 200));
    QTRY_COMPARE(list->geometry(), listBefore);
    QCOMPARE(save->geometry(), saveBefore);
}

void TestProjectListFind::longNamesAreCutWithTheirWholeNameInTheHint() {
    DataFolder folder;
    const QString name = u"Commander Keen 4 - Secret of the Oracle"_s;
    folder.write(listFile, "alpha\r\n" + name.toUtf8() + "\r\n");
    MainWindowHarness window;
    QVERIFY(window.start());
    window.clickEntry(1);
    const QString header = window.caption(Names::activeProjectPanel);
    // The caption is the text as drawn: shorter than the name and ending in an ellipsis. Code that
    // needs the full name cannot take it from this label's text.
    QVERIFY2(header.size() < name.size() && header.endsWith(u'\u2026'), qPrintable(header));
    QCOMPARE(window.find<QLabel>(Names::activeProjectPanel)->toolTip(), name);
    QCOMPARE(window.list()->model()->index(1, 0).data(Qt::ToolTipRole).toString(), name);
    // A long name must not widen its row beyond the visible part of the list.
    QCOMPARE(window.entryRect(1).width(), window.list()->viewport()->width());
    window.form.resize(window.form.size() + QSize(600, 0));
    QTRY_COMPARE(window.caption(Names::activeProjectPanel), name);
    // The hint carries the name only while the header is cut; with room for the whole name the
    // label's ordinary hint is back.
    QCOMPARE(window.find<QLabel>(Names::activeProjectPanel)->toolTip(), u"active project"_s);
}

// A new list is laid out in batches; End and a highlight given before the
// last batch still reach their row and scroll it into view.
void TestProjectListFind::endAndHighlightReachRowsNotLaidOutYet() {
    QByteArrayList entries;
    // Three batches of rows, so that neither the last row nor the one highlighted below belongs to
    // the first batch.
    for (int row = 0; row < 3 * ProjectListBox::rowsLaidOutPerBatch; ++row)
        entries << "game " + QByteArray::number(row);
    // Declared before the list, so that the model outlives the view that points to it.
    ProjectListModel model;
    model.setEntries(entries);
    ProjectListBox list;
    list.setModel(&model);
    list.resize(200, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // True only when the whole row lies inside the viewport; a row partly scrolled off does not
    // count.
    const auto inView = [&list](int row) {
        return list.viewport()->rect().contains(list.visualRect(list.model()->index(row, 0)));
    };
    QTRY_VERIFY(inView(0));

    // Setting the same entries again starts a new layout. The wait above may have let later
    // batches finish, and End has to arrive while they are still to come.
    model.setEntries(entries);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_End);
    // The highlight moves at once, whereas scrolling has to wait for the row's batch, so only the
    // next check retries.
    QCOMPARE(list.highlightedRow(), model.rowCount() - 1);
    QTRY_VERIFY(inView(model.rowCount() - 1));

    model.setEntries(entries);
    // The sixth row of the third batch: with a batch of 100 rows this would be row 205.
    const int middle = 2 * ProjectListBox::rowsLaidOutPerBatch + 5;
    list.highlightRow(middle);
    // Guards the test itself: if the row were in view already, the wait below would prove nothing
    // about the delayed scroll.
    QVERIFY(!inView(middle));
    QTRY_VERIFY(inView(middle));
    QCOMPARE(list.highlightedRow(), middle);
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestProjectListFind)
#include "tst_project_list_find.moc"
