/*
 * Joins two stores into the facts the library shows: the index, with what the user chose, and the
 * play summary, with what the records say. LibraryFacts takes both at once for a whole list, while
 * ProjectLibrary reads afresh for one project and sends its edits through change(). The play
 * summary has its own lock, which recordPlayFacts() and renamePlayFacts() hold from their read to
 * their write. Where the list lock is needed too, it is taken first.
 */
#include "session/project_library.h"

#include "history/session_history.h"
#include "session/session_recorder.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/ini_file.h"
#include "store/project_name.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <memory>

namespace kelvarin {

namespace {

// A summary larger than this is no summary Kelvarin wrote.
constexpr qint64 maxSummaryBytes = 64 * 1024 * 1024;

QHash<QString, PlayFacts> readSummary(const StorePaths& paths) {
    const QFileInfo file(playSummaryPath(paths));
    // A missing, oversized or unreadable summary all give an empty table, so a caller that must
    // know whether one exists has to ask separately, as recordPlayFacts() does.
    if (!file.isFile() || file.size() > maxSummaryBytes)
        return {};
    return parsePlaySummary(readWholeFile(file.filePath()).value_or(QByteArray()));
}

// The summary's own lock, beside it, so that a Start ending does not take
// the list's; a Rename takes it under the list's.
constexpr int summaryLockWaitMilliseconds = 20000;

std::unique_ptr<QLockFile> lockSummary(const StorePaths& paths) {
    // The lock file lies in this folder, so the folder must exist before the lock can be taken.
    QDir().mkpath(paths.historyRoot());
    auto lock = std::make_unique<QLockFile>(playSummaryPath(paths) + QStringLiteral(".lock"));
    if (!lock->tryLock(summaryLockWaitMilliseconds))
        throw Error(cannotWriteMessage(playSummaryPath(paths)));
    // The lock lasts as long as the returned pointer; a caller must keep it in a variable until
    // its write is done.
    return lock;
}

// Replaces the whole summary, so the caller must hold the lock and pass every project's line, not
// just the changed one.
void writeSummary(const StorePaths& paths, const QHash<QString, PlayFacts>& summary) {
    QDir().mkpath(paths.historyRoot());
    if (!replaceFile(playSummaryPath(paths), playSummaryText(summary)))
        throw Error(cannotWriteMessage(playSummaryPath(paths)));
}

QString cleanTag(const QString& tag) {
    // Also shrinks blanks inside: "  role   playing " becomes "role playing". Storing and
    // searching both use it, so that they agree on the spelling.
    return tag.simplified();
}

void requireRegularFile(const QString& path) {
    const QFileInfo info(path);
    // A link to a regular file passes, since isFile() follows it; a folder or a missing path does
    // not.
    if (!info.isFile())
        throw Error(
            QCoreApplication::translate("kelvarin", "Nothing was changed: %1 is not a regular file")
                .arg(printableText(path)));
}

} // namespace

LibraryFacts LibraryFacts::read(const StorePaths& paths) {
    LibraryFacts facts;
    // A missing index reads as empty, so every project then gets the default facts.
    facts.entries_ = readLibraryEntries(
        readWholeFile(resolveCaseInsensitive(paths.projectIndexPath())).value_or(QByteArray()));
    facts.played_ = readSummary(paths);
    return facts;
}

ProjectFacts LibraryFacts::of(const QString& name) const {
    // The two tables are keyed differently: the index by projectNameKey(), the play summary by the
    // name itself.
    return {entries_.value(projectNameKey(name)), played_.value(name)};
}

QStringList LibraryFacts::tags() const {
    // Of the spellings of one tag, the first in sorted order.
    QHash<QString, QString> byKey;
    // A new key starts with an empty spelling, which the first tag replaces. Keeping the smallest
    // makes the result independent of the hash's order: "rpg" and "RPG" give "RPG", as capitals
    // sort first.
    for (const LibraryEntry& entry : entries_)
        for (const QString& tag : entry.tags)
            if (QString& spelling = byKey[tag.toCaseFolded()]; spelling.isEmpty() || tag < spelling)
                spelling = tag;
    QStringList tags = byKey.values();
    tags.sort(Qt::CaseInsensitive);
    return tags;
}

bool hasTag(const LibraryEntry& entry, const QString& tag) {
    return entry.tags.contains(cleanTag(tag), Qt::CaseInsensitive);
}

bool FactsFilter::matches(const ProjectFacts& facts) const {
    return (!favouritesOnly || facts.library.favourite) &&
           (tag.isEmpty() || hasTag(facts.library, tag));
}

QString playTimeText(qint64 ms) {
    if (ms <= 0)
        return {};
    // Whole minutes, rounded down: 59999 ms gives 0 and so "under a minute", 43500000 ms gives 725
    // and so "12 h 5 min".
    const qint64 minutes = ms / 60000;
    if (minutes == 0)
        return QCoreApplication::translate("kelvarin", "under a minute");
    if (minutes < 60)
        return QCoreApplication::translate("kelvarin", "%1 min").arg(minutes);
    return QCoreApplication::translate("kelvarin", "%1 h %2 min")
        .arg(minutes / 60)
        .arg(minutes % 60);
}

// Keeps a reference, so `paths` must outlive this object, and a later change to it is seen by the
// next call.
ProjectLibrary::ProjectLibrary(const StorePaths& paths, QObject* parent)
    : QObject(parent)
    , paths_(paths) {}

ProjectFacts ProjectLibrary::factsOf(const QString& name) const {
    return {entryOf(name), readSummary(paths_).value(name)};
}

LibraryEntry ProjectLibrary::entryOf(const QString& name) const {
    return readLibraryEntry(IniFile(paths_.projectIndexPath()).readSection(name).iniSection());
}

void ProjectLibrary::change(const QString& name, const std::function<void(LibraryEntry&)>& edit) {
    // Throws when the change cannot be written, so the signal is sent only after a stored change,
    // and a listener that reads again finds the new values.
    changeLibraryEntry(paths_, name, edit);
    Q_EMIT factsChanged(name);
}

void ProjectLibrary::setFavourite(const QString& name, bool favourite) {
    change(name, [favourite](LibraryEntry& entry) { entry.favourite = favourite; });
}

void ProjectLibrary::setTags(const QString& name, const QStringList& tags) {
    // Tags are cleaned before they are compared, and the first spelling wins: " RPG ", "rpg" and
    // "" leave just "RPG".
    QStringList kept;
    for (const QString& tag : tags)
        if (const QString clean = cleanTag(tag);
            !clean.isEmpty() && !kept.contains(clean, Qt::CaseInsensitive))
            kept.append(clean);
    change(name, [&kept](LibraryEntry& entry) { entry.tags = kept; });
}

void ProjectLibrary::setPicture(const QString& name, const QString& path) {
    if (!path.isEmpty())
        requireRegularFile(path);
    // Made absolute, so that the stored path does not depend on the folder the program was started
    // in.
    const QString picture = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    change(name, [&picture](LibraryEntry& entry) { entry.picture = picture; });
}

QList<ProjectExtra> ProjectLibrary::extras(const QString& name) const {
    const ProjectEntry entry = ProjectStore(paths_).readProjectEntry(name);
    return findExtras(extraFolders(entry), entryOf(name));
}

void ProjectLibrary::addExtra(const QString& name, const QString& path) {
    requireRegularFile(path);
    const QString file = QFileInfo(path).absoluteFilePath();
    // Asked before the edit, while the lists are as stored. A file already listed, whether found
    // or added, needs no new entry in addedExtras.
    const bool found = std::ranges::any_of(
        extras(name), [&file](const ProjectExtra& extra) { return extra.path == file; });
    change(name, [&](LibraryEntry& entry) {
        // findExtras() counts a removed path as listed already, so a file left in this list would
        // stay hidden even when added.
        entry.removedExtras.removeAll(file);
        if (!found && !entry.addedExtras.contains(file))
            entry.addedExtras.append(file);
    });
}

void ProjectLibrary::removeExtra(const QString& name, const QString& path) {
    change(name, [&path](LibraryEntry& entry) {
        // The count tells whether the user had added the path, and the same call forgets it. Only
        // with a count of 0 does the path go to removedExtras. Paths compare as text, so `path`
        // must be spelled as in ProjectExtra.
        if (entry.addedExtras.removeAll(path) == 0 && !entry.removedExtras.contains(path))
            entry.removedExtras.append(path);
    });
}

QStringList ProjectLibrary::screenshots(const QString& name) const {
    const QString folder =
        captureFolderOf(paths_, name, ProjectStore(paths_).readProjectEntry(name));
    QStringList pictures;
    // Sorting by time puts the newest first, and links are left out. A folder that does not exist
    // gives an empty list.
    for (const QFileInfo& file : QDir(folder).entryInfoList(
             {QStringLiteral("*.png"), QStringLiteral("*.PNG")}, QDir::Files, QDir::Time))
        if (!file.isSymLink())
            pictures.append(file.absoluteFilePath());
    return pictures;
}

void recordPlayFacts(const StorePaths& paths, const QString& name,
                     const QList<SessionRecord>& records) {
    // Taken before the summary is looked for or read: two Starts ending together could otherwise
    // both read the old table, and the later write would lose the other's line.
    const std::unique_ptr<QLockFile> lock = lockSummary(paths);
    QHash<QString, PlayFacts> summary = QFileInfo::exists(playSummaryPath(paths))
                                            ? readSummary(paths)
                                            : playSummaryFromRecords(paths);
    // A project whose records hold no session loses its line rather than keeping one of zeros.
    if (const PlayFacts facts = playFactsOf(records); facts.sessions > 0)
        summary.insert(name, facts);
    else
        summary.remove(name);
    writeSummary(paths, summary);
}

void renamePlayFacts(const StorePaths& paths, const QString& from, const QString& to) {
    // Without a summary there is nothing to rename. None is made here, because recordPlayFacts()
    // builds a full one from the records only while the file does not exist.
    if (!QFileInfo::exists(playSummaryPath(paths)))
        return;
    const std::unique_ptr<QLockFile> lock = lockSummary(paths);
    QHash<QString, PlayFacts> summary = readSummary(paths);
    // Read under the lock, so the answer still holds at the write. When the new name already has a
    // line, both lines stay as they are.
    if (!summary.contains(from) || summary.contains(to))
        return;
    summary.insert(to, summary.take(from));
    writeSummary(paths, summary);
}

} // namespace kelvarin
