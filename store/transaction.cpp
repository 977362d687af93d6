#include "store/transaction.h"

#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <optional>
#include <system_error>

namespace kelvarin {

namespace {

// The temporaries of a change carry a suffix of their own: replaceFile's
// cleaning (of ".kelvarin-tmp" files, in any process, without the list lock)
// must never remove one that a journal names. Only a change, under the list
// lock, removes those no journal names.
const QLatin1String changeSuffix(".kelvarin-new");

const QByteArray journalHeading = "kelvarin journal 1";

// One step of a journal: a temporary renamed onto its file (Write), a file
// removed (Remove), a file renamed (Move).
struct JournalStep {
    enum class Kind { Write, Remove, Move };
    Kind kind;
    QString from; // the temporary, the file removed, the file renamed
    QString to;   // the file written, the new name; empty for Remove
    QString failure;
};

const QByteArray writeWord = "write";
const QByteArray removeWord = "remove";
const QByteArray moveWord = "move";
const QByteArray endWord = "end";

// Paths are kept relative to the data folder, so a folder moved after a
// kill is finished where it is now, and percent-encoded, so that no blank
// or line end in a name can split a line.
QByteArray journalPathText(const QDir& dataFolder, const QString& path) {
    return QFile::encodeName(dataFolder.relativeFilePath(path)).toPercentEncoding();
}

QString pathFromJournal(const QDir& dataFolder, const QByteArray& text) {
    return QDir::cleanPath(
        dataFolder.absoluteFilePath(QFile::decodeName(QByteArray::fromPercentEncoding(text))));
}

QByteArray journalText(const QDir& dataFolder, const QList<JournalStep>& steps) {
    QByteArray text = journalHeading + '\n';
    for (const JournalStep& step : steps) {
        const QByteArray& word = step.kind == JournalStep::Kind::Write    ? writeWord
                                 : step.kind == JournalStep::Kind::Remove ? removeWord
                                                                          : moveWord;
        text += word + ' ' + journalPathText(dataFolder, step.from);
        if (step.kind != JournalStep::Kind::Remove)
            text += ' ' + journalPathText(dataFolder, step.to);
        text += '\n';
    }
    return text + endWord + ' ' + QByteArray::number(steps.size()) + '\n';
}

bool isFileOrLink(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() || info.isSymLink();
}

// What a journal read from disk may do: rename a temporary of a change onto
// the file it was named for, beside it; remove or rename a project's
// configuration file. Any other step is not this program's and is left out.
bool isChangeTemporaryOf(const QString& temporary, const QString& target) {
    const QFileInfo file(temporary);
    const QFileInfo written(target);
    return file.absolutePath() == written.absolutePath() &&
           file.fileName().startsWith(QLatin1Char('.') + written.fileName() + QLatin1Char('.')) &&
           file.fileName().endsWith(changeSuffix);
}

bool isConfigFile(const StorePaths& paths, const QString& path) {
    const QString configFolder = resolveCaseInsensitive(paths.configDir.chopped(1));
    return QFileInfo(path).absolutePath() == QFileInfo(configFolder).absoluteFilePath() &&
           path.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
}

bool mayMake(const StorePaths& paths, const JournalStep& step) {
    switch (step.kind) {
    case JournalStep::Kind::Write:
        return isChangeTemporaryOf(step.from, step.to);
    case JournalStep::Kind::Remove:
        return isConfigFile(paths, step.from);
    case JournalStep::Kind::Move:
        return isConfigFile(paths, step.from) && isConfigFile(paths, step.to);
    }
    return false;
}

// The steps of a journal, and whether it is whole: its last line names the
// count of the steps before it. A journal cut short was being written when
// its run ended, before any of its steps was made.
struct ReadJournal {
    QList<JournalStep> steps;
    bool whole = false;
};

ReadJournal readJournal(const StorePaths& paths, const QByteArray& text) {
    const QDir dataFolder(paths.startDir);
    QList<QByteArray> lines = text.split('\n');
    ReadJournal journal;
    if (lines.isEmpty() || lines.takeFirst() != journalHeading)
        return journal;
    for (const QByteArray& line : std::as_const(lines)) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2 && fields[0] == endWord) {
            journal.whole = fields[1] == QByteArray::number(journal.steps.size());
            break;
        }
        const bool remove = fields[0] == removeWord;
        if (fields.size() != (remove ? 2 : 3))
            break;
        JournalStep step{remove                   ? JournalStep::Kind::Remove
                         : fields[0] == writeWord ? JournalStep::Kind::Write
                                                  : JournalStep::Kind::Move,
                         pathFromJournal(dataFolder, fields[1]),
                         remove ? QString() : pathFromJournal(dataFolder, fields[2]),
                         {}};
        if (!remove && fields[0] != writeWord && fields[0] != moveWord)
            break;
        step.failure = cannotWriteMessage(remove ? step.from : step.to);
        if (mayMake(paths, step))
            journal.steps.append(step);
    }
    return journal;
}

bool sameFile(const QString& one, const QString& other) {
    std::error_code error;
    return std::filesystem::equivalent(QFileInfo(one).filesystemFilePath(),
                                       QFileInfo(other).filesystemFilePath(), error) &&
           !error;
}

// Makes one step; a step already made (its temporary or its file gone, a
// rename done) is made again as nothing, so a journal can be finished from
// any point. False when the step cannot be made.
bool makeStep(const JournalStep& step) {
    switch (step.kind) {
    case JournalStep::Kind::Write:
        return !isFileOrLink(step.from) || moveFile(step.from, step.to);
    case JournalStep::Kind::Remove:
        return !QFileInfo(step.from).isFile() || QFile::remove(step.from);
    case JournalStep::Kind::Move:
        if (!isFileOrLink(step.from) || sameFile(step.from, step.to))
            return true;
        return !QFileInfo::exists(step.to) && moveFile(step.from, step.to);
    }
    return false;
}

// The folders whose entries the steps changed, synced together.
void syncFoldersOf(const QList<JournalStep>& steps) {
    QStringList folders;
    for (const JournalStep& step : steps) {
        folders.append(QFileInfo(step.from).absolutePath());
        if (!step.to.isEmpty())
            folders.append(QFileInfo(step.to).absolutePath());
    }
    folders.removeDuplicates();
    syncTogether({}, folders);
}

// The journal and its name on disk together.
bool writeJournal(const QString& path, const QByteArray& text, const QString& dataFolder) {
    QFile journal(path);
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        journal.write(text) != text.size() || !journal.flush() ||
        !syncTogether({&journal}, {dataFolder})) {
        journal.close();
        QFile::remove(path);
        return false;
    }
    return true;
}

QString unfinishedMessage(const QString& failure) {
    return QCoreApplication::translate("kelvarin", "%1. The change was not finished; it is "
                                                   "finished by the next change once the file "
                                                   "can be written.")
        .arg(failure);
}

// The steps a commit makes, each checked before the first temporary: a
// folder where a file should be, or a file where its folder should be,
// fails the change with nothing written. Files that hold their new bytes,
// and files to remove or rename that are not there, make no step.
struct Plan {
    QList<PendingFile> files;
    QList<JournalStep> steps;
    QList<qsizetype> fileOfStep; // for each step, its file's index; -1 for none

    void addWrite(const QString& path, const QByteArray& bytes, const QString& failure) {
        const QString target = writeTarget(path);
        if (holdsBytes(target, bytes))
            return;
        const QFileInfo info(target);
        if (info.isDir() || !QFileInfo(info.absolutePath()).isDir())
            throw Error(failure);
        fileOfStep.append(files.size());
        files.append({target, bytes, {}});
        steps.append({JournalStep::Kind::Write, {}, target, failure});
    }
    void addRemove(const QString& path, const QString& failure) {
        if (!QFileInfo(path).isFile())
            return;
        fileOfStep.append(-1);
        steps.append({JournalStep::Kind::Remove, path, {}, failure});
    }
    void addMove(const QString& from, const QString& to, const QString& failure) {
        if (!isFileOrLink(from) || sameFile(from, to))
            return;
        if (QFileInfo::exists(to))
            throw Error(failure);
        fileOfStep.append(-1);
        steps.append({JournalStep::Kind::Move, from, to, failure});
    }

    // Writes and syncs the temporaries, with their folders, and names them
    // in the steps; throws Error when one cannot be written, with none left.
    void writeTemporaries() {
        QStringList folders;
        for (const PendingFile& file : std::as_const(files))
            folders.append(QFileInfo(file.target).absolutePath());
        folders.removeDuplicates();
        for (const QString& folder : std::as_const(folders)) {
            removeStaleTemporaries(folder, changeSuffix);
            removeStaleTemporaries(folder, singleWriteSuffix);
        }
        if (const qsizetype failed = kelvarin::writeTemporaries(files, changeSuffix, folders);
            failed >= 0)
            throw Error(steps[fileOfStep.indexOf(failed)].failure);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            if (fileOfStep[i] >= 0)
                steps[i].from = files[fileOfStep[i]].temporary;
        }
    }

    void removeTemporaries() const {
        for (const PendingFile& file : files)
            QFile::remove(file.temporary);
    }
};

} // namespace

Transaction::Transaction(StorePaths paths)
    : paths_(std::move(paths)) {}

void Transaction::write(const QString& path, QByteArray bytes, const QString& failure) {
    steps_.append({Step::Kind::Write,
                   path,
                   {},
                   std::move(bytes),
                   failure.isEmpty() ? cannotWriteMessage(path) : failure});
}

void Transaction::remove(const QString& path) {
    steps_.append({Step::Kind::Remove, path, {}, {}, cannotWriteMessage(path)});
}

void Transaction::move(const QString& from, const QString& to) {
    steps_.append({Step::Kind::Move, from, to, {}, cannotWriteMessage(to)});
}

void Transaction::commit() {
    Plan plan;
    for (const Step& step : std::exchange(steps_, {})) {
        if (step.kind == Step::Kind::Write)
            plan.addWrite(step.path, step.bytes, step.failure);
        else if (step.kind == Step::Kind::Remove)
            plan.addRemove(step.path, step.failure);
        else
            plan.addMove(step.path, step.to, step.failure);
    }
    if (plan.steps.isEmpty())
        return;
    plan.writeTemporaries();
    const bool journaled = plan.steps.size() > 1;
    const QString journal = journalPath(paths_);
    if (journaled &&
        !writeJournal(journal, journalText(QDir(paths_.startDir), plan.steps), paths_.startDir)) {
        plan.removeTemporaries();
        throw Error(cannotWriteMessage(journal));
    }
    for (const JournalStep& step : std::as_const(plan.steps)) {
        if (makeStep(step))
            continue;
        if (!journaled)
            plan.removeTemporaries();
        throw Error(journaled ? unfinishedMessage(step.failure) : step.failure);
    }
    syncFoldersOf(plan.steps);
    if (journaled)
        QFile::remove(journal);
}

QString journalPath(const StorePaths& paths) {
    return paths.projectIndexBase + QStringLiteral(".journal");
}

void finishChange(const StorePaths& paths) {
    const QString path = journalPath(paths);
    if (!QFileInfo::exists(path))
        return;
    const std::optional<QByteArray> text = readWholeFile(path);
    if (!text)
        throw Error(cannotOpenMessage(path));
    const ReadJournal journal = readJournal(paths, *text);
    for (const JournalStep& step : journal.steps) {
        if (!journal.whole) {
            if (step.kind == JournalStep::Kind::Write)
                QFile::remove(step.from);
        } else if (!makeStep(step)) {
            throw Error(unfinishedMessage(step.failure));
        }
    }
    syncFoldersOf(journal.steps);
    if (!QFile::remove(path))
        throw Error(cannotWriteMessage(path));
}

} // namespace kelvarin
