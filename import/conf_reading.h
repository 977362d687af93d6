#pragma once
// DOSBox configuration files read as an import: which emulator a file was
// written for (recognised by its keys), the window's settings decoded from
// any emulator's spelling, every other line kept verbatim, mount, imgmount
// and boot lines turned into drives, the other [autoexec] lines kept, and
// the program the last of them starts taken as the target where that is
// clear. Several files are read as DOSBox reads repeated -conf: later values
// win, [autoexec] sections run one after the other.

#include "emulator/emulator_settings.h"
#include "import/game_tree.h"
#include "store/project_drives.h"

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelvarin {

enum class ConfEmulator { Dosbox074, Staging, DosboxX };
QString emulatorName(ConfEmulator emulator);
// The dialects of the emulators a file written for `emulator` is meant for.
unsigned dialectsOf(ConfEmulator emulator);

// Why `bytes` cannot be read as a DOSBox configuration file (binary bytes,
// no section DOSBox knows), or an empty text.
QString confProblem(QByteArrayView bytes);
ConfEmulator recogniseEmulator(QByteArrayView bytes);

struct ConfFile {
    QString path; // absolute
    QByteArray bytes;
};

struct ConfReading {
    ConfEmulator emulator = ConfEmulator::Dosbox074;
    QByteArray keptConfig; // every line outside [autoexec], the files one after the other
    EmulatorSettings settings;
    QString languageFile; // absolute, as DOSBox finds it; empty: none
    // A relative language file as the file writes it, and the folder of the
    // file naming it, which DOSBox resolves it against; both empty for an
    // absolute one.
    QString relativeLanguage;
    QString languageFolder;
    ProjectDrives drives;
    QByteArrayList autoexec; // the [autoexec] lines kept
    QString target;          // absolute; empty when no program is clearly started
    QStringList notUnderstood;
};

// `files` in the order DOSBox is given them; relative paths in mount lines
// resolve against `workingDir`, as DOSBox resolves them against its own.
ConfReading readConfs(const QList<ConfFile>& files, const QString& workingDir,
                      const GameTree& tree);

// A command line split into words as the DOSBox shell and Windows split it:
// at blanks, a double-quoted part staying one word without its quotes.
QStringList commandWords(const QString& line);

// Whether an [autoexec] command, split into words, starts a program: not a
// command of the DOSBox shell, a drive change, a cd, a mount or a boot.
bool startsProgram(const QStringList& command);

// The paths of `drive` that name nothing (in the tree or on disk).
QStringList missingPaths(const ProjectDrive& drive, const GameTree& tree);

} // namespace kelvarin
