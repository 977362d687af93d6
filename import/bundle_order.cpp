#include "import/bundle_order.h"

#include "import/conf_reading.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <array>

namespace kelvarin {

namespace {

// Launchers are looked for this deep: a bundle keeps them at its top or one
// folder down.
constexpr qsizetype maxLauncherDepth = 1;

// Parts of the names of configuration files for another way of running the
// game (its setup, a network game): left out when only names decide.
constexpr std::array<QLatin1StringView, 6> variantWords{
    QLatin1StringView("setup"),  QLatin1StringView("settings"), QLatin1StringView("install"),
    QLatin1StringView("server"), QLatin1StringView("client"),   QLatin1StringView("multi")};
// Parts of the names of the files a bundle's game files build on.
constexpr std::array<QLatin1StringView, 3> baseWords{
    QLatin1StringView("base"), QLatin1StringView("global"), QLatin1StringView("default")};

template <std::size_t N>
bool containsAny(const QString& text, const std::array<QLatin1StringView, N>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](QLatin1StringView part) { return text.contains(part); });
}

// A file at the top of the tree gives an empty text, which absoluteIn turns into the root.
QString folderOf(const QString& relative) {
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash);
}

QString absoluteIn(const GameTree& tree, const QString& relative) {
    return relative.isEmpty() ? tree.root() : tree.root() + QLatin1Char('/') + relative;
}

// A launch command: the words after each -conf and each -c, and the folder
// it runs in, with the name of the task it is.
struct LaunchCommand {
    QStringList confs;
    QStringList commands;
    QString workingDir; // absolute
    QString name;       // the task's, or the launcher's file name without its extension
    bool primary = false;
    QString launcher; // the tree's file that holds it
};

LaunchCommand launchArguments(const QString& commandLine) {
    LaunchCommand command;
    const QStringList words = commandWords(commandLine);
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i].compare(QLatin1String("-conf"), Qt::CaseInsensitive) == 0)
            command.confs.append(words[++i]);
        else if (words[i].compare(QLatin1String("-c"), Qt::CaseInsensitive) == 0)
            command.commands.append(words[++i]);
    }
    return command;
}

QString slashed(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// GOG's goggame-*.info: JSON whose playTasks name arguments and workingDir;
// every task that passes configuration files.
QList<LaunchCommand> fromInfoFile(const QByteArray& bytes, const QString& folder) {
    const QJsonArray tasks =
        QJsonDocument::fromJson(bytes).object().value(QLatin1String("playTasks")).toArray();
    QList<LaunchCommand> commands;
    for (const QJsonValue& task : tasks) {
        const QJsonObject object = task.toObject();
        LaunchCommand command =
            launchArguments(object.value(QLatin1String("arguments")).toString());
        if (command.confs.isEmpty())
            continue;
        const QString working = slashed(object.value(QLatin1String("workingDir")).toString());
        command.workingDir = QDir::cleanPath(QDir(folder).absoluteFilePath(working));
        command.name = object.value(QLatin1String("name")).toString().simplified();
        command.primary = object.value(QLatin1String("isPrimary")).toBool();
        commands.append(command);
    }
    return commands;
}

// A script or desktop entry: the first line with -conf; "cd" lines before it
// and a desktop entry's Path= move the working directory.
QList<LaunchCommand> fromScript(const QByteArray& bytes, const QString& folder) {
    QString working = folder;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromLocal8Bit(raw).trimmed();
        const QStringList words = commandWords(line);
        if (words.isEmpty())
            continue;
        const QString verb = words[0].toLower();
        if (verb == QLatin1String("cd") && words.size() >= 2) {
            const QString to = words.back().compare(QLatin1String("/d"), Qt::CaseInsensitive) == 0
                                   ? QString()
                                   : slashed(words.back());
            working = QDir::cleanPath(QDir(working).absoluteFilePath(to));
        } else if (line.startsWith(QLatin1String("Path="))) {
            working = QDir::cleanPath(QDir(folder).absoluteFilePath(line.mid(5)));
        }
        const QString commandPart = line.startsWith(QLatin1String("Exec=")) ? line.mid(5) : line;
        if (LaunchCommand command = launchArguments(commandPart); !command.confs.isEmpty()) {
            command.workingDir = working;
            return {command};
        }
    }
    return {};
}

// Lower ranks are tried first, and -1 means no launcher. The name must be lower-cased and without
// its folder.
int launcherRank(const QString& lowerName) {
    if (lowerName.startsWith(QLatin1String("goggame-")) &&
        lowerName.endsWith(QLatin1String(".info")))
        return 0;
    for (const char* extension : {".bat", ".cmd", ".sh", ".desktop"})
        if (lowerName.endsWith(QLatin1String(extension)))
            return 1;
    return -1;
}

// Every task of the tree's launchers, the best launchers first.
QList<LaunchCommand> launchCommands(const GameTree& tree) {
    QStringList launchers;
    for (const QString& file : tree.files())
        if (mayBeLauncher(file))
            launchers.append(file);
    std::sort(launchers.begin(), launchers.end(), [](const QString& a, const QString& b) {
        const int rankA = launcherRank(a.section(QLatin1Char('/'), -1).toLower());
        const int rankB = launcherRank(b.section(QLatin1Char('/'), -1).toLower());
        return std::tie(rankA, a) < std::tie(rankB, b);
    });
    QList<LaunchCommand> commands;
    for (const QString& launcher : launchers) {
        const std::optional<QByteArray> bytes = tree.readText(launcher);
        if (!bytes)
            continue;
        const QString folder = absoluteIn(tree, folderOf(launcher));
        const QString fileName = launcher.section(QLatin1Char('/'), -1);
        QList<LaunchCommand> found = launcherRank(fileName.toLower()) == 0
                                         ? fromInfoFile(*bytes, folder)
                                         : fromScript(*bytes, folder);
        for (LaunchCommand& command : found) {
            command.launcher = launcher;
            if (command.name.isEmpty())
                command.name = QFileInfo(fileName).completeBaseName();
        }
        commands += found;
    }
    return commands;
}

// The task that plays the game: the one its launcher calls primary, else
// the first that does not set the game up, else the first.
qsizetype gameTask(const QList<LaunchCommand>& commands) {
    for (qsizetype i = 0; i < commands.size(); ++i)
        if (commands[i].primary)
            return i;
    for (qsizetype i = 0; i < commands.size(); ++i)
        if (!namesSetup(commands[i].name))
            return i;
    return 0;
}

// The relative path of `absolute` in the tree, or nothing.
std::optional<QString> inTree(const GameTree& tree, const QString& absolute) {
    // Cleaned first so that ".." is resolved before the comparison. The "/" after the root keeps a
    // sibling out: with root /games/foo, /games/foobar/a.conf is not in the tree.
    const QString clean = QDir::cleanPath(absolute);
    if (!clean.startsWith(tree.root() + QLatin1Char('/')))
        return std::nullopt;
    return tree.find(clean.mid(tree.root().size() + 1));
}

BundleOrder orderedByNames(const GameTree& tree, const QStringList& confFiles) {
    BundleOrder order;
    order.decidedBy =
        QCoreApplication::translate("kelvarin", "the file names (the base file first)");
    for (const QString& file : confFiles) {
        const QString name = file.section(QLatin1Char('/'), -1).toLower();
        if (confFiles.size() > 1 && containsAny(name, variantWords))
            order.leftOut.append(
                QCoreApplication::translate("kelvarin", "%1: for another way of running the game")
                    .arg(file));
        else
            order.confFiles.append(file);
    }
    // Each file's key is made once: a bundle of thousands sorts in n log n
    // comparisons of keys, not of names taken apart again each time.
    struct Keyed {
        bool game;
        QString name;
        QString file;
    };
    QList<Keyed> keyed;
    for (const QString& file : std::as_const(order.confFiles)) {
        const QString name = file.section(QLatin1Char('/'), -1).toLower();
        keyed.append(
            {name != QLatin1String("dosbox.conf") && !containsAny(name, baseWords), name, file});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.game, a.name) < std::tie(b.game, b.name);
    });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        order.confFiles[i] = keyed[i].file;
    const QString first = order.confFiles.isEmpty() ? QString() : order.confFiles.constFirst();
    order.workingDir = absoluteIn(tree, folderOf(first));
    return order;
}

// The configuration files of the tree that `command` passes, those it names
// but the tree lacks noted in `leftOut`.
QStringList passedFiles(const GameTree& tree, const QStringList& confFiles,
                        const LaunchCommand& command, QStringList* leftOut) {
    QStringList passed;
    for (const QString& conf : command.confs) {
        const std::optional<QString> found =
            inTree(tree, QDir(command.workingDir).absoluteFilePath(slashed(conf)));
        if (found && confFiles.contains(*found))
            passed.append(*found);
        else if (leftOut)
            leftOut->append(
                QCoreApplication::translate(
                    "kelvarin", "%1: named by %2, but no configuration file of the folder")
                    .arg(conf, command.launcher));
    }
    return passed;
}

} // namespace

bool mayBeLauncher(const QString& relative, qsizetype extraDepth) {
    return relative.count(QLatin1Char('/')) <= maxLauncherDepth + extraDepth &&
           launcherRank(relative.section(QLatin1Char('/'), -1).toLower()) >= 0;
}

bool namesSetup(const QString& name) {
    const QString lower = name.toLower();
    return lower.contains(QLatin1String("setup")) || lower.contains(QLatin1String("settings")) ||
           lower.contains(QLatin1String("config"));
}

BundleOrder bundleOrder(const GameTree& tree, const QStringList& confFiles) {
    const QList<LaunchCommand> commands = launchCommands(tree);
    if (commands.isEmpty())
        return orderedByNames(tree, confFiles);
    const qsizetype game = gameTask(commands);
    const LaunchCommand& command = commands[game];
    BundleOrder order;
    order.workingDir = command.workingDir;
    order.commands = command.commands;
    order.decidedBy =
        QCoreApplication::translate("kelvarin", "the launch command in %1").arg(command.launcher);
    order.confFiles = passedFiles(tree, confFiles, command, &order.leftOut);
    if (order.confFiles.isEmpty())
        return orderedByNames(tree, confFiles);
    QList<QStringList> taken{order.confFiles};
    for (qsizetype i = 0; i < commands.size(); ++i) {
        const QStringList passed = passedFiles(tree, confFiles, commands[i], nullptr);
        if (i == game || passed.isEmpty() || taken.contains(passed))
            continue;
        taken.append(passed);
        order.otherTasks.append({commands[i].name, passed, commands[i].workingDir});
    }
    for (const QString& file : confFiles) {
        const bool passed = std::any_of(taken.begin(), taken.end(), [&](const QStringList& files) {
            return files.contains(file);
        });
        if (!passed)
            order.leftOut.append(QCoreApplication::translate("kelvarin", "%1: not passed by %2")
                                     .arg(file, command.launcher));
    }
    return order;
}

} // namespace kelvarin
