/*
 * Turns a path (a folder, a .conf file or an archive) into one or more import plans: which
 * programs and configuration files a game has, what they start, which settings they give and which
 * drives lie outside its folder. planImport() picks the kind of source; folders and archives both
 * become a GameTree and go through planGame(), while a lone .conf file has its own shorter way. A
 * source that cannot be used still yields a plan, with its problem set. readConfFiles() works out
 * the reading, target, settings and outside drives from the plan's tree, files and working folder,
 * so it runs again when the working folder changes. Nothing is unpacked or written here.
 */
#include "import/import_planner.h"

#include "emulator/emulator_keys.h"
#include "emulator/project_file.h"
#include "import/archive_unpack.h"
#include "import/program_ranking.h"
#include "store/project_name.h"
#include "store/project_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kelvarin {

namespace {

// Configuration files are looked for this deep: a bundle keeps them at its
// top or one folder down.
constexpr qsizetype maxConfDepth = 1;

bool isConfName(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".conf"), Qt::CaseInsensitive);
}

QString fileNameOf(const QString& path) {
    return path.section(QLatin1Char('/'), -1);
}

QString absoluteIn(const GameTree& tree, const QString& relative) {
    return tree.root() + QLatin1Char('/') + relative;
}

// The tree's DOSBox configuration files; others are named as not understood.
QStringList confFilesOf(const GameTree& tree, QStringList& notUnderstood) {
    QStringList confs;
    for (const QString& file : tree.files()) {
        // Depth is the number of slashes: conf/game.conf has one and is looked at, a/b/game.conf
        // has two and is passed over without a note.
        if (file.count(QLatin1Char('/')) > maxConfDepth || !isConfName(fileNameOf(file)))
            continue;
        QString problem;
        const std::optional<QByteArray> bytes = tree.readText(file, &problem);
        // An unreadable file keeps the reader's problem, a readable one gets confProblem's
        // verdict; an empty problem is what admits the file.
        if (bytes)
            problem = confProblem(*bytes);
        if (problem.isEmpty())
            confs.append(file);
        else
            notUnderstood.append(
                QCoreApplication::translate("kelvarin", "%1: not read, %2").arg(file, problem));
    }
    return confs;
}

// How a place outside the game folder is named: the home folder and the
// root folder as such.
QString placeName(const QString& path) {
    // The root comes first because the test for a folder holding the home folder adds a slash, and
    // // would match no home path.
    if (path == QDir::rootPath())
        return QCoreApplication::translate("kelvarin", "the root folder /");
    if (path == QDir::homePath())
        return QCoreApplication::translate("kelvarin", "the home folder (%1)").arg(path);
    if (QDir::homePath().startsWith(path + QLatin1Char('/')))
        return QCoreApplication::translate("kelvarin", "%1, which holds the home folder").arg(path);
    return path;
}

// The path as the system resolves it when it is there (links followed),
// else as written.
QString resolvedPath(const QString& path) {
    // canonicalFilePath is empty for a path that does not exist, as with the folder an archive has
    // yet to be unpacked to.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool isInside(const QString& folder, const QString& path) {
    // The added slash keeps /games/kq2 from counting as inside /games/kq.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool isMountLine(const QByteArray& line) {
    const QStringList words = commandWords(QString::fromLocal8Bit(line).trimmed());
    if (words.isEmpty())
        return false;
    // Case and one leading @ are ignored, so @MOUNT counts as mount.
    QString verb = words.front().toLower();
    if (verb.startsWith(QLatin1Char('@')))
        verb = verb.mid(1);
    return verb == QLatin1String("mount") || verb == QLatin1String("imgmount");
}

} // namespace

void judgeOutsideDrives(ImportPlan& plan) {
    // The list is rebuilt from nothing, so this can be called again after the plan's folder or
    // reading changes.
    plan.outside.clear();
    if (plan.folder.isEmpty())
        return;
    // Both spellings of the game folder are needed, since the folder itself may be reached through
    // a link.
    const QString lexical = QDir::cleanPath(plan.folder);
    const QString folder = resolvedPath(plan.folder);
    for (const ProjectDrive& drive : std::as_const(plan.reading.drives))
        for (const QByteArray& path : drive.paths) {
            const QString given = QFile::decodeName(path);
            const QString resolved = resolvedPath(given);
            // Say the game folder /link/kq resolves to /data/kq. A missing /link/kq/cd stays as
            // written, so only the second test finds it inside. That test requires the path to
            // resolve to itself: a link in the game folder that leads elsewhere resolves to
            // another path and is still reported as outside.
            if (isInside(folder, resolved) ||
                (resolved == QDir::cleanPath(given) && isInside(lexical, resolved)))
                continue;
            plan.outside.append(
                {drive.letter,
                 QCoreApplication::translate("kelvarin", "outside the game folder: %1")
                     .arg(placeName(resolved)),
                 {}});
            // One outside path is enough, because a drive is left out whole, whatever its other
            // paths are.
            break;
        }
    // Mount lines still in the autoexec were not turned into drives, so there is no path to judge.
    // They are listed with letter 0 and the line itself, by which importedReading() finds them
    // again.
    for (const QByteArray& line : std::as_const(plan.reading.autoexec))
        if (isMountLine(line))
            plan.outside.append(
                {0,
                 QCoreApplication::translate(
                     "kelvarin", "a drive made by a line that is not understood, so it may lie "
                                 "outside the game folder"),
                 line});
}

ConfReading importedReading(const ImportPlan& plan) {
    // Works on a copy: plan.reading stays whole, so allowing outside drives later brings them back
    // without reading the files again.
    ConfReading reading = plan.reading;
    if (!plan.leavesOutOutside())
        return reading;
    for (const OutsideDrive& drive : plan.outside) {
        // Drives are matched by letter alone and lines by their full text, so repeats of either go
        // together.
        if (drive.letter)
            reading.drives.removeIf(
                [&](const ProjectDrive& made) { return made.letter == drive.letter; });
        else
            reading.autoexec.removeAll(drive.line);
    }
    return reading;
}

QStringList outsideDriveNotes(const ImportPlan& plan) {
    QStringList notes;
    for (const OutsideDrive& drive : plan.outside) {
        // The letter also tells the two kinds apart here: a drive is named as "drive D:", a line
        // with letter 0 is quoted.
        const QString what =
            drive.letter
                ? QCoreApplication::translate("kelvarin", "drive %1:")
                      .arg(QLatin1Char(drive.letter))
                : QStringLiteral("\"%1\"").arg(QString::fromLocal8Bit(drive.line.trimmed()));
        notes.append(plan.leavesOutOutside()
                         ? QCoreApplication::translate(
                               "kelvarin", "%1 left out, %2 (allowing drives outside the game "
                                           "folder makes it)")
                               .arg(what, drive.where)
                         : QStringLiteral("%1 %2").arg(what, drive.where));
    }
    return notes;
}

namespace {

// The settings of the files, over the emulator's own values where those are
// known.
// Where the files give the memory but not the window's pool sizes, each
// pool shows what DOSBox gives it: EMS and XMS share the memory above the
// first megabyte (0.74-3's `mem` reports 6976 KB free of each for
// memsize=8), and a Save keeps that memsize while the pools stay so.
void readSettings(ImportPlan& plan) {
    plan.reading.settings =
        settingsFromConf(DosboxConf(plan.emulatorDefaults + plan.reading.keptConfig));
    // The files are parsed again without the emulator's defaults, so that a memsize or pool size
    // known only from the defaults does not pass for one the files give.
    const DosboxConf files(plan.reading.keptConfig);
    bool number = false;
    const int memsize = files.value("dosbox", "memsize").value_or("").trimmed().toInt(&number);
    // A missing or non-numeric memsize leaves the pools as they were read.
    if (!number)
        return;
    // One megabyte lies below the pools: memsize 8 gives 7 and 16 gives 15, while 0 and 1 are both
    // raised to 1.
    const QString above = QString::number(std::max(1, memsize - 1));
    for (const auto& [key, pool] : {std::pair{"emssize", &EmulatorSettings::emsSize},
                                    std::pair{"xmssize", &EmulatorSettings::xmsSize}})
        if (!files.holds("dos", key) && plan.reading.settings.*pool != QLatin1String("0"))
            plan.reading.settings.*pool = above;
}

void readConfFiles(ImportPlan& plan) {
    // Needs the tree, confFiles, workingDir and folder set beforehand. It replaces the whole
    // reading, the target and the outside drives, but leaves setupProgram and otherPrograms alone.
    QList<ConfFile> files;
    for (const QString& path : plan.confFiles) {
        // Each path must begin with the tree's root and a slash, as absoluteIn() builds it;
        // cutting that off gives back the name the tree reads by.
        const QString relative = path.mid(plan.tree.root().size() + 1);
        // A file that cannot be read any more counts as empty and keeps its place in the order.
        files.append({path, plan.tree.readText(relative).value_or(QByteArray())});
    }
    plan.reading = readConfs(files, plan.workingDir, plan.tree);
    plan.target = plan.reading.target;
    readSettings(plan);
    judgeOutsideDrives(plan);
}

// The program a task of the bundle's launcher starts, from its own files,
// as the plan's setup program or one of its other programs.
void addLauncherTask(ImportPlan& plan, const LauncherTask& task) {
    QList<ConfFile> files;
    for (const QString& relative : task.confFiles)
        files.append(
            {absoluteIn(plan.tree, relative), plan.tree.readText(relative).value_or(QByteArray())});
    // Only the target of this reading is used; the task's drives and settings do not reach the
    // plan.
    const QString program = readConfs(files, task.workingDir, plan.tree).target;
    if (program.isEmpty()) {
        plan.notUnderstood.append(
            QCoreApplication::translate("kelvarin",
                                        "the launcher's task \"%1\": no program it clearly starts")
                .arg(task.name));
    } else if (plan.setupProgram.isEmpty() && namesSetup(task.name)) {
        // The first task that names a setup takes this place; a later one is listed with the other
        // programs, unless it starts the plan's target.
        plan.setupProgram = program;
    } else if (program != plan.target) {
        // A task that starts the main target adds nothing, so plan.target has to be set before the
        // tasks are gone through.
        plan.otherPrograms.append({task.name, program});
    }
}

// A plan whose launcher names no setup program gets the folder's own, when
// it has one (`ranked`: its programs as rankedPrograms gives them).
void useFolderSetupProgram(ImportPlan& plan, const QStringList& ranked) {
    if (!plan.setupProgram.isEmpty())
        return;
    if (const QString setup = setupProgramAmong(ranked); !setup.isEmpty())
        plan.setupProgram = absoluteIn(plan.tree, setup);
}

// Where the walk of the tree stopped, for a message about what it found.
QString walkLimitsReached(const GameTree& tree) {
    // When both bounds were reached, just the one on entries is named.
    if (tree.wasCutAtEntries())
        return QCoreApplication::translate("kelvarin",
                                           " in the %1 entries looked at (a walk looks at no more)")
            .arg(maxTreeEntries);
    if (tree.wasCutAtDepth())
        return QCoreApplication::translate("kelvarin",
                                           " in its first %1 levels (a walk goes no deeper)")
            .arg(maxTreeDepth);
    return {};
}

// A game whose files are `tree`.
ImportPlan planGame(const QString& source, GameTree tree) {
    ImportPlan plan;
    plan.source = source;
    plan.folder = tree.root();
    // The root is read out here because the next statement moves the tree into the plan; from
    // there on plan.tree must be used.
    plan.name = nameFrom(QFileInfo(tree.root()).fileName());
    plan.tree = std::move(tree);
    plan.notUnderstood += plan.tree.skipped();
    if (plan.tree.wasCutAtDepth())
        plan.notUnderstood.append(
            QCoreApplication::translate(
                "kelvarin", "the folder is deeper than %1 levels; what lies deeper was not "
                            "looked at")
                .arg(maxTreeDepth));
    if (plan.tree.wasCutAtEntries())
        plan.notUnderstood.append(
            QCoreApplication::translate(
                "kelvarin", "the folder holds more than %1 entries; only the first %1 were "
                            "looked at")
                .arg(maxTreeEntries));
    // The ranked names are relative to the tree, as the setup search needs them, while
    // plan.programs holds the same list as absolute paths.
    const QStringList ranked = rankedPrograms(plan.tree);
    for (const QString& program : ranked)
        plan.programs.append(absoluteIn(plan.tree, program));
    const QStringList confs = confFilesOf(plan.tree, plan.notUnderstood);
    if (confs.isEmpty()) {
        plan.reading.settings = defaultSettings();
        // Without configuration files the best ranked program is the target; value(0) gives an
        // empty string when there is none.
        plan.target = plan.programs.value(0);
        useFolderSetupProgram(plan, ranked);
        if (plan.programs.isEmpty())
            plan.problem = QCoreApplication::translate(
                               "kelvarin", "it holds no DOS program (.EXE, .COM, .BAT) and no "
                                           "DOSBox configuration file") +
                           walkLimitsReached(plan.tree);
        return plan;
    }
    const BundleOrder order = bundleOrder(plan.tree, confs);
    for (const QString& conf : order.confFiles)
        plan.confFiles.append(absoluteIn(plan.tree, conf));
    plan.confOrder = order.decidedBy;
    plan.workingDir = order.workingDir;
    plan.commands = order.commands;
    plan.notUnderstood += order.leftOut;
    // The order matters from here: this sets the target that addLauncherTask() compares with, and
    // the folder's own setup program comes last so that one named by the launcher wins.
    readConfFiles(plan);
    for (const LauncherTask& task : order.otherTasks)
        addLauncherTask(plan, task);
    useFolderSetupProgram(plan, ranked);
    return plan;
}

ImportPlan refused(const QString& source, const QString& problem) {
    // The tree, folder and programs stay empty, so callers have to look at problem before using
    // the plan. The name drops only the last suffix: kq.v1.zip gives kq.v1.
    ImportPlan plan;
    plan.source = source;
    plan.name = nameFrom(QFileInfo(source).completeBaseName());
    plan.problem = problem;
    return plan;
}

ImportPlan planConfFile(const QString& path, const Cancelled& cancelled) {
    const QFileInfo info(path);
    QString unreadable;
    // Read before the walk, so an unreadable file is refused without going through its whole
    // folder.
    const std::optional<QByteArray> bytes =
        readRegularFile(info.absoluteFilePath(), maxTextFileSize, &unreadable);
    if (!bytes)
        return refused(path, unreadable);
    GameTree tree = GameTree::fromFolder(info.absolutePath(), cancelled);
    if (const QString problem = confProblem(*bytes); !problem.isEmpty())
        return refused(path, problem);
    ImportPlan plan;
    plan.source = path;
    plan.folder = tree.root();
    plan.name = nameFrom(QFileInfo(tree.root()).fileName());
    plan.tree = std::move(tree);
    // Built from the tree's root and not from the path given, because readConfFiles() cuts that
    // root off again. Other configuration files in the folder are left alone; the walk serves to
    // find programs and check paths.
    plan.confFiles = {plan.tree.root() + QLatin1Char('/') + info.fileName()};
    plan.confOrder = QCoreApplication::translate("kelvarin", "the one file given");
    plan.workingDir = plan.tree.root();
    const QStringList ranked = rankedPrograms(plan.tree);
    for (const QString& program : ranked)
        plan.programs.append(absoluteIn(plan.tree, program));
    readConfFiles(plan);
    useFolderSetupProgram(plan, ranked);
    return plan;
}

// The folder the archive's members share, when they all lie in one.
QString sharedTopFolder(const ArchiveListing& listing) {
    if (listing.files.isEmpty())
        return {};
    // The first file's leading part is the candidate. With kq/a.exe and kq/b.dat it is kq; a file
    // at the archive's top, such as readme.txt, fails the test since it does not start with
    // readme.txt/.
    const QString top = listing.files.constFirst().section(QLatin1Char('/'), 0, 0);
    for (const QString& file : listing.files)
        if (!file.startsWith(top + QLatin1Char('/')))
            return {};
    return top;
}

QString freeFolder(const QString& parent, const QString& name) {
    QString folder = parent + QLatin1Char('/') + name;
    // A link to nothing does not count as existing, hence the second test. With kq taken, kq (2)
    // is tried next; the folder is only named here, not made.
    for (int number = 2; QFileInfo::exists(folder) || QFileInfo(folder).isSymLink(); ++number)
        folder = parent + QLatin1Char('/') + QStringLiteral("%1 (%2)").arg(name).arg(number);
    return folder;
}

// Whether the planning of a game may read the member: a configuration file
// or a launcher near the top (one level more for a folder holding them all).
bool plannerReads(const QString& member) {
    const QString name = fileNameOf(member);
    const qsizetype depth = member.count(QLatin1Char('/'));
    // Names still carry the shared top folder here: kq/conf/game.conf has two slashes now, but one
    // once the prefix is cut, which confFilesOf() accepts.
    return (isConfName(name) && depth <= maxConfDepth + 1) || mayBeLauncher(member, 1);
}

// The archive's members as the tree of the folder they will be unpacked to;
// a single folder holding them all is the game's folder. The members the
// planning reads are read in the one pass of the listing.
ImportPlan planArchive(const QString& path, const QString& unpackFolder,
                       const Cancelled& cancelled = {}) {
    ArchiveListing listing = listArchive(path, {plannerReads, maxTextFileSize}, cancelled);
    if (!listing.problem.isEmpty())
        return refused(path, listing.problem);
    const QString top = sharedTopFolder(listing);
    const QString prefix = top.isEmpty() ? QString() : top + QLatin1Char('/');
    QStringList files;
    QStringList folders;
    for (const QString& file : listing.files)
        files.append(file.mid(prefix.size()));
    // The shared folder itself, kq, does not begin with kq/ and so drops out; it becomes the
    // tree's root.
    for (const QString& folder : listing.folders)
        if (folder.startsWith(prefix))
            folders.append(folder.mid(prefix.size()));
    // Paths are given as they will be after unpacking: a shared folder KQ1 unpacked to /games/kq
    // makes the root /games/kq/KQ1.
    const QString root = top.isEmpty() ? unpackFolder : unpackFolder + QLatin1Char('/') + top;
    GameTree tree = GameTree::fromMembers(
        root, files, folders,
        [kept = std::move(listing.kept), prefix](const QString& member,
                                                 QString* problem) -> std::optional<QByteArray> {
            // Kept members are stored under their full archive names, so the prefix is put back. A
            // miss is always reported as too large, so plannerReads() has to accept each name the
            // planning may ask for.
            const auto found = kept.constFind(prefix + member);
            if (found != kept.constEnd())
                return *found;
            if (problem)
                *problem = QCoreApplication::translate("kelvarin", "it is larger than %1 bytes")
                               .arg(maxTextFileSize);
            return std::nullopt;
        });
    ImportPlan plan = planGame(path, std::move(tree));
    plan.name = nameFrom(QFileInfo(path).completeBaseName());
    plan.archive = path;
    // planGame() set the folder to the tree's root, which may be the shared folder inside the
    // unpack folder. With the wider folder, a drive beside the shared folder counts as inside, so
    // the drives have to be judged again.
    plan.folder = unpackFolder;
    judgeOutsideDrives(plan);
    return plan;
}

// A folder is one game when it holds a program or a configuration file at
// its top (among the entries a walk looks at); otherwise each folder and
// archive in it is a game of its own.
bool isOneGame(const QString& folder, const QStringList& names) {
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        // The kind is checked as well as the name, so a folder called game.com does not make its
        // parent a single game.
        return (isDosProgramName(name) || isConfName(name)) &&
               !QFileInfo(folder + QLatin1Char('/') + name).isDir();
    });
}

} // namespace

QString gamesFolderIn(const QString& dataFolder) {
    return QDir(dataFolder).absoluteFilePath(QStringLiteral("games"));
}

QString sourceKey(const ImportPlan& plan) {
    // Relative and absolute spellings of a source give the same key, but links are not resolved.
    // The keys of the map given to markImportedBefore() must be made in this way too.
    return QDir::cleanPath(QFileInfo(plan.source).absoluteFilePath());
}

void markImportedBefore(QList<ImportPlan>& plans, const QHash<QString, QString>& sources) {
    // A source not in the map gets an empty value, which also clears an earlier mark.
    for (ImportPlan& plan : plans)
        plan.importedAs = sources.value(sourceKey(plan));
}

QStringList unresolvedPaths(const ImportPlan& plan) {
    QStringList missing;
    // Goes through the filtered reading, so missing paths of drives that are left out are not
    // reported.
    for (const ProjectDrive& drive : importedReading(plan).drives)
        missing += missingPaths(drive, plan.tree);
    return missing;
}

void useEmulatorDefaults(ImportPlan& plan, const LearnedConfiguration& learned) {
    if (!plan.hasConf())
        return;
    QByteArray defaults;
    QByteArray section;
    for (const LearnedKey& key : learned.keys) {
        // A header is written whenever the section differs from the previous key's, so the keys
        // need not be grouped; a section that comes back just gets a second header.
        if (key.section != section)
            defaults += '[' + key.section + "]\r\n";
        section = key.section;
        defaults += key.key + '=' + key.value + "\r\n";
    }
    plan.emulatorDefaults = defaults;
    // Only the settings are worked out again; drives, target and autoexec do not depend on the
    // defaults.
    readSettings(plan);
}

QString nameFrom(const QString& text) {
    QString name;
    for (const QChar c : text) {
        const bool forbidden = c == QLatin1Char('/') || c == QLatin1Char('\\') ||
                               c == QLatin1Char(':') || c == QLatin1Char(']') ||
                               c.unicode() < 0x20 || c.unicode() == 0x7f;
        name.append(forbidden ? QLatin1Char(' ') : c);
    }
    // Trimmed once more because the cut to the maximum length can fall right after a space. A name
    // such as a:b/c becomes "a b c", and one made of forbidden characters alone becomes
    // "Imported".
    name = name.simplified().left(maxProjectNameLength).trimmed();
    return name.isEmpty() ? QStringLiteral("Imported") : name;
}

QList<ImportPlan> planImport(const QString& path, const QString& gamesFolder,
                             const Cancelled& cancelled) {
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    if (!info.exists())
        return {refused(path, QCoreApplication::translate("kelvarin", "it does not exist"))};
    if (info.isFile() && isArchiveName(info.fileName()))
        return {planArchive(absolute, freeFolder(gamesFolder, nameFrom(info.completeBaseName())),
                            cancelled)};
    // Asked before the tests for file and folder, so that a fifo, socket or device is named as
    // such in the refusal.
    if (const QString kind = specialKind(absolute); !kind.isEmpty())
        return {refused(
            path,
            QCoreApplication::translate("kelvarin", "it is %1, which is not read").arg(kind))};
    if (info.isFile() && isConfName(info.fileName()))
        return {planConfFile(absolute, cancelled)};
    if (!info.isDir())
        return {refused(path, QCoreApplication::translate(
                                  "kelvarin", "it is neither a folder, a DOSBox configuration file "
                                              "(.conf) nor an archive (.zip)"))};
    bool cut = false;
    QStringList names = folderEntries(absolute, maxTreeEntries, &cut);
    if (isOneGame(absolute, names))
        return {planGame(path, GameTree::fromFolder(absolute, cancelled))};
    // The system gives the names in no fixed order; sorting makes the plans come out in the same
    // order each time.
    names.sort();
    QList<ImportPlan> plans;
    for (const QString& name : std::as_const(names)) {
        if (cancelled && cancelled())
            break;
        const QFileInfo entry(absolute + QLatin1Char('/') + name);
        // Links to folders are passed over, as in a tree's walk. A folder without programs still
        // gets a plan, with its own problem, so the list is empty only when no folder or archive
        // was planned.
        if (entry.isDir() && !entry.isSymLink())
            plans.append(
                planGame(entry.filePath(), GameTree::fromFolder(entry.filePath(), cancelled)));
        else if (entry.isFile() && isArchiveName(entry.fileName()))
            plans.append(planArchive(entry.filePath(),
                                     freeFolder(gamesFolder, nameFrom(entry.completeBaseName())),
                                     cancelled));
    }
    if (plans.isEmpty())
        return {refused(path, QCoreApplication::translate(
                                  "kelvarin", "it holds no DOS program, configuration file, game "
                                              "folder or archive") +
                                  (cut ? QCoreApplication::translate(
                                             "kelvarin", " in the %1 entries looked at (a walk "
                                                         "looks at no more)")
                                             .arg(maxTreeEntries)
                                       : QString()))};
    return plans;
}

void changeWorkingDir(ImportPlan& plan, const QString& workingDir) {
    plan.workingDir = QDir::cleanPath(workingDir);
    // The reading is made anew from the files, so changes made directly to plan.reading or
    // plan.target are lost; the emulator's defaults are kept in the plan and applied again.
    readConfFiles(plan);
}

void changeUnpackFolder(ImportPlan& plan, const QString& folder) {
    // The archive is listed again, since the tree's root and the paths built on it depend on the
    // folder. The whole plan is replaced, so emulatorDefaults and importedAs have to be set again
    // afterwards.
    plan = planArchive(plan.archive, QDir::cleanPath(folder));
}

// The settings in the stored keys as a Save writes them, the emulator keys
// the file holds kept in step, and the language wherever the file names one.
// Its values come from lines of the files read, so none holds a line break.
QByteArray projectConfig(const ImportPlan& plan) {
    // Taken from the filtered reading, so mount lines that are left out do not reach the autoexec
    // written.
    const ConfReading reading = importedReading(plan);
    const ProjectFileContent content{
        reading.settings,
        reading.relativeLanguage.isEmpty() ? reading.languageFile : reading.relativeLanguage,
        {},
        reading.autoexec.isEmpty() ? std::nullopt : std::optional(reading.autoexec)};
    // When no text can be written from the content, the configuration kept from the files is used
    // unchanged.
    return writtenProjectFile(reading.keptConfig, content, importWriting)
        .value_or(reading.keptConfig);
}

QStringList changedSettings(const ImportPlan& plan) {
    QStringList changed;
    for (const SettingEntry& setting : settingTable)
        if (!isAtDefault(setting, plan.reading.settings))
            changed.append(QStringLiteral("%1=%2").arg(
                QLatin1String(setting.key),
                QString::fromLocal8Bit(storedText(setting, plan.reading.settings))));
    // The language is held beside the settings and not in their table, so it is added by hand.
    if (!plan.reading.languageFile.isEmpty())
        changed.append(QStringLiteral("language=%1").arg(plan.reading.languageFile));
    return changed;
}

} // namespace kelvarin
