#include "main_window/main_window.h"

#include "store/error.h"

#include "autoexec/autoexec_editor.h"
#include "dialogs/about_box.h"
#include "dialogs/check_results.h"
#include "dialogs/delete_confirmation.h"
#include "dialogs/import_preview.h"
#include "dialogs/install_dialog.h"
#include "dialogs/name_dialog.h"
#include "dialogs/session_history_window.h"
#include "dialogs/settings_view.h"
#include "dialogs/tags_dialog.h"
#include "drives_window/drives_window.h"
#include "import/disc_contents.h"
#include "library_window/extras_panel.h"
#include "library_window/library_window.h"
#include "main_window/emulator_bar.h"
#include "main_window/file_pickers.h"
#include "main_window/main_window_names.h"
#include "main_window/mask_edit.h"
#include "main_window/project_list_box.h"
#include "main_window/window_actions.h"
#include "ui/controls.h"
#include "ui/error_box.h"
#include "ui/message_box.h"
#include "ui/remembered_places.h"
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QUrl>

namespace kelvarin {

namespace {

// Runs a user action of the window; an error it throws is shown in the error
// box and never reaches Qt's event loop.
template <typename Action> auto guarded(MainWindow* window, Action action) {
    return
        [window, action](auto&&...) { ui::runGuarded([window, action] { (window->*action)(); }); };
}

const auto startInLibraryKey = QStringLiteral("atStart");

// Shows a check box's state from code without running its handler.
void showTicked(QCheckBox* box, bool ticked) {
    const QSignalBlocker blocker(box);
    box->setChecked(ticked);
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
    , pickers_(std::make_unique<DialogFilePickers>(this)) {
    setObjectName(QLatin1String(ObjectNames::window));
    buildLayout();
    projectList_->setModel(&shownList_);
    connectControls();
    connectSession();
    showCommandStates(session_.editState());
    session_.noteShownSettings(shownSettings());
}

MainWindow::~MainWindow() = default;

void MainWindow::setCompanions(const Companions& companions) {
    companions_ = companions;
}

template <typename Window> Window& MainWindow::companion(Window*& window) {
    if (!window)
        window = new Window(this);
    placeDialog(window);
    return *window;
}

void MainWindow::rememberPlaces() {
    places_ = new ui::RememberedPlaces(this);
    places_->follow(this);
    action("sortByName")->setChecked(places_->sortedByName());
    action("startInLibrary")->setChecked(places_->libraryChoice(startInLibraryKey, false).toBool());
    shownList_.setSortedByName(places_->sortedByName());
}

void MainWindow::placeDialog(QWidget* dialog) {
    if (places_)
        places_->follow(dialog);
}

void MainWindow::setFilePickers(std::unique_ptr<FilePickers> pickers) {
    pickers_ = std::move(pickers);
}

void MainWindow::connectControls() {
    connect(chooseDosboxButton_, &QPushButton::clicked, this,
            guarded(this, &MainWindow::offerToChooseDosbox));
    connect(statusDetails_, &QPushButton::clicked, this,
            guarded(this, &MainWindow::onStatusDetailsClicked));
    connect(emulatorBar_->settingsButton(), &QPushButton::clicked, action("editSettings"),
            &QAction::trigger);
    action("chooseDosbox")->setEnabled(false);
    action("chooseLanguageFile")->setEnabled(false);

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
    buildListMenu();
    setAcceptDrops(true);

    connect(filterEdit_, &QLineEdit::textChanged, &shownList_, &ProjectListFilter::setFilterText);
    connect(&shownList_, &ProjectListFilter::rowsReplaced, this, &MainWindow::showFilterResult);
    filterEdit_->installEventFilter(this);
    infoLink_->installEventFilter(this);
    statusBar_->installEventFilter(this);
}

namespace {

QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    const bool allDiscs = std::ranges::all_of(
        paths, [](const QString& path) { return discFormatOf(path).has_value(); });
    if (allDiscs)
        chooseDropAction(paths, event->position().toPoint());
    else
        importPaths(paths);
}

void MainWindow::chooseDropAction(const QStringList& discs, const QPoint& position) {
    QMenu menu(this);
    menu.setObjectName(QLatin1String(ObjectNames::dropMenu));
    const QAction* install =
        menu.addAction(QCoreApplication::translate("kelvarin", "Install from disc..."));
    const QAction* import = menu.addAction(QCoreApplication::translate("kelvarin", "Import..."));
    const QAction* chosen = menu.exec(mapToGlobal(position));
    if (chosen == install)
        installPaths(discs);
    else if (chosen == import)
        importPaths(discs);
}

void MainWindow::importPaths(const QStringList& paths) {
    auto* preview = new ImportPreview(session_, this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    placeDialog(preview);
    // The first new project is selected as a click on it would select it.
    connect(preview, &ImportPreview::projectsCreated, this,
            [this](const QStringList& names) { selectCreated(names.constFirst()); });
    preview->open();
    preview->preview(paths);
}

void MainWindow::installPaths(const QStringList& discs) {
    auto* dialog = new InstallDialog(session_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    placeDialog(dialog);
    connect(dialog, &InstallDialog::projectCreated, this, [this](const QString& name) {
        session_.showInstalled(name);
        selectCreated(name);
    });
    connect(dialog, &InstallDialog::importRequested, this, &MainWindow::importPaths,
            Qt::QueuedConnection);
    connect(dialog, &InstallDialog::playRequested, this, guarded(this, &MainWindow::onStartClicked),
            Qt::QueuedConnection);
    dialog->open();
    dialog->lookAt(discs);
}

void MainWindow::selectCreated(const QString& name) {
    projectList_->highlightRow(shownList_.rowOf(session_.projectList()->rowNaming(name)));
    selectHighlighted();
}

void MainWindow::connectSession() {
    connect(&session_, &ProjectSession::shownNameChanged, this, &MainWindow::showActiveProject);
    connect(&session_, &ProjectSession::shownNameChanged, this, &MainWindow::showFavourite);
    connect(session_.library(), &ProjectLibrary::factsChanged, this, &MainWindow::showFavourite);
    connect(&session_, &ProjectSession::targetChanged, this, &MainWindow::showTarget);
    // A load shows the target after the project's programs are known.
    connect(&session_, &ProjectSession::targetChanged, this, &MainWindow::showProgramCommands);
    connect(&session_, &ProjectSession::settingsLoaded, this, &MainWindow::showSettings);
    connect(&session_, &ProjectSession::usesChosenDosboxChanged, this, [this](bool ticked) {
        showTicked(chosenDosboxBox_, ticked);
        action("chooseDosbox")->setEnabled(ticked);
    });
    connect(&session_, &ProjectSession::usesLanguageChanged, this, [this](bool ticked) {
        showTicked(languageBox_, ticked);
        action("chooseLanguageFile")->setEnabled(ticked);
    });
    connect(&session_, &ProjectSession::languageFileChanged, languageFileButton_,
            &QPushButton::setText);
    connect(&session_, &ProjectSession::editStateChanged, this, &MainWindow::showCommandStates);
    connect(&session_, &ProjectSession::highlightRequested, this, &MainWindow::showHighlight);
    connect(&session_, &ProjectSession::statusChanged, this, &MainWindow::showStatus);
    connect(&session_, &ProjectSession::emulatorErrorLinesChanged, this,
            &MainWindow::showEmulatorErrorLines);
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
        action("about")->trigger();
        return true;
    }
    // Escape empties the find field, and goes no further.
    if (watched == filterEdit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        filterEdit_->clear();
        return true;
    }
    if (watched == buttonBar_ && event->type() == QEvent::Resize)
        fitButtonBar();
    if (watched == statusBar_ && event->type() == QEvent::Resize)
        fitStatusMessage();
    if (watched == content_ && event->type() == QEvent::Resize)
        growToContent();
    return QWidget::eventFilter(watched, event);
}

// Closing while an emulator runs would pull the window out from under the
// waits; the program ends once the outermost one has returned.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (session_.runningEmulators() > 0) {
        event->ignore();
        askToCloseAfterEmulators();
        return;
    }
    bool leaving = false;
    ui::runGuarded([this, &leaving] { leaving = mayLeaveProject(highlightedRow()); });
    if (!leaving) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Said at once, with the way back: a Close that seems to do nothing, and a
// window that vanishes later, would both surprise.
void MainWindow::askToCloseAfterEmulators() {
    if (closeAfterEmulators_) {
        if (ui::confirmAction(
                QCoreApplication::translate("kelvarin", "Kelvarin closes when DOSBox ends."),
                QCoreApplication::translate("kelvarin", "Keep Kelvarin open"), this)) {
            closeAfterEmulators_ = false;
            showStatus(
                QCoreApplication::translate("kelvarin", "Kelvarin stays open when DOSBox ends"));
        }
        return;
    }
    closeAfterEmulators_ =
        ui::confirmAction(QCoreApplication::translate(
                              "kelvarin", "DOSBox is still running. Kelvarin closes when it ends."),
                          QCoreApplication::translate("kelvarin", "Close when DOSBox ends"), this);
    if (closeAfterEmulators_)
        showStatus(QCoreApplication::translate(
            "kelvarin", "Kelvarin closes when DOSBox ends; Close again to keep it open"));
}

void MainWindow::showSettings(const EmulatorSettings& settings) {
    for (std::size_t i = 0; i < settingTable.size(); ++i) {
        const SettingEntry& setting = settingTable[i];
        if (setting.isFlag())
            settingBoxes_[i]->setChecked(settings.*setting.flag);
        else
            settingEdits_[i]->setValue(settings.*setting.text);
    }
    session_.noteShownSettings(shownSettings());
}

EmulatorSettings MainWindow::shownSettings() const {
    EmulatorSettings settings;
    for (std::size_t i = 0; i < settingTable.size(); ++i) {
        const SettingEntry& setting = settingTable[i];
        if (setting.isFlag())
            settings.*setting.flag = settingBoxes_[i]->isChecked();
        else
            settings.*setting.text = settingEdits_[i]->value();
    }
    return settings;
}

std::optional<EmulatorSettings> MainWindow::unsavedSettings() const {
    return session_.draft().unsavedSettings(shownSettings());
}

bool MainWindow::hasUnsavedChanges() const {
    return session_.draft().hasUnsavedChanges(shownSettings());
}

bool MainWindow::mayLeaveProject(int highlightRow) {
    if (!hasUnsavedChanges())
        return true;
    switch (ui::askAboutUnsavedChanges(session_.currentName(), this)) {
    case ui::UnsavedAnswer::Save:
        saveShown(highlightRow);
        return true;
    case ui::UnsavedAnswer::Discard:
        showSettings(EmulatorSettings(session_.draft().shownAfterLoad));
        session_.discardUnsavedEdits();
        return true;
    case ui::UnsavedAnswer::Back:
        break;
    }
    return false;
}

void MainWindow::saveShown(int highlightRow) {
    session_.save(shownSettings(), highlightRow);
}

bool MainWindow::selectHighlighted() {
    bool leaving = false;
    const auto keepHighlightInStep = qScopeGuard([this, &leaving] {
        if (!leaving)
            projectList_->highlightRow(shownList_.rowOf(highlightedEntry_));
    });
    leaving = mayLeaveProject(highlightedRow());
    if (!leaving || !session_.select(highlightedRow()))
        return false;
    highlightedEntry_ = highlightedRow();
    if (library_)
        library_->showCurrent(highlightedEntry_);
    return true;
}

void MainWindow::showHighlight(int row) {
    highlightedEntry_ = row;
    projectList_->highlightRow(shownList_.rowOf(row));
    if (library_)
        library_->showCurrent(row);
}

// The highlighted entry stays highlighted while the filter shows it.
void MainWindow::showFilterResult() {
    projectList_->highlightRow(shownList_.rowOf(highlightedEntry_));
    matchCount_->setText(QString::number(shownList_.rowCount()));
    matchCount_->setToolTip(QStringLiteral("%1 of %2 projects shown")
                                .arg(shownList_.rowCount())
                                .arg(shownList_.sourceRowCount()));
}

// A name wider than the header is cut with "..."; its hint holds it whole.
void MainWindow::showActiveProject(const QString& name) {
    activeProject_ = name;
    fitActiveProject();
}

void MainWindow::fitActiveProject() {
    const int room =
        activeProjectPanel_->contentsRect().width() - 2 * activeProjectPanel_->margin();
    const QString shown =
        activeProjectPanel_->fontMetrics().elidedText(activeProject_, Qt::ElideRight, room);
    activeProjectPanel_->setText(shown);
    activeProjectPanel_->setToolTip(shown == activeProject_ ? QStringLiteral("active project")
                                                            : ui::plainHint(activeProject_));
}

// A target that is not there is marked as the drives window marks a missing
// path: in red, and said in the hint. A DOS path ("D:\\SETUP\\INSTALL.EXE")
// names a file on a drive of the project, not one of this system.
void MainWindow::showTarget(const QString& target) {
    static const QRegularExpression dosPath(QStringLiteral("^[A-Za-z]:"));
    const bool missing =
        !target.isEmpty() && !dosPath.match(target).hasMatch() && !QFileInfo::exists(target);
    targetPanel_->setText(target);
    ui::setLook(targetPanel_, {missing ? QColor(Qt::red) : ui::purple, true});
    targetPanel_->setToolTip(missing ? QCoreApplication::translate(
                                           "kelvarin", "Path of your game directory/file (missing)")
                                     : QStringLiteral("Path of your game directory/file"));
}

// A text longer than the panel is cut at its right edge; the hint holds it whole.
void MainWindow::showStatus(const QString& text) {
    statusMessage_->setText(text);
    statusMessage_->setToolTip(ui::plainHint(text));
}

void MainWindow::showEmulatorErrorLines(const QString& lines) {
    emulatorErrorLines_ = lines;
    statusDetails_->setVisible(!lines.isEmpty());
    fitStatusMessage();
}

int MainWindow::highlightedRow() const {
    return shownList_.sourceRow(projectList_->highlightedRow());
}

void MainWindow::onStartUp() {
    session_.startUp(QDir::toNativeSeparators(QDir::currentPath()));
    if (action("startInLibrary")->isChecked())
        onLibraryClicked();
}

void MainWindow::onProjectClicked() {
    selectHighlighted();
}

void MainWindow::onProjectDoubleClicked() {
    if (selectHighlighted())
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
    if (!mayLeaveProject(highlightedRow()))
        return;
    NameDialog& dialog = companion(companions_.nameDialog);
    dialog.setListedEntries(session_.projectList()->entries());
    if (dialog.showModal() == ui::mrOk)
        session_.beginNewProject(dialog.name());
}

// The name dialog's rules of New apply; the entry itself does not count as
// a clash, so a change of letter case is a rename too.
void MainWindow::onRenameClicked() {
    const int row = highlightedRow();
    QByteArrayList others = session_.projectList()->entries();
    others.removeAt(row);
    NameDialog& dialog = companion(companions_.nameDialog);
    dialog.setListedEntries(others);
    dialog.setShownName(session_.currentName());
    if (dialog.showModal() == ui::mrOk)
        session_.renameProject(row, dialog.name());
}

// The copy becomes the project shown, as after a click on it; a filter that
// hides it is cleared. Unsaved edits are asked about first, so that a Save
// puts them into the copy too.
void MainWindow::onDuplicateClicked() {
    duplicate(ProjectSession::Captures::Left);
}

void MainWindow::onDuplicateWithCapturesClicked() {
    duplicate(ProjectSession::Captures::Copied);
}

void MainWindow::duplicate(ProjectSession::Captures captures) {
    if (!mayLeaveProject(highlightedRow()))
        return;
    const QString source = session_.currentName();
    const QString copyName = session_.duplicateProject(highlightedRow(), captures);
    const int copy = session_.projectList()->rowCount() - 1;
    if (!session_.select(copy))
        return;
    showStatus(
        captures == ProjectSession::Captures::Copied
            ? QCoreApplication::translate("kelvarin", "Copied \"%1\" to \"%2\", with its captures")
                  .arg(source, copyName)
            : QCoreApplication::translate("kelvarin", "Copied \"%1\" to \"%2\"")
                  .arg(source, copyName));
    highlightedEntry_ = copy;
    if (shownList_.rowOf(copy) < 0)
        filterEdit_->clear();
    projectList_->highlightRow(shownList_.rowOf(copy));
}

void MainWindow::onCreateShortcutClicked() {
    session_.createDesktopShortcut(highlightedRow());
}

void MainWindow::onSortByNameToggled() {
    shownList_.setSortedByName(action("sortByName")->isChecked());
    if (places_)
        places_->setSortedByName(action("sortByName")->isChecked());
}

void MainWindow::onImportClicked() {
    const QStringList files = QFileDialog::getOpenFileNames(
        this, QCoreApplication::translate("kelvarin", "Import"), QString(),
        QCoreApplication::translate(
            "kelvarin", "Archives and DOSBox configuration files (*.zip *.conf);;All files (*)"));
    if (!files.isEmpty())
        importPaths(files);
}

void MainWindow::onImportFolderClicked() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QCoreApplication::translate("kelvarin", "Import folder"));
    if (!folder.isEmpty())
        importPaths({folder});
}

void MainWindow::onInstallClicked() {
    const QStringList discs = QFileDialog::getOpenFileNames(
        this, QCoreApplication::translate("kelvarin", "Install from disc"), QString(),
        QCoreApplication::translate(
            "kelvarin",
            "CD and floppy images (*.iso *.cue *.img *.ima *.vfd *.flp);;All files (*)"));
    if (!discs.isEmpty())
        installPaths(discs);
}

void MainWindow::onFindClicked() {
    filterEdit_->setFocus(Qt::ShortcutFocusReason);
    filterEdit_->selectAll();
}

void MainWindow::onCloseClicked() {
    close();
}

void MainWindow::onSaveClicked() {
    saveShown(highlightedRow());
}

void MainWindow::onCancelClicked() {
    if (mayLeaveProject(highlightedRow()))
        session_.cancel();
}

void MainWindow::onDeleteClicked() {
    const int row = highlightedRow();
    if (!session_.mayDelete(row))
        return;
    DeleteConfirmation& confirmation = companion(companions_.deleteConfirmation);
    confirmation.setProject(session_.currentName());
    if (confirmation.showModal() == ui::mrOk)
        session_.deleteProject(row);
}

void MainWindow::onChosenDosboxToggled(bool ticked) {
    session_.setUsesChosenDosbox(ticked);
}

void MainWindow::onLanguageToggled(bool ticked) {
    session_.setUsesLanguage(ticked);
}

// Where a chooser opens when no file was confirmed yet: the target's folder
// (the target itself when it is one), else the home folder, never the root.
QString MainWindow::chooserStart() const {
    const QFileInfo target(session_.target());
    if (!session_.target().isEmpty()) {
        if (target.isDir())
            return session_.target();
        if (target.absoluteDir().exists())
            return QDir::toNativeSeparators(target.absolutePath());
    }
    return QDir::toNativeSeparators(QDir::homePath());
}

std::optional<QString> MainWindow::chooseFile() {
    const QString& last = session_.lastConfirmedFile();
    std::optional<QString> file = pickers_->chooseFile(last.isEmpty() ? chooserStart() : last);
    if (file)
        session_.noteConfirmedFile(*file);
    return file;
}

void MainWindow::onTargetFileClicked() {
    if (const std::optional<QString> file = chooseFile())
        session_.setTarget(*file);
}

void MainWindow::onTargetFolderClicked() {
    if (const std::optional<QString> folder = pickers_->chooseFolder(chooserStart()))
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

// A second copy of a running game would write the same save files.
void MainWindow::onStartClicked() {
    startShownProject(std::nullopt);
}

void MainWindow::onStartSetupClicked() {
    if (const std::optional<QString> setup =
            programNamed(session_.programs(), QString::fromLatin1(setupProgramName)))
        startShownProject(setup);
}

// A menu of the programs at the pointer, as the list's context menu opens.
void MainWindow::onStartProgramClicked() {
    QMenu menu(this);
    menu.setObjectName(QLatin1String(ObjectNames::programMenu));
    for (const ProjectProgram& program : session_.programs())
        menu.addAction(program.name)->setData(program.path);
    std::optional<QString> chosen;
    connect(&menu, &QMenu::triggered, this,
            [&chosen](const QAction* entry) { chosen = entry->data().toString(); });
    menu.exec(QCursor::pos());
    if (chosen)
        startShownProject(chosen);
}

void MainWindow::startShownProject(const std::optional<QString>& program) {
    const QString& name = session_.currentName();
    if (session_.isRunning(name) &&
        !ui::confirmAction(QCoreApplication::translate(
                               "kelvarin", "DOSBox already runs \"%1\"; another copy would write "
                                           "the same files.")
                               .arg(name),
                           QCoreApplication::translate("kelvarin", "Start another copy"), this))
        return;
    session_.start(commandsEdit_->text(), unsavedSettings(), program);
    chooseDosboxButton_->setVisible(session_.dosboxMissing());
    fitStatusMessage();
    if (closeAfterEmulators_ && session_.runningEmulators() == 0)
        close();
}

// Said in a box with the way out: the status line is too short for it.
void MainWindow::offerToChooseDosbox() {
    if (ui::confirmAction(
            QCoreApplication::translate(
                "kelvarin",
                "DOSBox is not installed, or the chosen DOSBox is gone. Install the package "
                "\"dosbox\" (Debian, Ubuntu), or DOSBox Staging or DOSBox-X, or choose the "
                "DOSBox program to run."),
            QCoreApplication::translate("kelvarin", "Choose DOSBox..."), this))
        if (const std::optional<QString> file = chooseFile()) {
            session_.chooseDosboxExecutable(*file);
            session_.setUsesChosenDosbox(true);
            chooseDosboxButton_->hide();
            fitStatusMessage();
        }
}

// The editor hands nothing back: its result is not used and nothing is
// reloaded when it closes.
void MainWindow::onAutoexecClicked() {
    AutoexecEditor& editor = companion(companions_.autoexecEditor);
    editor.setProject(session_.paths(), session_.currentName());
    editor.showModal();
}

// The window edits a copy of the project's drives; OK hands them to the
// session, which stores them at once or, for a project not saved yet, holds
// them for its Save.
void MainWindow::onDrivesClicked() {
    DrivesWindow& window = companion(companions_.drivesWindow);
    window.setPickers(
        {[this] { return pickers_->chooseFolder(chooserStart()); },
         [this](const QString& initialPath) { return pickers_->chooseFile(initialPath); }});
    window.setDrives(session_.drives());
    if (window.showModal() == ui::mrOk)
        session_.setDrives(window.drives());
}

void MainWindow::onStatusDetailsClicked() {
    ui::showMessage({ui::BoxKind::Details,
                     QCoreApplication::translate("kelvarin", "DOSBox's last messages"),
                     statusMessage_->text(), emulatorErrorLines_},
                    this);
}

void MainWindow::onInfoClicked() {
    companion(companions_.aboutBox).showModal();
}

// The view edits the project's file as saved; its Save writes the changed
// keys and the window then shows the file's settings, so an edit not saved
// yet is asked about first.
void MainWindow::onSettingsClicked() {
    if (!mayLeaveProject(highlightedRow()))
        return;
    const Learned learned = session_.learnProjectEmulator();
    if (!learned.ok()) {
        showStatus(learned.error);
        return;
    }
    SettingsView view(session_.currentName(), learned.identity.label(),
                      session_.settingsTable(learned.configuration, learned.identity.dialect),
                      this);
    placeDialog(&view);
    connect(&view, &SettingsView::saveRequested, &view,
            [this, &view](const QList<KeyChange>& changes) {
                ui::runGuarded([this, &view, &changes] {
                    session_.changeSettings(changes);
                    view.accept();
                });
            });
    view.exec();
}

// Made when missing, so that it can be opened before the first Start.
void MainWindow::onOpenCapturesClicked() {
    const QString folder = session_.captureFolder();
    QDir().mkpath(folder);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        showStatus(QCoreApplication::translate("kelvarin", "The capture folder is %1").arg(folder));
}

// The window holds the running emulators' waits and the edits not saved:
// another data folder waits for the one, and asks about the other.
void MainWindow::onOpenDataFolderClicked() {
    if (session_.runningEmulators() > 0) {
        showStatus(QCoreApplication::translate(
            "kelvarin", "Another data folder can be opened once DOSBox has ended"));
        return;
    }
    if (!mayLeaveProject(highlightedRow()))
        return;
    const std::optional<QString> folder = pickers_->chooseFolder(QDir::currentPath());
    if (!folder)
        return;
    const QFileInfo info(*folder);
    if (!info.exists())
        throw Error(QCoreApplication::translate("kelvarin", "the data folder \"%1\" does not exist")
                        .arg(*folder));
    if (!info.isDir())
        throw Error(
            QCoreApplication::translate("kelvarin", "\"%1\" is no folder: a data folder is one")
                .arg(*folder));
    if (!info.isExecutable() || !info.isReadable())
        throw Error(QCoreApplication::translate("kelvarin", "cannot enter the data folder \"%1\"")
                        .arg(*folder));
    Q_EMIT dataFolderChosen(QDir::toNativeSeparators(info.absoluteFilePath()));
}

void MainWindow::showFavourite() {
    action("favouriteProject")
        ->setChecked(session_.library()->entryOf(session_.currentName()).favourite);
}

void MainWindow::onFavouriteToggled() {
    const auto shown = qScopeGuard([this] { showFavourite(); });
    session_.library()->setFavourite(session_.currentName(),
                                     action("favouriteProject")->isChecked());
}

void MainWindow::onTagsClicked() {
    ProjectLibrary* library = session_.library();
    const QString name = session_.currentName();
    TagsDialog dialog(name, library->entryOf(name).tags, library->facts().tags(), this);
    if (dialog.showModal() == ui::mrOk)
        library->setTags(name, dialog.tags());
}

// The picker opens on the newest screenshot, so that Enter takes it.
void MainWindow::onSetPictureClicked() {
    const QString name = session_.currentName();
    const QStringList screenshots = session_.library()->screenshots(name);
    const std::optional<QString> picture = pickers_->chooseFile(
        screenshots.isEmpty() ? session_.captureFolder() : screenshots.constFirst());
    if (picture)
        session_.library()->setPicture(name, *picture);
}

void MainWindow::onExtrasClicked() {
    ExtrasWindow window(
        session_.library(), [this](const QString& folder) { return pickers_->chooseFile(folder); },
        session_.currentName(), this);
    window.showModal();
}

// The picker opens in the folder the project uses now.
void MainWindow::onChooseCapturesClicked() {
    if (const std::optional<QString> folder = pickers_->chooseFolder(session_.captureFolder())) {
        session_.chooseCaptureFolder(*folder);
        showStatus(QCoreApplication::translate("kelvarin", "The capture folder of \"%1\" is now %2")
                       .arg(session_.currentName(), session_.captureFolder()));
    }
}

void MainWindow::onHistoryClicked() {
    const QString name = session_.currentName();
    SessionHistoryWindow window(name, this);
    placeDialog(&window);
    window.showRecords(session_.sessionRecords(name));
    QString said; // what the session said of the restore
    connect(&session_, &ProjectSession::statusChanged, &window,
            [&said](const QString& text) { said = text; });
    connect(&window, &SessionHistoryWindow::restoreRequested, &window,
            [this, &window, &said, name](int number, const QList<QByteArray>& files) {
                ui::runGuarded([&] {
                    const RestoreOutcome outcome = session_.restoreSession(name, number, files);
                    window.showRecords(session_.sessionRecords(name));
                    window.showStatus((QStringList{said} + outcome.notes).join(u'\n'));
                });
            });
    window.exec();
}

// The library is made when first shown, and shown beside this window.
void MainWindow::onLibraryClicked() {
    if (!library_) {
        library_ = new LibraryWindow(session_.projectList(), session_.paths(),
                                     {[this](int row) { return chooseFromLibrary(row); },
                                      [this] { onStartClicked(); }, projectCommands(),
                                      new ExtrasPanel(session_.library(),
                                                      [this](const QString& folder) {
                                                          return pickers_->chooseFile(folder);
                                                      })},
                                     this);
        if (places_)
            library_->rememberChoices(places_);
        library_->showCurrent(highlightedEntry_);
        connect(session_.library(), &ProjectLibrary::factsChanged, library_, [this] {
            if (library_->isVisible())
                library_->library().refresh();
        });
    }
    library_->show();
    library_->raise();
    library_->activateWindow();
}

void MainWindow::onStartInLibraryToggled() {
    if (places_)
        places_->setLibraryChoice(startInLibraryKey, action("startInLibrary")->isChecked());
}

// A filter that hides the entry is cleared, so that the list shows what the
// window shows.
bool MainWindow::chooseFromLibrary(int row) {
    if (row == highlightedEntry_)
        return true;
    if (shownList_.rowOf(row) < 0) {
        filterEdit_->clear();
        shownList_.finishFiltering();
    }
    projectList_->highlightRow(shownList_.rowOf(row));
    return selectHighlighted();
}

} // namespace kelvarin
