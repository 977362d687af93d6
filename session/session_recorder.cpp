/*
 * Records what one run of an emulator changes in a project's writable places, and keeps the
 * project's history folder to one user at a time meanwhile. begin() takes a look at the places
 * before the run; then either end() takes the second look and has the history close the record
 * from both, or cancel() drops the session. A lock file in the history folder is held from begin()
 * until then, and a set within this process marks the folders whose records end() is still
 * writing. Restores take the same lock. The other functions list the places, turn records into
 * text, and move or copy a project's folders.
 */
#include "session/session_recorder.h"

#include "history/restore_journal.h"
#include "session/project_library.h"
#include "store/error.h"
#include "store/file_io.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QSet>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace kelvarin {

namespace {

// The history folders of the records being written by this process.
QSet<QString>& recordsBeingWritten() {
    // No mutex guards the set: end() inserts before its worker starts and removes in `done` on the
    // calling thread, so the worker never touches it.
    static QSet<QString> folders;
    return folders;
}

// The lock lies inside the history folder, so it can only be taken once that folder exists.
QString lockPath(const QString& historyFolder) {
    return historyFolder + QStringLiteral("/lock");
}

// Polls every 20 ms from an event loop instead of sleeping: the entry is removed by a `done` that
// needs this thread's events, so a blocking wait on the same thread would never end.
void waitWhileWritten(const QString& folder) {
    while (recordsBeingWritten().contains(folder)) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

// Runs `work` on a thread of its own; the caller's events go on meanwhile.
// `done` runs on the caller's thread once the work is done, from its event
// loop: also when an event handler below has begun a loop of its own.
template <typename Work, typename Done> void runAside(Work work, Done done) {
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    // Connected before the start so that a short `work` cannot finish unheard. With `loop` as the
    // context object the lambda runs on the caller's thread, not on the worker.
    QObject::connect(thread.get(), &QThread::finished, &loop, [&] {
        done();
        loop.quit();
    });
    thread->start();
    loop.exec();
    // finished() is emitted shortly before the thread has really ended, and a QThread must not be
    // destroyed while it runs.
    thread->wait();
}

} // namespace

QList<WritablePlace> writablePlaces(const ProjectDrives& drives, const QString& target,
                                    bool targetOnCommandLine) {
    QList<WritablePlace> places;
    // A target given on the command line counts as drive C: a folder stands for itself, a file for
    // the folder it lies in.
    if (targetOnCommandLine && !target.isEmpty()) {
        const QFileInfo info(target);
        places.append({QStringLiteral("C:"),
                       info.isDir() ? info.absoluteFilePath() : info.absolutePath(),
                       {}});
    }
    // A folder drive gives one place, from its first path. An image drive gives one per image,
    // naming the image file beside its folder, so several places can share a label. Drives of
    // other kinds add nothing.
    for (const ProjectDrive& drive : drives) {
        const QString label = QString(QLatin1Char(drive.letter)) + u':';
        if (drive.kind == DriveKind::Folder && !drive.paths.isEmpty())
            places.append(
                {label, QFileInfo(QFile::decodeName(drive.paths.front())).absoluteFilePath(), {}});
        if (drive.kind == DriveKind::FloppyImage || drive.kind == DriveKind::HardDiskImage)
            for (const QByteArray& path : drive.paths) {
                const QFileInfo image(QFile::decodeName(path));
                places.append({label, image.absolutePath(), image.fileName()});
            }
    }
    return withoutNestedPlaces(places);
}

QString captureFolderOf(const StorePaths& paths, const QString& name, const ProjectEntry& entry) {
    return entry.captureFolder.isEmpty() ? paths.captureFolder(name) : entry.captureFolder;
}

void moveSessionFolders(const StorePaths& paths, const QString& from, const QString& to) {
    for (const auto folder : {&StorePaths::captureFolder, &StorePaths::historyFolder}) {
        const QString old = (paths.*folder)(from);
        const QString renamed = (paths.*folder)(to);
        // A folder that already has the new name is never replaced; the old one then stays where
        // it is.
        if (QFileInfo::exists(old) && !QFileInfo::exists(renamed))
            QDir().rename(old, renamed);
    }
    renamePlayFacts(paths, from, to);
}

// Copies into a hidden folder beside the target, which place() later renames. Until then nothing
// shows under the new name, and dropping the object drops the copy.
CapturesCopy::CapturesCopy(const StorePaths& paths, const QString& from, const QString& to)
    : target_(paths.captureFolder(to)) {
    const QString source = paths.captureFolder(from);
    const QString exists =
        QCoreApplication::translate("kelvarin", "The captures were not copied: %1 exists already");
    // exists() follows links and is false for a link whose target is gone, so links are asked for
    // separately.
    if (QFileInfo::exists(target_) || QFileInfo(target_).isSymLink())
        throw Error(exists.arg(QDir::toNativeSeparators(target_)));
    // For a target a/b this is a/.b.kelvarin-copy. Sharing the parent folder lets place() finish
    // with a plain rename. What an earlier run left under this name is cleared first, since
    // QFile::copy() does not overwrite.
    temporary_ = QFileInfo(target_).path() + QStringLiteral("/.") + QFileInfo(target_).fileName() +
                 QStringLiteral(".kelvarin-copy");
    QDir(temporary_).removeRecursively();
    QDirIterator walk(source, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                      QDirIterator::Subdirectories);
    QDir().mkpath(temporary_);
    while (walk.hasNext()) {
        const QString file = walk.next();
        if (!walk.fileInfo().isFile() || walk.fileInfo().isSymLink())
            continue;
        // The path relative to the source keeps subfolders: x/1.png in the source becomes x/1.png
        // in the copy.
        const QString copy = temporary_ + u'/' + QDir(source).relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).path());
        if (!QFile::copy(file, copy)) {
            // A constructor that throws gets no destructor call, so the partial copy is removed
            // here.
            QDir(temporary_).removeRecursively();
            throw Error(QCoreApplication::translate("kelvarin",
                                                    "The captures were not copied: %1 cannot "
                                                    "be read or copied")
                            .arg(QDir::toNativeSeparators(file)));
        }
        ++files_;
    }
}

CapturesCopy::~CapturesCopy() {
    // An empty path means the copy was placed. The test matters because QDir takes an empty path
    // for the current folder.
    if (!temporary_.isEmpty())
        QDir(temporary_).removeRecursively();
}

void CapturesCopy::place() {
    if (QDir().rename(temporary_, target_)) {
        // Syncs the parent, whose entry the rename changed. Clearing the path afterwards keeps the
        // destructor from acting; after a failed rename it stays set and the copy is removed.
        syncFolder(QFileInfo(target_).path());
        temporary_.clear();
    }
}

QString endSummary(const SessionRecord& record) {
    QStringList parts = record.notes;
    if (const QString changes = changesSummary(record); !changes.isEmpty())
        parts.prepend(changes);
    return parts.join(QStringLiteral("; "));
}

// Counts files per drive label in the order the labels first appear, so places with the same label
// add up. Three files in C: and one in D: give "3 files changed in C:, 1 in D:"; no files give an
// empty text.
QString changesSummary(const SessionRecord& record) {
    QList<std::pair<QString, int>> counts; // label, files
    for (const RecordedFile& file : record.files) {
        const QString& label = record.places[file.place].label;
        auto found = std::find_if(counts.begin(), counts.end(),
                                  [&](const auto& count) { return count.first == label; });
        if (found == counts.end())
            found = counts.insert(counts.end(), {label, 0});
        ++found->second;
    }
    QStringList parts;
    for (const auto& [label, files] : counts)
        parts << (!parts.isEmpty()
                      ? QCoreApplication::translate("kelvarin", "%1 in %2").arg(files).arg(label)
                  : files == 1
                      ? QCoreApplication::translate("kelvarin", "1 file changed in %1").arg(label)
                      : QCoreApplication::translate("kelvarin", "%1 files changed in %2")
                            .arg(files)
                            .arg(label));
    return parts.join(QStringLiteral(", "));
}

namespace {

QString timeText(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString headingOf(const SessionRecord& record) {
    const QString when = timeText(record.startedMs);
    switch (record.kind) {
    case RecordKind::FirstState:
        if (!record.unpackedFrom.isEmpty())
            return QCoreApplication::translate("kelvarin",
                                               "Record 0: the files as unpacked from %1 on %2")
                .arg(record.unpackedFrom, timeText(record.endedMs));
        return QCoreApplication::translate("kelvarin", "Record 0: the files as the first Start "
                                                       "found them, kept after it on %1")
            .arg(timeText(record.endedMs));
    case RecordKind::BeforeRestore:
        return QCoreApplication::translate("kelvarin",
                                           "Record %1: %2, the files a restore to record %3 "
                                           "replaced, as they were")
            .arg(record.number)
            .arg(when)
            .arg(record.restoredFrom);
    case RecordKind::Restore:
        return QCoreApplication::translate("kelvarin", "Record %1: %2, restored to record %3")
            .arg(record.number)
            .arg(when)
            .arg(record.restoredFrom);
    case RecordKind::Session:
        break;
    }
    // The texts go in with one arg() call, which replaces their markers in a single pass: a "%4"
    // inside an emulator's name is not taken for a marker.
    return QCoreApplication::translate("kelvarin", "Session %1: %2 to %3, %4, %5")
        .arg(record.number)
        .arg(when, timeText(record.endedMs), record.emulator, record.exitStatus);
}

QString fileLine(const SessionRecord& record, const RecordedFile& file) {
    const QString where = placeLabel(record, file);
    switch (file.change) {
    case Change::Created:
        return QCoreApplication::translate("kelvarin", "  created %1, %2 bytes")
            .arg(where)
            .arg(file.sizeAfter);
    case Change::Deleted:
        return QCoreApplication::translate("kelvarin", "  deleted %1, %2 bytes")
            .arg(where)
            .arg(file.sizeBefore);
    case Change::Changed:
        break;
    }
    return QCoreApplication::translate("kelvarin", "  changed %1, %2 -> %3 bytes")
        .arg(where)
        .arg(file.sizeBefore)
        .arg(file.sizeAfter);
}

} // namespace

QStringList recordLines(const SessionRecord& record) {
    QStringList lines{headingOf(record)};
    // The first state lists only how many files it kept, not a line for each.
    if (record.kind == RecordKind::FirstState)
        lines
            << QCoreApplication::translate("kelvarin", "  files kept: %1").arg(record.files.size());
    else
        for (const RecordedFile& file : record.files)
            lines << fileLine(record, file);
    for (const QString& note : record.notes)
        lines << u"  "_s + note;
    lines << (record.versionKept
                  ? QCoreApplication::translate("kelvarin", "  version kept")
                  : QCoreApplication::translate("kelvarin", "  version dropped: only the record "
                                                            "is kept"));
    return lines;
}

RestoreOutcome restoreRecord(const StorePaths& paths, const QString& project, int number,
                             const QList<QByteArray>& chosen, qint64 limitBytes) {
    const QString folder = paths.historyFolder(project);
    QLockFile lock(lockPath(folder));
    // Without a history folder the lock could not be taken although nothing runs, so it is tried
    // only when the folder exists. tryLock(0) refuses at once instead of waiting for the emulator
    // to end.
    if (QFileInfo::exists(folder) && (recordsBeingWritten().contains(folder) || !lock.tryLock(0)))
        throw Error(QCoreApplication::translate(
                        "kelvarin", "Nothing was restored: the DOSBox of \"%1\" is running")
                        .arg(project));
    const ProjectHistory history(folder);
    // A restore that was interrupted is completed first, so the new one does not start from
    // half-replaced files.
    history.finishRestore();
    return history.restore(number, chosen, limitBytes);
}

void finishRestores(const StorePaths& paths) {
    const QDir root(paths.historyRoot());
    for (const QString& project : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = root.filePath(project);
        if (!QFileInfo::exists(restoreJournalPath(folder)))
            continue;
        QLockFile lock(lockPath(folder));
        // A project whose lock is held is passed over; begin() and restoreRecord() finish a
        // pending restore themselves.
        if (lock.tryLock(0))
            ProjectHistory(folder).finishRestore();
    }
}

// history_ reads `project` before it is moved into project_, and the lists after it read project_,
// so the class must declare the members in this order. leftOut_ holds the program's own paths,
// which are handed to each look; made_ lists parents before their children.
SessionRecorder::SessionRecorder(const StorePaths& paths, QString project)
    : paths_(paths)
    , history_(paths.historyFolder(project))
    , project_(std::move(project))
    , leftOut_{paths.historyRoot(),      QFileInfo(paths.captureFolder(project_)).path(),
               paths.configDir,          paths.projectListPath,
               paths.projectIndexPath(), paths.renameNotePath}
    , made_{QFileInfo(paths.captureFolder(project_)).path(), paths.captureFolder(project_),
            paths.historyRoot(), history_.folder()} {}

SessionRecorder::~SessionRecorder() {
    // The writer thread uses this object's members, so it must end before they go. It is null when
    // begin() was not called or did not get the lock.
    if (noteWriter_)
        noteWriter_->wait();
}

bool SessionRecorder::isOpen(const StorePaths& paths, const QString& project) {
    const QString folder = paths.historyFolder(project);
    if (recordsBeingWritten().contains(folder))
        return true;
    QLockFile lock(lockPath(folder));
    // The file is looked for first, so asking about a project without a lock creates nothing. A
    // lock gained here is released on return.
    return QFileInfo::exists(lockPath(folder)) && !lock.tryLock(0);
}

bool SessionRecorder::begin(const QList<WritablePlace>& places, const QString& emulator,
                            qint64 limitBytes, const QString& captureFolder) {
    // An end() of the same project in this process may still hold the lock while it writes;
    // without the wait this Start would be refused.
    waitWhileWritten(history_.folder());
    leftOut_ << captureFolder;
    // Keeps only the folders that do not exist yet, which cancel() may remove again, so this must
    // come before the mkpath() calls. Going backwards keeps removeAt() from shifting entries not
    // yet visited.
    for (qsizetype i = made_.size() - 1; i >= 0; --i)
        if (QFileInfo::exists(made_[i]))
            made_.removeAt(i);
    QDir().mkpath(captureFolder);
    if (!QDir().mkpath(history_.folder()))
        throw Error(cannotWriteMessage(history_.folder()));
    lock_ = std::make_unique<QLockFile>(lockPath(history_.folder()));
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    limitBytes_ = limitBytes;
    // Comes before any look, which would otherwise take half-restored files for the state before
    // the session.
    history_.finishRestore();
    // A session still open although the lock was free was left by a run that ended early. It is
    // closed with its own places as they are now, before the new number and look are taken, so its
    // changes are not counted to the new session.
    if (const std::optional<OpenSession> left = history_.openSession();
        left && !history_.finishedAlready(*left)) {
        history_.close(*left, takeLook(left->before.places, leftOut_),
                       QCoreApplication::translate("kelvarin", "unknown: Kelvarin ended first"),
                       limitBytes_);
        recordPlayFacts(paths_, project_, history_.records());
    }
    session_ = {history_.nextNumber(), QDateTime::currentMSecsSinceEpoch(), emulator,
                takeLook(places, leftOut_)};
    // Written while the emulator starts: Start waits for the look only. A
    // look that could not be written loses only the finishing of this
    // record after a kill.
    noteWriter_.reset(QThread::create([this] {
        try {
            // Reads session_ on the other thread, so end(), cancel() and the destructor wait for
            // it first. An exception leaving the thread's function would end the program.
            history_.open(session_);
        } catch (const Error&) {
        }
    }));
    noteWriter_->start();
    return true;
}

// The folders begin() made go again when they are empty: a Start that
// failed leaves the data folder as it was.
void SessionRecorder::cancel() {
    // Needs a begin() that returned true. Waiting first keeps the writer from noting the session
    // after the history has cancelled it.
    noteWriter_->wait();
    history_.cancel();
    lock_.reset();
    QFile::remove(lockPath(history_.folder()));
    // Children go before parents, and rmdir() removes only empty folders, so the lock file has to
    // be gone by now and folders with other content stay.
    for (qsizetype i = made_.size() - 1; i >= 0; --i)
        QDir().rmdir(made_[i]);
}

SessionRecord SessionRecorder::end(const QString& exitStatus) {
    SessionRecord record;
    QString failure;
    // Marked before the event loop below runs, so handlers called from it already find the record
    // being written.
    recordsBeingWritten().insert(history_.folder());
    noteWriter_->wait();
    runAside(
        [&] {
            try {
                record = history_.close(session_, takeLook(session_.before.places, leftOut_),
                                        exitStatus, limitBytes_);
                recordPlayFacts(paths_, project_, history_.records());
            } catch (const Error& error) {
                // An exception cannot cross threads, so its text is carried over and thrown again
                // on the caller's thread, after the lock is released.
                failure = error.message();
            }
        },
        [this] {
            // Done here and not after runAside(): a handler may be waiting in waitWhileWritten()
            // in a loop of its own, and runAside() cannot return until that wait ends.
            recordsBeingWritten().remove(history_.folder());
            lock_.reset();
        });
    if (!failure.isEmpty())
        throw Error(failure);
    return record;
}

} // namespace kelvarin
