#include "session/stored_project.h"

#include "session/session_recorder.h"
#include "store/list_update.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace kelvarin {

// So that the data folder shows every file of that change old or every file
// new. A data folder without either costs two looks.
void finishEarlierChange(const StorePaths& paths) {
    finishRestores(paths);
    const ProjectStore store(paths);
    if (!QFileInfo::exists(journalPath(paths)) && !store.hasRenameNote())
        return;
    ListUpdate list(paths);
    store.finishInterruptedRename(list.entries());
}

QString cannotOpenMessage(const QString& name, const QString& problem) {
    return QCoreApplication::translate("kelvarin", "\"%1\" cannot be opened: %2")
        .arg(name, problem);
}

} // namespace kelvarin
