#pragma once
// What an import of a path would create, worked out before anything is
// written: for a game folder, a DOSBox configuration file, a shop bundle or
// an archive one plan; for a folder of games one plan per game. A plan that
// cannot be imported says why. The plan turns into the bytes of the new
// project's files.

#include "emulator/learned_keys.h"
#include "import/bundle_order.h"
#include "import/conf_reading.h"
#include "import/game_tree.h"
#include "store/project_store.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvarin {

// A drive the configuration files place outside the game's folder, or a
// mount line whose drive cannot be judged.
struct OutsideDrive {
    char letter = 0; // 0: the line below
    QString where;   // "outside the game folder: the home folder (/home/me)"
    QByteArray line; // an [autoexec] mount line not understood; empty: a drive
};

struct ImportPlan {
    QString source;        // the path given
    QString problem;       // why it is skipped; empty when it can be imported
    QString name;          // proposed, before it is made free in the list
    QString folder;        // the game's folder (an archive's: where it is unpacked to)
    QString archive;       // the archive to unpack first; empty: none
    QStringList programs;  // absolute, the likely target first
    QStringList confFiles; // absolute, in the order DOSBox is given them
    QString confOrder;     // what decided that order
    QString workingDir;    // what relative paths of the files resolve against
    QStringList commands;  // the project's own commands (ProjectEntry::commands)
    QString setupProgram;  // absolute; empty: none (ProjectEntry::setupProgram)
    QList<ProjectProgram> otherPrograms; // ProjectEntry::otherPrograms
    ConfReading reading;
    QString target;   // absolute; empty: none
    QString emulator; // from the data folder's emulator list; empty: the default
    // What the plan's emulator uses for a key no file sets, as the text of a
    // configuration file; empty while it is not known.
    QByteArray emulatorDefaults;
    // The listed project an earlier import made of the same source; empty:
    // none.
    QString importedAs;
    QStringList notUnderstood;
    GameTree tree;
    QList<OutsideDrive> outside;
    // Drives outside the folder of what was downloaded (an archive) are made
    // only when the user allows them; those of what the user picked on their
    // own disk are kept and marked.
    bool allowOutside = false;

    bool hasConf() const { return !confFiles.isEmpty(); }
    bool outsideNeedsConsent() const { return !archive.isEmpty(); }
    bool leavesOutOutside() const { return outsideNeedsConsent() && !allowOutside; }
};

// Where archives are unpacked to unless the user names another folder: the
// data folder's own "games" folder.
QString gamesFolderIn(const QString& dataFolder);

// The source as an earlier import stored it: its absolute, clean path.
QString sourceKey(const ImportPlan& plan);
// Marks each plan whose source `sources` (source -> project, as the store
// reads them) names as imported before.
void markImportedBefore(QList<ImportPlan>& plans, const QHash<QString, QString>& sources);
// The paths of the drives the plan's project gets that do not resolve.
QStringList unresolvedPaths(const ImportPlan& plan);

using Cancelled = std::function<bool()>;

// The plans for `path`. Archives are planned to unpack into `gamesFolder`.
QList<ImportPlan> planImport(const QString& path, const QString& gamesFolder,
                             const Cancelled& cancelled = {});

// The plan read again with relative paths resolved against `workingDir`.
void changeWorkingDir(ImportPlan& plan, const QString& workingDir);
// The plan of an archive unpacked into `folder` instead.
void changeUnpackFolder(ImportPlan& plan, const QString& folder);

// The plan with the values `learned` of its emulator for every key its
// files do not set, so that its project makes the emulator apply what the
// original made it apply (not a new project's values).
void useEmulatorDefaults(ImportPlan& plan, const LearnedConfiguration& learned);

// A name the rules allow, made of a folder's or file's name.
QString nameFrom(const QString& text);

// The plan's reading as it is imported: the drives outside the game folder
// and the mount lines not understood left out when the plan leaves them out.
ConfReading importedReading(const ImportPlan& plan);

// Judges the plan's drives against its folder again, on disk (an archive's
// after it was unpacked: a link may lead elsewhere than its path says).
void judgeOutsideDrives(ImportPlan& plan);

// What becomes of each drive outside the folder, for the user: "drive H:
// left out, outside the game folder: the home folder (/home/me)", or
// "drive D: outside the game folder: /data" when it is kept.
QStringList outsideDriveNotes(const ImportPlan& plan);

// The bytes of the new project's configuration file: the kept lines, the
// settings in the stored keys, the language file, and the [autoexec] lines;
// its last line ended.
QByteArray projectConfig(const ImportPlan& plan);

// The settings that differ from a new project's, as "key=value" texts.
QStringList changedSettings(const ImportPlan& plan);

} // namespace kelvarin
