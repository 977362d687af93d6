#pragma once
// The main window: project list, settings, launch.

#include "launcher/emulator_runner.h"
#include "store/project_store.h"

#include <QWidget>
#include <exception>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kelvarin {

class FilePickers;
class MaskEdit;
class NameDialog;
class AboutBox;
class AutoexecEditor;
class DeleteConfirmation;

// The windows the main window opens modally.
struct Companions {
    NameDialog* nameDialog = nullptr;
    AboutBox* aboutBox = nullptr;
    AutoexecEditor* autoexecEditor = nullptr;
    DeleteConfirmation* deleteConfirmation = nullptr;
};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    void setCompanions(const Companions& companions);
    // The file and folder dialogs the pickers open (tests script them).
    void setFilePickers(std::unique_ptr<FilePickers> pickers);

    // Program state shared with the other windows.
    const QString& currentName() const { return CurrentName; }
    const QString& previousName() const { return PreviousName; }
    const QString& dosboxPath() const { return DosboxPath; }
    const StorePaths& storePaths() const { return paths_; }

    // The operations that move a project's settings between the store and
    // the controls.
    void LoadProfileSettings(const QString& name);
    enum class LanguageLoad { TickOnly, TickOrClear };
    void LoadLanguageChoice(const QString& name, LanguageLoad form);
    void LoadDosboxLocation();
    void LoadTarget(const QString& name);
    void SaveProfile(const QString& name);

    // Event handlers, each run guarded (see ui/error_box.h).
    void FormActivate();
    void ListBox1Click();
    void ListBox1DblClick();
    void BitBtn3Click();  // New
    void BitBtn4Click();  // Save
    void BitBtn5Click();  // Delete
    void BitBtn11Click(); // Cancel
    void BitBtn8Click();  // target file
    void BitBtn9Click();  // target folder
    void CheckBox10Click();
    void BitBtn12Click(); // DOSBox executable
    void CheckBox3Click();
    void BitBtn7Click();  // language file
    void BitBtn1Click();  // Start
    void BitBtn10Click(); // Autoexec
    void Panel13Click();  // Info

protected:
    bool event(QEvent* event) override;            // first activation runs FormActivate
    void closeEvent(QCloseEvent* event) override;  // closing waits for running emulators
    void keyPressEvent(QKeyEvent* event) override; // Enter presses Start, L closes
    bool eventFilter(QObject* watched, QEvent* event) override; // the "Info" link

private:
    ProjectStore store() const { return ProjectStore(paths_); }

    void buildLayout();
    void connectHandlers();

    // Setting a flag box from code runs its handler as a click does; an error
    // of that handler is raised here, so that it ends the running load.
    void setCheckedFromCode(QCheckBox* box, bool checked);
    void runCheckBoxHandler(void (TForm1::*handler)());

    void showSettings(const ProfileSettings& settings);
    ProfileSettings shownSettings() const;
    ProfileSnapshot shownProfile() const;

    // The list holds each entry's bytes as read from the list file, so that
    // saving the list writes the entries it did not add unchanged.
    QByteArrayList listEntries() const;
    QListWidgetItem* addListEntry(const QByteArray& entry);
    int highlightedRow() const;
    void highlightRow(int row); // runs no select
    bool selectHighlighted();   // false when the entry cannot name a project
    void showCurrentProject(LanguageLoad languageForm);
    std::optional<QString> chooseFile();

    // Panel 1 of the status bar: the command line of the last launch, or why
    // a list entry was not opened.
    void setStatusText(const QString& text);
    QString statusText() const;

    // Controls, named as in the window's layout (object names alike).
    QListWidget* ListBox1 = nullptr;
    QLabel* Panel4 = nullptr;        // active project
    QLabel* Panel11 = nullptr;       // target
    QLabel* Panel13 = nullptr;       // "Info" link
    QPushButton* BitBtn1 = nullptr;  // Start
    QPushButton* BitBtn2 = nullptr;  // Close
    QPushButton* BitBtn3 = nullptr;  // New
    QPushButton* BitBtn4 = nullptr;  // Save
    QPushButton* BitBtn5 = nullptr;  // Delete
    QPushButton* BitBtn6 = nullptr;  // inert
    QPushButton* BitBtn7 = nullptr;  // language file
    QPushButton* BitBtn8 = nullptr;  // target file
    QPushButton* BitBtn9 = nullptr;  // target folder
    QPushButton* BitBtn10 = nullptr; // Autoexec
    QPushButton* BitBtn11 = nullptr; // Cancel
    QPushButton* BitBtn12 = nullptr; // DOSBox executable
    QCheckBox* CheckBox1 = nullptr;  // fullscreen
    QCheckBox* CheckBox2 = nullptr;  // inert
    QCheckBox* CheckBox3 = nullptr;  // language
    QCheckBox* CheckBox4 = nullptr;  // autolock
    QCheckBox* CheckBox5 = nullptr;  // sblaster enabled
    QCheckBox* CheckBox6 = nullptr;  // adlib
    QCheckBox* CheckBox7 = nullptr;  // cms
    QCheckBox* CheckBox8 = nullptr;  // sinewave
    QCheckBox* CheckBox9 = nullptr;  // tandy
    QCheckBox* CheckBox10 = nullptr; // Dir from DOSBOX
    MaskEdit* MaskEdit1 = nullptr;   // sensitivity
    MaskEdit* MaskEdit2 = nullptr;   // cycles
    MaskEdit* MaskEdit3 = nullptr;   // base
    MaskEdit* MaskEdit4 = nullptr;   // irq
    MaskEdit* MaskEdit5 = nullptr;   // dma
    MaskEdit* MaskEdit6 = nullptr;   // hdma
    MaskEdit* MaskEdit7 = nullptr;   // emssize
    MaskEdit* MaskEdit8 = nullptr;   // xmssize
    QLineEdit* Edit1 = nullptr;      // extra commands
    QLabel* statusMessage_ = nullptr;

    Companions companions_;
    std::unique_ptr<FilePickers> pickers_;
    QString lastConfirmedFile_; // the file dialog opens with it
    bool activated_ = false;
    bool settingFromCode_ = false;
    std::exception_ptr handlerError_;
    StorePaths paths_;
    QString DosboxPath;
    QString CurrentName;
    QString PreviousName;
    bool IsNewProject = false;
    bool IsEditing = false;

    // Start: the emulators running now, and a close asked for meanwhile.
    LaunchRequest launchRequest() const;
    EmulatorRunner emulators_;
    bool closeAfterEmulators_ = false;
};

} // namespace kelvarin
