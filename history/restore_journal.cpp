/*
 * Replaces and removes a set of files, with one record before them and one after, so that a kill
 * leaves a state that can be completed or taken back. The constructor turns the files into steps,
 * begin saves them as text, and commit fills the temporaries, closes the text with a count and
 * then renames and unlinks. finishRestore works from that text alone: readJournal rebuilds the
 * steps and makeStep checks each against the disk. begin has to come before commit, and begun_
 * marks the span in which the destructor takes the work back.
 */
#include "history/restore_journal.h"

#include "history/folder_look.h"
#include "store/error.h"
#include "store/file_io.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvarin {

namespace {

const QByteArray journalHeading = "kelvarin restore journal 1";
const QByteArray writeWord = "write";
const QByteArray removeWord = "remove";
const QByteArray endWord = "end";
const QByteArray temporaryPrefix = ".kelvarin-restore-";

// A slash at position 0, or none at all, gives "/", so "/a" lies in "/" and not in an empty
// folder; "/a/b" gives "/a".
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// A step as the journal names it: temporary and target, or the target alone
// when it is removed. Paths inside the history folder are named by their
// names only, so a data folder moved after a kill is finished where it is.
struct JournalStep {
    QByteArray target;
    QByteArray temporary;
};

// Percent encoding hides spaces, line ends and slashes, so readJournal can split the text at
// spaces and line ends. With the history folder /h, /h/000004.record becomes 000004.record and
// /g/a b becomes %2Fg%2Fa%20b.
QByteArray pathText(const QByteArray& historyFolder, const QByteArray& path) {
    return (folderOf(path) == historyFolder ? nameOf(path) : path).toPercentEncoding();
}

QByteArray pathFromText(const QByteArray& historyFolder, const QByteArray& text) {
    const QByteArray path = QByteArray::fromPercentEncoding(text);
    return path.startsWith('/') ? path : historyFolder + '/' + path;
}

bool isRestoreTemporary(const QByteArray& temporary, const QByteArray& target) {
    static const QRegularExpression name(QStringLiteral("^\\.kelvarin-restore-[0-9]{1,9}$"));
    return folderOf(temporary) == folderOf(target) &&
           name.match(QString::fromLatin1(nameOf(temporary))).hasMatch();
}

bool isRecordName(const QByteArray& name) {
    static const QRegularExpression record(QStringLiteral("^[0-9]{6}\\.record$"));
    return record.match(QString::fromLatin1(name)).hasMatch();
}

// lstat looks at the entry itself, so a symbolic link does not count as regular even when it
// points at a regular file.
bool isRegularFile(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exists(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

// What a step read from disk may replace: a record of the history folder,
// nothing, or a game's regular file whose bytes the versions keep.
bool mayReplace(const QByteArray& historyFolder, const ContentStore& content,
                const QByteArray& target) {
    if (folderOf(target) == historyFolder)
        return isRecordName(nameOf(target));
    if (!exists(target))
        return true;
    return isRegularFile(target) && content.holds(contentHash(target));
}

struct ReadJournal {
    QList<JournalStep> steps;
    bool whole = false;
};

// Reading stops at the first line that does not fit and keeps the steps before it, because an
// unfinished journal still has to name its temporaries for removal.
ReadJournal readJournal(const QByteArray& historyFolder, const QByteArray& text) {
    QList<QByteArray> lines = text.split('\n');
    ReadJournal journal;
    if (lines.isEmpty() || lines.takeFirst() != journalHeading)
        return journal;
    for (const QByteArray& line : std::as_const(lines)) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2 && fields[0] == endWord) {
            // The count catches a last line cut short: with 12 steps, "end 12" cut to "end 1" does
            // not match, and the journal counts as unfinished.
            journal.whole = fields[1] == QByteArray::number(journal.steps.size());
            break;
        }
        if (fields.size() == 3 && fields[0] == writeWord)
            journal.steps.append(
                {pathFromText(historyFolder, fields[2]), pathFromText(historyFolder, fields[1])});
        else if (fields.size() == 2 && fields[0] == removeWord)
            journal.steps.append({pathFromText(historyFolder, fields[1]), {}});
        else
            break;
    }
    return journal;
}

// Makes one step read from disk, if it may be made; a step made already
// (its temporary gone, its file removed) is made again as nothing.
bool makeStep(const QByteArray& historyFolder, const ContentStore& content,
              const JournalStep& step) {
    if (step.temporary.isEmpty()) {
        if (!exists(step.target))
            return true;
        return folderOf(step.target) != historyFolder &&
               mayReplace(historyFolder, content, step.target) &&
               ::unlink(step.target.constData()) == 0;
    }
    // A temporary with a foreign name, or in another folder than its target, is passed over and
    // the target stays as it is.
    if (!isRestoreTemporary(step.temporary, step.target) || !isRegularFile(step.temporary))
        return true;
    return mayReplace(historyFolder, content, step.target) &&
           ::rename(step.temporary.constData(), step.target.constData()) == 0;
}

void syncFoldersOf(const QList<QByteArray>& paths) {
    QSet<QByteArray> folders;
    for (const QByteArray& path : paths)
        folders.insert(folderOf(path));
    for (const QByteArray& folder : std::as_const(folders))
        syncFolderEntries(folder);
}

bool writeSynced(const QString& path, const QByteArray& text, QIODevice::OpenMode mode) {
    QFile file(path);
    // flush hands QFile's own buffer to the system, without which fsync could miss the text; a
    // short write counts as a failure.
    return file.open(mode) && file.write(text) == text.size() && file.flush() &&
           ::fsync(file.handle()) == 0;
}

bool writeNewFile(const QByteArray& path, const QByteArray& bytes) {
    ::unlink(path.constData());
    // O_EXCL makes the open fail if the name exists again after the unlink, so the bytes do not
    // land in a file already there or behind a link.
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    qsizetype written = 0;
    // One call may take only part of the bytes: if the first takes 4096 of 10000, the next starts
    // at offset 4096. An interrupted call is repeated; another error or a zero result ends the
    // loop with written too small.
    while (written < bytes.size()) {
        const ssize_t got =
            ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        written += got;
    }
    // The bytes are synced before the caller may rename the file, else a crash could leave the
    // target's name on partial content. On false the partial file stays for undo to unlink.
    const bool whole = written == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    return whole;
}

} // namespace

QString restoreJournalPath(const QString& historyFolder) {
    return historyFolder + QStringLiteral("/restore.journal");
}

RestoreJournal::RestoreJournal(QString historyFolder, const ContentStore& content,
                               const QList<RestoredFile>& files, const QString& beforeRecord,
                               const QString& afterRecord)
    : folder_(QFile::encodeName(historyFolder))
    , journal_(restoreJournalPath(historyFolder))
    , content_(content) {
    // The position of a step becomes the number in its temporary's name. With two files the before
    // record is 0, the files are 1 and 2, and the after record is 3; a removal takes up a number
    // without using it.
    steps_.append({folder_ + '/' + QFile::encodeName(beforeRecord), {}, {}});
    for (const RestoredFile& file : files)
        steps_.append({file.path, {}, file.hash});
    steps_.append({folder_ + '/' + QFile::encodeName(afterRecord), {}, {}});
    for (qsizetype i = 0; i < steps_.size(); ++i) {
        Step& step = steps_[i];
        // Records carry an empty hash just as removals do, so their position is what gets them a
        // temporary.
        const bool record = i == 0 || i == steps_.size() - 1;
        if (record || !step.hash.isEmpty())
            step.temporary = folderOf(step.target) + '/' + temporaryPrefix + QByteArray::number(i);
    }
}

RestoreJournal::~RestoreJournal() {
    if (begun_)
        undo();
}

void RestoreJournal::undo() {
    // The journal goes last: a kill during these unlinks leaves it to name the temporaries that
    // remain.
    for (const Step& step : std::as_const(steps_))
        if (!step.temporary.isEmpty())
            ::unlink(step.temporary.constData());
    QFile::remove(journal_);
    begun_ = false;
}

void RestoreJournal::begin() {
    QByteArray text = journalHeading + '\n';
    for (const Step& step : std::as_const(steps_))
        text += step.temporary.isEmpty() ? removeWord + ' ' + pathText(folder_, step.target) + '\n'
                                         : writeWord + ' ' + pathText(folder_, step.temporary) +
                                               ' ' + pathText(folder_, step.target) + '\n';
    begun_ = true;
    if (!writeSynced(journal_, text, QIODevice::WriteOnly | QIODevice::Truncate)) {
        undo();
        throw Error(cannotWriteMessage(journal_));
    }
    syncFolderEntries(folder_);
}

QList<QByteArray> RestoreJournal::commit(const QByteArray& beforeText,
                                         const QByteArray& afterText) {
    QList<QByteArray> temporaries;
    for (qsizetype i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        if (step.temporary.isEmpty())
            continue;
        temporaries << step.temporary;
        const bool written = i == 0 ? writeNewFile(step.temporary, beforeText)
                             : i == steps_.size() - 1
                                 ? writeNewFile(step.temporary, afterText)
                                 : content_.copyBeside(step.hash, step.target, step.temporary);
        if (!written) {
            undo();
            throw Error(cannotWriteMessage(QFile::decodeName(step.target)));
        }
    }
    // The names of the temporaries must be on disk before the end line is. Otherwise a whole
    // journal could name one that a crash lost, and makeStep would take it as renamed already.
    syncFoldersOf(temporaries);
    if (!writeSynced(journal_, endWord + ' ' + QByteArray::number(steps_.size()) + '\n',
                     QIODevice::WriteOnly | QIODevice::Append)) {
        undo();
        throw Error(cannotWriteMessage(journal_));
    }
    // From here the restore only goes forward: the destructor must not remove temporaries once
    // targets may have been replaced.
    begun_ = false;
    QList<QByteArray> failed;
    QList<QByteArray> targets;
    for (const Step& step : std::as_const(steps_)) {
        targets << step.target;
        // A file to remove that is gone already counts as made. A failed step does not stop the
        // loop, since the steps before it are not taken back.
        const bool made = step.temporary.isEmpty()
                              ? ::unlink(step.target.constData()) == 0 || errno == ENOENT
                              : ::rename(step.temporary.constData(), step.target.constData()) == 0;
        if (!made) {
            failed << step.target;
            if (!step.temporary.isEmpty())
                ::unlink(step.temporary.constData());
        }
    }
    // The renames and unlinks are synced before the journal goes, so a crash cannot lose both the
    // changes and the text that would repeat them.
    syncFoldersOf(targets);
    QFile::remove(journal_);
    syncFolderEntries(folder_);
    return failed;
}

bool finishRestore(const QString& historyFolder, const ContentStore& content) {
    const QString path = restoreJournalPath(historyFolder);
    const std::optional<QByteArray> text = readWholeFile(path);
    if (!text)
        return false;
    const QByteArray folder = QFile::encodeName(historyFolder);
    // A text without the right heading gives no steps; its file is still removed and the result is
    // true.
    const ReadJournal journal = readJournal(folder, *text);
    QList<QByteArray> targets;
    for (const JournalStep& step : journal.steps) {
        targets << step.target;
        // The result is not needed: a refused step loses its temporary just below, and after a
        // successful rename that unlink finds nothing.
        if (journal.whole)
            makeStep(folder, content, step);
        // What was not made, or may not be, leaves no temporary behind.
        if (!step.temporary.isEmpty() && isRestoreTemporary(step.temporary, step.target))
            ::unlink(step.temporary.constData());
    }
    syncFoldersOf(targets);
    QFile::remove(path);
    syncFolderEntries(folder);
    return true;
}

} // namespace kelvarin
