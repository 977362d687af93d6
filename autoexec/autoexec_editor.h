#pragma once
// The autoexec editor window: shows the [autoexec] section of a project's
// configuration file and writes the edited lines back on OK.

#include "autoexec/autoexec_section.h"
#include "store/store_paths.h"
#include "ui/modal_form.h"

class QPlainTextEdit;
class QPushButton;

namespace kelvarin {

class AutoexecEditor : public ui::ModalForm {
    Q_OBJECT
public:
    // The object names of the window and its controls.
    struct ObjectNames {
        static constexpr char window[] = "Form4";
        static constexpr char editorPanel[] = "Panel2";
        static constexpr char title[] = "Label1";
        static constexpr char lines[] = "RichEdit1";
        static constexpr char buttonBar[] = "Panel1";
        static constexpr char okButton[] = "BitBtn1";
        static constexpr char closeButton[] = "BitBtn2";
    };

    explicit AutoexecEditor(QWidget* parent = nullptr);

    // The project whose configuration file, in the data folder of `paths`,
    // the next showing opens.
    void setProject(const StorePaths& paths, const QString& projectName);
    // The configuration file the last showing read, its name as found on
    // disk; OK writes to it. Empty before the first showing.
    const QString& configFilePath() const { return configFilePath_; }

    // Event handlers.
    void onShown();     // focuses the lines and reads the section, once per showing
    void onOkClicked(); // writes the lines back

    // Escape and the close box: typed lines are dropped only once the user
    // says so (the Close button is that answer already).
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    // The editor's file messages: OK and Cancel, no icon; the answer is not used.
    void showMessage(const QString& text);
    QStringList editorLines() const;

    QPushButton* okButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPlainTextEdit* linesEdit_ = nullptr;

    StorePaths paths_;
    QString projectName_;
    QString configFilePath_;
    autoexec::LineCodec codec_;
};

} // namespace kelvarin
