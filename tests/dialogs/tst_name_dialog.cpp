// The name dialog: what it hands over, what it refuses, and what it keeps
// from one showing to the next.

#include "dialogs/name_dialog.h"
#include "support/message_recorder.h"
#include "support/modal_driver.h"
#include "support/object_name.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::named;
using Names = NameDialog::ObjectNames;
using test::leftOpen;
using test::showModalAnd;
using test::showModalAndPerform;
using test::step;

namespace {

// A showing that hands `name` over as the user does, typed and confirmed
// with Enter; the field is emptied after it, as a first showing finds it.
void handOver(NameDialog& dialog, const QString& name) {
    auto* edit = dialog.findChild<QLineEdit*>(named(Names::nameEdit));
    const int result = showModalAnd(dialog, [&] {
        edit->setText(name);
        test::perform(dialog, u"key Enter"_s);
    });
    // A failed comparison in this helper ends the helper only, but it still counts against the
    // running test.
    QCOMPARE(result, 1);
    QCOMPARE(dialog.name(), name);
    // Empties the field but not the name already handed over: name() goes on returning it, which
    // the rows for Esc, Cancel and refusals rely on.
    edit->clear();
}

} // namespace

// Runs the name dialog modally and then looks at the show's result, the name handed over and the
// error messages raised. Every test builds its own dialog, so focus, text and name carry over only
// between shows within one test. Where an old name has to survive or be replaced, handOver() puts
// it there first.
class TestNameDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each data row as well as before each test without rows, so errors
    // from one row are not counted in the next.
    void init() { messages.emplace(); }
    // Runs after a failed row too, so a recorder does not outlast the row it belongs to.
    void cleanup() { messages.reset(); }

    void resultAndName_data();
    void resultAndName();
    void refusedNames_data();
    void refusedNames();
    void textIsKeptBetweenShowings_data();
    void textIsKeptBetweenShowings();
    void focusMemory();
    void tabOrder();

private:
    // Optional because its life is one row and not the whole fixture: it holds a recorder only
    // from init() to cleanup().
    std::optional<test::MessageRecorder> messages;
};

void TestNameDialog::resultAndName_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("name");
    // The name that handOver() leaves behind; rows that end in 2 expect it unchanged.
    const QString before = u"previous"_s;
    // The longest name that is taken; refusedNames_data() has the same text with one character
    // more.
    const QString longest = QString(200, u'x');
    QTest::newRow("Enter hands the name over")
        << QStringList{u"type demo"_s, u"key Enter"_s} << 1 << u"demo"_s;
    QTest::newRow("mouse on OK") << QStringList{u"type demo"_s, step("click", Names::okButton)} << 1
                                 << u"demo"_s;
    QTest::newRow("space on OK") << QStringList{u"type demo"_s, step("focus", Names::okButton),
                                                u"key Space"_s}
                                 << 1 << u"demo"_s;
    QTest::newRow("Esc") << QStringList{u"type demo"_s, u"key Esc"_s} << 2 << before;
    QTest::newRow("close box") << QStringList{u"type demo"_s, u"close"_s} << 2 << before;
    QTest::newRow("mouse on Cancel")
        << QStringList{u"type demo"_s, step("click", Names::cancelButton)} << 2 << before;
    // Enter presses the focused button, not the default OK, hence 2.
    QTest::newRow("Enter on focused Cancel")
        << QStringList{u"type demo"_s, step("focus", Names::cancelButton), u"key Enter"_s} << 2
        << before;
    QTest::newRow("200 characters taken whole")
        << QStringList{u"type "_s + longest, u"key Enter"_s} << 1 << longest;
    // Everything after "type " belongs to the text, further blanks included.
    QTest::newRow("inner blanks and other characters as typed")
        << QStringList{u"type my game (v1.2) + #!"_s, u"key Enter"_s} << 1
        << u"my game (v1.2) + #!"_s;
}

void TestNameDialog::resultAndName() {
    QFETCH(QStringList, steps);
    QFETCH(int, expected);
    QFETCH(QString, name);

    NameDialog dialog;
    // Without an earlier name, a row that cancels could not tell a name left alone from one that
    // was emptied.
    handOver(dialog, u"previous"_s);
    QCOMPARE(showModalAndPerform(dialog, steps), expected);
    QCOMPARE(dialog.name(), name);
    QVERIFY(messages->errors().isEmpty());
}

void TestNameDialog::refusedNames_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArrayList>("listed");
    const QByteArrayList listed{"alpha", "Doom"};
    QTest::newRow("backslash") << u"a\\b"_s << listed;
    QTest::newRow("slash") << u"../outside"_s << listed;
    QTest::newRow("colon") << u"c:game"_s << listed;
    QTest::newRow("201 characters") << QString(201, u'x') << listed;
    // 130 characters keep within the limit of 200, but this letter takes two bytes in UTF-8: 260
    // bytes, or 264 with ".ini", where a file name may take 255.
    QTest::newRow("too long for the file system") << QString(130, u'\u00e4') << listed;
    QTest::newRow("closing bracket") << u"demo]"_s << listed;
    QTest::newRow("leading blank") << u" demo"_s << listed;
    QTest::newRow("trailing blank") << u"demo "_s << listed;
    QTest::newRow("empty field") << QString() << listed;
    QTest::newRow("listed name in capitals") << u"DOOM"_s << listed;
    // U+202E reverses the display of what follows it, so the name would look different from what
    // it is.
    QTest::newRow("direction override") << u"demo\u202eexe.com"_s << listed;
}

// The refusal is said once, the dialog stays open with the text as typed,
// and the name is not handed over.
void TestNameDialog::refusedNames() {
    QFETCH(QString, typed);
    QFETCH(QByteArrayList, listed);

    NameDialog dialog;
    handOver(dialog, u"previous"_s);
    dialog.setListedEntries(listed);
    auto* edit = dialog.findChild<QLineEdit*>(named(Names::nameEdit));
    bool openAfterOk = false;
    const int result = showModalAnd(dialog, [&] {
        edit->setText(typed);
        test::perform(dialog, u"key Enter"_s);
        // Has to be read inside the action: when the driver ends the show afterwards, the window
        // is hidden and the show has a result.
        openAfterOk = dialog.isVisible() && dialog.modalResult() == ui::mrNone;
    });

    // The driver gives up only after waiting a second for the window to close, so each row here
    // takes at least that long.
    QCOMPARE(result, leftOpen);
    QVERIFY(openAfterOk);
    QCOMPARE(messages->errors().size(), 1);
    QVERIFY(messages->errors().front().endsWith(u'.'));
    QCOMPARE(dialog.name(), u"previous"_s);
    QCOMPARE(edit->text(), typed);
}

void TestNameDialog::textIsKeptBetweenShowings_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("after OK") << u"key Enter"_s;
    QTest::newRow("after Cancel") << u"key Esc"_s;
    QTest::newRow("after the close box") << u"close"_s;
}

void TestNameDialog::textIsKeptBetweenShowings() {
    QFETCH(QString, ending);

    NameDialog dialog;
    auto* edit = dialog.findChild<QLineEdit*>(named(Names::nameEdit));
    QVERIFY(edit->text().isEmpty());
    // The result is not compared, as only the effect of the ending on the text matters here.
    showModalAndPerform(dialog, {u"type demo"_s, ending});
    QString textAtSecondShowing;
    showModalAnd(dialog, [&] {
        textAtSecondShowing = edit->text();
        dialog.close();
    });
    QCOMPARE(textAtSecondShowing, u"demo"_s);
}

// After a New confirmed by a mouse click on OK, the next New opens with the
// focus on OK, so Enter hands over the previous name at once.
void TestNameDialog::focusMemory() {
    NameDialog dialog;
    QString focusAtFirstShowing;
    // The focus is noted before the steps run, because they move it.
    showModalAnd(dialog, [&] {
        focusAtFirstShowing = QApplication::focusWidget()->objectName();
        test::perform(dialog, u"type demo"_s);
        test::perform(dialog, step("click", Names::okButton));
    });
    QString focusAtSecondShowing;
    const int result = showModalAnd(dialog, [&] {
        focusAtSecondShowing = QApplication::focusWidget()->objectName();
        test::perform(dialog, u"key Enter"_s);
    });
    QCOMPARE(focusAtFirstShowing, named(Names::nameEdit));
    QCOMPARE(focusAtSecondShowing, named(Names::okButton));
    QCOMPARE(result, 1);
    // The field still holds the text of the first show, so Enter on OK hands over "demo" without
    // any typing.
    QCOMPARE(dialog.name(), u"demo"_s);
}

void TestNameDialog::tabOrder() {
    NameDialog dialog;
    QStringList visited;
    showModalAnd(dialog, [&] {
        // Starting on OK instead of the field makes the order wrap: OK, Cancel, then round to the
        // field. Each pass notes the focus before it presses Tab, so the control reached by the
        // third Tab is not recorded.
        dialog.findChild<QWidget*>(named(Names::okButton))->setFocus();
        for (int i = 0; i < 3; ++i) {
            visited << QApplication::focusWidget()->objectName();
            test::typeKey(u"Tab"_s);
        }
        dialog.close();
    });
    QCOMPARE(visited, (QStringList{named(Names::okButton), named(Names::cancelButton),
                                   named(Names::nameEdit)}));
}

QTEST_MAIN(TestNameDialog)
#include "tst_name_dialog.moc"
