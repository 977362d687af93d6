/*
 * Shows the [autoexec] lines of one project in a modal window and writes them back on OK.
 * setProject() has to come before the showing, which resolves the project's file, reads its
 * section and has codec_ decode it into the text box. OK encodes the text through the same codec_,
 * which still holds the bytes that their text alone cannot restore. A failed write reports its
 * reason and leaves the window open, and closing with changed lines asks first.
 */
#include "autoexec/autoexec_editor.h"

#include "autoexec/section_file.h"
#include "store/file_lookup.h"
#include "ui/controls.h"
#include "ui/design_units.h"
#include "ui/message_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cerrno>

namespace kelvarin {

namespace {

using Names = AutoexecEditor::ObjectNames;

// Why the file at `path` cannot be read, as the system says it.
QString readProblem(const QString& path) {
    if (QFileInfo(path).isDir())
        return QCoreApplication::translate("kelvarin", "a folder stands where the file belongs");
    // The file is opened again only to get the system's wording of the error; the result is empty
    // if it opens this time.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
}

// Why the file at `path` could not be replaced; `systemReason` is what the
// system said of the failed write.
QString writeProblem(const QString& path, const QString& systemReason) {
    const QFileInfo file(path);
    if (file.isDir())
        return QCoreApplication::translate("kelvarin", "a folder stands where the file belongs");
    if (!QFileInfo(file.absolutePath()).isDir())
        return QCoreApplication::translate("kelvarin", "its folder %1 cannot be made")
            .arg(QDir::toNativeSeparators(file.absolutePath()));
    return systemReason;
}

} // namespace

AutoexecEditor::AutoexecEditor(QWidget* parent)
    : ui::ModalForm(parent) {
    setObjectName(QLatin1String(Names::window));
    setWindowTitle(QStringLiteral("Autoexec"));
    setFont(ui::windowFont());
    buildLayout();

    bindButton(okButton_, ui::mrOk, [this] { onOkClicked(); });
    // Close drops typed lines only after asking, as Esc and the close box do.
    bindButton(closeButton_, ui::mrCancel, [this] {
        // The button's mrCancel is taken back so that reject() alone decides whether the window
        // closes, since its question can be answered with Back.
        setModalResult(ui::mrNone);
        reject();
    });
    setDefaultButton(okButton_);
    setTabOrder(okButton_, closeButton_);
    setTabOrder(closeButton_, linesEdit_);
}

void AutoexecEditor::setProject(const StorePaths& paths, const QString& projectName) {
    paths_ = paths;
    projectName_ = projectName;
}

void AutoexecEditor::buildLayout() {
    const QRect place = ui::dpRect(440, 132, 551, 480);
    resize(place.size());
    setDesignedPlace(place.topLeft());

    QFrame* editorPanel = ui::panel(this, Names::editorPanel);
    editorPanel->setFixedSize(ui::dp(537), ui::dp(369));
    QLabel* title = ui::label(editorPanel, Names::title, "Autoexec.bat", {8, 16, 521, 25},
                              Qt::AlignHCenter, {ui::green, false, false, 20});
    linesEdit_ = ui::place(new QPlainTextEdit(editorPanel), Names::lines, {8, 56, 521, 297});
    title->setBuddy(linesEdit_);
    ui::setLook(linesEdit_, {{}, false, false, 17});
    linesEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    linesEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    linesEdit_->setTabChangesFocus(true);

    QFrame* buttonBar = ui::panel(this, Names::buttonBar);
    buttonBar->setFixedHeight(ui::dp(64));
    okButton_ = ui::pictureButton(buttonBar, Names::okButton, "OK", QStyle::SP_DialogOkButton,
                                  {96, 16, 121, 33});
    closeButton_ = ui::pictureButton(buttonBar, Names::closeButton, "Close",
                                     QStyle::SP_DialogCloseButton, {320, 16, 121, 33});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editorPanel, 0, Qt::AlignLeft | Qt::AlignTop);
    // At the opening size, in design units, the panel takes 369 of the 480 in height and the
    // button bar 64; the stretch gets the remaining 47.
    layout->addStretch();
    layout->addWidget(buttonBar);
}

void AutoexecEditor::showEvent(QShowEvent* event) {
    ui::ModalForm::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored; reading the file again then would overwrite typed lines.
    if (!event->spontaneous()) {
        onShown();
        linesEdit_->document()->setModified(false);
    }
}

void AutoexecEditor::reject() {
    if (linesEdit_->document()->isModified()) {
        switch (ui::askAboutUnsavedChanges(projectName_, this)) {
        case ui::UnsavedAnswer::Save:
            // Saving goes the same way as a click on OK, so a failed write keeps the window and
            // its lines here too.
            okButton_->click();
            return;
        case ui::UnsavedAnswer::Discard:
            break;
        case ui::UnsavedAnswer::Back:
            return;
        }
    }
    ui::ModalForm::reject();
}

// The lines take the focus at every showing: the user comes to type, and a
// space bar on OK would write the file back unasked.
void AutoexecEditor::onShown() {
    linesEdit_->setFocus();
    configFilePath_ = resolveCaseInsensitive(paths_.configFilePath(projectName_));
    linesEdit_->clear();
    // A project without a file (not saved yet, or deleted) has no lines yet:
    // OK creates the file.
    if (!QFileInfo(configFilePath_).exists() && !QFileInfo(configFilePath_).isSymLink())
        return;
    // A dangling link passes the check above as well, so its failed read is reported instead of
    // looking like an empty section.
    const std::optional<QByteArrayList> lines = autoexec::readSectionFile(configFilePath_);
    if (!lines) {
        // Shown once the editor is on the screen, over it.
        QMetaObject::invokeMethod(
            this,
            [this, path = configFilePath_] {
                // The path is captured by value and stays the one this showing tried; with the
                // editor as context, the queued call is dropped if the editor is destroyed first.
                showMessage(QCoreApplication::translate("kelvarin", "Cannot open %1: %2")
                                .arg(path, readProblem(path)));
            },
            Qt::QueuedConnection);
        return;
    }
    linesEdit_->setPlainText(autoexec::editorTextOfLines(codec_.decode(*lines)));
}

void AutoexecEditor::onOkClicked() {
    const autoexec::WriteBack result =
        autoexec::writeProjectSection(paths_, projectName_, codec_.encode(editorLines()));
    // Taken before the switch, because the file checks that build a message can change errno.
    const QString systemReason = qt_error_string(errno);
    switch (result) {
    case autoexec::WriteBack::Written:
        return;
    case autoexec::WriteBack::CannotOpen:
        showMessage(QCoreApplication::translate("kelvarin", "Cannot open %1: %2")
                        .arg(configFilePath_, readProblem(configFilePath_)));
        break;
    case autoexec::WriteBack::CannotSave:
        showMessage(QCoreApplication::translate("kelvarin", "Cannot save %1: %2")
                        .arg(configFilePath_, writeProblem(configFilePath_, systemReason)));
        break;
    }
    // Only the failures get here: clearing the result keeps the window open with the typed lines,
    // while Written has returned with mrOk in place.
    setModalResult(ui::mrNone);
}

QStringList AutoexecEditor::editorLines() const {
    // The raw text keeps no-break spaces, which toPlainText() would turn into plain spaces; an
    // untouched line has to equal its decoded text for codec_ to find its bytes.
    return autoexec::editorLinesOfText(linesEdit_->document()->toRawText());
}

void AutoexecEditor::showMessage(const QString& text) {
    ui::showMessage(
        {ui::BoxKind::OkCancel, QCoreApplication::translate("kelvarin", "Message"), text, {}},
        this);
}

} // namespace kelvarin
