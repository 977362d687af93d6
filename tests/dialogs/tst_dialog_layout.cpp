// Spot checks of the three dialogs' layouts: names, kinds, captions and
// places in design units, scaled to the screen.

#include "dialogs/about_box.h"
#include "dialogs/delete_confirmation.h"
#include "dialogs/name_dialog.h"
#include "support/object_name.h"
#include "ui/design_units.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::named;

namespace {

using NameDialogNames = NameDialog::ObjectNames;
using AboutNames = AboutBox::ObjectNames;
using ConfirmationNames = DeleteConfirmation::ObjectNames;

} // namespace

// Compares three dialogs, built once and left hidden, with tables of expected properties. The data
// functions give object names as text; window() turns a window's name into one of the shared
// dialogs, and the tests look up controls beneath it. Expected sizes and places are held in design
// units and pass through dp() or dpRect() before a comparison, so the tables do not depend on the
// screen's scale. The tests share the dialogs and therefore only read them: a test that showed or
// changed one would affect those that run after it.
class TestDialogLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the first test function, when the application object that
    // widgets need already exists.
    void initTestCase();
    void windows_data();
    void windows();
    void controls_data();
    void controls();
    void labelsSizedToTheirText_data();
    void labelsSizedToTheirText();
    void defaultButtons_data();
    void defaultButtons();

private:
    QDialog* window(const QString& name) const;
    // The three pointers are null until initTestCase() has run, and window() follows them without
    // asking, so it must not be called earlier.
    std::unique_ptr<NameDialog> nameDialog;
    std::unique_ptr<AboutBox> aboutBox;
    std::unique_ptr<DeleteConfirmation> confirmation;
};

void TestDialogLayout::initTestCase() {
    nameDialog = std::make_unique<NameDialog>();
    aboutBox = std::make_unique<AboutBox>();
    confirmation = std::make_unique<DeleteConfirmation>();
}

// Returns a dialog that the fixture goes on owning, or null for a name that none of the three has.
QDialog* TestDialogLayout::window(const QString& name) const {
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{nameDialog.get(), aboutBox.get(), confirmation.get()}) {
        if (dialog->objectName() == name)
            return dialog;
    }
    return nullptr;
}

void TestDialogLayout::windows_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("designClientSize");
    // True where the minimum and maximum size must be equal, which keeps the user from resizing
    // the window.
    QTest::addColumn<bool>("fixedSize");
    QTest::newRow("name dialog") << named(NameDialogNames::window) << u"Dialog"_s << QSize(382, 165)
                                 << true;
    QTest::newRow("about box") << named(AboutNames::window) << u"Info"_s << QSize(367, 262) << true;
    QTest::newRow("delete confirmation")
        << named(ConfirmationNames::window) << u"Check"_s << QSize(527, 181) << false;
}

void TestDialogLayout::windows() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QSize, designClientSize);
    QFETCH(bool, fixedSize);
    QDialog* dialog = window(name);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), caption);
    const QSize scaled(ui::dp(designClientSize.width()), ui::dp(designClientSize.height()));
    QCOMPARE(dialog->size(), scaled);
    // Compares two truth values, so a row with false also fails if its window turns out to be
    // fixed.
    QCOMPARE(dialog->minimumSize() == dialog->maximumSize(), fixedSize);
    QVERIFY(!dialog->isVisible());
}

void TestDialogLayout::controls_data() {
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("parentName");
    // The exact class name from the meta object: a subclass with its own Q_OBJECT would report its
    // own name and fail the row.
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QString>("text");
    // Relative to the parent, as geometry() is. Yes at (80, 12) lies in the button bar, which
    // starts at y 125, so its place in the window is (80, 137).
    QTest::addColumn<QRect>("designRect");
    const QString dlg = named(NameDialogNames::window);
    const QString about = named(AboutNames::window);
    const QString check = named(ConfirmationNames::window);
    QTest::newRow("name dialog frame")
        << dlg << named(NameDialogNames::frame) << dlg << QByteArray("QFrame") << QString()
        << QRect(10, 10, 365, 103);
    QTest::newRow("name dialog prompt")
        << dlg << named(NameDialogNames::prompt) << dlg << QByteArray("QLabel")
        << u"Name of the Projekt"_s << QRect(24, 32, 337, 33);
    QTest::newRow("name field") << dlg << named(NameDialogNames::nameEdit) << dlg
                                << QByteArray("QLineEdit") << QString() << QRect(24, 72, 337, 28);
    QTest::newRow("name dialog OK")
        << dlg << named(NameDialogNames::okButton) << dlg << QByteArray("QPushButton") << u"OK"_s
        << QRect(41, 126, 93, 30);
    QTest::newRow("name dialog Cancel")
        << dlg << named(NameDialogNames::cancelButton) << dlg << QByteArray("QPushButton")
        << u"Cancel"_s << QRect(236, 126, 92, 30);
    QTest::newRow("confirmation question panel")
        << check << named(ConfirmationNames::questionPanel) << check << QByteArray("QFrame")
        << QString() << QRect(0, 0, 524, 113);
    // No project has been set on this window, so the question says "it" where it would otherwise
    // quote a name.
    QTest::newRow("confirmation question")
        << check << named(ConfirmationNames::question) << named(ConfirmationNames::questionPanel)
        << QByteArray("QLabel") << u"Do you really want to DELETE it ?"_s << QRect(8, 8, 505, 97);
    QTest::newRow("confirmation divider")
        << check << named(ConfirmationNames::divider) << check << QByteArray("QFrame") << QString()
        << QRect(0, 116, 526, 5);
    QTest::newRow("confirmation button bar")
        << check << named(ConfirmationNames::buttonBar) << check << QByteArray("QFrame")
        << QString() << QRect(0, 125, 527, 56);
    QTest::newRow("confirmation Yes")
        << check << named(ConfirmationNames::yesButton) << named(ConfirmationNames::buttonBar)
        << QByteArray("QPushButton") << u"&Yes"_s << QRect(80, 12, 97, 33);
    QTest::newRow("confirmation No")
        << check << named(ConfirmationNames::noButton) << named(ConfirmationNames::buttonBar)
        << QByteArray("QPushButton") << u"&No"_s << QRect(392, 12, 97, 33);
    QTest::newRow("about frame") << about << named(AboutNames::frame) << about
                                 << QByteArray("QFrame") << QString() << QRect(10, 10, 346, 198);
    QTest::newRow("about picture")
        << about << named(AboutNames::programIcon) << named(AboutNames::frame)
        << QByteArray("QLabel") << QString() << QRect(10, 10, 80, 70);
    QTest::newRow("about OK") << about << named(AboutNames::okButton) << about
                              << QByteArray("QPushButton") << u"OK"_s << QRect(137, 222, 92, 30);
}

void TestDialogLayout::controls() {
    QFETCH(QString, windowName);
    QFETCH(QString, control);
    QFETCH(QString, parentName);
    QFETCH(QByteArray, kind);
    QFETCH(QString, text);
    QFETCH(QRect, designRect);

    // The search covers all levels below the window and so finds a button inside the bar too. That
    // is why the direct parent is checked separately.
    QWidget* widget = window(windowName)->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->metaObject()->className(), kind);
    QCOMPARE(widget->parentWidget()->objectName(), parentName);
    // The height may still grow below. If the name field's 28 units scale to 28 pixels and its
    // font needs 31, the expected height becomes 31, while place and width stay.
    QRect expected =
        ui::dpRect(designRect.x(), designRect.y(), designRect.width(), designRect.height());
    // A text field is at least as high as its font's line needs.
    if (const auto* edit = qobject_cast<QLineEdit*>(widget))
        expected.setHeight(qMax(expected.height(), edit->minimumSizeHint().height()));
    QCOMPARE(widget->geometry(), expected);
    // Stays null for a plain frame. Null and empty strings compare as equal in Qt, so a row's
    // QString() also fits a label or field without text.
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(widget))
        shown = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        shown = button->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        shown = edit->text();
    QCOMPARE(shown, text);
}

// These labels have a designed place but no designed size, since their size depends on text and
// font; a row therefore gives a point, not a rectangle.
void TestDialogLayout::labelsSizedToTheirText_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("designPlace");
    QTest::newRow("product name") << named(AboutNames::productName) << u"Kelvarin"_s
                                  << QPoint(108, 20);
    QTest::newRow("version") << named(AboutNames::version) << u"Version 0.45"_s << QPoint(108, 49);
    // The null text leaves the wording open: the test then asks only that the label has some text.
    QTest::newRow("notice") << named(AboutNames::notice) << QString() << QPoint(10, 98);
    QTest::newRow("comments") << named(AboutNames::comments) << u"DOSBox front end"_s
                              << QPoint(10, 128);
    QTest::newRow("licence") << named(AboutNames::licence) << u"Freeware"_s << QPoint(152, 136);
}

void TestDialogLayout::labelsSizedToTheirText() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QPoint, designPlace);
    auto* label = aboutBox->findChild<QLabel*>(control);
    QVERIFY(label);
    QCOMPARE(label->parentWidget()->objectName(), named(AboutNames::frame));
    if (!text.isNull())
        QCOMPARE(label->text(), text);
    QVERIFY(!label->text().isEmpty());
    QCOMPARE(label->pos(), QPoint(ui::dp(designPlace.x()), ui::dp(designPlace.y())));
    // The hint follows the text and the font, so this holds only if the label got its size after
    // the last change of either.
    QCOMPARE(label->size(), label->sizeHint());
}

void TestDialogLayout::defaultButtons_data() {
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("defaultButton");
    QTest::newRow("name dialog") << named(NameDialogNames::window)
                                 << named(NameDialogNames::okButton);
    // Enter answers No: the question deletes a project.
    QTest::newRow("delete confirmation")
        << named(ConfirmationNames::window) << named(ConfirmationNames::noButton);
    QTest::newRow("about box") << named(AboutNames::window) << named(AboutNames::okButton);
}

void TestDialogLayout::defaultButtons() {
    QFETCH(QString, windowName);
    QFETCH(QString, defaultButton);
    // Collected as a list, so that two default buttons fail the comparison just as none does.
    QStringList defaults;
    const auto buttons = window(windowName)->findChildren<QPushButton*>();
    for (const QPushButton* button : buttons) {
        // In a shown dialog Qt can move the default mark along with the focus between auto-default
        // buttons. These dialogs are hidden, so the mark is still where their construction put it.
        if (button->isDefault())
            defaults << button->objectName();
    }
    QCOMPARE(defaults, QStringList{defaultButton});
}

QTEST_MAIN(TestDialogLayout)
#include "tst_dialog_layout.moc"
