// The modal rules every window of the program shares, on a small window of
// this test's own.

#include "store/error.h"
#include "support/message_recorder.h"
#include "support/modal_driver.h"
#include "ui/modal_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <optional>

using namespace kelvarin;
using namespace Qt::StringLiterals;
using kelvarin::test::leftOpen;
using kelvarin::test::showModalAnd;
using kelvarin::test::typeKey;

namespace {

// A text field, OK (1, default), Cancel (2, cancel), Keep (1, whose handler
// sets the result back to 0), "&Yes" (6, whose handler makes it 1) and Fail
// (1, whose handler raises an error).
class SampleForm : public ui::ModalForm {
public:
    // The widgets are made by the member initialisers, before this body binds them. Without
    // `withCancelButton` the Cancel button is still there and bound, but Esc has no button to
    // press.
    explicit SampleForm(bool withCancelButton = true) {
        edit->setObjectName(QStringLiteral("edit"));
        bindButton(ok, ui::mrOk, [this] { handled << QStringLiteral("ok"); });
        bindButton(cancel, ui::mrCancel, [this] { handled << QStringLiteral("cancel"); });
        bindButton(keep, ui::mrOk, [this] { setModalResult(ui::mrNone); });
        // A result set in the handler wins over the one the button is bound to: Yes is bound to 6
        // and the window ends with 1.
        bindButton(yes, ui::mrYes, [this] { setModalResult(ui::mrOk); });
        bindButton(fail, ui::mrOk, [] { throw Error(QStringLiteral("broken")); });
        setDefaultButton(ok);
        if (withCancelButton)
            setCancelButton(cancel);
        setFirstFocus(edit);
        resize(300, 200);
    }

    // Each button's object name is its caption.
    QPushButton* button(const QString& caption) {
        // The form is the parent and deletes the button with itself.
        auto* made = new QPushButton(caption, this);
        made->setObjectName(caption);
        return made;
    }

    // Children are made in this order, which is also the order Tab takes them in. The initialisers
    // may call button() since it needs only the base class, which is complete by then.
    QLineEdit* edit = new QLineEdit(this);
    QPushButton* ok = button(u"OK"_s);
    QPushButton* cancel = button(u"Cancel"_s);
    QPushButton* keep = button(u"Keep"_s);
    QPushButton* yes = button(u"&Yes"_s);
    QPushButton* fail = button(u"Fail"_s);
    // Filled by the handlers of OK and Cancel alone, in the order they ran. Keep, Yes and Fail add
    // nothing, so their rows expect an empty list.
    QStringList handled;
};

} // namespace

class TestModalForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row, so every one starts with an empty recorder and no
    // error is carried over. The optional lets cleanup() end the recorder at a set point.
    void init() { messages.emplace(); }
    void cleanup() { messages.reset(); }

    void resultOfAnAction_data();
    void resultOfAnAction();
    void escWithoutCancelButtonAnswersCancel();
    void errorInHandlerIsShownAndTheButtonsResultStands();
    void resultIsNoneWhileShownAgain();
    void focusGoesBackToWhereItWasAtClose();
    void firstShowingIsCentredLaterOnesWhereItWas();
    void designedPlaceIsUsedAtTheFirstShowing();

private:
    std::optional<test::MessageRecorder> messages;
};

void TestModalForm::resultOfAnAction_data() {
    QTest::addColumn<QStringList>("steps");
    // The modal result as a number, 1 for OK and 2 for Cancel, or leftOpen when the steps did not
    // close the window.
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("handled");
    const QStringList none;
    const QStringList ok{u"ok"_s};
    const QStringList cancel{u"cancel"_s};
    QTest::newRow("mouse on OK") << QStringList{u"click OK"_s} << 1 << ok;
    QTest::newRow("mouse on Cancel") << QStringList{u"click Cancel"_s} << 2 << cancel;
    QTest::newRow("Enter in the field presses the default button")
        << QStringList{u"key Enter"_s} << 1 << ok;
    QTest::newRow("Enter on a focused button presses it")
        << QStringList{u"focus Cancel"_s, u"key Enter"_s} << 2 << cancel;
    QTest::newRow("Space on a focused button presses it")
        << QStringList{u"focus Cancel"_s, u"key Space"_s} << 2 << cancel;
    QTest::newRow("Esc presses the cancel button") << QStringList{u"key Esc"_s} << 2 << cancel;
    QTest::newRow("Esc on OK still presses the cancel button")
        << QStringList{u"focus OK"_s, u"key Esc"_s} << 2 << cancel;
    // The same 2 as the Cancel button gives, but the empty list proves that the button was not
    // pressed to get it.
    QTest::newRow("close box gives Cancel, no handler runs")
        << QStringList{u"close"_s} << 2 << none;
    QTest::newRow("handler sets 0: the window stays open")
        << QStringList{u"click Keep"_s} << leftOpen << none;
    QTest::newRow("handler overwrites the button's result")
        << QStringList{u"click &Yes"_s} << 1 << none;
    // With the focus on a button the bare letter is enough; the last row sends the same key
    // without moving the focus, and there it is only text for the field.
    QTest::newRow("underlined letter on a button")
        << QStringList{u"focus OK"_s, u"key Y"_s} << 1 << none;
    QTest::newRow("Alt and underlined letter")
        << QStringList{u"focus OK"_s, u"key Alt+Y"_s} << 1 << none;
    QTest::newRow("underlined letter typed into the field")
        << QStringList{u"key Y"_s} << leftOpen << none;
}

void TestModalForm::resultOfAnAction() {
    QFETCH(QStringList, steps);
    QFETCH(int, expected);
    QFETCH(QStringList, handled);

    SampleForm form;
    QCOMPARE(test::showModalAndPerform(form, steps), expected);
    QCOMPARE(form.handled, handled);
    // Holds for the leftOpen rows too: the window is no longer up once the driver has returned.
    QVERIFY(!form.isVisible());
    QVERIFY(messages->errors().isEmpty());
}

// Without a cancel button Esc answers Cancel as the close box does: no
// handler runs.
void TestModalForm::escWithoutCancelButtonAnswersCancel() {
    SampleForm form(false);
    const int result = showModalAnd(form, [&] { typeKey(u"Esc"_s); });
    QCOMPARE(result, int(ui::mrCancel));
    // The form still has a Cancel button whose handler would have added "cancel", so an empty list
    // shows that Esc went past it.
    QVERIFY(form.handled.isEmpty());
}

void TestModalForm::errorInHandlerIsShownAndTheButtonsResultStands() {
    SampleForm form;
    const int result = showModalAnd(form, [&] { form.fail->click(); });
    // The 1 that Fail is bound to stands although its handler threw: an error does not keep the
    // window open, unlike a handler that sets 0.
    QCOMPARE(result, 1);
    QCOMPARE(messages->errors(), QStringList{QStringLiteral("broken.")});
}

void TestModalForm::resultIsNoneWhileShownAgain() {
    SampleForm form;
    QCOMPARE(showModalAnd(form, [&] { form.ok->click(); }), 1);
    // Any value but 0 would do: the check at the end then fails if the result was never read.
    int resultWhileShown = -2;
    QCOMPARE(showModalAnd(form,
                          [&] {
                              resultWhileShown = form.modalResult();
                              form.cancel->click();
                          }),
             2);
    // The first showing ended with 1, so reading 0 here means the result was cleared before the
    // second showing, not left over.
    QCOMPARE(resultWhileShown, 0);
}

void TestModalForm::focusGoesBackToWhereItWasAtClose() {
    SampleForm form;
    QWidget* focusAtFirstShowing = nullptr;
    showModalAnd(form, [&] {
        focusAtFirstShowing = QApplication::focusWidget();
        // A mouse click moves the focus to Cancel before it closes the window, which click() would
        // not do. The second showing is expected to start on Cancel for that reason.
        QTest::mouseClick(form.cancel, Qt::LeftButton);
    });
    QWidget* focusAtSecondShowing = nullptr;
    showModalAnd(form, [&] {
        focusAtSecondShowing = QApplication::focusWidget();
        // Enter in the field presses OK but leaves the focus in the field, so the third showing
        // has to start there and not on Cancel or OK.
        form.edit->setFocus();
        typeKey(u"Enter"_s);
    });
    QWidget* focusAtThirdShowing = nullptr;
    showModalAnd(form, [&] {
        focusAtThirdShowing = QApplication::focusWidget();
        form.close();
    });
    QCOMPARE(focusAtFirstShowing, form.edit);
    QCOMPARE(focusAtSecondShowing, form.cancel);
    QCOMPARE(focusAtThirdShowing, form.edit);
}

void TestModalForm::firstShowingIsCentredLaterOnesWhereItWas() {
    SampleForm form;
    QPoint centreAtFirstShowing;
    showModalAnd(form, [&] {
        centreAtFirstShowing = form.frameGeometry().center();
        // Moves the window off the centre, so that a second showing centred again would land
        // elsewhere and fail the last check.
        form.move(form.pos() + QPoint(37, 21));
        form.close();
    });
    // Read after closing and compared exactly, as the frame's size is known by the second showing;
    // only the first, centred place is given a tolerance.
    const QPoint placeAtClose = form.pos();
    QPoint placeAtSecondShowing;
    showModalAnd(form, [&] {
        placeAtSecondShowing = form.pos();
        form.close();
    });
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The frame's size is known only once the window is shown: a few pixels off.
    QVERIFY((centreAtFirstShowing - screenCentre).manhattanLength() <= 6);
    QCOMPARE(placeAtSecondShowing, placeAtClose);
}

void TestModalForm::designedPlaceIsUsedAtTheFirstShowing() {
    SampleForm form;
    // Has to be set before the first showing, the one it applies to.
    form.setDesignedPlace(QPoint(291, 254));
    QPoint placeAtFirstShowing;
    showModalAnd(form, [&] {
        // pos() is the corner of the window with its frame, so the designed place means the
        // frame's top left corner, not that of the area inside it.
        placeAtFirstShowing = form.pos();
        form.close();
    });
    QCOMPARE(placeAtFirstShowing, QPoint(291, 254));
}

QTEST_MAIN(TestModalForm)
#include "tst_modal_form.moc"
