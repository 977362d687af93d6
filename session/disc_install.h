#pragma once
// Install from disc: the discs the user gives (CD images, floppy images, a
// disc folder) are looked at, an installer on them runs in the project's
// emulator with a new empty game folder as C: and the discs on their drives,
// and what it created becomes a project, proven to start.
//
// The steps, in order: DiscInstall looks at the discs (what they hold, their
// installers ranked: INSTALL, SETUP, a batch file at the top first); the
// front end lets the user pick an installer; runInstaller() (headless) or
// installerCommand() (DOSBox with its window, run by the front end) runs it;
// findings() compares the game folder with its empty state and ranks the new
// programs as targets (installers and setup programs last); the user picks
// the target; createProject() writes the project as one transaction;
// prove() checks it headless and shows that its target starts.
//
// The game folder is made hidden and locked (".kelvarin-install-XXXXXX" in
// the folder it goes into) and gets its name only when the project is
// created: a cancel, a failure or the object's end removes it, and one a
// killed run left is removed by the next install. A folder it made to hold
// the game folder (the data folder's "games") goes too when it stays empty.

#include "emulator/project_check.h"
#include "launcher/launch_command.h"
#include "store/project_drives.h"
#include "store/store_paths.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kelvarin {

// What the discs hold, as the install treats them.
enum class DiscNature {
    Installers,   // programs to install from: the user picks one
    Collection,   // installers in several folders, one per game: the user picks one
    BooterFloppy, // a floppy that boots without DOS: the project boots it
    BootableCd,   // a CD that boots and holds no installer: the project boots its boot image
    HoldsConf,    // a DOSBox configuration file: offered as an import, never run
    NothingToRun, // neither a program nor anything that boots
};

struct InstallRequest {
    QStringList discs; // the paths the user gave, in the order given
    QString name;      // the project's name; empty: made of the first disc's name
    QString into; // the folder the game folder is made in; empty: the data folder's games folder
    QString emulator = {}; // from the emulator list; empty: the default
};

// One installer on a disc.
struct DiscProgram {
    char drive = 'D'; // the drive the disc is on
    QString dosPath;  // as DOS names it on that drive: "GAME1\\SETUP.BAT"
    QString shown() const { return QString(QLatin1Char(drive)) + QStringLiteral(":\\") + dosPath; }
};

// How the installer ended.
struct InstallerEnd {
    QString failure;        // why the install failed; empty when DOSBox ended normally
    bool timedOut = false;  // the time limit ended it
    bool cancelled = false; // the user ended it
    bool ok() const { return failure.isEmpty(); }
};

// What the installer left in the game folder.
struct InstallFindings {
    QStringList created;  // the files it created, relative to the game folder, '/' between names
    QStringList programs; // the new programs, relative as `created`, the likely target first
    QString setupProgram; // the setup program it left, relative as `created`; empty: none
    QString problem;      // why no project can be made ("created nothing"); empty when one can
};

// The proof that the created project starts.
struct InstallProof {
    ProjectCheck check;       // the headless Check of the project
    bool targetFound = false; // DOSBox found the target on its drive
    bool targetBegan = false; // and began to run it
    QString failure;          // why the run showed neither; empty when it ran
    bool started() const { return targetFound && targetBegan; }
};

class DiscInstall {
public:
    // Looks at the discs; nature() and problem() say what was found. Nothing
    // is written.
    DiscInstall(StorePaths paths, InstallRequest request);
    ~DiscInstall(); // removes the game folder unless the project was created
    DiscInstall(const DiscInstall&) = delete;
    DiscInstall& operator=(const DiscInstall&) = delete;

    DiscNature nature() const;
    // Why the discs cannot be installed (unreadable, nothing to run, a
    // configuration file to import instead); empty when they can.
    QString problem() const;
    // What was found, for the user: "a CD image with 2 installers", "a
    // booter floppy: the project boots it".
    QString description() const;
    // The project's name (free in the list when the project is created).
    QString name() const;
    // The name the user gave after seeing what the installer made; the
    // project and its game folder take it (made free when created).
    void setName(const QString& name);
    // The discs as the project's drives: CDs on D:, floppies on A:, several
    // of one kind on one drive in the order given (Ctrl+F4 swaps them).
    ProjectDrives discDrives() const;
    // The installers, ranked: INSTALL, SETUP, a batch file at the top first.
    QList<DiscProgram> installers() const;
    // HoldsConf: the configuration file on the disc, as its drive names it.
    QString configurationFile() const;

    // Runs `installer` headless, with the time limit (ms); `cancelled`, asked
    // while it runs, ends it. Makes the empty game folder first.
    InstallerEnd runInstaller(const DiscProgram& installer, int timeLimitMs,
                              const std::function<bool()>& cancelled = {});
    // DOSBox with its window running `installer`, ending after it, for the
    // front end to run (launcher/emulator_runner.h); makes the empty game
    // folder first. Its files are removed when the object goes.
    LaunchCommand installerCommand(const DiscProgram& installer);
    // The end of a run of installerCommand() as the front end saw it:
    // `endReason` is the launcher's (empty when DOSBox ended normally).
    InstallerEnd installerEnded(const QString& failureReason, const QString& endReason);

    // The game folder (while it is hidden: its hidden name); empty before a run.
    QString gameFolder() const;
    // Compares the game folder with its empty state.
    InstallFindings findings() const;

    // Creates the project with `target` (one of findings().programs), as one
    // transaction: C: the game folder under its name, the discs on their
    // drives, the chosen emulator, and the setup program the installer left
    // (findings().setupProgram) as the project's. Returns the name given. Throws Error,
    // with the data folder as it was and the game folder removed.
    QString createProject(const QString& target);
    // A disc that boots (BooterFloppy, BootableCd): its project, without an
    // installer run. A CD's boot image is kept in the game folder.
    QString createBootProject();
    // The created project's game folder, configuration file's bytes and
    // drives; empty before createProject().
    QString projectFolder() const;

    // Checks the created project headless, and runs it shortly: a wrapper
    // writes a marker when DOSBox has found the target on its drive and
    // begins it. `timeLimitMs` bounds the run.
    InstallProof prove(int timeLimitMs = 10000);

    // Removes the game folder (the user cancelled or the install failed).
    void abandon();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The message of an installer's end for the user, naming the time limit,
// a cancel, or DOSBox's error.
QString installerEndText(const InstallerEnd& end, int timeLimitMs);

} // namespace kelvarin
