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
};

} // namespace kelvarin
