#pragma once
// The autoexec editor window: shows the [autoexec] section of a project's
// configuration file and writes the edited lines back on OK.

#include "autoexec/autoexec_section.h"
#include "dialogs/modal_form.h"
#include "store/store_paths.h"

#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvarin {

class AutoexecEditor : public ui::ModalForm {
    Q_OBJECT
public:
    explicit AutoexecEditor(QWidget* parent = nullptr);

    // The data folder whose configuration files the editor opens.
    void setStorePaths(const StorePaths& paths) { paths_ = paths; }

    // The project name before a showing; the configuration file's full path
    // once the showing has read it.
    void setEditorTarget(const QString& target) { EditorTarget = target; }
    const QString& editorTarget() const { return EditorTarget; }

    // The editor's file messages (OK and Cancel, no icon; the answer is not
    // used). Tests put a recorder in place of the box; empty restores it.
    using MessageBox = std::function<void(const QString& text, const QString& caption)>;
    void setMessageBox(MessageBox show) { messageBox_ = std::move(show); }

    // Event handlers.
    void FormActivate(); // the reader, once per showing
    void BitBtn1Click(); // OK: the write-back

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void showMessage(const QString& text, const QString& caption);
    QStringList editorLines() const;

    QFrame* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Close
    QFrame* Panel2 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
    QLabel* Label1 = nullptr;

    StorePaths paths_;
    QString EditorTarget;
    autoexec::LineCodec codec_;
    MessageBox messageBox_;
};

} // namespace kelvarin
