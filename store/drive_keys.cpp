#include "store/drive_keys.h"

#include <array>

namespace kelvarin {

namespace {

struct KindWord {
    DriveKind kind;
    QByteArrayView word;
};

constexpr std::array<KindWord, 5> kindWords{{
    {DriveKind::Folder, "folder"},
    {DriveKind::CdromFolder, "cdrom-folder"},
    {DriveKind::CdromImages, "cdrom-images"},
    {DriveKind::FloppyImage, "floppy-image"},
    {DriveKind::HardDiskImage, "harddisk-image"},
}};

constexpr QByteArrayView countKey = "drives";
constexpr QByteArrayView bootWord = "boot";

QByteArray driveKey(qsizetype drive) {
    return "drive" + QByteArray::number(drive + 1);
}

QByteArray pathKey(qsizetype drive, qsizetype path) {
    return driveKey(drive) + "path" + QByteArray::number(path + 1);
}

QByteArray labelKey(qsizetype drive) {
    return driveKey(drive) + "label";
}

QByteArray geometryKey(qsizetype drive) {
    return driveKey(drive) + "geometry";
}

QByteArray quoted(QByteArrayView text) {
    return '"' + text.toByteArray() + '"';
}

bool isDriveLetter(char letter) {
    return letter >= 'A' && letter <= 'Z';
}

// "D,cdrom-images" or "A,floppy-image,boot".
std::optional<ProjectDrive> driveOfHead(QByteArrayView head) {
    const QList<QByteArray> words = head.toByteArray().split(',');
    if (words.size() < 2 || words.size() > 3 || words[0].size() != 1)
        return std::nullopt;
    const char letter = static_cast<char>(QChar::toUpper(uchar(words[0][0])));
    const std::optional<DriveKind> kind = driveKindOfWord(words[1].trimmed());
    if (!isDriveLetter(letter) || !kind || (words.size() == 3 && words[2].trimmed() != bootWord))
        return std::nullopt;
    ProjectDrive drive;
    drive.letter = letter;
    drive.kind = *kind;
    drive.boot = words.size() == 3;
    return drive;
}

QByteArray headOfDrive(const ProjectDrive& drive) {
    QByteArray head = QByteArray(1, drive.letter) + ',' + driveKindWord(drive.kind).toByteArray();
    if (drive.boot)
        head += ',' + bootWord.toByteArray();
    return head;
}

// A count beyond any index a person writes is taken for junk.
qsizetype storedCount(const IniSection& projectSection) {
    constexpr qsizetype mostDrives = 26;
    const qsizetype count = projectSection.value(countKey).value_or("0").toLongLong();
    return count > 0 && count <= mostDrives ? count : 0;
}

bool storableText(QByteArrayView text) {
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

} // namespace

QByteArrayView driveKindWord(DriveKind kind) {
    for (const KindWord& entry : kindWords)
        if (entry.kind == kind)
            return entry.word;
    return {};
}

std::optional<DriveKind> driveKindOfWord(QByteArrayView word) {
    for (const KindWord& entry : kindWords)
        if (entry.word == word)
            return entry.kind;
    return std::nullopt;
}

ProjectDrives readDrives(const IniSection& projectSection) {
    ProjectDrives drives;
    for (qsizetype index = 0; index < storedCount(projectSection); ++index) {
        const std::optional<QByteArray> head = projectSection.value(driveKey(index));
        std::optional<ProjectDrive> drive = head ? driveOfHead(*head) : std::nullopt;
        if (!drive)
            continue;
        for (qsizetype path = 0;; ++path) {
            std::optional<QByteArray> stored = projectSection.value(pathKey(index, path));
            if (!stored)
                break;
            drive->paths.append(std::move(*stored));
        }
        drive->label = projectSection.value(labelKey(index)).value_or(QByteArray());
        drive->geometry = projectSection.value(geometryKey(index)).value_or(QByteArray());
        drives.append(std::move(*drive));
    }
    return drives;
}

QString drivesStoreProblem(const ProjectDrives& drives) {
    for (const ProjectDrive& drive : drives) {
        if (!isDriveLetter(drive.letter))
            return QStringLiteral("a drive letter must be one of A to Z");
        for (const QByteArray& path : drive.paths)
            if (!storableText(path))
                return QStringLiteral("the path \"%1\" holds a line break or a NUL byte")
                    .arg(QString::fromLocal8Bit(path));
        if (!storableText(drive.label) || !storableText(drive.geometry))
            return QStringLiteral("the label or geometry of drive %1: holds a line break")
                .arg(QLatin1Char(drive.letter));
    }
    return {};
}

QString drivesRefusal(const ProjectDrives& drives) {
    const QString problem = drivesStoreProblem(drives);
    return problem.isEmpty()
               ? QString()
               : QStringLiteral("The drives were not saved: ") + problem + QLatin1Char('.');
}

// The keys of the drives stored now go first, so that no path of a drive
// that had more of them stays behind to be read with the new one.
void writeDrives(IniDocument& index, QByteArrayView projectSection, const ProjectDrives& drives) {
    const IniSection section = index.section(projectSection);
    for (qsizetype drive = 0; drive < storedCount(section); ++drive) {
        for (qsizetype path = 0; section.value(pathKey(drive, path)); ++path)
            index.removeKey(projectSection, pathKey(drive, path));
        for (const QByteArray& key : {driveKey(drive), labelKey(drive), geometryKey(drive)})
            index.removeKey(projectSection, key);
    }
    index.removeKey(projectSection, countKey);
    if (drives.isEmpty())
        return;
    index.setValue(projectSection, countKey, QByteArray::number(drives.size()));
    for (qsizetype drive = 0; drive < drives.size(); ++drive) {
        const ProjectDrive& entry = drives[drive];
        index.setValue(projectSection, driveKey(drive), headOfDrive(entry));
        for (qsizetype path = 0; path < entry.paths.size(); ++path)
            index.setValue(projectSection, pathKey(drive, path), quoted(entry.paths[path]));
        if (!entry.label.isEmpty())
            index.setValue(projectSection, labelKey(drive), quoted(entry.label));
        if (!entry.geometry.isEmpty())
            index.setValue(projectSection, geometryKey(drive), entry.geometry);
    }
}

} // namespace kelvarin
