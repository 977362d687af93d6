#include "session/project_session.h"

#include "session/session_recorder.h"

#include "launcher/program_path.h"
#include "session/desktop_shortcut.h"
#include "session/emulator_check.h"
#include "session/project_edits.h"
#include "session/stored_project.h"
#include "store/drive_keys.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/list_update.h"
#include "store/project_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <algorithm>
#include <optional>
#include <utility>

namespace kelvarin {

ProjectSession::ProjectSession(QObject* parent)
    : QObject(parent) {
    connect(&launch_, &ProjectLaunch::statusChanged, this, &ProjectSession::statusChanged);
    connect(&launch_, &ProjectLaunch::emulatorErrorLinesChanged, this,
            &ProjectSession::emulatorErrorLinesChanged);
}

void ProjectSession::startUp(const QString& dataFolder) {
    paths_ = StorePaths::fromStartDir(dataFolder);
    finishEarlierChange(paths_);
    LaunchFiles::removeLeftOver();
    projectList_.setListText(store().loadProjectListText());
    // The configuration file of "default" is read even when the list lacks
    // it; its target is not loaded until it is selected. Its drives are:
    // the drives window and Start act on the drives stored for the project
    // the window holds, so an OK there cannot replace drives never shown.
    const QString name = QString::fromLatin1(defaultProjectName);
    const ProjectConfig config = loadConfig(store(), name);
    showSettings(config.settings);
    loadDosboxLocation();
    currentName_ = name;
    const ProjectEntry entry = store().readProjectEntry(name);
    programs_ = projectPrograms(entry);
    showLanguageChoice(entry, config.languageFile, UnsetLanguageFlag::LeavesBox);
    showStoredDrives(entry.drives);
    showStoredEmulator(entry.emulator);
    // The highlight shows the project the window holds, or nothing when the
    // list does not hold it; a listed one can be saved and deleted at once.
    const int row = projectList_.rowNaming(name);
    Q_EMIT highlightRequested(row);
    if (row >= 0)
        setEditState(EditState::Selected);
}

// An entry that cannot name a project (another program may have written the
// list file) is not made current: its name would lead outside the config
// folder or into another project's section of the index.
bool ProjectSession::select(int row) {
    if (row < 0) {
        previousName_ = currentName_;
        throw Error(listIndexMessage(-1));
    }
    const QByteArray entry = projectList_.entryBytes(row);
    if (const QString problem = listEntryProblem(entry); !problem.isEmpty()) {
        setStatus(cannotOpenMessage(projectList_.entryText(row), problem));
        return false;
    }
    previousName_ = currentName_;
    currentName_ = entryName(entry);
    setStatus(QString()); // what was said of the project before is not said of this one
    setShownName(currentName_);
    loadProject(UnsetLanguageFlag::UnticksBox);
    setEditState(EditState::Selected);
    return true;
}

void ProjectSession::beginNewProject(const QString& name) {
    currentName_ = name;
    previousName_ = shownName_;
    setShownName(currentName_);
    programs_.clear();
    newEntryPending_ = true;
    setEditState(EditState::Creating);
    setStatus(
        QCoreApplication::translate("kelvarin", "New project \"%1\": Save creates it").arg(name));
}

// Every value is checked before the first write, so a Save that cannot
// store one writes nothing. The list, the index and the configuration file
// are changed as the data folder holds them now, under the list's lock, in
// one transaction: a Save that fails (a New whose file cannot be written)
// leaves the list as it was and the window's edits as they are.
// The index gets the drives in the same write as the Save's other keys: a
// project being created the drives shown, in place of any that an earlier
// project of its name left in its section; any other project only drives
// held unsaved.
void ProjectSession::save(const EmulatorSettings& shownSettings, int highlightedRow) {
    setShownName(currentName_);
    const bool created = editState_ == EditState::Creating;
    const std::optional<ProjectDrives> savedDrives =
        created || draft_.drivesUnsaved() ? std::optional(draft_.drives) : std::nullopt;
    const ProjectSave snapshot{shownSettings, usesLanguage_, languageFile_,  draft_.target,
                               dosboxPath_,   savedDrives,   draft_.emulator};
    if (const QString problem = saveProblem(store(), currentName_, snapshot); !problem.isEmpty())
        throw Error(problem);
    const ProjectListModel::EntryRef highlighted = projectList_.entryRef(highlightedRow);
    store().createConfigFolder();
    const QByteArrayList saved =
        saveProject(store(), currentName_, snapshot, [this](QByteArrayList& entries) {
            // Another window may have listed the name since the name dialog.
            if (!newEntryPending_)
                return;
            if (listNamesProject(entries, currentName_))
                throw Error(nameListedMessage(currentName_));
            entries.append(QFile::encodeName(currentName_));
        });
    newEntryPending_ = false;
    const QByteArray savedEntry = QFile::encodeName(currentName_);
    if (showList(saved) || created)
        Q_EMIT highlightRequested(created ? static_cast<int>(saved.lastIndexOf(savedEntry))
                                          : ProjectListModel::rowOf(saved, highlighted));
    draft_.savedTarget = draft_.target;
    draft_.savedDrives = draft_.drives;
    draft_.savedEmulator = draft_.emulator;
    draft_.shownAfterLoad = shownSettings;
    setEditState(EditState::Selected);
    setStatus(QCoreApplication::translate("kelvarin", "Saved \"%1\"").arg(currentName_));
    warnOfUnlistedValues(shownSettings);
}

void ProjectSession::showSettings(const EmulatorSettings& settings) {
    draft_.savedSettings = settings;
    Q_EMIT settingsLoaded(settings);
}

// Only what the emulator already told (the cache of a check or of its keys):
// a Save never waits for an emulator, and refuses nothing.
void ProjectSession::warnOfUnlistedValues(const EmulatorSettings& shown) {
    const EmulatorSettings stored = std::exchange(draft_.savedSettings, shown);
    const LaunchRequest request = launchRequest(QString());
    if (lacksChosenDosbox(request))
        return;
    const std::optional<Learned> learned = cachedConfiguration(launchProgram(request));
    if (!learned)
        return;
    if (const QStringList values = unlistedValues(*learned, stored, shown); !values.isEmpty())
        setStatus(QCoreApplication::translate("kelvarin", "Saved; %1 lists other values: %2")
                      .arg(learned->identity.label(), values.join(QStringLiteral("; "))));
}

bool ProjectSession::dosboxMissing() const {
    const QString program = launchProgram(launchRequest(QString()));
    return namesNoFolder(program) ? executablePath(program).isEmpty()
                                  : !QFileInfo(program).isFile();
}

ProjectCheck ProjectSession::check(const EmulatorSettings& shown) {
    return runCheck(configAfterSave(store(), currentName_,
                                    {shown, usesLanguage_, languageFile_, draft_.target,
                                     dosboxPath_, std::nullopt, std::nullopt}));
}

ProjectCheck ProjectSession::checkSaved() {
    return runCheck(store().readConfig(currentName_));
}

ProjectCheck ProjectSession::runCheck(const QByteArray& projectFile) {
    ++checksRunning_;
    const auto finished = qScopeGuard([this] { --checksRunning_; });
    const ProjectCheck check =
        checkWithEmulator(paths_, currentName_, launchRequest(QString()), projectFile);
    setStatus(check.error.isEmpty() ? checkSummaryText(check) : check.error);
    return check;
}

void ProjectSession::cancel() {
    const QString dropped = currentName_;
    currentName_ = previousName_;
    showRestoredProject(UnsetLanguageFlag::LeavesBox);
    setStatus(QCoreApplication::translate("kelvarin", "\"%1\" not created; back to \"%2\"")
                  .arg(dropped, currentName_));
}

// A highlighted entry that names another project than the one shown (possible
// after a Cancel and a Save) is not deleted: the entry would go from the list
// while the shown project's file is removed.
bool ProjectSession::mayDelete(int row) {
    if (row >= 0 && projectList_.entryText(row) != currentName_) {
        setStatus(QCoreApplication::translate("kelvarin",
                                              "\"%1\" is not deleted: select it in the list first")
                      .arg(currentName_));
        return false;
    }
    return true;
}

// After the deletion the window shows the project it returned to, loaded from
// the store, so that no later Save, Delete or autoexec edit reaches another
// project's files with the deleted project's settings. Where there is no such
// project, or it is the deleted one, it returns to "default". A list that
// cannot be written leaves the deleted project current, as the window shows it.
void ProjectSession::deleteProject(int row) {
    const QString deleted = currentName_;
    const ListChange change = deleteListed(paths_, projectList_.entryRef(row), deleted);
    if (showList(change.entries) || row >= 0)
        Q_EMIT highlightRequested(-1);
    currentName_ = previousName_;
    if (currentName_.isEmpty() || currentName_ == deleted)
        currentName_ = QString::fromLatin1(defaultProjectName);
    showRestoredProject(UnsetLanguageFlag::UnticksBox);
    setStatus(QCoreApplication::translate("kelvarin", "Deleted \"%1\"").arg(deleted));
}

// The name of list row `row` as the list file holds it now; throws Error
// when the entry cannot name a project or is no longer listed.
QString ProjectSession::listedName(int row) {
    if (row < 0)
        throw Error(listIndexMessage(row));
    const QByteArray entry = projectList_.entryBytes(row);
    if (const QString problem = listEntryProblem(entry); !problem.isEmpty())
        throw Error(QCoreApplication::translate("kelvarin", "\"%1\" cannot be changed: %2")
                        .arg(projectList_.entryText(row), problem));
    return entryName(entry);
}

void ProjectSession::renameProject(int row, const QString& newName) {
    const QString oldName = listedName(row);
    if (const QString problem = projectNameProblem(newName); !problem.isEmpty())
        throw Error(problem);
    if (const QString problem = reservedNameProblem(newName); !problem.isEmpty())
        throw Error(problem);
    if (SessionRecorder::isOpen(paths_, oldName))
        throw Error(QCoreApplication::translate(
                        "kelvarin", "Nothing was renamed: the DOSBox of \"%1\" is running")
                        .arg(oldName));
    const ListChange change = renameListed(paths_, projectList_.entryRef(row), oldName, newName);
    showList(change.entries);
    Q_EMIT highlightRequested(change.row);
    for (QString* name : {&currentName_, &previousName_}) {
        if (namesOneProject(*name, oldName))
            *name = newName;
    }
    setShownName(currentName_);
    setStatus(
        QCoreApplication::translate("kelvarin", "Renamed \"%1\" to \"%2\"").arg(oldName, newName));
    moveDesktopShortcut(oldName, newName);
}

QString ProjectSession::duplicateProject(int row, Captures captures) {
    const QString source = listedName(row);
    const DuplicateChange change =
        duplicateListed(paths_, projectList_.entryRef(row), source, captures);
    showList(change.entries);
    Q_EMIT highlightRequested(change.row);
    return change.copy;
}

// A shortcut of the old name would start nothing: it is written for the new
// name and removed, or named as stale when that fails.
void ProjectSession::moveDesktopShortcut(const QString& from, const QString& to) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString program = QCoreApplication::applicationFilePath();
    const QString old = QDir(folder).filePath(shortcutFileName({program, paths_.startDir, from}));
    if (!QFileInfo::exists(old))
        return;
    try {
        const QString written = writeShortcut({program, paths_.startDir, to}, folder);
        if (written != old)
            QFile::remove(old);
        setStatus(QCoreApplication::translate("kelvarin", "Desktop shortcut for \"%1\" is now %2")
                      .arg(to, written));
    } catch (const Error& error) {
        setStatus(QCoreApplication::translate(
                      "kelvarin", "The desktop shortcut %1 still starts \"%2\", which is gone: %3")
                      .arg(old, from, error.message()));
    }
}

// Shows the list as the list file holds it; true when that changed it.
bool ProjectSession::showList(const QByteArrayList& entries) {
    if (entries == projectList_.entries())
        return false;
    projectList_.setEntries(entries);
    return true;
}

// The three file pickers share one dialog: it opens with the file last
// confirmed in any of them, and confirming a file makes its folder the
// current directory, which the emulator inherits.
void ProjectSession::noteConfirmedFile(const QString& file) {
    lastConfirmedFile_ = file;
    QDir::setCurrent(QFileInfo(file).absolutePath());
}

void ProjectSession::setTarget(const QString& target) {
    draft_.target = target;
    Q_EMIT targetChanged(draft_.target);
}

void ProjectSession::chooseDosboxExecutable(const QString& file) {
    dosboxPath_ = file;
    store().writeDosboxPath(dosboxPath_);
    Q_EMIT defaultEmulatorChanged();
}

// Written first: when the write fails the caption keeps its old text.
void ProjectSession::chooseLanguageFile(const QString& file) {
    store().writeLanguageFileChoice(file);
    setLanguageFile(file);
}

// Taken as the window shows it now, saved or not; only the emulator settings
// come from the configuration file as last saved.
LaunchRequest ProjectSession::launchRequest(const QString& extraCommands) const {
    return {usesChosenDosbox_,
            dosboxPath_,
            draft_.target,
            resolveCaseInsensitive(paths_.configFilePath(currentName_)),
            extraCommands,
            draft_.emulator,
            {},
            store().readProjectEntry(currentName_).commands};
}

QList<EmulatorListing> ProjectSession::emulators() {
    return listEmulators(paths_, recognizer_);
}

void ProjectSession::addEmulator(const QString& path) {
    addListedEmulator(paths_, path);
}

void ProjectSession::chooseProjectEmulator(const QString& path,
                                           const std::optional<EmulatorSettings>& unsavedSettings) {
    setProjectEmulator(path);
    const QString program = launchProgram(launchRequest(QString()));
    setStatus(emulatorChoiceText(
        {path, program, recognizer_.recognise(program)}, currentName_,
        readWholeFile(resolveCaseInsensitive(paths_.configFilePath(currentName_))),
        unsavedSettings));
}

Learned ProjectSession::learnProjectEmulator() const {
    return learnConfiguration(launchProgram(launchRequest(QString())));
}

SettingsTable ProjectSession::settingsTable(const LearnedConfiguration& learned,
                                            Dialect dialect) const {
    return SettingsTable(learned, store().readConfig(currentName_), dialect);
}

void ProjectSession::changeSettings(const QList<KeyChange>& changes) {
    if (changes.isEmpty())
        return;
    changeKeys(store(), currentName_, changes);
    Q_EMIT settingsLoaded(loadConfig(store(), currentName_).settings);
    setStatus(QCoreApplication::translate("kelvarin", "%1 setting(s) of \"%2\" saved")
                  .arg(changes.size())
                  .arg(currentName_));
}

void ProjectSession::setProjectEmulator(const QString& path) {
    draft_.emulator = path;
    Q_EMIT projectEmulatorChanged(draft_.emulator);
}

void ProjectSession::showStoredEmulator(const QString& path) {
    draft_.savedEmulator = path;
    setProjectEmulator(path);
}

void ProjectSession::discardUnsavedEdits() {
    setTarget(draft_.savedTarget);
    discardUnsavedDrives();
    setProjectEmulator(draft_.savedEmulator);
}

// Drives as stored are not written again: a write would respell keys that
// another program wrote and drop entries that do not read as a drive.
void ProjectSession::setDrives(const ProjectDrives& drives) {
    if (drives == draft_.savedDrives) {
        showDrives(drives);
        return;
    }
    ListUpdate list(paths_);
    if (editState_ != EditState::Creating && listNamesProject(list.entries(), currentName_)) {
        store().writeDrives(currentName_, drives);
        draft_.savedDrives = drives;
    } else if (const QString refusal = drivesRefusal(drives); !refusal.isEmpty()) {
        throw Error(refusal);
    }
    showDrives(drives);
}

void ProjectSession::discardUnsavedDrives() {
    showDrives(draft_.savedDrives);
}

// Settings the window shows but has not saved go into the launch file of
// this run only.
bool ProjectSession::start(const QString& extraCommands,
                           const std::optional<EmulatorSettings>& unsavedSettings,
                           const std::optional<QString>& program) {
    LaunchRequest request = launchRequest(extraCommands);
    if (program)
        request.target = *program;
    const bool started =
        launch_.start(paths_, currentName_,
                      {request, draft_.drives, unsavedSettings || draft_.drivesUnsaved(),
                       unsavedSettings, readWholeFile(request.configFilePath), captureFolder(),
                       store().readProjectEntry(currentName_).languageFolder});
    if (started)
        library_.noteSessionEnded(currentName_);
    return started;
}

void ProjectSession::chooseCaptureFolder(const QString& folder) {
    kelvarin::chooseCaptureFolder(paths_, currentName_, folder);
}

QString ProjectSession::captureFolder() const {
    return captureFolderOf(paths_, currentName_, store().readProjectEntry(currentName_));
}

QList<SessionRecord> ProjectSession::sessionRecords(const QString& name) const {
    return ProjectHistory(paths_.historyFolder(name)).records();
}

RestoreOutcome ProjectSession::restoreSession(const QString& name, int number,
                                              const QList<QByteArray>& files) {
    const RestoreOutcome outcome = restoreRecord(
        paths_, name, number, files, store().readProjectEntry(name).versionLimitMb << 20);
    setStatus(outcome.beforeRestore < 0
                  ? QCoreApplication::translate("kelvarin", "Nothing to restore: the files are "
                                                            "as they were after record %1")
                        .arg(number)
                  : QCoreApplication::translate("kelvarin", "Restored to record %1: %2 "
                                                            "file(s); record %3 undoes it")
                        .arg(number)
                        .arg(outcome.restored)
                        .arg(outcome.beforeRestore));
    return outcome;
}

// The state a Start reads, loaded as select and start-up load it. Those
// loads store the flags they show; without a window nothing is shown, and
// the data folder stays untouched.
bool ProjectSession::openForStart(const QString& dataFolder, const QString& name) {
    paths_ = StorePaths::fromStartDir(dataFolder);
    finishEarlierChange(paths_);
    if (refusesName(name))
        return false;
    currentName_ = name;
    const ProjectStore projects = store();
    usesChosenDosbox_ = projects.readUseChosenDosbox();
    if (usesChosenDosbox_)
        dosboxPath_ = projects.readDosboxPath();
    const ProjectEntry entry = projects.readProjectEntry(currentName_);
    draft_.target = entry.target;
    draft_.drives = entry.drives;
    draft_.savedDrives = entry.drives;
    draft_.emulator = entry.emulator;
    programs_ = projectPrograms(entry);
    return true;
}

void ProjectSession::createDesktopShortcut(int row) {
    if (row < 0)
        throw Error(listIndexMessage(row));
    const QString name = projectList_.entryText(row);
    if (refusesName(name))
        return;
    const QString written =
        writeShortcut({QCoreApplication::applicationFilePath(), paths_.startDir, name},
                      QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
    setStatus(QCoreApplication::translate("kelvarin", "Desktop shortcut for \"%1\" written to %2")
                  .arg(name, written));
}

// Each file is read once: the configuration file whole, the index up to the
// project's section.
void ProjectSession::loadProject(UnsetLanguageFlag unsetFlag) {
    const ProjectStore projects = store();
    const ProjectConfig config = loadConfig(projects, currentName_);
    const ProjectEntry entry = projects.readProjectEntry(currentName_);
    showSettings(config.settings);
    showLanguageChoice(entry, config.languageFile, unsetFlag);
    loadDosboxLocation();
    draft_.savedTarget = entry.target;
    programs_ = projectPrograms(entry);
    setTarget(entry.target);
    showStoredDrives(entry.drives);
    showStoredEmulator(entry.emulator);
}

// The box stores the flag whenever it changes, as when the user clicks it; a
// flag stored as that write would store it is not written again.
void ProjectSession::showLanguageChoice(const ProjectEntry& entry, const QString& languageFile,
                                        UnsetLanguageFlag unsetFlag) {
    const bool writeNeeded = !entry.useLanguageStoredAsWritten;
    if (entry.useLanguage) {
        changeUsesLanguage(true, writeNeeded);
        setLanguageFile(languageFile);
    } else if (unsetFlag == UnsetLanguageFlag::UnticksBox) {
        changeUsesLanguage(false, writeNeeded);
        setLanguageFile(QString::fromLatin1(noLanguageFile));
    }
}

void ProjectSession::loadDosboxLocation() {
    const ProjectStore projects = store();
    setUsesChosenDosbox(projects.readUseChosenDosbox());
    if (usesChosenDosbox_)
        dosboxPath_ = projects.readDosboxPath();
}

// Whether `name` cannot name a project (see select); the status text says why.
bool ProjectSession::refusesName(const QString& name) {
    const QString problem = projectNameProblem(name);
    if (!problem.isEmpty())
        setStatus(cannotOpenMessage(name, problem));
    return !problem.isEmpty();
}

// A listed project returned to is highlighted and can be deleted at once, as
// after a click on it; one the list does not hold ("default") cannot.
void ProjectSession::showRestoredProject(UnsetLanguageFlag unsetFlag) {
    setShownName(currentName_);
    loadProject(unsetFlag);
    newEntryPending_ = false;
    const int row = projectList_.rowNaming(currentName_);
    Q_EMIT highlightRequested(row);
    setEditState(row >= 0 ? EditState::Selected : EditState::Restored);
}

// A flag is stored whenever its box changes, by the user or by a load; the
// box is shown changed before the write, which may fail.
void ProjectSession::setUsesChosenDosbox(bool ticked) {
    if (ticked == usesChosenDosbox_)
        return;
    usesChosenDosbox_ = ticked;
    Q_EMIT usesChosenDosboxChanged(ticked);
    store().writeUseChosenDosbox(ticked);
    Q_EMIT defaultEmulatorChanged();
}

void ProjectSession::setUsesLanguage(bool ticked) {
    changeUsesLanguage(ticked, true);
}

void ProjectSession::changeUsesLanguage(bool ticked, bool writeNeeded) {
    if (ticked == usesLanguage_)
        return;
    usesLanguage_ = ticked;
    Q_EMIT usesLanguageChanged(ticked);
    if (writeNeeded)
        store().writeLanguageFlag(currentName_, ticked);
}

void ProjectSession::setShownName(const QString& name) {
    shownName_ = name;
    Q_EMIT shownNameChanged(shownName_);
}

void ProjectSession::setLanguageFile(const QString& caption) {
    languageFile_ = caption;
    Q_EMIT languageFileChanged(languageFile_);
}

void ProjectSession::setEditState(EditState state) {
    editState_ = state;
    Q_EMIT editStateChanged(editState_);
}

void ProjectSession::showDrives(const ProjectDrives& drives) {
    draft_.drives = drives;
    Q_EMIT drivesChanged(draft_.drives);
}

void ProjectSession::showStoredDrives(const ProjectDrives& drives) {
    draft_.savedDrives = drives;
    showDrives(drives);
}

void ProjectSession::showImported(const QStringList& names) {
    constexpr qsizetype namedInStatus = 3;
    showList(store().loadProjectList());
    const QString named = names.first(std::min(names.size(), namedInStatus)).join(u", ");
    setStatus(names.size() <= namedInStatus
                  ? QCoreApplication::translate("kelvarin", "Imported: %1").arg(named)
                  : QCoreApplication::translate("kelvarin", "Imported %1 projects: %2, ...")
                        .arg(names.size())
                        .arg(named));
}

void ProjectSession::showInstalled(const QString& name) {
    showList(store().loadProjectList());
    setStatus(QCoreApplication::translate("kelvarin", "Installed: %1").arg(name));
}

void ProjectSession::setStatus(const QString& text) {
    Q_EMIT statusChanged(text);
}

} // namespace kelvarin
