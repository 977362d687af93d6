/*
 * Builds the actions of a project list once and gathers them into a fresh menu at each request.
 * The actions belong to the list, so they outlive the menu, and the sort action keeps its check
 * mark between openings. Callbacks run through ui::runGuarded, and those for an entry run only
 * while one is highlighted.
 */
#include "main_window/project_list_menu.h"

#include "main_window/project_list_box.h"
#include "ui/error_box.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

namespace kelvarin {

namespace {

QAction* addAction(ProjectListBox* list, const char* caption, const QKeySequence& keys,
                   const std::function<void()>& run) {
    auto* action = new QAction(QString::fromLatin1(caption), list);
    action->setShortcut(keys);
    // The keys work only while the list itself has the focus, so F2 in another control does not
    // reach this action.
    action->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(action, &QAction::triggered, list, [list, run] {
        // Tested when triggered, because a key can arrive without the menu having set the enabled
        // state.
        if (list->highlightedRow() >= 0)
            ui::runGuarded(run);
    });
    list->addAction(action);
    return action;
}

} // namespace

void addProjectListMenu(ProjectListBox* list, const ProjectListActions& actions) {
    const QList<QAction*> forEntry{
        addAction(list, createShortcutCaption, {}, actions.createShortcut),
        addAction(list, renameCaption, QKeySequence(Qt::Key_F2), actions.rename),
        addAction(list, duplicateCaption, QKeySequence(Qt::CTRL | Qt::Key_D), actions.duplicate)};
    auto* importFiles = new QAction(QString::fromLatin1(importCaption), list);
    // The callback is copied into the lambda, since the caller's ProjectListActions need not live
    // as long as the list.
    QObject::connect(importFiles, &QAction::triggered, list, [list, run = actions.importPaths] {
        const QStringList files = QFileDialog::getOpenFileNames(
            list->window(), QStringLiteral("Import"), QString(),
            QStringLiteral("Archives and DOSBox configuration files (*.zip *.conf);;All files (*)"));
        // A cancelled dialog returns no files, and nothing is run.
        if (!files.isEmpty())
            ui::runGuarded([&] { run(files); });
    });
    auto* importFolder = new QAction(QString::fromLatin1(importFolderCaption), list);
    QObject::connect(importFolder, &QAction::triggered, list, [list, run = actions.importPaths] {
        const QString folder =
            QFileDialog::getExistingDirectory(list->window(), QStringLiteral("Import folder"));
        // A chosen folder goes to the same callback as the files, as a list of one path.
        if (!folder.isEmpty())
            ui::runGuarded([&] { run({folder}); });
    });
    auto* sort = new QAction(QString::fromLatin1(sortByNameCaption), list);
    sort->setCheckable(true);
    QObject::connect(sort, &QAction::toggled, list, [run = actions.sortByName](bool sorted) {
        ui::runGuarded([&] { run(sorted); });
    });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, list,
                     [list, forEntry, sort, importFiles, importFolder](const QPoint& at) {
                         QMenu menu(list);
                         for (QAction* action : forEntry) {
                             action->setEnabled(list->highlightedRow() >= 0);
                             menu.addAction(action);
                         }
                         menu.addAction(sort);
                         menu.addAction(importFiles);
                         menu.addAction(importFolder);
                         // The requested point is in the viewport's coordinates for a scroll area,
                         // so the viewport maps it. exec blocks until the menu closes.
                         menu.exec(list->viewport()->mapToGlobal(at));
                         // A disabled action ignores its shortcut too. Left disabled after a menu
                         // opened with no highlight, F2 and Ctrl+D would stay dead once an entry
                         // is highlighted.
                         for (QAction* action : forEntry)
                             action->setEnabled(true);
                     });
}

} // namespace kelvarin
