/*
 * Picks the picture file that stands for a project by trying three sources in turn and returning
 * the first hit. pictureSources only gathers the places to look; projectPicture then reads the
 * disk, so its answer can change between calls. Both folder searches go through filesIn and differ
 * in the name test and in how they rank what it returns. No state is kept.
 */
#include "session/project_picture.h"

#include "session/session_recorder.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace kelvarin {

namespace {

bool isRegularFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// The regular files at the top of `folder` whose names `wanted` takes, to
// the folder's first maxFolderEntries entries.
template <typename Wanted> QList<QFileInfo> filesIn(const QString& folder, Wanted wanted) {
    QList<QFileInfo> files;
    if (folder.isEmpty())
        return files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    // Names that are refused count towards the limit too, and the iterator does not sort, so in a
    // larger folder a match may go unseen.
    for (int seen = 0; it.hasNext() && seen < maxFolderEntries; ++seen) {
        const QFileInfo file = it.nextFileInfo();
        // The name is tested first, which spares a look at the file itself for names not wanted.
        if (wanted(file.fileName()) && file.isFile())
            files.append(file);
    }
    return files;
}

// The emulator saves its screenshots as PNG files.
QString newestScreenshot(const QString& captureFolder) {
    const QList<QFileInfo> shots = filesIn(captureFolder, [](const QString& name) {
        return name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    });
    // Equal times are decided by the greater file name, so the result does not depend on the
    // folder's order.
    const auto newest = std::ranges::max_element(shots, {}, [](const QFileInfo& file) {
        return std::pair(file.lastModified(), file.fileName());
    });
    return newest == shots.end() ? QString() : newest->filePath();
}

// A cover comes before a title picture; among equals the first name.
int coverRank(const QString& fileName) {
    static const QRegularExpression picture(QStringLiteral("^(.*)\\.(png|jpe?g|bmp|gif)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A letter on either side rules the word out: "cover2.jpg" and "my_box.png" count,
    // "discover.jpg" does not.
    static const QRegularExpression cover(QStringLiteral("(^|[^a-z])(cover|box|front)([^a-z]|$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression title(QStringLiteral("(^|[^a-z])title([^a-z]|$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = picture.match(fileName);
    if (!match.hasMatch())
        return 0;
    if (cover.match(match.captured(1)).hasMatch())
        return 2;
    return title.match(match.captured(1)).hasMatch() ? 1 : 0;
}

QString coverPicture(const QString& gameFolder) {
    const QList<QFileInfo> pictures =
        filesIn(gameFolder, [](const QString& name) { return coverRank(name) > 0; });
    // The rank is negated so that the smallest pair wins: of "title.png" (-1), "cover.png" (-2)
    // and "Box.jpg" (-2), "Box.jpg" is taken.
    const auto best = std::ranges::min_element(pictures, {}, [](const QFileInfo& file) {
        return std::pair(-coverRank(file.fileName()), file.fileName().toLower());
    });
    return best == pictures.end() ? QString() : best->filePath();
}

QString gameFolderOf(const ProjectEntry& entry) {
    const QFileInfo target(entry.target);
    // A relative target is passed over, since it would be looked up from the current directory.
    if (!entry.target.isEmpty() && target.isAbsolute() && target.exists())
        return target.isDir() ? target.filePath() : target.path();
    for (const ProjectDrive& drive : entry.drives)
        if (drive.letter == 'C' && drive.kind == DriveKind::Folder && !drive.paths.isEmpty())
            return QFile::decodeName(drive.paths.constFirst());
    return {};
}

} // namespace

QString projectPicture(const PictureSources& sources) {
    if (isRegularFile(sources.chosen))
        return sources.chosen;
    if (QString shot = newestScreenshot(sources.captureFolder); !shot.isEmpty())
        return shot;
    return coverPicture(sources.gameFolder);
}

PictureSources pictureSources(const StorePaths& paths, const QString& name,
                              const ProjectEntry& entry, const QString& chosen) {
    // The order must match the fields of PictureSources: all three are QString, so a swap would
    // still compile.
    return {chosen, captureFolderOf(paths, name, entry), gameFolderOf(entry)};
}

} // namespace kelvarin
