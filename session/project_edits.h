#pragma once
// The edits of listed projects, each one change of the data folder under
// the list's lock (store/transaction.h), so that a kill at any moment leaves
// every file of it old or every file new: Delete, Rename, Duplicate and the
// choice of a capture folder. Each
// finds the entry the window highlighted in the list as the data folder holds
// it now, throws Error with nothing changed when it cannot be made, and
// returns the list as written with the row the window highlights next; the
// session shows them.

#include "session/project_list_model.h"
#include "store/store_paths.h"

#include <QByteArrayList>
#include <QString>

namespace kelvarin {

struct ListChange {
    QByteArrayList entries; // the list as written
    int row = -1;           // the entry to highlight; -1: none
};

// Removes the entry `highlighted` (when it is still listed) and project
// `name`'s configuration file, unless another entry names that file too.
// The row is that of the removed entry, -1 when none was.
ListChange deleteListed(const StorePaths& paths, const ProjectListModel::EntryRef& highlighted,
                        const QString& name);

// Renames project `oldName` of entry `renamed` to `newName` (a name the name
// dialog took): its list entry, its section of the index and its
// configuration file, and its capture and history folders once no entry
// names the old name. A new name whose configuration file or index section
// exists unlisted is refused before any change: the copies would overwrite
// them. A change of letter case only renames the configuration file and the
// index's section in place. The row is the renamed entry's.
ListChange renameListed(const StorePaths& paths, const ProjectListModel::EntryRef& renamed,
                        const QString& oldName, const QString& newName);

// Whether a duplicate gets a copy of the original's capture folder.
enum class DuplicateCaptures { Left, Copied };

struct DuplicateChange : ListChange {
    QString copy; // the new project's name
};

// Lists a copy of project `source` of entry `highlighted`, at the end of the
// list, under the first free name "Name (2)", "Name (3)", ... (free: neither
// listed nor holding a configuration file or index section): a byte copy of
// its configuration file and of its section of the index, written with the
// list. The row is still the original's.
DuplicateChange duplicateListed(const StorePaths& paths,
                                const ProjectListModel::EntryRef& highlighted,
                                const QString& source, DuplicateCaptures captures);

// Project `name` gets `folder` for its captures from its next Start on (its
// index key `captures`); an empty one gives it back the data folder's own.
// Refused when the list no longer names the project.
void chooseCaptureFolder(const StorePaths& paths, const QString& name, const QString& folder);

} // namespace kelvarin
