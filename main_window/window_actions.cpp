// The main window's command table and what binds the menu bar, the buttons
// and the project list's context menu to it.
#include "main_window/window_actions.h"

#include "main_window/main_window_names.h"
#include "main_window/project_list_box.h"
#include "ui/controls.h"
#include "ui/design_units.h"
#include "ui/error_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

namespace kelvarin {

using Names = MainWindow::ObjectNames;

namespace {

// These titles double as keys: buildMenuBar groups the rows by them and projectCommands picks rows
// by comparing them, so a title spelled differently in a row would open a menu of its own. The "&"
// marks the letter that opens the menu with Alt.
constexpr char projectMenu[] = "&Project";
constexpr char gameMenu[] = "&Game";
constexpr char viewMenu[] = "&View";
constexpr char helpMenu[] = "&Help";

// The menu bar's height in design units: the window is that much taller than
// its client area.
constexpr int menuBarHeight = 24;

} // namespace

// In the order of the menus; the context menu lists its rows in this order too.
std::span<const MainWindow::Command> MainWindow::commands() {
    using W = MainWindow;
    using C = ProjectControls;
    // Static, so that the span handed out stays valid after the call. A row can follow a control
    // that is not its own button: "renameProject" has no button and follows deleteButton. Rows
    // whose enabledIn is nullptr are left alone by showCommandStates; of these, "startSetup" and
    // "startProgram" are set by showProgramCommands.
    static const Command table[] = {
        {"newProject", projectMenu, "&New", "Ctrl+N", "New Project", Names::newButton,
         &C::newButton, false, false, &W::onNewClicked},
        {"saveProject", projectMenu, "&Save", "Ctrl+S", "Save your Project", Names::saveButton,
         &C::saveButton, false, false, &W::onSaveClicked},
        {"deleteProject", projectMenu, "&Delete", "", "Delete the Project", Names::deleteButton,
         &C::deleteButton, false, false, &W::onDeleteClicked},
        {"cancelProject", projectMenu, "&Cancel", "", "Do not save the Project",
         Names::cancelButton, &C::cancelButton, false, false, &W::onCancelClicked},
        // These act on the listed project shown, so they are enabled when Delete is.
        {"createShortcut", projectMenu, "Create desktop shortcut", "",
         "A desktop entry that starts the project", nullptr, &C::deleteButton, true, false,
         &W::onCreateShortcutClicked},
        {"renameProject", projectMenu, "Rename...", "F2", "Rename the project and its files",
         nullptr, &C::deleteButton, true, false, &W::onRenameClicked},
        {"duplicateProject", projectMenu, "Duplicate", "Ctrl+D",
         "A copy of the project under a free name", nullptr, &C::deleteButton, true, false,
         &W::onDuplicateClicked},
        {"duplicateWithCaptures", projectMenu, "Duplicate with captures", "",
         "A copy of the project under a free name, with a copy of its screenshots and recordings",
         nullptr, &C::deleteButton, false, false, &W::onDuplicateWithCapturesClicked},
        {"favouriteProject", projectMenu, "Favourite", "",
         "Marks the project as a favourite, which the library can show alone", nullptr,
         &C::deleteButton, true, true, &W::onFavouriteToggled},
        {"tagProject", projectMenu, "Tags...", "",
         "Words the library's filter finds the project by", nullptr, &C::deleteButton, true, false,
         &W::onTagsClicked},
        {"setPicture", projectMenu, "Set picture...", "",
         "The picture the library shows for the project: one of its screenshots, or any file",
         nullptr, &C::deleteButton, true, false, &W::onSetPictureClicked},
        {"showExtras", gameMenu, "Extras...", "",
         "The manual, readme, maps, code wheel and other documents that came with the game",
         nullptr, &C::deleteButton, true, false, &W::onExtrasClicked},
        {"sortByName", viewMenu, "Sort by name", "", "Shows the list sorted by name", nullptr,
         nullptr, true, true, &W::onSortByNameToggled},
        {"importFiles", projectMenu, "Import...", "Ctrl+O",
         "Projects from archives and DOSBox configuration files", nullptr, &C::newButton, true,
         false, &W::onImportClicked},
        {"importFolder", projectMenu, "Import folder...", "Ctrl+Shift+O",
         "Projects from game folders, bundles and folders of games", nullptr, &C::newButton, true,
         false, &W::onImportFolderClicked},
        {"installFromDisc", projectMenu, QT_TRANSLATE_NOOP("kelvarin", "Install from disc..."), "",
         QT_TRANSLATE_NOOP("kelvarin", "A project from CD or floppy images: runs their "
                                       "installer, then shows that the game starts"),
         nullptr, &C::newButton, false, false, &W::onInstallClicked},
        {"closeWindow", projectMenu, "C&lose", "Ctrl+Q", "Close the program", Names::closeButton,
         nullptr, false, false, &W::onCloseClicked},
        {"startProject", gameMenu, "S&tart", "F5", "Start DOSBOX", Names::startButton, nullptr,
         false, false, &W::onStartClicked},
        // Enabled while the project shown has such programs (showProgramCommands).
        {"startSetup", gameMenu, "Start setup", "",
         "Starts the project's setup program (sound card, controls) with its settings", nullptr,
         nullptr, false, false, &W::onStartSetupClicked},
        {"startProgram", gameMenu, "Start program...", "",
         "Starts one of the project's other programs with its settings", nullptr, nullptr, false,
         false, &W::onStartProgramClicked},
        {"checkProject", gameMenu, "Chec&k", "F6", "Ask DOSBox what it makes of the settings shown",
         Names::checkButton, nullptr, false, false, &W::onCheckClicked},
        {"editDrives", gameMenu, "D&rives", "", "Folders and disc images as drives",
         Names::drivesButton, nullptr, false, false, &W::onDrivesClicked},
        {"editAutoexec", gameMenu, "&Autoexec", "", "Edit the autoexec", Names::autoexecButton,
         &C::autoexecButton, false, false, &W::onAutoexecClicked},
        {"editSettings", gameMenu, "Settings...", "", "Every setting of the project's emulator",
         nullptr, nullptr, false, false, &W::onSettingsClicked},
        {"chooseTargetFile", gameMenu, "File which you want to start", "", "",
         Names::targetFileButton, nullptr, false, false, &W::onTargetFileClicked},
        {"chooseTargetFolder", gameMenu, "Directory which you want to start", "", "",
         Names::targetFolderButton, nullptr, false, false, &W::onTargetFolderClicked},
        {"chooseDosbox", gameMenu, "DOSBOX", "", "Directory", Names::dosboxButton, nullptr, false,
         false, &W::onDosboxClicked},
        {"chooseLanguageFile", gameMenu, noLanguageFile, "", "Path of your languagefile",
         Names::languageFileButton, nullptr, false, false, &W::onLanguageFileClicked},
        {"openCaptures", gameMenu, "Open capture folder", "",
         "The folder where DOSBox keeps the project's screenshots and recordings", nullptr, nullptr,
         false, false, &W::onOpenCapturesClicked},
        {"chooseCaptures", gameMenu, "Choose capture folder...", "",
         "Another folder for the project's screenshots and recordings", nullptr, &C::deleteButton,
         false, false, &W::onChooseCapturesClicked},
        {"sessionHistory", gameMenu, "History...", "",
         "Every session of the project: what it created, changed and deleted", nullptr, nullptr,
         false, false, &W::onHistoryClicked},
        {"restoreSession", gameMenu, "Restore...", "",
         "The project's files as they were after one of its sessions", nullptr, nullptr, false,
         false, &W::onHistoryClicked},
        {"showLibrary", viewMenu, "&Library", "Ctrl+L",
         "Every project with its picture, play time and tags", nullptr, nullptr, false, false,
         &W::onLibraryClicked},
        {"startInLibrary", viewMenu, "Start in the library", "",
         "Kelvarin opens the library beside this window when it starts", nullptr, nullptr, false,
         true, &W::onStartInLibraryToggled},
        {"findProject", viewMenu, "Find", "Ctrl+F",
         "Shows the projects whose name contains this text (Ctrl+F; Escape clears it)", nullptr,
         nullptr, false, false, &W::onFindClicked},
        {"about", helpMenu, "Info", "F1", "About Kelvarin", nullptr, nullptr, false, false,
         &W::onInfoClicked},
    };
    return table;
}

// Rows without a button are passed over before the names are compared. The name must be that of a
// row in the table, since the iterator found is dereferenced as it comes.
const MainWindow::Command& MainWindow::commandOfButton(const char* buttonName) {
    const auto commands = MainWindow::commands();
    return *std::ranges::find_if(commands, [buttonName](const Command& command) {
        return command.button && qstrcmp(command.button, buttonName) == 0;
    });
}

QPushButton* MainWindow::commandButton(QWidget* parent, const char* buttonName,
                                       const QRect& designRect, const ui::Look& look) {
    // Caption and tool tip come from the row. The click is not connected here: buildMenuBar finds
    // the button later by its object name and binds it to the action.
    const Command& command = commandOfButton(buttonName);
    return ui::button(parent, buttonName, command.caption, command.hint, designRect, look);
}

QAction* MainWindow::action(const char* id) const {
    // Gives nullptr for an id that buildMenuBar has not registered. The callers here use the
    // result directly, so the bar must be built before they run and the id must be spelled as in
    // the table.
    return actions_.value(QLatin1String(id));
}

// Every command gets its action, listed in its menu; a button bound to it
// runs it and is enabled while it is.
QMenuBar* MainWindow::buildMenuBar() {
    // Made without a parent, so the caller has to take the bar over. The buttons named in the
    // table must already exist below the window, because each is looked up with findChild and used
    // at once by bindButton.
    auto* bar = new QMenuBar;
    bar->setObjectName(QLatin1String(Names::menuBar));
    bar->setFixedHeight(ui::dp(menuBarHeight));
    // The button that offers the menus a narrow window cannot show.
    if (auto* more = bar->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button")))
        more->setAccessibleName(QStringLiteral("More menus"));
    // Menus appear in the order in which the table first names them: "newProject", "showExtras",
    // "sortByName" and "about" are the first rows of theirs, which gives Project, Game, View,
    // Help. The map serves only to find a menu again, so its own sorting does not matter.
    QMap<QString, QMenu*> menus;
    for (const Command& command : commands()) {
        // A reference into the map: the first use of a title inserts nullptr, and assigning the
        // new menu through it keeps that menu for the later rows.
        QMenu*& menu = menus[QLatin1String(command.menu)];
        if (!menu)
            menu = bar->addMenu(QLatin1String(command.menu));
        // In the user's language where the entry has a translation.
        auto* action = new QAction(QCoreApplication::translate("kelvarin", command.caption), this);
        // The id is never translated, so action() finds the entry by it in whatever language the
        // caption is shown.
        action->setObjectName(QLatin1String(command.id));
        // An empty text makes an empty key sequence, which leaves the action without a shortcut.
        action->setShortcut(QKeySequence(QLatin1String(command.shortcut)));
        action->setStatusTip(QCoreApplication::translate("kelvarin", command.hint));
        action->setCheckable(command.checkable);
        // Qt flips a checkable action before it emits triggered, so a toggle's handler already
        // finds the new state in the action.
        connect(action, &QAction::triggered, this, [this, handler = command.handler] {
            ui::runGuarded([this, handler] { (this->*handler)(); });
        });
        // The menu only lists the action, whose parent is the window. That lets the short-lived
        // context menu list the same action too.
        menu->addAction(action);
        actions_.insert(action->objectName(), action);
        if (command.button)
            bindButton(findChild<QPushButton*>(QLatin1String(command.button)), action);
    }
    return bar;
}

void MainWindow::bindButton(QPushButton* button, QAction* action) {
    // Goes through the action rather than straight to the handler, so a click takes the same
    // guarded path as the menu entry and the shortcut.
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // QAction::changed also reports changes other than enabling; setting an unchanged state on the
    // button then does nothing. With the button as context object the connection ends when the
    // button is destroyed.
    connect(action, &QAction::changed, button,
            [button, action] { button->setEnabled(action->isEnabled()); });
    // The signal tells only of later changes, so the present state is copied once here.
    button->setEnabled(action->isEnabled());
}

// Reads each flag through the row's pointer to member: "duplicateProject" holds &C::deleteButton
// and so gets controls.deleteButton. Only actions are set here; the buttons bound to them follow
// through bindButton.
void MainWindow::showCommandStates(EditState state) {
    const ProjectControls controls = projectControlsFor(state);
    for (const Command& command : commands())
        if (command.enabledIn)
            action(command.id)->setEnabled(controls.*command.enabledIn);
    // The list is no command, so no row of the table covers it.
    projectList_->setEnabled(controls.projectList);
    showProgramCommands();
}

// These two depend on the session's programs and not on the edit state, so this must run again
// when the programs change. If the setup program is the only one, both commands are enabled; if
// there are no programs, neither is.
void MainWindow::showProgramCommands() {
    const QList<ProjectProgram>& programs = session_.programs();
    action("startSetup")
        ->setEnabled(programNamed(programs, QString::fromLatin1(setupProgramName)).has_value());
    action("startProgram")->setEnabled(!programs.isEmpty());
}

// A right click selects the entry under it first (asking about unsaved
// edits), so that the menu's commands act on the project the window shows.
void MainWindow::buildListMenu() {
    projectList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(projectList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex under = projectList_->indexAt(at);
        // The rows shown can be in another order than the entries behind them, and
        // highlightedEntry_ counts the latter, so the row is translated before the comparison. A
        // click on no entry skips the selection, and the menu opens for the project already shown.
        if (under.isValid() && shownList_.sourceRow(under.row()) != highlightedEntry_) {
            projectList_->highlightRow(under.row());
            // Starts false so that the menu stays shut unless selectHighlighted reports success,
            // also when an error cuts the guarded call short.
            bool selected = false;
            ui::runGuarded([this, &selected] { selected = selectHighlighted(); });
            if (!selected)
                return;
        }
        // Built afresh at each request from the shared actions, so it shows their present enabled
        // and checked states. Its destruction after exec leaves the actions alive.
        QMenu menu(projectList_);
        for (const Command& command : commands())
            if (command.listMenu)
                menu.addAction(action(command.id));
        // A scroll area reports the point in its viewport's coordinates, so it is the viewport
        // that maps it to the screen.
        menu.exec(projectList_->viewport()->mapToGlobal(at));
    });
}

} // namespace kelvarin

namespace kelvarin {

// The game's commands, and those the list offers for a project.
QList<QAction*> MainWindow::projectCommands() const {
    QList<QAction*> actions;
    // A row of the View menu is dropped even if the context menu offers it, as with "sortByName".
    // A Game row is taken with or without listMenu, and "showExtras", which meets both conditions,
    // is added once. "duplicateWithCaptures" meets neither and stays out.
    for (const Command& command : commands())
        if (qstrcmp(command.menu, viewMenu) != 0 &&
            (command.listMenu || qstrcmp(command.menu, gameMenu) == 0))
            actions.append(action(command.id));
    return actions;
}

} // namespace kelvarin
