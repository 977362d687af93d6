// The settings view on the offscreen platform: what its table shows, the
// search, choices offered beside free text, and what its Save hands over.
#include "dialogs/settings_view.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace kelvarin;
using namespace Qt::StringLiterals;

namespace {

// Puts the settings view over small tables and checks what its cells, search, editor, warning and
// Save button make of them. sample() supplies three learned keys and a text in the form of a
// settings file supplies the values set there; SettingsTable joins both for the view. The tests
// work through the view's own model and find controls by object name. Fixed row numbers follow the
// order in sample(): machine 0, memsize 1, cycles 2. Saving is followed as far as saveRequested,
// whose list of changes is compared.
LearnedConfiguration sample() {
    LearnedConfiguration learned;
    learned.keys = {
        {"dosbox",
         "machine",
         "svga_s3",
         u"The type of machine tries to emulate."_s,
         {"hercules", "cga", "vgaonly", "svga_s3"}},
        {"dosbox", "memsize", "16", u"Amount of memory DOSBox has in megabytes."_s, {}},
        {"cpu",
         "cycles",
         "auto",
         u"Amount of instructions DOSBox tries to emulate."_s,
         {"auto", "fixed", "max"}},
    };
    return learned;
}

// A missing control ends the whole test program through qFatal(), so callers can use the result
// without checking it.
template <typename Widget> Widget* child(const SettingsView& view, const char* name) {
    auto* widget = view.findChild<Widget*>(QLatin1String(name));
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

using Names = SettingsView::ObjectNames;

// Reads the model that the table shows, top to bottom. Rows the search filters out are not in it,
// so a test can compare the whole list.
QStringList shownKeys(const SettingsView& view) {
    const QAbstractItemModel* model = child<QTableView>(view, Names::table)->model();
    QStringList keys;
    for (int row = 0; row < model->rowCount(); ++row)
        keys << model->index(row, SettingsView::KeyColumn).data().toString();
    return keys;
}

} // namespace

class TestSettingsView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsKeysValuesAndWhatTheFileSets();
    void searchFilters();
    void editOffersTheListedWordsAndTakesFreeText();
    void resetAndSaveHandOverTheChanges();
    void windowsOwnKeysSayWhatTheyBecome();
};

void TestSettingsView::showsKeysValuesAndWhatTheFileSets() {
    // The file sets cycles and a key that sample() does not know. The stray key still gets a row,
    // the last one, with its default shown as unknown.
    const SettingsView view(u"game"_s, u"DOSBox 0.74-3"_s,
                            SettingsTable(sample(), "[cpu]\ncycles=max 80%\nmistake=1\n", Dosbox074));
    QCOMPARE(view.windowTitle(), u"Settings of \"game\" for DOSBox 0.74-3"_s);
    QCOMPARE(shownKeys(view), (QStringList{u"machine"_s, u"memsize"_s, u"cycles"_s, u"mistake"_s}));
    const QAbstractItemModel* model = child<QTableView>(view, Names::table)->model();
    QCOMPARE(model->index(2, SettingsView::ValueColumn).data().toString(), u"max 80%"_s);
    QCOMPARE(model->index(2, SettingsView::DefaultColumn).data().toString(), u"auto"_s);
    // Bold marks a value that the file sets; machine shows its default and stays in normal weight.
    QVERIFY(model->index(2, SettingsView::ValueColumn).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model->index(0, SettingsView::ValueColumn).data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(model->index(0, SettingsView::ValueColumn).data().toString(), u"svga_s3"_s);
    QCOMPARE(model->index(3, SettingsView::DefaultColumn).data().toString(), u"(unknown)"_s);
}

void TestSettingsView::searchFilters() {
    const SettingsView view(u"game"_s, u"DOSBox"_s, SettingsTable(sample(), {}, Dosbox074));
    // The word occurs only in the help text of memsize, so a match shows that the search covers
    // the help as well as keys and values.
    QTest::keyClicks(child<QLineEdit>(view, Names::search), u"megabytes"_s);
    QCOMPARE(shownKeys(view), QStringList{u"memsize"_s});
    child<QLineEdit>(view, Names::search)->clear();
    QCOMPARE(shownKeys(view).size(), 3);
}

void TestSettingsView::editOffersTheListedWordsAndTakesFreeText() {
    SettingsView view(u"game"_s, u"DOSBox"_s, SettingsTable(sample(), {}, Dosbox074));
    view.show();
    auto* table = child<QTableView>(view, Names::table);
    const QModelIndex cycles = table->model()->index(2, SettingsView::ValueColumn);
    table->setCurrentIndex(cycles);
    // The delegate creates its editor below the table, which is where the next line finds it.
    table->edit(cycles);
    auto* editor = table->findChild<QComboBox*>();
    QVERIFY(editor);
    QStringList offered;
    for (int i = 0; i < editor->count(); ++i)
        offered << editor->itemText(i);
    QCOMPARE(offered, (QStringList{u"auto"_s, u"fixed"_s, u"max"_s}));
    QVERIFY(editor->isEditable());
    editor->setCurrentText(u"fixed 20000"_s); // typed, not one of the words
    // Passes the text on as closing the editor would, without depending on focus or key presses.
    table->itemDelegateForColumn(SettingsView::ValueColumn)
        ->setModelData(editor, table->model(), cycles);
    QCOMPARE(cycles.data().toString(), u"fixed 20000"_s);
    // The help belongs to the current row, which was set to cycles above.
    QCOMPARE(child<QLabel>(view, Names::help)->text(),
             u"Amount of instructions DOSBox tries to emulate."_s);

    const QModelIndex machine = table->model()->index(0, SettingsView::ValueColumn);
    // The highlight was last put on cycles, yet the warning names machine: it follows from the
    // value, not from the current row.
    table->model()->setData(machine, u"foo"_s);
    QCOMPARE(child<QLabel>(view, Names::warning)->text(),
             u"machine: \"foo\" is not one of hercules, cga, vgaonly, svga_s3; the emulator may "
             "use its default"_s);
}

// A key of the file goes; a key of the window's settings gets the
// emulator's own value, since the window would give its own without it.
void TestSettingsView::resetAndSaveHandOverTheChanges() {
    SettingsView view(u"game"_s, u"DOSBox"_s,
                      SettingsTable(sample(), "[dosbox]\nmachine=cga\nmemsize=64\n", Dosbox074));
    QSignalSpy saved(&view, &SettingsView::saveRequested);
    auto* table = child<QTableView>(view, Names::table);
    // The file does not set cycles, so this change covers a key that Save has to add.
    table->model()->setData(table->model()->index(2, SettingsView::ValueColumn), u"max"_s);
    for (const int row : {0, 1}) {
        // Reset works on the current row, so each row is made current before the click.
        table->setCurrentIndex(table->model()->index(row, SettingsView::KeyColumn));
        QTest::mouseClick(child<QPushButton>(view, Names::resetButton), Qt::LeftButton);
    }
    QCOMPARE(table->model()->index(0, SettingsView::ValueColumn).data().toString(), u"svga_s3"_s);
    QCOMPARE(table->model()->index(1, SettingsView::ValueColumn).data().toString(), u"16"_s);
    QTest::mouseClick(child<QPushButton>(view, Names::saveButton), Qt::LeftButton);
    QCOMPARE(saved.size(), 1);
    // In a change, nullopt removes the key and a text writes it. Both reset rows show the
    // emulator's value again, yet machine leaves the file while memsize is written out as 16.
    QCOMPARE(saved.constFirst().constFirst().value<QList<KeyChange>>(),
             (QList<KeyChange>{{"dosbox", "machine", std::nullopt},
                               {"dosbox", "memsize", "16"},
                               {"cpu", "cycles", "max"}}));
}

// The window's own keys are no stray keys: not in italics, their help says
// what Start gives the emulator for them.
void TestSettingsView::windowsOwnKeysSayWhatTheyBecome() {
    const SettingsView view(u"game"_s, u"DOSBox"_s,
                            SettingsTable(sample(), "[dos]\nemssize=0\nmistake=1\n", Dosbox074));
    const QAbstractItemModel* model = child<QTableView>(view, Names::table)->model();
    // Looks the row up by section and key, so these checks do not depend on the order of the rows.
    const auto cell = [&view, model](const char* key, int column, int role) {
        return model->index(view.rowOf("dos", key), column).data(role);
    };
    // sample() knows neither of the two keys, so being absent there is not enough for italics:
    // emssize is one of the window's own keys and mistake is not.
    QVERIFY(!cell("emssize", SettingsView::KeyColumn, Qt::FontRole).value<QFont>().italic());
    QVERIFY(cell("mistake", SettingsView::KeyColumn, Qt::FontRole).value<QFont>().italic());
    // This default cannot come from the learned keys, which have no emssize; it is the window's
    // own.
    QCOMPARE(cell("emssize", SettingsView::DefaultColumn, Qt::DisplayRole).toString(), u"4"_s);
    // The emulator gets other keys in place of emssize, and the hint has to end with them. On
    // failure the whole hint is printed.
    QVERIFY2(cell("emssize", SettingsView::KeyColumn, Qt::ToolTipRole)
                 .toString()
                 .endsWith(u"Start gives the emulator ems=false, memsize=16."_s),
             qPrintable(cell("emssize", SettingsView::KeyColumn, Qt::ToolTipRole).toString()));
}

QTEST_MAIN(TestSettingsView)
#include "tst_settings_view.moc"
