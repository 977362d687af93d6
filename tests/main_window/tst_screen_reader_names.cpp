// What a screen reader says of each input: the accessible name read through
// Qt's accessibility interface, which takes it from the label that is the
// input's buddy or from an explicit name. The captions stay as they are.

#include "autoexec/autoexec_editor.h"
#include "main_window/main_window_fixture.h"

#include <QAccessible>
#include <QPlainTextEdit>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

// A widget without an accessibility interface gives an empty string, so it fails the checks just
// like one without a name. Qt keeps ownership of the interface.
QString accessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

class TestScreenReaderNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainWindowInputs_data();
    void mainWindowInputs();
    void everyInputHasAName();
};

// Each row pairs an object name with the exact text expected, so spelling and punctuation count:
// "Commands:" keeps its colon.
void TestScreenReaderNames::mainWindowInputs_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("name");
    QTest::newRow("cycles") << named(Names::cyclesEdit) << u"cycles"_s;
    QTest::newRow("base") << named(Names::baseEdit) << u"Base"_s;
    QTest::newRow("irq") << named(Names::irqEdit) << u"irq"_s;
    QTest::newRow("dma") << named(Names::dmaEdit) << u"dma"_s;
    QTest::newRow("hdma") << named(Names::hdmaEdit) << u"hdma"_s;
    QTest::newRow("emssize") << named(Names::emsEdit) << u"emssize"_s;
    QTest::newRow("xmssize") << named(Names::xmsEdit) << u"xmssize"_s;
    QTest::newRow("sensitivity") << named(Names::sensitivityEdit) << u"Sensivity"_s;
    QTest::newRow("commands") << named(Names::commandsEdit) << u"Commands:"_s;
    QTest::newRow("project list") << named(Names::projectList) << u"Project"_s;
    QTest::newRow("a check box") << named(Names::fullscreenBox) << u"Fullscreen"_s;
    // The ampersand that marks a shortcut letter in a caption is not part of the accessible name.
    QTest::newRow("a button with a mnemonic") << named(Names::newButton) << u"New"_s;
}

// Runs once for each row, with a new window every time. The temporary Latin-1 bytes live until the
// whole comparison is done, so the pointer passed to find stays valid.
void TestScreenReaderNames::mainWindowInputs() {
    QFETCH(QString, input);
    QFETCH(QString, name);
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    QCOMPARE(accessibleName(window.find(input.toLatin1().constData())), name);
}

// No input of any window is left without a name.
void TestScreenReaderNames::everyInputHasAName() {
    DataFolder folder;
    MainWindowHarness window;
    QVERIFY(window.start());
    // The form is the parent and deletes the editor. The search through the form therefore reaches
    // the editor's inputs as well, and they enter the list a second time through the editor
    // itself.
    auto* editor = new AutoexecEditor(&window.form);
    QList<QWidget*> inputs;
    for (QWidget* top : {static_cast<QWidget*>(&window.form),
                         static_cast<QWidget*>(window.nameDialog), static_cast<QWidget*>(editor)}) {
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            // The base classes take in their kinds: QAbstractButton covers check boxes, radio
            // buttons and tool buttons, QAbstractItemView covers lists, trees and tables. Labels
            // are passed over, as they only lend their text.
            if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
                qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QAbstractButton*>(widget))
                inputs << widget;
        }
    }
    // Without a lower bound the loop below would pass on an empty list. Inputs found twice count
    // twice here.
    QVERIFY(inputs.size() > 40);
    // Stops at the first input without a name and reports its object name.
    for (QWidget* input : inputs)
        QVERIFY2(!accessibleName(input).isEmpty(), qPrintable(input->objectName()));
    // The loop accepts whatever text is not empty, so the main input of each of the two dialogs is
    // also compared with its exact name.
    QCOMPARE(accessibleName(window.nameDialog->findChild<QLineEdit*>(
                 named(NameDialog::ObjectNames::nameEdit))),
             u"Name of the Projekt"_s);
    QCOMPARE(accessibleName(
                 editor->findChild<QPlainTextEdit*>(named(AutoexecEditor::ObjectNames::lines))),
             u"Autoexec.bat"_s);
}

QTEST_MAIN(TestScreenReaderNames)
#include "tst_screen_reader_names.moc"
