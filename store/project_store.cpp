/*
 * Reads and writes a project where it is kept: its configuration file, its section of the index
 * and its line in the list. The writers of a single setting change the index at once, while
 * saving, copying, changing letter case and deleting add their files to the caller's Transaction
 * and leave the commit to it. An import runs under a ListUpdate of its own, which holds the list's
 * lock from the choice of names to the write. Paths are matched to existing files ignoring letter
 * case before they are used.
 */
#include "store/project_store.h"

#include "store/drive_keys.h"
#include "store/emulator_list.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/header_search.h"
#include "store/ini_document.h"
#include "store/ini_file.h"
#include "store/line_scanner.h"
#include "store/list_file.h"
#include "store/list_update.h"
#include "store/project_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <filesystem>
#include <optional>

namespace kelvarin {

namespace {

// Section and key names of the configuration file and the project index.
const QString defaultSection = QString::fromLatin1(defaultProjectName);
const QString global = QString::fromLatin1(globalSectionName);
const QString langKey = QStringLiteral("lang");
const QString filedirKey = QStringLiteral("filedir");
const QString capturesKey = QStringLiteral("captures");
// Where an import took the project from; older versions do not read it.
constexpr QByteArrayView importedFromKey("importedfrom");
const QString filenameKey = QStringLiteral("filename");
// The project's own commands, one key each, numbered from 1 in their order;
// older versions do not read them.
QString commandKey(qsizetype number) {
    return QStringLiteral("command%1").arg(number);
}

// The project's setup program and its other programs, each a key of the
// index; older versions do not read them.
const QString setupKey = QStringLiteral("setup");
const QString languageFolderKey = QStringLiteral("languagefolder");
QString programKey(qsizetype number) {
    return QStringLiteral("program%1").arg(number);
}
QString programNameKey(qsizetype number) {
    return QStringLiteral("program%1name").arg(number);
}

// A missing or unreadable configuration file reads as empty bytes, so a caller cannot tell either
// from an empty file.
QByteArray configBytes(const QString& configPath) {
    return readWholeFile(resolveCaseInsensitive(configPath)).value_or(QByteArray());
}

} // namespace

ProjectStore::ProjectStore(StorePaths paths)
    : paths_(std::move(paths)) {}

QByteArrayList ProjectStore::loadProjectList() const {
    return loadListFile(paths_.projectListPath);
}

QByteArray ProjectStore::loadProjectListText() const {
    return loadListText(paths_.projectListPath);
}

QByteArray ProjectStore::readConfig(const QString& projectName) const {
    return configBytes(paths_.configFilePath(projectName));
}

ProjectEntry ProjectStore::readProjectEntry(const QString& projectName) const {
    return projectEntryIn(IniFile(paths_.projectIndexPath()).readSection(projectName));
}

// Reads the index once and hands it out whole, which suits a caller that looks at several
// projects; readProjectEntry goes back to the file for each name.
IniFileSnapshot ProjectStore::readIndex() const {
    return IniFile(paths_.projectIndexPath()).read();
}

// Builds the entry from a section already read. Numbered keys are taken from 1 up to the first
// missing or empty one: with command1, command2 and command4 stored, the entry gets two commands.
// Whoever writes these keys must therefore number them without a gap.
ProjectEntry ProjectStore::projectEntryIn(const IniFileSection& section) {
    const bool useLanguage = section.readFlag(langKey, false);
    ProjectEntry entry{
        section.readString(filedirKey, QString()), projectEmulatorIn(section),       useLanguage,
        section.holdsFlag(langKey, useLanguage),   readDrives(section.iniSection()), {}};
    entry.captureFolder = section.readString(capturesKey, QString());
    // toLongLong gives 0 for an empty or non-numeric text, so such a value, a 0 and a negative
    // number all leave versionLimitMb as the entry starts it.
    const qint64 limit = section.readString(QStringLiteral("versionlimit"), QString()).toLongLong();
    if (limit > 0)
        entry.versionLimitMb = limit;
    for (qsizetype number = 1;; ++number) {
        const QString command = section.readString(commandKey(number), QString());
        if (command.isEmpty())
            break;
        entry.commands.append(command);
    }
    entry.setupProgram = section.readString(setupKey, QString());
    entry.languageFolder = section.readString(languageFolderKey, QString());
    for (qsizetype number = 1;; ++number) {
        const QString path = section.readString(programKey(number), QString());
        if (path.isEmpty())
            break;
        const QString name = section.readString(programNameKey(number), QString());
        // A program stored without a name goes by its file name: a path ending in /GAME/PLAY.EXE
        // is named PLAY.EXE.
        entry.otherPrograms.append({name.isEmpty() ? QFileInfo(path).fileName() : name, path});
    }
    return entry;
}

// The setup program goes first under its fixed name, so programNamed, which takes the first match,
// finds it before another program of the same name.
QList<ProjectProgram> projectPrograms(const ProjectEntry& entry) {
    QList<ProjectProgram> programs;
    if (!entry.setupProgram.isEmpty())
        programs.append({QString::fromLatin1(setupProgramName), entry.setupProgram});
    return programs + entry.otherPrograms;
}

// Letter case does not count. An unknown name gives nothing rather than an empty path, so the
// caller can tell the two apart.
std::optional<QString> programNamed(const QList<ProjectProgram>& programs, const QString& name) {
    for (const ProjectProgram& program : programs)
        if (program.name.compare(name, Qt::CaseInsensitive) == 0)
            return program.path;
    return std::nullopt;
}

bool ProjectStore::readUseChosenDosbox() const {
    return IniFile(paths_.projectIndexPath())
        .readFlag(defaultSection, QStringLiteral("file"), false);
}

QString ProjectStore::readDosboxPath() const {
    return IniFile(paths_.projectIndexPath())
        .readString(global, filenameKey, QString::fromLatin1(noDosboxChosen));
}

// Reads the project's whole section for one value; code that needs more of it does better with the
// entry itself.
QString ProjectStore::readTarget(const QString& projectName) const {
    return readProjectEntry(projectName).target;
}

void ProjectStore::writeLanguageFlag(const QString& projectName, bool set) const {
    IniFile(paths_.projectIndexPath()).writeFlag(projectName, langKey, set);
}

void ProjectStore::writeUseChosenDosbox(bool set) const {
    IniFile(paths_.projectIndexPath()).writeFlag(defaultSection, QStringLiteral("file"), set);
}

void ProjectStore::writeDosboxPath(const QString& path) const {
    IniFile(paths_.projectIndexPath()).writeString(global, filenameKey, path);
}

void ProjectStore::writeLanguageFileChoice(const QString& path) const {
    IniFile(paths_.projectIndexPath()).writeString(global, QStringLiteral("langname"), path);
}

// Replaces the index at once, without a Transaction. The refusal is asked for before the index is
// read, so refused drives leave the file as it is.
void ProjectStore::writeDrives(const QString& projectName, const ProjectDrives& drives) const {
    if (const QString refusal = drivesRefusal(drives); !refusal.isEmpty())
        throw Error(refusal);
    const QString path = resolveCaseInsensitive(paths_.projectIndexPath());
    // A missing index starts as an empty document, but one that exists and cannot be read gives
    // nothing and throws. Taking it as empty would replace the sections of all other projects with
    // these drives.
    std::optional<QByteArray> bytes = QFileInfo::exists(path) ? readWholeFile(path) : QByteArray();
    if (!bytes)
        throw Error(cannotWriteMessage(path));
    IniDocument index(std::move(*bytes));
    // Qualified because the member function of the same name hides the free one that edits the
    // document.
    kelvarin::writeDrives(index, projectName.toLocal8Bit(), drives);
    if (!replaceFile(path, index.bytes()))
        throw Error(cannotWriteMessage(path));
}

// An empty folder removes the key instead of storing an empty value; projectEntryIn then reads the
// missing key as an empty text. A folder that cannot be stored throws before the file is replaced.
void ProjectStore::writeCaptureFolder(const QString& projectName, const QString& folder) const {
    const QString path = resolveCaseInsensitive(paths_.projectIndexPath());
    std::optional<QByteArray> bytes = QFileInfo::exists(path) ? readWholeFile(path) : QByteArray();
    if (!bytes)
        throw Error(cannotWriteMessage(path));
    IniDocument index(std::move(*bytes));
    if (folder.isEmpty())
        index.removeKey(projectName.toLocal8Bit(), capturesKey.toLatin1());
    else if (!writeShownText(index, projectName, capturesKey, folder))
        throw Error(cannotWriteMessage(path));
    if (!replaceFile(path, index.bytes()))
        throw Error(cannotWriteMessage(path));
}

// Edits one copy of the index in memory and hands it to the transaction whole as the last step, so
// an error on the way adds nothing to it. Drives and emulator are optional: without a value the
// stored ones are left alone, while a given value, even an empty one, is passed on to be written.
void ProjectStore::saveIndexEntry(Transaction& change, const QString& projectName,
                                  const QString& target, bool useLanguage,
                                  const QString& dosboxPath,
                                  const std::optional<ProjectDrives>& drives,
                                  const std::optional<QString>& emulator) const {
    const IniFile index(paths_.projectIndexPath());
    const QString path = resolveCaseInsensitive(paths_.projectIndexPath());
    IniDocument document = index.readForWrite();
    for (const StoredValue& value : indexValues(projectName, target, useLanguage, dosboxPath)) {
        if (!writeShownText(document, value.section, value.key, value.value))
            throw Error(cannotWriteMessage(path));
    }
    if (drives)
        kelvarin::writeDrives(document, projectName.toLocal8Bit(), *drives);
    if (emulator && !setProjectEmulator(document, projectName, *emulator))
        throw Error(cannotWriteMessage(path));
    change.write(path, document.bytes());
}

// The executable path is only loaded while "Dir from DOSBOX" is ticked; an
// empty one must not wipe the stored path.
QList<StoredValue> ProjectStore::indexValues(const QString& projectName, const QString& target,
                                             bool useLanguage, const QString& dosboxPath) const {
    const QString index = paths_.projectIndexPath();
    QList<StoredValue> values;
    if (!dosboxPath.isEmpty())
        values.append({index, global, filenameKey, dosboxPath});
    values.append({index, projectName, filedirKey, target});
    values.append({index, projectName, langKey, storedFlagText(useLanguage)});
    return values;
}

namespace {

QByteArray indexFlag(bool set) {
    return set ? QByteArray("1") : QByteArray("0");
}

// The index section of a new project, made on its own so that a batch costs
// no search of the growing index per key.
QByteArray newIndexSection(const QString& name, const NewProject& project) {
    // Each value is tested as it is set or judged beforehand, and one that cannot be stored
    // throws. createProjects calls this before it adds a file to its transaction, which is why the
    // messages can say that nothing was imported.
    IniDocument section;
    if (!section.setValue(name.toLocal8Bit(), filedirKey.toLocal8Bit(),
                          project.target.toLocal8Bit()) ||
        !section.setValue(name.toLocal8Bit(), langKey.toLocal8Bit(),
                          indexFlag(project.useLanguage)) ||
        (!project.emulator.isEmpty() && !setProjectEmulator(section, name, project.emulator)) ||
        (!project.source.isEmpty() &&
         !section.setValue(name.toLocal8Bit(), importedFromKey, QFile::encodeName(project.source))))
        throw Error(QCoreApplication::translate(
                        "kelvarin", "Nothing was imported: the target or the emulator of \"%1\" "
                                    "contains a line break.")
                        .arg(name));
    // The call of writeDrives at the end yields no result to test, so the drives are judged here
    // first.
    if (const QString problem = drivesStoreProblem(project.drives); !problem.isEmpty())
        throw Error(QCoreApplication::translate(
                        "kelvarin", "Nothing was imported: the drives of \"%1\" cannot be "
                                    "stored: %2.")
                        .arg(name, problem));
    const QByteArray section8 = name.toLocal8Bit();
    // The list counts from 0 and the keys from 1: commands[0] is stored as command1, the first key
    // that projectEntryIn asks for.
    for (qsizetype i = 0; i < project.commands.size(); ++i)
        if (!section.setValue(section8, commandKey(i + 1).toLocal8Bit(),
                              project.commands[i].toLocal8Bit()))
            throw Error(QCoreApplication::translate(
                            "kelvarin", "Nothing was imported: a command of \"%1\" contains a "
                                        "line break.")
                            .arg(name));
    // Gathers the outcome of several writes for one message; after the first failure the && skips
    // the rest. An empty language folder or setup program counts as stored and gets no key.
    bool programsStored = (project.languageFolder.isEmpty() ||
                           section.setValue(section8, languageFolderKey.toLocal8Bit(),
                                            QFile::encodeName(project.languageFolder))) &&
                          (project.setupProgram.isEmpty() ||
                           section.setValue(section8, setupKey.toLocal8Bit(),
                                            QFile::encodeName(project.setupProgram)));
    for (qsizetype i = 0; i < project.otherPrograms.size(); ++i)
        programsStored = programsStored &&
                         section.setValue(section8, programKey(i + 1).toLocal8Bit(),
                                          QFile::encodeName(project.otherPrograms[i].path)) &&
                         section.setValue(section8, programNameKey(i + 1).toLocal8Bit(),
                                          project.otherPrograms[i].name.toLocal8Bit());
    if (!programsStored)
        throw Error(QCoreApplication::translate(
                        "kelvarin", "Nothing was imported: a program of \"%1\" contains a line "
                                    "break.")
                        .arg(name));
    kelvarin::writeDrives(section, name.toLocal8Bit(), project.drives);
    return section.bytes();
}

// The configuration file of `name`, else `indexPath` when `index` has a
// section of that name, else an empty text.
QString fileHoldingProject(const StorePaths& paths, const IniDocument& index,
                           const QString& indexPath, const QString& name) {
    // The configuration file is looked for first, so a project that has both is reported by that
    // file, and the index counts only when the file is missing.
    const QString config = resolveCaseInsensitive(paths.configFilePath(name));
    if (QFileInfo::exists(config))
        return config;
    return index.section(name.toLocal8Bit()).exists() ? indexPath : QString();
}

// `index` with `sections` where IniDocument::setValue puts a missing
// section: before the first [autoexec] header, else at the end, on a line of
// their own.
QByteArray withSections(QByteArray index, const QByteArray& sections) {
    // Without an [autoexec] header the sections go at the end. An index that ends in "a=1" with no
    // line end gets a CR LF first, or the new header would join that line; an empty index needs
    // none.
    const qsizetype autoexec = findHeaderLine(index, 0, "autoexec");
    const qsizetype at = autoexec < 0 ? index.size() : autoexec;
    const bool lineStart = at == 0 || index[at - 1] == '\n';
    return index.insert(at, lineStart ? sections : "\r\n" + sections);
}

} // namespace

// Maps the place a project was imported from to the project's name. Only listed projects are asked
// for, so a section left in the index without a list line is passed over. Where two projects share
// a source, the later one in the list stays, as insert replaces the value of an equal key.
QHash<QString, QString> ProjectStore::importSources() const {
    const IniDocument index(
        readWholeFile(resolveCaseInsensitive(paths_.projectIndexPath())).value_or(QByteArray()));
    QHash<QString, QString> sources;
    // A list that cannot be read names no project; the import's own write
    // of it then says why.
    QByteArrayList entries;
    try {
        entries = loadProjectList();
    } catch (const Error&) {
        return sources;
    }
    for (const QByteArray& entry : std::as_const(entries)) {
        const QString name = entryName(entry);
        if (const std::optional<QByteArray> source =
                index.value(name.toLocal8Bit(), importedFromKey);
            source && !source->isEmpty())
            sources.insert(QFile::decodeName(*source), name);
    }
    return sources;
}

QStringList ProjectStore::createProjects(const QList<NewProject>& projects) const {
    // Comes first and lives to the end of the call: the names are chosen against the list it read
    // under the lock, and another ListUpdate cannot change that list before this one is gone.
    ListUpdate update(paths_);
    const QString indexPath = resolveCaseInsensitive(paths_.projectIndexPath());
    // A missing index gives empty bytes, an unreadable one gives nothing and throws below. The
    // index is written back whole from these bytes, so a failed read must not pass for an empty
    // file.
    const std::optional<QByteArray> indexBefore =
        QFileInfo::exists(indexPath) ? readWholeFile(indexPath) : QByteArray();
    if (!indexBefore)
        throw Error(cannotWriteMessage(indexPath));
    const IniDocument index(*indexBefore);
    QSet<QString> listed;
    for (const QByteArray& entry : update.entries())
        listed.insert(projectNameKey(entryName(entry)));
    // configDir ends in a separator, and chopped(1) takes it off to name the folder itself.
    const FolderEntries configFiles(resolveCaseInsensitive(paths_.configDir.chopped(1)));
    const auto configFileName = [&](const QString& name) {
        return QFileInfo(paths_.configFilePath(name)).fileName();
    };
    // A name is taken when it is listed or reserved, but also when an index section or a
    // configuration file of that name exists without a list line. The last two keep a new project
    // from writing over what is there or adding a second section of one name.
    const auto taken = [&](const QString& name) {
        return listed.contains(projectNameKey(name)) || !reservedNameProblem(name).isEmpty() ||
               index.section(name.toLocal8Bit()).exists() ||
               configFiles.containsIgnoringCase(configFileName(name));
    };
    QStringList names;
    QByteArray sections;
    struct NewFile {
        QString name;
        QByteArray bytes;
    };
    QList<NewFile> configs;
    for (const NewProject& project : projects) {
        const QString name = freeNameVariant(project.name, taken);
        // Judged on the chosen name, since shortening and numbering may have changed the wanted
        // one. A throw here still comes before any file is added to the transaction.
        if (const QString problem = projectNameProblem(name); !problem.isEmpty())
            throw Error(problem);
        sections += newIndexSection(name, project);
        configs.append({configFileName(name), project.config});
        // The index and the folder listing show the state before this batch, so a name just chosen
        // has to be noted here. Two new projects called "Quest" become "Quest" and "Quest (2)"
        // this way.
        listed.insert(projectNameKey(name));
        names.append(name);
    }
    // No file matches a free name in any letter case: the paths need no
    // lookup in a folder that each write changes. The configuration files
    // come before the index and the list that name them.
    const bool configFolderMissing =
        !QFileInfo::exists(resolveCaseInsensitive(paths_.configDir.chopped(1)));
    // Has to follow the test for the missing folder, or the cleanup after a failed write could not
    // tell that this call made it. The path is resolved again below, now that the folder exists.
    createConfigFolder();
    const QString configFolder = resolveCaseInsensitive(paths_.configDir.chopped(1));
    for (const NewFile& config : std::as_const(configs))
        update.files().write(configFolder + QLatin1Char('/') + config.name, config.bytes);
    update.files().write(indexPath, withSections(*indexBefore, sections));
    for (const QString& name : std::as_const(names))
        update.entries().append(QFile::encodeName(name));
    try {
        update.write();
    } catch (const Error&) {
        // rmdir removes only an empty folder, so one that still holds files stays. A folder that
        // was there before the import is not touched.
        if (configFolderMissing)
            QDir().rmdir(configFolder);
        throw;
    }
    return names;
}

// The returned function holds its own copies of the paths and of the index as read now, so it does
// not depend on the store and does not see later changes to the index. Configuration files are
// looked up afresh at each call.
std::function<QString(const QString&)> ProjectStore::projectFileHolder() const {
    const QString indexPath = resolveCaseInsensitive(paths_.projectIndexPath());
    const IniDocument index(readWholeFile(indexPath).value_or(QByteArray()));
    return [paths = paths_, index, indexPath](const QString& name) {
        return fileHoldingProject(paths, index, indexPath, name);
    };
}

// Only adds the removal to the transaction; the index section and the list line are left to the
// caller.
void ProjectStore::deleteConfigFile(Transaction& change, const QString& projectName) const {
    change.remove(resolveCaseInsensitive(paths_.configFilePath(projectName)));
}

namespace {

struct SectionSpan {
    qsizetype begin = -1; // its header line's start; -1 when there is none
    qsizetype bodyBegin = -1;
    qsizetype end = -1;
};

// Finds the first section of that name; it runs to the next header of any name or to the end of
// the text. In "[a]", CR LF, "x=1", CR LF, "[b]", section a begins at 0, its body at 5, and it
// ends at 10, where the next header starts.
SectionSpan findSection(QByteArrayView text, QByteArrayView name) {
    SectionSpan span;
    span.begin = findHeaderLine(text, firstLineStart(text), name);
    if (span.begin < 0)
        return span;
    LineSpan header;
    LineScanner(text, span.begin).next(header);
    span.bodyBegin = header.end;
    span.end = findAnyHeaderLine(text, header.end);
    if (span.end < 0)
        span.end = text.size();
    return span;
}

// Removes duplicates of the section too. A removal shifts the bytes behind it, so each search
// starts from the top instead of reusing an offset.
void removeSections(QByteArray& text, QByteArrayView name) {
    for (SectionSpan span = findSection(text, name); span.begin >= 0;
         span = findSection(text, name))
        text.remove(span.begin, span.end - span.begin);
}

// An empty text counts as ended, so copyProject adds no blank line before a first section or into
// an empty body.
bool endsLine(QByteArrayView text) {
    return text.isEmpty() || text.endsWith('\n') || text.endsWith('\r');
}

void replaceOrThrow(const QString& path, QByteArrayView bytes) {
    if (!replaceFile(path, bytes))
        throw Error(cannotWriteMessage(path));
}

} // namespace

// The copy of the index section goes at the end of the index with its
// lines as they are.
void ProjectStore::copyProject(Transaction& change, const QString& from, const QString& to,
                               OriginalProject original) const {
    // Both names must belong to different projects. If they differed only in letter case, the two
    // paths could lead to one file, which would be written and then removed; renameProjectCase is
    // there for that change.
    const QString source = resolveCaseInsensitive(paths_.configFilePath(from));
    const QString target = resolveCaseInsensitive(paths_.configFilePath(to));
    // Without a readable source file the target is removed, so that the new project does not take
    // over a configuration file left under its name.
    if (const std::optional<QByteArray> bytes = readWholeFile(source))
        change.write(target, *bytes);
    else
        change.remove(target);
    if (original == OriginalProject::Removed)
        change.remove(source);
    const QString path = resolveCaseInsensitive(paths_.projectIndexPath());
    const QByteArray before = readWholeFile(path).value_or(QByteArray());
    QByteArray after = before;
    // Sections already under the new name are dropped from the new text, while the original is
    // looked up in the unchanged one, whose offsets this removal does not shift.
    removeSections(after, to.toLocal8Bit());
    const SectionSpan copied = findSection(before, from.toLocal8Bit());
    // Copying A to B in an index that holds "[A]", CR LF, "filedir=x" with no line end: the body
    // and the index each get a CR LF, then "[B]" and the body follow on lines of their own.
    // Without these line ends the new header would join the last line, and a later section would
    // join the body. A project without a section gets no copy.
    if (copied.begin >= 0) {
        QByteArray body = before.sliced(copied.bodyBegin, copied.end - copied.bodyBegin);
        if (!endsLine(body))
            body += "\r\n";
        if (!endsLine(after))
            after += "\r\n";
        after += '[' + to.toLocal8Bit() + "]\r\n" + body;
    }
    // The copy just added carries the new name, so this takes away only the original. In the
    // example above, "[B]" and its one line are what remains.
    if (original == OriginalProject::Removed)
        removeSections(after, from.toLocal8Bit());
    change.write(path, after);
}

// Writes the index at once, without a Transaction. When no section has the name nothing is
// written, so a missing index is not created.
void ProjectStore::removeProjectEntry(const QString& projectName) const {
    const QString path = resolveCaseInsensitive(paths_.projectIndexPath());
    const QByteArray before = readWholeFile(path).value_or(QByteArray());
    QByteArray after = before;
    removeSections(after, projectName.toLocal8Bit());
    if (after != before)
        replaceOrThrow(path, after);
}

bool ProjectStore::hasRenameNote() const {
    return QFileInfo::exists(paths_.renameNotePath);
}

namespace {

// The body of the only section `name` of the index; nothing when there is
// none or more than one.
std::optional<QByteArray> onlySectionBody(const QByteArray& index, QByteArrayView name) {
    // A body ends at the next header of any name, so a second section of this name can only start
    // at span.end or later.
    const SectionSpan span = findSection(index, name);
    if (span.begin < 0 || findHeaderLine(index, span.end, name) >= 0)
        return std::nullopt;
    return index.sliced(span.bodyBegin, span.end - span.bodyBegin);
}

} // namespace

// The note names the project before and after; the list tells which of the
// two the operation reached. With both listed (a duplicate done) or neither
// (a later Delete) there is nothing to tell apart. A note that names no two
// projects is only removed.
void ProjectStore::finishInterruptedRename(const QByteArrayList& listed) const {
    const std::optional<QByteArray> note = readWholeFile(paths_.renameNotePath);
    if (!note)
        return;
    const QList<QByteArray> names = note->split('\n');
    // The note holds two names, each followed by a line feed, so split gives three parts with an
    // empty last one. A note cut off before its second line feed has fewer parts and fails this
    // test.
    if (names.size() == 3 && names[2].isEmpty()) {
        const QString from = QString::fromLocal8Bit(names[0]);
        const QString to = QString::fromLocal8Bit(names[1]);
        const bool fromListed = listNamesProject(listed, from);
        // Exactly one of the two may be listed: that one is the project, the other the copy to
        // remove. With "Quest" listed and a note of "Quest" and "Quest II", the leftovers of
        // "Quest II" go; with only "Quest II" listed, those of "Quest" do.
        if (projectNameProblem(from).isEmpty() && projectNameProblem(to).isEmpty() &&
            !namesOneProject(from, to) && fromListed != listNamesProject(listed, to))
            removeCopy(fromListed ? to : from, fromListed ? from : to);
    }
    // Comes last: if removeCopy throws or the run ends before this line, the note is still there
    // for another try.
    QFile::remove(paths_.renameNotePath);
}

// Removes a leftover only where it equals the original byte for byte, and judges the file and the
// index section separately. One that differs may hold data found nowhere else, so it stays.
void ProjectStore::removeCopy(const QString& copy, const QString& original) const {
    const QString copyFile = resolveCaseInsensitive(paths_.configFilePath(copy));
    const std::optional<QByteArray> copyBytes = readWholeFile(copyFile);
    if (copyBytes &&
        copyBytes == readWholeFile(resolveCaseInsensitive(paths_.configFilePath(original))))
        QFile::remove(copyFile);
    const QByteArray index =
        readWholeFile(resolveCaseInsensitive(paths_.projectIndexPath())).value_or(QByteArray());
    const std::optional<QByteArray> copySection = onlySectionBody(index, copy.toLocal8Bit());
    // A name without a section, or with several, gives nothing, and two such results would compare
    // equal; the first test rules that out.
    if (copySection && copySection == onlySectionBody(index, original.toLocal8Bit()))
        removeProjectEntry(copy);
}

// The configuration file takes the new letters in one rename (nothing
// changes where the file system ignores letter case); only the names
// between the index's header brackets change.
void ProjectStore::renameProjectCase(Transaction& change, const QString& from,
                                     const QString& to) const {
    const QString source = resolveCaseInsensitive(paths_.configFilePath(from));
    const QString target =
        QFileInfo(source).dir().filePath(QFileInfo(paths_.configFilePath(to)).fileName());
    // Where the file system ignores letter case, both paths lead to the same file, equivalent
    // answers true and the rename goes on. Two different files stop it before anything is added to
    // the transaction; otherwise the move would meet a file that belongs to the other spelling.
    if (QFileInfo(source).isFile() && QFileInfo::exists(target)) {
        std::error_code error;
        if (!std::filesystem::equivalent(QFileInfo(source).filesystemFilePath(),
                                         QFileInfo(target).filesystemFilePath(), error) &&
            !error)
            throw Error(QCoreApplication::translate(
                            "kelvarin", "Nothing was renamed: another configuration file, %1, is "
                                        "spelled as the new name.")
                            .arg(target));
    }
    if (QFileInfo(source).isFile())
        change.move(source, target);
    const QString path = resolveCaseInsensitive(paths_.projectIndexPath());
    QByteArray index = readWholeFile(path).value_or(QByteArray());
    const QByteArray name = to.toLocal8Bit();
    LineSpan header;
    // Renames each section of the old name, duplicates included. The search goes on behind the
    // header just changed, since starting at the same line again could find it once more under its
    // new letters.
    for (qsizetype at = findHeaderLine(index, firstLineStart(index), from.toLocal8Bit()); at >= 0;
         at = findHeaderLine(index, header.end, from.toLocal8Bit())) {
        // For "[quest]" at offset 0, open is 0 and close is 6, so the 5 bytes from offset 1 on are
        // replaced. Bytes outside the brackets stay as they are.
        const qsizetype open = index.indexOf('[', at);
        const qsizetype close = index.indexOf(']', open);
        index.replace(open + 1, close - open - 1, name);
        // Scanned after the replacement, because letters in another case may take a different
        // number of bytes and move the end of the line.
        LineScanner(index, at).next(header);
    }
    change.write(path, index);
}

namespace {

// Tried on an empty document: the same rules as the real write, none of its
// cost.
bool storable(const StoredValue& stored) {
    IniDocument trial;
    return trial.setValue(stored.section.toLocal8Bit(), stored.key.toLocal8Bit(),
                          stored.value.toLocal8Bit());
}

} // namespace

// Answers with a phrase to be set into a longer message, not with a full sentence, and stops at
// the first problem. The target is tested as the local 8-bit bytes that newIndexSection stores,
// not as the text given.
QString newProjectProblem(const NewProject& project) {
    const QByteArray target = project.target.toLocal8Bit();
    const QByteArray emulator = project.emulator.toLocal8Bit();
    if (const QString splitter = lineSplitterIn(target); !splitter.isEmpty())
        return QCoreApplication::translate("kelvarin", "its target \"%1\" holds %2")
            .arg(project.target, splitter);
    if (const QString splitter = lineSplitterIn(emulator); !splitter.isEmpty())
        return QCoreApplication::translate("kelvarin", "its emulator \"%1\" holds %2")
            .arg(project.emulator, splitter);
    if (const QString problem = drivesStoreProblem(project.drives); !problem.isEmpty())
        return QCoreApplication::translate("kelvarin", "its drives cannot be stored: %1")
            .arg(problem);
    // The setup program joins a copy of the list under its fixed name, so the loop below judges
    // its path like those of the others.
    QList<ProjectProgram> programs = project.otherPrograms;
    if (!project.setupProgram.isEmpty())
        programs.prepend({QString::fromLatin1(setupProgramName), project.setupProgram});
    for (const ProjectProgram& program : programs)
        for (const QString& text : {program.name, program.path})
            if (const QString splitter = lineSplitterIn(text.toLocal8Bit()); !splitter.isEmpty())
                return QCoreApplication::translate("kelvarin", "its program \"%1\" holds %2")
                    .arg(text, splitter);
    return {};
}

// The message says that nothing was saved, so this has to be asked before the first value is
// written. It names the first value that fails and does not look at the rest.
QString storeProblem(const QList<StoredValue>& values) {
    for (const StoredValue& stored : values) {
        if (!storable(stored))
            return QCoreApplication::translate(
                       "kelvarin", "Nothing was saved: the value of \"%1\" in [%2] of %3 cannot be "
                                   "stored, it contains a line break.")
                .arg(stored.key, stored.section, stored.file);
    }
    return {};
}

void ProjectStore::createConfigFolder() const {
    // The folder is looked for in any letter case first, so that a file system that tells cases
    // apart does not get a second one beside it. mkpath also makes missing parent folders.
    const QString folder = paths_.configDir.chopped(1);
    if (!QFileInfo::exists(resolveCaseInsensitive(folder)))
        QDir().mkpath(folder);
}

} // namespace kelvarin
