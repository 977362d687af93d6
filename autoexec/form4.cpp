/*
 * Loads a project's autoexec lines into a text box on each showing and writes the edited lines
 * back on OK. EditorTarget carries the state between the two: it comes in as a project name, the
 * show event replaces it with a full path, and the OK handler writes to that path. The store paths
 * and the target must therefore be set before the window is shown. The same codec_ decodes the
 * bytes read and encodes the lines written.
 */
#include "autoexec/form4.h"

#include "autoexec/section_file.h"
#include "dialogs/design_units.h"
#include "store/file_lookup.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

namespace kelvarin {

namespace {

QFrame* panel(const QString& name, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return frame;
}

QPushButton* bitButton(const QString& name, const QString& caption, QStyle::StandardPixmap picture,
                       QWidget* parent) {
    auto* button = new QPushButton(parent->style()->standardIcon(picture), caption, parent);
    button->setObjectName(name);
    return button;
}

QString openErrorText() {
    return QStringLiteral("Error to open the file");
}

} // namespace

AutoexecEditor::AutoexecEditor(QWidget* parent)
    : ui::ModalForm(parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Autoexec"));
    setFont(ui::windowFont());
    // Must come before the bindings and the tab order, since the button and editor pointers are
    // null until it has run.
    buildLayout();

    bindButton(BitBtn1, ui::mrOk, [this] { BitBtn1Click(); });
    bindButton(BitBtn2, ui::mrCancel);
    setDefaultButton(BitBtn1);
    setFirstFocus(BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, RichEdit1);
}

void AutoexecEditor::buildLayout() {
    const QRect place = ui::dpRect(440, 132, 551, 480);
    resize(place.size());
    setDesignedPlace(place.topLeft());

    Panel2 = panel(QStringLiteral("Panel2"), this);
    Panel2->setFixedSize(ui::dp(537), ui::dp(369));
    Label1 = new QLabel(QStringLiteral("Autoexec.bat"), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(ui::dpRect(8, 16, 521, 25));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(ui::windowFont(20));
    Label1->setStyleSheet(QStringLiteral("color: #008000"));
    RichEdit1 = new QPlainTextEdit(Panel2);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(ui::dpRect(8, 56, 521, 297));
    RichEdit1->setFont(ui::windowFont(17));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The Tab key moves on to the next control instead of typing a tab character into the text.
    RichEdit1->setTabChangesFocus(true);

    Panel1 = panel(QStringLiteral("Panel1"), this);
    Panel1->setFixedHeight(ui::dp(64));
    BitBtn1 = bitButton(QStringLiteral("BitBtn1"), QStringLiteral("OK"), QStyle::SP_DialogOkButton,
                        Panel1);
    BitBtn1->setGeometry(ui::dpRect(96, 16, 121, 33));
    BitBtn2 = bitButton(QStringLiteral("BitBtn2"), QStringLiteral("Close"),
                        QStyle::SP_DialogCloseButton, Panel1);
    BitBtn2->setGeometry(ui::dpRect(320, 16, 121, 33));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2, 0, Qt::AlignLeft | Qt::AlignTop);
    // Takes up the spare height, 480 - 369 - 64 = 47 design units at first, so the button panel
    // stays at the bottom.
    layout->addStretch();
    layout->addWidget(Panel1);
}

void AutoexecEditor::showEvent(QShowEvent* event) {
    ui::ModalForm::showEvent(event);
    // The window system also sends show events, for instance when a minimized window is restored;
    // reading again then would discard unsaved edits.
    if (!event->spontaneous())
        FormActivate();
}

void AutoexecEditor::FormActivate() {
    // Overwrites the project name with the path, so a new showing needs the name set again.
    EditorTarget = resolveCaseInsensitive(paths_.configFilePath(EditorTarget));
    // Emptied first, so that a failed read does not leave the lines of an earlier showing.
    RichEdit1->clear();
    const std::optional<QByteArrayList> lines = autoexec::readSectionFile(EditorTarget);
    // The queued call keeps its own copy of the path, which becomes the message's caption, and is
    // dropped if the window is destroyed first.
    if (!lines) {
        // Shown once the editor is on the screen, over it.
        QMetaObject::invokeMethod(
            this, [this, path = EditorTarget] { showMessage(openErrorText(), path); },
            Qt::QueuedConnection);
        return;
    }
    RichEdit1->setPlainText(autoexec::editorTextOfLines(codec_.decode(*lines)));
}

void AutoexecEditor::BitBtn1Click() {
    const QString caption = QStringLiteral("Message");
    switch (autoexec::writeSectionFile(EditorTarget, codec_.encode(editorLines()))) {
    case autoexec::WriteBack::Written:
        return;
    case autoexec::WriteBack::CannotOpen:
        showMessage(openErrorText(), caption);
        break;
    case autoexec::WriteBack::CannotSave:
        showMessage(QStringLiteral("Error to save the file"), caption);
        break;
    }
    // Withdraws the button's mrOk after a failed write, so the window stays open with the edited
    // text.
    setModalResult(ui::mrNone);
}

QStringList AutoexecEditor::editorLines() const {
    // Raw text keeps no-break spaces, which toPlainText() would turn into ordinary spaces; its
    // paragraphs are separated by U+2029, not by newlines.
    return autoexec::editorLinesOfText(RichEdit1->document()->toRawText());
}

void AutoexecEditor::showMessage(const QString& text, const QString& caption) {
    if (messageBox_) {
        messageBox_(text, caption);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                    this);
    box.exec();
}

} // namespace kelvarin
