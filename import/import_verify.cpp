#include "import/import_verify.h"

#include "emulator/conf_reader.h"

#include "emulator/configuration_harvest.h"
#include "emulator/drive_lines.h"
#include "emulator/headless_run.h"
#include "emulator/launch_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <memory>

namespace kelvarin {

namespace {

const QByteArray answerDrive = QByteArray(1, headlessAnswerDrive) + ":\\";
const QString runsFile = QStringLiteral("RUNS.TXT");
const QString mountsFile = QStringLiteral("MOUNTS.TXT");
// The drives whose files are listed: every letter but the answer drive and
// the emulator's own Z:.
const QByteArray listedDrives =
    QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY").replace(headlessAnswerDrive, "");

QString dirFile(char letter) {
    return QStringLiteral("DIR%1.TXT").arg(QLatin1Char(letter));
}

QString keyFile(qsizetype index) {
    return QStringLiteral("K%1.TXT").arg(index + 1);
}

QByteArray into(const QString& file) {
    return " > " + answerDrive + file.toLatin1();
}

QByteArray appendedTo(const QString& file) {
    return " >> " + answerDrive + file.toLatin1();
}

// A program's name as a word `echo` writes unchanged: characters a DOS
// file name may hold; anything else (% < > | and the like) becomes "_".
QByteArray echoableWord(const QString& word) {
    QByteArray safe;
    for (const QChar c : word) {
        const bool plain =
            c.unicode() < 0x7f &&
            (c.isLetterOrNumber() ||
             QByteArrayView("._-\\/:~!#$&'(){}^@").contains(static_cast<char>(c.unicode())));
        safe += plain ? static_cast<char>(c.unicode()) : '_';
    }
    return safe;
}

// Whether a shell line leaves the host's files alone: the runs must not
// write into the game's folders (or wherever a drive points) before the
// user chose to import anything. Lines that mount, set, change the folder,
// jump or print stay; any other (del, copy, md, a redirection, a pipe, a
// configuration written) does nothing in the runs, on both sides alike.
bool changesNothingOnDisk(const QByteArray& line, const QString& verb, const QStringList& command) {
    static const QStringList harmless{
        QStringLiteral("mount"), QStringLiteral("imgmount"), QStringLiteral("set"),
        QStringLiteral("path"),  QStringLiteral("cd"),       QStringLiteral("chdir"),
        QStringLiteral("rem"),   QStringLiteral("echo"),     QStringLiteral("cls"),
        QStringLiteral("goto"),  QStringLiteral("cycles"),   QStringLiteral("prompt"),
        QStringLiteral("ver"),   QStringLiteral("keyb"),     QStringLiteral("mixer"),
        QStringLiteral("config")};
    if (line.contains('>') || line.contains('<') || line.contains('|'))
        return false;
    if (verb == QLatin1String("config"))
        return !line.toLower().contains("-w");
    if (verb == QLatin1String("if"))
        return command.size() >= 3 &&
               command[command.size() - 2].compare(QLatin1String("goto"), Qt::CaseInsensitive) == 0;
    const bool driveChange = verb.size() == 2 && verb[1] == QLatin1Char(':');
    return driveChange || verb.startsWith(QLatin1Char(':')) ||
           verb.startsWith(QLatin1String("cd\\")) || harmless.contains(verb);
}

// In place of a line that would start a program: where it would run, and
// what, written to the answer drive. Lines that would end the run early,
// wait for a key or change files do nothing.
QByteArrayList recordingLines(const QByteArray& line, bool windowsPaths = false) {
    const QStringList command = commandWords(QString::fromLocal8Bit(line).trimmed());
    if (command.isEmpty())
        return {line};
    QString verb = command[0].startsWith(QLatin1Char('@')) ? command[0].mid(1) : command[0];
    verb = verb.toLower();
    if (verb == QLatin1String("exit") || verb == QLatin1String("pause") ||
        verb == QLatin1String("choice"))
        return {"rem"};
    if (verb == QLatin1String("boot"))
        return {"echo BOOT" + appendedTo(runsFile)};
    if (windowsPaths && (verb == QLatin1String("mount") || verb == QLatin1String("imgmount")))
        return {QByteArray(line).replace('\\', '/')};
    if (!startsProgram(command))
        return {changesNothingOnDisk(line, verb, command) ? line : QByteArray("rem")};
    const QString program = verb == QLatin1String("call") ? command.value(1) : command[0];
    return {"cd" + appendedTo(runsFile), "echo " + echoableWord(program) + appendedTo(runsFile)};
}

// `config` with the lines of its [autoexec] sections that would start a
// program replaced by recordingLines(); every other line as it is. With
// `windowsPaths` (an original, on a system whose paths are not Windows
// paths) the "\\" of mount lines is read as "/", as the import reads them.
QByteArray recordingConfig(const QByteArray& config, bool windowsPaths = false) {
    QByteArray text;
    for (const ConfLine& line : readConfLines(config)) {
        const QByteArray bytes = lineBytes(config, line).toByteArray();
        for (const QByteArray& written :
             line.isAutoexecBody() ? recordingLines(bytes, windowsPaths) : QByteArrayList{bytes})
            text += written + '\n';
    }
    return text;
}

// The lines that ask the emulator, after everything else has run, for its
// drives and the values of `keys`.
QByteArrayList answerLines(const QList<LearnedKey>& keys) {
    QByteArrayList lines{"mount" + into(mountsFile)};
    for (const char letter : listedDrives)
        lines << "dir " + QByteArray(1, letter) + ":\\" + into(dirFile(letter));
    for (qsizetype i = 0; i < keys.size(); ++i)
        lines << "config -get " + keys[i].section + ' ' + keys[i].key + into(keyFile(i));
    return lines;
}

QStringList answerFiles(const QList<LearnedKey>& keys) {
    QStringList files{runsFile, mountsFile};
    for (const char letter : listedDrives)
        files << dirFile(letter);
    for (qsizetype i = 0; i < keys.size(); ++i)
        files << keyFile(i);
    return files;
}

QByteArray autoexecText(const QByteArrayList& lines) {
    return "[autoexec]\n" + lines.join('\n') + '\n';
}

// A target given on the command line: the emulator mounts its folder as C:,
// changes to it and runs the file.
QByteArrayList targetArgumentLines(const QString& target, Dialect dialect) {
    const QFileInfo info(target);
    ProjectDrive drive;
    drive.letter = 'C';
    drive.paths = {QFile::encodeName(info.isDir() ? target : info.absolutePath())};
    QByteArrayList lines = driveLines({drive}, dialect).lines;
    lines << "C:";
    if (!info.isDir())
        lines << recordingLines(info.fileName().toLocal8Bit());
    return lines;
}

// The original's files as its launcher passes them, read where the plan
// found them. The copies lie elsewhere than the originals: a relative
// language file, which DOSBox resolves against the folder of the file
// naming it, is given as it resolves there.
QByteArrayList originalConfigs(const ImportPlan& plan) {
    QByteArrayList texts;
    for (const QString& path : plan.confFiles)
        texts << recordingConfig(
            plan.tree.readText(path.mid(plan.tree.root().size() + 1)).value_or(QByteArray()),
            QDir::separator() == QLatin1Char('/'));
    if (!plan.reading.languageFolder.isEmpty())
        texts << "[dosbox]\nlanguage=" + QFile::encodeName(plan.reading.languageFile) + '\n';
    return texts;
}

// The project's files as Start passes them: its drives, its file, the launch
// file; then the target.
QByteArrayList projectConfigs(const ImportPlan& plan, Dialect dialect) {
    const QByteArray projectFile = projectConfig(plan);
    const bool ownLines =
        std::any_of(plan.reading.autoexec.begin(), plan.reading.autoexec.end(),
                    [](const QByteArray& line) { return !line.trimmed().isEmpty(); });
    const DriveStart drives =
        driveStart(plan.reading.drives, {plan.target, ownLines, false}, dialect);
    QByteArrayList texts;
    if (!drives.driveFile.isEmpty())
        texts << recordingConfig(drives.driveFile);
    texts << recordingConfig(projectFile)
          << buildLaunchFile(projectFile, dialect, std::nullopt, QString(),
                             plan.reading.languageFolder)
                 .bytes;
    QByteArrayList targetLines;
    if (!drives.targetArgument)
        for (const QString& command : drives.targetCommands)
            targetLines << recordingLines(command.toLocal8Bit());
    else if (!plan.target.isEmpty())
        targetLines = targetArgumentLines(plan.target, dialect);
    texts << autoexecText(targetLines);
    return texts;
}

// What a run answered: the drives (the text after each letter of the mount
// list), the files each shows, the program last recorded and the values.
struct RunFacts {
    QHash<char, QString> drives;
    QHash<char, QString> files;
    QString program;
    QStringList values;
};

// A drive's line names its folder or image as the mount command gave it: a
// relative one is read against the run's working directory.
QString absolutePathed(const QString& text, const QString& workingDir) {
    static const QStringList types{QStringLiteral("local directory "), QStringLiteral("isoDrive "),
                                   QStringLiteral("fatDrive ")};
    const auto type = std::find_if(types.begin(), types.end(), [&text](const QString& known) {
        return text.startsWith(known);
    });
    if (type == types.end())
        return text;
    const QString rest = text.mid(type->size());
    const qsizetype labelStart = rest.lastIndexOf(QLatin1Char(' '));
    const QString path = labelStart < 0 ? rest : rest.left(labelStart);
    const QString label = labelStart < 0 ? QString() : rest.mid(labelStart);
    const QString absolute = QDir::cleanPath(QDir(workingDir).absoluteFilePath(path));
    return *type + absolute + (path.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString()) +
           label;
}

// The mount list's lines by drive letter. Its rule of dashes fills the
// width of the screen, so the first drive's line follows it without a line
// break.
QHash<char, QString> mountedDrives(const QByteArray& list, const QString& workingDir) {
    QHash<char, QString> drives;
    for (const QByteArray& raw : list.split('\n')) {
        QByteArrayView view(raw);
        while (view.startsWith('-'))
            view = view.sliced(1);
        const QString line = QString::fromLocal8Bit(view).simplified();
        if (line.size() > 2 && line[0].isUpper() && line[0].unicode() < 0x7f &&
            line[1] == QLatin1Char(' ') && line[0] != QLatin1Char(headlessAnswerDrive))
            drives.insert(static_cast<char>(line[0].unicode()),
                          absolutePathed(line.mid(2), workingDir));
    }
    return drives;
}

// A listing without its free-space line, which another program on the
// machine may change between the runs.
QString listedFiles(const QByteArray& listing) {
    QStringList lines;
    for (const QByteArray& line : listing.split('\n'))
        if (!line.contains("free"))
            lines << QString::fromLocal8Bit(line.trimmed());
    return lines.join(QLatin1Char('\n'));
}

// The recorded program as a DOS path without its extension, e.g.
// "C:\\GAME\\KEEN4E"; a program named with its drive or from the root
// keeps those.
QString programRun(const QByteArray& records) {
    QByteArrayList lines = records.split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    lines.removeAll(QByteArray());
    if (lines.isEmpty())
        return {};
    if (lines.back() == "BOOT")
        return QStringLiteral("boot");
    if (lines.size() < 2)
        return {};
    QString folder = QString::fromLocal8Bit(lines[lines.size() - 2]).toUpper();
    QString word =
        QString::fromLocal8Bit(lines.back()).toUpper().replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('\\');
    QString path = word.contains(QLatin1Char(':'))      ? word
                   : word.startsWith(QLatin1Char('\\')) ? folder.left(2) + word
                                                        : folder + word;
    const qsizetype name = path.lastIndexOf(QLatin1Char('\\'));
    if (const qsizetype dot = path.lastIndexOf(QLatin1Char('.')); dot > name)
        path.truncate(dot);
    return path;
}

RunFacts factsOf(const HeadlessAnswer& answer, qsizetype keyCount, const QString& workingDir) {
    RunFacts facts;
    facts.drives = mountedDrives(answer.files.value(mountsFile), workingDir);
    for (const char letter : listedDrives)
        facts.files.insert(letter, listedFiles(answer.files.value(dirFile(letter))));
    facts.program = programRun(answer.files.value(runsFile));
    for (qsizetype i = 0; i < keyCount; ++i)
        facts.values << QString::fromLocal8Bit(answer.files.value(keyFile(i)).trimmed());
    return facts;
}

QString orNothing(const QString& text) {
    return text.isEmpty() ? QCoreApplication::translate("kelvarin", "nothing") : text;
}

QStringList differencesOf(const RunFacts& original, const RunFacts& project,
                          const QList<LearnedKey>& keys) {
    QStringList differences;
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (original.values[i].compare(project.values[i], Qt::CaseInsensitive) != 0)
            differences << QCoreApplication::translate(
                               "kelvarin", "%1 [%2]: the original gets %3, the project %4")
                               .arg(QString::fromLatin1(keys[i].key),
                                    QString::fromLatin1(keys[i].section),
                                    orNothing(original.values[i]), orNothing(project.values[i]));
    for (const char letter : listedDrives) {
        const QString drive{QLatin1Char(letter)};
        if (original.drives.value(letter) != project.drives.value(letter))
            differences << QCoreApplication::translate(
                               "kelvarin", "drive %1: the original has %2, the project %3")
                               .arg(drive, orNothing(original.drives.value(letter)),
                                    orNothing(project.drives.value(letter)));
        else if (original.files.value(letter) != project.files.value(letter))
            differences << QCoreApplication::translate(
                               "kelvarin",
                               "drive %1: the original and the project show other files")
                               .arg(drive);
    }
    if (original.program != project.program)
        differences << QCoreApplication::translate("kelvarin",
                                                   "program: the original runs %1, the project %2")
                           .arg(orNothing(original.program), orNothing(project.program));
    return differences;
}

HeadlessRun runOf(const VerifySetup& setup, QByteArrayList configs, const QString& workingDir,
                  const QList<LearnedKey>& keys, Dialect dialect,
                  const std::function<bool()>& cancelled) {
    configs << autoexecText(answerLines(keys));
    HeadlessRun run{setup.program, configs, {}, answerFiles(keys), dialect};
    run.workingDir = workingDir;
    run.environment.insert(QStringLiteral("HOME"), QDir::homePath());
    run.answerDriveFirst = true;
    run.cancelled = cancelled;
    return run;
}

QString runFailure(const HeadlessAnswer& answer, qsizetype keyCount, const QString& emulator) {
    if (!answer.answered())
        return answer.failure;
    for (qsizetype i = 0; i < keyCount; ++i)
        if (!answer.files.contains(keyFile(i)))
            return QCoreApplication::translate("kelvarin", "%1 gave no answer").arg(emulator);
    return {};
}

} // namespace

bool needsVerification(const ImportPlan& plan) {
    return plan.hasConf() && plan.problem.isEmpty() && plan.archive.isEmpty();
}

void learnEmulatorDefaults(ImportPlan& plan, const QString& program) {
    if (const Learned learned = learnConfiguration(program); learned.ok())
        useEmulatorDefaults(plan, learned.configuration);
}

ImportVerification verifyImport(const ImportPlan& plan, const VerifySetup& setup,
                                const std::function<bool()>& cancelled) {
    const Learned learned = learnConfiguration(setup.program);
    if (!learned.ok())
        return {learned.error, {}};
    const QList<LearnedKey>& keys = learned.configuration.keys;
    const HeadlessRun originalRun = runOf(setup, originalConfigs(plan), plan.workingDir, keys,
                                          learned.identity.dialect, cancelled);
    const HeadlessRun projectRun =
        runOf(setup, projectConfigs(plan, learned.identity.dialect), setup.dataFolder, keys,
              learned.identity.dialect, cancelled);
    // The two runs at once: the emulator's start-up is most of each.
    HeadlessAnswer original;
    const std::unique_ptr<QThread> beside(
        QThread::create([&original, &originalRun] { original = runHeadless(originalRun); }));
    beside->start();
    const HeadlessAnswer project = runHeadless(projectRun);
    beside->wait();
    const QString label = learned.identity.label();
    if (const QString failure = runFailure(original, keys.size(), label); !failure.isEmpty())
        return {failure, {}};
    if (const QString failure = runFailure(project, keys.size(), label); !failure.isEmpty())
        return {failure, {}};
    return {{},
            differencesOf(factsOf(original, keys.size(), plan.workingDir),
                          factsOf(project, keys.size(), setup.dataFolder), keys)};
}

} // namespace kelvarin
