/*
 * Runs the import and emulator recognition code on arbitrary bytes and returns a text for the
 * first property that fails, or an empty one. Input that the code under test turns down counts as
 * a pass, except that a failed unpacking must also leave nothing behind. The configuration and
 * bundle checks describe a game folder through a GameTree built from listed members, while the
 * archive check works on real files in a temporary folder and then walks the result. The checks
 * keep no state between runs.
 */
#include "fuzz/import_fuzz_checks.h"

#include "emulator/configuration_reader.h"
#include "emulator/emulator_recognition.h"
#include "import/archive_unpack.h"
#include "import/bundle_order.h"
#include "import/conf_reading.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kelvarin::fuzz {

namespace {

const QString gameRoot = QStringLiteral("/games/quest");

// The input's lines as DOSBox reads them: up to each LF, without the CR
// before it.
QList<QByteArray> linesOf(QByteArrayView input) {
    // The split gives one piece more than there are LFs, so "a\r\nb\n" gives "a", "b" and an empty
    // line, and empty input still counts as one line.
    QList<QByteArray> lines = input.toByteArray().split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

} // namespace

QString checkConfReading(QByteArrayView input) {
    const QByteArray bytes = input.toByteArray();
    const GameTree tree =
        GameTree::fromMembers(gameRoot, {QStringLiteral("GAME.EXE")}, {QStringLiteral("sub")}, {});
    // A file that confProblem objects to is not read any further, so the properties below hold
    // only for files it accepts.
    if (!confProblem(bytes).isEmpty())
        return {};
    const ConfReading reading =
        readConfs({{gameRoot + QStringLiteral("/dosbox.conf"), bytes}}, gameRoot, tree);
    // Kept lines must equal a whole line of the input, not just a part of one. The message
    // percent-encodes them because they can hold any byte.
    const QList<QByteArray> lines = linesOf(input);
    for (const QByteArray& kept : reading.autoexec)
        if (!lines.contains(kept))
            return QStringLiteral("the kept autoexec line \"%1\" is no line of the file")
                .arg(QString::fromLatin1(kept.toPercentEncoding()));
    for (const ProjectDrive& drive : reading.drives)
        if (drive.letter < 'A' || drive.letter > 'Z' || drive.paths.isEmpty())
            return QStringLiteral("a drive on \"%1\" with %2 paths")
                .arg(QLatin1Char(drive.letter))
                .arg(drive.paths.size());
    // Leaves room for a CR LF on every line: "a\nb" has 3 bytes and 2 lines, so up to 7 bytes may
    // be kept, and "a\r\nb\r\n" takes 6.
    const qsizetype bound = input.size() + 2 * lines.size();
    if (reading.keptConfig.size() > bound)
        return QStringLiteral("%1 bytes kept of a file of %2")
            .arg(reading.keptConfig.size())
            .arg(input.size());
    return {};
}

QString checkBundleOrder(QByteArrayView input) {
    static const char* const launchers[] = {"goggame-1207658930.info", "Launch Quest.bat",
                                            "quest.desktop"};
    // A first byte of 4 picks launcher 1, the .bat file; empty input means the first launcher with
    // no contents.
    const int kind = input.isEmpty() ? 0 : static_cast<uchar>(input.front()) % 3;
    const QByteArray launcherBytes = input.isEmpty() ? QByteArray() : input.sliced(1).toByteArray();
    const QString launcher = QString::fromLatin1(launchers[kind]);
    const QStringList confs{QStringLiteral("dosbox_quest.conf"),
                            QStringLiteral("dosbox_quest_single.conf"),
                            QStringLiteral("DOSBOX/dosbox.conf")};
    const GameTree tree = GameTree::fromMembers(
        gameRoot, confs + QStringList{launcher, QStringLiteral("game/QUEST.EXE")},
        {QStringLiteral("DOSBOX"), QStringLiteral("game")},
        [&](const QString& relative, QString*) -> std::optional<QByteArray> {
            // Only the launcher's contents vary with the input; any other member that is read
            // gives the same small configuration.
            if (relative == launcher)
                return launcherBytes;
            return QByteArray("[cpu]\r\ncycles=3000\r\n");
        });
    const BundleOrder order = bundleOrder(tree, confs);
    for (const QString& file : order.confFiles)
        if (!confs.contains(file))
            return QStringLiteral("the order names \"%1\", no configuration file").arg(file);
    for (const QString& file : confs) {
        // A reason for leaving a file out must start with the file's name and a colon, so that no
        // file drops out of the order silently.
        const bool leftOut =
            std::any_of(order.leftOut.begin(), order.leftOut.end(), [&](const QString& why) {
                return why.startsWith(file + QLatin1Char(':'));
            });
        if (!order.confFiles.contains(file) && !leftOut)
            return QStringLiteral("\"%1\" is neither ordered nor left out").arg(file);
    }
    if (!QDir::isAbsolutePath(order.workingDir))
        return QStringLiteral("the working directory \"%1\" is not absolute").arg(order.workingDir);
    return {};
}

QString checkLearnedKeys(QByteArrayView input) {
    const std::optional<LearnedConfiguration> learned = readLearnedConfiguration(input);
    if (!learned)
        return {};
    const QByteArray text = input.toByteArray().toLower();
    // Each line can give at most one key, so more keys than lines means that some were made up or
    // doubled.
    if (learned->keys.size() > linesOf(input).size())
        return QStringLiteral("%1 keys of %2 lines")
            .arg(learned->keys.size())
            .arg(linesOf(input).size());
    // Both sides are lower-cased, so the reader may change the case of names. Empty names need
    // their own test, since every text contains the empty one.
    for (const LearnedKey& key : learned->keys)
        if (key.section.isEmpty() || key.key.isEmpty() || !text.contains(key.section.toLower()) ||
            !text.contains(key.key.toLower()))
            return QStringLiteral("the key [%1] %2 is not in the text")
                .arg(QString::fromLatin1(key.section.toPercentEncoding()),
                     QString::fromLatin1(key.key.toPercentEncoding()));
    return {};
}

QString checkVersionText(QByteArrayView input) {
    const EmulatorIdentity identity = parseVersionOutput(input);
    // Parsing the same bytes twice shows whether the result depends on anything besides the input.
    if (!(identity == parseVersionOutput(input)))
        return QStringLiteral("the same text gave two identities");
    if (!identity.recognised())
        return {};
    static const QStringList families{QStringLiteral("DOSBox"), QStringLiteral("DOSBox Staging"),
                                      QStringLiteral("DOSBox-X")};
    if (!families.contains(identity.family))
        return QStringLiteral("an unknown family \"%1\"").arg(identity.family);
    // The empty version is tested first because contains() would find it in any text.
    if (identity.version.isEmpty() ||
        !QString::fromUtf8(input.toByteArray()).contains(identity.version, Qt::CaseInsensitive))
        return QStringLiteral("the version \"%1\" is not in the text").arg(identity.version);
    return {};
}

namespace {

// Compares text only, so both paths must be resolved beforehand. The added slash keeps
// "/games/quest2" from counting as inside "/games/quest".
bool isInside(const QString& folder, const QString& path) {
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Where a path leads on disk: its deepest part that exists resolved by the
// system (links followed), the parts below it as written.
QString resolvedAsFarAsItExists(const QString& path) {
    QString existing = QDir::cleanPath(path);
    QString rest;
    // Moves missing names from the end of the path into rest: with only "/a" present, "/a/b/c"
    // leaves "/a" and "b/c". The root ends the loop, since its parent is itself.
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        rest = QFileInfo(existing).fileName() + (rest.isEmpty() ? QString() : u'/' + rest);
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return rest.isEmpty() ? canonical : QDir::cleanPath(canonical + u'/' + rest);
}

// Why an entry under `folder` (links not followed) lies or leads outside it.
QString entryOutside(const QString& folder) {
    // The temporary folder may itself be reached through a link, so the root is resolved like the
    // paths compared with it.
    const QString root = QFileInfo(folder).canonicalFilePath();
    // Hidden and System bring in dot files, special files and broken links. Without FollowSymlinks
    // the walk does not descend into linked folders.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // Resolves the parent folder rather than the entry, so where a link lies is judged apart
        // from where it leads.
        const QString place = QFileInfo(entry.absolutePath()).canonicalFilePath();
        if (!isInside(root, place))
            return QStringLiteral("\"%1\" lies outside").arg(entry.filePath());
        if (!entry.isSymLink())
            continue;
        // This is empty for a link whose target does not exist; such a link is still judged, by
        // the path that its target would have.
        const QString canonical = entry.canonicalFilePath();
        const QString leadsTo =
            canonical.isEmpty() ? resolvedAsFarAsItExists(entry.symLinkTarget()) : canonical;
        if (!isInside(root, leadsTo))
            return QStringLiteral("the link \"%1\" leads to \"%2\"").arg(entry.filePath(), leadsTo);
    }
    return {};
}

} // namespace

QString checkArchiveUnpack(QByteArrayView input) {
    QTemporaryDir work;
    const QString archivePath = work.filePath(QStringLiteral("input.zip"));
    QFile archiveFile(archivePath);
    if (!archiveFile.open(QIODevice::WriteOnly) || archiveFile.write(input.toByteArray()) < 0)
        return QStringLiteral("the input could not be written");
    // Closing writes out what QFile still buffers, so unpackArchive finds the whole input when it
    // opens the path.
    archiveFile.close();
    // Neither "games" nor "quest" exists yet, so the unpacking has to create the parent folder
    // too.
    const QString destination = work.filePath(QStringLiteral("games/quest"));
    const QString failure = unpackArchive(archivePath, destination);
    const QStringList left =
        QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // After a failure the archive must be alone in the work folder: a leftover "games" folder is a
    // problem even when empty.
    if (!failure.isEmpty()) {
        if (left != QStringList{QStringLiteral("input.zip")})
            return QStringLiteral("a failed unpacking (%1) left %2")
                .arg(failure, left.join(QStringLiteral(", ")));
        return {};
    }
    // After a success "quest" must be the only entry in its parent, so a working folder left
    // beside it, or an entry unpacked there, is reported.
    if (const QStringList games =
            QDir(work.filePath(QStringLiteral("games")))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        games != QStringList{QStringLiteral("quest")})
        return QStringLiteral("the games folder holds %1").arg(games.join(QStringLiteral(", ")));
    return entryOutside(destination);
}

} // namespace kelvarin::fuzz
