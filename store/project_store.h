#pragma once
// The operations the windows use to read and write a data folder. Every call
// opens the files it needs, and every write reaches the disk before it returns
// (atomically: a crash leaves the old or the new file, never a mix). The
// writes that take a Transaction are made by its commit, with the other files
// of the same action.
// Writes that fail throw kelvarin::Error with the texts of store/error.h.

#include "store/ini_file.h"
#include "store/project_drives.h"
#include "store/store_paths.h"
#include "store/transaction.h"

#include <QByteArrayList>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kelvarin {

// What [global] filename reads as when no DOSBox was ever chosen.
inline constexpr char noDosboxChosen[] = "none";

// The project that needs no list entry: start-up shows it, and Delete returns
// to it when there is no other project to return to.
inline constexpr char defaultProjectName[] = "default";
// The caption of the language button, and the language file read, while no
// language file is chosen.
inline constexpr char noLanguageFile[] = "File";

// A project's keys of the project index.
inline constexpr qint64 defaultVersionLimitMb = 1024;

// A program of the project beside its target, started with the project's
// settings and drives in the target's place.
struct ProjectProgram {
    QString name; // as the user reads it ("Setup", "Sound configuration")
    QString path; // absolute, as the target is

    bool operator==(const ProjectProgram&) const = default;
};

struct ProjectEntry {
    QString target;           // [name] filedir, ""
    QString emulator;         // [name] emulator, "" (store/emulator_list.h)
    bool useLanguage = false; // [name] lang
    // lang holds what a write of useLanguage would store, so that writing it
    // back would change nothing.
    bool useLanguageStoredAsWritten = false;
    ProjectDrives drives; // store/drive_keys.h
    // [name] captures: a capture folder the user chose; empty for the data
    // folder's own (StorePaths::captureFolder).
    QString captureFolder;
    // [name] versionlimit: the megabytes the project's versions may take.
    qint64 versionLimitMb = defaultVersionLimitMb;
    // [name] command1, command2, ...: commands Start runs after the target,
    // each as its own -c (a bundle's launcher's, such as exit).
    QStringList commands = {};
    // [name] setup: the program that sets the game up (sound card, controls);
    // empty: none. Older versions do not read it.
    QString setupProgram = {};
    // [name] program1, program1name, program2, ...: the project's other
    // programs, in their order. Older versions do not read them.
    QList<ProjectProgram> otherPrograms = {};
    // [name] languagefolder: what a relative language file of the project's
    // file resolves against (the original's folder, as DOSBox resolves it
    // against the folder of the file naming it); empty: the project file's
    // own. Older versions do not read it.
    QString languageFolder = {};
};

// The project's programs beside its target, the setup program first (named
// setupProgramName).
QList<ProjectProgram> projectPrograms(const ProjectEntry& entry);
// The name the setup program goes by, in `--program` and in the window.
inline constexpr char setupProgramName[] = "Setup";
// The path of the program among `programs` that `name` names (letter case
// ignored), or nothing.
std::optional<QString> programNamed(const QList<ProjectProgram>& programs, const QString& name);

// One value a Save writes, with where it goes.
struct StoredValue {
    QString file;
    QString section;
    QString key;
    QString value;
};

// A project an import creates, with its configuration file's bytes.
struct NewProject {
    QString name; // wanted; a free variant is taken when it is listed
    QByteArray config;
    QString target;
    bool useLanguage = false;
    ProjectDrives drives;
    QString emulator;          // from the emulator list; empty: the default, with no key written
    QString source;            // [name] importedfrom: the path it was imported from; empty: none
    QStringList commands = {}; // ProjectEntry::commands
    QString setupProgram = {}; // ProjectEntry::setupProgram
    QList<ProjectProgram> otherPrograms = {}; // ProjectEntry::otherPrograms
    QString languageFolder = {};               // ProjectEntry::languageFolder
};

// Why the project cannot be stored whatever name it gets (a CR, line feed or
// NUL byte in its target, emulator or drives), or an empty text.
QString newProjectProblem(const NewProject& project);

// Which of `values` cannot be stored (a line break would split its line),
// named with its key and file, or an empty text when all can.
QString storeProblem(const QList<StoredValue>& values);

class ProjectStore {
public:
    explicit ProjectStore(StorePaths paths);
    const StorePaths& paths() const { return paths_; }

    // The project list file, one entry per line, entries as stored bytes.
    // A missing file gives an empty list.
    QByteArrayList loadProjectList() const;
    QByteArray loadProjectListText() const; // the same, as the file's text

    // The reads of one user action, each file read once and each section
    // found once for all its keys: the configuration file whole (empty when
    // there is none), the index up to the end of the project's section.
    QByteArray readConfig(const QString& projectName) const;
    ProjectEntry readProjectEntry(const QString& projectName) const;
    // The index read once, whole, for the entries of many projects: each
    // is then found in memory (projectEntryIn(snapshot.section(name))).
    IniFileSnapshot readIndex() const;
    static ProjectEntry projectEntryIn(const IniFileSection& section);

    bool readUseChosenDosbox() const;                     // [default] file
    QString readDosboxPath() const;                       // [global] filename, noDosboxChosen
    QString readTarget(const QString& projectName) const; // [name] filedir, ""

    void writeLanguageFlag(const QString& projectName, bool set) const;
    void writeUseChosenDosbox(bool set) const;
    void writeDosboxPath(const QString& path) const;
    void writeLanguageFileChoice(const QString& path) const; // [global] langname
    // A Save's keys of the index, in one write of `change`, to the index as
    // it is now; an empty `dosboxPath` leaves the stored one, no `drives` the
    // stored drives and no `emulator` the stored choice (an empty one is the
    // default). `drives` must have no drivesStoreProblem.
    void saveIndexEntry(Transaction& change, const QString& projectName, const QString& target,
                        bool useLanguage, const QString& dosboxPath,
                        const std::optional<ProjectDrives>& drives,
                        const std::optional<QString>& emulator = std::nullopt) const;
    // The values saveIndexEntry writes, in its order, for storeProblem too.
    QList<StoredValue> indexValues(const QString& projectName, const QString& target,
                                   bool useLanguage, const QString& dosboxPath) const;
    // Replaces the project's drives in the index with one write; throws Error
    // with the reason when they cannot be stored or the index not written.
    // The index is changed as it is on disk now.
    void writeDrives(const QString& projectName, const ProjectDrives& drives) const;
    // [name] captures: the capture folder the user chose for the project;
    // an empty `folder` removes the key (the data folder's own again). One
    // write of the index as it is on disk now; throws Error when the folder
    // cannot be stored or the index not written.
    void writeCaptureFolder(const QString& projectName, const QString& folder) const;
    // Creates the config folder when the data folder has none (by any letter
    // case), so a first Save in a new data folder can write its file.
    void createConfigFolder() const;

    // Adds the projects to the list, each under its wanted name or the first
    // free variant of it ("Name (2)", ...): a name is taken when the list, the
    // index or a configuration file holds it. Under the list lock, as one
    // transaction: the new configuration files, then the index, then the
    // list. Returns the names given. Throws Error when a write fails, with
    // every file as it was before.
    // The path each listed project was imported from (its [name]
    // importedfrom key), mapped to the project's name.
    QHash<QString, QString> importSources() const;
    QStringList createProjects(const QList<NewProject>& projects) const;

    // For a name, the file that holds a project of that name whether or not
    // the list names it: its configuration file (found with letter case
    // ignored), else the index when it has a section of that name; an empty
    // text when neither does. The index is read once, by this call.
    std::function<QString(const QString& name)> projectFileHolder() const;

    // The project's configuration file is removed by `change`, when there is
    // one.
    void deleteConfigFile(Transaction& change, const QString& projectName) const;

    // A rename or duplicate, in `change`: project `to` gets a byte copy of
    // `from`'s configuration file (or none when `from` has none), and a copy
    // of `from`'s section of the index in place of any section `to` had;
    // `from`'s file and sections are removed in the same change or kept.
    enum class OriginalProject { Removed, Kept };
    void copyProject(Transaction& change, const QString& from, const QString& to,
                     OriginalProject original) const;
    // A rename that changes only letter case (namesOneProject(from, to)), in
    // `change`: the configuration file takes the new name's letters in one
    // rename (nothing changes where the file system ignores letter case;
    // another file spelled as the new name is refused, before any change);
    // the index's sections of the project take them in their headers.
    void renameProjectCase(Transaction& change, const QString& from, const QString& to) const;

    // Earlier versions noted a rename or duplicate under way in a note
    // beside the list (StorePaths::renameNotePath), so that what a killed one
    // left behind could be told from the user's own files.
    bool hasRenameNote() const;
    // When such a note is left, removes the configuration file and the index
    // section of its project that the list (`listed`) does not hold, each
    // only where it is a byte copy of the listed project's (a file or section
    // that was there before, or that differs, stays), then the note. Call it
    // under the list lock.
    void finishInterruptedRename(const QByteArrayList& listed) const;

private:
    // Removes the configuration file and the index section of `copy` that
    // are byte copies of `original`'s.
    void removeCopy(const QString& copy, const QString& original) const;
    // Removes every section of the project from the index.
    void removeProjectEntry(const QString& projectName) const;

    StorePaths paths_;
};

} // namespace kelvarin
