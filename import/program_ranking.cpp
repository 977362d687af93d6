/*
 * Orders the DOS programs of a game tree by sort keys built from their names and depth. Both
 * rankings walk the tree's files, keep those isDosProgramName accepts, give each a key in which
 * smaller means likelier, sort, and return the relative paths. Names are compared as simplified
 * stems, without extension, punctuation or case. setupProgramAmong works on the finished list of
 * rankedPrograms and relies on its order.
 */
#include "import/program_ranking.h"

#include <QDir>
#include <algorithm>
#include <array>
#include <tuple>

namespace kelvarin {

namespace {

// Parts of the names of programs that set a game up rather than start it.
constexpr std::array<QLatin1StringView, 9> setupWords{
    QLatin1StringView("setup"),  QLatin1StringView("instal"), QLatin1StringView("config"),
    QLatin1StringView("cfg"),    QLatin1StringView("sound"),  QLatin1StringView("unins"),
    QLatin1StringView("dosbox"), QLatin1StringView("readme"), QLatin1StringView("patch")};

// Parts of the names of programs that set up an installed game.
constexpr std::array<QLatin1StringView, 4> configurationWords{
    QLatin1StringView("setup"), QLatin1StringView("config"), QLatin1StringView("cfg"),
    QLatin1StringView("sound")};

// In the order a name shared by several is preferred.
constexpr std::array<QLatin1StringView, 3> programExtensions{
    QLatin1StringView(".bat"), QLatin1StringView(".exe"), QLatin1StringView(".com")};

// Cuts at the last dot: "GAME.V1.EXE" gives "GAME.V1", and ".bat" gives an empty stem.
QString stemOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

// Letters and digits only, lower case: "Day of the Tentacle" and "DAYOFTHE"
// are compared on these.
QString simplified(const QString& text) {
    QString letters;
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            letters.append(c.toLower());
    return letters;
}

// One program with its sort key. The fields compare in the order key() ties them, and false sorts
// before true, so a setup program at the top still comes after a game program two folders down.
struct Candidate {
    QString relative;
    bool setsUp;
    qsizetype depth;
    // False when the name does match the folder's, so that matching programs sort first.
    bool namedLikeFolder;
    qsizetype extensionRank;
    QString lowerName;

    auto key() const { return std::tie(setsUp, depth, namedLikeFolder, extensionRank, lowerName); }
};

// The index in programExtensions, so .bat gives 0, .exe 1 and .com 2; -1 means no DOS program. The
// name must already be in lower case.
qsizetype extensionRank(const QString& lowerName) {
    for (std::size_t i = 0; i < programExtensions.size(); ++i)
        if (lowerName.endsWith(programExtensions[i]))
            return static_cast<qsizetype>(i);
    return -1;
}

Candidate candidate(const QString& relative, const QString& folderName) {
    const QString name = relative.section(QLatin1Char('/'), -1);
    const QString lowerName = name.toLower();
    const QString stem = simplified(stemOf(name));
    const bool setsUp = std::any_of(setupWords.begin(), setupWords.end(),
                                    [&](QLatin1StringView word) { return stem.contains(word); });
    // A prefix either way counts, since DOS cuts names to eight characters: stem "dayofthe" begins
    // folder "dayofthetentacle". The empty checks are needed because every string starts with an
    // empty one.
    const bool named = !stem.isEmpty() && !folderName.isEmpty() &&
                       (folderName.startsWith(stem) || stem.startsWith(folderName));
    return {relative, setsUp, relative.count(QLatin1Char('/')), !named, extensionRank(lowerName),
            lowerName};
}

// The words of installers' names, the likelier first.
constexpr std::array<QLatin1StringView, 2> installerWords{QLatin1StringView("instal"),
                                                          QLatin1StringView("setup")};

// Gives 0 for a stem containing "instal", 1 for "setup" and 2 for neither; isInstallerName relies
// on that last value being the array's size.
qsizetype installerRank(const QString& fileName) {
    const QString stem = simplified(stemOf(fileName));
    for (std::size_t i = 0; i < installerWords.size(); ++i)
        if (stem.contains(installerWords[i]))
            return static_cast<qsizetype>(i);
    return static_cast<qsizetype>(installerWords.size());
}

} // namespace

// The first match in the given order wins. INSTALL.EXE is passed over because its stem contains
// none of the configuration words.
QString setupProgramAmong(const QStringList& ranked) {
    for (const QString& program : ranked) {
        const QString stem = simplified(stemOf(program.section(QLatin1Char('/'), -1)));
        if (std::any_of(configurationWords.begin(), configurationWords.end(),
                        [&](QLatin1StringView word) { return stem.contains(word); }))
            return program;
    }
    return {};
}

bool isInstallerName(const QString& fileName) {
    return installerRank(fileName) < static_cast<qsizetype>(installerWords.size());
}

QStringList rankedInstallers(const GameTree& tree) {
    using Key = std::tuple<qsizetype, qsizetype, qsizetype, QString>;
    // Keys compare by installer word, depth, extension and lower-case path. INSTALL.EXE at the top
    // gets (0, 0, 1) and DISK1/SETUP.BAT (1, 1, 0), so INSTALL.EXE leads. The original path
    // settles ties between names differing only in case.
    QList<std::pair<Key, QString>> candidates;
    for (const QString& file : tree.files()) {
        const QString name = file.section(QLatin1Char('/'), -1);
        if (isDosProgramName(name))
            candidates.append({{installerRank(name), file.count(QLatin1Char('/')),
                                extensionRank(name.toLower()), file.toLower()},
                               file});
    }
    std::sort(candidates.begin(), candidates.end());
    QStringList ranked;
    for (const auto& [key, file] : candidates)
        ranked.append(file);
    return ranked;
}

bool isDosProgramName(const QString& fileName) {
    return extensionRank(fileName.toLower()) >= 0 && stemOf(fileName).size() > 0;
}

QStringList rankedPrograms(const GameTree& tree) {
    const QString folderName = simplified(QDir(tree.root()).dirName());
    QList<Candidate> candidates;
    for (const QString& file : tree.files())
        if (isDosProgramName(file.section(QLatin1Char('/'), -1)))
            candidates.append(candidate(file, folderName));
    // In a folder "Maze", MAZE.EXE comes first, then PLAY.BAT, then SETUP.EXE: the folder's name
    // outweighs the extension, and the setup word outweighs both.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.key() < b.key(); });
    QStringList ranked;
    for (const Candidate& entry : candidates)
        ranked.append(entry.relative);
    return ranked;
}

} // namespace kelvarin
