#include "session/project_session.h"

#include "store/error.h"
#include "store/file_io.h"
#include "store/file_lookup.h"
#include "store/project_name.h"

#include <QDir>
#include <QFileInfo>

namespace kelvarin {

ProjectSession::ProjectSession(QObject* parent)
    : QObject(parent) {}

void ProjectSession::startUp(const QString& dataFolder) {
    paths_ = StorePaths::fromStartDir(dataFolder);
    projectList_.setEntries(store().loadProjectList());
    Q_EMIT settingsLoaded(store().loadSettings(QString::fromLatin1(defaultProjectName)));
    loadDosboxLocation();
    currentName_ = QString::fromLatin1(defaultProjectName);
    loadLanguageChoice(LanguageLoad::TickOnly);
    Q_EMIT highlightRequested(0);
}

// An entry that cannot name a project (another program may have written the
// list file) is not made current: its name would lead outside the config
// folder or into another project's section of the index.
bool ProjectSession::select(int row) {
    if (row < 0) {
        previousName_ = currentName_;
        throw Error(listIndexMessage(-1));
    }
    const QString name = projectList_.entryText(row);
    if (const QString problem = projectNameProblem(name); !problem.isEmpty()) {
        setStatus(QStringLiteral("\"%1\" cannot be opened: %2").arg(name, problem));
        return false;
    }
    previousName_ = currentName_;
    currentName_ = name;
    setShownName(currentName_);
    loadProject(LanguageLoad::TickOrClear);
    setEditState(EditState::Selected);
    return true;
}

void ProjectSession::beginNewProject(const QString& name) {
    currentName_ = name;
    previousName_ = shownName_;
    setShownName(currentName_);
    newEntryPending_ = true;
    setEditState(EditState::Creating);
}

void ProjectSession::save(const ProfileSettings& shownSettings) {
    setShownName(currentName_);
    if (newEntryPending_) {
        projectList_.appendEntry(currentName_.toLocal8Bit());
        newEntryPending_ = false;
    }
    store().saveProjectList(projectList_.entries());
    store().saveProfile(currentName_,
                        {shownSettings, usesLanguage_, languageFile_, target_, dosboxPath_});
    const bool created = editState_ == EditState::Creating;
    setEditState(EditState::Selected);
    if (created)
        Q_EMIT highlightRequested(projectList_.rowCount() - 1);
}

void ProjectSession::cancel() {
    currentName_ = previousName_;
    showRestoredProject(LanguageLoad::TickOnly);
}

// A highlighted entry that names another project than the one shown (possible
// after a Cancel and a Save) is not deleted: the entry would go from the list
// while the shown project's file is removed.
bool ProjectSession::mayDelete(int row) {
    if (row >= 0 && projectList_.entryText(row) != currentName_) {
        setStatus(
            QStringLiteral("\"%1\" is not deleted: select it in the list first").arg(currentName_));
        return false;
    }
    return true;
}

// After the deletion the window shows the project it returned to, loaded from
// the store, so that no later Save, Delete or autoexec edit reaches another
// project's files with the deleted project's settings. Where there is no such
// project, or it is the deleted one, it returns to "default".
void ProjectSession::deleteProject(int row) {
    const QString deleted = currentName_;
    currentName_ = previousName_;
    if (row >= 0) {
        projectList_.removeEntry(row);
        Q_EMIT highlightRequested(-1);
    }
    store().saveProjectList(projectList_.entries());
    store().deleteConfigFile(deleted);
    if (currentName_.isEmpty() || currentName_ == deleted)
        currentName_ = QString::fromLatin1(defaultProjectName);
    showRestoredProject(LanguageLoad::TickOrClear);
}

// The three file pickers share one dialog: it opens with the file last
// confirmed in any of them, and confirming a file makes its folder the
// current directory, which the emulator inherits.
void ProjectSession::noteConfirmedFile(const QString& file) {
    lastConfirmedFile_ = file;
    QDir::setCurrent(QFileInfo(file).absolutePath());
}

void ProjectSession::setTarget(const QString& target) {
    target_ = target;
    Q_EMIT targetChanged(target_);
}

void ProjectSession::chooseDosboxExecutable(const QString& file) {
    dosboxPath_ = file;
    store().writeDosboxPath(dosboxPath_);
}

// Written first: when the write fails the caption keeps its old text.
void ProjectSession::chooseLanguageFile(const QString& file) {
    store().writeLanguageFileChoice(file);
    setLanguageFile(file);
}

// Taken as the window shows it now, saved or not; only the emulator settings
// come from the configuration file as last saved.
LaunchRequest ProjectSession::launchRequest(const QString& extraCommands) const {
    return {usesChosenDosbox_, dosboxPath_, target_,
            resolveCaseInsensitive(paths_.configFilePath(currentName_)), extraCommands};
}

// The wait keeps the windows working, so Start may run again meanwhile; that
// launch returns before this one does. The emulator reads the project file
// as last saved and, after it, the launch file made from it for this emulator.
void ProjectSession::start(const QString& extraCommands) {
    const LaunchRequest request = launchRequest(extraCommands);
    if (lacksChosenDosbox(request)) {
        setStatus(noDosboxChosenText());
        return;
    }
    const EmulatorIdentity emulator = recognizer_.recognise(launchProgram(request));
    const LaunchFile launch =
        buildLaunchFile(readWholeFile(request.configFilePath), emulator.dialect);
    const QString launchFile = launchFiles_.write(launch.bytes);
    const LaunchCommand command = buildLaunchCommand(request, launchFile);
    setStatus(command.displayText + notAppliedText(emulator.label(), launch.notApplied));
    const LaunchOutcome outcome = emulators_.run(command);
    LaunchFiles::remove(launchFile);
    if (!outcome.started)
        setStatus(failedStartText(command, outcome.failureReason));
}

void ProjectSession::loadProject(LanguageLoad languageForm) {
    Q_EMIT settingsLoaded(store().loadSettings(currentName_));
    loadLanguageChoice(languageForm);
    loadDosboxLocation();
    setTarget(store().readTarget(currentName_));
}

void ProjectSession::loadLanguageChoice(LanguageLoad form) {
    const ProjectStore projects = store();
    if (projects.readLanguageFlag(currentName_)) {
        setUsesLanguage(true);
        setLanguageFile(projects.readLanguageFile(currentName_));
    } else if (form == LanguageLoad::TickOrClear) {
        setUsesLanguage(false);
        setLanguageFile(QString::fromLatin1(noLanguageFile));
    }
}

void ProjectSession::loadDosboxLocation() {
    const ProjectStore projects = store();
    setUsesChosenDosbox(projects.readUseChosenDosbox());
    if (usesChosenDosbox_)
        dosboxPath_ = projects.readDosboxPath();
}

void ProjectSession::showRestoredProject(LanguageLoad languageForm) {
    setShownName(currentName_);
    loadProject(languageForm);
    newEntryPending_ = false;
    setEditState(EditState::Restored);
}

// A flag is stored whenever its box changes, by the user or by a load; the
// box is shown changed before the write, which may fail.
void ProjectSession::setUsesChosenDosbox(bool ticked) {
    if (ticked == usesChosenDosbox_)
        return;
    usesChosenDosbox_ = ticked;
    Q_EMIT usesChosenDosboxChanged(ticked);
    store().writeUseChosenDosbox(ticked);
}

void ProjectSession::setUsesLanguage(bool ticked) {
    if (ticked == usesLanguage_)
        return;
    usesLanguage_ = ticked;
    Q_EMIT usesLanguageChanged(ticked);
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

void ProjectSession::setStatus(const QString& text) {
    Q_EMIT statusChanged(text);
}

} // namespace kelvarin
