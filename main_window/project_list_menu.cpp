#include "main_window/project_list_menu.h"

#include "main_window/project_list_box.h"
#include "session/project_session.h"
#include "ui/error_box.h"

#include <QFileDialog>
#include <QMenu>

namespace kelvarin {

void addProjectListMenu(ProjectListBox* list, ProjectSession& session,
                        std::function<void(const QStringList&)> importPaths) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        list, &QWidget::customContextMenuRequested, list,
        [list, &session, importPaths](const QPoint& at) {
            QMenu menu(list);
            QAction* create = menu.addAction(QString::fromLatin1(createShortcutCaption));
            create->setEnabled(list->highlightedRow() >= 0);
            QAction* importFiles = menu.addAction(QString::fromLatin1(importCaption));
            QAction* importFolder = menu.addAction(QString::fromLatin1(importFolderCaption));
            QAction* chosen = menu.exec(list->viewport()->mapToGlobal(at));
            if (chosen == create)
                ui::runGuarded(
                    [list, &session] { session.createDesktopShortcut(list->highlightedRow()); });
            if (chosen == importFiles) {
                const QStringList files = QFileDialog::getOpenFileNames(
                    list->window(), QStringLiteral("Import"), QString(),
                    QStringLiteral("Archives and DOSBox configuration files (*.zip *.conf);;All "
                                   "files (*)"));
                if (!files.isEmpty())
                    importPaths(files);
            }
            if (chosen == importFolder) {
                const QString folder = QFileDialog::getExistingDirectory(
                    list->window(), QStringLiteral("Import folder"));
                if (!folder.isEmpty())
                    importPaths({folder});
            }
        });
}

} // namespace kelvarin
