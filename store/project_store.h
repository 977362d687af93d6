#pragma once
// The operations the windows use to read and write a data folder. Every call
// opens the files it needs, and every write reaches the disk before it returns
// (atomically: a crash leaves the old or the new file, never a mix).
// Writes that fail throw kelvarin::Error with the texts of store/error.h.

#include "store/profile_settings.h"
#include "store/store_paths.h"

#include <QByteArrayList>
#include <QString>

namespace kelvarin {

// The project that needs no list entry: start-up shows it, and Delete returns
// to it when there is no other project to return to.
inline constexpr char defaultProjectName[] = "default";
// The caption of the language button, and the language file read, while no
// language file is chosen.
inline constexpr char noLanguageFile[] = "File";

// What a project's configuration file holds for the window.
struct ProjectConfig {
    ProfileSettings settings;
    QString languageFile; // [dosbox] language, "File"
};

// A project's keys of the project index.
struct ProjectEntry {
    QString target;           // [name] filedir, ""
    bool useLanguage = false; // [name] lang
    // lang holds what a write of useLanguage would store, so that writing it
    // back would change nothing.
    bool useLanguageStoredAsWritten = false;
};

// Everything a Save stores for one project.
struct ProfileSnapshot {
    ProfileSettings settings;
    bool useLanguage = false; // "language" ticked
    QString languageFile;     // caption of the language button ("File" when none)
    QString target;           // the program or folder to start
    QString dosboxPath;       // the chosen DOSBox executable; empty leaves the stored one
};

class ProjectStore {
public:
    explicit ProjectStore(StorePaths paths);
    const StorePaths& paths() const { return paths_; }

    // The project list file, one entry per line, entries as stored bytes.
    // A missing file gives an empty list.
    QByteArrayList loadProjectList() const;
    QByteArray loadProjectListText() const; // the same, as the file's text
    void saveProjectList(const QByteArrayList& entries) const;

    // The reads of one user action, each file read once and each section
    // found once for all its keys: the configuration file whole, the index up
    // to the end of the project's section.
    ProjectConfig loadConfig(const QString& projectName) const;
    ProjectEntry readProjectEntry(const QString& projectName) const;

    bool readUseChosenDosbox() const;                     // [default] file
    QString readDosboxPath() const;                       // [global] filename, "none"
    QString readTarget(const QString& projectName) const; // [name] filedir, ""

    void writeLanguageFlag(const QString& projectName, bool set) const;
    void writeUseChosenDosbox(bool set) const;
    void writeDosboxPath(const QString& path) const;
    void writeLanguageFileChoice(const QString& path) const; // [global] langname
    void saveProfile(const QString& projectName, const ProfileSnapshot& snapshot) const;
    // Which value of `snapshot` saveProfile could not store (a line break
    // would split its line), named with its key and file, or an empty text
    // when it can store them all: asked before a Save's first write.
    QString saveProblem(const QString& projectName, const ProfileSnapshot& snapshot) const;
    // Creates the config folder when the data folder has none (by any letter
    // case), so a first Save in a new data folder can write its file.
    void createConfigFolder() const;

    // Removes the project's configuration file when there is one; a file that
    // cannot be removed stays, silently.
    void deleteConfigFile(const QString& projectName) const;

    // A rename or duplicate: project `to` gets a byte copy of `from`'s
    // configuration file (or none when `from` has none), and a copy of
    // `from`'s section of the index in place of any section `to` had. Each
    // replaces its file atomically; throws Error when it cannot.
    void copyConfigFile(const QString& from, const QString& to) const;
    void copyProjectEntry(const QString& from, const QString& to) const;
    // Removes every section of the project from the index.
    void removeProjectEntry(const QString& projectName) const;

private:
    StorePaths paths_;
};

} // namespace kelvarin
