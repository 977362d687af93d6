// Emulators per project, on real data folders with stand-in emulators and the
// real DOSBox 0.74-3: the list and what each entry is, each project started
// in its own emulator with the launch file in that emulator's spelling, old
// data folders untouched, and the settings view's changes as DOSBox applies
// them.

#include "launcher/launch_command.h"
#include "launcher/stand_in_emulator.h"
#include "session/project_session.h"
#include "store/error.h"
#include "support/file_bytes.h"
#include "support/replacement_counter.h"
#include "support/search_path.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvarin;
using namespace kelvarin::test;
using namespace Qt::StringLiterals;

namespace {

// A golden file of the emulator tests, which keep them beside themselves.
QByteArray golden(const QString& name) {
    // QFINDTESTDATA searches relative to this source file as well, so the golden files are found
    // from a build folder elsewhere.
    const QByteArray bytes = readBytes(QFINDTESTDATA(u"../emulator/data/"_s + name));
    // An absent file comes back as the marker missingFileBytes and not as an exception. The
    // function returns bytes, so QVERIFY with its bare return cannot be used here; qFatal ends the
    // run before a comparison could take the marker for expected text.
    if (bytes == missingFileBytes)
        qFatal("golden file %s missing", qPrintable(name));
    return bytes;
}

// A copy of a folder of tests/session/data in a temporary folder.
class CopiedFolder {
public:
    // Sessions write into the copy, so the checked-in data stays as it is. QDir::Files lists
    // neither folders nor hidden files: an empty folder or a dot file in the source does not reach
    // the copy.
    explicit CopiedFolder(const QString& name) {
        const QString source = QFINDTESTDATA(u"data/"_s + name);
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString relative = QDir(source).relativeFilePath(file);
            // The subfolder must exist before the file is written: for config/Doom.ini this makes
            // config, and for a file at the top the path is "." and there is nothing to make.
            QDir(dir_.path()).mkpath(QFileInfo(relative).path());
            writeBytes(dir_.filePath(relative), readBytes(file));
        }
    }
    QString path(const QString& relative = {}) const {
        return relative.isEmpty() ? dir_.path() : dir_.filePath(relative);
    }

private:
    // Deletes the copy when the object goes, so a CopiedFolder has to outlive the sessions that
    // work in it.
    QTemporaryDir dir_;
};

// Made current as a select makes it; the session's status texts recorded.
struct OpenProject {
    ProjectSession session;
    QStringList statuses;

    // The connection is made before startUp, so texts sent while the folder opens are recorded
    // too. The slot keeps a pointer to this object, which therefore has to stay where it was
    // built.
    OpenProject(const QString& folder, const QString& name) {
        QObject::connect(&session, &ProjectSession::statusChanged,
                         [this](const QString& text) { statuses << text; });
        session.startUp(folder);
        // Rows are looked up by their shown text, so a test does not depend on the order of the
        // list. A name that no row shows selects nothing.
        for (int row = 0; row < session.projectList()->rowCount(); ++row)
            if (session.projectList()->entryText(row) == name)
                QVERIFY(session.select(row));
    }
};

const QString stagingVersion = u"dosbox-staging, version 0.82.0"_s;
const QString xVersion = u"DOSBox-X version 2026.08.02 SDL2"_s;

} // namespace

class TestProjectEmulators : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listSaysWhatEachEmulatorIs();
    void eachProjectStartsInItsEmulator();
    void choosingNamesWhatTheNewEmulatorWillNotApply();
    void oldDataFolderLoadsSavesAndStartsUnchanged();
    void unusableEmulatorIsNotStarted_data();
    void unusableEmulatorIsNotStarted();
    void settingsViewSaveWritesTheChangedKeysOnly();
    void settingsTooLongToStoreLeaveTheFile();
    void valueOutsideTheListIsWarnedAndWritten();
    void dosboxAppliesWhatTheSettingsViewChanged();
    void resetKeyOfTheWindowRunsTheEmulatorsDefault();
};

void TestProjectEmulators::listSaysWhatEachEmulatorIs() {
    const QTemporaryDir bin;
    writeStandIn(bin.path(), u"dosbox"_s);
    const StandIn staging = writeStandIn(bin.path(), u"staging"_s, {.versionText = stagingVersion});
    // A version text that fits no known emulator: the entry stays usable under the 0.74 rules, and
    // the control characters must not turn up in its description.
    const StandIn junk =
        writeStandIn(bin.path(), u"junk"_s, {.versionText = u"\x01\x02 no such emulator"_s});
    QDir(bin.path()).mkdir(u"folder"_s);
    // The default entry's program is the bare name dosbox, so the search path decides which file
    // that is.
    const SearchPath searchPath(bin.path());
    const QTemporaryDir data;
    // The index holds raw bytes with CRLF line ends, hence encodeName for the paths. The four
    // numbered keys cover a known emulator, an unknown one, a path with nothing there and a
    // folder.
    writeBytes(data.filePath(u"projekt.INI"_s),
               "[global]\r\nemulator1=" + QFile::encodeName(staging.program) +
                   "\r\nemulator2=" + QFile::encodeName(junk.program) +
                   "\r\nemulator3=" + QFile::encodeName(bin.filePath(u"gone"_s)) +
                   "\r\nemulator4=" + QFile::encodeName(bin.filePath(u"folder"_s)) + "\r\n");

    ProjectSession session;
    session.openForList(data.path());
    QStringList shown;
    for (const ProjectSession::EmulatorListing& entry : session.emulators())
        shown << entry.path + u" = "_s + entry.program + u": "_s + entry.description;
    // The default comes first with an empty path, then emulator1 to emulator4 in the order of
    // their numbers; unusable entries are listed with the reason and not left out. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(
        shown,
        (QStringList{
            u" = dosbox: DOSBox 0.74-3"_s,
            staging.program + u" = "_s + staging.program + u": DOSBox Staging 0.82.0"_s,
            junk.program + u" = "_s + junk.program + u": unknown, treated as DOSBox 0.74"_s,
            bin.filePath(u"gone"_s) + u" = "_s + bin.filePath(u"gone"_s) + u": missing"_s,
            bin.filePath(u"folder"_s) + u" = "_s + bin.filePath(u"folder"_s) + u": not a file"_s,
        }));

    // "Dir from DOSBOX" without an executable: the default cannot run.
    writeBytes(data.filePath(u"projekt.INI"_s), "[default]\r\nfile=1\r\n");
    // The session is still the one opened before the index was rewritten, so emulators() has to
    // look at the file again on each call.
    QCOMPARE(session.emulators().constFirst().description, u"missing"_s);
}

// One project on each emulator, one on the default: each launch file is in
// its emulator's spelling (the golden files of the launch file's own test).
void TestProjectEmulators::eachProjectStartsInItsEmulator() {
    const QTemporaryDir bin;
    const StandIn classic = writeStandIn(bin.path(), u"dosbox"_s);
    const StandIn staging = writeStandIn(bin.path(), u"staging"_s, {.versionText = stagingVersion});
    const StandIn x = writeStandIn(bin.path(), u"dosbox-x"_s, {.versionText = xVersion});
    const SearchPath searchPath(bin.path());
    const QTemporaryDir data;
    QDir(data.path()).mkdir(u"config"_s);
    // The third project gets no emulator key in the index below, which is how a project says that
    // it uses the default.
    writeBytes(data.filePath(u"projekt.dat"_s), "onStaging\r\nonX\r\nonDefault\r\n");
    writeBytes(data.filePath(u"projekt.INI"_s),
               "[global]\r\nemulator1=" + QFile::encodeName(staging.program) +
                   "\r\nemulator2=" + QFile::encodeName(x.program) +
                   "\r\n[onStaging]\r\nemulator=" + QFile::encodeName(staging.program) +
                   "\r\n[onX]\r\nemulator=" + QFile::encodeName(x.program) + "\r\n");
    // All three projects get the same settings file, so differences between their launch files
    // come from the emulator alone.
    for (const char* name : {"onStaging", "onX", "onDefault"})
        writeBytes(data.filePath(u"config/"_s + QLatin1String(name) + u".ini"_s),
                   golden(u"project.ini"_s));

    // The last field is the end of the status text: first the settings the emulator has no use
    // for, then, where there is something to tell, what it runs differently from the settings.
    // Classic DOSBox has just the first part.
    const struct {
        const char* project;
        const StandIn& emulator;
        const char* launchFile;
        QString notApplied;
    } cases[] = {
        {"onStaging", staging, "staging-0.82.conf",
         u" (not applied by DOSBox Staging 0.82.0: sinewave)  (DOSBox Staging 0.82.0 runs: Tandy "
         "without its DAC, which would shut the Sound Blaster down; CMS makes the Sound Blaster "
         "an SB 2.0 with OPL2 FM and no high DMA)"_s},
        {"onX", x, "dosbox-x-2026.08.conf",
         u" (not applied by DOSBox-X 2026.08.02: sinewave)  (DOSBox-X 2026.08.02 runs: CMS makes "
         "the Sound Blaster an SB 2.0 with OPL2 FM and no high DMA)"_s},
        {"onDefault", classic, "dosbox-0.74.conf", u" (not applied by DOSBox 0.74-3: sinewave)"_s},
    };
    for (const auto& started : cases) {
        // A new session for each project, so no choice or status text of the one before can carry
        // over.
        ProjectSession session;
        QStringList statuses;
        connect(&session, &ProjectSession::statusChanged,
                [&statuses](const QString& text) { statuses << text; });
        // Opens by name, without going through the rows of the list as OpenProject does.
        QVERIFY(session.openForStart(data.path(), QLatin1String(started.project)));
        QVERIFY(session.start(QString()));
        QVERIFY2(started.emulator.ended(), started.project);
        // The project's capture folder, in the emulator's spelling, beside
        // the settings.
        const QString project = QLatin1String(started.project);
        // This line holds the path of the temporary folder, which no golden file can know. It is
        // checked by itself and then cut out, so the rest can be compared byte for byte. Staging
        // has a section and a key of its own for it; the other two share "captures=".
        const QByteArray captureLine =
            (project == u"onStaging"_s ? "[capture]\ncapture_dir=" : "captures=") +
            QFile::encodeName(data.filePath(u"captures/"_s + project)) + '\n';
        QByteArray launchFile = started.emulator.lastConfText();
        QVERIFY2(launchFile.contains(captureLine), launchFile.constData());
        launchFile.replace(captureLine, "");
        if (!launchFile.contains("[dosbox]"))
            launchFile.replace("memsize", "[dosbox]\nmemsize");
        QCOMPARE(launchFile, golden(QLatin1String(started.launchFile)));
        // Only the end of the last text is compared, as the part before it is not this test's
        // concern.
        QVERIFY2(statuses.constLast().endsWith(started.notApplied),
                 qPrintable(statuses.constLast()));
        // The mark of this run goes, so that a later ended() answers for a later start.
        QFile::remove(started.emulator.doneFile);
    }
}

void TestProjectEmulators::choosingNamesWhatTheNewEmulatorWillNotApply() {
    const QTemporaryDir bin;
    writeStandIn(bin.path(), u"dosbox"_s);
    const StandIn staging = writeStandIn(bin.path(), u"staging"_s,
                                         {.versionText = u"dosbox-staging, version 0.83.1"_s});
    const SearchPath searchPath(bin.path());
    const QTemporaryDir data;
    QDir(data.path()).mkdir(u"config"_s);
    writeBytes(data.filePath(u"projekt.dat"_s), "game\r\n");
    writeBytes(data.filePath(u"config/game.ini"_s), golden(u"project.ini"_s));
    // The key filedir is there but empty, so the Save further down has to fill it in place and not
    // add a second one.
    const QByteArray index = "[game]\r\nfiledir=\r\nlang=1\r\n";
    writeBytes(data.filePath(u"projekt.INI"_s), index);

    OpenProject open(data.path(), u"game"_s);
    // Adding an emulator is written at once, unlike choosing one: the index gains a [global]
    // section at its end, with the first free number, and its earlier bytes stay.
    open.session.addEmulator(staging.program);
    const QByteArray listed =
        index + "[global]\r\nemulator1=" + QFile::encodeName(staging.program) + "\r\n";
    QCOMPARE(readBytes(data.filePath(u"projekt.INI"_s)), listed);

    // Choosing only reports and remembers. The same project loses sinewave and language on Staging
    // 0.83.1 but sinewave alone on the default, so the text has to be worked out for the emulator
    // chosen.
    open.session.chooseProjectEmulator(staging.program);
    QCOMPARE(open.statuses.constLast(),
             staging.program +
                 u" (DOSBox Staging 0.83.1) will not apply: sinewave, language  (DOSBox Staging "
                 "0.83.1 runs: Tandy without its DAC, which would shut the Sound Blaster down; CMS "
                 "makes the Sound Blaster an SB 2.0 with OPL2 FM and no high DMA)"_s);
    QCOMPARE(readBytes(data.filePath(u"projekt.INI"_s)), listed); // stored by the Save
    // The empty path stands for the default emulator, which the text then gives by its name and
    // not by a path.
    open.session.chooseProjectEmulator(QString());
    QCOMPARE(open.statuses.constLast(),
             u"The default emulator (DOSBox 0.74-3) will not apply: sinewave"_s);

    // Two changes are now waiting for the Save, the emulator and the target; both belong in the
    // project's section of the index.
    open.session.chooseProjectEmulator(staging.program);
    open.session.setTarget(u"/dos/GAME.EXE"_s);
    // Created after addEmulator has written the index, so that write is not counted and the Save's
    // must come to exactly one.
    ReplacementCounter replaced(data.path());
    // The settings are read back from the data folder and passed on as they are, so the two
    // waiting changes are all that this Save adds.
    open.session.save(
        loadConfig(ProjectStore(StorePaths::fromStartDir(data.path())), u"game"_s).settings);
    // The choice goes into the Save's one write of the index, with the target.
    QCOMPARE(replaced.counts().value(u"projekt.INI"_s), 1);
    // The target is filled into the existing filedir line, and the emulator key goes to the end of
    // the [game] section, ahead of [global]. The order of the other lines does not change.
    QCOMPARE(readBytes(data.filePath(u"projekt.INI"_s)),
             "[game]\r\nfiledir=/dos/GAME.EXE\r\nlang=1\r\nemulator=" +
                 QFile::encodeName(staging.program) +
                 "\r\n[global]\r\nemulator1=" + QFile::encodeName(staging.program) + "\r\n");
}

// A data folder as Kelvarin wrote it before emulators per project: every
// project loads, saves unchanged and starts in the default emulator as before,
// and no file changes by a byte.
void TestProjectEmulators::oldDataFolderLoadsSavesAndStartsUnchanged() {
    const QTemporaryDir bin;
    const StandIn classic = writeStandIn(bin.path(), u"dosbox"_s);
    const SearchPath searchPath(bin.path());
    const CopiedFolder data(u"old_folder"_s);
    // Taken before a session has touched the folder, and therefore the measure for everything that
    // follows.
    const QMap<QString, QByteArray> before = filesUnder(data.path());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(data.path()); // relative targets name files of the data folder

    for (const auto& [name, target] :
         {std::pair{u"Doom"_s, u"DOOM.EXE"_s}, std::pair{u"Monkey Island"_s, u"MONKEY"_s}}) {
        OpenProject open(data.path(), name);
        // No emulator key in the old index reads as the empty path, the default, and loading must
        // not fill one in.
        QCOMPARE(open.session.projectEmulator(), QString());
        const EmulatorSettings shown =
            loadConfig(ProjectStore(StorePaths::fromStartDir(data.path())), name).settings;
        // Saves what was just loaded. A Save that reordered keys, changed line ends or added an
        // emulator key would show in the comparison at the end.
        open.session.save(shown);
        QVERIFY(open.session.start(QString()));
        QVERIFY(classic.ended());
        // Only the first three arguments are compared: the target as the index has it, then the
        // project's own settings file. Anything after them is free to change without breaking this
        // test.
        QCOMPARE(classic.receivedArguments().mid(0, 3),
                 (QStringList{target, u"-conf"_s, data.path(u"config/"_s + name + u".ini"_s)}));
        QFile::remove(classic.doneFile);
    }
    // Done before the temporary folder is deleted, so that the process is not left in a folder
    // that no longer exists.
    QDir::setCurrent(previous);
    // The sessions' records and capture folders are new files; nothing else changes.
    QMap<QString, QByteArray> after = filesUnder(data.path());
    // Just these two folders are taken out. A file that vanished, changed or appeared anywhere
    // else still makes the maps differ.
    after.removeIf([](const auto& file) {
        return file.key().startsWith(u"sessions/"_s) || file.key().startsWith(u"captures/"_s);
    });
    QCOMPARE(after, before);
}

// An emulator that vanished, or a folder where it should be: Start names it
// and why, and runs nothing.
void TestProjectEmulators::unusableEmulatorIsNotStarted_data() {
    // The reason holds %1 for the path, because the path lies in a temporary folder that exists
    // only once the test runs.
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("vanished") << false << u"\"%1\" not found"_s;
    QTest::newRow("a folder") << true << u"\"%1\" is a folder"_s;
}

void TestProjectEmulators::unusableEmulatorIsNotStarted() {
    QFETCH(bool, folder);
    QFETCH(QString, reason);

    const QTemporaryDir data;
    // In the first row neither gone nor dosbox exists. In the second mkpath creates both, so a
    // folder stands at the very path where the program is expected.
    const QString gone = data.filePath(u"gone/dosbox"_s);
    if (folder)
        QVERIFY(QDir().mkpath(gone));
    writeBytes(data.filePath(u"projekt.dat"_s), "game\r\n");
    writeBytes(data.filePath(u"projekt.INI"_s),
               "[game]\r\nemulator=" + QFile::encodeName(gone) + "\r\n");
    OpenProject open(data.path(), u"game"_s);
    // Selecting works with an unusable emulator and keeps its path. The session does not quietly
    // fall back to the default; the trouble is reported by start, which returns false.
    QCOMPARE(open.session.projectEmulator(), gone);
    QVERIFY(!open.session.start(QString()));
    QVERIFY2(open.statuses.constLast().contains(gone), qPrintable(open.statuses.constLast()));
    QVERIFY2(open.statuses.constLast().contains(reason.arg(gone)),
             qPrintable(open.statuses.constLast()));
}

namespace {

// A small hand-made part of what learning from DOSBox 0.74 gives, so the settings view can be
// tested without DOSBox installed. Each entry has section, key, default, help text and listed
// values; memsize has no list, as it takes a number.
LearnedConfiguration dosbox074Sample() {
    LearnedConfiguration learned;
    learned.keys = {
        {"sdl",
         "output",
         "surface",
         u"What video system to use for output."_s,
         {"surface", "overlay", "opengl", "openglnb"}},
        {"dosbox",
         "machine",
         "svga_s3",
         u"The type of machine tries to emulate."_s,
         {"hercules", "cga", "tandy", "pcjr", "ega", "vgaonly", "svga_s3"}},
        {"dosbox", "memsize", "16", u"Amount of memory DOSBox has in megabytes."_s, {}},
        {"cpu",
         "cycles",
         "auto",
         u"Amount of instructions DOSBox tries to emulate."_s,
         {"auto", "fixed", "max"}},
    };
    return learned;
}

// Finds a row by key alone, whatever its section, and returns the first match. The result for an
// unknown key is -1, which is no valid row, so callers pass keys they know to be in the table.
qsizetype rowOf(const SettingsTable& table, const char* key) {
    for (qsizetype row = 0; row < table.size(); ++row)
        if (table.row(row).key == key)
            return row;
    return -1;
}

// Has cycles but neither an [sdl] nor a [dosbox] section, so edits must both change a line and add
// sections. The [sblaster] key is not in the sample and has to survive untouched.
const QByteArray gameFile = "[cpu]\r\ncycles=3000\r\n[sblaster]\r\nsbtyp=sb16\r\n"
                            "[autoexec]\r\nmount c .\r\n";

} // namespace

void TestProjectEmulators::settingsViewSaveWritesTheChangedKeysOnly() {
    const QTemporaryDir data;
    QDir(data.path()).mkdir(u"config"_s);
    writeBytes(data.filePath(u"projekt.dat"_s), "game\r\n");
    writeBytes(data.filePath(u"config/game.ini"_s), gameFile);
    OpenProject open(data.path(), u"game"_s);
    // Connected after the project was opened, so the list counts only what changeSettings causes.
    QList<EmulatorSettings> shown;
    connect(&open.session, &ProjectSession::settingsLoaded,
            [&shown](const EmulatorSettings& settings) { shown << settings; });

    SettingsTable table = open.session.settingsTable(dosbox074Sample(), Dosbox074);
    // Edits stay in the table until changeSettings gets them. They are made as machine, memsize,
    // output, cycles, yet the file gets cycles changed in place and then [sdl] before [dosbox],
    // ahead of [autoexec]: the result does not follow the order of the edits.
    table.edit(rowOf(table, "machine"), "vgaonly");
    table.edit(rowOf(table, "memsize"), "32");
    table.edit(rowOf(table, "output"), "overlay");
    table.edit(rowOf(table, "cycles"), "max");
    open.session.changeSettings(table.changes());
    QCOMPARE(readBytes(data.filePath(u"config/game.ini"_s)),
             "[cpu]\r\ncycles=max\r\n[sblaster]\r\nsbtyp=sb16\r\n[sdl]\r\noutput=overlay\r\n"
             "[dosbox]\r\nmachine=vgaonly\r\nmemsize=32\r\n[autoexec]\r\nmount c .\r\n");
    QCOMPARE(shown.size(), 1); // the window shows the file's cycles now
    QCOMPARE(shown.constLast().cycles, u"max"_s);

    // A new table, since the first was built from the file as it was before the change.
    SettingsTable again = open.session.settingsTable(dosbox074Sample(), Dosbox074);
    // Resetting a key removes its line instead of writing the default svga_s3. The [dosbox]
    // section stays, because memsize is still in it.
    again.reset(rowOf(again, "machine"));
    open.session.changeSettings(again.changes());
    QCOMPARE(readBytes(data.filePath(u"config/game.ini"_s)),
             "[cpu]\r\ncycles=max\r\n[sblaster]\r\nsbtyp=sb16\r\n[sdl]\r\noutput=overlay\r\n"
             "[dosbox]\r\nmemsize=32\r\n[autoexec]\r\nmount c .\r\n");
}

void TestProjectEmulators::settingsTooLongToStoreLeaveTheFile() {
    const QTemporaryDir data;
    QDir(data.path()).mkdir(u"config"_s);
    writeBytes(data.filePath(u"projekt.dat"_s), "game\r\n");
    writeBytes(data.filePath(u"config/game.ini"_s), gameFile);
    OpenProject open(data.path(), u"game"_s);
    SettingsTable table = open.session.settingsTable(dosbox074Sample(), Dosbox074);
    // A change that could be stored by itself goes along with the one that cannot. The whole set
    // has to be refused, so machine must not reach the file either.
    table.edit(rowOf(table, "machine"), "vgaonly");
    // 1024 * 1024 is 1048576 characters, far above the limit of 2047 that the message names.
    table.edit(rowOf(table, "output"), QByteArray(1024 * 1024, 'x'));
    // Caught by hand because the message matters as well: it has to name the key at fault. QFAIL
    // covers the case that nothing is thrown.
    try {
        open.session.changeSettings(table.changes());
        QFAIL("a 1 MB value was stored");
    } catch (const Error& error) {
        QCOMPARE(error.message(),
                 u"Nothing was saved: the value of \"output\" is longer than 2047 characters."_s);
    }
    QCOMPARE(readBytes(data.filePath(u"config/game.ini"_s)), gameFile);
}

// The lists are incomplete: a value none of whose words the emulator lists
// is warned about, and written all the same.
void TestProjectEmulators::valueOutsideTheListIsWarnedAndWritten() {
    const QTemporaryDir data;
    QDir(data.path()).mkdir(u"config"_s);
    writeBytes(data.filePath(u"projekt.dat"_s), "game\r\n");
    writeBytes(data.filePath(u"config/game.ini"_s), gameFile);
    OpenProject open(data.path(), u"game"_s);
    SettingsTable table = open.session.settingsTable(dosbox074Sample(), Dosbox074);
    table.edit(rowOf(table, "machine"), "amiga");
    // The warning comes from the table and blocks nothing; changeSettings below takes the same
    // value without an error.
    QCOMPARE(table.warning(rowOf(table, "machine")),
             u"machine: \"amiga\" is not one of hercules, cga, tandy, pcjr, ega, vgaonly, svga_s3; "
             "the emulator may use its default"_s);
    open.session.changeSettings(table.changes());
    QCOMPARE(readBytes(data.filePath(u"config/game.ini"_s)),
             "[cpu]\r\ncycles=3000\r\n[sblaster]\r\nsbtyp=sb16\r\n[dosbox]\r\nmachine=amiga\r\n"
             "[autoexec]\r\nmount c .\r\n");
}

// The project is moved to the real DOSBox, added to the list: the keys it
// reports itself give the settings view its table and the choice its names
// of what it will not apply, and what the view set is what DOSBox reports.
void TestProjectEmulators::dosboxAppliesWhatTheSettingsViewChanged() {
    const QString dosbox = QStandardPaths::findExecutable(u"dosbox"_s);
    QVERIFY2(!dosbox.isEmpty(), "DOSBox is not installed (Debian package dosbox)");
    const QTemporaryDir data;
    for (const char* folder : {"config", "drive", "home"})
        QDir(data.path()).mkdir(QLatin1String(folder));
    // DOSBox reads a configuration from the home folder, so an empty one keeps the user's settings
    // out of the results. Without XDG_CACHE_HOME, cached data falls back to a place under this
    // home too.
    qputenv("HOME", QFile::encodeName(data.filePath(u"home"_s)));
    qunsetenv("XDG_CACHE_HOME");
    writeBytes(data.filePath(u"projekt.dat"_s), "game\r\n");
    // DOSBox itself reports the values it runs with: each line prints one into a file on drive C,
    // which is the folder drive. The final exit closes DOSBox; without it the start would wait at
    // the prompt.
    const QByteArray probe = "[autoexec]\r\nmount c " +
                             QFile::encodeName(data.filePath(u"drive"_s)) +
                             "\r\nconfig -get dosbox machine > C:\\MACHINE.TXT\r\n"
                             "config -get dosbox memsize > C:\\MEMSIZE.TXT\r\n"
                             "config -get sdl output > C:\\OUTPUT.TXT\r\n"
                             "config -get cpu cycles > C:\\CYCLES.TXT\r\n"
                             "exit\r\n";
    // The key cpu_cycles is one that DOSBox 0.74-3 does not have. It serves both the text about
    // what will not apply and the unknown row in the table.
    writeBytes(data.filePath(u"config/game.ini"_s),
               "[cpu]\r\ncycles=3000\r\ncpu_cycles=max\r\n" + probe);

    OpenProject open(data.path(), u"game"_s);
    open.session.addEmulator(dosbox);
    open.session.chooseProjectEmulator(dosbox);
    QCOMPARE(open.statuses.constLast(), dosbox + u" (DOSBox 0.74-3) will not apply: cpu_cycles"_s);
    // Choosing alone does not store the emulator, so a Save has to follow.
    open.session.save(
        loadConfig(ProjectStore(StorePaths::fromStartDir(data.path())), u"game"_s).settings);

    // Asks the chosen emulator for its keys. The table needs both results, the configuration for
    // rows and values and the dialect for the spelling, so ok() is checked first.
    const Learned learned = open.session.learnProjectEmulator();
    QVERIFY2(learned.ok(), qPrintable(learned.error));
    SettingsTable table = open.session.settingsTable(learned.configuration, learned.identity.dialect);
    const qsizetype machine = rowOf(table, "machine");
    QVERIFY(table.row(machine).choices.contains("vgaonly"));
    QCOMPARE(table.row(rowOf(table, "cycles")).choices, (QByteArrayList{"auto", "fixed", "max"}));
    // A key of the file that the emulator did not report still gets a row, marked as not known,
    // and is not dropped.
    QVERIFY(!table.row(rowOf(table, "cpu_cycles")).known);
    // All four values differ from the defaults or from the file's cycles=3000, so a change that
    // never reached DOSBox would show in its report.
    table.edit(machine, "vgaonly");
    table.edit(rowOf(table, "memsize"), "32");
    table.edit(rowOf(table, "output"), "overlay");
    table.edit(rowOf(table, "cycles"), "max");
    open.session.changeSettings(table.changes());
    QVERIFY(open.session.start(QString()));

    // Read right after start returns, which relies on start waiting until DOSBox has ended. The
    // line end that DOSBox prints is trimmed off.
    const auto reported = [&data](const char* file) {
        return readBytes(data.filePath(u"drive/"_s + QLatin1String(file))).trimmed();
    };
    QCOMPARE(reported("MACHINE.TXT"), "vgaonly");
    QCOMPARE(reported("MEMSIZE.TXT"), "32");
    QCOMPARE(reported("OUTPUT.TXT"), "overlay");
    QCOMPARE(reported("CYCLES.TXT"), "max");
}

// "Reset to default" of a key the window's settings give (autolock, whose
// missing key the window gives as false) makes the real DOSBox run its own
// default, true, and the window show it; the window's own emssize says what
// it becomes.
void TestProjectEmulators::resetKeyOfTheWindowRunsTheEmulatorsDefault() {
    const QString dosbox = QStandardPaths::findExecutable(u"dosbox"_s);
    QVERIFY2(!dosbox.isEmpty(), "DOSBox is not installed (Debian package dosbox)");
    const QTemporaryDir data;
    for (const char* folder : {"config", "drive", "home"})
        QDir(data.path()).mkdir(QLatin1String(folder));
    qputenv("HOME", QFile::encodeName(data.filePath(u"home"_s)));
    qunsetenv("XDG_CACHE_HOME");
    writeBytes(data.filePath(u"projekt.dat"_s), "game\r\n");
    // Autolock is false in the file itself, so a true at the end can only come from the reset.
    writeBytes(data.filePath(u"config/game.ini"_s),
               "[sdl]\r\nautolock=false\r\n[dos]\r\nemssize=0\r\n[autoexec]\r\nmount c " +
                   QFile::encodeName(data.filePath(u"drive"_s)) +
                   "\r\nconfig -get sdl autolock > C:\\AUTOLOCK.TXT\r\nexit\r\n");
    OpenProject open(data.path(), u"game"_s);
    open.session.addEmulator(dosbox);
    open.session.chooseProjectEmulator(dosbox);
    open.session.save(
        loadConfig(ProjectStore(StorePaths::fromStartDir(data.path())), u"game"_s).settings);
    // Connected after the Save, so that the one load counted below is the one that the reset
    // causes.
    QList<EmulatorSettings> shown;
    connect(&open.session, &ProjectSession::settingsLoaded,
            [&shown](const EmulatorSettings& settings) { shown << settings; });

    const Learned learned = open.session.learnProjectEmulator();
    QVERIFY2(learned.ok(), qPrintable(learned.error));
    SettingsTable table = open.session.settingsTable(learned.configuration, learned.identity.dialect);
    // DOSBox 0.74-3 is not given emssize by that name; the row tells what the launch file holds
    // instead, here ems=false for a size of 0.
    QVERIFY(table.row(rowOf(table, "emssize")).becomes.contains("ems=false"));
    table.reset(rowOf(table, "autolock"));
    open.session.changeSettings(table.changes());
    QCOMPARE(shown.size(), 1);
    // The window has to show what DOSBox will run, true, and not its own false for a missing key.
    QVERIFY(shown.constLast().autolock);
    QVERIFY(open.session.start(QString()));
    QCOMPARE(readBytes(data.filePath(u"drive/AUTOLOCK.TXT"_s)).trimmed(), "true");
}

// Runs without a GUI application object, as the tests use no widgets. The moc file is included
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestProjectEmulators)
#include "tst_project_emulators.moc"
