/*
 * Turns DOSBox configuration files, taken in the order given, into one ConfReading: joined
 * settings text, drives, remaining autoexec lines and the program to start. readConfs recognises
 * the emulator of each file, which decides the dialect its lines are read in, then sends the
 * [autoexec] lines to an AutoexecReader and keeps the others as configuration. That reader follows
 * the shell's state (current drive, folders, variables) across the files and writes into the same
 * ConfReading, so lines must reach it in order and finish() must come after the last. Recognising
 * an emulator, refusing a file and splitting a command need none of that state.
 */
#include "import/conf_reading.h"

#include "emulator/conf_reader.h"
#include "emulator/dosbox_conf.h"
#include "emulator/emulator_keys.h"
#include "emulator/mount_grammar.h"
#include "import/program_ranking.h"
#include "store/file_lookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <optional>

namespace kelvarin {

namespace {

// Sections only one emulator reads; any of them names the file's emulator.
constexpr std::array<QByteArrayView, 6> dosboxXSections{
    QByteArrayView("pc98"), QByteArrayView("dosv"),         QByteArrayView("ttf"),
    QByteArrayView("4dos"), QByteArrayView("ide, primary"), QByteArrayView("video")};
constexpr std::array<QByteArrayView, 4> stagingSections{
    QByteArrayView("mouse"), QByteArrayView("capture"), QByteArrayView("composite"),
    QByteArrayView("reelmagic")};

// Compares byte for byte, so a header counts only when spelled exactly as in the table; "ide,
// primary" is one name with its comma and space, not two.
template <std::size_t N>
bool holdsSection(const QByteArrayList& sections, const std::array<QByteArrayView, N>& names) {
    return std::any_of(sections.begin(), sections.end(), [&](const QByteArray& section) {
        return std::any_of(names.begin(), names.end(),
                           [&](QByteArrayView name) { return section == name; });
    });
}

// The dialect a file written for `emulator` is read in.
const ConfDialect& readingDialect(ConfEmulator emulator) {
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when one is added. Dosbox074 leaves the switch for the return below, which is also the
    // fallback.
    switch (emulator) {
    case ConfEmulator::Staging:
        return confDialect(Staging083);
    case ConfEmulator::DosboxX:
        return confDialect(DosboxX);
    case ConfEmulator::Dosbox074:
        break;
    }
    return confDialect(Dosbox074);
}

} // namespace

// For a Staging file this gives anyStaging, where readingDialect settles on Staging083:
// recogniseEmulator tells which emulator a file is for, not which release of it.
unsigned dialectsOf(ConfEmulator emulator) {
    switch (emulator) {
    case ConfEmulator::Staging:
        return anyStaging;
    case ConfEmulator::DosboxX:
        return DosboxX;
    case ConfEmulator::Dosbox074:
        break;
    }
    return Dosbox074;
}

QString emulatorName(ConfEmulator emulator) {
    switch (emulator) {
    case ConfEmulator::Staging:
        return QStringLiteral("DOSBox Staging");
    case ConfEmulator::DosboxX:
        return QStringLiteral("DOSBox-X");
    case ConfEmulator::Dosbox074:
        break;
    }
    return QStringLiteral("DOSBox 0.74");
}

// Text files hold no NUL and few control bytes; a file of random bytes has
// many of both.
QString confProblem(QByteArrayView bytes) {
    // The cast matters where char is signed: an accented letter above 0x7f would be negative
    // there, and so count as a control byte below 0x20.
    const qsizetype controls = std::count_if(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && byte != '\n' && byte != '\r' && byte != '\t' && byte != 0x1a;
    });
    // One NUL is enough to refuse the file. The division is whole-numbered: a file of 1000 bytes
    // may hold 10 control bytes but not 11, and one under 100 bytes may hold none. An empty file
    // passes here and is refused below for want of sections.
    if (bytes.contains('\0') || controls > bytes.size() / 100)
        return QCoreApplication::translate(
            "kelvarin", "it holds binary data, not the text of a configuration file");
    // The lines are read in the dialect of the recognised emulator, because whether a header comes
    // out as Header or UnknownHeader depends on it. A single known header makes the file
    // acceptable, and the empty result says so.
    const QList<ConfLine> lines = readConfLines(bytes, readingDialect(recogniseEmulator(bytes)));
    if (std::any_of(lines.begin(), lines.end(),
                    [](const ConfLine& line) { return line.kind == ConfLineKind::Header; }))
        return {};
    // Reached when the file's dialect knows none of its headers. Those that confDialect() without
    // an argument does know are gathered in file order, once each, so that the message can name
    // them; headers unknown there too lead to the last, general message.
    QStringList unknown;
    for (const ConfLine& line : lines)
        if (const QString name =
                QLatin1Char('[') + QString::fromLocal8Bit(line.name) + QLatin1Char(']');
            line.kind == ConfLineKind::UnknownHeader && confDialect().knows(line.name) &&
            !unknown.contains(name))
            unknown << name;
    if (!unknown.isEmpty())
        return QCoreApplication::translate("kelvarin",
                                           "it holds only emulator sections Kelvarin does not "
                                           "read: %1")
            .arg(unknown.join(QStringLiteral(", ")));
    return QCoreApplication::translate(
        "kelvarin", "it has none of the sections of a DOSBox configuration file");
}

// What the text says of itself goes before its sections: a mention of the emulator in the first
// 4096 bytes, in upper or lower case, decides at once, even inside a comment. Only then are the
// section names compared. DOSBox-X is tried before Staging in both steps, so it wins when a file
// shows signs of both, and a file with no sign of either is taken for DOSBox 0.74.
ConfEmulator recogniseEmulator(QByteArrayView bytes) {
    const QByteArray lower =
        bytes.first(std::min<qsizetype>(bytes.size(), 4096)).toByteArray().toLower();
    if (lower.contains("dosbox-x"))
        return ConfEmulator::DosboxX;
    if (lower.contains("dosbox staging") || lower.contains("dosbox-staging"))
        return ConfEmulator::Staging;
    const QByteArrayList sections = headerNames(bytes);
    if (holdsSection(sections, dosboxXSections))
        return ConfEmulator::DosboxX;
    if (holdsSection(sections, stagingSections))
        return ConfEmulator::Staging;
    return ConfEmulator::Dosbox074;
}

// Splits at spaces and tabs outside double quotes and drops the quotes themselves: mount c "C:\My
// Games" gives the three words mount, c and C:\My Games. A quote may open in the middle of a word,
// and one never closed runs to the end of the line. The launcher reading of the bundle order
// splits its command lines here too.
QStringList commandWords(const QString& line) {
    QStringList result;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            // A quote starts a word even if nothing follows it, so "" yields an empty word instead
            // of vanishing and shifting the arguments after it.
            inWord = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inWord)
                result.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    // The last word has no blank after it to end it, so it is added here.
    if (inWord)
        result.append(word);
    return result;
}

namespace {

// A word of the mount grammar, for comparing it with a command's words.
QLatin1StringView grammarWord(QByteArrayView word) {
    // The result views the same bytes without copying them, so it must not outlive them.
    return QLatin1StringView(word.data(), word.size());
}

// Takes "c" as well as "C:" and gives 'C' for both. The size is tested before front() is read,
// since "" and ":" leave no letter at all. Letters beyond ASCII are refused because they would not
// fit the char returned.
std::optional<char> driveLetter(const QString& word) {
    const QString letter = word.endsWith(QLatin1Char(':')) ? word.chopped(1) : word;
    if (letter.size() != 1 || !letter.front().isLetter() || letter.front().unicode() > 0x7f)
        return std::nullopt;
    return static_cast<char>(letter.front().toUpper().unicode());
}

// Shell commands of DOSBox and DOS that start no program of the game.
const QStringList shellCommands{
    QStringLiteral("echo"),     QStringLiteral("cls"),     QStringLiteral("set"),
    QStringLiteral("path"),     QStringLiteral("rem"),     QStringLiteral("exit"),
    QStringLiteral("prompt"),   QStringLiteral("ver"),     QStringLiteral("dir"),
    QStringLiteral("type"),     QStringLiteral("del"),     QStringLiteral("copy"),
    QStringLiteral("md"),       QStringLiteral("mkdir"),   QStringLiteral("rd"),
    QStringLiteral("rmdir"),    QStringLiteral("ren"),     QStringLiteral("pause"),
    QStringLiteral("choice"),   QStringLiteral("goto"),    QStringLiteral("if"),
    QStringLiteral("shift"),    QStringLiteral("config"),  QStringLiteral("mixer"),
    QStringLiteral("keyb"),     QStringLiteral("mem"),     QStringLiteral("rescan"),
    QStringLiteral("intro"),    QStringLiteral("cycles"),  QStringLiteral("serial"),
    QStringLiteral("vol"),      QStringLiteral("label"),   QStringLiteral("date"),
    QStringLiteral("time"),     QStringLiteral("ipx"),     QStringLiteral("ipxnet"),
    QStringLiteral("subst"),    QStringLiteral("loadfix"), QStringLiteral("lh"),
    QStringLiteral("loadhigh"), QStringLiteral("for"),     QStringLiteral("attrib")};

// The command must have at least one word. The colon is asked for here because driveLetter also
// accepts a bare "d", which as a command would be a program of that name.
bool isDriveChange(const QStringList& command) {
    const QString& verb = command[0];
    return command.size() == 1 && verb.size() == 2 && verb[1] == QLatin1Char(':') &&
           driveLetter(verb);
}

// Expects the verb in lower case. DOS takes "cd\games" without a blank, so it arrives as one word
// and is told by its beginning; read() cuts the folder out of it.
bool isChdir(const QString& verb) {
    return verb == QLatin1String("cd") || verb == QLatin1String("chdir") ||
           verb.startsWith(QLatin1String("cd\\"));
}

} // namespace

// Whether the command may run a program of the game. It decides by exclusion: whatever is not a
// label, a drive change, a cd, a known shell command or a mounting or booting command counts.
// "call" is not excluded, so "call run.bat" counts as a start.
bool startsProgram(const QStringList& command) {
    if (command.isEmpty())
        return false;
    const QString verb =
        (command[0].startsWith(QLatin1Char('@')) ? command[0].mid(1) : command[0]).toLower();
    // The command is put together again with the cleaned verb, so that "@d:" is seen as the drive
    // change "d:". Mounting commands are excluded too, which keeps a mount that read() could not
    // understand from being taken for the game's program.
    return !verb.isEmpty() && !verb.startsWith(QLatin1Char(':')) &&
           !isDriveChange(QStringList{verb} + command.mid(1)) && !isChdir(verb) &&
           !shellCommands.contains(verb) && verb != grammarWord(mountGrammar::mount) &&
           verb != grammarWord(mountGrammar::imgmount) && verb != grammarWord(mountGrammar::boot);
}

namespace {

// Follows the autoexec lines as the shell would run them and sorts them into drives, lines to keep
// and the program to start. It holds references to the tree and the reading, so both must outlive
// it. One object serves all files of a reading: drives, folders and variables set by one file
// still hold in the next. Call read() for each line in order, then finish() once.
class AutoexecReader {
public:
    AutoexecReader(const QString& workingDir, const GameTree& tree, ConfReading& reading)
        : workingDir_(workingDir)
        , tree_(tree)
        , reading_(reading) {}

    // One line of an [autoexec] section.
    void read(const QByteArray& line);
    // After the last line: the target and the lines kept.
    void finish();

private:
    // These three return true when the line has become a drive or marked one for booting; read()
    // then drops the line. On false they have noted the reason, and read() keeps the line as it
    // was written.
    bool readMount(const QStringList& command, const QByteArray& line);
    bool readImgmount(const QStringList& command, const QByteArray& line);
    bool readBoot(const QStringList& command, const QByteArray& line);
    void notUnderstood(const QByteArray& line, const QString& why);
    void leftOut(const QStringList& command, qsizetype& option, const QByteArray& line);
    QString hostPath(const QString& given) const;
    QString expanded(const QString& text) const;
    void readSet(const QString& text);
    std::optional<QString> programPath(const QString& program) const;
    void addDrive(ProjectDrive drive);

    QString workingDir_;
    const GameTree& tree_;
    ConfReading& reading_;
    // DOSBox starts on Z:. Until a line changes the drive or mounts something on Z, a program
    // named without a drive letter is not found.
    char drive_ = 'Z';
    // A letter is in this map or in imageDrives_, never in both; addDrive keeps them apart.
    QHash<char, QString> folders_; // host folder of each folder drive
    QSet<char> imageDrives_;       // drives of images, whose files are not known
    // As in DOS, each drive remembers its own folder. A drive without an entry is at its root. The
    // paths use "/" and may still hold ".." parts, which are resolved when programPath or onDrive
    // cleans the full path.
    QHash<char, QString> currentDirs_;
    QHash<QString, QString> environment_; // what the lines' set commands set, by upper-case name
    // The last line that starts a program: where it is in the lines kept,
    // and the program on the host when it is clear.
    qsizetype lastProgramLine_ = -1;
    std::optional<QString> lastProgram_;
};

void AutoexecReader::notUnderstood(const QByteArray& line, const QString& why) {
    // Both texts go into one arg() call. With two chained calls, a "%2" within the autoexec line
    // itself would be replaced by the reason.
    reading_.notUnderstood.append(
        QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(line.trimmed()), why));
}

// An option not understood, with its value when one follows.
void AutoexecReader::leftOut(const QStringList& command, qsizetype& option,
                             const QByteArray& line) {
    QString text = command[option];
    // The caller's index moves past the value, or its loop would take that value for another
    // option or, in imgmount, for an image. A following word that begins with "-" is left alone as
    // the next option.
    if (option + 1 < command.size() && !command[option + 1].startsWith(QLatin1Char('-')))
        text += QLatin1Char(' ') + command[++option];
    notUnderstood(
        line, QCoreApplication::translate("kelvarin", "the option \"%1\" was left out").arg(text));
}

// Relative to the working directory; a Windows path's "\" read as "/" when
// the path does not name anything as written.
QString AutoexecReader::hostPath(const QString& written) const {
    // A leading "~" is the home folder, as the emulator's mount reads it.
    const bool fromHome = written == QLatin1String("~") ||
                          written.startsWith(QLatin1String("~/")) ||
                          written.startsWith(QLatin1String("~\\"));
    // Only the "~" is replaced, and the separator after it stays: "~/games" becomes the home
    // folder followed by "/games".
    const QString given = fromHome ? QDir::homePath() + written.mid(1) : written;
    const auto absolute = [this](const QString& path) {
        return QDir::cleanPath(QDir(workingDir_).absoluteFilePath(path));
    };
    // The path as written is tried first because "\" may be part of a real file name on systems
    // other than Windows.
    const QString asWritten = absolute(given);
    if (tree_.exists(asWritten))
        return tree_.spelled(asWritten);
    // The replacement works on a copy, as QString::replace changes the string it is called on. The
    // tree is asked before the disk, so a file the tree knows is found there even when its letter
    // case differs from the disk lookup's result.
    const QString slashed = absolute(QString(given).replace(QLatin1Char('\\'), QLatin1Char('/')));
    const QString spelled = tree_.spelled(slashed);
    return tree_.exists(spelled) ? spelled : resolveCaseInsensitive(spelled);
}

// The drive must have at least one path. Mounting a letter again replaces the earlier drive
// entirely and puts the new one at the end of the list. Only kind Folder has files that can be
// looked up by programPath; a letter of any other kind goes into imageDrives_.
void AutoexecReader::addDrive(ProjectDrive drive) {
    if (drive.kind == DriveKind::Folder) {
        folders_.insert(drive.letter, QFile::decodeName(drive.paths.constFirst()));
        imageDrives_.remove(drive.letter);
    } else {
        folders_.remove(drive.letter);
        imageDrives_.insert(drive.letter);
    }
    reading_.drives.removeIf([&](const ProjectDrive& old) { return old.letter == drive.letter; });
    reading_.drives.append(std::move(drive));
}

// mount X PATH [-t cdrom|dir] [-label L]
bool AutoexecReader::readMount(const QStringList& command, const QByteArray& line) {
    // The letter and the path must come right after the verb. A third word starting with "-" is an
    // option where the path should be, so "mount c -u" is refused here.
    if (command.size() < 3 || !driveLetter(command[1]) || command[2].startsWith(QLatin1Char('-'))) {
        notUnderstood(line,
                      QCoreApplication::translate(
                          "kelvarin", "only mounting a folder on a drive letter is understood"));
        return false;
    }
    ProjectDrive drive;
    drive.letter = *driveLetter(command[1]);
    // Paths are stored as file name bytes; addDrive and missingPaths turn them back with
    // decodeName.
    drive.paths = {QFile::encodeName(hostPath(command[2]))};
    for (qsizetype i = 3; i < command.size(); ++i) {
        const QString option = command[i].toLower();
        const QString value = i + 1 < command.size() ? command[i + 1].toLower() : QString();
        // The kind is looked up before it is known that the option is the type, and is used only
        // if it is. A type the grammar does not know for mount therefore ends in leftOut together
        // with its value, and the drive keeps its default kind.
        const std::optional<DriveKind> kind =
            mountGrammar::kindOfType(mountGrammar::mount, value.toLatin1());
        if (option == grammarWord(mountGrammar::type) && kind) {
            drive.kind = *kind;
            ++i;
        } else if (option == grammarWord(mountGrammar::label) && i + 1 < command.size()) {
            // The label is taken from the command, not from the lowered copies, so its letter case
            // survives.
            drive.label = command[++i].toLocal8Bit();
        } else {
            leftOut(command, i, line);
        }
    }
    addDrive(std::move(drive));
    return true;
}

// A type the grammar knows decides. The extension is consulted only when no type was given:
// "game.cue" then becomes a CD-ROM and "game.img" a hard disk.
DriveKind imageKind(const QString& type, const QString& firstPath) {
    if (const std::optional<DriveKind> kind =
            mountGrammar::kindOfType(mountGrammar::imgmount, type.toLatin1()))
        return *kind;
    if (type.isEmpty()) {
        const QString lower = firstPath.toLower();
        if (lower.endsWith(QLatin1String(".iso")) || lower.endsWith(QLatin1String(".cue")))
            return DriveKind::CdromImages;
    }
    return DriveKind::HardDiskImage;
}

// imgmount X IMAGE... [-t iso|cdrom|floppy|hdd] [-fs fat|iso] [-size G] [-label L]
bool AutoexecReader::readImgmount(const QStringList& command, const QByteArray& line) {
    if (command.size() < 3 || !driveLetter(command[1])) {
        notUnderstood(line,
                      QCoreApplication::translate(
                          "kelvarin", "only mounting images on a drive letter is understood"));
        return false;
    }
    ProjectDrive drive;
    drive.letter = *driveLetter(command[1]);
    QString type;
    QStringList images;
    // Options and images may be mixed, and every word that is neither an option nor its value is
    // an image. "imgmount d cd1.cue cd2.cue -t iso" thus gives drive D two images. An option that
    // needs a value but stands last falls through to the "-" branch and is left out.
    for (qsizetype i = 2; i < command.size(); ++i) {
        const QString option = command[i].toLower();
        const bool hasValue = i + 1 < command.size();
        if (option == grammarWord(mountGrammar::type) && hasValue)
            type = command[++i].toLower();
        else if (option == grammarWord(mountGrammar::size) && hasValue)
            drive.geometry = command[++i].toLocal8Bit();
        else if (option == grammarWord(mountGrammar::label) && hasValue)
            drive.label = command[++i].toLocal8Bit();
        else if (option == grammarWord(mountGrammar::fileSystem) && hasValue)
            ++i; // the file system follows from the type
        else if (option.startsWith(QLatin1Char('-')))
            leftOut(command, i, line);
        else
            images.append(command[i]);
    }
    // The word count checked above does not ensure an image: "imgmount d -t iso" has four words
    // and names none.
    if (images.isEmpty()) {
        notUnderstood(line, QCoreApplication::translate("kelvarin", "it names no image"));
        return false;
    }
    // The kind is chosen after the loop because -t may come after the images.
    drive.kind = imageKind(type, images.constFirst());
    for (const QString& image : images)
        drive.paths.append(QFile::encodeName(hostPath(image)));
    addDrive(std::move(drive));
    return true;
}

// boot IMAGE... [-l A]  or  boot -l C (a drive mounted before)
bool AutoexecReader::readBoot(const QStringList& command, const QByteArray& line) {
    QStringList images;
    std::optional<char> letter;
    for (qsizetype i = 1; i < command.size(); ++i) {
        if (command[i].toLower() == grammarWord(mountGrammar::bootDrive) && i + 1 < command.size())
            letter = driveLetter(command[++i]);
        else
            images.append(command[i]);
    }
    // Without an image the command boots a drive mounted earlier, which must be named and be a
    // floppy or hard disk image. That drive is marked in place, so it keeps its paths and its
    // position in the list.
    if (images.isEmpty()) {
        const auto mounted = std::find_if(reading_.drives.begin(), reading_.drives.end(),
                                          [&](const ProjectDrive& drive) {
                                              return letter && drive.letter == *letter &&
                                                     (drive.kind == DriveKind::FloppyImage ||
                                                      drive.kind == DriveKind::HardDiskImage);
                                          });
        if (mounted == reading_.drives.end()) {
            notUnderstood(
                line, QCoreApplication::translate("kelvarin", "it boots no image mounted before"));
            return false;
        }
        mounted->boot = true;
        return true;
    }
    ProjectDrive drive;
    // Images named by boot itself go to drive A unless -l says otherwise. A and B are floppy
    // drives, C and above hard disks. addDrive then replaces whatever the letter held before.
    drive.letter = letter.value_or('A');
    drive.kind = drive.letter >= 'C' ? DriveKind::HardDiskImage : DriveKind::FloppyImage;
    drive.boot = true;
    for (const QString& image : images)
        drive.paths.append(QFile::encodeName(hostPath(image)));
    addDrive(std::move(drive));
    return true;
}

// A program on a drive of images, as DOS names it: "D:\\GAME\\RUN.EXE".
QString onDrive(char letter, const QString& relative) {
    // The path is cleaned while it still has "/" separators, which is the form cleanPath works on;
    // only then are they turned into "\".
    QString dosPath = QDir::cleanPath(QLatin1Char('/') + relative);
    dosPath.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QString(QLatin1Char(letter)) + QLatin1Char(':') + dosPath;
}

// A program named on a folder drive, looked up as DOS would: in the drive's
// current folder, with .COM, .EXE and .BAT tried when no extension is given.
std::optional<QString> AutoexecReader::programPath(const QString& program) const {
    QString dosPath = program;
    char letter = drive_;
    // "D:RUN" names a file in the current folder of D, not in its root, so only the letter is
    // split off here and the rest is resolved like any other name.
    if (dosPath.size() >= 2 && dosPath[1] == QLatin1Char(':')) {
        letter = driveLetter(dosPath.left(1)).value_or(drive_);
        dosPath = dosPath.mid(2);
    }
    dosPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading slash starts from the root of the drive. With C mounted on /games/x and its
    // current folder at "/GAME", "RUN" becomes "/GAME/RUN" here and "/games/x/GAME/RUN" below.
    const QString relative = dosPath.startsWith(QLatin1Char('/'))
                                 ? dosPath
                                 : currentDirs_.value(letter) + QLatin1Char('/') + dosPath;
    const auto folder = folders_.constFind(letter);
    // What an image holds cannot be checked, so its program is returned unverified as a DOS path.
    // A letter that was never mounted gives nothing.
    if (folder == folders_.constEnd())
        return imageDrives_.contains(letter) ? std::optional(onDrive(letter, relative))
                                             : std::nullopt;
    const QString base = QDir::cleanPath(*folder + QLatin1Char('/') + relative);
    QStringList tries{base};
    if (!isDosProgramName(base.section(QLatin1Char('/'), -1)))
        tries = {base + QLatin1String(".com"), base + QLatin1String(".exe"),
                 base + QLatin1String(".bat")};
    // For each name the tree is asked and then the disk before the next extension comes up, so
    // RUN.COM goes before RUN.EXE wherever it is found. On the disk a folder of that name does not
    // count.
    for (const QString& path : tries) {
        const QString spelled = tree_.spelled(path);
        if (tree_.exists(spelled))
            return spelled;
        if (const QString onDisk = resolveCaseInsensitive(path); QFileInfo(onDisk).isFile())
            return onDisk;
    }
    return std::nullopt;
}

// The [autoexec] lines run as a batch file: "%NAME%" is the variable's
// value, empty when it is not set; "%%" is "%"; a "%" with no closing one is
// dropped.
QString AutoexecReader::expanded(const QString& text) const {
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('%')) {
            result += text[i];
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char('%'), i + 1);
        if (close < 0)
            break;
        // With GAME set to DOOM, "%game%" gives "DOOM", as names are looked up in upper case. The
        // value is added as it is, and a "%" inside it is not expanded again.
        result += close == i + 1 ? QStringLiteral("%")
                                 : environment_.value(text.mid(i + 1, close - i - 1).toUpper());
        i = close;
    }
    return result;
}

// set NAME=VALUE, as the DOSBox shell sets it: the name in upper case.
void AutoexecReader::readSet(const QString& text) {
    // Everything after the first blank is the assignment. A lone "set" has no "=", and "=x" has no
    // name, so both end at the check below.
    const QString assignment = text.mid(text.indexOf(QLatin1Char(' ')) + 1).trimmed();
    const qsizetype equals = assignment.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return;
    const QString name = assignment.left(equals).trimmed().toUpper();
    // The value is expanded now, not when it is used, so "set PATH=%PATH%;C:\" takes the old PATH.
    // Setting an empty value removes the variable, which expanded() treats the same as one never
    // set.
    const QString value = expanded(assignment.mid(equals + 1));
    if (value.isEmpty())
        environment_.remove(name);
    else
        environment_.insert(name, value);
}

void AutoexecReader::read(const QByteArray& line) {
    const QString written = QString::fromLocal8Bit(line).trimmed();
    // value(0) gives an empty text for a line without words, where indexing would fail.
    QString writtenVerb = commandWords(written).value(0).toLower();
    if (writtenVerb.startsWith(QLatin1Char('@')))
        writtenVerb.remove(0, 1);
    // What makes drives is read as the emulator reads it, with its variables
    // expanded; every other line is kept as written, and expanded when it runs.
    const bool makesDrives = writtenVerb == grammarWord(mountGrammar::mount) ||
                             writtenVerb == grammarWord(mountGrammar::imgmount) ||
                             writtenVerb == grammarWord(mountGrammar::boot);
    const QString text = makesDrives ? expanded(written) : written;
    QStringList command = commandWords(text);
    if (command.isEmpty() || text.startsWith(QLatin1Char('#')) ||
        text.startsWith(QLatin1Char('%'))) {
        reading_.autoexec.append(line);
        return;
    }
    if (command[0].startsWith(QLatin1Char('@')))
        command[0] = command[0].mid(1);
    const QString verb = command[0].toLower();
    // A line that became a drive is not kept, since the drive now stands for it. One that was
    // refused goes on to be kept below.
    if ((verb == grammarWord(mountGrammar::mount) && readMount(command, line)) ||
        (verb == grammarWord(mountGrammar::imgmount) && readImgmount(command, line)) ||
        (verb == grammarWord(mountGrammar::boot) && readBoot(command, line)))
        return;
    // The line is kept before it is interpreted: the position stored for a program line is that of
    // the last entry.
    reading_.autoexec.append(line);
    if (verb == QLatin1String("set")) {
        readSet(text);
    } else if (isDriveChange(command)) {
        drive_ = *driveLetter(verb);
    } else if (isChdir(verb)) {
        // "cd\games" leaves "\games" after the first two characters; "cd games" has the folder as
        // its second word. A "cd" alone gives an empty text, which leaves the folder unchanged
        // once the path is cleaned.
        const QString where =
            verb.startsWith(QLatin1String("cd\\")) ? command[0].mid(2) : command.value(1);
        QString path = where;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString& current = currentDirs_[drive_];
        current = path.startsWith(QLatin1Char('/')) ? path : current + QLatin1Char('/') + path;
    } else if (startsProgram(command)) {
        // Only a program without arguments can become the target, so two words are allowed after
        // "call" is counted and one otherwise. Each later program replaces the earlier one, and
        // one with arguments clears lastProgram_.
        const bool calls = verb == QLatin1String("call");
        lastProgramLine_ = reading_.autoexec.size() - 1;
        lastProgram_ =
            command.size() == (calls ? 2 : 1) ? programPath(command[calls ? 1 : 0]) : std::nullopt;
    }
}

// Nothing runs after a boot, and a booting project has no lines of its own.
void AutoexecReader::finish() {
    // A booting drive overrides any program found: the lines kept so far are reported, blank ones
    // excepted, and no target is set.
    if (std::any_of(reading_.drives.begin(), reading_.drives.end(),
                    [](const ProjectDrive& drive) { return drive.boot; })) {
        for (const QByteArray& line : std::as_const(reading_.autoexec))
            if (!line.trimmed().isEmpty())
                notUnderstood(line, QCoreApplication::translate(
                                        "kelvarin", "left out: nothing runs beside a boot"));
        reading_.autoexec.clear();
        return;
    }
    if (lastProgramLine_ < 0)
        return;
    const QByteArray line = reading_.autoexec[lastProgramLine_].trimmed();
    if (!lastProgram_) {
        reading_.notUnderstood.append(
            QCoreApplication::translate(
                "kelvarin", "%1: the program it starts is not a file of a mounted drive without "
                            "arguments, so it stays an autoexec line")
                .arg(QString::fromLocal8Bit(line)));
        return;
    }
    reading_.target = *lastProgram_;
    // The program's line and all after it go, since the target now starts the program. With "cd
    // game", "run.exe" and "exit" kept, the position is 1 and only "cd game" stays.
    reading_.autoexec.resize(lastProgramLine_);
}

// The language file resolves against its configuration file's folder, as
// DOSBox 0.74-3 resolves it.
void readLanguage(const QList<ConfFile>& files, ConfReading& reading) {
    // The files are read one by one here, as the joined text no longer tells which folder a
    // setting came from. A later file's language replaces an earlier one, even with an empty
    // value; a file without the setting changes nothing.
    for (const ConfFile& file : files) {
        const std::optional<QByteArray> language =
            DosboxConf(file.bytes, readingDialect(recogniseEmulator(file.bytes)))
                .value("dosbox", "language");
        if (!language)
            continue;
        const QString given = QString::fromLocal8Bit(withoutOuterQuotes(*language));
        const QString folder = QFileInfo(file.path).absolutePath();
        reading.languageFile =
            given.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).absoluteFilePath(given));
        // Both fields are written each time, so an absolute or empty path clears what an earlier
        // file's relative one left.
        const bool relative = !given.isEmpty() && QDir::isRelativePath(given);
        reading.relativeLanguage = relative ? given : QString();
        reading.languageFolder = relative ? folder : QString();
    }
}

} // namespace

ConfReading readConfs(const QList<ConfFile>& files, const QString& workingDir,
                      const GameTree& tree) {
    ConfReading reading;
    AutoexecReader autoexec(workingDir, tree, reading);
    for (const ConfFile& file : files) {
        const ConfEmulator emulator = recogniseEmulator(file.bytes);
        // The highest enumerator among the files wins, whatever their order, and the joined
        // settings are later read in its dialect.
        reading.emulator = std::max(reading.emulator, emulator);
        for (const ConfLine& line : readConfLines(file.bytes, readingDialect(emulator))) {
            const QByteArray text = lineBytes(file.bytes, line).toByteArray();
            // The [autoexec] headers themselves go nowhere, as the reader receives only the lines
            // below them.
            if (line.isAutoexecBody())
                autoexec.read(text);
            else if (!line.isAutoexecHeader())
                reading.keptConfig += text + "\r\n";
        }
    }
    // Must wait for the last file: a later one may still start another program or boot a drive.
    autoexec.finish();
    reading.settings =
        settingsFromConf(DosboxConf(reading.keptConfig, readingDialect(reading.emulator)));
    readLanguage(files, reading);
    return reading;
}

// The drive's paths that the tree does not have, in the drive's order; empty when it has them all.
QStringList missingPaths(const ProjectDrive& drive, const GameTree& tree) {
    QStringList missing;
    for (const QByteArray& path : drive.paths)
        if (!tree.exists(QFile::decodeName(path)))
            missing.append(QFile::decodeName(path));
    return missing;
}

} // namespace kelvarin
