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

void removeTemporaries(const QList<PendingFile>& files) {
    for (const PendingFile& file : files)
        QFile::remove(file.temporary);
}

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

// Everything that can be checked is checked before the first temporary:
// a folder where a file should be, or a file where its folder should be,
// fails the change with nothing written.
void Transaction::commit() {
    const QList<Step> steps = std::exchange(steps_, {});
    QList<PendingFile> files;
    QList<JournalStep> journal;
    QList<qsizetype> fileOfStep; // for each journal step, its file's index; -1 for none
    for (const Step& step : steps) {
        if (step.kind == Step::Kind::Write) {
            const QString target = writeTarget(step.path);
            if (holdsBytes(target, step.bytes))
                continue;
            const QFileInfo info(target);
            if (info.isDir() || !QFileInfo(info.absolutePath()).isDir())
                throw Error(step.failure);
            fileOfStep.append(files.size());
            files.append({target, step.bytes, {}});
            journal.append({JournalStep::Kind::Write, {}, target, step.failure});
        } else if (step.kind == Step::Kind::Remove) {
            if (!QFileInfo(step.path).isFile())
                continue;
            fileOfStep.append(-1);
            journal.append({JournalStep::Kind::Remove, step.path, {}, step.failure});
        } else {
            if (!isFileOrLink(step.path) || sameFile(step.path, step.to))
                continue;
            if (QFileInfo::exists(step.to))
                throw Error(step.failure);
            fileOfStep.append(-1);
            journal.append({JournalStep::Kind::Move, step.path, step.to, step.failure});
        }
    }
    if (journal.isEmpty())
        return;
    QStringList folders;
    for (const PendingFile& file : std::as_const(files))
        folders.append(QFileInfo(file.target).absolutePath());
    folders.removeDuplicates();
    for (const QString& folder : std::as_const(folders)) {
        removeStaleTemporaries(folder, changeSuffix);
        removeStaleTemporaries(folder, singleWriteSuffix);
    }
    // The temporaries' names last with their bytes, before the journal
    // names them.
    if (const qsizetype failed = writeTemporaries(files, changeSuffix, folders); failed >= 0)
        throw Error(journal[fileOfStep.indexOf(failed)].failure);
    for (qsizetype i = 0; i < journal.size(); ++i) {
        if (fileOfStep[i] >= 0)
            journal[i].from = files[fileOfStep[i]].temporary;
    }
    const bool journaled = journal.size() > 1;
    const QString journalFile = journalPath(paths_);
    if (journaled &&
        !writeJournal(journalFile, journalText(QDir(paths_.startDir), journal), paths_.startDir)) {
        removeTemporaries(files);
        throw Error(cannotWriteMessage(journalFile));
    }
    for (const JournalStep& step : std::as_const(journal)) {
        if (makeStep(step))
            continue;
        if (!journaled) {
            removeTemporaries(files);
            throw Error(step.failure);
        }
        throw Error(unfinishedMessage(step.failure));
    }
    syncFoldersOf(journal);
    if (journaled)
        QFile::remove(journalFile);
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
