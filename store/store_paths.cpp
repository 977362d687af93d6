/*
 * Builds the paths of a data folder as plain text, without looking at the disk. fromStartDir fills
 * the fields, and the other methods only append to them, so they need an object it made.
 */
#include "store/store_paths.h"

#include <QDir>

namespace kelvarin {

namespace {

// The extension of a path starts at its last "." unless a folder separator or a
// drive colon comes after that dot.
QString withExtension(const QString& path, const QString& extension) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype boundary =
        std::max({path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QDir::separator()),
                  path.lastIndexOf(QLatin1Char(':'))});
    // In "/data.v2/projekt" the dot is at 5 and the last separator at 8, so the whole path stays;
    // without a dot, -1 is never above the boundary.
    const QString stem = dot > boundary ? path.left(dot) : path;
    return stem + extension;
}

} // namespace

StorePaths StorePaths::fromStartDir(const QString& startDir) {
    const QString sep = QDir::separator();
    StorePaths paths;
    paths.startDir = startDir;
    paths.projectListPath = startDir + sep + QStringLiteral("projekt.dat");
    paths.projectIndexBase = startDir + sep + QStringLiteral("projekt");
    // The trailing separator is needed: configFilePath appends the name directly, and isConfigFile
    // in store/transaction.cpp chops one character off.
    paths.configDir = startDir + sep + QStringLiteral("config") + sep;
    paths.renameNotePath = startDir + sep + QStringLiteral("projekt.rename");
    return paths;
}

QString StorePaths::projectIndexPath() const {
    return withExtension(projectIndexBase, QStringLiteral(".INI"));
}

// Appends without withExtension, so "game 1.5" keeps its dot and gives "game 1.5.ini".
QString StorePaths::configFilePath(const QString& projectName) const {
    return configDir + projectName + QStringLiteral(".ini");
}

QString StorePaths::captureFolder(const QString& projectName) const {
    return startDir + QDir::separator() + QStringLiteral("captures") + QDir::separator() +
           projectName;
}

QString StorePaths::historyRoot() const {
    return startDir + QDir::separator() + QStringLiteral("sessions");
}

QString StorePaths::historyFolder(const QString& projectName) const {
    return historyRoot() + QDir::separator() + projectName;
}

} // namespace kelvarin
