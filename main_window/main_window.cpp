#include "main_window/main_window.h"

#include "autoexec/autoexec_editor.h"
#include "dialogs/about_box.h"
#include "dialogs/check_results.h"
#include "dialogs/delete_confirmation.h"
#include "dialogs/name_dialog.h"
#include "drives_window/drives_window.h"
#include "dialogs/settings_view.h"
#include "main_window/emulator_bar.h"
#include "main_window/file_pickers.h"
#include "main_window/main_window_names.h"
#include "main_window/mask_edit.h"
#include "main_window/project_list_box.h"
#include "main_window/project_list_menu.h"
#include "ui/error_box.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>

namespace kelvarin {

namespace {

// Runs a user action of the window; an error it throws is shown in the error
// box and never reaches Qt's event loop.
template <typename Action> auto guarded(MainWindow* window, Action action) {
    return
        [window, action](auto&&...) { ui::runGuarded([window, action] { (window->*action)(); }); };
}

// Shows a check box's state from code without running its handler.
void showTicked(QCheckBox* box, bool ticked) {
    const QSignalBlocker blocker(box);
    box->setChecked(ticked);
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
    , pickers_(std::make_unique<DialogFilePickers>(this)) {
    setObjectName(QLatin1String(mainWindowNames::window));
    buildLayout();
    projectList_->setModel(session_.projectList());
    connectControls();
    connectSession();
    showEditState(session_.editState());
}

MainWindow::~MainWindow() = default;

void MainWindow::setCompanions(const Companions& companions) {
    companions_ = companions;
}

template <typename Window> Window& MainWindow::companion(Window*& window) {
    if (!window)
        window = new Window(this);
    return *window;
}

void MainWindow::setFilePickers(std::unique_ptr<FilePickers> pickers) {
    pickers_ = std::move(pickers);
}

void MainWindow::connectControls() {
    const std::pair<QPushButton*, void (MainWindow::*)()> buttons[] = {
        {startButton_, &MainWindow::onStartClicked},
        {checkButton_, &MainWindow::onCheckClicked},
        {newButton_, &MainWindow::onNewClicked},
        {saveButton_, &MainWindow::onSaveClicked},
        {deleteButton_, &MainWindow::onDeleteClicked},
        {cancelButton_, &MainWindow::onCancelClicked},
        {targetFileButton_, &MainWindow::onTargetFileClicked},
        {targetFolderButton_, &MainWindow::onTargetFolderClicked},
        {dosboxButton_, &MainWindow::onDosboxClicked},
        {languageFileButton_, &MainWindow::onLanguageFileClicked},
        {autoexecButton_, &MainWindow::onAutoexecClicked},
        {drivesButton_, &MainWindow::onDrivesClicked}};
    for (const auto& [button, action] : buttons)
        connect(button, &QPushButton::clicked, this, guarded(this, action));
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(emulatorBar_->settingsButton(), &QPushButton::clicked, this,
            guarded(this, &MainWindow::onSettingsClicked));

    // Only the user's clicks reach these: the session's changes are shown
    // with the boxes' signals blocked.
    connect(chosenDosboxBox_, &QCheckBox::toggled, this, [this](bool ticked) {
        ui::runGuarded([this, ticked] { onChosenDosboxToggled(ticked); });
    });
    connect(languageBox_, &QCheckBox::toggled, this,
            [this](bool ticked) { ui::runGuarded([this, ticked] { onLanguageToggled(ticked); }); });

    connect(projectList_, &ProjectListBox::userSelected, this,
            guarded(this, &MainWindow::onProjectClicked));
    connect(projectList_, &ProjectListBox::userDoubleClicked, this,
            guarded(this, &MainWindow::onProjectDoubleClicked));
    addProjectListMenu(projectList_, session_);
    infoLink_->installEventFilter(this);
    statusBar_->installEventFilter(this);
}

void MainWindow::connectSession() {
    connect(&session_, &ProjectSession::shownNameChanged, activeProjectPanel_, &QLabel::setText);
    connect(&session_, &ProjectSession::targetChanged, targetPanel_, &QLabel::setText);
    connect(&session_, &ProjectSession::settingsLoaded, this, &MainWindow::showSettings);
    connect(&session_, &ProjectSession::usesChosenDosboxChanged, this, [this](bool ticked) {
        showTicked(chosenDosboxBox_, ticked);
        dosboxButton_->setEnabled(ticked);
    });
    connect(&session_, &ProjectSession::usesLanguageChanged, this, [this](bool ticked) {
        showTicked(languageBox_, ticked);
        languageFileButton_->setEnabled(ticked);
    });
    connect(&session_, &ProjectSession::languageFileChanged, languageFileButton_,
            &QPushButton::setText);
    connect(&session_, &ProjectSession::editStateChanged, this, &MainWindow::showEditState);
    connect(&session_, &ProjectSession::highlightRequested, this, &MainWindow::showHighlight);
    connect(&session_, &ProjectSession::statusChanged, this, &MainWindow::showStatus);
}

// Qt sends WindowActivate again after every modal window and every switch
// back from another program; the start-up load belongs to the first only.
bool MainWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && !activated_ && isVisible()) {
        activated_ = true;
        startButton_->setFocus(Qt::ActiveWindowFocusReason);
        ui::runGuarded([this] { onStartUp(); });
    }
    return handled;
}

// Buttons and check boxes let Enter pass up to the window; the focused button
// has already taken Enter itself. A plain letter closes nothing: Close answers
// only to Alt+L, so a word typed after a click cannot end the program.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        startButton_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == infoLink_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ui::runGuarded([this] { onInfoClicked(); });
        return true;
    }
    if (watched == statusBar_ && event->type() == QEvent::Resize)
        fitStatusMessage();
    return QWidget::eventFilter(watched, event);
}

// Closing while an emulator runs would pull the window out from under the
// waits; the program ends once the outermost one has returned.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (session_.runningEmulators() > 0) {
        closeAfterEmulators_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void MainWindow::showSettings(const ProfileSettings& settings) {
    for (std::size_t i = 0; i < settingTable.size(); ++i) {
        const SettingEntry& setting = settingTable[i];
        if (setting.isFlag())
            settingBoxes_[i]->setChecked(settings.*setting.flag);
        else
            settingEdits_[i]->setValue(settings.*setting.text);
    }
}

ProfileSettings MainWindow::shownSettings() const {
    ProfileSettings settings;
    for (std::size_t i = 0; i < settingTable.size(); ++i) {
        const SettingEntry& setting = settingTable[i];
        if (setting.isFlag())
            settings.*setting.flag = settingBoxes_[i]->isChecked();
        else
            settings.*setting.text = settingEdits_[i]->value();
    }
    return settings;
}

void MainWindow::showEditState(EditState state) {
    const ProjectControls controls = projectControlsFor(state);
    newButton_->setEnabled(controls.newButton);
    saveButton_->setEnabled(controls.saveButton);
    deleteButton_->setEnabled(controls.deleteButton);
    autoexecButton_->setEnabled(controls.autoexecButton);
    cancelButton_->setEnabled(controls.cancelButton);
    projectList_->setEnabled(controls.projectList);
}

void MainWindow::showHighlight(int row) {
    projectList_->highlightRow(row);
}

// A text longer than the panel is cut at its right edge; the hint holds it whole.
void MainWindow::showStatus(const QString& text) {
    statusMessage_->setText(text);
    statusMessage_->setToolTip(text);
}

int MainWindow::highlightedRow() const {
    return projectList_->highlightedRow();
}

void MainWindow::onStartUp() {
    session_.startUp(QDir::toNativeSeparators(QDir::currentPath()));
}

void MainWindow::onProjectClicked() {
    session_.select(highlightedRow());
}

void MainWindow::onProjectDoubleClicked() {
    if (session_.select(highlightedRow()))
        onStartClicked();
}

// The settings as shown, saved or not; the status bar names the count of
// problems, or why there is no check.
void MainWindow::onCheckClicked() {
    const ProjectCheck check = session_.check(shownSettings());
    if (!check.error.isEmpty())
        return;
    CheckResults& results = companion(companions_.checkResults);
    results.showCheck(check);
    results.showModal();
}

void MainWindow::onNewClicked() {
    NameDialog& dialog = companion(companions_.nameDialog);
    dialog.setListedEntries(session_.projectList()->entries());
    if (dialog.showModal() == ui::mrOk)
        session_.beginNewProject(dialog.name());
}

void MainWindow::onSaveClicked() {
    session_.save(shownSettings(), highlightedRow());
}

void MainWindow::onCancelClicked() {
    session_.cancel();
}

void MainWindow::onDeleteClicked() {
    const int row = highlightedRow();
    if (session_.mayDelete(row) &&
        companion(companions_.deleteConfirmation).showModal() == ui::mrOk)
        session_.deleteProject(row);
}

void MainWindow::onChosenDosboxToggled(bool ticked) {
    session_.setUsesChosenDosbox(ticked);
}

void MainWindow::onLanguageToggled(bool ticked) {
    session_.setUsesLanguage(ticked);
}

std::optional<QString> MainWindow::chooseFile() {
    std::optional<QString> file = pickers_->chooseFile(session_.lastConfirmedFile());
    if (file)
        session_.noteConfirmedFile(*file);
    return file;
}

void MainWindow::onTargetFileClicked() {
    if (const std::optional<QString> file = chooseFile())
        session_.setTarget(*file);
}

void MainWindow::onTargetFolderClicked() {
    if (const std::optional<QString> folder = pickers_->chooseFolder())
        session_.setTarget(*folder);
}

void MainWindow::onDosboxClicked() {
    if (const std::optional<QString> file = chooseFile())
        session_.chooseDosboxExecutable(*file);
}

void MainWindow::onLanguageFileClicked() {
    if (const std::optional<QString> file = chooseFile())
        session_.chooseLanguageFile(*file);
}

void MainWindow::onStartClicked() {
    session_.start(commandsEdit_->text());
    if (closeAfterEmulators_ && session_.runningEmulators() == 0)
        close();
}

// The editor hands nothing back: its result is not used and nothing is
// reloaded when it closes.
void MainWindow::onAutoexecClicked() {
    AutoexecEditor& editor = companion(companions_.autoexecEditor);
    editor.setProject(session_.paths(), session_.currentName());
    editor.showModal();
}

// The window edits a copy of the project's drives; OK stores them at once.
void MainWindow::onDrivesClicked() {
    DrivesWindow& window = companion(companions_.drivesWindow);
    window.setPickers(
        {[this] { return pickers_->chooseFolder(); },
         [this](const QString& initialPath) { return pickers_->chooseFile(initialPath); }});
    window.setDrives(session_.drives());
    if (window.showModal() == ui::mrOk)
        session_.setDrives(window.drives());
}

void MainWindow::onInfoClicked() {
    companion(companions_.aboutBox).showModal();
}

// The view edits the project's file as saved; its Save writes the changed
// keys and the window then shows the file's settings.
void MainWindow::onSettingsClicked() {
    const Learned learned = session_.learnProjectEmulator();
    if (!learned.ok()) {
        showStatus(learned.error);
        return;
    }
    SettingsView view(session_.currentName(), learned.identity.label(),
                      session_.settingsTable(learned.configuration), this);
    connect(&view, &SettingsView::saveRequested, &view,
            [this, &view](const QList<KeyChange>& changes) {
                ui::runGuarded([this, &view, &changes] {
                    session_.changeSettings(changes);
                    view.accept();
                });
            });
    view.exec();
}

} // namespace kelvarin
