// The modal rules every window of the program shares, on a small window of
// this test's own.

#include "dialogs/error_box.h"
#include "dialogs/modal_form.h"
#include "modal_driver.h"
#include "store/error.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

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
    // The member initialisers below run before this body and create the controls without a parent;
    // setParent() then hands them to the form, which deletes them. No layout places them, as the
    // tests reach each control by pointer or by name.
    explicit SampleForm(bool withCancelButton = true) {
        for (QPushButton* button : {ok, cancel, keep, yes, fail})
            button->setParent(this);
        edit->setParent(this);
        // Each button is named by its caption, ampersand included, so a row writes "click &Yes".
        // The cast holds because edit is the only control in the list that is not a button.
        for (auto* control : std::initializer_list<QWidget*>{edit, ok, cancel, keep, yes, fail})
            control->setObjectName(control == edit ? QStringLiteral("edit")
                                                   : static_cast<QPushButton*>(control)->text());
        bindButton(ok, ui::mrOk, [this] { handled << QStringLiteral("ok"); });
        bindButton(cancel, ui::mrCancel, [this] { handled << QStringLiteral("cancel"); });
        // The button's result is in place before its handler runs, so the handler has the last
        // word: 0 here keeps the window open, and the next handler turns 6 into 1.
        bindButton(keep, ui::mrOk, [this] { setModalResult(ui::mrNone); });
        bindButton(yes, ui::mrYes, [this] { setModalResult(ui::mrOk); });
        bindButton(fail, ui::mrOk, [] { throw Error(QStringLiteral("broken")); });
        setDefaultButton(ok);
        // Without this the Cancel button still exists, but Esc has no button to press.
        if (withCancelButton)
            setCancelButton(cancel);
        setFirstFocus(edit);
        resize(300, 200);
    }

    QLineEdit* edit = new QLineEdit;
    QPushButton* ok = new QPushButton(QStringLiteral("OK"));
    QPushButton* cancel = new QPushButton(QStringLiteral("Cancel"));
    QPushButton* keep = new QPushButton(QStringLiteral("Keep"));
    QPushButton* yes = new QPushButton(QStringLiteral("&Yes"));
    QPushButton* fail = new QPushButton(QStringLiteral("Fail"));
    // Filled only by the OK and Cancel handlers, so it stays empty after Keep, "&Yes", Fail or the
    // close box.
    QStringList handled;
};

// Null when no button has that name; the callers use the result directly, so a row must spell the
// name exactly.
QPushButton* buttonNamed(SampleForm& form, const QString& name) {
    return form.findChild<QPushButton*>(name);
}

} // namespace

// Checks the modal rules by running an action inside each show of a SampleForm and comparing what
// the show returned. showModalAnd() runs the action once the window is active, and ends a show
// that is still open afterwards with leftOpen. Tests of what a form remembers show the same object
// again; the places and focus widgets captured in their actions are compared after the shows.
// init() and cleanup() surround each test and each data row.
class ModalFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        errors.clear();
        // The sink captures this test object and is set outside it, so cleanup() takes it out
        // again after each test.
        ui::setErrorSink([this](const QString& text) { errors << text; });
    }
    void cleanup() { ui::setErrorSink({}); }

    void resultOfAnAction_data();
    void resultOfAnAction();
    void escWithoutCancelButtonDoesNothing();
    void errorInHandlerIsShownAndTheButtonsResultStands();
    void resultIsNoneWhileShownAgain();
    void focusGoesBackToWhereItWasAtClose();
    void firstShowingIsCentredLaterOnesWhereItWas();
    void designedPlaceIsUsedAtTheFirstShowing();

private:
    QStringList errors;
};

// focus: the control focused before the action ("" leaves the first focus);
// action: "click X", "key X" (Enter, Esc, Space, Y, Alt+Y) or "close".
void ModalFormTest::resultOfAnAction_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QStringList>("handled");
    const QStringList none;
    QTest::newRow("mouse on OK") << u""_s << u"click OK"_s << 1 << QStringList{u"ok"_s};
    QTest::newRow("mouse on Cancel") << u""_s << u"click Cancel"_s << 2 << QStringList{u"cancel"_s};
    QTest::newRow("Enter in the field presses the default button")
        << u""_s << u"key Enter"_s << 1 << QStringList{u"ok"_s};
    QTest::newRow("Enter on a focused button presses it")
        << u"Cancel"_s << u"key Enter"_s << 2 << QStringList{u"cancel"_s};
    QTest::newRow("Space on a focused button presses it")
        << u"Cancel"_s << u"key Space"_s << 2 << QStringList{u"cancel"_s};
    QTest::newRow("Esc presses the cancel button")
        << u""_s << u"key Esc"_s << 2 << QStringList{u"cancel"_s};
    QTest::newRow("Esc on OK still presses the cancel button")
        << u"OK"_s << u"key Esc"_s << 2 << QStringList{u"cancel"_s};
    QTest::newRow("close box gives Cancel, no handler runs") << u""_s << u"close"_s << 2 << none;
    // The driver gives leftOpen only after waiting 1000 ms for the window to close, so a row that
    // expects it takes at least a second.
    QTest::newRow("handler sets 0: the window stays open")
        << u""_s << u"click Keep"_s << leftOpen << none;
    QTest::newRow("handler overwrites the button's result")
        << u""_s << u"click &Yes"_s << 1 << none;
    // A bare letter presses the button only while a button has the focus; in the last row the edit
    // field has it and takes the Y as text.
    QTest::newRow("underlined letter on a button") << u"OK"_s << u"key Y"_s << 1 << none;
    QTest::newRow("Alt and underlined letter") << u"OK"_s << u"key Alt+Y"_s << 1 << none;
    QTest::newRow("underlined letter typed into the field")
        << u""_s << u"key Y"_s << leftOpen << none;
}

void ModalFormTest::resultOfAnAction() {
    QFETCH(QString, focus);
    QFETCH(QString, action);
    QFETCH(int, expected);
    QFETCH(QStringList, handled);

    SampleForm form;
    const int result = showModalAnd(form, [&] {
        if (!focus.isEmpty())
            buttonNamed(form, focus)->setFocus();
        // Everything after the first space: "Alt+Y" from "key Alt+Y", and nothing from "close".
        // For a key, QKeySequence then splits it into the key Y and the Alt modifier.
        const QString what = action.section(QLatin1Char(' '), 1);
        if (action.startsWith(QLatin1String("click")))
            QTest::mouseClick(buttonNamed(form, what), Qt::LeftButton);
        else if (action == QLatin1String("close"))
            form.close();
        else
            typeKey(QKeySequence(what)[0].key(), QKeySequence(what)[0].keyboardModifiers());
    });

    QCOMPARE(result, expected);
    QCOMPARE(form.handled, handled);
    // Holds for leftOpen too, as the driver's done() hides the window.
    QVERIFY(!form.isVisible());
    QVERIFY(errors.isEmpty());
}

void ModalFormTest::escWithoutCancelButtonDoesNothing() {
    SampleForm form(false);
    const int result = showModalAnd(form, [&] {
        typeKey(Qt::Key_Escape);
        // Checked right after the key; the leftOpen result below also covers the second that the
        // driver waits. A failure here leaves only the lambda, not the test.
        QVERIFY(form.isVisible());
    });
    QCOMPARE(result, leftOpen);
    QVERIFY(form.handled.isEmpty());
}

void ModalFormTest::errorInHandlerIsShownAndTheButtonsResultStands() {
    SampleForm form;
    // The exception has to be caught within the form: the result 1 set for the button stands, and
    // the message reaches the sink with a full stop added.
    const int result = showModalAnd(form, [&] { form.fail->click(); });
    QCOMPARE(result, 1);
    QCOMPARE(errors, QStringList{QStringLiteral("broken.")});
}

void ModalFormTest::resultIsNoneWhileShownAgain() {
    SampleForm form;
    QCOMPARE(showModalAnd(form, [&] { form.ok->click(); }), 1);
    // Neither a button's result nor leftOpen, so it would give away an action that never ran.
    int resultWhileShown = -2;
    QCOMPARE(showModalAnd(form,
                          [&] {
                              // The 1 from the first show must be gone by now, set back to 0 for
                              // the second.
                              resultWhileShown = form.modalResult();
                              form.cancel->click();
                          }),
             2);
    QCOMPARE(resultWhileShown, 0);
}

// Each show must open on the control that had the focus when the last one closed: Cancel after the
// click on it, then edit after Return typed in the field. The focus is read at the start of each
// action, before the action moves it.
void ModalFormTest::focusGoesBackToWhereItWasAtClose() {
    SampleForm form;
    QWidget* focusAtFirstShowing = nullptr;
    showModalAnd(form, [&] {
        focusAtFirstShowing = QApplication::focusWidget();
        QTest::mouseClick(form.cancel, Qt::LeftButton);
    });
    QWidget* focusAtSecondShowing = nullptr;
    showModalAnd(form, [&] {
        focusAtSecondShowing = QApplication::focusWidget();
        form.edit->setFocus();
        typeKey(Qt::Key_Return);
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

void ModalFormTest::firstShowingIsCentredLaterOnesWhereItWas() {
    SampleForm form;
    QPoint centreAtFirstShowing;
    showModalAnd(form, [&] {
        centreAtFirstShowing = form.frameGeometry().center();
        // Moves the window off the centre, so that centring it again at the second showing would
        // give a different place.
        form.move(form.pos() + QPoint(37, 21));
        form.close();
    });
    const QPoint placeAtClose = form.pos();
    QPoint placeAtSecondShowing;
    showModalAnd(form, [&] {
        placeAtSecondShowing = form.pos();
        form.close();
    });
    // The available area leaves out task bars and the like. The check below adds both distances: 2
    // across and 4 down passes with 6, while 4 and 3 fails with 7.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The frame's size is known only once the window is shown: a few pixels off.
    QVERIFY((centreAtFirstShowing - screenCentre).manhattanLength() <= 6);
    QCOMPARE(placeAtSecondShowing, placeAtClose);
}

void ModalFormTest::designedPlaceIsUsedAtTheFirstShowing() {
    SampleForm form;
    // Set before the first show, where it takes the place of the centring.
    form.setDesignedPlace(QPoint(291, 254));
    QPoint placeAtFirstShowing;
    showModalAnd(form, [&] {
        placeAtFirstShowing = form.pos();
        form.close();
    });
    QCOMPARE(placeAtFirstShowing, QPoint(291, 254));
}

QTEST_MAIN(ModalFormTest)
#include "tst_modal_form.moc"
