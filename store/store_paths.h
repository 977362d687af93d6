#pragma once
// Paths of the files in a data folder, formed once from the folder's path.

#include <QString>

namespace kelvarin {

struct StorePaths {
    QString startDir;         // the working directory as the system reports it
    QString projectListPath;  // startDir + sep + "projekt.dat"
    QString projectIndexBase; // startDir + sep + "projekt"
    QString configDir;        // startDir + sep + "config" + sep
    QString renameNotePath;   // startDir + sep + "projekt.rename", of earlier versions

    static StorePaths fromStartDir(const QString& startDir);

    // The project index: projectIndexBase with the extension ".INI".
    QString projectIndexPath() const;
    // A project's configuration file: configDir + name + ".ini". Settings,
    // launch, the autoexec editor and Delete all use this one file.
    QString configFilePath(const QString& projectName) const;
    // The project's own folders: startDir + sep + "captures" + sep + name,
    // where the emulator writes its captures unless the project names
    // another, and startDir + sep + "sessions" + sep + name, its records
    // and versions.
    QString captureFolder(const QString& projectName) const;
    QString historyFolder(const QString& projectName) const;
    // The folder of every project's records and versions.
    QString historyRoot() const;
};

} // namespace kelvarin
