// The message boxes: how each kind looks when shown, and the sink that takes
// every box in their place while a test records them.

#include "support/message_recorder.h"
#include "ui/controls.h"
#include "ui/error_box.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

using namespace kelvarin;
using namespace Qt::StringLiterals;

// Checks what the message functions put on screen and that a MessageRecorder receives the messages
// instead while one lives. The tests that show a box queue a zero timer before the call that
// blocks in the box's own event loop; the timer fires inside that loop, copies what the box shows
// and closes it, which lets the call return. The hint test opens no box and renders the text in a
// document instead. BoxKind is declared as a metatype here so that it can be a column of test
// data.
Q_DECLARE_METATYPE(ui::BoxKind)

namespace {

// What a box showed, copied while it was up, so the checks can run after the call has returned
// without touching the box. The parent is kept only to compare its address.
struct ShownBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QWidget* parent = nullptr;
    Qt::TextFormat format = Qt::AutoText;
};

// Shows the message and answers the box with Esc once it is up; returns what
// it showed, or nothing when no box came up.
std::optional<ShownBox> showAndClose(const ui::Message& message, QWidget* parent) {
    std::optional<ShownBox> shown;
    // Has to be queued before showMessage(), which does not return until the box is answered.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown =
            ShownBox{box->icon(),         box->windowTitle(), box->text(), box->standardButtons(),
                     box->parentWidget(), box->textFormat()};
        // done() ends the box with this result without pressing a button, so it also closes the
        // error box, which has only OK.
        box->done(QMessageBox::Cancel);
    });
    ui::showMessage(message, parent);
    return shown;
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The recorder test expects this name as the title of errors that are raised without one.
    void initTestCase() { QApplication::setApplicationName(u"Kelvarin"_s); }

    void boxOfEachKind_data();
    void boxOfEachKind();
    void namesAreShownAsPlainText_data();
    void namesAreShownAsPlainText();
    void hintsShowTheirTextAsItIs_data();
    void hintsShowTheirTextAsItIs();
    void recorderTakesEveryBoxWithItsKind();
    void boxesComeBackWhenTheRecorderEnds();
};

void TestMessageBox::boxOfEachKind_data() {
    QTest::addColumn<ui::BoxKind>("kind");
    QTest::addColumn<int>("icon");
    // Compared as the whole set of flags, so a button too many fails as well as a missing one.
    QTest::addColumn<int>("buttons");
    QTest::newRow("error") << ui::BoxKind::Error << int(QMessageBox::Critical)
                           << int(QMessageBox::Ok);
    QTest::newRow("OK and Cancel") << ui::BoxKind::OkCancel << int(QMessageBox::NoIcon)
                                   << int(QMessageBox::Ok | QMessageBox::Cancel);
}

void TestMessageBox::boxOfEachKind() {
    QFETCH(ui::BoxKind, kind);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QWidget owner;

    const std::optional<ShownBox> shown =
        showAndClose({kind, u"Message"_s, u"Error to save the file"_s, {}}, &owner);

    QVERIFY(shown.has_value());
    QCOMPARE(int(shown->icon), icon);
    QCOMPARE(int(shown->buttons), buttons);
    QCOMPARE(shown->title, u"Message"_s);
    QCOMPARE(shown->text, u"Error to save the file"_s);
    QCOMPARE(shown->parent, &owner);
}

// A project's name such as "<h1>BIG<font color=red>RED" is shown as typed.
void TestMessageBox::namesAreShownAsPlainText_data() {
    QTest::addColumn<bool>("unsavedQuestion");
    QTest::newRow("message") << false;
    QTest::newRow("unsaved changes question") << true;
}

void TestMessageBox::namesAreShownAsPlainText() {
    QFETCH(bool, unsavedQuestion);
    const QString name = u"<h1>BIG<font color=red>RED"_s;
    std::optional<ShownBox> shown;
    // Does its own reading and closing because showAndClose() can only call showMessage(), and the
    // question about unsaved changes has to be caught too.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown =
            ShownBox{box->icon(), box->windowTitle(), box->text(), {}, nullptr, box->textFormat()};
        box->done(QMessageBox::Cancel);
    });
    if (unsavedQuestion)
        ui::askAboutUnsavedChanges(name, nullptr);
    else
        ui::showMessage({ui::BoxKind::Error, u"Message"_s, name, {}}, nullptr);
    QVERIFY(shown.has_value());
    // The question may put words of its own around the name, so the name only has to occur in the
    // text. The format is checked as well, since under AutoText the same string could be drawn as
    // markup.
    QVERIFY(shown->text.contains(name));
    QCOMPARE(int(shown->format), int(Qt::PlainText));
}

void TestMessageBox::hintsShowTheirTextAsItIs_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("markup in a name") << u"<h1>BIG<font color=red>RED"_s;
    // Rendered as HTML without escaping, this would lose its tags and show "&amp;" as "&".
    QTest::newRow("an entity and a tag") << u"Tom &amp; <b>Jerry</b>"_s;
    // HTML folds a run of blanks into one, so the hint has to keep both blanks as well as the
    // "<x>".
    QTest::newRow("a path with two blanks") << u"/games/a  b/<x>.conf"_s;
    QTest::newRow("plain text") << u"Day of the Tentacle"_s;
}

// A tool tip renders what looks like markup; the hint renders as the text.
void TestMessageBox::hintsShowTheirTextAsItIs() {
    QFETCH(QString, text);
    const QString hint = ui::plainHint(text);
    QTextDocument rendered;
    // Makes the choice a tool tip makes between HTML and plain text. The hint may therefore come
    // back escaped or unchanged, as long as it renders to the given text.
    if (Qt::mightBeRichText(hint))
        rendered.setHtml(hint);
    else
        rendered.setPlainText(hint);
    QCOMPARE(rendered.toPlainText(), text);
}

void TestMessageBox::recorderTakesEveryBoxWithItsKind() {
    test::MessageRecorder recorder;

    ui::showError(u"Datei x kann nicht geöffnet werden"_s);
    ui::showMessage(
        {ui::BoxKind::OkCancel, u"/data/config/demo.ini"_s, u"Error to open the file"_s, {}},
        nullptr);
    // The exception does not leave runGuarded(): its text arrives as an error message, the same
    // way as the one from showError().
    ui::runGuarded([] { throw std::runtime_error("out of range"); });

    // Both errors gain the application's name as title and a closing full stop, "out of range"
    // becoming "out of range."; the OkCancel message keeps its title and text as given.
    const QList<ui::Message> expected{
        {ui::BoxKind::Error, u"Kelvarin"_s, u"Datei x kann nicht geöffnet werden."_s, {}},
        {ui::BoxKind::OkCancel, u"/data/config/demo.ini"_s, u"Error to open the file"_s, {}},
        {ui::BoxKind::Error, u"Kelvarin"_s, u"out of range."_s, {}}};
    QCOMPARE(recorder.messages, expected);
    // errors() leaves out the OkCancel message, so two of the three remain.
    QCOMPARE(recorder.errors(),
             (QStringList{u"Datei x kann nicht geöffnet werden."_s, u"out of range."_s}));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMessageBox::boxesComeBackWhenTheRecorderEnds() {
    { test::MessageRecorder recorder; }
    // The recorder ended with its block above, so a real box has to come up again for a value to
    // be returned.
    QVERIFY(showAndClose({ui::BoxKind::Error, u"Kelvarin"_s, u"shown"_s, {}}, nullptr).has_value());
}

QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"
