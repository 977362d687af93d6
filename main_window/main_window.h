#pragma once
// The main window: a view of the project session. It binds its controls to
// the session, forwards what the user does to it, and shows what the session
// reports. It opens the dialogs and the autoexec editor modally.

#include "session/project_list_filter.h"
#include "session/project_session.h"
#include "ui/controls.h"

#include <QHash>
#include <QWidget>
#include <array>
#include <memory>
#include <span>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QStatusBar;

namespace kelvarin {

class AboutBox;
class AutoexecEditor;
class CheckResults;
class DeleteConfirmation;
class DrivesWindow;
class EmulatorBar;
class LibraryWindow;
class FilePickers;
class MaskEdit;
class NameDialog;
class ProjectListBox;
namespace ui {
class RememberedPlaces;
}

// The windows the main window opens modally. Each one that is not handed in
// is made, as a hidden child of the main window, when it is first shown: the
// program starts without building windows the user may never open.
struct Companions {
    NameDialog* nameDialog = nullptr;
    AboutBox* aboutBox = nullptr;
    AutoexecEditor* autoexecEditor = nullptr;
    DeleteConfirmation* deleteConfirmation = nullptr;
    DrivesWindow* drivesWindow = nullptr;
    CheckResults* checkResults = nullptr;
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    struct ObjectNames; // main_window_names.h
    struct Command;     // window_actions.h
    // Every command of the window, in the order of the menus.
    static std::span<const Command> commands();
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setCompanions(const Companions& companions);
    // The file and folder dialogs the pickers open (tests script them).
    void setFilePickers(std::unique_ptr<FilePickers> pickers);
    // From now on the window, its dialogs and the list's order open as the
    // user last left them, in this run and the next.
    void rememberPlaces();

    ProjectSession& session() { return session_; }
    const ProjectSession& session() const { return session_; }
    // What the project list shows of the session's list.
    ProjectListFilter& shownList() { return shownList_; }
    // The library, once it was opened; nullptr before.
    LibraryWindow* library() const { return library_; }

protected:
    bool event(QEvent* event) override;            // the first activation starts up
    void closeEvent(QCloseEvent* event) override;  // closing waits for running emulators
    void keyPressEvent(QKeyEvent* event) override; // Enter presses Start
    // Files and folders dropped onto the window are imported; when they all
    // may be discs, the user chooses between installing and importing them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // The "Info" link, and the status bar's resizing.
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Opens the import preview on `paths`.
    void importPaths(const QStringList& paths);
    // Opens the install dialog on the discs `discs`.
    void installPaths(const QStringList& discs);

private:
    // Layout, one group at a time (main_window_layout.cpp).
    void buildLayout();
    QWidget* buildContent();
    void buildProjectGroup(QWidget* content);
    void buildTargetGroup(QWidget* content);
    void buildLanguageGroup(QWidget* content);
    void buildSdlGroup(QWidget* content);
    void buildAutoexecGroup(QWidget* content);
    void buildCpuGroup(QWidget* content);
    void buildSoundBlasterGroup(QWidget* content);
    void buildSpeakerGroup(QWidget* content);
    void buildDosGroup(QWidget* content);
    void buildCommandsBar(QWidget* content);
    QFrame* buildButtonBar();
    QMenuBar* buildMenuBar();
    void buildListMenu();
    // The button bound to a command: its caption and hint are the command's.
    static const Command& commandOfButton(const char* buttonName);
    static QPushButton* commandButton(QWidget* parent, const char* buttonName,
                                      const QRect& designRect, const ui::Look& look = {});
    void bindButton(QPushButton* button, QAction* action);
    QAction* action(const char* id) const;
    QWidget* buildStatusBar();
    // The emulator box takes the width a window wider than its design gains;
    // Close keeps its distance from the bar's right end.
    void fitButtonBar();
    void fitStatusMessage();
    // The list and the controls around it take a window larger than the design size.
    void registerGrowth();
    void growToContent();
    void showActiveProject(const QString& name);
    void fitActiveProject();
    void setTabOrder();
    // The masked edit or check box of a setting, placed and registered; the
    // label names the edit.
    void addSettingEdit(QWidget* group, QString EmulatorSettings::*field, const QRect& place,
                        QLabel* label);
    void addSettingBox(QWidget* group, bool EmulatorSettings::*field, const char* caption,
                       const QRect& place);

    // Bindings between the controls and the session (main_window.cpp).
    void connectControls();
    void connectSession();
    void showSettings(const EmulatorSettings& settings);
    EmulatorSettings shownSettings() const;
    // The settings shown when they differ from those last loaded or saved.
    std::optional<EmulatorSettings> unsavedSettings() const;
    // Edits not saved yet: settings or target changed since the last load or Save.
    bool hasUnsavedChanges() const;
    // Asks about unsaved changes before an action that drops them; true when
    // the action may go on (saved, discarded, or nothing to ask). A Save that
    // fails throws and so keeps the edits.
    bool mayLeaveProject(int highlightRow);
    void saveShown(int highlightRow);
    // Selects the highlighted entry once unsaved changes are settled; else
    // the highlight returns to the project shown.
    bool selectHighlighted();
    void showCommandStates(EditState state);
    void showHighlight(int row);
    void showFilterResult();
    void showStatus(const QString& text);
    void showTarget(const QString& target);
    void askToCloseAfterEmulators();
    void showEmulatorErrorLines(const QString& lines);
    int highlightedRow() const;

    // User actions, each run guarded: an error is shown in the error box.
    void onStartUp();
    void onProjectClicked();
    void onProjectDoubleClicked();
    void onNewClicked();
    void onRenameClicked();
    void onDuplicateClicked();
    void onDuplicateWithCapturesClicked();
    void duplicate(ProjectSession::Captures captures);
    void onCreateShortcutClicked();
    void onSortByNameToggled();
    void onImportClicked();
    void onImportFolderClicked();
    void onInstallClicked();
    // The drop menu: Install or Import the dropped discs, at `position`.
    void chooseDropAction(const QStringList& discs, const QPoint& position);
    // Selects a project an import or an install just listed.
    void selectCreated(const QString& name);
    void onFindClicked();
    void onCloseClicked();
    void onSaveClicked();
    void onCancelClicked();
    void onDeleteClicked();
    void onChosenDosboxToggled(bool ticked);
    void onLanguageToggled(bool ticked);
    void onTargetFileClicked();
    void onTargetFolderClicked();
    void onDosboxClicked();
    void onLanguageFileClicked();
    void onStartClicked();
    void onStartSetupClicked();
    void onStartProgramClicked();
    // Start of the target, or of one of the project's programs in its place.
    void startShownProject(const std::optional<QString>& program);
    void showProgramCommands();
    void offerToChooseDosbox();
    void onCheckClicked();
    void onAutoexecClicked();
    void onDrivesClicked();
    void onInfoClicked();
    void onSettingsClicked();
    void onOpenCapturesClicked();
    void onChooseCapturesClicked();
    void onHistoryClicked();
    void onFavouriteToggled();
    void onTagsClicked();
    void onSetPictureClicked();
    void onExtrasClicked();
    // The Favourite toggle as the project shown has it.
    void showFavourite();
    void onLibraryClicked();
    void onStartInLibraryToggled();
    // The library's choice of list row `row`, as a click on its entry.
    bool chooseFromLibrary(int row);
    QList<QAction*> projectCommands() const;
    void onStatusDetailsClicked();
    std::optional<QString> chooseFile();
    QString chooserStart() const;
    template <typename Window> Window& companion(Window*& window);
    // The dialog opens where the user last left it, once places are remembered.
    void placeDialog(QWidget* dialog);

    ProjectSession session_;
    ProjectListFilter shownList_{session_.projectList()};
    // The list row the session asked to highlight or the user chose: it is
    // highlighted again whenever the filter shows it.
    int highlightedEntry_ = -1;
    QString activeProject_ = QString::fromLatin1(defaultProjectName); // the header's whole text
    struct Growth {
        QWidget* widget;
        QRect designPlace; // in pixels, at the design size
        unsigned how;      // GrowthFlags of main_window_layout.cpp
    };
    QList<Growth> growth_;
    QWidget* content_ = nullptr;
    QHash<QString, QAction*> actions_; // by command id
    Companions companions_;
    std::unique_ptr<FilePickers> pickers_;
    ui::RememberedPlaces* places_ = nullptr; // none until rememberPlaces()
    LibraryWindow* library_ = nullptr;
    bool activated_ = false;
    bool closeAfterEmulators_ = false;

    ProjectListBox* projectList_ = nullptr;
    QLineEdit* filterEdit_ = nullptr;
    QLabel* matchCount_ = nullptr;
    QLabel* activeProjectPanel_ = nullptr;
    QLabel* targetPanel_ = nullptr;
    QLabel* infoLink_ = nullptr;
    QFrame* buttonBar_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QLabel* statusMessage_ = nullptr;
    QPushButton* statusDetails_ = nullptr;      // shown while there are emulator error lines
    QPushButton* chooseDosboxButton_ = nullptr; // shown after a Start without its DOSBox
    QString emulatorErrorLines_;
    QLineEdit* commandsEdit_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* checkButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QPushButton* drivesButton_ = nullptr;
    EmulatorBar* emulatorBar_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* autoexecButton_ = nullptr;
    QPushButton* targetFileButton_ = nullptr;
    QPushButton* targetFolderButton_ = nullptr;
    QPushButton* dosboxButton_ = nullptr;
    QPushButton* languageFileButton_ = nullptr;
    QPushButton* configFileButton_ = nullptr; // shown, never enabled
    QCheckBox* chosenDosboxBox_ = nullptr;
    QCheckBox* languageBox_ = nullptr;
    QCheckBox* configBox_ = nullptr; // shown, never enabled
    // The control of each setting, in the settings table's order: a masked
    // edit for a text setting, a check box for a flag.
    std::array<MaskEdit*, settingTable.size()> settingEdits_{};
    std::array<QCheckBox*, settingTable.size()> settingBoxes_{};
};

} // namespace kelvarin
