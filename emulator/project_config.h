#pragma once
// A project's configuration file as the window reads and a Save writes it:
// the settings as the emulator will use them, the language file, and a
// Save's stored keys with the emulator keys kept in step.

#include "emulator/emulator_settings.h"
#include "store/project_store.h"

#include <QString>

namespace kelvarin {

// What a project's configuration file holds for the window.
struct ProjectConfig {
    ProfileSettings settings;
    QString languageFile; // [dosbox] language, "File"
};

// Everything a Save stores for one project.
struct ProfileSnapshot {
    ProfileSettings settings;
    bool useLanguage = false; // "language" ticked
    QString languageFile;     // caption of the language button ("File" when none)
    QString target;           // the program or folder to start
    QString dosboxPath;       // the chosen DOSBox executable; empty leaves the stored one
};

// One read of the configuration file.
ProjectConfig loadConfig(const ProjectStore& store, const QString& projectName);

void saveProfile(const ProjectStore& store, const QString& projectName,
                 const ProfileSnapshot& snapshot);
// Which value of `snapshot` saveProfile could not store (a line break would
// split its line), named with its key and file, or an empty text when it can
// store them all: asked before a Save's first write.
QString saveProblem(const ProjectStore& store, const QString& projectName,
                    const ProfileSnapshot& snapshot);

} // namespace kelvarin
