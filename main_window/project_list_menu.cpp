#include "main_window/project_list_menu.h"

#include "main_window/project_list_box.h"
#include "session/project_session.h"
#include "ui/error_box.h"

#include <QMenu>

namespace kelvarin {

void addProjectListMenu(ProjectListBox* list, ProjectSession& session) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        list, &QWidget::customContextMenuRequested, list, [list, &session](const QPoint& at) {
            QMenu menu(list);
            QAction* create = menu.addAction(QString::fromLatin1(createShortcutCaption));
            create->setEnabled(list->highlightedRow() >= 0);
            if (menu.exec(list->viewport()->mapToGlobal(at)) == create)
                ui::runGuarded(
                    [list, &session] { session.createDesktopShortcut(list->highlightedRow()); });
        });
}

} // namespace kelvarin
