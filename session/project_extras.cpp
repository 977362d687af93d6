/*
 * Guesses from file names what a game's documents and pictures are, and merges what the folders
 * hold with the user's own choices. Paths flow from extraFolders() into findExtras(), which walks
 * each folder, puts each file name through extraKindOf() and namedKind(), and checks on disk only
 * the files that got a kind. The library entry comes in at both ends: removed paths block a
 * listing from the start, added ones are appended after the search. The functions share no state,
 * so each call searches the folders again.
 */
#include "session/project_extras.h"

#include "import/game_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace kelvarin {

namespace {

bool oneOf(const QString& word, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&word](const char* w) { return word == QLatin1String(w); });
}

bool containsAny(const QString& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&text](const char* w) { return text.contains(QLatin1String(w)); });
}

// The kind a file's name says, from its letters alone ("Code_Wheel.pdf" and
// "codewheel.txt" alike).
std::optional<ExtraKind> namedKind(const QString& fileName) {
    QString letters;
    for (const QChar c : fileName.toCaseFolded())
        if (c.isLetterOrNumber())
            letters += c;
    // The first match decides, so the order of these tests matters. A readme must start with the
    // word, while the later words may stand anywhere: "Reference Guide" becomes ReferenceCard
    // because that test runs before the one for "guide".
    if (letters.startsWith(QLatin1String("readme")) ||
        letters.startsWith(QLatin1String("liesmich")))
        return ExtraKind::Readme;
    if (containsAny(letters, {"codewheel", "wheel"}))
        return ExtraKind::CodeWheel;
    if (containsAny(letters, {"refcard", "referencecard", "reference", "quickref"}))
        return ExtraKind::ReferenceCard;
    if (containsAny(letters, {"manual", "handbuch", "guide"}))
        return ExtraKind::Manual;
    if (containsAny(letters, {"map", "karte"}))
        return ExtraKind::Map;
    if (containsAny(letters, {"help", "hilfe", "hint"}))
        return ExtraKind::Help;
    return std::nullopt;
}

// Whether `path` is a regular file that lies inside `root` (canonical),
// a link followed to where it leads.
bool regularFileInside(const QString& path, const QString& root) {
    const QFileInfo info(path);
    // False also for a link whose target is gone, since exists() looks at where the link leads.
    if (!info.exists() || !info.isFile())
        return false;
    if (!info.isSymLink())
        return true;
    // The slash keeps a sibling out: with root "/games/a", a link to "/games/ab/map.txt" would
    // pass a plain prefix test.
    return info.canonicalFilePath().startsWith(root + u'/');
}

bool isPictureType(const QString& type) {
    return oneOf(type, {"png", "jpg", "jpeg", "gif", "bmp", "webp", "tif", "tiff"});
}

// An extra the user added is listed whatever its name.
ExtraKind addedKind(const QString& path) {
    // A picture whose name says nothing has no kind here, nor has an unknown type, so both need
    // the fallback: "shot.png" becomes Picture, "notes.xyz" Document.
    if (const std::optional<ExtraKind> kind = extraKindOf(path))
        return *kind;
    return isPictureType(QFileInfo(path).suffix().toLower()) ? ExtraKind::Picture
                                                             : ExtraKind::Document;
}

QString folderOf(const QString& path) {
    const QFileInfo info(path);
    // A path that does not exist is no folder, so it gives its parent.
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

} // namespace

QString extraKindText(ExtraKind kind) {
    switch (kind) {
    case ExtraKind::Manual:
        return QCoreApplication::translate("kelvarin", "Manual");
    case ExtraKind::Readme:
        return QCoreApplication::translate("kelvarin", "Readme");
    case ExtraKind::Map:
        return QCoreApplication::translate("kelvarin", "Map");
    case ExtraKind::CodeWheel:
        return QCoreApplication::translate("kelvarin", "Code wheel");
    case ExtraKind::ReferenceCard:
        return QCoreApplication::translate("kelvarin", "Reference card");
    case ExtraKind::Help:
        return QCoreApplication::translate("kelvarin", "Help");
    case ExtraKind::Document:
        // Leaves the switch for the return below it, which also serves a value outside the enum.
        break;
    case ExtraKind::Picture:
        return QCoreApplication::translate("kelvarin", "Picture");
    }
    return QCoreApplication::translate("kelvarin", "Document");
}

std::optional<ExtraKind> extraKindOf(const QString& fileName) {
    // The type is what follows the last dot and the base name all before it: "manual.v2.pdf" gives
    // "pdf" and "manual.v2", hence Manual. "READ.ME" splits into "READ" and "me", which is why the
    // readme test further down takes the whole file name.
    const QFileInfo file(fileName);
    const QString type = file.suffix().toLower();
    const std::optional<ExtraKind> named = namedKind(file.completeBaseName());
    if (oneOf(type, {"pdf", "txt", "doc", "docx", "rtf", "htm", "html"}))
        return named.value_or(ExtraKind::Document);
    if (isPictureType(type))
        return named;
    // READ.ME, README.1ST, README
    if (namedKind(file.fileName()) == ExtraKind::Readme && !oneOf(type, {"exe", "com", "bat"}))
        return ExtraKind::Readme;
    return std::nullopt;
}

QStringList extraFolders(const ProjectEntry& entry) {
    QStringList folders;
    // Keeps the order of first mention and compares paths as text.
    const auto add = [&folders](const QString& folder) {
        if (!folder.isEmpty() && !folders.contains(folder))
            folders.append(folder);
    };
    if (!entry.target.isEmpty())
        add(folderOf(entry.target));
    // A folder drive gives its own path, any other kind the folder that holds the image. A target
    // /g/quest/quest.exe with a folder drive /g/quest therefore yields one folder.
    for (const ProjectDrive& drive : entry.drives)
        for (const QByteArray& path : drive.paths)
            add(drive.kind == DriveKind::Folder || drive.kind == DriveKind::CdromFolder
                    ? QFileInfo(QFile::decodeName(path)).absoluteFilePath()
                    : QFileInfo(QFile::decodeName(path)).absolutePath());
    return folders;
}

QList<ProjectExtra> findExtras(const QStringList& folders, const LibraryEntry& library) {
    QList<ProjectExtra> extras;
    // Starting with the removed paths makes them count as listed already, so neither loop below
    // takes them up.
    QSet<QString> listed(library.removedExtras.cbegin(), library.removedExtras.cend());
    for (const QString& folder : folders) {
        // Canonical, because regularFileInside() compares against canonical link targets, and
        // because two spellings of one folder then give equal paths that `listed` can catch. It is
        // empty when the folder does not exist.
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (root.isEmpty())
            continue;
        const GameTree tree = GameTree::fromFolder(root);
        for (const QString& relative : tree.files()) {
            // Limits what the search finds; the added extras further down are not held to it.
            if (extras.size() >= maxFoundExtras)
                break;
            // The slashes count the levels: "a/b/map.txt" has two and is looked at,
            // "a/b/c/map.txt" has three and is not.
            const std::optional<ExtraKind> kind =
                relative.count(u'/') < maxExtraDepth ? extraKindOf(relative) : std::nullopt;
            const QString path = root + u'/' + relative;
            if (kind && !listed.contains(path) && regularFileInside(path, root)) {
                listed.insert(path);
                extras.append({path, *kind, false});
            }
        }
    }
    for (const QString& path : library.addedExtras)
        if (!listed.contains(path)) {
            listed.insert(path);
            extras.append({path, addedKind(path), true});
        }
    // Kinds compare by their place in the enum, so reordering ExtraKind reorders the list the user
    // sees.
    std::stable_sort(extras.begin(), extras.end(), [](const auto& a, const auto& b) {
        return std::pair(a.kind, a.path) < std::pair(b.kind, b.path);
    });
    return extras;
}

} // namespace kelvarin
