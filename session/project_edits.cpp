/*
 * Carries out the edits on a ListUpdate, which supplies the current entries and takes the file
 * changes that belong with them. Delete, Rename and Duplicate find the entry, change the entries
 * and hand file changes to list.files(), then call write(); refusals are thrown before that.
 * Capture and history folders are moved or put in place only after write(), so they never get
 * ahead of the list.
 */
#include "session/project_edits.h"

#include "session/session_recorder.h"
#include "store/error.h"
#include "store/list_update.h"
#include "store/project_name.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <optional>

namespace kelvarin {

namespace {

QString notListedMessage(const QString& name) {
    return QCoreApplication::translate(
               "kelvarin", "\"%1\" is no longer listed: another window changed the list.")
        .arg(name);
}

// "Name (2)", "Name (3)", ...: the first that no entry names and no file
// holds (`holder`, ProjectStore::projectFileHolder), the name cut to leave
// room for the number. A copy of "Name (2)" is "Name (3)".
QString freeCopyName(const QByteArrayList& entries, const QString& name,
                     const std::function<QString(const QString&)>& holder) {
    // The match is greedy and drops only the last number: "Game (2) (3)" has the base "Game (2)".
    static const QRegularExpression numbered(QStringLiteral("^(.*) \\(\\d+\\)$"));
    const QRegularExpressionMatch match = numbered.match(name);
    const QString base = match.hasMatch() ? match.captured(1) : name;
    // Counting starts at 2 whatever number the source has, so a copy of "Game (5)" becomes "Game
    // (2)" when that is free.
    for (int number = 2;; ++number) {
        const QString suffix = QStringLiteral(" (%1)").arg(number);
        // The suffix " (2)" takes 4 characters of the limit and " (10)" takes 5. Trimming after
        // the cut avoids a double space where the cut falls just behind a word.
        const QString copy = base.left(maxProjectNameLength - suffix.size()).trimmed() + suffix;
        if (!listNamesProject(entries, copy) && holder(copy).isEmpty())
            return copy;
    }
}

// A rename would overwrite what `file` holds under the new name.
QString nameHeldMessage(const QString& name, const QString& file) {
    return QCoreApplication::translate("kelvarin", "Nothing was renamed: %1 holds a project named "
                                                   "\"%2\" that the list does not name.")
        .arg(QDir::toNativeSeparators(file), name);
}

} // namespace

ListChange deleteListed(const StorePaths& paths, const ProjectListModel::EntryRef& highlighted,
                        const QString& name) {
    ListUpdate list(paths);
    const int listedRow = ProjectListModel::rowOf(list.entries(), highlighted);
    // The entry goes first, so that the test below sees only the others. With no row found the
    // list stays as it is, but the file is still deleted if no entry names it.
    if (listedRow >= 0)
        list.entries().removeAt(listedRow);
    // Two entries that differ in letter case name one file.
    if (!listNamesProject(list.entries(), name))
        ProjectStore(paths).deleteConfigFile(list.files(), name);
    list.write();
    return {list.entries(), listedRow};
}

// A name that differs only in letter case names the same files: they take
// the new letters in place, each change leaving the project whole.
ListChange renameListed(const StorePaths& paths, const ProjectListModel::EntryRef& renamed,
                        const QString& oldName, const QString& newName) {
    const ProjectStore store(paths);
    const bool sameFiles = namesOneProject(oldName, newName);
    ListUpdate list(paths);
    const int listed = ProjectListModel::rowOf(list.entries(), renamed);
    if (listed < 0)
        throw Error(notListedMessage(oldName));
    // A change of letter case skips both tests: the project's own entry and file would count as
    // holders of the new name, and "game" could never become "Game".
    if (!sameFiles) {
        if (listNamesProject(list.entries(), newName))
            throw Error(nameListedMessage(newName));
        if (const QString held = store.projectFileHolder()(newName); !held.isEmpty())
            throw Error(nameHeldMessage(newName, held));
    }
    // Replaced before the old name is looked for, so that only other entries count. With entries A
    // and A, renaming the first to B leaves B and A: the original's files are kept, and its
    // session folders stay with A.
    list.entries()[listed] = QFile::encodeName(newName);
    if (sameFiles)
        store.renameProjectCase(list.files(), oldName, newName);
    else
        store.copyProject(list.files(), oldName, newName,
                          listNamesProject(list.entries(), oldName)
                              ? ProjectStore::OriginalProject::Kept
                              : ProjectStore::OriginalProject::Removed);
    list.write();
    if (sameFiles || !listNamesProject(list.entries(), oldName))
        moveSessionFolders(paths, oldName, newName);
    return {list.entries(), listed};
}

DuplicateChange duplicateListed(const StorePaths& paths,
                                const ProjectListModel::EntryRef& highlighted,
                                const QString& source, DuplicateCaptures captures) {
    const ProjectStore store(paths);
    ListUpdate list(paths);
    if (ProjectListModel::rowOf(list.entries(), highlighted) < 0)
        throw Error(notListedMessage(source));
    const QString copy = freeCopyName(list.entries(), source, store.projectFileHolder());
    // Prepared before anything is changed, so a failure here leaves the list and the project files
    // as they were; place() follows once the copy is listed.
    std::optional<CapturesCopy> copiedCaptures;
    if (captures == DuplicateCaptures::Copied)
        copiedCaptures.emplace(paths, source, copy);
    store.createConfigFolder();
    store.copyProject(list.files(), source, copy, ProjectStore::OriginalProject::Kept);
    list.entries().append(QFile::encodeName(copy));
    list.write();
    if (copiedCaptures)
        copiedCaptures->place();
    DuplicateChange change;
    change.entries = list.entries();
    // The copy was appended at the end, so the highlighted entry keeps its position.
    change.row = ProjectListModel::rowOf(list.entries(), highlighted);
    change.copy = copy;
    return change;
}

// The list is opened to check the name and is not written; it stays open until the index has its
// new value.
void chooseCaptureFolder(const StorePaths& paths, const QString& name, const QString& folder) {
    ListUpdate list(paths);
    if (!listNamesProject(list.entries(), name))
        throw Error(notListedMessage(name));
    // An empty folder is passed on as it is, because QDir would read it as the current directory
    // and store that path.
    ProjectStore(paths).writeCaptureFolder(name, folder.isEmpty() ? QString()
                                                                  : QDir(folder).absolutePath());
}

} // namespace kelvarin
