#pragma once
// A project's configuration file as the window reads and a Save writes it:
// the settings as the emulator will use them, the language file, and a
// Save's stored keys with the emulator keys kept in step.

#include "emulator/emulator_settings.h"
#include "emulator/key_changes.h"
#include "store/project_store.h"

#include <QByteArrayList>
#include <QString>
#include <functional>
#include <optional>

namespace kelvarin {

// What a project's configuration file holds for the window.
struct ProjectConfig {
    EmulatorSettings settings;
    QString languageFile; // [dosbox] language, "File"
};

// Everything a Save stores for one project.
struct ProjectSave {
    EmulatorSettings settings;
    bool useLanguage = false; // "language" ticked
    QString languageFile;     // caption of the language button ("File" when none)
    QString target;           // the program or folder to start
    QString dosboxPath;       // the chosen DOSBox executable; empty leaves the stored one
    // The drives to store in the same write of the index; none leaves the
    // stored ones. They have no drivesStoreProblem (store/drive_keys.h): the
    // drives window's result is refused when it has one.
    std::optional<ProjectDrives> drives;
    // The project's emulator (store/emulator_list.h), in the same write of
    // the index; none leaves the stored choice.
    std::optional<QString> emulator;
};

// One read of the configuration file.
ProjectConfig loadConfig(const ProjectStore& store, const QString& projectName);

// Saves the project as one change of the data folder (store/list_update.h):
// its configuration file, its section of the index and, given `changeList`,
// the list as it leaves it (a New's entry added), each file as it is now,
// under the list's lock. Returns the list as read and changed. Throws Error (also
// whatever `changeList` throws) with every file as it was.
QByteArrayList saveProject(const ProjectStore& store, const QString& projectName,
                           const ProjectSave& snapshot,
                           const std::function<void(QByteArrayList&)>& changeList = {});
// The configuration file as saveProject would leave it, written nowhere:
// what the emulator would read after a Save of `snapshot`.
QByteArray configAfterSave(const ProjectStore& store, const QString& projectName,
                           const ProjectSave& snapshot);
// Which value of `snapshot` saveProject could not store (a line break would
// split its line), named with its key and file, or an empty text when it can
// store them all: asked before a Save's first write.
QString saveProblem(const ProjectStore& store, const QString& projectName,
                    const ProjectSave& snapshot);

// Makes the settings view's changes to the project's configuration file, as
// it is now, in one write under the list's lock; throws Error when a value cannot be stored or the
// file not written, the file then left as it was.
void changeKeys(const ProjectStore& store, const QString& projectName,
                const QList<KeyChange>& changes);

} // namespace kelvarin
