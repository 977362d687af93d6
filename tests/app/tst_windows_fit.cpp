// Every window of the program opens at a size that shows all its controls
// whole, without scroll bars, and every caption shows its whole text; the
// main window, maximised, still does, its project list takes the extra room
// and long project names are cut with their whole text as the hint. Run at
// several screen densities: on the offscreen platform with QT_FONT_DPI, and on
// an X display with a window manager and Xft.dpi (run_on_xvfb.sh).

#include "app/application.h"
#include "autoexec/autoexec_editor.h"
#include "dialogs/about_box.h"
#include "dialogs/delete_confirmation.h"
#include "dialogs/name_dialog.h"
#include "main_window/main_window.h"
#include "main_window/main_window_names.h"
#include "support/message_recorder.h"
#include "support/object_name.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelvarin;
using Names = MainWindow::ObjectNames;
using kelvarin::test::named;
using namespace Qt::StringLiterals;

namespace {

QString describe(const QWidget* control) {
    return control->objectName() + u" ("_s + QLatin1String(control->metaObject()->className()) +
           u")"_s;
}

QString sizeText(QSize size) {
    return QString::number(size.width()) + u" x "_s + QString::number(size.height());
}

// The width a push button needs for its caption and picture: the style's
// margin and frame around them, without the least width some styles add.
// The style centres the caption in the button's height, its frame drawn
// over a caption's blank rows, so the height needs only the caption's line.
QSize buttonNeeds(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    const QStyle* style = button->style();
    QSize contents = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    if (!button->icon().isNull()) {
        contents.rwidth() += button->iconSize().width() + 4;
        contents.setHeight(qMax(contents.height(), button->iconSize().height()));
    }
    const int border = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                       2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    return contents + QSize(border, 0);
}

// Why the control's text does not show whole; empty when it does.
QString textCut(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return {};
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const QFontMetrics metrics = label->fontMetrics();
        if (label->wordWrap()) {
            const QStringList words = label->text().split(u' ', Qt::SkipEmptyParts);
            for (const QString& word : words) {
                if (metrics.horizontalAdvance(word) > room.width())
                    return u"the word \""_s + word + u"\" is broken"_s;
            }
            if (label->heightForWidth(label->width()) > label->height())
                return u"its lines are cut at the bottom"_s;
            return {};
        }
        const QSize text = metrics.size(0, label->text());
        if (text.width() > room.width() || text.height() > room.height())
            return u"text "_s + sizeText(text) + u" in "_s + sizeText(room.size());
        return {};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        const QSize needs = buttonNeeds(button);
        if (needs.width() > button->width() || needs.height() > button->height())
            return u"needs "_s + sizeText(needs) + u", has "_s + sizeText(button->size());
        return {};
    }
    if (const auto* box = qobject_cast<const QCheckBox*>(control)) {
        const QSize needs(box->sizeHint().width(), box->fontMetrics().height());
        if (needs.width() > box->width() || needs.height() > box->height())
            return u"needs "_s + sizeText(needs) + u", has "_s + sizeText(box->size());
        return {};
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        const int needs = edit->minimumSizeHint().height();
        if (needs > edit->height())
            return u"needs "_s + QString::number(needs) + u" high, has "_s +
                   QString::number(edit->height());
    }
    return {};
}

// The faults of a shown window: controls that stick out of their parents,
// texts cut, scroll bars shown.
QStringList faultsOf(const QWidget* window) {
    QStringList faults;
    const auto controls = window->findChildren<QWidget*>();
    for (const QWidget* control : controls) {
        if (!control->isVisibleTo(window) || control->isWindow())
            continue;
        // The scroll area's own parts are skipped: what its content holds is
        // checked against its view.
        const QWidget* parent = control->parentWidget();
        if (const auto* scrollArea = qobject_cast<const QScrollArea*>(control)) {
            const QWidget* content = scrollArea->widget();
            const QRect held = content->childrenRect().translated(content->pos());
            if (!scrollArea->viewport()->rect().contains(held))
                faults << describe(control) + u": controls "_s + sizeText(held.size()) + u" at "_s +
                              QString::number(held.x()) + u", "_s + QString::number(held.y()) +
                              u" in a view of "_s + sizeText(scrollArea->viewport()->size());
        }
        if (qobject_cast<const QScrollBar*>(control))
            faults << describe(control) + u": a scroll bar is shown"_s;
        if (!qobject_cast<const QAbstractScrollArea*>(parent) &&
            !qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) &&
            !parent->rect().contains(control->geometry()))
            faults << describe(control) + u": sticks out of "_s + describe(parent);
        if (const QString cut = textCut(control); !cut.isEmpty())
            faults << describe(control) + u": "_s + cut;
    }
    return faults;
}

// Listed projects: a name a little longer than the header at the design
// size, and one longer than any screen.
const QString longerThanTheHeader = u"Commander Keen 4 - Secret of the Oracle"_s;
const QString longerThanAnyScreen =
    u"The Secret of Monkey Island - Special Edition with the Original Floppy Disks, "
    u"the Talkie CD, Every Fan Translation, the Demo, the Manual, the Code Wheel, "
    u"the Hint Book and the Soundtrack, as Bought, Unpacked and Set Up in 1995"_s;
const QStringList listedNames = {longerThanTheHeader, longerThanAnyScreen};

// Why the header or a list entry does not show `name` as it should: whole,
// or cut with "..." and the whole name as its hint; empty when it does.
QString nameShownFault(const QLabel* header, const QListView* list, int row, const QString& name) {
    if (header->text() != name &&
        (!header->text().endsWith(u'\u2026') || header->toolTip() != name))
        return u"header shows \""_s + header->text() + u"\" with the hint \""_s +
               header->toolTip() + u"\""_s;
    const QModelIndex entry = list->model()->index(row, 0);
    if (entry.data(Qt::ToolTipRole).toString() != name)
        return u"entry's hint is \""_s + entry.data(Qt::ToolTipRole).toString() + u"\""_s;
    if (list->visualRect(entry).width() != list->viewport()->width() ||
        list->textElideMode() != Qt::ElideRight)
        return u"entry is not cut at the list's width"_s;
    return {};
}

} // namespace

class TestWindowsFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void windowShowsItsControlsWhole_data();
    void windowShowsItsControlsWhole();
    void maximisedMainWindowGivesTheListTheRoom();

private:
    QTemporaryDir dataFolder_;
    QString previousFolder_;
    std::unique_ptr<test::MessageRecorder> messages_;
    std::unique_ptr<ProgramWindow> windows_;
};

void TestWindowsFit::initTestCase() {
    qInfo("screen: %g dpi, device pixel ratio %g",
          QGuiApplication::primaryScreen()->logicalDotsPerInchY() *
              QGuiApplication::primaryScreen()->devicePixelRatio(),
          QGuiApplication::primaryScreen()->devicePixelRatio());
    QVERIFY(dataFolder_.isValid());
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(dataFolder_.path());
    QVERIFY(QDir().mkdir(u"config"_s));
    QByteArray list;
    for (const QString& name : listedNames) {
        list += name.toUtf8() + "\r\n";
        QFile config(u"config/"_s + name + u".ini"_s);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[cpu]\r\ncycles=3000\r\n");
    }
    QFile listFile(u"projekt.dat"_s);
    QVERIFY(listFile.open(QIODevice::WriteOnly));
    listFile.write(list);
    listFile.close();
    messages_ = std::make_unique<test::MessageRecorder>();
    windows_ = std::make_unique<ProgramWindow>();
    // The companions as the main window makes them when each is first shown.
    MainWindow& main = windows_->mainWindow();
    main.setCompanions({new NameDialog(&main), new AboutBox(&main), new AutoexecEditor(&main),
                        new DeleteConfirmation(&main)});
}

void TestWindowsFit::cleanupTestCase() {
    windows_.reset();
    messages_.reset();
    QDir::setCurrent(previousFolder_);
}

void TestWindowsFit::windowShowsItsControlsWhole_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << named(Names::window);
    QTest::newRow("name dialog") << QString::fromLatin1(NameDialog::ObjectNames::window);
    QTest::newRow("about box") << QString::fromLatin1(AboutBox::ObjectNames::window);
    QTest::newRow("autoexec editor") << QString::fromLatin1(AutoexecEditor::ObjectNames::window);
    QTest::newRow("delete confirmation")
        << QString::fromLatin1(DeleteConfirmation::ObjectNames::window);
}

void TestWindowsFit::windowShowsItsControlsWhole() {
    QFETCH(QString, window);

    MainWindow& mainWindow = windows_->mainWindow();
    QWidget* shown = mainWindow.objectName() == window
                         ? &mainWindow
                         : mainWindow.findChild<QWidget*>(window, Qt::FindDirectChildrenOnly);
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    // What the window manager and the first layout pass do to the window.
    QTest::qWait(200);

    const QStringList faults = faultsOf(shown);
    shown->hide();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"\n"_s)));
}

// Each listed name is made the active project at the default size and
// maximised; the window shows its controls whole both times.
void TestWindowsFit::maximisedMainWindowGivesTheListTheRoom() {
    MainWindow& window = windows_->mainWindow();
    window.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);
    const QSize defaultSize = window.size();
    const QSize screenRoom = window.screen()->availableSize();
    if (screenRoom.width() <= defaultSize.width() || screenRoom.height() <= defaultSize.height())
        QSKIP("the screen has no room beyond the window's default size");
    auto* list = window.findChild<QListView*>(named(Names::projectList));
    auto* header = window.findChild<QLabel*>(named(Names::activeProjectPanel));
    QVERIFY(list && header);
    const QSize listDefault = list->size();
    const auto showEach = [&](const char* when) {
        for (int row = 0; row < listedNames.size(); ++row) {
            const QRect entry = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry.center());
            QTRY_VERIFY2(header->text() == listedNames[row] ||
                             header->toolTip() == listedNames[row],
                         qPrintable(header->text()));
            const QString fault = nameShownFault(header, list, row, listedNames[row]);
            QVERIFY2(fault.isEmpty(), qPrintable(QLatin1String(when) + u": "_s + fault));
            const QStringList faults = faultsOf(&window);
            QVERIFY2(faults.isEmpty(),
                     qPrintable(QLatin1String(when) + u":\n"_s + faults.join(u"\n"_s)));
        }
    };
    showEach("default size");
    QVERIFY(header->text().endsWith(u'\u2026'));
    const int headerDefaultWidth = header->width();
    const QString headerDefaultText = header->text();

    window.showMaximized();
    QTRY_VERIFY(window.isMaximized() && window.size() != defaultSize);
    QTest::qWait(200);
    const QSize grown = window.size() - defaultSize;
    QVERIFY2(grown.width() > 0 && grown.height() > 0, qPrintable(sizeText(window.size())));
    QCOMPARE(list->size(), listDefault + grown);
    QVERIFY(header->width() > headerDefaultWidth);
    // The wider header shows more of the active project's name at once.
    QVERIFY2(header->text().size() > headerDefaultText.size(), qPrintable(header->text()));
    showEach("maximised");
    QVERIFY(header->text().endsWith(u'\u2026'));

    window.showNormal();
    QTRY_COMPARE(window.size(), defaultSize);
    QCOMPARE(list->size(), listDefault);
    window.hide();
}

QTEST_MAIN(TestWindowsFit)
#include "tst_windows_fit.moc"
