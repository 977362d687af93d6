#include "emulator/drive_lines.h"

#include "emulator/mount_grammar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace kelvarin {

namespace {

// DOSBox takes a blank for the end of a word outside quotes, and a quote
// for the end of a quoted word: a text with both cannot be one word.
bool needsQuotes(QByteArrayView text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '<' || c == '>' || c == '|';
    });
}

// One word of a line: quoted, so blanks and the shell's < > | stay part of
// it, unless it holds a quote; % doubled, since the lines run as a batch
// file and %NAME% would expand. Nothing when DOSBox cannot read it back.
std::optional<QByteArray> lineWord(QByteArrayView text) {
    QByteArray word = text.toByteArray().replace("%", "%%");
    if (!text.contains('"'))
        return '"' + word + '"';
    if (text.startsWith('"') || needsQuotes(text))
        return std::nullopt;
    return word;
}

QString shown(QByteArrayView bytes) {
    return QString::fromLocal8Bit(bytes);
}

QString driveName(const ProjectDrive& drive) {
    return QCoreApplication::translate("kelvarin", "drive %1:").arg(QLatin1Char(drive.letter));
}

// Builds one drive's line, word by word, noting the first problem.
class LineBuilder {
public:
    explicit LineBuilder(const ProjectDrive& drive)
        : drive_(drive) {}

    LineBuilder& word(QByteArrayView text) {
        line_ += line_.isEmpty() ? text.toByteArray() : ' ' + text.toByteArray();
        return *this;
    }
    LineBuilder& quoted(QByteArrayView text) {
        if (const std::optional<QByteArray> written = lineWord(text))
            return word(*written);
        fail(QCoreApplication::translate(
                 "kelvarin", "%1 \"%2\" holds a quote together with a blank or one of < > |, "
                             "which DOSBox cannot read in a command")
                 .arg(driveName(drive_), shown(text)));
        return *this;
    }
    LineBuilder& paths() {
        for (const QByteArray& path : drive_.paths)
            quoted(path);
        return *this;
    }
    void fail(const QString& problem) {
        if (problem_.isEmpty())
            problem_ = problem;
    }
    const QByteArray& line() const { return line_; }
    const QString& problem() const { return problem_; }

private:
    const ProjectDrive& drive_;
    QByteArray line_;
    QString problem_;
};

const QRegularExpression geometryPattern(QStringLiteral("^\\d+,\\d+,\\d+,\\d+$"));

bool isFolder(DriveKind kind) {
    return kind == DriveKind::Folder || kind == DriveKind::CdromFolder;
}

// "-t hdd" images without a partition table need their geometry (0.74-3:
// "Could not extract drive geometry").
void addGeometry(LineBuilder& line, const ProjectDrive& drive) {
    if (drive.geometry.isEmpty())
        return;
    if (!geometryPattern.match(shown(drive.geometry)).hasMatch())
        line.fail(QCoreApplication::translate(
                      "kelvarin", "the geometry of %1 must be bytes,sectors,heads,cylinders")
                      .arg(driveName(drive)));
    line.word(mountGrammar::size).word(drive.geometry);
}

// The lines of one drive. A booting floppy is only its boot line: 0.74-3
// swaps several floppy images only through boot ("Using multiple files is
// only supported for cue/iso images"); Staging 0.82 and later and DOSBox-X
// swap them on one imgmount.
LineBuilder mountLine(const ProjectDrive& drive, Dialect dialect, QByteArrayList& lines) {
    LineBuilder line(drive);
    using namespace mountGrammar;
    const QByteArray letter(1, drive.letter);
    switch (drive.kind) {
    case DriveKind::Folder:
        line.word(mount).word(letter).paths();
        break;
    case DriveKind::CdromFolder:
        line.word(mount).word(letter).paths().word(type).word(typeWord(drive.kind));
        break;
    case DriveKind::CdromImages:
        line.word(imgmount).word(letter).paths().word(type).word(typeWord(drive.kind));
        break;
    case DriveKind::FloppyImage:
        if (drive.boot)
            line.word(boot).paths().word(bootDrive).word(letter);
        else
            line.word(imgmount).word(letter).paths().word(type).word(typeWord(drive.kind));
        if (drive.boot ? drive.letter != 'A'
                       : drive.paths.size() > 1 && (dialect & (stagingWithCms | DosboxX)) == 0)
            line.fail(drive.boot ? QCoreApplication::translate("kelvarin",
                                                               "a floppy image boots from A: only")
                                 : QCoreApplication::translate(
                                       "kelvarin", "%1 holds several floppy images: they swap "
                                                   "only when they boot")
                                       .arg(driveName(drive)));
        break;
    case DriveKind::HardDiskImage:
        // A booting hard disk is mounted as BIOS disk 2 and booted as C:.
        line.word(imgmount)
            .word(drive.boot ? QByteArray("2") : letter)
            .paths()
            .word(type)
            .word(typeWord(drive.kind));
        addGeometry(line, drive);
        if (drive.paths.size() > 1)
            line.fail(QCoreApplication::translate("kelvarin", "%1 can hold one hard-disk image")
                          .arg(driveName(drive)));
        if (drive.boot && drive.letter != 'C')
            line.fail(
                QCoreApplication::translate("kelvarin", "a hard-disk image boots from C: only"));
        break;
    }
    if (!drive.label.isEmpty()) {
        if (!isFolder(drive.kind))
            line.fail(QCoreApplication::translate(
                          "kelvarin", "%1 is an image: only a folder drive takes a label")
                          .arg(driveName(drive)));
        line.word(label).quoted(drive.label);
    }
    if (drive.paths.isEmpty())
        line.fail(QCoreApplication::translate("kelvarin", "%1 has no path").arg(driveName(drive)));
    lines.append(line.line());
    return line;
}

bool isCdrom(DriveKind kind) {
    return kind == DriveKind::CdromFolder || kind == DriveKind::CdromImages;
}

// MSCDEX takes a CD-ROM drive only next to those mounted before it (0.74-3:
// "Drive-letters of multiple CDRom-drives have to be continuous"), and the
// drive then stays empty.
QString cdromLetterProblem(const ProjectDrives& drives) {
    char first = 0;
    char last = 0;
    for (const ProjectDrive& drive : drives) {
        if (!isCdrom(drive.kind))
            continue;
        if (first != 0 && drive.letter != first - 1 && drive.letter != last + 1)
            return QCoreApplication::translate(
                       "kelvarin", "%1 is a CD-ROM drive: its letter must follow the CD-ROM "
                                   "drives before it (%2: to %3:)")
                .arg(driveName(drive), QString(QLatin1Char(first)), QString(QLatin1Char(last)));
        first = first == 0 ? drive.letter : std::min(first, drive.letter);
        last = std::max(last, drive.letter);
    }
    return {};
}

// DOSBox-X answers "Cannot create drive from file." for an image that is
// mounted already, and leaves the second drive out.
QString imageTwiceProblem(const ProjectDrives& drives) {
    QList<QByteArray> seen;
    for (const ProjectDrive& drive : drives) {
        if (isFolder(drive.kind))
            continue;
        for (const QByteArray& path : drive.paths) {
            const QByteArray image =
                QFile::encodeName(QFileInfo(QFile::decodeName(path)).absoluteFilePath());
            if (seen.contains(image))
                return QCoreApplication::translate(
                           "kelvarin", "%1 holds %2, which another drive holds already: DOSBox-X "
                                       "refuses it")
                    .arg(driveName(drive), shown(path));
            seen.append(image);
        }
    }
    return {};
}

QString letterProblem(const ProjectDrives& drives) {
    QList<char> seen;
    for (const ProjectDrive& drive : drives) {
        if (drive.letter < 'A' || drive.letter > 'Z')
            return QCoreApplication::translate("kelvarin", "a drive letter must be one of A to Z");
        if (seen.contains(drive.letter))
            return QCoreApplication::translate("kelvarin", "%1 is given twice")
                .arg(driveName(drive));
        seen.append(drive.letter);
    }
    if (const QString problem = cdromLetterProblem(drives); !problem.isEmpty())
        return problem;
    if (std::count_if(drives.begin(), drives.end(),
                      [](const ProjectDrive& drive) { return drive.boot; }) > 1)
        return QCoreApplication::translate("kelvarin", "only one drive can boot");
    return {};
}

} // namespace

bool drivesBoot(const ProjectDrives& drives) {
    return std::any_of(drives.begin(), drives.end(),
                       [](const ProjectDrive& drive) { return drive.boot; });
}

// The booting drive's line goes last: nothing after it runs.
DriveLines driveLines(const ProjectDrives& drives, Dialect dialect) {
    DriveLines result{{}, letterProblem(drives)};
    if (result.problem.isEmpty() && dialect == DosboxX)
        result.problem = imageTwiceProblem(drives);
    QByteArrayList bootLines;
    for (const ProjectDrive& drive : drives) {
        QByteArrayList& lines = drive.boot ? bootLines : result.lines;
        const LineBuilder line = mountLine(drive, dialect, lines);
        if (result.problem.isEmpty())
            result.problem = line.problem();
        if (drive.boot && drive.kind == DriveKind::HardDiskImage)
            bootLines.append(mountGrammar::boot.toByteArray() + ' ' +
                             mountGrammar::bootDrive.toByteArray() + " c");
    }
    result.lines += bootLines;
    return result;
}

QByteArray autoexecFileText(const QByteArrayList& lines) {
    QByteArray text = "[autoexec]\r\n";
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    return text;
}

namespace {

const QRegularExpression dosPathPattern(QStringLiteral("^([A-Za-z]):[\\\\/](.*)$"));

const ProjectDrive* driveOf(const ProjectDrives& drives, QChar letter) {
    const auto found = std::find_if(drives.begin(), drives.end(), [letter](const ProjectDrive& d) {
        return QLatin1Char(d.letter) == letter.toUpper();
    });
    return found == drives.end() ? nullptr : &*found;
}

// A name DOS reaches as it is written: 8.3, no blanks.
bool isDosName(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^[^ .\\\\/\"*?<>|:]{1,8}(\\.[^ .\\\\/\"*?<>|:]{1,3})?$"));
    return pattern.match(name).hasMatch();
}

// The commands that run the DOS path `letter`:\`path` (a folder when it ends
// in a separator): the drive, the folder, the program. -c commands run as the
// [autoexec] lines do, so % is doubled there too.
std::optional<QStringList> dosTargetCommands(QChar letter, const QString& path) {
    QStringList parts =
        QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')).split(QLatin1Char('\\'));
    const QString program = parts.takeLast();
    parts.removeAll(QString());
    if (!std::all_of(parts.begin(), parts.end(), isDosName) ||
        !(program.isEmpty() || isDosName(program)))
        return std::nullopt;
    QStringList commands{letter.toUpper() + QLatin1Char(':')};
    commands << QStringLiteral("cd \\") + parts.join(QLatin1Char('\\'));
    if (!program.isEmpty())
        commands << program;
    for (QString& command : commands)
        command.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return commands;
}

// A target in a folder that a drive mounts, as that drive's DOS path.
std::optional<std::pair<QChar, QString>> targetOnFolderDrive(const ProjectDrives& drives,
                                                             const QString& target) {
    for (const ProjectDrive& drive : drives) {
        if (!isFolder(drive.kind) || drive.paths.isEmpty())
            continue;
        const QString relative =
            QDir(QFileInfo(QFile::decodeName(drive.paths.first())).absoluteFilePath())
                .relativeFilePath(QFileInfo(target).absoluteFilePath());
        if (!relative.startsWith(QStringLiteral("..")) && !QFileInfo(relative).isAbsolute())
            return std::pair(QLatin1Char(drive.letter),
                             QFileInfo(target).isDir() ? relative + QLatin1Char('/') : relative);
    }
    return std::nullopt;
}

QString missingPath(const ProjectDrives& drives) {
    for (const ProjectDrive& drive : drives)
        for (const QByteArray& path : drive.paths)
            if (!QFileInfo::exists(QFile::decodeName(path)))
                return QCoreApplication::translate("kelvarin", "%1 not found: %2")
                    .arg(driveName(drive), shown(path));
    return {};
}

void placeTarget(DriveStart& start, const ProjectDrives& drives, const QString& target) {
    const QRegularExpressionMatch dosPath = dosPathPattern.match(target);
    std::optional<std::pair<QChar, QString>> onDrive;
    if (dosPath.hasMatch() && driveOf(drives, dosPath.captured(1).at(0)) &&
        !QFileInfo::exists(target))
        onDrive = std::pair(dosPath.captured(1).at(0), dosPath.captured(2));
    else if (!target.isEmpty() && driveOf(drives, QLatin1Char('C')))
        onDrive = targetOnFolderDrive(drives, target);
    else
        return;
    if (!onDrive) {
        start.problem = QCoreApplication::translate(
                            "kelvarin", "C: is a drive of the project, and the target %1 is on "
                                        "none of its folder drives")
                            .arg(target);
        return;
    }
    const std::optional<QStringList> commands = dosTargetCommands(onDrive->first, onDrive->second);
    if (!commands) {
        start.problem = QCoreApplication::translate(
                            "kelvarin", "the target %1 has a name longer than DOS names (8.3)")
                            .arg(target);
        return;
    }
    start.targetCommands = *commands;
    start.targetArgument = false;
}

} // namespace

DriveStart driveStart(const ProjectDrives& drives, const StartFacts& facts, Dialect dialect) {
    DriveStart start;
    if (drives.isEmpty())
        return start;
    DriveLines lines = driveLines(drives, dialect);
    start.problem = lines.problem;
    if (start.problem.isEmpty())
        start.problem = missingPath(drives);
    if (start.problem.isEmpty() && drivesBoot(drives) &&
        (facts.hasAutoexecLines || facts.hasExtraCommands || !facts.target.isEmpty()))
        start.problem = QCoreApplication::translate(
            "kelvarin", "the project boots from a disk image, and nothing runs "
                        "after the boot: it can have no [autoexec] lines, "
                        "commands or target");
    if (start.problem.isEmpty())
        placeTarget(start, drives, facts.target);
    if (start.problem.isEmpty())
        start.driveFile = autoexecFileText(lines.lines);
    return start;
}

} // namespace kelvarin
