/*
 * Turns disc images and disc folders into a project. The constructor reads the discs, finds the
 * emulator and judges the first disc. If it holds installers, runInstaller or installerCommand
 * starts one with an empty game folder as C:, findings compares that folder with its first look,
 * and createProject gives it its final name and stores the project. A disc that boots goes through
 * createBootProject instead. Afterwards prove runs the stored project. All steps share one State;
 * until the game folder is renamed, abandon, which the destructor calls too, drops it.
 */
#include "session/disc_install.h"

#include "emulator/drive_lines.h"
#include "emulator/emulator_recognition.h"
#include "emulator/headless_run.h"
#include "emulator/start_order.h"
#include "history/folder_look.h"
#include "import/disc_contents.h"
#include "import/import_planner.h"
#include "import/locked_folder.h"
#include "import/program_ranking.h"
#include "launcher/launch_files.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace kelvarin {

namespace {

// Marks game folders that are not finished yet. makeFolder clears away folders left with this
// prefix, so a finished game folder must not begin with it; freeFolderName sees to that by
// replacing a leading dot.
const QLatin1String installFolderPrefix(".kelvarin-install-");

struct Disc {
    QString path; // absolute
    DiscContents contents;
};

// A DOSBox configuration file on a disc, by its name as a long or an 8.3
// file system spells it ("dosbox.conf", "DOSBOX.CON").
bool isConfigurationFile(const QString& relative) {
    const QString name = relative.section(QLatin1Char('/'), -1).toLower();
    return name.endsWith(QLatin1String(".conf")) ||
           (name.startsWith(QLatin1String("dosbox")) && name.endsWith(QLatin1String(".con")));
}

GameTree treeOf(const Disc& disc) {
    return GameTree::fromMembers(disc.path, disc.contents.files, disc.contents.folders, {});
}

// Installers in two or more folders below the top, none at the top: one
// game per folder.
bool isCollection(const QStringList& installers) {
    // With "GAME1/INSTALL.EXE" and "GAME2/INSTALL.EXE" two folders are counted and the disc is a
    // collection. Only the first part of the path counts, so "GAMES/A/INSTALL.EXE" and
    // "GAMES/B/INSTALL.EXE" are one folder. Programs without an installer's name are ignored.
    QStringList folders;
    for (const QString& program : installers) {
        if (!isInstallerName(program.section(QLatin1Char('/'), -1)))
            continue;
        // One installer at the top is enough to treat the disc as a single game, whatever the
        // folders hold.
        if (!program.contains(QLatin1Char('/')))
            return false;
        // Lower case, so that "Game1" and "GAME1" count as one folder.
        const QString folder = program.section(QLatin1Char('/'), 0, 0).toLower();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders.size() > 1;
}

QString dosPath(const QString& relative) {
    return QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

ProjectDrive driveOf(char letter, DriveKind kind, const QStringList& paths) {
    ProjectDrive drive;
    drive.letter = letter;
    drive.kind = kind;
    // Paths are kept as the file system's bytes; driveLetterOf has to encode its path the same way
    // to find it again.
    for (const QString& path : paths)
        drive.paths.append(QFile::encodeName(path));
    return drive;
}

// Whether several floppy images swap on one drive without booting.
bool swapsFloppies(Dialect dialect) {
    // Dialect values are bit flags, so one test against the mask covers several emulators.
    return (dialect & (stagingWithCms | DosboxX)) != 0;
}

// The discs on their drives: CD images on D:, disc folders each on the next
// letter, floppies on A: (on B: too where the emulator swaps floppies only
// when they boot).
ProjectDrives drivesOf(const QList<Disc>& discs, Dialect dialect, QString& problem) {
    // Two CD images and one disc folder give D: with both images and E: with the folder; without
    // CD images the first folder gets D:. Three floppies on an emulator that cannot swap them set
    // `problem`, and the drives returned then hold just the first two, so the caller must look at
    // `problem` before using them.
    QStringList cds;
    QStringList folders;
    QStringList floppies;
    for (const Disc& disc : discs)
        (disc.contents.format == DiscFormat::CdImage  ? cds
         : disc.contents.format == DiscFormat::Folder ? folders
                                                      : floppies)
            .append(disc.path);
    ProjectDrives drives;
    char next = 'D';
    if (!cds.isEmpty())
        drives.append(driveOf(next++, DriveKind::CdromImages, cds));
    for (const QString& folder : folders)
        drives.append(driveOf(next++, DriveKind::CdromFolder, {folder}));
    if (floppies.size() > 2 && !swapsFloppies(dialect))
        problem = QCoreApplication::translate(
            "kelvarin", "this emulator swaps floppy images only when they boot: give at most two");
    if (!floppies.isEmpty() && !swapsFloppies(dialect)) {
        drives.append(driveOf('A', DriveKind::FloppyImage, {floppies.first()}));
        if (floppies.size() > 1)
            drives.append(driveOf('B', DriveKind::FloppyImage, {floppies[1]}));
    } else if (!floppies.isEmpty())
        drives.append(driveOf('A', DriveKind::FloppyImage, floppies));
    return drives;
}

// Compares whole paths, so `path` must be the absolute one kept in Disc, from which the drives
// were made.
char driveLetterOf(const ProjectDrives& drives, const QString& path) {
    for (const ProjectDrive& drive : drives)
        if (drive.paths.contains(QFile::encodeName(path)))
            return drive.letter;
    return 'D';
}

// A name free among the entries of `folder`: `name`, "name (2)", ...
QString freeFolderName(const QString& folder, const QString& name) {
    QString base = name;
    // ".game" becomes "_game", which keeps the result from being hidden or from looking like an
    // unfinished install folder.
    while (base.startsWith(QLatin1Char('.')))
        base[0] = QLatin1Char('_');
    QString candidate = base;
    // exists() follows links and says no for a link whose target is gone, so isSymLink is asked as
    // well; otherwise such a name would count as free.
    for (int i = 2; QFileInfo::exists(QDir(folder).filePath(candidate)) ||
                    QFileInfo(QDir(folder).filePath(candidate)).isSymLink();
         ++i)
        candidate = QStringLiteral("%1 (%2)").arg(base).arg(i);
    return QDir(folder).filePath(candidate);
}

// The folders to make for `folder`, the deepest first.
QStringList missingFolders(const QString& folder) {
    // Must be called before the folders are made. If "/home/a/games" is missing,
    // "/home/a/games/dos" gives that path first and then "/home/a/games", the order in which rmdir
    // can remove them again.
    QStringList missing;
    for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path) && !QDir(path).isRoot();
         path = QFileInfo(path).path())
        missing.append(path);
    return missing;
}

// The commands that start `program` on its drive; a batch file is called,
// so that what follows it runs.
QStringList programCommands(const ProjectDrives& drives, const QString& program, Dialect dialect,
                            QString& problem) {
    // `problem` is overwritten, also with an empty text on success. An empty result means that the
    // program cannot be started, and `problem` then says why.
    DriveStart start = driveStart(drives, {program, false, false}, dialect);
    problem = start.problem;
    if (start.targetCommands.isEmpty()) {
        if (problem.isEmpty())
            problem =
                QCoreApplication::translate("kelvarin", "%1 is on none of the drives").arg(program);
        return {};
    }
    // The last command is the one that starts the program. Without "call" DOS would not come back
    // from a batch file, and a command such as the "exit" that installerCommand appends would not
    // be reached.
    if (start.targetCommands.last().endsWith(QLatin1String(".bat"), Qt::CaseInsensitive))
        start.targetCommands.last().prepend(QStringLiteral("call "));
    return start.targetCommands;
}

QByteArrayList asBytes(const QStringList& commands) {
    QByteArrayList lines;
    for (const QString& command : commands)
        lines.append(QFile::encodeName(command));
    return lines;
}

// The first letter from M on that no drive of `drives` takes, nor the
// headless runs' answer drive.
char freeLetter(const ProjectDrives& drives) {
    for (char letter = 'M'; letter <= 'Y'; ++letter)
        if (letter != headlessAnswerDrive &&
            std::none_of(drives.begin(), drives.end(),
                         [letter](const ProjectDrive& d) { return d.letter == letter; }))
            return letter;
    return 'Z';
}

} // namespace

// What the steps hand on to each other. The constructor fills the fields about the discs,
// makeFolder those about the unfinished folder, and writeProject the project's, which runProof and
// prove read.
struct DiscInstall::State {
    StorePaths paths;
    InstallRequest request;
    QList<Disc> discs;
    DiscNature nature = DiscNature::NothingToRun;
    QString problem;
    QString name;
    QString program;
    Dialect dialect = Dosbox074;
    // Without C:, which drivesWith puts in front. createBootProject changes this list before it
    // stores the project.
    ProjectDrives discDrives;
    QList<DiscProgram> installers;
    QString configurationFile;
    QString into;
    // Kept so that a failed or abandoned install can remove the folders it made itself, and no
    // others.
    QStringList madeAbove; // folders made to hold the game folder, the deepest first
    std::unique_ptr<LockedFolder> folder;
    // Taken before an installer runs; findings reports only what is new compared with it.
    PlacesLook emptyLook;
    QString projectFolder; // the game folder under its name, once the project is made
    QString projectName;
    QByteArray projectFile; // the created project's configuration file
    ProjectDrives projectDrives;
    QString projectTarget;
    // Files written for a visible installer run. They must outlast installerCommand, since DOSBox
    // reads them later; installerEnded or abandon removes them.
    QStringList launchFiles;

    ProjectDrives drivesWith(const QString& cdrive) const {
        ProjectDrives drives{driveOf('C', DriveKind::Folder, {cdrive})};
        return drives + discDrives;
    }
    void look(DiscNature natureFound);
    void makeFolder();
    void removeMadeAbove() {
        // rmdir removes only empty folders, so one that has received something else in the
        // meantime stays. This works only after the game folder inside is gone.
        for (const QString& made : std::as_const(madeAbove))
            QDir().rmdir(made);
    }
    QString writeProject(const QString& folderPath, const QString& target,
                         const QString& setupProgram = {});
    InstallProof runProof(int timeLimitMs) const;
};

// The first match decides, and only the first disc is looked at: a configuration file comes before
// a floppy that boots without DOS, that before installers, and a bootable CD counts only if it
// holds no installers. If nothing matches, the nature passed in stays and `problem` tells why.
void DiscInstall::State::look(DiscNature natureFound) {
    nature = natureFound;
    const Disc& first = discs.first();
    const DiscContents& contents = first.contents;
    const QStringList files = contents.files;
    if (const auto conf = std::find_if(files.begin(), files.end(), isConfigurationFile);
        conf != files.end()) {
        nature = DiscNature::HoldsConf;
        // A file "GAME/DOSBOX.CONF" on D: is shown as "D:\GAME\DOSBOX.CONF", the path as DOS would
        // spell it.
        configurationFile = QString(QLatin1Char(driveLetterOf(discDrives, first.path))) +
                            QStringLiteral(":\\") + dosPath(*conf);
        problem = QCoreApplication::translate(
                      "kelvarin",
                      "the disc holds a DOSBox configuration file (%1): import it instead; it "
                      "is not run")
                      .arg(configurationFile);
        return;
    }
    if (contents.bootsWithoutDos) {
        nature = DiscNature::BooterFloppy;
        return;
    }
    const QStringList ranked = rankedInstallers(treeOf(first));
    const char letter = driveLetterOf(discDrives, first.path);
    // Filled for a collection as well, in the order of the ranking, so that the user can choose
    // among them.
    for (const QString& relative : ranked)
        installers.append({letter, dosPath(relative)});
    if (ranked.isEmpty() && contents.bootsCd()) {
        nature = DiscNature::BootableCd;
        return;
    }
    if (ranked.isEmpty()) {
        problem =
            contents.bootProblem.isEmpty()
                ? QCoreApplication::translate(
                      "kelvarin", "the disc holds no program to install from and does not boot")
                : QCoreApplication::translate("kelvarin",
                                              "the disc holds no program to install from, and %1")
                      .arg(contents.bootProblem);
        return;
    }
    nature = isCollection(ranked) ? DiscNature::Collection : DiscNature::Installers;
}

void DiscInstall::State::makeFolder() {
    // A second installer runs in the same folder. As the first look is not taken again either,
    // findings then covers the files of both runs.
    if (folder)
        return;
    // Has to come before mkpath, after which nothing would be missing.
    madeAbove = missingFolders(into);
    if (!QDir().mkpath(into))
        throw Error(
            QCoreApplication::translate("kelvarin", "The folder \"%1\" cannot be made.").arg(into));
    // Comes before this install makes its own folder, which carries the same prefix.
    removeLeftFolders(into, installFolderPrefix);
    folder = std::make_unique<LockedFolder>(into, installFolderPrefix);
    if (!folder->isValid()) {
        folder.reset();
        removeMadeAbove();
        throw Error(QCoreApplication::translate("kelvarin", "No game folder can be made in \"%1\".")
                        .arg(into));
    }
    emptyLook = takeLook({{QStringLiteral("C:"), folder->path(), {}}}, {});
}

DiscInstall::DiscInstall(StorePaths paths, InstallRequest request)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.paths = std::move(paths);
    s.request = std::move(request);
    s.into = QDir::cleanPath(
        QFileInfo(s.request.into.isEmpty() ? gamesFolderIn(s.paths.startDir) : s.request.into)
            .absoluteFilePath());
    // The emulator is settled before the discs are read, by the same launchProgram call that
    // weighs the chosen DOSBox and the one requested for this project.
    const ProjectStore store(s.paths);
    LaunchRequest launch;
    launch.useChosenDosbox = store.readUseChosenDosbox();
    launch.dosboxPath = store.readDosboxPath();
    launch.projectEmulator = s.request.emulator;
    s.program = launchProgram(launch);
    if (s.request.discs.isEmpty()) {
        s.problem = QCoreApplication::translate("kelvarin", "no disc was given");
        return;
    }
    // One unreadable disc ends the whole install: the constructor returns with `problem` set and
    // the nature still NothingToRun, so a caller must check before going on.
    for (const QString& path : std::as_const(s.request.discs)) {
        Disc disc{QFileInfo(path).absoluteFilePath(), readDisc(path)};
        if (!disc.contents.problem.isEmpty()) {
            s.problem = QCoreApplication::translate("kelvarin", "%1 cannot be installed from: %2")
                            .arg(path, disc.contents.problem);
            return;
        }
        s.discs.append(disc);
    }
    // Without a requested name the first disc gives it: "Game.v1.iso" becomes "Game.v1" before
    // nameFrom adapts it. This is done before the check for a DOSBox, so that a name is there even
    // if that check fails.
    s.name = nameFrom(s.request.name.isEmpty() ? QFileInfo(s.discs.first().path).completeBaseName()
                                               : s.request.name);
    if (lacksChosenDosbox(launch)) {
        s.problem = QCoreApplication::translate("kelvarin", "no DOSBox is chosen to install with");
        return;
    }
    // The dialect must be known before the drives are laid out, because it decides how several
    // floppies are placed; look in turn needs the drives for the letters it shows.
    s.dialect = EmulatorRecognizer().recognise(s.program).dialect;
    s.discDrives = drivesOf(s.discs, s.dialect, s.problem);
    if (s.problem.isEmpty())
        s.look(DiscNature::NothingToRun);
}

DiscInstall::~DiscInstall() {
    abandon();
}

DiscNature DiscInstall::nature() const {
    return state_->nature;
}

QString DiscInstall::problem() const {
    return state_->problem;
}

QString DiscInstall::description() const {
    switch (state_->nature) {
    case DiscNature::Installers:
        return QCoreApplication::translate("kelvarin", "programs to install from: %1")
            .arg(state_->installers.size());
    case DiscNature::Collection:
        return QCoreApplication::translate("kelvarin",
                                           "a disc of several games: choose the installer");
    case DiscNature::BooterFloppy:
        return QCoreApplication::translate("kelvarin",
                                           "a floppy that boots on its own: the project boots it");
    case DiscNature::BootableCd:
        return QCoreApplication::translate("kelvarin",
                                           "a CD that boots: the project boots its boot image");
    case DiscNature::HoldsConf:
        return QCoreApplication::translate(
            "kelvarin", "a disc with a DOSBox configuration file: import it instead");
    // Has no sentence of its own: the reason kept in `problem` is the description.
    case DiscNature::NothingToRun:
        break;
    }
    return state_->problem;
}

QString DiscInstall::name() const {
    return state_->name;
}

void DiscInstall::setName(const QString& name) {
    state_->name = nameFrom(name);
}

ProjectDrives DiscInstall::discDrives() const {
    return state_->discDrives;
}

QList<DiscProgram> DiscInstall::installers() const {
    return state_->installers;
}

QString DiscInstall::configurationFile() const {
    return state_->configurationFile;
}

QString DiscInstall::gameFolder() const {
    // Once the project is being made the folder has its final name; before that the unfinished one
    // is given, and an empty string if no folder was made.
    if (!state_->projectFolder.isEmpty())
        return state_->projectFolder;
    return state_->folder ? state_->folder->path() : QString();
}

QString DiscInstall::projectFolder() const {
    return state_->projectFolder;
}

InstallerEnd DiscInstall::runInstaller(const DiscProgram& installer, int timeLimitMs,
                                       const std::function<bool()>& cancelled) {
    State& s = *state_;
    s.makeFolder();
    const ProjectDrives drives = s.drivesWith(s.folder->path());
    const DriveLines lines = driveLines(drives, s.dialect);
    QString problem = lines.problem;
    // programCommands is called only if the drive lines are in order, so that it does not
    // overwrite their problem with its own result.
    const QStringList commands =
        problem.isEmpty() ? programCommands(drives, installer.shown(), s.dialect, problem)
                          : QStringList();
    if (!problem.isEmpty())
        return {problem, false, false};
    // The installer runs with the same plain configuration that writeProject later stores for the
    // project.
    HeadlessRun run{s.program,         {autoexecFileText(lines.lines), projectConfig(ImportPlan{})},
                    asBytes(commands), {},
                    s.dialect,         timeLimitMs};
    run.cancelled = cancelled;
    const HeadlessAnswer answer = runHeadless(run);
    if (answer.answered())
        return {};
    // Asked again after the run to tell a cancel from a failure, so `cancelled` has to keep
    // answering true once it has done so. An installer that had already ended well returned above
    // and counts as done.
    const bool wasCancelled = cancelled && cancelled();
    return {answer.failure, answer.timedOut, wasCancelled};
}

LaunchCommand DiscInstall::installerCommand(const DiscProgram& installer) {
    State& s = *state_;
    s.makeFolder();
    const ProjectDrives drives = s.drivesWith(s.folder->path());
    const DriveStart start = driveStart(drives, {installer.shown(), false, true}, s.dialect);
    QString problem = start.problem;
    QStringList commands = programCommands(drives, installer.shown(), s.dialect, problem);
    if (!problem.isEmpty())
        throw Error(problem);
    // Closes DOSBox when the installer ends.
    commands.append(QStringLiteral("exit"));
    LaunchFiles files;
    LaunchRequest request;
    request.projectEmulator = s.program;
    request.configFilePath = files.write(projectConfig(ImportPlan{}));
    request.emulatorOptions = startOptions(s.dialect);
    const QString commandsFile = files.write(commandsSection(commands));
    const QString driveFile = files.write(start.driveFile);
    // Noted for removal before the command is handed out, as the caller learns nothing of these
    // files.
    s.launchFiles << request.configFilePath << commandsFile << driveFile;
    return buildLaunchCommand(request, commandsFile, driveFile);
}

// To be called when the process started from installerCommand has ended. The files go first,
// whatever the outcome, and `failureReason` has precedence over `endReason`.
InstallerEnd DiscInstall::installerEnded(const QString& failureReason, const QString& endReason) {
    for (const QString& file : std::as_const(state_->launchFiles))
        LaunchFiles::remove(file);
    state_->launchFiles.clear();
    if (!failureReason.isEmpty())
        return {failureReason, false, false};
    return {endReason, false, false};
}

InstallFindings DiscInstall::findings() const {
    const State& s = *state_;
    InstallFindings found;
    // Needs the unfinished folder, so it has to be asked before createProject, which gives that
    // folder up.
    if (!s.folder) {
        found.problem = QCoreApplication::translate("kelvarin", "no installer ran");
        return found;
    }
    const PlacesLook after = takeLook(s.emptyLook.places, {});
    for (const EntryChange& change : changesBetween(s.emptyLook, after))
        if (change.change == Change::Created && change.after.kind == EntryKind::File)
            found.created.append(QFile::decodeName(change.path));
    found.created.sort(Qt::CaseInsensitive);
    const GameTree tree = GameTree::fromFolder(s.folder->path());
    // Keeps the order of rankedPrograms, so the likeliest program stays first, whereas `created`
    // is sorted by name.
    for (const QString& program : rankedPrograms(tree))
        if (found.created.contains(program))
            found.programs.append(program);
    found.setupProgram = setupProgramAmong(found.programs);
    if (found.created.isEmpty())
        found.problem = QCoreApplication::translate(
            "kelvarin", "The installer created nothing in the game folder.");
    else if (found.programs.isEmpty())
        found.problem = QCoreApplication::translate(
            "kelvarin", "The installer created files but no program to start.");
    return found;
}

QString DiscInstall::State::writeProject(const QString& folderPath, const QString& target,
                                         const QString& setupProgram) {
    NewProject project;
    project.name = name;
    project.config = projectConfig(ImportPlan{});
    project.target = target;
    project.setupProgram = setupProgram;
    // An empty folder path means a project without C:, as for discs that boot.
    project.drives = folderPath.isEmpty() ? discDrives : drivesWith(folderPath);
    project.emulator = request.emulator;
    // Asked before anything is stored, so a refusal leaves the project store as it was; the
    // callers catch the Error and remove the game folder.
    if (const QString refusal = newProjectProblem(project); !refusal.isEmpty())
        throw Error(refusal);
    const QStringList names = ProjectStore(paths).createProjects({project});
    // The name as the store returned it. Together with the three values below it is what the proof
    // works on, so a project must be written before prove is called.
    projectName = names.value(0);
    projectFile = project.config;
    projectDrives = project.drives;
    projectTarget = target;
    return projectName;
}

QString DiscInstall::createProject(const QString& target) {
    State& s = *state_;
    if (!s.folder)
        throw Error(QCoreApplication::translate("kelvarin", "no installer ran"));
    // Read first, because findings needs the folder that is let go further down.
    const QString setup = findings().setupProgram;
    const QString destination = freeFolderName(s.into, s.name);
    if (!s.folder->renameTo(destination))
        throw Error(
            QCoreApplication::translate("kelvarin", "The game folder cannot be named \"%1\".")
                .arg(destination));
    // From here on the renamed folder belongs to the project: abandon acts only while `folder` is
    // set and so leaves it alone.
    s.folder.reset();
    s.projectFolder = destination;
    try {
        // `target` is relative to the game folder, like the setup program it is compared with. If
        // both are the same file, no separate setup program is stored.
        return s.writeProject(
            destination, QDir(destination).filePath(target),
            setup.isEmpty() || setup == target ? QString() : QDir(destination).filePath(setup));
    } catch (const Error&) {
        // The installed files go with a refused project. As `folder` is empty by now, another
        // attempt needs a new run of the installer.
        QDir(destination).removeRecursively();
        s.projectFolder.clear();
        s.removeMadeAbove();
        throw;
    }
}

QString DiscInstall::createBootProject() {
    State& s = *state_;
    if (s.nature == DiscNature::BooterFloppy) {
        // The booting floppy needs no game folder, so none is made: A: is marked to boot, B: is
        // dropped, and the project gets the disc drives alone.
        for (ProjectDrive& drive : s.discDrives)
            if (drive.kind == DriveKind::FloppyImage && drive.letter == 'A')
                drive.boot = true;
        s.discDrives.removeIf([](const ProjectDrive& d) { return d.letter == 'B'; });
        return s.writeProject(QString(), QString());
    }
    if (s.nature != DiscNature::BootableCd)
        throw Error(QCoreApplication::translate("kelvarin", "the disc does not boot"));
    QString problem;
    // Read before makeFolder, so an unreadable image leaves no folder behind.
    const std::optional<QByteArray> image = readBootImage(s.discs.first().path, &problem);
    if (!image)
        throw Error(
            QCoreApplication::translate("kelvarin", "The CD's boot image cannot be read: %1")
                .arg(problem));
    s.makeFolder();
    if (!replaceFile(QDir(s.folder->path()).filePath(QStringLiteral("BOOT.IMG")), *image))
        throw Error(QCoreApplication::translate(
            "kelvarin", "The CD's boot image cannot be written into the game folder."));
    const QString destination = freeFolderName(s.into, s.name);
    if (!s.folder->renameTo(destination))
        throw Error(
            QCoreApplication::translate("kelvarin", "The game folder cannot be named \"%1\".")
                .arg(destination));
    s.folder.reset();
    s.projectFolder = destination;
    // Built from the final folder name, so it must come after the rename; a path into the
    // unfinished folder would no longer exist.
    ProjectDrive boot = driveOf('A', DriveKind::FloppyImage,
                                {QDir(destination).filePath(QStringLiteral("BOOT.IMG"))});
    boot.boot = true;
    s.discDrives.append(boot);
    try {
        // No C: is passed on: the game folder only holds BOOT.IMG, which the project reaches
        // through A:.
        return s.writeProject(QString(), QString());
    } catch (const Error&) {
        QDir(destination).removeRecursively();
        s.projectFolder.clear();
        s.removeMadeAbove();
        throw;
    }
}

// The run of the proof: a wrapper on the target's drive and in its folder
// writes a marker when DOSBox finds the program, another as it begins it.
InstallProof DiscInstall::State::runProof(int timeLimitMs) const {
    const State& s = *this;
    InstallProof proof;
    QTemporaryDir markers;
    // The markers get a drive of their own, so the proof writes nothing of its own into the
    // project's folders.
    const char letter = freeLetter(s.projectDrives);
    ProjectDrives drives = s.projectDrives;
    drives.append(driveOf(letter, DriveKind::Folder, {markers.path()}));
    const DriveLines lines = driveLines(drives, s.dialect);
    QString refusal = lines.problem;
    QStringList commands = refusal.isEmpty()
                               ? programCommands(drives, s.projectTarget, s.dialect, refusal)
                               : QStringList();
    if (!refusal.isEmpty() || !markers.isValid()) {
        proof.failure =
            refusal.isEmpty()
                ? QCoreApplication::translate("kelvarin", "no folder for the proof's markers")
                : refusal;
        return proof;
    }
    const QString marker = QString(QLatin1Char(letter)) + QStringLiteral(":\\");
    const QString programName = QFileInfo(s.projectTarget).fileName();
    // Both lines go in before the last command, when the drive and folder are already the
    // target's. Commands a, b, GAME.EXE become a, b, "if exist", "echo begun", GAME.EXE, so the
    // bare file name is enough for the test.
    commands.insert(commands.size() - 1,
                    QStringLiteral("if exist %1 echo found> %2FOUND.TXT").arg(programName, marker));
    commands.insert(commands.size() - 1, QStringLiteral("echo begun> %1BEGUN.TXT").arg(marker));
    const QDir markerFolder(markers.path());
    // The run ends once the target has begun and had a moment to run.
    QElapsedTimer sinceBegun;
    HeadlessRun run{s.program,         {autoexecFileText(lines.lines), s.projectFile},
                    asBytes(commands), {},
                    s.dialect,         timeLimitMs};
    // A game seldom ends by itself. Once BEGUN.TXT appears the clock starts, and after more than
    // 500 ms the run is called off instead of using up the whole time limit.
    run.cancelled = [&] {
        if (!sinceBegun.isValid() && markerFolder.exists(QStringLiteral("BEGUN.TXT")))
            sinceBegun.start();
        return sinceBegun.isValid() && sinceBegun.elapsed() > 500;
    };
    const HeadlessAnswer answer = runHeadless(run);
    proof.targetFound = markerFolder.exists(QStringLiteral("FOUND.TXT"));
    // BEGUN.TXT is written even if the program is missing, so it counts only together with
    // FOUND.TXT.
    proof.targetBegan = proof.targetFound && markerFolder.exists(QStringLiteral("BEGUN.TXT"));
    // If the run answered or BEGUN.TXT was seen, DOSBox itself worked and the target is at fault;
    // otherwise the run's own failure is the reason.
    if (!proof.targetFound)
        proof.failure = answer.answered() || sinceBegun.isValid()
                            ? QCoreApplication::translate(
                                  "kelvarin", "DOSBox did not find the target %1 on its drive")
                                  .arg(s.projectTarget)
                            : answer.failure;
    return proof;
}

InstallProof DiscInstall::prove(int timeLimitMs) {
    const State& s = *state_;
    // The check beside the run: the emulator's start-up is most of each.
    ProjectCheck check;
    // Both sides only read the State, and `check` is written by the thread alone until wait
    // returns.
    const std::unique_ptr<QThread> beside(
        QThread::create([&check, &s] { check = checkProject(s.program, s.projectFile); }));
    beside->start();
    InstallProof proof = s.runProof(timeLimitMs);
    // Must come before `check` is read, and before the thread object is destroyed.
    beside->wait();
    proof.check = check;
    return proof;
}

void DiscInstall::abandon() {
    State& s = *state_;
    for (const QString& file : std::as_const(s.launchFiles))
        LaunchFiles::remove(file);
    s.launchFiles.clear();
    if (s.folder) {
        // Let go before the folders above it are tried, since rmdir leaves a folder that is not
        // empty. After a project was made `folder` is empty, so nothing of the project is touched,
        // and calling this twice does no harm.
        s.folder.reset();
        s.removeMadeAbove();
    }
}

QString installerEndText(const InstallerEnd& end, int timeLimitMs) {
    // A run that was cancelled or timed out carries a failure text too, so these two are asked
    // first; a good end gives an empty string.
    if (end.cancelled)
        return QCoreApplication::translate("kelvarin",
                                           "The install was cancelled; nothing was kept.");
    // The limit is shown in seconds with its fraction: 90000 gives 90, and 1500 gives 1.5.
    if (end.timedOut)
        return QCoreApplication::translate(
                   "kelvarin",
                   "The installer did not end within %1 s and was stopped; nothing was kept.")
            .arg(timeLimitMs / 1000.0);
    if (!end.ok())
        return QCoreApplication::translate("kelvarin",
                                           "DOSBox ended with an error; nothing was kept: %1")
            .arg(end.failure);
    return {};
}

} // namespace kelvarin
