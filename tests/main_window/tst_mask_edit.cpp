// The masked edit fields of the settings: what they show, what they read
// back, what a value from a file does to them, and what typing can do.
#include "main_window/mask_edit.h"

#include <QTest>

using kelvarin::MaskEdit;
using kelvarin::MaskedText;
using namespace Qt::StringLiterals;

// Checks the masked field at two levels: MaskedText, which holds the positions, and MaskEdit, the
// widget that adds cursor, keys and a read-only state. Slots ending in _data fill a table, and Qt
// Test runs the slot named without that ending once per row. Values set by code may break the mask
// while typed characters must fit it, so the two paths have separate tables. In the masks, 9 is a
// digit position, a middle part of 1 reads back the full width, 0 drops trailing empties, and the
// last part is the sign shown for an empty position.
class TestMaskEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setFromCode_data();
    void setFromCode();
    void valuesTheMaskCannotHold_data();
    void valuesTheMaskCannotHold();
    void typing_data();
    void typing();
    void typingIntoTheWidget_data();
    void typingIntoTheWidget();
    void keysTheFieldDoesNotTake();
};

// An empty position is displayed as _ but read back as a blank, so shown and readBack differ. For
// example, 4 in 9999;1;_ reads back with three blanks, while 7 in 99;0;_ reads back as 7 alone.
void TestMaskEdit::setFromCode_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("empty full-width field reads back blanks") << "9999;1;_"
                                                              << ""
                                                              << "____"
                                                              << "    ";
    QTest::newRow("empty trimmed field reads back nothing") << "99999999;0;_"
                                                            << ""
                                                            << "________"
                                                            << "";
    QTest::newRow("full width pads with blanks") << "9999;1;_"
                                                 << "4"
                                                 << "4___"
                                                 << "4   ";
    QTest::newRow("trimmed drops trailing empties") << "99;0;_"
                                                    << "7"
                                                    << "7_"
                                                    << "7";
    QTest::newRow("padded value from a file round-trips") << "9999;1;_"
                                                          << "4   "
                                                          << "4___"
                                                          << "4   ";
    // Blanks between digits cannot be dropped even when trimming, or the 2 would move from
    // position 2 to position 1 on the next load.
    QTest::newRow("inner empties read back as blanks") << "99999999;0;_"
                                                       << "1 2"
                                                       << "1_2_____"
                                                       << "1 2";
    QTest::newRow("leading empty kept by trimmed field") << "999;0;_"
                                                         << " 22"
                                                         << "_22"
                                                         << " 22";
    QTest::newRow("full width cuts a longer value") << "9999;1;_"
                                                    << "123456"
                                                    << "1234"
                                                    << "1234";
    QTest::newRow("trimmed field keeps a longer value whole") << "99;0;_"
                                                              << "12345"
                                                              << "12345"
                                                              << "12345";
    // setText does not filter by digit; refusing letters is the work of type, which typing checks.
    QTest::newRow("letters from code are shown as given") << "999;0;_"
                                                          << "abc"
                                                          << "abc"
                                                          << "abc";
    QTest::newRow("sensitivity default padded to eight") << "99999999;1;_"
                                                         << "100"
                                                         << "100_____"
                                                         << "100     ";
}

void TestMaskEdit::setFromCode() {
    QFETCH(QString, mask);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, readBack);

    MaskedText field(mask);
    field.setText(value);
    QCOMPARE(field.displayText(), shown);
    QCOMPARE(field.text(), readBack);

    MaskEdit widget(mask);
    widget.setValue(value);
    // holds decides which result the widget owes. It matters for 123456 in 9999;1;_: the model
    // cuts it to 1234, but the widget shows and returns all six digits. For 12345 or abc both
    // branches expect the same text.
    if (field.holds(value)) {
        QCOMPARE(widget.displayText(), shown);
        QCOMPARE(widget.value(), readBack);
    } else { // valuesTheMaskCannotHold
        QCOMPARE(widget.displayText(), value);
        QCOMPARE(widget.value(), value);
    }
}

// What a file holds and typing could not give is shown and read back as it
// is, and the field takes no typing while it holds it.
void TestMaskEdit::valuesTheMaskCannotHold_data() {
    // The rows break the mask in different ways: by a letter, a percent sign, a comma or too many
    // characters.
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("value");

    QTest::newRow("cycles max") << "99999999;0;_"
                                << "max";
    // Seven characters would fit into eight positions, so the letters and the percent sign are
    // what the mask cannot hold.
    QTest::newRow("cycles max 80%") << "99999999;0;_"
                                    << "max 80%";
    QTest::newRow("cycles fixed 20000") << "99999999;0;_"
                                        << "fixed 20000";
    QTest::newRow("cycles auto with limits") << "99999999;0;_"
                                             << "auto 3000 80% limit 50000";
    // Exactly as wide as the mask; the letter a alone keeps it out.
    QTest::newRow("hexadecimal port") << "999;0;_"
                                      << "2a0";
    // Digits throughout, so width alone decides: six characters for four positions.
    QTest::newRow("ems size wider than the field") << "9999;1;_"
                                                   << "123456";
    QTest::newRow("sensitivity of two axes") << "99999999;1;_"
                                             << "100,80";
}

void TestMaskEdit::valuesTheMaskCannotHold() {
    QFETCH(QString, mask);
    QFETCH(QString, value);

    MaskEdit widget(mask);
    widget.setValue(value);
    QCOMPARE(widget.displayText(), value);
    QVERIFY(widget.isReadOnly());
    // From position 0 the digits and Delete would change an editable field, so an unchanged value
    // shows that the keys were refused and not merely sent past the end.
    widget.setCursorPosition(0);
    QTest::keyClicks(&widget, u"12"_s);
    QTest::keyClick(&widget, Qt::Key_Delete);
    QCOMPARE(widget.value(), value);

    widget.setValue(u"12"_s); // a value it holds makes it editable again
    QVERIFY(!widget.isReadOnly());
    widget.setCursorPosition(0);
    QTest::keyClicks(&widget, u"3"_s);
    // Just the start is compared because the masks differ in their width rule: 3 typed over 12
    // reads 32 in a trimmed field and 32 followed by blanks in a full-width one.
    QVERIFY(widget.value().startsWith(u"32"_s));
}

void TestMaskEdit::typing_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<bool>("taken");

    QTest::newRow("digit into empty field") << "99;0;_"
                                            << "" << 0 << "5"
                                            << "5" << true;
    QTest::newRow("digit overwrites") << "999;0;_"
                                      << "220" << 1 << "4"
                                      << "240" << true;
    QTest::newRow("letter refused") << "999;0;_"
                                    << "220" << 0 << "a"
                                    << "220" << false;
    // A blank from code marks an empty position, but typing one is refused, even where the
    // position is empty already. The four blanks read back are the padding.
    QTest::newRow("blank refused") << "9999;1;_"
                                   << "" << 0 << " "
                                   << "    " << false;
    QTest::newRow("past the last position refused") << "99;0;_"
                                                    << "12" << 2 << "3"
                                                    << "12" << false;
    // Positions 0 and 1 stay empty and read back as blanks, which keeps 8 at position 2; the empty
    // position 3 is trimmed.
    QTest::newRow("gap left by typing further on") << "9999;0;_"
                                                   << "" << 2 << "8"
                                                   << "  8" << true;
}

void TestMaskEdit::typing() {
    QFETCH(QString, mask);
    QFETCH(QString, start);
    QFETCH(int, position);
    QFETCH(QString, typed);
    QFETCH(QString, readBack);
    QFETCH(bool, taken);

    MaskedText field(mask);
    field.setText(start);
    // type takes one character, so typed must not be empty. The text is compared after refusals
    // too, to catch a change made in spite of a false result.
    QCOMPARE(field.type(position, typed.front()), taken);
    QCOMPARE(field.text(), readBack);
}

void TestMaskEdit::typingIntoTheWidget_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("ninth digit of cycles refused") << "99999999;0;_"
                                                   << ""
                                                   << "123456789"
                                                   << "12345678"
                                                   << "12345678";
    QTest::newRow("third digit of irq refused") << "99;0;_"
                                                << ""
                                                << "123"
                                                << "12"
                                                << "12";
    // A refused letter must not move the cursor: after 1 and the refused a, the 2 goes to position
    // 1, giving 12 and not 1_2_.
    QTest::newRow("letters between digits refused") << "9999;1;_"
                                                    << ""
                                                    << "1a2b"
                                                    << "12__"
                                                    << "12  ";
    QTest::newRow("typing over a loaded value") << "99999999;0;_"
                                                << "40000"
                                                << "3"
                                                << "30000___"
                                                << "30000";
}

void TestMaskEdit::typingIntoTheWidget() {
    QFETCH(QString, mask);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, readBack);

    MaskEdit widget(mask);
    widget.setValue(start);
    widget.setCursorPosition(0);
    QTest::keyClicks(&widget, keys);
    QCOMPARE(widget.displayText(), shown);
    QCOMPARE(widget.value(), readBack);
}

void TestMaskEdit::keysTheFieldDoesNotTake() {
    MaskEdit widget(QStringLiteral("9999;1;_"));
    widget.setValue(QStringLiteral("1234"));
    widget.setCursorPosition(2);
    QTest::keyClick(&widget, Qt::Key_Backspace); // empties position 1
    QCOMPARE(widget.value(), QStringLiteral("1 34"));
    // Backspace left the cursor at position 1. Right brings it to 2, where Delete takes the 3 and
    // leaves the 4 in position 3.
    QTest::keyClick(&widget, Qt::Key_Right);
    QTest::keyClick(&widget, Qt::Key_Delete); // empties position 2, no closing up
    QCOMPARE(widget.displayText(), QStringLiteral("1__4"));
    QCOMPARE(widget.value(), QStringLiteral("1  4"));
    QTest::keyClick(&widget, Qt::Key_End);
    QTest::keyClick(&widget, Qt::Key_Backspace);
    QCOMPARE(widget.value(), QStringLiteral("1   "));

    // Built by hand because the accepted flag has to be read after delivery. sendEvent runs the
    // handler before it returns and does not take ownership, so the event may live on the stack.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&widget, &enter);
    QVERIFY(!enter.isAccepted()); // Enter belongs to the window's default button
}

// Creates the application object that widgets need, then runs the slots. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMaskEdit)
#include "tst_mask_edit.moc"
