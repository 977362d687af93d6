/*
 * Turns a project's drives into numbered key lines of its index section and back. Reading walks
 * the drive numbers up to the stored count, parses each head into letter, kind and boot mark, then
 * gathers the paths, label and geometry kept under the same number. Writing finds the old keys by
 * the same walk and swaps them for fresh lines in one call. Both directions share the key builders
 * and the table of kind words, so a change there alters the stored format. Writing checks nothing
 * itself: the drives must have passed drivesStoreProblem first.
 */
#include "store/drive_keys.h"

#include "store/line_scanner.h"

#include <QCoreApplication>

#include <array>

namespace kelvarin {

namespace {

struct KindWord {
    DriveKind kind;
    QByteArrayView word;
};

// These words are what the index holds, so changing one makes stored drives of that kind
// unreadable and readDrives drops them.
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

// Indexes count from 0 in the code and from 1 in the file: drive 0 with path 1 is stored under
// "drive1path2".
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
    // The first word must be exactly one byte, which also makes reading its first byte below
    // valid. It is not trimmed, so " D,folder" is refused, while blanks around the later words are
    // accepted.
    if (words.size() < 2 || words.size() > 3 || words[0].size() != 1)
        return std::nullopt;
    const char letter = static_cast<char>(QChar::toUpper(uchar(words[0][0])));
    const std::optional<DriveKind> kind = driveKindOfWord(words[1].trimmed());
    if (!isDriveLetter(letter) || !kind || (words.size() == 3 && words[2].trimmed() != bootWord))
        return std::nullopt;
    ProjectDrive drive;
    drive.letter = letter;
    drive.kind = *kind;
    // A third word gets past the check above only when it is "boot", so the number of words
    // settles the mark.
    drive.boot = words.size() == 3;
    return drive;
}

QByteArray headOfDrive(const ProjectDrive& drive) {
    QByteArray head = QByteArray(1, drive.letter) + ',' + driveKindWord(drive.kind).toByteArray();
    if (drive.boot)
        head += ',' + bootWord.toByteArray();
    return head;
}

using SectionValues = QHash<QByteArray, QByteArray>;

// A count beyond any index a person writes is taken for junk.
qsizetype storedCount(const SectionValues& values) {
    constexpr qsizetype mostDrives = 26;
    // A missing key counts as "0" and text that is no number converts to 0. "-1" and "27" give 0
    // as well, so the loops over stored drives then do not run at all.
    const qsizetype count = values.value(countKey.toByteArray(), "0").toLongLong();
    return count > 0 && count <= mostDrives ? count : 0;
}

// Nothing means that the key is absent; a key present with an empty value still gives a value, so
// an empty path does not end the path loop in readDrives.
std::optional<QByteArray> valueOf(const SectionValues& values, const QByteArray& key) {
    const auto found = values.constFind(key);
    return found == values.constEnd() ? std::nullopt : std::optional(*found);
}

QByteArray keyLine(QByteArrayView key, QByteArrayView value) {
    return key.toByteArray() + '=' + value.toByteArray() + "\r\n";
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

// The section is read once; each key is then looked up, not searched for.
ProjectDrives readDrives(const IniSection& projectSection) {
    const SectionValues values = projectSection.asciiKeyValues();
    ProjectDrives drives;
    for (qsizetype index = 0; index < storedCount(values); ++index) {
        const std::optional<QByteArray> head = valueOf(values, driveKey(index));
        std::optional<ProjectDrive> drive = head ? driveOfHead(*head) : std::nullopt;
        // A skipped entry leaves no gap in the result: if drive1 is junk and drive2 reads well,
        // drive2 becomes element 0, and the next write stores it as drive1.
        if (!drive)
            continue;
        // Paths have no stored count, so the first missing number ends them: with path1, path2 and
        // path4 stored, two are read.
        for (qsizetype path = 0;; ++path) {
            std::optional<QByteArray> stored = valueOf(values, pathKey(index, path));
            if (!stored)
                break;
            drive->paths.append(std::move(*stored));
        }
        // An absent label or geometry comes back empty, which matches writeDrives leaving out the
        // empty ones.
        drive->label = values.value(labelKey(index));
        drive->geometry = values.value(geometryKey(index));
        drives.append(std::move(*drive));
    }
    return drives;
}

QString drivesStoreProblem(const ProjectDrives& drives) {
    for (const ProjectDrive& drive : drives) {
        // Only capitals pass here, although driveOfHead also takes a small letter from the file
        // and raises it.
        if (!isDriveLetter(drive.letter))
            return QCoreApplication::translate("kelvarin", "a drive letter must be one of A to Z");
        // Path and splitter go into the message through one arg() call, so a "%2" within the path
        // is not taken for a placeholder.
        for (const QByteArray& path : drive.paths)
            if (const QString splitter = lineSplitterIn(path); !splitter.isEmpty())
                return QCoreApplication::translate("kelvarin", "the path \"%1\" holds %2")
                    .arg(QString::fromLocal8Bit(path), splitter);
        for (const QByteArray& text : {drive.label, drive.geometry})
            if (const QString splitter = lineSplitterIn(text); !splitter.isEmpty())
                return QCoreApplication::translate("kelvarin",
                                                   "the label or geometry of drive %1: holds %2")
                    .arg(QLatin1Char(drive.letter))
                    .arg(splitter);
    }
    return {};
}

QString drivesRefusal(const ProjectDrives& drives) {
    const QString problem = drivesStoreProblem(drives);
    return problem.isEmpty()
               ? QString()
               : QCoreApplication::translate("kelvarin", "The drives were not saved: ") + problem +
                     QLatin1Char('.');
}

// The keys of the drives stored now go first, so that no path of a drive
// that had more of them stays behind to be read with the new one. The
// section is read once and rewritten once, however many paths it holds.
void writeDrives(IniDocument& index, QByteArrayView projectSection, const ProjectDrives& drives) {
    const SectionValues stored = index.section(projectSection).asciiKeyValues();
    // The count key is listed even when nothing is stored, because a new one may be written below
    // and must not stand beside the old.
    QSet<QByteArray> removed{countKey.toByteArray()};
    for (qsizetype drive = 0; drive < storedCount(stored); ++drive) {
        for (qsizetype path = 0; stored.contains(pathKey(drive, path)); ++path)
            removed.insert(pathKey(drive, path));
        for (const QByteArray& key : {driveKey(drive), labelKey(drive), geometryKey(drive)})
            removed.insert(key);
    }
    QByteArray lines;
    // Without drives no line is made, so the call at the end only removes keys and the section
    // reads as having none.
    if (!drives.isEmpty())
        lines += keyLine(countKey, QByteArray::number(drives.size()));
    for (qsizetype drive = 0; drive < drives.size(); ++drive) {
        const ProjectDrive& entry = drives[drive];
        lines += keyLine(driveKey(drive), headOfDrive(entry));
        for (qsizetype path = 0; path < entry.paths.size(); ++path)
            lines += keyLine(pathKey(drive, path), quoted(entry.paths[path]));
        if (!entry.label.isEmpty())
            lines += keyLine(labelKey(drive), quoted(entry.label));
        if (!entry.geometry.isEmpty())
            lines += keyLine(geometryKey(drive), entry.geometry);
    }
    index.replaceKeys(projectSection, removed, lines);
}

} // namespace kelvarin
