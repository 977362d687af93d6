#pragma once
// The facade of the program's state: what the main window shows (the
// current project and its draft, the edit state, the project list) and the
// operations it offers on it (start-up, select, New, Save, Cancel, Delete,
// Rename, Duplicate, the two flags that are written at once, the pickers'
// choices, Start, Check), each handed to its use case beside it in session/
// (project_draft.h, project_edits.h, launch_plan.h, project_launch.h,
// emulator_choice.h, project_imports.h, stored_project.h), whose results it
// shows through its signals; it knows no widget. An operation that fails
// throws kelvarin::Error at the failing step; what the steps before it did
// stays done and shown, except that the files one operation changes together
// (Save, Delete, Rename, Duplicate) are one transaction
// (store/transaction.h): none of them changes.

#include "emulator/configuration_harvest.h"
#include "emulator/emulator_recognition.h"
#include "emulator/launch_file.h"
#include "emulator/project_check.h"
#include "emulator/project_config.h"
#include "history/session_history.h"
#include "import/import_planner.h"
#include "import/import_verify.h"
#include "session/edit_state.h"
#include "session/emulator_choice.h"
#include "session/project_draft.h"
#include "session/project_edits.h"
#include "session/project_launch.h"
#include "session/project_library.h"
#include "session/project_list_model.h"
#include "session/settings_table.h"
#include "store/project_store.h"

#include <QObject>

namespace kelvarin {

class ProjectSession : public QObject {
    Q_OBJECT
public:
    explicit ProjectSession(QObject* parent = nullptr);

    const StorePaths& paths() const { return paths_; }
    ProjectListModel* projectList() { return &projectList_; }
    // Favourites, tags, pictures, extras and play time of the projects.
    ProjectLibrary* library() { return &library_; }
    EditState editState() const { return editState_; }
    const QString& currentName() const { return currentName_; }
    const QString& previousName() const { return previousName_; }
    const QString& dosboxPath() const { return dosboxPath_; }
    const QString& target() const { return draft_.target; }
    // The drives shown, which Start mounts.
    const ProjectDrives& drives() const { return draft_.drives; }
    // The drives as last loaded, stored or saved; drives() differs from them
    // while drives of a project not saved yet are held unsaved.
    const ProjectDrives& storedDrives() const { return draft_.savedDrives; }
    // The executable the current project chose; empty for the default.
    const QString& projectEmulator() const { return draft_.emulator; }
    const QString& lastConfirmedFile() const { return lastConfirmedFile_; }
    bool usesChosenDosbox() const { return usesChosenDosbox_; }
    // True when the DOSBox Start would run is not there: a bare name the
    // search path does not find, or a chosen file that is gone.
    bool dosboxMissing() const;
    bool usesLanguage() const { return usesLanguage_; }
    // Whether a Start of project `name` is waiting for its emulator.
    bool isRunning(const QString& name) const { return launch_.isRunning(name); }
    // Emulators being run or asked for their version.
    int runningEmulators() const {
        return launch_.waitDepth() + recognizer_.waitDepth() + checksRunning_;
    }

    // Start-up in `dataFolder`: a change that a killed run left is finished,
    // then the list, "default" and the two flags are read.
    void startUp(const QString& dataFolder);

    // Makes the project of list row `row` (the highlighted one, -1 for none)
    // current. False, with the reason in the status text, when the entry
    // cannot name a project.
    bool select(int row);
    // New was confirmed with `name`: the project is created by the next Save.
    void beginNewProject(const QString& name);
    // Stores the list and the current project with the settings as shown.
    // The list shown becomes the list as stored, with the highlight on the
    // entry of `highlightedRow` (-1 for none), or on the new one.
    void save(const EmulatorSettings& shownSettings, int highlightedRow = -1);
    // Returns to the project shown before the New or the select.
    void cancel();
    // Whether the project shown can be deleted while list row `row` is
    // highlighted; the status text says why not.
    bool mayDelete(int row);
    // Delete, Rename and Duplicate of the project of list row `row`, each
    // one change of the data folder (session/project_edits.h). Delete then
    // shows the project it returns to; Rename writes a desktop shortcut of
    // the project anew for the new name; Duplicate returns the copy's name.
    // With the captures copied, the data folder's capture folder of the
    // project is copied for the new one first (nothing is listed when that
    // fails) and put in place once it is listed.
    void deleteProject(int row);
    void renameProject(int row, const QString& newName);
    using Captures = DuplicateCaptures;
    QString duplicateProject(int row, Captures captures = Captures::Left);
    // The project shown gets `folder` for its captures from its next Start
    // on; an empty one gives it back the data folder's own. Written under
    // the list lock; throws Error when the project is not listed or the
    // index cannot be written.
    void chooseCaptureFolder(const QString& folder);

    // The two flag boxes: a change, by the user or by a load, is shown and
    // stored at once; setting the state they have does nothing.
    void setUsesChosenDosbox(bool ticked);
    void setUsesLanguage(bool ticked);

    // The pickers' results.
    void noteConfirmedFile(const QString& file); // opens next time; its folder becomes current
    void setTarget(const QString& target);
    void chooseDosboxExecutable(const QString& file);
    void chooseLanguageFile(const QString& file);

    // The drives window's result. For a project the list holds (as the data
    // folder holds it now, under the list's lock) they are stored at once in
    // the index. For a project not saved yet (being created, or one the list
    // does not hold, such as "default" before it is listed) they are held as
    // an unsaved edit: shown, used by Start and stored by the next Save, so
    // that no section is written for a project that may never exist. Throws
    // Error, keeping the drives shown, when they cannot be stored. Drives
    // equal to those stored write nothing and drop any held unsaved.
    void setDrives(const ProjectDrives& drives);
    // Shows the stored drives again in place of unsaved ones.
    void discardUnsavedDrives();
    // What is unsaved: the target, the drives, the emulator choice and the
    // settings the window shows, beside their copies as saved.
    const ProjectDraft& draft() const { return draft_; }
    // The window shows the settings of a load or Save as `shown`; a Save
    // notes them itself.
    void noteShownSettings(const EmulatorSettings& shown) { draft_.shownAfterLoad = shown; }
    // Shows the target, drives and emulator choice as stored again.
    void discardUnsavedEdits();
    // The default emulator and those the user added (session/emulator_choice.h),
    // and the project's choice among them. A choice is an unsaved edit until
    // the next Save; the status text names what the chosen emulator will not
    // apply of what Start would run (`unsavedSettings`: the window's settings
    // when they differ from those saved).
    using EmulatorListing = kelvarin::EmulatorListing;
    // Reads the index as stored; writes nothing.
    QList<EmulatorListing> emulators();
    // Adds the executable (from the picker or a drop) to the list.
    void addEmulator(const QString& path);
    void
    chooseProjectEmulator(const QString& path,
                          const std::optional<EmulatorSettings>& unsavedSettings = std::nullopt);

    // Every key the project's emulator reads, asked of it once per executable.
    Learned learnProjectEmulator() const;
    // The settings view's table: the keys `learned` of the project's emulator
    // beside the project's file as saved.
    SettingsTable settingsTable(const LearnedConfiguration& learned, Dialect dialect) const;
    // Writes the settings view's changes into the project's file in one write
    // and shows the project's settings as the file now holds them.
    void changeSettings(const QList<KeyChange>& changes);

    // Start (session/project_launch.h): runs the emulator for the current
    // project with the extra commands and a launch file in the emulator's
    // spelling, and returns when it has ended. Settings the window shows but has not saved go into
    // the launch file of this run only. False, with the reason in the status text, when the
    // emulator was not started.
    // With a `program` (one of programs()' paths) that program starts in the
    // target's place, with the same settings, drives and commands.
    LaunchRequest launchRequest(const QString& extraCommands) const;
    bool start(const QString& extraCommands,
               const std::optional<EmulatorSettings>& unsavedSettings = std::nullopt,
               const std::optional<QString>& program = std::nullopt);
    // The current project's setup program and other programs, as last
    // loaded (a project being created has none).
    const QList<ProjectProgram>& programs() const { return programs_; }

    // Where the emulator writes the current project's captures: the folder
    // the project names, else the data folder's own for it. Start creates it.
    QString captureFolder() const;
    // The records of project `name`'s sessions, oldest first.
    QList<SessionRecord> sessionRecords(const QString& name) const;
    // Brings back the files of project `name` as they were after its record
    // `number` (all, or the absolute paths `files`), first keeping those it
    // replaces as a record of their own, which the status text names.
    // Refused (Error) while the project's DOSBox runs or its record is
    // being written.
    RestoreOutcome restoreSession(const QString& name, int number,
                                  const QList<QByteArray>& files = {});

    // For reads without the window: the data folder, nothing loaded.
    void openForList(const QString& dataFolder) { paths_ = StorePaths::fromStartDir(dataFolder); }

    // Check: asks the emulator Start would run what it makes of the project
    // with the settings as `shown` (the window's, saved or not), or as last
    // saved. The status text names the count of problems, or why there is no
    // check (the check's error).
    ProjectCheck check(const EmulatorSettings& shown);
    ProjectCheck checkSaved();
    // For a Start without the window: makes project `name` of `dataFolder`
    // current as selecting it would, but only reads the data folder (the
    // flags a load shows are not written back), once a change that a killed
    // run left is finished. False, with the reason in
    // the status text, when `name` cannot name a project.
    bool openForStart(const QString& dataFolder, const QString& name);

    // An import created `names`: the list is shown as it is stored now,
    // and the status text names them, or the first few and their count (the
    // import's report lists them all).
    void showImported(const QStringList& names);
    // An install created `name`: the list is shown as it is stored now, and
    // the status text names it.
    void showInstalled(const QString& name);

    // Writes a desktop shortcut that starts the project of list row `row`
    // without the window into the user's applications folder; the status
    // text says where.
    void createDesktopShortcut(int row);

Q_SIGNALS:
    void shownNameChanged(const QString& name);
    void settingsLoaded(const EmulatorSettings& settings);
    void targetChanged(const QString& target);
    void drivesChanged(const ProjectDrives& drives);
    void projectEmulatorChanged(const QString& path); // empty: the default
    // "Dir from DOSBOX" or its executable changed: the default runs another program.
    void defaultEmulatorChanged();
    void usesChosenDosboxChanged(bool ticked);
    void usesLanguageChanged(bool ticked);
    void languageFileChanged(const QString& caption);
    void editStateChanged(EditState state);
    void highlightRequested(int row); // -1: no entry highlighted
    void statusChanged(const QString& text);
    // The last lines an emulator that failed wrote to its error stream;
    // empty once another Start begins.
    void emulatorErrorLinesChanged(const QString& lines);

private:
    ProjectStore store() const { return ProjectStore(paths_); }

    // What a load that finds the language flag unset does with the box.
    enum class UnsetLanguageFlag { LeavesBox, UnticksBox };
    void loadProject(UnsetLanguageFlag unsetFlag);
    void showLanguageChoice(const ProjectEntry& entry, const QString& languageFile,
                            UnsetLanguageFlag unsetFlag);
    void changeUsesLanguage(bool ticked, bool writeNeeded);
    void loadDosboxLocation();
    bool refusesName(const QString& name);
    void showRestoredProject(UnsetLanguageFlag unsetFlag);

    bool showList(const QByteArrayList& entries);
    QString listedName(int row);
    void moveDesktopShortcut(const QString& from, const QString& to);
    void setShownName(const QString& name);
    void setProjectEmulator(const QString& path);
    void showStoredEmulator(const QString& path);
    void setLanguageFile(const QString& caption);
    void setEditState(EditState state);
    void setStatus(const QString& text);
    void showDrives(const ProjectDrives& drives);
    // The drives as a load read them from the index.
    void showStoredDrives(const ProjectDrives& drives);
    void showSettings(const EmulatorSettings& settings);
    ProjectCheck runCheck(const QByteArray& projectFile);
    void warnOfUnlistedValues(const EmulatorSettings& shown);

    StorePaths paths_;
    ProjectLibrary library_{paths_};
    ProjectListModel projectList_;
    EditState editState_ = EditState::Idle;
    QString currentName_;
    QString previousName_;
    QString shownName_ = QString::fromLatin1(defaultProjectName);
    // A confirmed New whose entry the list does not hold yet: a Save that
    // fails after adding it must not add it again.
    bool newEntryPending_ = false;
    bool usesChosenDosbox_ = false;
    bool usesLanguage_ = false;
    QString languageFile_ = QString::fromLatin1(noLanguageFile);
    QString dosboxPath_;
    ProjectDraft draft_;
    QList<ProjectProgram> programs_;
    QString lastConfirmedFile_;
    EmulatorRecognizer recognizer_;
    ProjectLaunch launch_{recognizer_};
    int checksRunning_ = 0;
};

} // namespace kelvarin
