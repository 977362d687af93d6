// A model of DOSBox Staging 0.83.0-RC1 and 0.82.2 and DOSBox-X 2026.08.02 for
// tests, built from what those emulators were measured to do: how each tells
// its version, which video drivers it survives, the order of its -conf
// [autoexec] sections and -c commands, the drives it mounts by itself, how it
// spells its answers, where config -wc writes, what Tandy does to the Sound
// Blaster, X's folder prompt and 0.82's refused early exit. It runs a small
// part of DOS: mount, imgmount, drive changes, cd, config -get / -wc, set,
// echo, exit and programs, which it records instead of running them.
//
//   kelvarin_model_emulator PROFILE RECORD SAMPLE [emulator arguments...]
//
// PROFILE is staging-0.83, staging-0.82 or dosbox-x; RECORD a file the model
// appends what it did to ("ran C:\GAME.EXE", "BLASTER=..."); SAMPLE the file
// config -wc copies (the emulator's own file, in its layout).

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <thread>

namespace {

// Interprets a DOS emulator's command line against host folders: settings are merged, startup is
// allowed or crashed, then commands run line by line. One Model holds the state, and run() fixes
// the order: the -conf files are read before the video check and the Sound Blaster verdict, which
// depend on the merged settings, and that verdict stands before the first command can query it.
// Lines pass through runLines and runLine to their handlers, and batch files feed their lines back
// into the same path. DOS answers go to stdout, emulator messages to stderr, and results to the
// record file or onto mounted drives.
enum class Profile { Staging083, Staging082, DosboxX };

// An empty folder marks a drive without host files, such as Z: nothing can be written to it or run
// from it. The images are kept so that DOSBox-X can refuse one that is already mounted.
struct Drive {
    QString folder;
    bool writable = true;
    QStringList images;
};

class Model {
public:
    Model(Profile profile, QString record, QString sample)
        : profile_(profile)
        , record_(std::move(record))
        , sample_(std::move(sample)) {}

    int run(const QStringList& arguments);

private:
    bool staging() const { return profile_ != Profile::DosboxX; }

    void log(const QByteArray& line) { std::fprintf(stderr, "%s\n", line.constData()); }
    void say(const QByteArray& line) { std::printf("%s\r\n", line.constData()); }
    // Opens and closes the record for each line, so what was noted is already in the file if the
    // process later crashes or is killed while idling.
    void note(const QByteArray& line) {
        QFile file(record_);
        if (file.open(QIODevice::Append))
            file.write(line + '\n');
    }

    void readConf(const QString& path);
    // A setting that is absent and one that is left blank both give empty bytes, so callers apply
    // their defaults to either. Section and key must be lower case, as readConf stores them.
    QByteArray value(const QByteArray& section, const QByteArray& key) const {
        return values_.value(section + '/' + key);
    }
    QByteArray answer(const QByteArray& section, const QByteArray& key) const;
    QByteArray spelledFlag(const QByteArray& word) const;
    bool soundBlasterSurvives();
    bool startsWithoutWindow();
    bool promptsForFolder(const QStringList& options);

    void runLines(const QByteArrayList& lines);
    bool runLine(QByteArray line); // false: the emulator ends
    void mount(const QByteArrayList& words);
    void imgmount(const QByteArrayList& words);
    void writeOnDrive(const QByteArray& name, const QByteArray& bytes);
    QString hostPath(const QByteArray& dosName) const;
    // The drive a DOS name is on: its own letter, else the current drive.
    char driveOf(const QByteArray& dosName) const {
        // A name of one character, or an empty one, has no room for a letter and colon and so
        // belongs to the current drive.
        return dosName.size() > 1 && dosName[1] == ':' ? dosName.toUpper().at(0) : current_;
    }
    void runProgram(const QByteArray& name);

    Profile profile_;
    QString record_;
    QString sample_;
    QMap<QByteArray, QByteArray> values_; // "section/key", last one wins
    QList<QByteArrayList> autoexecs_;     // one per -conf file
    // Keyed by upper-case letter; lookups convert the letter first.
    QMap<char, Drive> drives_;
    // Z has no host folder, so a command line has to change drives before a bare program name or a
    // redirect can work.
    char current_ = 'Z';
    bool blaster_ = true;
    // Filled only when the card survives; "set" and the record read it only while blaster_ is
    // true.
    QByteArray blasterText_;
};

// Called once per -conf in command line order. Settings of a later file replace those of an
// earlier one, while the autoexec sections stay apart and run one after the other. A file that
// cannot be opened adds nothing.
void Model::readConf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray section;
    QByteArrayList autoexec;
    for (QByteArray line : file.readAll().split('\n')) {
        // Also removes the carriage return left by CRLF files after splitting at the line feed.
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).toLower();
            continue;
        }
        // Comes before the search for '=' so that a command such as "set A=B" is kept as a command
        // and not stored as a setting.
        if (section == "autoexec") {
            if (!line.isEmpty())
                autoexec << line;
            continue;
        }
        // Minus one means no '=' and zero an empty key; both are skipped. Under [cpu], "CPU_Cycles
        // = 3000" is stored as "cpu/cpu_cycles" with the value "3000". The first '=' splits, so
        // the value may contain more of them.
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith('#') || equals <= 0 || section.isEmpty())
            continue;
        values_.insert(section + '/' + line.left(equals).trimmed().toLower(),
                       line.mid(equals + 1).trimmed());
    }
    autoexecs_ << autoexec;
}

// Any word outside the four accepted ones counts as off, the empty word included. "YES" becomes
// "on" for Staging 0.83 and "true" for the other two.
QByteArray Model::spelledFlag(const QByteArray& word) const {
    const QByteArray lower = word.toLower();
    const bool on = lower == "true" || lower == "on" || lower == "1" || lower == "yes";
    if (profile_ == Profile::Staging083)
        return on ? "on" : "off";
    return on ? "true" : "false";
}

// Staging 0.83 answers every flag as on/off, the others as true/false; X
// keeps its default for an ems it does not take.
QByteArray Model::answer(const QByteArray& section, const QByteArray& key) const {
    static const QByteArrayList flags{"sdl/fullscreen", "dos/xms", "dos/umb", "sdl/autolock"};
    const QByteArray name = section + '/' + key;
    QByteArray given = value(section, key);
    // The default has to be put in before spelling, because spelledFlag would turn an unset flag
    // into off; of these flags only fullscreen is off by default.
    if (flags.contains(name))
        return spelledFlag(given.isEmpty() ? QByteArray(name == "sdl/fullscreen" ? "false" : "true")
                                           : given);
    if (name == "dos/ems") {
        if (given.isEmpty())
            return staging() ? spelledFlag("true") : "true";
        if (profile_ == Profile::DosboxX && given.toLower() == "on")
            return "true";
        return profile_ == Profile::Staging083 ? spelledFlag(given) : given;
    }
    if (name == "sblaster/sbtype") {
        // Reports the outcome of soundBlasterSurvives rather than the configured type, so that
        // check must have run before. The other profiles go on naming the configured card even
        // when it was lost.
        if (!blaster_ && profile_ == Profile::Staging083)
            return "none";
        return given.isEmpty() ? "sb16" : given;
    }
    // An unset sbtype also lands here, since it stands for an sb16.
    if (name == "sblaster/cms" && given.toLower() == "on" && value("sblaster", "sbtype") != "sb2" &&
        value("sblaster", "sbtype") != "gb")
        return "auto";
    // Tested before the DOSBox-X message below: with the old cycles setting present, each profile
    // answers cpu_cycles with nothing.
    if (name == "cpu/cpu_cycles" && !value("cpu", "cycles").isEmpty())
        return {};
    if (profile_ == Profile::DosboxX && name == "cpu/cpu_cycles")
        return "There is no property cpu_cycles in section cpu.";
    return given;
}

// Staging: any Tandy setting shuts the second DMA controller (channels
// 4-7) down, and tandy=on brings the DAC onto 8-bit DMA 1.
bool Model::soundBlasterSurvives() {
    // Unset values stand for an sb16 on DMA 1 and high DMA 5, the same defaults the BLASTER text
    // is built from.
    const QByteArray type =
        value("sblaster", "sbtype").isEmpty() ? "sb16" : value("sblaster", "sbtype");
    const int dma = value("sblaster", "dma").isEmpty() ? 1 : value("sblaster", "dma").toInt();
    const int hdma = value("sblaster", "hdma").isEmpty() ? 5 : value("sblaster", "hdma").toInt();
    const QByteArray tandy = value("speaker", "tandy").toLower();
    if (type == "none" || type == "gb")
        return false;
    if (value("sblaster", "cms").toLower() == "on" && type == "sb16")
        log("SBLASTER: 'cms' setting 'on' not supported on this card, using 'auto'");
    if (type == "sb2" && value("sblaster", "oplmode").toLower() == "auto")
        log("OPL: Running OPL2 on ports 388h and 220h");
    const QByteArray card = type == "sb16" ? "SB16" : "SB2";
    if (staging() && (tandy == "on" || tandy == "psg")) {
        // The high DMA channel is checked first, so a default sb16 with tandy=on is lost over
        // channel 5 and the DAC message does not appear. With hdma=3 and dma=3 the card gets past
        // both checks.
        if (type == "sb16" && hdma >= 4) {
            log("DMA: Shutting down " + card + " on 16-bit DMA channel " +
                QByteArray::number(hdma));
            return false;
        }
        // Applies to tandy=on alone: an sb2 on DMA 1 is lost with "on" but survives with "psg".
        if (tandy == "on" && (dma == 1 || (type == "sb16" && hdma == 1))) {
            log("DMA: Tandy DAC is replacing " + card + " on 8-bit DMA channel 1");
            return false;
        }
    }
    // DOSBox-X only complains about the value; the card stays.
    if (profile_ == Profile::DosboxX && tandy == "psg")
        log("\"psg\" is not a valid value for variable: tandy");
    // With the defaults this gives "A220 I7 D1 H5 T6"; an sb2 on DMA 3 gives "A220 I7 D3 T3",
    // without a high channel.
    blasterText_ = "A220 I7 D" + QByteArray::number(dma) +
                   (type == "sb16" ? " H" + QByteArray::number(hdma) + " T6" : " T3");
    return true;
}

// Staging 0.82 needs OpenGL, which the dummy driver lacks; both Staging
// versions abort under offscreen unless the mouse is left alone; X crashes
// under dummy when asked for fullscreen.
bool Model::startsWithoutWindow() {
    // A failed start does not return to the caller: the process dies by a signal, so the parent
    // sees a crash and not an exit code.
    const QByteArray driver = qgetenv("SDL_VIDEODRIVER");
    const bool noMouse = value("mouse", "mouse_capture").toLower() == "nomouse";
    // Both spellings are compared because spelledFlag words its result by profile.
    const bool fullscreen = spelledFlag(value("sdl", "fullscreen")) == "true" ||
                            spelledFlag(value("sdl", "fullscreen")) == "on";
    if (profile_ == Profile::Staging082 && driver == "dummy") {
        log("Could not initialize video: OpenGL support is either not configured or not "
            "available");
        std::abort();
    }
    if (staging() && driver == "offscreen" && !noMouse) {
        log(profile_ == Profile::Staging082 ? "Failed to put the mouse in relative-mode"
                                            : "Error putting the mouse into relative mode");
        std::abort();
    }
    if (profile_ == Profile::DosboxX && driver == "dummy" && fullscreen) {
        // Asks for no core file before the deliberate crash.
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        std::raise(SIGSEGV);
    }
    return true;
}

// The snapshot asks on its input, again and again when that gives nothing;
// the model gives up after a while, where X asks for ever.
bool Model::promptsForFolder(const QStringList& options) {
    // True means the prompt was given up and the run should end; false means the start goes on,
    // either because no prompt applies or because it was answered.
    if (profile_ != Profile::DosboxX || options.contains(QStringLiteral("-nopromptfolder")))
        return false;
    // The bound matters when the input is closed: fgets then fails at once and the loop spins to
    // its end. On an input that is open but silent, fgets blocks at the first question instead.
    for (int i = 0; i < 100000; ++i) {
        say("You have not selected a valid path. Do you want to run DOSBox-X with the current "
            "path ?");
        say("y/n:");
        // Cleared in each round, so a failed read cannot leave an earlier answer behind. Any
        // answer not starting with a small "y" is asked again.
        char answer[16] = {};
        if (std::fgets(answer, sizeof answer, stdin) != nullptr && answer[0] == 'y')
            return false;
    }
    return true;
}

// Maps a DOS name to a host path. With C: on /t/g holding GAME.EXE, "c:\game.exe" gives
// /t/g/GAME.EXE. An unmounted drive yields a default Drive with an empty folder, which callers
// have to rule out themselves.
QString Model::hostPath(const QByteArray& dosName) const {
    QByteArray name = dosName;
    const Drive drive = drives_.value(driveOf(name));
    if (name.size() > 1 && name[1] == ':')
        name = name.mid(2);
    while (name.startsWith('\\'))
        name = name.mid(1);
    name.replace('\\', '/');
    const QDir folder(drive.folder);
    // Only files directly in the drive's folder are matched without regard to case. A name with a
    // subfolder, or of a file yet to be created, falls through and is joined as typed.
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(QString::fromLocal8Bit(name), Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return folder.filePath(QString::fromLocal8Bit(name));
}

// Output is dropped while the current drive is read-only or has no folder, as at the start on Z.
// An existing file is replaced. Without a redirect the name is empty and the path is the folder
// itself, which cannot be opened for writing, so nothing is written.
void Model::writeOnDrive(const QByteArray& name, const QByteArray& bytes) {
    const Drive drive = drives_.value(current_);
    if (drive.folder.isEmpty() || !drive.writable)
        return;
    QFile file(hostPath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray unquoted(QByteArray word) {
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (word.size() >= 2 && word.startsWith('"') && word.endsWith('"'))
        return word.mid(1, word.size() - 2);
    return word;
}

// Words of a command line; quoted ones keep their blanks.
QByteArrayList wordsOf(const QByteArray& line) {
    QByteArrayList words;
    QByteArray word;
    bool quoted = false;
    for (char c : line) {
        // Quotes stay in the word while it is collected and come off when it is stored: mount C
        // "/t/my game" gives three words, the last one /t/my game.
        if (c == '"')
            quoted = !quoted;
        if (c == ' ' && !quoted) {
            if (!word.isEmpty())
                words << unquoted(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.isEmpty())
        words << unquoted(word);
    return words;
}

void Model::mount(const QByteArrayList& words) {
    // Tested first because "mount -u C" also has three words and would otherwise be taken for a
    // mount.
    if (words.size() >= 3 && words[1].toLower() == "-u") {
        drives_.remove(words[2].toUpper().at(0));
        say("Drive " + words[2].toUpper() + " has successfully been removed.");
        return;
    }
    if (words.size() < 3)
        return;
    const char letter = words[1].toUpper().at(0);
    // The first mount of a letter wins; a later one is answered with the folder already there and
    // changes nothing.
    if (drives_.contains(letter)) {
        say("Drive " + QByteArray(1, letter) + " already mounted with Local directory " +
            QFile::encodeName(drives_.value(letter).folder));
        return;
    }
    // A doubled percent sign stands for a single one in the folder, while the reply below repeats
    // the path as it was typed.
    drives_.insert(letter,
                   {QString::fromLocal8Bit(QByteArray(words[2]).replace("%%", "%")), true, {}});
    say("Drive " + QByteArray(1, letter) + " is mounted as local directory " + words[2]);
}

void Model::imgmount(const QByteArrayList& words) {
    if (words.size() < 3)
        return;
    const char letter = words[1].toUpper().at(0);
    QStringList images;
    // Image names run up to the first option: "imgmount D a.iso b.iso -t iso" collects two.
    for (qsizetype i = 2; i < words.size() && !words[i].startsWith('-'); ++i)
        images << QString::fromLocal8Bit(words[i]);
    // DOSBox-X refuses the whole mount when one of the images is on any drive already.
    if (profile_ == Profile::DosboxX) {
        for (const Drive& drive : std::as_const(drives_))
            for (const QString& image : images)
                if (drive.images.contains(image)) {
                    say("Cannot create drive from file.");
                    return;
                }
    }
    // The image is not opened: the folder holding the first one serves as the drive's contents,
    // read-only. Unlike mount, this replaces a drive already at that letter.
    drives_.insert(letter, {QFileInfo(images.value(0)).path(), false, images});
    say("Drive " + QByteArray(1, letter) + " is mounted as " +
        QFile::encodeName(images.join(u';')));
}

void Model::runProgram(const QByteArray& name) {
    const char letter = driveOf(name);
    const Drive drive = drives_.value(letter);
    QFileInfo file(hostPath(name));
    // The name as typed is tried first and the search stops changing the file once one is found.
    // The upper-case endings matter for names in subfolders, where hostPath does not fold case.
    for (const char* extension : {"", ".exe", ".com", ".bat", ".EXE", ".COM", ".BAT"})
        if (!file.isFile())
            file.setFile(hostPath(name + extension));
    // Y has a real host folder but is excluded by its letter, so files lying there are not run as
    // programs.
    if (letter == 'Z' || letter == 'Y' || drive.folder.isEmpty() || !file.isFile()) {
        say("Illegal command: " + name + ".");
        return;
    }
    // The record holds the name as called, not as found: "c:\game" is noted as "ran C:\GAME" even
    // when GAME.EXE was matched. It is written before a batch file's lines run, so a caller
    // precedes what it calls.
    const QByteArray bare = name.size() > 1 && name[1] == ':' ? name.mid(2) : name;
    note("ran " + QByteArray(1, letter) + ":\\" +
         (bare.startsWith('\\') ? bare.mid(1) : bare).toUpper());
    if (file.suffix().compare(QStringLiteral("bat"), Qt::CaseInsensitive) == 0) {
        QFile batch(file.filePath());
        if (batch.open(QIODevice::ReadOnly))
            runLines(batch.readAll().split('\n'));
    }
}

bool Model::runLine(QByteArray line) {
    line = line.trimmed();
    if (line.startsWith('@'))
        line = line.mid(1);
    QByteArray redirect;
    // Cuts the redirect off before the words are split, so commands do not see it as an argument.
    // A line beginning with '>' is left whole.
    if (const qsizetype arrow = line.indexOf('>'); arrow > 0) {
        redirect = line.mid(arrow + 1).trimmed();
        line = line.left(arrow).trimmed();
    }
    const QByteArrayList words = wordsOf(line);
    if (words.isEmpty())
        return true;
    const QByteArray command = words[0].toLower();
    // A refused exit returns true, so Staging 0.82 continues with the next line.
    if (command == "exit") {
        if (profile_ == Profile::Staging082) {
            say("SHELL: Exit blocked because program quit after only 0.1 seconds");
            return true;
        }
        return false;
    }
    if (command.size() == 2 && command[1] == ':') {
        const char letter = command.toUpper().at(0);
        // A letter that is not mounted leaves the current drive unchanged, and the following lines
        // run there.
        if (drives_.contains(letter))
            current_ = letter;
        else
            say("Drive " + QByteArray(1, letter) + " does not exist!");
    } else if (command == "mount") {
        mount(words);
    } else if (command == "imgmount") {
        imgmount(words);
    } else if (command == "cd" || command == "rem") {
    } else if (command == "echo") {
        // Takes the text from the line and not from the words, so inner blanks and quotes survive:
        // "echo one  two > A.TXT" writes "one  two". The five characters are "echo" and its blank.
        writeOnDrive(redirect, line.mid(5) + "\r\n");
    } else if (command == "set") {
        // Whatever its arguments, "set" sets nothing and writes just the BLASTER line; without a
        // card the redirect creates an empty file.
        writeOnDrive(redirect, blaster_ ? "BLASTER=" + blasterText_ + "\r\n" : QByteArray());
    } else if (command == "config" && words.size() >= 4 && words[1] == "-get") {
        const QByteArray text = answer(words[2].toLower(), words[3].toLower());
        // For an empty answer Staging 0.82 writes a blank before the line end, the others the line
        // end alone.
        writeOnDrive(redirect,
                     (text.isEmpty() && profile_ == Profile::Staging082 ? " " : text) + "\r\n");
    } else if (command == "config" && words.contains("-wc")) {
        const QByteArray name = words.last();
        const bool absolute = name.startsWith('/');
        QString target = QFile::decodeName(name);
        // A relative name goes into DOSBox-X's own configuration folder, created here if needed;
        // with Staging it is relative to the working directory. An absolute name is used as given.
        if (profile_ == Profile::DosboxX && !absolute) {
            const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
            const QString base = configHome.isEmpty() ? QFile::decodeName(qgetenv("HOME")) +
                                                            QStringLiteral("/.config")
                                                      : QFile::decodeName(configHome);
            QDir().mkpath(base + QStringLiteral("/dosbox-x"));
            target = base + QStringLiteral("/dosbox-x/") + target;
        }
        // QFile::copy does not overwrite, so a target that already exists keeps its contents.
        QFile::copy(sample_, target);
    } else {
        // Only the program name is passed on; its arguments do not reach the record.
        runProgram(words[0]);
    }
    return true;
}

// An accepted exit ends the whole process with code 0, even from a nested batch file, so later
// sections, the target and the idle wait are not reached. std::exit also flushes the answers still
// buffered for stdout.
void Model::runLines(const QByteArrayList& lines) {
    for (const QByteArray& line : lines)
        if (!runLine(line))
            std::exit(0);
}

int Model::run(const QStringList& arguments) {
    if (arguments.value(0) == QStringLiteral("--version")) {
        if (profile_ == Profile::Staging083)
            std::printf("dosbox-staging, version 0.83.0-RC1 (071f0)\n");
        else if (profile_ == Profile::Staging082)
            std::printf("dosbox-staging, version 0.82.2 (8ba07)\n");
        else
            std::fprintf(stderr, "\nDOSBox-X version 2026.08.02 SDL2, copyright 2011-2026 The "
                                 "DOSBox-X Team.\n");
        // DOSBox-X reports its version on stderr and with exit code 1, so a caller can rely on
        // neither stdout nor success.
        return profile_ == Profile::DosboxX ? 1 : 0;
    }
    QStringList options;
    QByteArrayList commands;
    QString target;
    // An option that needs a value but comes last is kept as a plain option. Of the arguments
    // without a dash, the first is the target and the rest are ignored.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("-conf") && i + 1 < arguments.size())
            readConf(arguments[++i]);
        else if (argument == QStringLiteral("-c") && i + 1 < arguments.size())
            commands << arguments[++i].toLocal8Bit();
        else if (argument.startsWith(u'-'))
            options << argument;
        else if (target.isEmpty())
            target = argument;
    }
    if (staging() && options.contains(QStringLiteral("-nopromptfolder")))
        log("Illegal command line switch '-nopromptfolder'");
    startsWithoutWindow();
    if (promptsForFolder(options))
        return 1;
    drives_.insert('Z', {QString(), false, {}});
    const QByteArray automount = value("dosbox", "automount").toLower();
    // An unset automount counts as on, so Y is taken before any command runs and a mount on that
    // letter is refused.
    if (staging() && automount != "off" && automount != "false")
        drives_.insert('Y', {QDir::tempPath(), false, {}});
    blaster_ = soundBlasterSurvives();
    note(blaster_ ? "BLASTER=" + blasterText_ : QByteArray("no BLASTER"));

    // Staging runs the -c commands ahead of the autoexec sections, DOSBox-X after them.
    QList<QByteArrayList> order;
    if (staging())
        order << commands;
    order << autoexecs_;
    if (!staging())
        order << commands;
    for (const QByteArrayList& lines : std::as_const(order))
        runLines(lines);
    if (!target.isEmpty()) {
        const QFileInfo file(target);
        // A file target gets its folder mounted as C and is then run from there; a folder target
        // is only mounted. This replaces a C that the commands mounted.
        drives_.insert('C', {file.isDir() ? file.filePath() : file.path(), true, {}});
        current_ = 'C';
        if (!file.isDir())
            runProgram(QFile::encodeName(file.fileName()));
    }
    // The environment variable counts as soon as it is set, even to an empty value.
    const bool ends = options.contains(QStringLiteral("--exit")) ||
                      options.contains(QStringLiteral("-exit")) ||
                      qEnvironmentVariableIsSet("KELVARIN_MODEL_ENDS_WHEN_IDLE");
    // Without a request to end, the model idles like an emulator at its prompt until it is killed
    // from outside.
    if (!ends)
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: kelvarin_model_emulator PROFILE RECORD SAMPLE ...\n");
        return 2;
    }
    // The three leading arguments are taken off in order, so run() sees only the emulator's own. A
    // profile name that matches neither Staging spelling selects DOSBox-X.
    const QString profileName = arguments.takeFirst();
    const Profile profile = profileName == QStringLiteral("staging-0.83")   ? Profile::Staging083
                            : profileName == QStringLiteral("staging-0.82") ? Profile::Staging082
                                                                            : Profile::DosboxX;
    const QString record = arguments.takeFirst();
    const QString sample = arguments.takeFirst();
    return Model(profile, record, sample).run(arguments);
}
